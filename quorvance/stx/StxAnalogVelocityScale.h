#pragma once

#include "quorvance/stx/StxVelocityScale.h"

// Velocities per volt of an analog input: ten times the velocity factor.
class StxAnalogVelocityScale : public StxVelocityScale {
public:
    using StxVelocityScale::StxVelocityScale;
    ~StxAnalogVelocityScale() override;

    bool GetScaleFactor(double& factor) override;
};
