#pragma once

#include "quorvance/stx/StxServiceInfoNodeMgr.h"

class ZelnaServiceInfo;

// The "ServiceInfo" node under a Zelna drive: a refused service write stops "Apply Changes", a
// successful one ends with the drive's reset question; "Product Code" shows only with the KVL switch.
class ZelnaServiceInfoNodeMgr : public StxServiceInfoNodeMgr {
public:
    ZelnaServiceInfoNodeMgr(ZelnaServiceInfo* info, ZRTreeItem* item, ZRWorkspaceView* view);
    ~ZelnaServiceInfoNodeMgr() override;
    // The family's maker for the block's type id; null for any other object.
    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);
};
