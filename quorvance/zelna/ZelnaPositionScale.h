#pragma once

#include "quorvance/stx/StxPositionScale.h"

// Positions: counts, or the user's units through "Position Scale".
class ZelnaPositionScale : public StxPositionScale {
public:
    using StxPositionScale::StxPositionScale;
    ~ZelnaPositionScale() override;
};
