#pragma once

#include "quorvance/shell/ZRChartNodeMgr.h"

#include <list>
#include <memory>

class CSizableChildFrame;
class ZRGridRow;
class ZRScopeMerrix;
class ZRScopeView;

// The "Oscilloscope" node under a Merrix drive: one scope window at a time, whose grid holds the
// four channels and the sweep next to the axis's velocity and position regulator gains, so the user
// can tune while watching the signals. The capture commands need the drive on line; the window's
// idle polling collects what the drive captured.
class ZRScopeNodeMgrMerrix : public ZRChartNodeMgr {
public:
    ZRScopeNodeMgrMerrix(ZRScopeMerrix* scope, ZRTreeItem* item, ZRWorkspaceView* view);

    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);

    void Initialize() override;
    // Arm, run continuous and stop triggering; nothing while the drive is off line or for other ids.
    void DoCommand(unsigned int id) override;
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;
    // Opens the scope window, or brings the open one to the front.
    void DefaultAction() override;

    ZRScopeView* GetScopeView() const;
    CSizableChildFrame* GetScopeFrame() const { return GetChartFrame(); }

protected:
    const platform::ui::CommandTable* Commands() const override;

private:
    bool IsOnLine() const;
    void OnUpdateOnLine(platform::ui::CommandState& state);
    void OnProperties();
    // A window that goes leaves no continuous capture to be re-armed by the next one.
    void OnChartClosed() override;
    void BuildRows(std::list<std::unique_ptr<ZRGridRow>>& rows);

    ZRScopeMerrix* m_pScope; // not owned
};
