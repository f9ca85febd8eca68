#pragma once

#include "quorvance/merrix/MerrixTableObject.h"

// The drive's jog: moves the motor forward or in reverse at its programmed velocity and ramps
// until stopped or aborted.
class ZRJogMerrix : public MerrixTableObject {
public:
    ZRJogMerrix();
    ~ZRJogMerrix() override;
};
