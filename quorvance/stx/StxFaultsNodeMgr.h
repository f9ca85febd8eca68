#pragma once

#include "quorvance/shell/ZRChartNodeMgr.h"

#include <list>
#include <memory>
#include <string>

class CSizableChildFrame;
class StxFaultDetailView;
class StxFaults;
class ZRGridRow;

// The "Faults" node under an STX/ETX drive: the fault limits and the capture set-up in its property
// sheet, one flag per fault in its status pane, the fault history in a report window, "Clear
// Faults", and the fault-detail window (one at a time) that uploads and plots the capture.
class StxFaultsNodeMgr : public ZRChartNodeMgr {
public:
    // What tells the two families' nodes apart: menu, command ids, help and the window's class.
    struct Spec {
        unsigned menuId;
        int menuPosition;
        unsigned faultDetailId;
        unsigned saveParametersId;
        unsigned long helpTopic;
        unsigned long propsHelpTopic;
        int faultHistoryHelpId;
        unsigned long faultDetailHelpId;
        StxFaultDetailView* (*makeFaultDetailView)();
    };
    // Maker of the family's window class.
    template <class View> static StxFaultDetailView* MakeFaultDetailView() { return new View; }

    void Initialize() override;
    void DoCommand(unsigned int id) override;

    StxFaults* GetFaults() const { return m_pFaults; }
    StxFaultDetailView* GetFaultDetailView() const;
    CSizableChildFrame* GetFaultDetailFrame() const { return GetChartFrame(); }

protected:
    StxFaultsNodeMgr(StxFaults* faults, ZRTreeItem* item, ZRWorkspaceView* view, const Spec& spec);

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

    void RegisterMenu() const;

    StxFaults* m_pFaults; // not owned
    const Spec& m_Spec;
    std::unique_ptr<platform::ui::CommandTable> m_pCommands;
};
