#pragma once

#include "quorvance/shell/ZRChartNodeMgr.h"

#include <list>
#include <memory>

class CSizableChildFrame;
class StxScope;
class ZRAttribute;
class ZRChannelOptionList;
class ZRGridRow;
class ZRGroupRowBuilder;
class ZRScopeView;

// The "Oscilloscope" node under an STX/ETX drive: one scope window at a time, whose grid holds the
// channel and sweep settings beside the drive's regulator gains. The capture commands need the
// drive on line; the window's idle polling collects what the drive captured.
class StxScopeNodeMgr : public ZRChartNodeMgr {
public:
    // What tells the two families' nodes apart.
    struct Spec {
        unsigned menuId;
        int menuPosition;
        unsigned long helpTopic;
        unsigned long propsHelpTopic;
        // Groups of the window's grid that open unfolded, from the top.
        int openGroups;
        // The node offers "Snap Shot" (menu, command and the button of the window).
        bool snapShot;
    };

    void Initialize() override;
    // Arm, run continuous, stop (and the snapshot where offered); any other id does nothing.
    void DoCommand(unsigned int id) override;
    // Stops the scope first.
    bool CanClose(CSizableChildFrame* frame) override;
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;
    // Opens the scope window, or brings the open one to the front.
    void DefaultAction() override;

    ZRScopeView* GetScopeView() const;
    CSizableChildFrame* GetScopeFrame() const { return GetChartFrame(); }

protected:
    StxScopeNodeMgr(StxScope* scope, ZRTreeItem* item, ZRWorkspaceView* view, const Spec& spec);

    const platform::ui::CommandTable* Commands() const override;
    // The family's signal row.
    virtual std::unique_ptr<ZRGridRow> MakeChannelRow(ZRAttribute* attribute, ZRChannelOptionList* list) = 0;
    // Rows the family adds to a channel's group.
    virtual void AddChannelRows(ZRGroupRowBuilder&, int) {}
    // The groups of the drive's regulator gains.
    virtual void BuildTuningRows(std::list<std::unique_ptr<ZRGridRow>>& rows) = 0;
    virtual void OnSnapShot() {}
    bool IsOnLine() const;
    StxScope* GetScope() const { return m_pScope; }

private:
    void OnUpdateScopeCommand(platform::ui::CommandState& state);
    void OnProperties();
    void StopTriggering();
    // "Trigger Status" shows "Idle".
    bool IsIdle() const;
    void BuildRows(std::list<std::unique_ptr<ZRGridRow>>& rows);
    // The settings the window changed survive the drive's next power-up.
    void OnChartClosed() override;

    StxScope* m_pScope; // not owned
    const Spec& m_Spec;
    std::unique_ptr<platform::ui::CommandTable> m_pCommands;
};
