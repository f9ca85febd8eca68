#include "quorvance/merrix/programming/ZRProgramsNodeMgr.h"

#include "kitbase/model/ZRClipboard.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/merrix/programming/ZRProgramNodeMgr.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRNodeKit.h"

using namespace merrix;
using namespace platform::ui::ids;

namespace {

void RegisterMenu() {
    using platform::ui::MenuItem;
    constexpr int position = ZRProgramsNodeMgr::kMenuPosition;
    if (platform::ui::HasSubMenu(online::kRootMenu, position))
        return;
    platform::ui::RegisterSubMenu(
        online::kRootMenu, position,
        MenuItem("Programs", {MenuItem(ID_EDIT_COPY, "&Copy"), MenuItem(ID_EDIT_PASTE, "&Paste")}));
}

bool IsPastable(const ZRObject* object) {
    if (!object)
        return false;
    const int32_t type = object->GetClass();
    return type == kProgramType || type == kProgramsFolderType;
}

} // namespace

ZRProgramsNodeMgr::ZRProgramsNodeMgr(ZRObject* folder, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZRNodeMgr(item, folder, view) {}

ZRProgramsNodeMgr::~ZRProgramsNodeMgr() = default;

std::unique_ptr<ZRNodeMgr> ZRProgramsNodeMgr::Make(ZRObject* object, ZRTreeItem* item,
                                                   ZRWorkspaceView* view) {
    return object ? std::make_unique<ZRProgramsNodeMgr>(object, item, view) : nullptr;
}

void ZRProgramsNodeMgr::Initialize() {
    RegisterMenu();
    SetMenu(online::kRootMenu, kMenuPosition);
    SetHelpTopic(kHelpTopicPrograms);
    m_Properties.SetName("Programs");
    GetStatuses().SetName("Programs");
    ZRUpdate update(ZRUpdate::InitialUpdate);
    OnUpdate(static_cast<ZRMvcModel*>(GetModel()), &update);
}

const platform::ui::CommandTable* ZRProgramsNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<ZRProgramsNodeMgr>;
    using State = platform::ui::CommandState;
    static const platform::ui::CommandTable table{
        {Row(ID_EDIT_COPY, [](ZRProgramsNodeMgr& node) { node.Copy(); }),
         Row(ID_EDIT_PASTE, &ZRProgramsNodeMgr::OnPaste,
             [](const ZRProgramsNodeMgr& node, State& state) { state.enabled = node.CanPaste(); })},
        &TailCommands()};
    return &table;
}

bool ZRProgramsNodeMgr::CanPaste() const {
    return IsPastable(ZRClipboard::Instance()->GetObject());
}

void ZRProgramsNodeMgr::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    ZRObject* folder = GetModel();
    // A program that arrives in a drive is kept across a power cycle.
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

ZRTreeItem* ZRProgramsNodeMgr::AddChildItems() {
    ZRObject* folder = GetModel();
    if (!folder || !m_pTree || !m_pNode)
        return nullptr;
    ZRTreeItem* last = nullptr;
    for (ZRObject* child : folder->GetChildren()) {
        if (child->GetClass() != kProgramType || FindChild(static_cast<ZRMvcModel*>(child)))
            continue;
        ZRTreeItem* item = m_pTree->InsertItem(child->GetName().GetValue(), m_pNode);
        m_pTree->SetItemImage(item, ZRImages::kProgram);
        ZRNodeMgr* node = ZRProgramNodeMgr::Make(child, item, m_pTree).release();
        if (!node) {
            m_pTree->DeleteItem(item);
            continue;
        }
        // The tree item holds the node from here on.
        m_pTree->SetItemData(item, node);
        node->Initialize();
        last = item;
    }
    return last;
}

void ZRProgramsNodeMgr::OnPaste() {
    platform::ui::WaitCursor wait;
    ZRObject* held = ZRClipboard::Instance()->GetObject();
    if (!held) {
        Paste(); // tells that there is no clipboard
        return;
    }
    if (FindChild(static_cast<ZRMvcModel*>(held)))
        return;
    if (held->GetClass() == kProgramsFolderType)
        Overwrite(held);
    else if (held->GetClass() == kProgramType)
        Paste();
}

void ZRProgramsNodeMgr::CanDrop(ZRTreeItem* dragged, ZRTreeItem*& dropItem, bool& copyPlain,
                                bool& copyWithCtrl) {
    dropItem = nullptr;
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

void ZRProgramsNodeMgr::DragCopy(ZRTreeItem* dragged) {
    platform::ui::WaitCursor wait;
    ZRNodeMgr* source = m_pTree ? m_pTree->NodeOf(dragged) : nullptr;
    ZRObject* object = source ? source->GetModel() : nullptr;
    if (object && object->GetClass() == kProgramsFolderType)
        Overwrite(object);
    else
        ZRNodeMgr::DragCopy(dragged);
}

void ZRProgramsNodeMgr::Reset() {
    nodekit::DeleteChildNodes(*this);
    ZRNodeMgr::Reset();
}

void ZRProgramsNodeMgr::Report(std::string& text) {
    ZRObject* folder = GetModel();
    if (!folder || folder->GetChildren().empty())
        return;
    text.append(size_t(s_Indent), ' ');
    text += "Programs\r\n";
}
