#pragma once

#include "quorvance/zelna/ZelnaBlockNodeMgr.h"

// The "Digital Inputs" node under a Zelna drive: the function of each of the ten inputs and their
// live states.
class ZelnaDigInNodeMgr : public ZelnaBlockNodeMgr {
public:
    ZelnaDigInNodeMgr(ZRObject* block, ZRTreeItem* item, ZRWorkspaceView* view);

    // The node of a Zelna digital-input block, null for any other object.
    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);

    void Initialize() override;
};
