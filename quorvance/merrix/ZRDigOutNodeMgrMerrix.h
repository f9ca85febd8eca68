#pragma once

#include "quorvance/merrix/MerrixSheetNodeMgr.h"

class ZRDigOutBankMerrix;

// The "Digital Outputs" node: the names and polarities of the drive's 8 outputs and their states,
// and the commands that switch them while the drive is on line: one output's toggle, or all on or
// off. An output stays as it was switched: the node's windows force nothing, so closing one hands
// nothing back.
class ZRDigOutNodeMgrMerrix : public MerrixSheetNodeMgr {
public:
    ZRDigOutNodeMgrMerrix(ZRDigOutBankMerrix* bank, ZRTreeItem* item, ZRWorkspaceView* view);

    void Initialize() override;
    void DoCommand(unsigned int id) override;

    ZRDigOutBankMerrix* GetBank() const { return m_pBank; }

protected:
    const platform::ui::CommandTable* Commands() const override;
    void BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) override;

private:
    void OnToggle(unsigned id);
    void OnTurnAllOn();
    void OnTurnAllOff();

    ZRDigOutBankMerrix* m_pBank;
};
