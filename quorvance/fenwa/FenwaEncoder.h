#pragma once

#include "quorvance/stx/StxEncoder.h"

// A Fenwa drive block: the encoder of a Fenwa drive, its switches fields of the drive's "Pr-3.00"
// and "Prm-001"; the battery switch is hidden for motor encoders without a battery.
class FenwaEncoder : public StxEncoder {
public:
    FenwaEncoder();
    ~FenwaEncoder() override;
};
