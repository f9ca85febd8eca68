/*
 * Serves a variable's tree node: its menu, property and report rows, and its clipboard and delete
 * commands. Initialize registers the menu and lists the elements as properties, and the command
 * table routes menu commands to the handlers. Descriptions are saved on command and again on
 * closing. After a cut or delete on line, the drive is told to save its power-up values, so
 * handlers look the drive up before the variable goes.
 */
#include "quorvance/merrix/programming/ZRVariableNodeMgr.h"

#include "kitbase/model/ZRClipboard.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRLabelRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRStaticHeader.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Menu.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/merrix/programming/ZRVarValue.h"
#include "quorvance/merrix/programming/ZRVariable.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRNodeKit.h"

using namespace merrix;
using namespace platform::ui::ids;
using platform::core::Format;
using platform::core::IDOK;

namespace {

// The width a value takes in a report line before its description.
constexpr size_t kReportValueWidth = 13;

void VariableNodeMgrRegisterMenu() {
    using platform::ui::MenuItem;
    constexpr int position = ZRVariableNodeMgr::kMenuPosition;
    // The menu is shared by the variable nodes, so only the first one to initialize registers it.
    if (platform::ui::HasSubMenu(online::kRootMenu, position))
        return;
    platform::ui::RegisterSubMenu(
        online::kRootMenu, position,
        MenuItem("Variable", {MenuItem(ID_EDIT_CUT, "Cu&t"), MenuItem(ID_EDIT_COPY, "&Copy"),
                              MenuItem(ID_EDIT_PASTE, "&Paste"), MenuItem(ID_EDIT_CLEAR, "&Delete"),
                              MenuItem::Separator(), MenuItem(ID_PROPERTIES, "P&roperties..."),
                              MenuItem("Commands", {MenuItem(ID_SAVE_DESCRIPTIONS, "Save Desciptions")})}));
}

} // namespace

ZRVariableNodeMgr::ZRVariableNodeMgr(ZRVariable* variable, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZRNodeMgr(item, variable, view), m_pVariable(variable) {}

ZRVariableNodeMgr::~ZRVariableNodeMgr() = default;

void ZRVariableNodeMgr::Initialize() {
    VariableNodeMgrRegisterMenu();
    SetLabelEdit(true);
    SetMenu(online::kRootMenu, kMenuPosition);
    SetHelpTopic(kHelpTopicVariable);
    SetViewTitle("%s - Variable", &m_pVariable->GetName());
    SetIconID(ZRImages::IDI_VARIABLE);
    SetPropsHelpTopic(kHelpTopicVariableProperties);
    SetHasCommands(true);
    m_Properties.SetName(m_pVariable->GetName().GetValue());
    m_Properties.AddProperty(&m_pVariable->GetName());
    const auto count = static_cast<int32_t>(m_pVariable->GetElementCount());
    // A lone element stands beside the name as a plain property; several go into a "Values" group.
    // Both receive pointers to the elements that exist now, so this must run after the variable
    // has made them.
    if (m_pVariable->GetSize() == 1 && count == 1) {
        m_Properties.AddProperty(m_pVariable->GetElement(0));
    } else if (count > 0) {
        auto values = std::make_unique<ZRPropertyGroup>();
        values->SetName("Values");
        for (int32_t i = 0; i < count; ++i)
            values->AddProperty(m_pVariable->GetElement(i));
        m_Properties.AddGroup(std::move(values));
    }
}

const platform::ui::CommandTable* ZRVariableNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<ZRVariableNodeMgr>;
    using State = platform::ui::CommandState;
    // Built once, on the first call, and shared by the nodes of this class. For that reason the
    // handlers receive the node as an argument and capture nothing.
    static const platform::ui::CommandTable table{
        {Row(ID_EDIT_COPY, [](ZRVariableNodeMgr& node) { node.Copy(); }),
         Row(ID_EDIT_CUT, &ZRVariableNodeMgr::OnCut), Row(ID_EDIT_CLEAR, &ZRVariableNodeMgr::OnDelete),
         Row(ID_EDIT_PASTE, &ZRVariableNodeMgr::OnPaste,
             [](const ZRVariableNodeMgr& node, State& state) { state.enabled = node.CanPaste(); }),
         Row(ID_SAVE_DESCRIPTIONS, [](ZRVariableNodeMgr& node) { node.SaveDescriptions(); })},
        &TailCommands()};
    return &table;
}

void ZRVariableNodeMgr::DefaultAction() {
    ShowProperties();
}

ZRModelDoc* ZRVariableNodeMgr::BuildPropsDoc() {
    return nodekit::NewPropsDoc();
}

void ZRVariableNodeMgr::SaveDescriptions() {
    if (m_pVariable && GetModel())
        m_pVariable->SaveDescriptions();
}

void ZRVariableNodeMgr::DoCommand(unsigned int id) {
    // The button row from BuildCommandRows carries this same id, so button and menu end in the
    // same SaveDescriptions.
    if (id == ID_SAVE_DESCRIPTIONS)
        SaveDescriptions();
}

bool ZRVariableNodeMgr::CanClose(CSizableChildFrame*) {
    // Closing is never refused; it is used to write descriptions that are still unsaved.
    SaveDescriptions();
    return true;
}

void ZRVariableNodeMgr::BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    rows.push_back(std::make_unique<ZRCommandRow>("Save Descriptions", ID_SAVE_DESCRIPTIONS, this));
}

