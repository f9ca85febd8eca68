#pragma once

#include "quorvance/fenwa/StxPositionUnits.h"

// Counts, or the user's position label.
class ZelnaPositionUnits : public StxPositionUnits {
public:
    using StxPositionUnits::StxPositionUnits;
    ~ZelnaPositionUnits() override;
};
