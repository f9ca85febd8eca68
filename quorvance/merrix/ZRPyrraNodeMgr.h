#pragma once

#include "kitbase/ui/ZRNodeMgr.h"

#include <memory>

class ZRCommand;
class ZRPyrra;

// The node of one Merrix drive, on line under "On-Line Drives" or off line in a project: the
// drive's child nodes, its property, status and monitor groups, and the drive-level commands (save
// power-up values, clear faults, reset, factory reset, position limits, report, copy to off line,
// drivers) with cut, copy, paste, drag and delete of the drive.
class ZRPyrraNodeMgr : public ZRNodeMgr {
public:
    static constexpr const char* kOffline = "The Drive is Offline";

    ZRPyrraNodeMgr(ZRPyrra* drive, ZRTreeItem* item, ZRWorkspaceView* view);
    ~ZRPyrraNodeMgr() override;

    // The family registry's node maker for the drive type.
    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);

    void CanDrop(ZRTreeItem* dragged, ZRTreeItem*& dropItem, bool& copyPlain, bool& copyWithCtrl) override;
    void Cleanup() override;
    // The drive command rows' ids run here too; other ids do nothing.
    void DoCommand(unsigned int id) override;
    void DragCopy(ZRTreeItem* dragged) override;
    // Built once, named after the drive on every call; dropped when the global variables change.
    ZRPropertyGroup* GetMonitorTree() override;
    void Initialize() override;
    // A global variables list or a programs folder goes to that child's node, a whole drive into this
    // one; an on-line drive then keeps the new values at power-up.
    bool Overwrite(ZRObject* source) override;
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;

    // The drive-level commands, as the menu and the command rows run them.
    void OnResetDrive();
    void OnResetToFactorySettings();
    void OnDelete();
    void OnCut();
    void OnPaste();

    ZRPyrra* GetDrive() const { return m_pDrive; }
    // Whether the clipboard's object may be pasted onto this drive.
    bool CanPaste(ZRObject* object) const;

protected:
    const platform::ui::CommandTable* Commands() const override;
    void BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) override;
    std::unique_ptr<ZRPropertyGroup> BuildMonitorGroup() override;
    ZRModelDoc* BuildPropsDoc() override;
    void DefaultAction() override;

private:
    void AddChildNodes();
    void BuildGroups();
    // The "Device Net" node follows the DeviceNet configuration among the global variables.
    void FollowDeviceNet();
    // Resets the drive: the reset requests with the storage marked broken meanwhile. The node is
    // asked again and the mark taken off however the requests end, but for keepMark after they went
    // out (a rescan is to replace the drive).
    void SendReset(bool keepMark);
    void RunDriveCommand(ZRCommand* command);
    void RunLimitsCommand(int32_t service);
    bool IsOnLine() const;
    // The position regulator's limits service, when the drive's firmware has it.
    ZRCommand* LimitsCommand(int32_t service) const;
    void ObserveVariables();
    void ForgetVariables();

    void OnUpdateOnLine(platform::ui::CommandState& state);
    void OnUpdateOffLine(platform::ui::CommandState& state);
    void OnUpdatePaste(platform::ui::CommandState& state);
    void OnUpdateSavePowerUp(platform::ui::CommandState& state);
    void OnUpdateClearFaults(platform::ui::CommandState& state);
    void OnUpdateReset(platform::ui::CommandState& state);
    void OnUpdateEnableLimits(platform::ui::CommandState& state);
    void OnUpdateDisableLimits(platform::ui::CommandState& state);
    void OnUpdateResetLimits(platform::ui::CommandState& state);
    void OnRunCommand(unsigned id);
    void OnCopy();
    void OnExport();
    void OnCopyToOffline();
    void OnDriveReport();
    void OnDrivers();

    ZRPyrra* m_pDrive;
    // The drive's global variables list while observed (not owned).
    ZRObject* m_pVariables = nullptr;
    bool m_bDeleting = false;
};
