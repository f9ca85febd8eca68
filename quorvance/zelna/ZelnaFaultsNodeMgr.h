#pragma once

#include "quorvance/stx/StxFaultsNodeMgr.h"

class ZelnaFaults;

// The "Faults" node under a Zelna drive; "Fault Detail..." is command 33119 here.
class ZelnaFaultsNodeMgr : public StxFaultsNodeMgr {
public:
    ZelnaFaultsNodeMgr(ZelnaFaults* faults, ZRTreeItem* item, ZRWorkspaceView* view);
};
