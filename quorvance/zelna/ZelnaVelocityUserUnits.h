#pragma once

#include "quorvance/stx/StxVelocityUserUnits.h"

// The units of the drive's "Velocity Scale": by the motor type alone.
class ZelnaVelocityUserUnits : public StxVelocityUserUnits {
public:
    using StxVelocityUserUnits::StxVelocityUserUnits;
    ~ZelnaVelocityUserUnits() override;
};
