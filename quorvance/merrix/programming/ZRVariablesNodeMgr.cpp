/*
 * Runs the tree node under which a drive's variables are listed, created, copied and pasted.
 * Initialize registers the sub-menu and hands its position to the folder base class; the command
 * table then routes menu choices to the handlers. New variables go into the model list, and
 * AddChildItems turns the list's children into tree items with their own nodes. CanDrop decides
 * whether a dragged item may land here.
 */
#include "quorvance/merrix/programming/ZRVariablesNodeMgr.h"

#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Modal.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/programming/ZRVariable.h"
#include "quorvance/merrix/programming/ZRVariableNodeMgr.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRNewVariableDlg.h"

using namespace merrix;
using namespace platform::ui::ids;

namespace {

// Runs for every node that is initialized, so the check for an existing sub-menu keeps the menu
// registered once however many drives are open.
void VariablesNodeMgrRegisterMenu() {
    using platform::ui::MenuItem;
    constexpr int position = ZRVariablesNodeMgr::kMenuPosition;
    if (platform::ui::HasSubMenu(online::kRootMenu, position))
        return;
    platform::ui::RegisterSubMenu(
        online::kRootMenu, position,
        MenuItem("Variables", {MenuItem(ID_EDIT_COPY, "&Copy"), MenuItem(ID_EDIT_PASTE, "&Paste"),
                               MenuItem::Separator(), MenuItem(ID_INSERT_VARIABLE, "&Insert Variable...")}));
}

const ZRDriveFolderNodeMgr::Kind kVariablesNodeMgrKind{kVariableType, kVariablesListType, "Global Variables"};

} // namespace

ZRVariablesNodeMgr::ZRVariablesNodeMgr(ZRObject* list, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZRDriveFolderNodeMgr(list, item, view, kVariablesNodeMgrKind) {}

ZRVariablesNodeMgr::~ZRVariablesNodeMgr() = default;

// A null object gives a null node, so the caller has to test the result.
std::unique_ptr<ZRNodeMgr> ZRVariablesNodeMgr::Make(ZRObject* object, ZRTreeItem* item,
                                                    ZRWorkspaceView* view) {
    return object ? std::make_unique<ZRVariablesNodeMgr>(object, item, view) : nullptr;
}

void ZRVariablesNodeMgr::Initialize() {
    // The sub-menu has to be registered before InitializeFolder is given its position.
    VariablesNodeMgrRegisterMenu();
    InitializeFolder(kMenuPosition, kHelpTopicVariables);
}

const platform::ui::CommandTable* ZRVariablesNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<ZRVariablesNodeMgr>;
    using State = platform::ui::CommandState;
    // One static table serves all nodes of this class: each handler receives its node as an
    // argument, so nothing in a row may belong to a single node. Commands without a row here are
    // left to the tail table.
    static const platform::ui::CommandTable table{
        {Row(ID_EDIT_COPY, [](ZRVariablesNodeMgr& node) { node.Copy(); }),
         Row(ID_EDIT_PASTE, &ZRVariablesNodeMgr::OnPaste,
             [](const ZRVariablesNodeMgr& node, State& state) { state.enabled = node.CanPaste(); }),
         Row(ID_INSERT_VARIABLE, &ZRVariablesNodeMgr::OnNewVariable)},
        &TailCommands()};
    return &table;
}

// Adds only what is missing: a variable that already has an item is skipped, so a repeated call
// makes no duplicates. Answers the last item inserted, or null when nothing was added.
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
    dialog.SetHelpTopic(ID_INSERT_VARIABLE);
    dialog.m_Type = ZRNewVariableDlg::LongInt;
    // The dialog lives outside the loop, so a refused entry comes back with what the user typed.
    // Sizes 1 to 200 pass: 0 and 201 are each refused with their own text, and the name is checked
    // only once the size is good.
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
    // The variable is filled in completely before the list takes it over. If a setter throws
    // first, the unique_ptr destroys the variable and the list stays as it was.
    try {
        variable->Init();
        variable->GetName().SetValue(dialog.m_Name);
        variable->GetSizeAttribute()->SetValue(dialog.m_Size);
        variable->GetTypeSelection()->SetAsString(dialog.m_Type == ZRNewVariableDlg::Float ? "Float"
                                                                                           : "Long");
        list->AddChild(std::move(variable), true);
    } catch (const ZRError& error) {
        // The wait cursor must be gone before the message box asks for a click.
        wait.Restore();
        ZRMsgBox().Show(error.GetComboMessage());
    }
}

void ZRVariablesNodeMgr::CanDrop(ZRTreeItem* dragged, ZRTreeItem*& dropItem, bool& copyPlain,
                                 bool& copyWithCtrl) {
    // A null dropItem means refusal, so it is cleared before the tests. An item found under this
    // node, or the node itself, cannot be dropped here.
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
