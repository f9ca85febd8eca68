/*
 * Shows a drive's programs folder in the tree, with an item and a node for each program below it,
 * and takes in programs by Paste or by a drop. Initialize sets up the shared menu and leaves the
 * rest to the base class, which also supplies the test for what may be pasted. AddChildItems can
 * run again after a download, since it adds just the programs that have no item yet.
 */
#include "quorvance/merrix/programming/ZRProgramsNodeMgr.h"

#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Menu.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/programming/ZRProgramNodeMgr.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/shell/ZRImages.h"

using namespace merrix;
using namespace platform::ui::ids;

namespace {

void ProgramsNodeMgrRegisterMenu() {
    using platform::ui::MenuItem;
    constexpr int position = ZRProgramsNodeMgr::kMenuPosition;
    // The menu belongs to all nodes of this kind, so a later node finds it registered and leaves
    // it alone.
    if (platform::ui::HasSubMenu(online::kRootMenu, position))
        return;
    platform::ui::RegisterSubMenu(
        online::kRootMenu, position,
        MenuItem("Programs", {MenuItem(ID_EDIT_COPY, "&Copy"), MenuItem(ID_EDIT_PASTE, "&Paste")}));
}

// Tells the base class which types this folder deals in: the child type, the folder type and the
// name. It has static lifetime, so it outlasts the nodes built with it.
const ZRDriveFolderNodeMgr::Kind kProgramsNodeMgrKind{kProgramType, kProgramsFolderType, "Programs"};

} // namespace

ZRProgramsNodeMgr::ZRProgramsNodeMgr(ZRObject* folder, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZRDriveFolderNodeMgr(folder, item, view, kProgramsNodeMgrKind) {}

ZRProgramsNodeMgr::~ZRProgramsNodeMgr() = default;

std::unique_ptr<ZRNodeMgr> ZRProgramsNodeMgr::Make(ZRObject* object, ZRTreeItem* item,
                                                   ZRWorkspaceView* view) {
    return object ? std::make_unique<ZRProgramsNodeMgr>(object, item, view) : nullptr;
}

void ZRProgramsNodeMgr::Initialize() {
    ProgramsNodeMgrRegisterMenu();
    InitializeFolder(kMenuPosition, kHelpTopicPrograms);
}

const platform::ui::CommandTable* ZRProgramsNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<ZRProgramsNodeMgr>;
    using State = platform::ui::CommandState;
    static const platform::ui::CommandTable table{
        {Row(ID_EDIT_COPY,
             [](ZRProgramsNodeMgr& node) {
                 // One lookup of each file serves the progress meter, the read and the clipboard's count.
                 ZRStorage::ReadPass pass;
                 node.Copy();
             }),
         Row(ID_EDIT_PASTE, &ZRProgramsNodeMgr::OnPaste,
             [](const ZRProgramsNodeMgr& node, State& state) { state.enabled = node.CanPaste(); })},
        &TailCommands()};
    return &table;
}

// Returns the last item added, or null when nothing was new or the node has no folder, tree or
// item.
ZRTreeItem* ZRProgramsNodeMgr::AddChildItems() {
    ZRObject* folder = GetModel();
    if (!folder || !m_pTree || !m_pNode)
        return nullptr;
    ZRTreeItem* last = nullptr;
    for (ZRObject* child : folder->GetChildren()) {
        // Children of other types get no item, and a program already shown is skipped, so a
        // repeated call makes no duplicates.
        if (child->GetClass() != kProgramType || FindChild(static_cast<ZRMvcModel*>(child)))
            continue;
        ZRTreeItem* item = m_pTree->InsertItem(child->GetName().GetValue(), m_pNode);
        m_pTree->SetItemImage(item, ZRImages::kProgram);
        ZRNodeMgr* node = ZRProgramNodeMgr::Make(child, item, m_pTree).release();
        if (!node) {
            // An item without a node would answer no command, so it is taken out again.
            m_pTree->DeleteItem(item);
            continue;
        }
        // The tree item holds the node from here on.
        m_pTree->SetItemData(item, node);
        // Runs after the item has its node, so what Initialize does with the tree finds the two
        // already joined.
        node->Initialize();
        last = item;
    }
    return last;
}

void ZRProgramsNodeMgr::CanDrop(ZRTreeItem* dragged, ZRTreeItem*& dropItem, bool& copyPlain,
                                bool& copyWithCtrl) {
    // A null drop item means refusal. It is set first, so each early return below refuses the
    // drop.
    dropItem = nullptr;
    // A program that is already in this folder is not dropped onto it again.
    if (!dragged || FindChild(dragged))
        return;
    ZRNodeMgr* source = m_pTree ? m_pTree->NodeOf(dragged) : nullptr;
    ZRObject* object = source ? source->GetModel() : nullptr;
    if (!IsPastable(object))
        return;
    dropItem = m_pNode;
    copyWithCtrl = true;
    // A program is only ever copied; a whole folder may move.
    copyPlain = object->GetClass() == kProgramType;
}
