#pragma once

#include "quorvance/stx/StxVelocityScale.h"

// Velocities of a Fenwa drive: a linear motor's English and User values follow the drive's tools.
class FenwaVelocityScale : public StxVelocityScale {
public:
    static constexpr LinearFactors kLinear{0.03937, 0.001};

    explicit FenwaVelocityScale(StxDrive* drive) : StxVelocityScale(drive, kLinear) {}
    ~FenwaVelocityScale() override;
};
