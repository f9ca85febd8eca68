#pragma once

#include "quorvance/fenwa/StxValGearRatio.h"

// The Fenwa gear ratio's test.
class FenwaValGearRatio : public StxValGearRatio {
public:
    // Neither is owned.
    FenwaValGearRatio(ZRAttribute* master, ZRAttribute* follower);
};
