#pragma once

#include "quorvance/stx/StxOperModeNodeMgr.h"

#include <memory>

// The "Mode Configuration" node under a Zelna drive: the analog, preset, follower, indexing and
// homing nodes.
class ZelnaOperModeNodeMgr : public StxOperModeNodeMgr {
public:
    ZelnaOperModeNodeMgr(ZRObject* block, ZRTreeItem* item, ZRWorkspaceView* view);

    // The node of a Zelna operation-modes block, null for any other object.
    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);
};
