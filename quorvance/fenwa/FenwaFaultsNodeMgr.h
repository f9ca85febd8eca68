#pragma once

#include "quorvance/stx/StxFaultsNodeMgr.h"

class FenwaFaultDetailView;
class FenwaFaults;

// The "Faults" node under a Fenwa drive.
class FenwaFaultsNodeMgr : public StxFaultsNodeMgr {
public:
    FenwaFaultsNodeMgr(FenwaFaults* faults, ZRTreeItem* item, ZRWorkspaceView* view);

    FenwaFaults* GetFaults() const;
    FenwaFaultDetailView* GetFaultDetailView() const;
};
