#pragma once

#include "quorvance/stx/StxAccelUserUnits.h"

// The units of the drive's "Acceleration Scale": by the motor type alone.
class FenwaAccelUserUnits : public StxAccelUserUnits {
public:
    using StxAccelUserUnits::StxAccelUserUnits;
    ~FenwaAccelUserUnits() override;
};
