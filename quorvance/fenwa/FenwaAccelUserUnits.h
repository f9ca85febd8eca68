#pragma once

#include "quorvance/fenwa/StxAccelUserUnits.h"

// The units of the drive's "Acceleration Scale": by the motor type alone.
class FenwaAccelUserUnits : public StxAccelUserUnits {
public:
    using StxAccelUserUnits::StxAccelUserUnits;
    ~FenwaAccelUserUnits() override;
};
