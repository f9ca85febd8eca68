#pragma once

#include "quorvance/shell/ZRChartNodeMgr.h"

#include <list>
#include <memory>

class CSizableChildFrame;
class FenwaScope;
class ZRGridRow;
class ZRScopeView;

// The "Oscilloscope" node under a Fenwa drive: one scope window at a time, whose grid holds the
// channel and sweep settings beside the drive's regulator gains. The capture commands need the
// drive on line; the window's idle polling collects what the drive captured.
class FenwaScopeNodeMgr : public ZRChartNodeMgr {
public:
    FenwaScopeNodeMgr(FenwaScope* scope, ZRTreeItem* item, ZRWorkspaceView* view);
    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);

    void Initialize() override;
    // Arm, run continuous and stop; any other id does nothing.
    void DoCommand(unsigned int id) override;
    // Stops the scope first.
    bool CanClose(CSizableChildFrame* frame) override;
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;
    // Opens the scope window, or brings the open one to the front.
    void DefaultAction() override;

    ZRScopeView* GetScopeView() const;
    CSizableChildFrame* GetScopeFrame() const { return GetChartFrame(); }

protected:
    const platform::ui::CommandTable* Commands() const override;

private:
    void OnUpdateScopeCommand(platform::ui::CommandState& state);
    void OnProperties();
    void StopTriggering();
    bool IsOnLine() const;
    // "Trigger Status" shows "Idle".
    bool IsIdle() const;
    void BuildRows(std::list<std::unique_ptr<ZRGridRow>>& rows);
    // The settings the window changed survive the drive's next power-up.
    void OnChartClosed() override;

    FenwaScope* m_pScope; // not owned
};
