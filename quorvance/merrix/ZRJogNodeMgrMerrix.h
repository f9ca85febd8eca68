#pragma once

#include "quorvance/merrix/MerrixMotionBlockNodeMgr.h"

class ZRJogMerrix;

// The "Jog" node under a Merrix drive's "Motion": the jog's settings and status, and its forward,
// reverse, stop and abort commands. A jog it started stops when its window closes or the node goes.
class ZRJogNodeMgrMerrix : public MerrixMotionBlockNodeMgr {
public:
    ZRJogNodeMgrMerrix(ZRJogMerrix* block, ZRTreeItem* item, ZRWorkspaceView* view);

    void Initialize() override;

protected:
    const platform::ui::CommandTable* Commands() const override;
};
