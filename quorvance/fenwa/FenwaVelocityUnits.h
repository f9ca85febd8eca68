#pragma once

#include "quorvance/stx/StxVelocityUnits.h"

// Velocity units by the motor type and the displayed units, or the user's label.
class FenwaVelocityUnits : public StxVelocityUnits {
public:
    using StxVelocityUnits::StxVelocityUnits;
    ~FenwaVelocityUnits() override;
};
