#pragma once

#include "quorvance/stx/StxAnalogVelocityUnits.h"

// Velocity units per volt of an analog input.
class ZelnaAnalogVelocityUnits : public StxAnalogVelocityUnits {
public:
    using StxAnalogVelocityUnits::StxAnalogVelocityUnits;
    ~ZelnaAnalogVelocityUnits() override;
};
