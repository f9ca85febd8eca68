#pragma once

#include "quorvance/merrix/MerrixBlock.h"

// The drive's jog: moves the motor forward or in reverse at its programmed velocity and ramps
// until stopped or aborted.
class ZRJogMerrix : public MerrixBlock {
public:
    ZRJogMerrix();
    ~ZRJogMerrix() override;
};
