#pragma once

#include "quorvance/stx/StxFaults.h"

// The faults block of a Zelna drive: its 45 faults, history entries read as hexadecimal numbers.
class ZelnaFaults : public StxFaults {
public:
    ZelnaFaults();
    ~ZelnaFaults() override;
};
