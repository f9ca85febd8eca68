#pragma once

#include "quorvance/stx/StxPositionUnits.h"

// Counts, or the user's position label.
class ZelnaPositionUnits : public StxPositionUnits {
public:
    using StxPositionUnits::StxPositionUnits;
    ~ZelnaPositionUnits() override;
};
