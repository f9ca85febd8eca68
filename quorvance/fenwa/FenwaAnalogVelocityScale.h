#pragma once

#include "quorvance/fenwa/FenwaVelocityScale.h"
#include "quorvance/stx/StxAnalogVelocityScale.h"

// Velocities per volt of a Fenwa analog input, with the precision of the velocities.
class FenwaAnalogVelocityScale : public StxAnalogVelocityScale {
public:
    explicit FenwaAnalogVelocityScale(StxDrive* drive)
        : StxAnalogVelocityScale(drive, FenwaVelocityScale::kLinear) {}
    ~FenwaAnalogVelocityScale() override;
};
