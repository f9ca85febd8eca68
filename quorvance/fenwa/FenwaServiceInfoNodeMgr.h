#pragma once

#include "quorvance/stx/StxServiceInfoNodeMgr.h"

class FenwaServiceInfo;

// The "ServiceInfo" node under a Fenwa drive: a refused service write does not stop the writes.
class FenwaServiceInfoNodeMgr : public StxServiceInfoNodeMgr {
public:
    FenwaServiceInfoNodeMgr(FenwaServiceInfo* info, ZRTreeItem* item, ZRWorkspaceView* view);
    ~FenwaServiceInfoNodeMgr() override;
    // The family's maker for the block's type id; null for any other object.
    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);

    FenwaServiceInfo* GetServiceInfo() const { return m_pServiceInfo; }

private:
    FenwaServiceInfo* m_pServiceInfo; // not owned
};
