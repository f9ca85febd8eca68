#pragma once

#include "quorvance/stx/StxVelocityUserUnits.h"

// The units of the drive's "Velocity Scale": by the motor type alone.
class FenwaVelocityUserUnits : public StxVelocityUserUnits {
public:
    using StxVelocityUserUnits::StxVelocityUserUnits;
    ~FenwaVelocityUserUnits() override;
};
