#pragma once

#include "quorvance/stx/StxAnalogVelocityUnits.h"

// Velocity units per volt of an analog input.
class FenwaAnalogVelocityUnits : public StxAnalogVelocityUnits {
public:
    using StxAnalogVelocityUnits::StxAnalogVelocityUnits;
    ~FenwaAnalogVelocityUnits() override;
};
