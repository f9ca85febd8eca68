#pragma once

#include "quorvance/stx/StxVelocityScale.h"

// Velocities of a Zelna drive: English linear values are exact inches, User values the plain
// "Velocity Scale" for every motor.
class ZelnaVelocityScale : public StxVelocityScale {
public:
    static constexpr LinearFactors kLinear{0.03937007874015748, 1.0};

    explicit ZelnaVelocityScale(StxDrive* drive) : StxVelocityScale(drive, kLinear) {}
    ~ZelnaVelocityScale() override;
};
