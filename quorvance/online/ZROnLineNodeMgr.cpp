/*
 * Keeps a tree node's child items matched to the children of the on-line root it shows, and gives
 * each item the node manager that serves it. Changes arrive as update messages from the root:
 * OnUpdate turns them into AddChildItems or RemoveChildItems, and both compare the whole child
 * list with the tree instead of trusting the message to say which child changed. What a child
 * looks like and which manager it gets comes from its class, looked up in the family registry.
 * Initialize must run before the node shows anything, since it sends the first such update itself.
 */
#include "quorvance/online/ZROnLineNodeMgr.h"

#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/FileStream.h"
#include "platform/ui/Menu.h"
#include "quorvance/online/OnlineCommands.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/online/ZRPlainDriveNodeMgr.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRQuorvanceApp.h"

#include <QTreeWidget>

#include <algorithm>
#include <fstream>

namespace {

// The line family of a drive (not of a placeholder); null for none.
const ZRLineFamilyEntry* DriveFamily(ZRObject* child) {
    // Placeholder classes can have a family entry too, so they are sorted out here, and callers
    // may read a non-null result as a real drive.
    const int32_t type = child->GetClass();
    const ZRLineFamilyEntry* family = ZRFamilyRegistry::Instance().FindLineFamily(type);
    return family && !ZROnLine::IsPlaceholder(type) ? family : nullptr;
}

// The families' drive and placeholder nodes fill other positions of the same menu.
void RegisterRootMenu() {
    // The registered menu outlasts the node that asked for it, so a later root node finds position
    // 0 filled and leaves it alone.
    if (platform::ui::HasSubMenu(online::kRootMenu, 0))
        return;
    using platform::ui::MenuItem;
    platform::ui::RegisterSubMenu(online::kRootMenu, 0,
                                  MenuItem("OnLine", {MenuItem(ID_ONLINE_SELF_TEST, "Self-Test")}));
}

} // namespace

ZROnLineNodeMgr::ZROnLineNodeMgr(ZRTreeItem* item, ZROnLine* onLine, ZRWorkspaceView* view)
    : ZRNodeMgr(item, onLine, view) {}

const platform::ui::CommandTable* ZROnLineNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<ZROnLineNodeMgr>;
    // Built on the first call and shared by every node of this class, which is why the row names a
    // member function and no object.
    static const platform::ui::CommandTable table{{Row(ID_ONLINE_SELF_TEST, &ZROnLineNodeMgr::OnSelfTest)},
                                                  &BaseCommands()};
    return &table;
}

void ZROnLineNodeMgr::Initialize() {
    ZRUpdate populate(ZRUpdate::InitialUpdate);
    // Drives that were there before this node get their items here. The model is passed as the
    // subject because OnUpdate ignores reasons that come from anyone else.
    OnUpdate(static_cast<ZRMvcModel*>(GetModel()), &populate);
    if (ZRQuorvanceApp* app = ZRQuorvanceApp::Instance(); app && app->IsTestMode()) {
        RegisterRootMenu();
        SetMenu(online::kRootMenu, 0);
    }
    SetHelpTopic(online::kHelpTopicRoot);
}

int ZROnLineNodeMgr::ChildImage(ZRObject* child) {
    // Has to come before the family lookup: DriveFamily gives null for a placeholder, which would
    // end in -1 and no item.
    if (ZROnLine::IsPlaceholder(child->GetClass()))
        return ZRImages::kPlaceholder;
    const ZRLineFamilyEntry* family = DriveFamily(child);
    if (!family)
        return -1;
    return family->imageOf ? family->imageOf(*child) : family->image;
}

ZRNodeMgr* ZROnLineNodeMgr::CreateChildNode(ZRObject* child, ZRTreeItem* item) {
    // A family's own node where it registered one; placeholders of every family open their properties.
    if (ZRNodeMaker make = ZRFamilyRegistry::Instance().FindNode(child->GetClass()))
        return make(child, item, m_pTree).release(); // the tree item holds the node from here on
    const ZRLineFamilyEntry* family = DriveFamily(child);
    if ((family && family->plainNode) || ChildImage(child) == ZRImages::kPlaceholder)
        return new ZRPlainDriveNodeMgr(item, child, m_pTree);
    return nullptr;
}

