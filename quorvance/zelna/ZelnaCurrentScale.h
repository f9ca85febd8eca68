#pragma once

#include "quorvance/stx/StxCurrentScale.h"

// Currents: internally milliamperes whatever the motor, shown in amperes once connected.
class ZelnaCurrentScale : public StxCurrentScale {
public:
    using StxCurrentScale::StxCurrentScale;
    ~ZelnaCurrentScale() override;

    int GetPrecision() override { return 3; }
    bool GetScaleFactor(double& factor) override;
};
