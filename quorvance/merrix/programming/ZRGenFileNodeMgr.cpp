/*
 * Gives a generic file's tree node its menu and the commands behind it. Initialize registers the
 * menu at a fixed position if it is not there yet, and the command table ties the menu's ids to
 * the handlers. Cut and delete ask for confirmation before they pass the work to inherited
 * methods, while export first asks for a target path.
 */
#include "quorvance/merrix/programming/ZRGenFileNodeMgr.h"

#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Menu.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/programming/ZRFile.h"
#include "quorvance/online/OnlineIds.h"

using namespace merrix;
using namespace platform::ui::ids;
using platform::core::IDOK;

namespace {

void GenFileNodeMgrRegisterMenu() {
    using platform::ui::MenuItem;
    constexpr int position = ZRGenFileNodeMgr::kMenuPosition;
    // Runs for each node, but a sub-menu already at this position is left as it is, so the first
    // node registers it for the others.
    if (platform::ui::HasSubMenu(online::kRootMenu, position))
        return;
    platform::ui::RegisterSubMenu(
        online::kRootMenu, position,
        MenuItem("Generic File", {MenuItem(ID_EDIT_CUT, "Cu&t"), MenuItem(ID_EDIT_COPY, "&Copy"),
                                  MenuItem(ID_EDIT_CLEAR, "&Delete"), MenuItem::Separator(),
                                  MenuItem(ID_EXPORT_GENERIC_FILE, "E&xport")}));
}

} // namespace

ZRGenFileNodeMgr::ZRGenFileNodeMgr(ZRFile* file, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZRNodeMgr(item, file, view), m_pFile(file) {}

void ZRGenFileNodeMgr::Initialize() {
    // Registration comes before SetMenu, which refers to the sub-menu by its position.
    GenFileNodeMgrRegisterMenu();
    SetMenu(online::kRootMenu, kMenuPosition);
    SetHelpTopic(kHelpTopicGenericFile);
}

void ZRGenFileNodeMgr::OnCopy() {
    // One lookup of each file serves the progress meter, the read and the clipboard's count.
    ZRStorage::ReadPass pass;
    Copy();
}

void ZRGenFileNodeMgr::OnCut() {
    const std::string question =
        platform::core::Format("Warning: Cutting file %s will remove its file from the drive. Continue?",
                               m_pFile->GetName().GetValue().c_str());
    // Asked before anything is copied or removed, so a refusal leaves the clipboard and the drive
    // as they were.
    if (ZRMsgBox().Show(question, platform::core::MB_OKCANCEL) != IDOK)
        return;
    // One lookup of each file serves the copy and the removal.
    ZRStorage::ReadPass pass;
    CutAndGo();
}

void ZRGenFileNodeMgr::OnDelete() {
    if (ZRMsgBox().Show("Warning: This will permanently delete this file. Continue?",
                        platform::core::MB_OKCANCEL) != IDOK)
        return;
    DeleteAndGo();
}

void ZRGenFileNodeMgr::OnExport() {
    // The dialog itself asks before an existing disk file is overwritten, so no further question
    // follows.
    platform::ui::FileDialog dialog(false, {}, "*.*",
                                    platform::ui::FD_HIDEREADONLY | platform::ui::FD_OVERWRITEPROMPT,
                                    "All Files (*.*)|*.*||");
    if (dialog.DoModal() != IDOK)
        return;
    // The bytes are handed over as a callback, not as a finished buffer. Refresh runs before
    // GetContents inside it, so that the export does not rely on contents read earlier.
    ExportFile(dialog.GetPathName(), [this] {
        m_pFile->Refresh();
        return m_pFile->GetContents();
    });
}

const platform::ui::CommandTable* ZRGenFileNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<ZRGenFileNodeMgr>;
    // Static, so one table serves all nodes of this class; ids without a row here are left to
    // TailCommands.
    static const platform::ui::CommandTable table{{Row(ID_EDIT_COPY, &ZRGenFileNodeMgr::OnCopy),
                                                   Row(ID_EDIT_CUT, &ZRGenFileNodeMgr::OnCut),
                                                   Row(ID_EDIT_CLEAR, &ZRGenFileNodeMgr::OnDelete),
                                                   Row(ID_EXPORT_GENERIC_FILE, &ZRGenFileNodeMgr::OnExport)},
                                                  &TailCommands()};
    return &table;
}
