#pragma once

#include "quorvance/merrix/MerrixBlock.h"

// One analog input of a Merrix drive: scale, offset, trim and live values. The service information
// also reads the calibration of every converter channel through it.
class MerrixAnaIn : public MerrixBlock {
public:
    MerrixAnaIn();
    ~MerrixAnaIn() override;
};
