#pragma once

#include "quorvance/stx/StxOperModeNodeMgr.h"

class FenwaOperMode;

// The "Mode Configuration" node under a Fenwa drive: the analog, preset and follower nodes.
class FenwaOperModeNodeMgr : public StxOperModeNodeMgr {
public:
    FenwaOperModeNodeMgr(FenwaOperMode* block, ZRTreeItem* item, ZRWorkspaceView* view);
};
