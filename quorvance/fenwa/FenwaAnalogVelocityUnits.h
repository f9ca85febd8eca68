#pragma once

#include "quorvance/fenwa/StxAnalogVelocityUnits.h"

// Velocity units per volt of an analog input.
class FenwaAnalogVelocityUnits : public StxAnalogVelocityUnits {
public:
    using StxAnalogVelocityUnits::StxAnalogVelocityUnits;
    ~FenwaAnalogVelocityUnits() override;
};
