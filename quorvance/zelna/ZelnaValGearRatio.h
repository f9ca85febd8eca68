#pragma once

#include "quorvance/stx/StxValGearRatio.h"

class ZRStringAttribute;

// The Zelna gear ratio's test: whole numbers only; a ratio it takes is written to the counts and
// comes back as the text of the two.
class ZelnaValGearRatio : public StxValGearRatio {
public:
    // Neither is owned.
    ZelnaValGearRatio(ZRAttribute* master, ZRAttribute* follower);

private:
    void Accepted(unsigned master, unsigned follower) override;
};
