#pragma once

#include "kitbase/ui/ZRNodeMgr.h"

#include <string>
#include <vector>

class ZRMonitorView;

// The "Monitor" node under a drive of any family. Each double click (or Enter) opens one more
// monitor window on the drive; the node keeps the windows it opened until each goes, and closes
// those left when its windows are closed. The drive's family names the settings value that holds
// the window's set-up.
class ZRMonitorNodeMgr : public ZRNodeMgr {
public:
    ZRMonitorNodeMgr(ZRObject* monitor, ZRTreeItem* item, ZRWorkspaceView* view, std::string setupName);
    ~ZRMonitorNodeMgr() override;

    void Initialize() override;
    // Closes every monitor window the node opened, then the base's windows.
    bool CloseWindows() override;
    bool IsWindowOpen() override;
    // A monitor window that goes leaves the list.
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;

    const std::vector<ZRMonitorView*>& GetMonitorViews() const { return m_MonitorViews; }
    const std::string& GetSetupName() const { return m_SetupName; }

    // Opens a new monitor window on the drive.
    void DefaultAction() override;

protected:
    const platform::ui::CommandTable* Commands() const override;

private:
    void Forget(ZRMonitorView* view);

    std::string m_SetupName;
    // Not owned: each belongs to its frame in the main window.
    std::vector<ZRMonitorView*> m_MonitorViews;
};
