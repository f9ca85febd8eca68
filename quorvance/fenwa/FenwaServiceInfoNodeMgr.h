#pragma once

#include "kitbase/ui/ZRNodeMgr.h"

#include <list>
#include <memory>
#include <vector>

class FenwaServiceInfo;
class ZRDevice;
class ZRIndexSelection;
class ZRValAttribute;

// The "ServiceInfo" node under a Fenwa drive: the drive model and the firmware version as status.
// With the manufacturing switch it also shows an on-line drive's calibration, runs the service
// commands, and edits working copies of the service information in a window of its own, whose
// "Apply Changes" writes them to the drive.
class FenwaServiceInfoNodeMgr : public ZRNodeMgr {
public:
    FenwaServiceInfoNodeMgr(FenwaServiceInfo* info, ZRTreeItem* item, ZRWorkspaceView* view);
    ~FenwaServiceInfoNodeMgr() override;
    // The family's maker for the block's type id; null for any other object.
    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);

    void Initialize() override;
    void DoCommand(unsigned int id) override;
    bool CloseWindows() override;
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;

    FenwaServiceInfo* GetServiceInfo() const { return m_pInfo; }
    // The open edit window's view, else null.
    ZRPropertiesView* GetEditView() const { return m_pEditView; }
    // The working copies as the edit window shows them.
    ZRPropertyGroup& GetWorkingCopies() { return m_ServiceInfo; }

protected:
    const platform::ui::CommandTable* Commands() const override;
    void BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) override;
    ZRModelDoc* BuildPropsDoc() override;
    void DefaultAction() override;

private:
    void OnResetFaultHistory();
    void OnMoveToMarker();
    void OnRemoveCurrentFeedbackOffset();
    // Opens the edit window with the drive's values, or brings the open one forward.
    void EditServiceInfo();
    // Writes the working copies to the drive once the user agrees.
    void ApplyChanges();
    void OnUpdateOnLine(platform::ui::CommandState& state);
    bool IsOnLine() const;
    void MakeWorkingCopies();

    // A working copy and the block's attribute it comes from and goes back to.
    struct WorkingCopy {
        ZRValAttribute* source;
        std::unique_ptr<ZRValAttribute> copy;
    };

    FenwaServiceInfo* m_pInfo;     // not owned
    ZRDevice* m_pDevice = nullptr; // the working copies' device: the block's once the window opened
    std::unique_ptr<ZRIndexSelection> m_pDriveModel;
    // The other copies in the order of the window and of the writes.
    std::vector<WorkingCopy> m_Copies;
    ZRPropertyGroup m_ServiceInfo;
    ZRPropertiesView* m_pEditView = nullptr;
};
