#pragma once

#include "quorvance/stx/StxGearUpdateMgr.h"

// The Fenwa gear ratio: a text of two unsigned numbers sets the counts as they are.
class FenwaGearUpdateMgr : public StxGearUpdateMgr {
public:
    // Observes all three; none is owned.
    FenwaGearUpdateMgr(ZRAttribute* master, ZRAttribute* follower, ZRStringAttribute* ratio);

private:
    void RatioChanged() override;

    static bool s_bUpdating;
};