void ZROnLineNodeMgr::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    ZRObject* root = GetModel();
    // Both sides are brought to the same base class first, so the pointers compare equal only for
    // the root itself. Messages from other subjects become -1 and go to the base class alone.
    const bool fromRoot =
        root && subject == static_cast<platform::core::Subject*>(static_cast<ZRMvcModel*>(root));
    switch (fromRoot ? ReasonOf(message) : -1) {
    case ZRUpdate::ChildAdded:
        // Selection moves only for an added child; the initial fill leaves it as it was. With
        // several new children, the last one inserted is selected.
        if (ZRTreeItem* added = AddChildItems()) {
            m_pTree->SelectItem(added);
            m_pTree->viewport()->update();
        }
        break;
    case ZRUpdate::InitialUpdate:
        AddChildItems();
        break;
    case ZRUpdate::ChildRemoved:
        RemoveChildItems();
        break;
    default:
        break;
    }
    ZRNodeMgr::OnUpdate(subject, message);
}

std::vector<ZRNodeMgr*> ZROnLineNodeMgr::CloseOrder() const {
    std::vector<ZRNodeMgr*> children = ChildManagers();
    // Stable, so tree order holds within each group: children A, B, C, D with B and D possibly
    // moving close as B, D, A, C.
    std::stable_partition(children.begin(), children.end(),
                          [](const ZRNodeMgr* child) { return ZROnLine::MayBeMoving(child->GetModel()); });
    return children;
}

ZRTreeItem* ZROnLineNodeMgr::AddChildItems() {
    ZRObject* root = GetModel();
    if (!root || !m_pTree || !m_pNode)
        return nullptr;
    ZRTreeItem* lastAdded = nullptr;
    const ZRObject::ObjectList children = root->GetChildren();
    for (ZRObject* child : children) {
        const int image = ChildImage(child);
        // Skipping children that already have a manager makes repeated calls harmless: with two
        // drives shown and a third new, only the third gets an item.
        if (image < 0 || FindChild(static_cast<ZRMvcModel*>(child)))
            continue;
        const std::string name = child->GetName().GetValue();
        ZRTreeItem* item = m_pTree->InsertItem(name, m_pNode);
        m_pTree->SetItemImage(item, image);
        ZRNodeMgr* manager = CreateChildNode(child, item);
        // The manager needs its item at construction, so the item is inserted first and taken out
        // again when no manager comes back.
        if (!manager) {
            m_pTree->DeleteItem(item);
            continue;
        }
        if (const ZRLineFamilyEntry* family = DriveFamily(child); family && family->announced)
            if (ZRQuorvanceApp* app = ZRQuorvanceApp::Instance())
                app->ShowDriveAddedMessage(name);
        // The item is tied to its manager before Initialize and the family's connected hook run,
        // so both work on a node the tree can already find.
        m_pTree->SetItemData(item, manager);
        manager->Initialize();
        if (ZRConnectedHook connected = ZRFamilyRegistry::Instance().FindConnectedHook(child->GetClass()))
            connected(*manager);
        lastAdded = item;
    }
    return lastAdded;
}

void ZROnLineNodeMgr::RemoveChildItems() {
    ZRObject* root = GetModel();
    if (!root || !m_pTree || !m_pNode)
        return;
    for (ZRTreeItem* item : m_pTree->Children(m_pNode)) {
        ZRNodeMgr* manager = m_pTree->NodeOf(item);
        if (!manager || root->GetChildren().Contains(manager->GetModel()))
            continue;
        // Order matters: the manager cleans up while its item still exists, then the item lets go
        // of the pointer before it is deleted, and the manager is freed last, so no item is left
        // pointing at a deleted manager.
        manager->Cleanup();
        m_pTree->SetItemData(item, nullptr);
        m_pTree->DeleteItem(item);
        delete manager;
    }
    m_pTree->viewport()->update();
}

void ZROnLineNodeMgr::OnSelfTest() {
    if (!m_pTree)
        return;
    // Its menu entry is attached only in test mode, by Initialize. The stream closes when this
    // function returns.
    std::ofstream out = platform::core::OpenOutputFile("CopyTest.txt");
    m_pTree->TestCopy(out);
}
