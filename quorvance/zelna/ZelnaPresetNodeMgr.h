#pragma once

#include "quorvance/zelna/ZelnaBlockNodeMgr.h"

// The "Preset" node under a Zelna drive's mode configuration: the seven preset velocities (the
// block's properties) and "Save Parameters".
class ZelnaPresetNodeMgr : public ZelnaBlockNodeMgr {
public:
    ZelnaPresetNodeMgr(ZRObject* block, ZRTreeItem* item, ZRWorkspaceView* view);

    // The node of a Zelna preset block, null for any other object.
    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);
};
