#pragma once

#include "quorvance/merrix/MerrixSheetNodeMgr.h"

class ZRFaultsMerrix;
class ZRReportView;

// The "Faults" node: the regulators' user fault limits and the drive's fault flags, "Clear Faults",
// and "Fault History..." which reads the drive's fault log into a report window of the node (closed
// with the node's other windows).
class ZRFaultsNodeMgrMerrix : public MerrixSheetNodeMgr {
public:
    ZRFaultsNodeMgrMerrix(ZRFaultsMerrix* faults, ZRTreeItem* item, ZRWorkspaceView* view);

    void Initialize() override;
    void DoCommand(unsigned int id) override;

protected:
    const platform::ui::CommandTable* Commands() const override;
    void BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) override;

private:
    void OnClearFaults();
    void OnFaultHistory();
};
