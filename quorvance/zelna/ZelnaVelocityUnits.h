#pragma once

#include "quorvance/stx/StxVelocityUnits.h"

// Velocity units by the motor type and the displayed units, or the user's label.
class ZelnaVelocityUnits : public StxVelocityUnits {
public:
    using StxVelocityUnits::StxVelocityUnits;
    ~ZelnaVelocityUnits() override;
};
