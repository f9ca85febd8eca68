#pragma once

#include "quorvance/stx/StxVelocityUnits.h"

// Velocity units per volt of an analog input.
class StxAnalogVelocityUnits : public StxVelocityUnits {
public:
    using StxVelocityUnits::StxVelocityUnits;
    ~StxAnalogVelocityUnits() override;

    std::string GetUnits() override;
};
