#pragma once

#include "quorvance/stx/StxPreset.h"

// A Zelna drive block: the seven preset velocities, in the drive's velocity units.
class ZelnaPreset : public StxPreset {
public:
    ZelnaPreset();
    ~ZelnaPreset() override;
};
