#pragma once

#include "quorvance/zelna/ZelnaBlockNodeMgr.h"

// The "Follower" node under a Zelna drive's mode configuration: the command and output types, the
// two gear ratios and the digital input filter's cut-off frequencies.
class ZelnaFollowerNodeMgr : public ZelnaBlockNodeMgr {
public:
    ZelnaFollowerNodeMgr(ZRObject* block, ZRTreeItem* item, ZRWorkspaceView* view);

    // The node of a Zelna follower block, null for any other object.
    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);

    void Initialize() override;
};
