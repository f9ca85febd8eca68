#include "quorvance/merrix/programming/ZRVariablesNodeMgr.h"

#include "kitbase/model/ZRClipboard.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Modal.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/merrix/programming/ZRVariable.h"
#include "quorvance/merrix/programming/ZRVariableNodeMgr.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRNewVariableDlg.h"

using namespace merrix;
using namespace platform::ui::ids;

namespace {

void RegisterMenu() {
    using platform::ui::MenuItem;
    constexpr int position = ZRVariablesNodeMgr::kMenuPosition;
    if (platform::ui::HasSubMenu(online::kRootMenu, position))
        return;
    platform::ui::RegisterSubMenu(
        online::kRootMenu, position,
        MenuItem("Variables", {MenuItem(ID_EDIT_COPY, "&Copy"), MenuItem(ID_EDIT_PASTE, "&Paste"),
                               MenuItem::Separator(), MenuItem(ID_INSERT_VARIABLE, "&Insert Variable...")}));
}

bool IsPastable(const ZRObject* object) {
    if (!object)
        return false;
    const int32_t type = object->GetClass();
    return type == kVariableType || type == kVariablesListType;
}

} // namespace

ZRVariablesNodeMgr::ZRVariablesNodeMgr(ZRObject* list, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZRNodeMgr(item, list, view) {}

ZRVariablesNodeMgr::~ZRVariablesNodeMgr() = default;

std::unique_ptr<ZRNodeMgr> ZRVariablesNodeMgr::Make(ZRObject* object, ZRTreeItem* item,
                                                    ZRWorkspaceView* view) {
    return object ? std::make_unique<ZRVariablesNodeMgr>(object, item, view) : nullptr;
}

void ZRVariablesNodeMgr::Initialize() {
    RegisterMenu();
    SetMenu(online::kRootMenu, kMenuPosition);
    SetHelpTopic(kHelpTopicVariables);
    m_Properties.SetName("Global Variables");
    GetStatuses().SetName("Global Variables");
    ZRUpdate update(ZRUpdate::InitialUpdate);
    OnUpdate(static_cast<ZRMvcModel*>(GetModel()), &update);
}

const platform::ui::CommandTable* ZRVariablesNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<ZRVariablesNodeMgr>;
    using State = platform::ui::CommandState;
    static const platform::ui::CommandTable table{
        {Row(ID_EDIT_COPY, [](ZRVariablesNodeMgr& node) { node.Copy(); }),
         Row(ID_EDIT_PASTE, &ZRVariablesNodeMgr::OnPaste,
             [](const ZRVariablesNodeMgr& node, State& state) { state.enabled = node.CanPaste(); }),
         Row(ID_INSERT_VARIABLE, &ZRVariablesNodeMgr::OnNewVariable)},
        &TailCommands()};
    return &table;
}

bool ZRVariablesNodeMgr::CanPaste() const {
    return IsPastable(ZRClipboard::Instance()->GetObject());
}

void ZRVariablesNodeMgr::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    ZRObject* list = GetModel();
    // A variable that arrives in a drive is kept across a power cycle.
    if (FollowChildren(subject, message, [this] { return AddChildItems(); })) {
        ZRDevice* device = list->GetDevice();
        if (device && !device->IsOffLine()) {
            auto* drive = dynamic_cast<ZRPyrra*>(list->GetParent());
            ZRCommand* save = drive ? drive->GetSavePowerUpValuesCommand() : nullptr;
            if (save && save->GetEnabled())
                save->Execute(true);
        }
    }
    ZRNodeMgr::OnUpdate(subject, message);
}

