#pragma once

#include "quorvance/merrix/MerrixMotionBlockNodeMgr.h"

class ZRMoveMerrix;

// The "Move" node under a Merrix drive's "Motion": the move profile and status, and its start, stop,
// abort and reset commands. A move it started is stopped when its window closes or the node goes.
class ZRMoveNodeMgrMerrix : public MerrixMotionBlockNodeMgr {
public:
    ZRMoveNodeMgrMerrix(ZRMoveMerrix* block, ZRTreeItem* item, ZRWorkspaceView* view);

    void Initialize() override;

protected:
    const platform::ui::CommandTable* Commands() const override;
};
