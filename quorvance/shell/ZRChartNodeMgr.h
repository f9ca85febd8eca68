#pragma once

#include "kitbase/ui/ZRNodeMgr.h"

#include <cstddef>
#include <list>
#include <memory>

class CSizableChildFrame;
class ZRChartWindow;
class ZRGridRow;

// A node whose one window at a time is a chart window (an oscilloscope, a fault-detail capture):
// it opens the window in a frame of the main window titled like the node, brings an open one
// forward instead of opening another, retitles it when the drive is renamed, and forgets it when it
// goes, however it was closed.
class ZRChartNodeMgr : public ZRNodeMgr {
public:
    ~ZRChartNodeMgr() override;

    bool CloseWindows() override;
    bool IsWindowOpen() override;
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;

    CSizableChildFrame* GetChartFrame() const { return m_pFrame; }

    // The "Oscilloscope" pop-up ("Properties...", then "Arm Trigger", "Run Continuous" and "Stop
    // Triggering" under "Commands", and "Snap Shot" when asked) at a position of a node menu; once.
    static void RegisterScopeMenu(unsigned resource, size_t position, bool snapShot = false);

protected:
    ZRChartNodeMgr(ZRTreeItem* item, ZRObject* object, ZRWorkspaceView* view);

    // Brings the open window forward; false when none is open.
    bool ActivateChart();
    // Puts the view in a new frame of the main window with the icon and help topic; the caller then
    // fills the view and shows it with ShowChart.
    void OpenChart(ZRChartWindow* view, int icon, unsigned long helpTopic);
    void ShowChart();
    // Folds every group row of the grid whose position among the groups is not to stay open.
    static void FoldGroups(std::list<std::unique_ptr<ZRGridRow>>& rows, bool (*open)(int position));
    // Folds every group after the first ones.
    static void FoldGroupsAfter(std::list<std::unique_ptr<ZRGridRow>>& rows, int openGroups);
    // The window has gone.
    virtual void OnChartClosed() {}
    ZRChartWindow* GetChartWindow() const { return m_pView; }

private:
    void Retitle();

    CSizableChildFrame* m_pFrame = nullptr; // held by the main window
    ZRChartWindow* m_pView = nullptr;
};
