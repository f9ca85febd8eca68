#pragma once

#include "quorvance/stx/StxAnalogVelocityScale.h"
#include "quorvance/zelna/ZelnaVelocityScale.h"

// Velocities per volt of a Zelna analog input; one decimal more than the velocities show.
class ZelnaAnalogVelocityScale : public StxAnalogVelocityScale {
public:
    explicit ZelnaAnalogVelocityScale(StxDrive* drive)
        : StxAnalogVelocityScale(drive, ZelnaVelocityScale::kLinear) {}
    ~ZelnaAnalogVelocityScale() override;

    int GetPrecision() override;
};
