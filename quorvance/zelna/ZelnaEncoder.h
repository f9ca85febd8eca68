#pragma once

#include "quorvance/stx/StxEncoder.h"

// A Zelna drive block: the encoder of a Zelna drive, its switches fields of the drive's "Pr-3.00"
// and "Auxiliary Funcion Selection" composites; the battery switch is always shown.
class ZelnaEncoder : public StxEncoder {
public:
    ZelnaEncoder();
    ~ZelnaEncoder() override;
};
