#pragma once

#include "quorvance/stx/StxFaultsNodeMgr.h"

class FenwaFaultDetailView;
class FenwaFaults;

// The "Faults" node under a Fenwa drive.
class FenwaFaultsNodeMgr : public StxFaultsNodeMgr {
public:
    FenwaFaultsNodeMgr(FenwaFaults* faults, ZRTreeItem* item, ZRWorkspaceView* view);
    // The family's maker for the block's type id; null for any other object.
    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);

    FenwaFaults* GetFaults() const;
    FenwaFaultDetailView* GetFaultDetailView() const;
};
