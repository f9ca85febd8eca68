#pragma once

#include "quorvance/shell/ZRChartNodeMgr.h"

#include <list>
#include <memory>
#include <string>

class CSizableChildFrame;
class FenwaFaultDetailView;
class FenwaFaults;
class ZRGridRow;

// The "Faults" node under a Fenwa drive: the fault limits and the capture set-up in its property
// sheet, one flag per fault in its status pane, the fault history in a report window, "Clear
// Faults", and the fault-detail window (one at a time) that uploads and plots the capture.
class FenwaFaultsNodeMgr : public ZRChartNodeMgr {
public:
    FenwaFaultsNodeMgr(FenwaFaults* faults, ZRTreeItem* item, ZRWorkspaceView* view);
    // The family's maker for the block's type id; null for any other object.
    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);

    void Initialize() override;
    void DoCommand(unsigned int id) override;

    FenwaFaults* GetFaults() const { return m_pFaults; }
    FenwaFaultDetailView* GetFaultDetailView() const;
    CSizableChildFrame* GetFaultDetailFrame() const { return GetChartFrame(); }

protected:
    const platform::ui::CommandTable* Commands() const override;
    void BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) override;
    ZRModelDoc* BuildPropsDoc() override;
    void DefaultAction() override;
    void Report(std::string& text) override;

private:
    void ShowFaultHistory();
    void OnClearFaults();
    // Opens the fault-detail window and uploads the capture, or brings the open window forward.
    void OpenFaultDetail();
    void OnUpdateOnLine(platform::ui::CommandState& state);
    bool IsOnLine() const;
    std::string DriveName() const;

    FenwaFaults* m_pFaults; // not owned
};
