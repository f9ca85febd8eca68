#pragma once

#include "quorvance/merrix/MerrixAnaNodeMgr.h"

class MerrixAnaOutBank;

// The "Analog Outputs" node: each output's name, mode, source, scale, offset and manual value, and
// its output voltage.
class MerrixAnaOutNodeMgr : public MerrixAnaNodeMgr {
public:
    MerrixAnaOutNodeMgr(MerrixAnaOutBank* bank, ZRTreeItem* item, ZRWorkspaceView* view);

    void Initialize() override;
};
