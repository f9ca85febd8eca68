#pragma once

#include "quorvance/stx/StxPreset.h"

// A Fenwa drive block: the seven preset velocities, in the drive's velocity units.
class FenwaPreset : public StxPreset {
public:
    FenwaPreset();
    ~FenwaPreset() override;
};
