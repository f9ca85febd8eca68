#pragma once

#include "quorvance/stx/StxPositionUnits.h"

// Counts, or the user's position label.
class FenwaPositionUnits : public StxPositionUnits {
public:
    using StxPositionUnits::StxPositionUnits;
    ~FenwaPositionUnits() override;
};
