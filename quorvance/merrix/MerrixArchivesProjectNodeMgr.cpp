/*
 * Shows an archived project with its sources and headers, and copies, cuts or deletes it as a
 * whole. Initialize first clears out built programs, then sends the node an update that makes the
 * file items, so no program is in the list when the items are made. Later updates add items for
 * files that have none yet. The files get the same kind of node as loose files in the archive, so
 * each can also be handled alone.
 */
#include "quorvance/merrix/MerrixArchivesProjectNodeMgr.h"

#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Menu.h"
#include "quorvance/merrix/MerrixArchivesFileNodeMgr.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/shell/ZRImages.h"

#include <vector>

using namespace merrix;
using namespace platform::ui::ids;
using platform::core::Format;
using platform::core::IDOK;

namespace {

void MerrixArchivesProjectNodeMgrRegisterMenu() {
    using platform::ui::MenuItem;
    constexpr int position = MerrixArchivesProjectNodeMgr::kMenuPosition;
    // The entry at position 16 is made by the first project node and reused by later ones.
    if (platform::ui::HasSubMenu(online::kRootMenu, position))
        return;
    platform::ui::RegisterSubMenu(
        online::kRootMenu, position,
        MenuItem("ArchivesProject", {MenuItem(ID_EDIT_CUT, "Cu&t"), MenuItem(ID_EDIT_COPY, "&Copy"),
                                     MenuItem(ID_EDIT_CLEAR, "&Delete")}));
}

} // namespace

MerrixArchivesProjectNodeMgr::MerrixArchivesProjectNodeMgr(ZRObject* project, ZRTreeItem* item,
                                                           ZRWorkspaceView* view)
    : ZRNodeMgr(item, project, view) {}

MerrixArchivesProjectNodeMgr::~MerrixArchivesProjectNodeMgr() = default;

void MerrixArchivesProjectNodeMgr::Initialize() {
    ZRObject* project = GetModel();
    // An archive keeps sources: a built program found there goes, from the drive as well.
    std::vector<ZRObject*> programs;
    // The programs are gathered first and removed in a second loop, because removing one while
    // walking the project's children would change the list under the iterator.
    for (ZRObject* child : project->GetChildren())
        if (child->GetClass() == kProgramType)
            programs.push_back(child);
    // Remove hands the object back to its caller; the local pointer destroys it at the end of each
    // turn.
    for (ZRObject* program : programs)
        std::unique_ptr<ZRObject> gone = program->Remove();
    ZRUpdate update(ZRUpdate::InitialUpdate);
    // Run by hand for the files the project already holds, and after the removal above.
    OnUpdate(static_cast<ZRMvcModel*>(project), &update);
    MerrixArchivesProjectNodeMgrRegisterMenu();
    SetMenu(online::kRootMenu, kMenuPosition);
    SetHelpTopic(kHelpTopicProject);
}

const platform::ui::CommandTable* MerrixArchivesProjectNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<MerrixArchivesProjectNodeMgr>;
    // One table serves the nodes of this class, made on the first call; ids it does not list go on
    // to the base's commands.
    static const platform::ui::CommandTable table{
        {Row(ID_EDIT_COPY, &MerrixArchivesProjectNodeMgr::OnCopy),
         Row(ID_EDIT_CUT, &MerrixArchivesProjectNodeMgr::OnCut),
         Row(ID_EDIT_CLEAR, &MerrixArchivesProjectNodeMgr::OnDelete)},
        &TailCommands()};
    return &table;
}

void MerrixArchivesProjectNodeMgr::OnUpdate(platform::core::Subject* subject,
                                            platform::core::Message* message) {
    // Its items are never selected as they join.
    FollowChildren(subject, message, [this] {
        AddChildItems();
        return nullptr;
    });
    ZRNodeMgr::OnUpdate(subject, message);
}

void MerrixArchivesProjectNodeMgr::AddChildItems() {
    ZRObject* project = GetModel();
    // Without a project, tree or item there is nowhere to add to, and the update passes quietly.
    if (!project || !m_pTree || !m_pNode)
        return;
    for (ZRObject* child : project->GetChildren()) {
        const int32_t type = child->GetClass();
        // Children of other types get no item. The lookup keeps a repeated update from showing a
        // file twice: with two files shown and a third added, one item is inserted.
        if ((type != kSourceFileType && type != kHeaderFileType) ||
            FindChild(static_cast<ZRMvcModel*>(child)))
            continue;
        ZRTreeItem* item = m_pTree->InsertItem(child->GetName().GetValue(), m_pNode);
        m_pTree->SetItemImage(item, type == kSourceFileType ? ZRImages::kSourceFile : ZRImages::kHeaderFile);
        auto* made = new MerrixArchivesFileNodeMgr(child, item, m_pTree);
        // The item takes the node before Initialize runs, in the same order as in the archive's
        // own child list.
        m_pTree->SetItemData(item, made);
        made->Initialize();
    }
}

void MerrixArchivesProjectNodeMgr::OnCopy() {
    // One lookup of each file serves the progress meter, the read and the clipboard's count.
    ZRStorage::ReadPass pass;
    Copy();
}

void MerrixArchivesProjectNodeMgr::OnCut() {
    const std::string question =
        Format("Warning: Cutting project %s will remove its files from the drive. Continue?",
               GetModel()->GetName().GetValue().c_str());
    // Closing the box or cancelling it counts as a refusal. The lookups start after the answer, so
    // they are not kept while the user thinks.
    if (ZRMsgBox().Show(question, platform::core::MB_OKCANCEL) != IDOK)
        return;
    // One lookup of each file serves the copy and the removal.
    ZRStorage::ReadPass pass;
    CutAndGo();
}

void MerrixArchivesProjectNodeMgr::OnDelete() {
    if (ZRMsgBox().Show("Warning: This will permanently delete this project and all its contents. Continue?",
                        platform::core::MB_OKCANCEL) != IDOK)
        return;
    DeleteAndGo();
}
