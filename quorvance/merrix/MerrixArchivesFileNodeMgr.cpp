/*
 * Lets a user copy, cut or delete one archived source or header from the tree. Initialize
 * registers the sub-menu and picks the help topic by the file's type; Commands then routes the
 * menu's ids to the handlers, with the base's commands behind them. Cut and Delete ask first
 * because they take the file off the drive, while Copy goes straight ahead.
 */
#include "quorvance/merrix/MerrixArchivesFileNodeMgr.h"

#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Menu.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/online/OnlineIds.h"

using namespace merrix;
using namespace platform::ui::ids;
using platform::core::Format;
using platform::core::IDOK;

namespace {

void MerrixArchivesFileNodeMgrRegisterMenu() {
    using platform::ui::MenuItem;
    constexpr int position = MerrixArchivesFileNodeMgr::kMenuPosition;
    // The root menu is shared, so the first file node registers the entry and later ones find it
    // already at position 17.
    if (platform::ui::HasSubMenu(online::kRootMenu, position))
        return;
    platform::ui::RegisterSubMenu(
        online::kRootMenu, position,
        MenuItem("ArchivesFile", {MenuItem(ID_EDIT_CUT, "Cu&t"), MenuItem(ID_EDIT_COPY, "&Copy"),
                                  MenuItem(ID_EDIT_CLEAR, "&Delete")}));
}

} // namespace

MerrixArchivesFileNodeMgr::MerrixArchivesFileNodeMgr(ZRObject* file, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZRNodeMgr(item, file, view) {}

MerrixArchivesFileNodeMgr::~MerrixArchivesFileNodeMgr() = default;

void MerrixArchivesFileNodeMgr::Initialize() {
    MerrixArchivesFileNodeMgrRegisterMenu();
    SetMenu(online::kRootMenu, kMenuPosition);
    const int32_t type = GetModel()->GetClass();
    // A file of another type keeps whatever help topic the base gave it.
    if (type == kSourceFileType)
        SetHelpTopic(kHelpTopicSourceFile);
    else if (type == kHeaderFileType)
        SetHelpTopic(kHelpTopicHeaderFile);
}

const platform::ui::CommandTable* MerrixArchivesFileNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<MerrixArchivesFileNodeMgr>;
    // Built on the first call and then shared by the nodes of this class; the rows hold member
    // functions, so no node's state ends up in the table.
    static const platform::ui::CommandTable table{{Row(ID_EDIT_COPY, &MerrixArchivesFileNodeMgr::OnCopy),
                                                   Row(ID_EDIT_CUT, &MerrixArchivesFileNodeMgr::OnCut),
                                                   Row(ID_EDIT_CLEAR, &MerrixArchivesFileNodeMgr::OnDelete)},
                                                  &TailCommands()};
    return &table;
}

void MerrixArchivesFileNodeMgr::OnCopy() {
    // One lookup of each file serves the progress meter, the read and the clipboard's count.
    ZRStorage::ReadPass pass;
    Copy();
}

void MerrixArchivesFileNodeMgr::OnCut() {
    const std::string question =
        Format("Warning: Cutting file %s will remove its file from the drive. Continue?",
               GetModel()->GetName().GetValue().c_str());
    // Any answer but OK leaves the file alone. The pass below opens after the answer, so no lookup
    // is carried across the time the question stays up.
    if (ZRMsgBox().Show(question, platform::core::MB_OKCANCEL) != IDOK)
        return;
    // One lookup of each file serves the copy and the removal.
    ZRStorage::ReadPass pass;
    CutAndGo();
}

void MerrixArchivesFileNodeMgr::OnDelete() {
    if (ZRMsgBox().Show("Warning: This will permanently delete this file. Continue?",
                        platform::core::MB_OKCANCEL) != IDOK)
        return;
    DeleteAndGo();
}
