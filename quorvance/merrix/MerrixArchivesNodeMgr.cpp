/*
 * Shows a drive's archive in the tree and takes projects, sources and headers into it by paste or
 * drop. Initialize sends the node a first update, which makes the child items; later updates take
 * the same path and add what is missing. IsArchived is the one test behind the child list, the
 * drop check and the state of Paste, so the three agree on what belongs here. Projects get a node
 * with items of its own, loose files a plain file node.
 */
#include "quorvance/merrix/MerrixArchivesNodeMgr.h"

#include "kitbase/model/ZRClipboard.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/merrix/MerrixArchivesFileNodeMgr.h"
#include "quorvance/merrix/MerrixArchivesProjectNodeMgr.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRNodeKit.h"

using namespace merrix;
using namespace platform::ui::ids;

namespace {

void MerrixArchivesNodeMgrRegisterMenu() {
    using platform::ui::MenuItem;
    constexpr int position = MerrixArchivesNodeMgr::kMenuPosition;
    // Nodes of this class share the entry at position 15, so it is registered once.
    if (platform::ui::HasSubMenu(online::kRootMenu, position))
        return;
    platform::ui::RegisterSubMenu(online::kRootMenu, position,
                                  MenuItem("Archives", {MenuItem(ID_EDIT_PASTE, "&Paste")}));
}

} // namespace

MerrixArchivesNodeMgr::MerrixArchivesNodeMgr(ZRObject* archive, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZRNodeMgr(item, archive, view) {}

MerrixArchivesNodeMgr::~MerrixArchivesNodeMgr() = default;

std::unique_ptr<ZRNodeMgr> MerrixArchivesNodeMgr::Make(ZRObject* object, ZRTreeItem* item,
                                                       ZRWorkspaceView* view) {
    // A null object gets no node at all rather than one without a model.
    return object ? std::make_unique<MerrixArchivesNodeMgr>(object, item, view) : nullptr;
}

bool MerrixArchivesNodeMgr::IsArchived(int32_t type) {
    return type == kProjectType || type == kSourceFileType || type == kHeaderFileType;
}

void MerrixArchivesNodeMgr::Initialize() {
    ZRUpdate update(ZRUpdate::InitialUpdate);
    // The node sends itself an initial update so that children already in the archive get their
    // items through the same code as later arrivals.
    OnUpdate(static_cast<ZRMvcModel*>(GetModel()), &update);
    MerrixArchivesNodeMgrRegisterMenu();
    SetMenu(online::kRootMenu, kMenuPosition);
    SetHelpTopic(kHelpTopicArchives);
}

const platform::ui::CommandTable* MerrixArchivesNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<MerrixArchivesNodeMgr>;
    static const platform::ui::CommandTable table{
        {Row(ID_EDIT_PASTE, &MerrixArchivesNodeMgr::OnPaste, &MerrixArchivesNodeMgr::OnUpdatePaste)},
        &TailCommands()};
    return &table;
}

void MerrixArchivesNodeMgr::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    FollowChildren(subject, message, [this] { return AddChildItems(); });
    ZRNodeMgr::OnUpdate(subject, message);
}

ZRTreeItem* MerrixArchivesNodeMgr::AddChildItems() {
    ZRObject* archive = GetModel();
    if (!archive || !m_pTree || !m_pNode)
        return nullptr;
    ZRTreeItem* last = nullptr;
    for (ZRObject* child : archive->GetChildren()) {
        const int32_t type = child->GetClass();
        // Updates repeat, so a child that has a node is passed over. With a and b shown and c new,
        // one item is made and c's is returned; with nothing new the answer is null.
        if (!IsArchived(type) || FindChild(static_cast<ZRMvcModel*>(child)))
            continue;
        ZRTreeItem* item = m_pTree->InsertItem(child->GetName().GetValue(), m_pNode);
        ZRNodeMgr* made = nullptr;
        if (type == kProjectType) {
            m_pTree->SetItemImage(item, ZRImages::kProject);
            made = new MerrixArchivesProjectNodeMgr(child, item, m_pTree);
        } else {
            m_pTree->SetItemImage(item,
                                  type == kSourceFileType ? ZRImages::kSourceFile : ZRImages::kHeaderFile);
            made = new MerrixArchivesFileNodeMgr(child, item, m_pTree);
        }
        // The tree item holds the node from here on.
        m_pTree->SetItemData(item, made);
        // A project node inserts its own file items during this call, so its item has to be in
        // place and hold the node first.
        made->Initialize();
        last = item;
    }
    return last;
}

void MerrixArchivesNodeMgr::CanDrop(ZRTreeItem* dragged, ZRTreeItem*& dropItem, bool& copyPlain,
                                    bool& copyWithCtrl) {
    // A null drop item means refusal, and the two copy flags are then left as the caller set them.
    dropItem = nullptr;
    ZRNodeMgr* source = dragged && m_pTree ? m_pTree->NodeOf(dragged) : nullptr;
    ZRObject* object = source ? source->GetModel() : nullptr;
    if (!object || !IsArchived(object->GetClass()))
        return;
    dropItem = m_pNode;
    copyPlain = true;
    copyWithCtrl = true;
}

void MerrixArchivesNodeMgr::DragCopy(ZRTreeItem* dragged) {
    // One lookup of each dragged file serves the room check, the progress meter and the read.
    ZRStorage::ReadPass pass;
    ZRNodeMgr::DragCopy(dragged);
}

void MerrixArchivesNodeMgr::OnPaste() {
    platform::ui::WaitCursor wait;
    Paste();
}

void MerrixArchivesNodeMgr::OnUpdatePaste(platform::ui::CommandState& state) {
    ZRObject* held = ZRClipboard::Instance()->GetObject();
    // An empty clipboard, or one holding an object of another type, greys Paste out.
    state.enabled = held && IsArchived(held->GetClass());
}

void MerrixArchivesNodeMgr::Reset() {
    // The child nodes go before the base resets this one, while the node is still whole enough to
    // find them.
    nodekit::DeleteChildNodes(*this);
    ZRNodeMgr::Reset();
}
