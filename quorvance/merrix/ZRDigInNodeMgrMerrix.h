#pragma once

#include "quorvance/merrix/MerrixSheetNodeMgr.h"

class ZRDigInBankMerrix;

// The "Digital Inputs" node: the names and polarities of the drive's 16 inputs, and their states
// under their names.
class ZRDigInNodeMgrMerrix : public MerrixSheetNodeMgr {
public:
    ZRDigInNodeMgrMerrix(ZRDigInBankMerrix* bank, ZRTreeItem* item, ZRWorkspaceView* view);

    void Initialize() override;

    ZRDigInBankMerrix* GetBank() const { return m_pBank; }

private:
    ZRDigInBankMerrix* m_pBank;
};