void ZRVariableNodeMgr::BuildPropertyRows(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    ZRDevice* device = m_pVariable->GetDevice();
    // The array instance is shown only on line.
    if (device && !device->IsOffLine())
        rows.push_back(std::make_unique<ZRLabelRow>(std::make_unique<ZRStaticHeader>(
            Format("Array Instance %ld", long(m_pVariable->GetInstance())))));
    // Column 3 is where ZRVarValueEditRow puts the description, so its heading is renamed to
    // match. Without a properties view there is no heading to set.
    if (ZRPropertiesGrid* grid = m_pPropsView ? m_pPropsView->m_pPropertiesGrid : nullptr)
        grid->SetValue(0, 3, "Description");
    ZRNodeMgr::BuildPropertyRows(rows);
}

std::unique_ptr<ZRPropertyGroup> ZRVariableNodeMgr::BuildMonitorGroup() {
    auto group = std::make_unique<ZRPropertyGroup>();
    group->SetName(m_pVariable->GetName().GetValue());
    // Unlike in Initialize, a lone element goes into the group as well.
    for (size_t i = 0; i < m_pVariable->GetElementCount(); ++i)
        group->AddProperty(m_pVariable->GetElement(static_cast<int32_t>(i)));
    return group;
}

std::string ZRVariableNodeMgr::BuildReportLine(ZRAttribute* attribute, short indent, short valueColumn,
                                               std::string label) {
    // Attributes that are not variable elements get the base class's line.
    auto* element = dynamic_cast<ZRVarValue*>(attribute);
    if (!element)
        return ZRNodeMgr::BuildReportLine(attribute, indent, valueColumn, std::move(label));
    std::string line(size_t(indent > 0 ? indent : 0), ' ');
    if (label.empty())
        label = element->GetName();
    line += label;
    // Reads the value before it is printed, so the report does not show an older one.
    element->Refresh(false);
    // With indent 2, label "5" and value column 20, the gap is 20 - 2 - 1 = 17 and the value
    // starts at column 20. A label that reaches the value column gets no gap.
    const long gap = long(valueColumn) - long(indent) - long(label.size());
    if (gap > 0)
        line.append(size_t(gap), ' ');
    const std::string value = element->GetAsString();
    line += value;
    // "1.5" gets ten spaces, so descriptions line up after values shorter than 13 characters.
    if (value.size() < kReportValueWidth)
        line.append(kReportValueWidth - value.size(), ' ');
    line += element->GetDescription();
    line += "\r\n";
    return line;
}

// ---- Clipboard and delete

ZRObject* ZRVariableNodeMgr::OnLineDrive() const {
    // Climbs from the variable to its list and from there to the drive. Null off line, which
    // callers take as nothing to save.
    ZRObject* variable = GetModel();
    ZRDevice* device = variable ? variable->GetDevice() : nullptr;
    if (!device || device->IsOffLine())
        return nullptr;
    ZRObject* list = variable->GetParent();
    return list ? list->GetParent() : nullptr;
}

void ZRVariableNodeMgr::SavePowerUpValues(ZRObject* drive) {
    // Does nothing unless the object is a ZRPyrra whose save command exists and is enabled.
    auto* pyrra = dynamic_cast<ZRPyrra*>(drive);
    ZRCommand* save = pyrra ? pyrra->GetSavePowerUpValuesCommand() : nullptr;
    if (save && save->GetEnabled())
        save->Execute(true);
}

bool ZRVariableNodeMgr::Cut() {
    // Found before Delete, because the way to the drive leads through the variable's parents.
    ZRObject* drive = OnLineDrive();
    // The order matters: if the copy fails, the variable is not deleted.
    if (!Copy() || !Delete())
        return false;
    if (drive)
        SavePowerUpValues(drive);
    return true;
}

void ZRVariableNodeMgr::OnCut() {
    if (!GetModel())
        return;
    const std::string question =
        Format("Warning: Cutting variable %s will remove it from the Drive. Continue?",
               m_pVariable->GetName().GetValue().c_str());
    // Any answer but OK leaves both the variable and the clipboard as they were.
    if (platform::core::MessageBox(question, {}, platform::core::MB_OKCANCEL) != IDOK)
        return;
    CutAndGo();
}

void ZRVariableNodeMgr::OnDelete() {
    if (!GetModel())
        return;
    if (ZRMsgBox().Show("Warning: This will permanently delete this variable. Continue?",
                        platform::core::MB_OKCANCEL) != IDOK)
        return;
    // Taken before DeleteAndGo for the same reason as in Cut. The values are saved only if the
    // deletion succeeded.
    ZRObject* drive = OnLineDrive();
    if (DeleteAndGo() && drive)
        SavePowerUpValues(drive);
}

bool ZRVariableNodeMgr::CanPaste() const {
    // An empty clipboard or an object of another class turns the Paste command off.
    ZRObject* held = ZRClipboard::Instance()->GetObject();
    return held && held->GetClass() == kVariableType;
}

void ZRVariableNodeMgr::OnPaste() {
    // The parent's node does the pasting, so the new variable becomes a sibling of this one.
    // Without a tree, a parent item or its node, nothing happens.
    ZRTreeItem* parent = m_pTree && m_pNode ? m_pTree->ParentItem(m_pNode) : nullptr;
    if (ZRNodeMgr* list = parent ? m_pTree->NodeOf(parent) : nullptr)
        list->Paste();
}
