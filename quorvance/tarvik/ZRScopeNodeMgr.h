#pragma once

#include "quorvance/shell/ZRChartNodeMgr.h"

#include <list>
#include <memory>

class CSizableChildFrame;
class ZRGridRow;
class ZRNoxelScope;
class ZRScopeView;

// The "Oscilloscope" node under a Tarvik drive: one scope window at a time, whose grid holds the
// channel and sweep settings next to the drive's regulator gains and low-pass filter, so the user
// can tune while watching the signals. The node and the window's buttons carry the capture
// commands, which need a drive on line.
class ZRScopeNodeMgr : public ZRChartNodeMgr {
public:
    ZRScopeNodeMgr(ZRNoxelScope* scope, ZRTreeItem* item, ZRWorkspaceView* view);

    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);

    void Initialize() override;
    // The capture commands; any other id does nothing.
    void DoCommand(unsigned int id) override;

    ZRScopeView* GetScopeView() const;
    CSizableChildFrame* GetScopeFrame() const { return GetChartFrame(); }

    // Opens the scope window, or brings the open one to the front.
    void DefaultAction() override;

protected:
    const platform::ui::CommandTable* Commands() const override;

private:
    void OnUpdateOnLine(platform::ui::CommandState& state);
    void OnProperties();
    // The grid's groups: the four channels, the sweep, then the drive's gains and filter.
    void BuildRows(std::list<std::unique_ptr<ZRGridRow>>& rows);

    ZRNoxelScope* m_pScope; // not owned
};
