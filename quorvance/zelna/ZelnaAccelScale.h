#pragma once

#include "quorvance/stx/StxAccelScale.h"

// Accelerations of a Zelna drive: internally hundredths of a revolution per second squared
// (rotary) or mm/s^2 (linear), whatever the motor's maximum speed.
class ZelnaAccelScale : public StxAccelScale {
public:
    using StxAccelScale::StxAccelScale;
    ~ZelnaAccelScale() override;

    bool GetScaleFactor(double& factor) override;
};
