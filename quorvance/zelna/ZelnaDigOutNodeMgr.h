#pragma once

#include "quorvance/zelna/ZelnaBlockNodeMgr.h"

// The "Digital Outputs" node under a Zelna drive: the function of each of the six outputs, the brake
// delays and the outputs' live states.
class ZelnaDigOutNodeMgr : public ZelnaBlockNodeMgr {
public:
    ZelnaDigOutNodeMgr(ZRObject* block, ZRTreeItem* item, ZRWorkspaceView* view);

    // The node of a Zelna digital-output block, null for any other object.
    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);

    void Initialize() override;
};
