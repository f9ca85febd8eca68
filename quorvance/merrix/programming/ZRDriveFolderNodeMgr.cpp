/*
 * Runs the tree node of a folder under a drive. The Kind given at construction supplies the name
 * and the two class numbers, element and folder, that paste and drag compare against, so the same
 * code can serve different folders. A whole folder goes to Overwrite, while a single element takes
 * the ordinary paste or base-class drag. Model changes arrive through OnUpdate, which may also
 * have the drive save its power-up values.
 */
#include "quorvance/merrix/programming/ZRDriveFolderNodeMgr.h"

#include "kitbase/model/ZRClipboard.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/shell/ZRNodeKit.h"

ZRDriveFolderNodeMgr::ZRDriveFolderNodeMgr(ZRObject* folder, ZRTreeItem* item, ZRWorkspaceView* view,
                                           const Kind& kind)
    : ZRNodeMgr(item, folder, view), m_Kind(kind) {}

void ZRDriveFolderNodeMgr::InitializeFolder(int menuPosition, int helpTopic) {
    SetMenu(online::kRootMenu, menuPosition);
    SetHelpTopic(helpTopic);
    m_Properties.SetName(m_Kind.name);
    GetStatuses().SetName(m_Kind.name);
    // Sends the first update by hand, once the names are set, through the same path as later
    // changes.
    ZRUpdate update(ZRUpdate::InitialUpdate);
    OnUpdate(static_cast<ZRMvcModel*>(GetModel()), &update);
}

bool ZRDriveFolderNodeMgr::IsPastable(const ZRObject* object) const {
    if (!object)
        return false;
    const int32_t type = object->GetClass();
    return type == m_Kind.element || type == m_Kind.folder;
}

bool ZRDriveFolderNodeMgr::CanPaste() const {
    return IsPastable(ZRClipboard::Instance()->GetObject());
}

void ZRDriveFolderNodeMgr::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    ZRObject* folder = GetModel();
    // The save needs a true result from FollowChildren, a device that is not offline, a ZRPyrra
    // parent and an enabled command; the base class gets the message either way.
    if (FollowChildren(subject, message, [this] { return AddChildItems(); })) {
        ZRDevice* device = folder->GetDevice();
        if (device && !device->IsOffLine()) {
            auto* drive = dynamic_cast<ZRPyrra*>(folder->GetParent());
            ZRCommand* save = drive ? drive->GetSavePowerUpValuesCommand() : nullptr;
            if (save && save->GetEnabled())
                save->Execute(true);
        }
    }
    ZRNodeMgr::OnUpdate(subject, message);
}

void ZRDriveFolderNodeMgr::OnPaste() {
    platform::ui::WaitCursor wait;
    ZRObject* held = ZRClipboard::Instance()->GetObject();
    if (!held) {
        Paste(); // tells that there is no clipboard
        return;
    }
    // An object already found among the children ends the paste with nothing changed.
    if (FindChild(static_cast<ZRMvcModel*>(held)))
        return;
    if (held->GetClass() == m_Kind.folder)
        Overwrite(held);
    else if (held->GetClass() == m_Kind.element)
        Paste();
}

void ZRDriveFolderNodeMgr::DragCopy(ZRTreeItem* dragged) {
    platform::ui::WaitCursor wait;
    // One lookup of each dragged file serves the room check, the progress meter and the read.
    ZRStorage::ReadPass pass;
    // A missing tree or node leaves object null, which falls through to the base class.
    ZRNodeMgr* source = m_pTree ? m_pTree->NodeOf(dragged) : nullptr;
    ZRObject* object = source ? source->GetModel() : nullptr;
    if (object && object->GetClass() == m_Kind.folder)
        Overwrite(object);
    else
        ZRNodeMgr::DragCopy(dragged);
}

void ZRDriveFolderNodeMgr::Reset() {
    nodekit::DeleteChildNodes(*this);
    ZRNodeMgr::Reset();
}

void ZRDriveFolderNodeMgr::Report(std::string& text) {
    ZRObject* folder = GetModel();
    // An empty folder adds no heading to the report.
    if (!folder || folder->GetChildren().empty())
        return;
    text.append(size_t(s_Indent), ' ');
    text += m_Kind.name;
    text += "\r\n";
}