ZRTreeItem* ZRVariablesNodeMgr::AddChildItems() {
    ZRObject* list = GetModel();
    if (!list || !m_pTree || !m_pNode)
        return nullptr;
    ZRTreeItem* last = nullptr;
    for (ZRObject* child : list->GetChildren()) {
        auto* variable = dynamic_cast<ZRVariable*>(child);
        // A variable without elements has nothing to show.
        if (!variable || variable->GetSize() == 0 || FindChild(static_cast<ZRMvcModel*>(child)))
            continue;
        ZRTreeItem* item = m_pTree->InsertItem(child->GetName().GetValue(), m_pNode);
        m_pTree->SetItemImage(item, ZRImages::kVariable);
        auto* node = new ZRVariableNodeMgr(variable, item, m_pTree);
        // The tree item holds the node from here on.
        m_pTree->SetItemData(item, node);
        node->Initialize();
        last = item;
    }
    return last;
}

void ZRVariablesNodeMgr::OnNewVariable() {
    ZRObject* list = GetModel();
    if (!list)
        return;
    ZRNewVariableDlg dialog;
    dialog.m_Type = ZRNewVariableDlg::LongInt;
    for (;;) {
        if (dialog.DoModal() != platform::core::IDOK)
            return;
        const char* refusal = nullptr;
        if (dialog.m_Size > kMaxNewSize)
            refusal = "Size must be 200 or less";
        else if (dialog.m_Size < 1)
            refusal = "Size must be at least One";
        else if (FindChild(dialog.m_Name, kVariableType))
            refusal = "Name already in use";
        if (!refusal)
            break;
        ZRMsgBox().Show(refusal);
    }
    platform::ui::WaitCursor wait;
    auto variable = std::make_unique<ZRVariable>();
    try {
        variable->Init();
        variable->GetName().SetValue(dialog.m_Name);
        variable->GetSizeAttribute()->SetValue(dialog.m_Size);
        variable->GetTypeSelection()->SetAsString(dialog.m_Type == ZRNewVariableDlg::Float ? "Float"
                                                                                           : "Long");
        list->AddChild(std::move(variable), true);
    } catch (const ZRError& error) {
        wait.Restore();
        ZRMsgBox().Show(error.GetComboMessage());
    }
}

void ZRVariablesNodeMgr::OnPaste() {
    platform::ui::WaitCursor wait;
    ZRObject* held = ZRClipboard::Instance()->GetObject();
    if (!held) {
        Paste(); // tells that there is no clipboard
        return;
    }
    if (FindChild(static_cast<ZRMvcModel*>(held)))
        return;
    if (held->GetClass() == kVariablesListType)
        Overwrite(held);
    else if (held->GetClass() == kVariableType)
        Paste();
}

void ZRVariablesNodeMgr::CanDrop(ZRTreeItem* dragged, ZRTreeItem*& dropItem, bool& copyPlain,
                                 bool& copyWithCtrl) {
    dropItem = nullptr;
    if (!dragged || FindChild(dragged) || dragged == m_pNode)
        return;
    ZRNodeMgr* source = m_pTree ? m_pTree->NodeOf(dragged) : nullptr;
    if (!IsPastable(source ? source->GetModel() : nullptr))
        return;
    dropItem = m_pNode;
    // Always a copy: a moved list would land inside this one and leave its drive without one.
    copyPlain = true;
    copyWithCtrl = true;
}

void ZRVariablesNodeMgr::DragCopy(ZRTreeItem* dragged) {
    platform::ui::WaitCursor wait;
    ZRNodeMgr* source = m_pTree ? m_pTree->NodeOf(dragged) : nullptr;
    ZRObject* object = source ? source->GetModel() : nullptr;
    if (object && object->GetClass() == kVariablesListType)
        Overwrite(object);
    else
        ZRNodeMgr::DragCopy(dragged);
}

void ZRVariablesNodeMgr::Reset() {
    for (ZRNodeMgr* child : ChildManagers()) {
        if (child->Delete())
            delete child;
    }
    ZRNodeMgr::Reset();
}

void ZRVariablesNodeMgr::Report(std::string& text) {
    ZRObject* list = GetModel();
    if (!list || list->GetChildren().empty())
        return;
    text.append(size_t(s_Indent), ' ');
    text += "Global Variables\r\n";
}
