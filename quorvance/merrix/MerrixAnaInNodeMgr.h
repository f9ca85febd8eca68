#pragma once

#include "quorvance/merrix/MerrixAnaNodeMgr.h"

class MerrixAnaInBank;

// The "Analog Inputs" node: each input's name, scale and offset, and its input and output voltages.
class MerrixAnaInNodeMgr : public MerrixAnaNodeMgr {
public:
    MerrixAnaInNodeMgr(MerrixAnaInBank* bank, ZRTreeItem* item, ZRWorkspaceView* view);

    void Initialize() override;
};
