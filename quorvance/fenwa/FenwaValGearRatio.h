#pragma once

#include "quorvance/stx/StxValGearRatio.h"

// The Fenwa gear ratio's test.
class FenwaValGearRatio : public StxValGearRatio {
public:
    // Neither is owned.
    FenwaValGearRatio(ZRAttribute* master, ZRAttribute* follower);
};
