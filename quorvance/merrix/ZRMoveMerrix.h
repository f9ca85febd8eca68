#pragma once

#include "quorvance/merrix/MerrixBlock.h"

// The drive's move: runs one profile over the given distance with the given velocity and ramps.
class ZRMoveMerrix : public MerrixBlock {
public:
    ZRMoveMerrix();
    ~ZRMoveMerrix() override;

    // Applies the profile and starts it; the start runs only when the drive took the profile.
    bool Start(bool showErrors);
};
