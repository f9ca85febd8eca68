#pragma once

#include "quorvance/stx/StxGearUpdateMgr.h"

// The Zelna gear ratio: a text of two numbers, decimals allowed, sets the counts cut to whole numbers
// once both counts take them; a ratio either count refuses returns to the counts held.
class ZelnaGearUpdateMgr : public StxGearUpdateMgr {
public:
    // Observes all three; none is owned.
    ZelnaGearUpdateMgr(ZRAttribute* master, ZRAttribute* follower, ZRStringAttribute* ratio);

private:
    void RatioChanged() override;

    static bool s_bUpdating;
};
