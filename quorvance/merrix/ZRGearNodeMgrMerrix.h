#pragma once

#include "quorvance/merrix/MerrixMotionBlockNodeMgr.h"

class ZRGearMerrix;

// The "Gear" node under a Merrix drive's "Motion": the gear ratio and slew settings, the gearing's
// status, and its enable and disable commands. Gearing it enabled is disabled when its window closes
// or the node goes. The ratchet has no node (the encoders node shows it).
class ZRGearNodeMgrMerrix : public MerrixMotionBlockNodeMgr {
public:
    ZRGearNodeMgrMerrix(ZRGearMerrix* block, ZRTreeItem* item, ZRWorkspaceView* view);

    void Initialize() override;

protected:
    const platform::ui::CommandTable* Commands() const override;
};
