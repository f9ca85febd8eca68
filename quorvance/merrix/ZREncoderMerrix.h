#pragma once

#include "quorvance/merrix/MerrixBlock.h"

// One feedback encoder of a Merrix drive (drive class "Encoder"): the motor encoder is instance 1,
// the master encoder instance 2.
class ZREncoderMerrix : public MerrixBlock {
public:
    ZREncoderMerrix();
    ~ZREncoderMerrix() override;
};
