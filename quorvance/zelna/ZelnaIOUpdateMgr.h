#pragma once

#include "quorvance/stx/StxIOUpdateMgr.h"

// The manager of the Zelna digital inputs (ten, each carrying one function; 'B' where a function is
// always on) and of its digital outputs (six). The character of selection n is n as one uppercase
// hexadecimal digit; a function with an always-on default returns to 'B' without a question.
class ZelnaIOUpdateMgr : public StxIOUpdateMgr {
public:
    ZelnaIOUpdateMgr() = default;
};
