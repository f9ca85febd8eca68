#pragma once

#include "quorvance/stx/StxAccelUnits.h"

// Acceleration units by the motor type and the displayed units, or the user's label.
class FenwaAccelUnits : public StxAccelUnits {
public:
    using StxAccelUnits::StxAccelUnits;
    ~FenwaAccelUnits() override;
};
