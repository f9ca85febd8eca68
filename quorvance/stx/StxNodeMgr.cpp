/*
 * Runs the tree node of an STX drive from a Shape, which holds what differs between families:
 * object types, attribute names, groups, ids and help topics. Initialize registers the menu, adds
 * nodes for the blocks the drive has and fills the property and status groups through lookups by
 * name. The monitor tree is built on first request and kept. Pasting and dropping need the drive
 * on line, cutting and deleting need it off line, and the handlers test this themselves. Closing
 * the velocity panel by its frame, by clean-up or by the view's end meets in ClosePanel.
 */
#include "quorvance/stx/StxNodeMgr.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRClipboard.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRAttributeHeader.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZREditRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/online/OnlineCommands.h"
#include "quorvance/online/ZRPlainDriveNodeMgr.h"
#include "quorvance/shell/QuorvanceTypeIds.h"
#include "quorvance/shell/ZRDriveNodeCommands.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRMonitorNodeMgr.h"
#include "quorvance/shell/ZRNodeKit.h"
#include "quorvance/shell/ZRQuorvanceApp.h"
#include "quorvance/shell/ZRReportView.h"
#include "quorvance/stx/StxCommand.h"
#include "quorvance/stx/StxDrive.h"
#include "quorvance/stx/StxEncoder.h"
#include "quorvance/stx/StxFaults.h"
#include "quorvance/stx/StxTuning.h"
#include "quorvance/stx/StxWizard.h"

#include "wirelink/WireClock.h"

#include <algorithm>

using namespace platform::ui::ids;
using platform::core::Format;
using platform::core::IDOK;
using platform::core::IDYES;

namespace {

constexpr unsigned short kDriveIcon = ZRImages::IDI_DRIVE;
constexpr unsigned short kStxNodeMgrPanelIcon = ZRImages::IDI_CONTROL_PANEL;
// The second button, No, is the default, so pressing Enter at once leaves the drive as it is.
constexpr unsigned kStxNodeMgrAskNoDefault =
    platform::core::MB_YESNO | platform::core::MB_ICONQUESTION | platform::core::MB_DEFBUTTON2;

// Null members are skipped, so callers can hand over failed lookups as they come. The group is
// added even when no member is left.
ZRPropertyGroup& StxNodeMgrAddGroup(ZRPropertyGroup& parent, const char* name,
                                    const std::vector<ZRAttribute*>& members, bool collapsed = false) {
    auto group = std::make_unique<ZRPropertyGroup>();
    group->SetName(name);
    for (ZRAttribute* member : members)
        if (member)
            group->AddProperty(member);
    group->SetCollapsed(collapsed);
    // Taken before the move, which leaves the local pointer null; the reference stays good because
    // the parent now owns the same group.
    ZRPropertyGroup& added = *group;
    parent.AddGroup(std::move(group));
    return added;
}

} // namespace

StxNodeMgr::StxNodeMgr(ZRObject* drive, ZRTreeItem* item, ZRWorkspaceView* view, const Shape& shape)
    : ZRNodeMgr(item, drive, view), m_pDriveObject(drive), m_Shape(shape) {}

// Gives the first attribute of that name, or null when the object is null or nothing matches. The
// status argument only changes which list is searched first, so a name found in a single list
// gives the same result either way.
ZRAttribute* StxNodeMgr::Named(ZRObject* object, const std::string& name, bool status) {
    if (!object)
        return nullptr;
    // Renamed in some modes: a lookup by its current name would lose it.
    if (auto* drive = dynamic_cast<StxDrive*>(object))
        if (ZRAttribute* flag = drive->GetRenamedFlag(name))
            return flag;
    // A status flag may share its name with a parameter ("Up to Speed"): a status looks at the
    // status list and the fields before the parameters.
    ZRObject::AttributeList* lists[] = {&object->GetProperties(), &object->GetStatus(),
                                        &object->GetMiscAttributes()};
    // Turns the order {properties, status, misc} into {status, misc, properties}: the element at
    // index 1 becomes the first, and the old first goes to the end.
    if (status)
        std::rotate(lists, lists + 1, lists + 3);
    for (ZRObject::AttributeList* list : lists)
        for (ZRAttribute* attribute : *list)
            if (attribute && attribute->GetName() == name)
                return attribute;
    return nullptr;
}

// Several attributes may carry one id, so all of them are gathered, in the order properties,
// status, misc. One that stands in two lists is taken once, compared by its address.
std::vector<ZRAttribute*> StxNodeMgr::WithId(ZRObject* object, int32_t id) {
    std::vector<ZRAttribute*> found;
    if (!object)
        return found;
    for (ZRObject::AttributeList* list :
         {&object->GetProperties(), &object->GetStatus(), &object->GetMiscAttributes()})
        for (ZRAttribute* attribute : *list)
            if (attribute && attribute->GetAttribute() == id &&
                std::find(found.begin(), found.end(), attribute) == found.end())
                found.push_back(attribute);
    return found;
}

// This and the next four functions have the form GetMonitorTree needs for a pick: they take a
// plain object, cast it to the block they know, and give an empty list when it is null or of
// another class.
std::vector<ZRAttribute*> StxNodeMgr::TuningPositions(ZRObject* tuning) {
    auto* t = dynamic_cast<StxTuning*>(tuning);
    return t ? std::vector<ZRAttribute*>{t->GetMotorFeedbackPosition(), t->GetMasterPosition(),
                                         t->GetFollowerPosition(), t->GetPositionError()}
             : std::vector<ZRAttribute*>{};
}

std::vector<ZRAttribute*> StxNodeMgr::TuningVelocities(ZRObject* tuning) {
    auto* t = dynamic_cast<StxTuning*>(tuning);
    return t ? std::vector<ZRAttribute*>{t->GetCommandVelocity(), t->GetFeedbackVelocity(),
                                         t->GetVelocityError()}
             : std::vector<ZRAttribute*>{};
}

std::vector<ZRAttribute*> StxNodeMgr::TuningCurrents(ZRObject* tuning) {
    auto* t = dynamic_cast<StxTuning*>(tuning);
    return t ? std::vector<ZRAttribute*>{t->GetCommandCurrent(), t->GetFeedbackCurrent(),
                                         t->GetUPhaseCurrent(), t->GetVPhaseCurrent(), t->GetWPhaseCurrent()}
             : std::vector<ZRAttribute*>{};
}

std::vector<ZRAttribute*> StxNodeMgr::HallStates(ZRObject* encoder) {
    std::vector<ZRAttribute*> states;
    if (auto* block = dynamic_cast<StxEncoder*>(encoder))
        for (int i = 0; i < StxEncoder::kHallCount; ++i)
            states.push_back(block->GetHallState(i));
    return states;
}

// The flags stay owned by the fault block; the list holds bare pointers and must not be used after
// the block is gone.
std::vector<ZRAttribute*> StxNodeMgr::FaultFlags(ZRObject* faults) {
    std::vector<ZRAttribute*> flags;
    if (auto* block = dynamic_cast<StxFaults*>(faults))
        for (const auto& flag : block->GetFaultFlags())
            flags.push_back(flag.get());
    return flags;
}

// Searches depth first and never tests the starting object itself. A match deep inside the first
// child is therefore returned before a second child that matches directly.
ZRObject* StxNodeMgr::Find(ZRObject* object, int32_t type) {
    if (!object)
        return nullptr;
    for (ZRObject* child : object->GetChildren()) {
        if (child->GetClass() == type)
            return child;
        if (ZRObject* below = Find(child, type))
            return below;
    }
    return nullptr;
}

// Any node may be passed. If it is not an StxNodeMgr, or its object is not an StxDrive, drive
// stays null and the && below stops before self is read.
void StxNodeMgr::OfferSetupWizard(ZRNodeMgr& node) {
    auto* self = dynamic_cast<StxNodeMgr*>(&node);
    auto* drive = self ? dynamic_cast<StxDrive*>(self->m_pDriveObject) : nullptr;
    if (drive && StxWizard::Offer(*drive, self->m_Shape.family, self->m_Shape.wizardHelpTopic))
        self->RunSetupWizard();
}

QWidget* StxNodeMgr::WizardParent() {
    ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    return app ? app->GetMainWindow() : nullptr;
}

bool StxNodeMgr::IsOnLine() const {
    return nodekit::IsOnLine(m_pDriveObject);
}

// ---- Set-up

void StxNodeMgr::Initialize() {
    // Without a drive nothing is set up, since the title, the block nodes and the groups are all
    // taken from it.
    if (!m_pDriveObject)
        return;
    RegisterDriveMenu();
    SetMenu(m_Shape.menuId, m_Shape.menuPosition);
    SetViewTitle("%s", &m_pDriveObject->GetName());
    SetIconID(kDriveIcon);
    SetHelpTopic(m_Shape.helpTopic);
    SetPropsHelpTopic(m_Shape.propsHelpTopic);
    AddBlockNodes();
    BuildPropertyGroups();
    SetHasCommands(true);
}

// The order of the table is the order in which the nodes are added. A block the drive does not
// have gets no node.
void StxNodeMgr::AddBlockNodes() {
    if (!m_pTree || !m_pNode)
        return;
    const ZRFamilyRegistry& families = ZRFamilyRegistry::Instance();
    const BlockTypes& types = m_Shape.blocks;
    const struct {
        int32_t type;
        const char* text;
        int image;
    } blocks[] = {
        {types.operMode, "Mode Configuration", ZRImages::kModeConfiguration},
        {types.motor, "Motor", ZRImages::kMotor},
        {types.tuning, "Tuning", ZRImages::kTuning},
        {types.encoder, "Encoders", ZRImages::kEncoders},
        {types.digIn, "Digital Inputs", ZRImages::kDigitalInputs},
        {types.digOut, "Digital Outputs", ZRImages::kDigitalOutputs},
        {types.analogOut, "Analog Outputs", ZRImages::kAnalogOutputs},
        {kMonitorType, "Monitor", ZRImages::kMonitor},
        {types.scope, "Oscilloscope", ZRImages::kOscilloscope},
        {types.faults, "Faults", ZRImages::kFaults},
        {types.serviceInfo, "ServiceInfo", ZRImages::kServiceInfo},
    };
    for (const auto& block : blocks) {
        const bool monitor = block.type == kMonitorType;
        // The monitor object need not be a child of the drive, so it starts from GetMonitorObject;
        // a child of that type replaces it if there is one. The loop has no break, so among
        // several children of one type the last is used.
        ZRObject* object = monitor ? GetMonitorObject() : nullptr;
        for (ZRObject* child : m_pDriveObject->GetChildren())
            if (child->GetClass() == block.type)
                object = child;
        // A block that already has its node is passed over, so a repeated call adds only what is
        // missing.
        if (!object || FindChild(static_cast<ZRMvcModel*>(object)))
            continue;
        // A block whose family node is not registered gets a plain node with its properties.
        ZRNodeMaker make = families.FindNode(block.type);
        // The maker prefers the registered family node, then the monitor node, then the plain one.
        // It captures the loop's locals by reference, so it must be called before this pass ends
        // and must not be stored.
        nodekit::AddBlockNode(*m_pTree, m_pNode, block.text, block.image,
                              [&](ZRTreeItem* item) -> std::unique_ptr<ZRNodeMgr> {
                                  if (make)
                                      return make(object, item, m_pTree);
                                  if (monitor)
                                      return std::make_unique<ZRMonitorNodeMgr>(object, item, m_pTree,
                                                                                m_Shape.monitorSetupName);
                                  return std::make_unique<ZRPlainDriveNodeMgr>(item, object, m_pTree);
                              });
    }
}

void StxNodeMgr::BuildPropertyGroups() {
    ZRObject* d = m_pDriveObject;
    // Null when the drive has no such block; Named then gives null as well, and the rows marked
    // onMotor are left out.
    ZRObject* motor = Find(d, m_Shape.motorType);
    m_Properties.SetName(d->GetName().GetValue());
    m_Properties.AddProperty(&d->GetName());
    for (const TopRow& row : m_Shape.topRows)
        if (ZRAttribute* member = Named(row.onMotor ? motor : d, row.name))
            m_Properties.AddProperty(member);
    for (const Group& group : m_Shape.groups) {
        std::vector<ZRAttribute*> members;
        for (const char* row : group.rows)
            members.push_back(GroupMember(d, row));
        // The groups start collapsed. A null from GroupMember is dropped while the group is
        // filled.
        StxNodeMgrAddGroup(m_Properties, group.name, members, true);
    }
    // Asked for as statuses, so a name shared with a parameter finds the status flag and not the
    // parameter.
    for (const char* status : m_Shape.statuses)
        if (ZRAttribute* member = Named(d, status, true))
            m_Statuses.AddProperty(member);
}

ZRPropertyGroup* StxNodeMgr::GetMonitorTree() {
    if (!m_pDriveObject)
        return ZRNodeMgr::GetMonitorTree();
    ZRObject* d = m_pDriveObject;
    // Built on the first call only. Later calls return the same group, so attributes that join the
    // drive's lists afterwards do not appear in it.
    if (!m_pMonitorGroup) {
        auto membersOf = [d](const std::vector<Monitored>& list) {
            std::vector<ZRAttribute*> members;
            for (const Monitored& m : list) {
                // A block type of 0 stands for the drive itself. An entry whose block is not found
                // adds nothing, and the rest of the list still counts.
                ZRObject* object = m.block ? Find(d, m.block) : d;
                if (!object)
                    continue;
                if (m.name) {
                    // An entry is resolved by name first, then by its pick, and with neither set
                    // it brings in the object's whole status list. A name that is not found adds a
                    // null, which StxNodeMgrAddGroup skips.
                    members.push_back(Named(object, m.name, true));
                } else if (m.pick) {
                    for (ZRAttribute* a : m.pick(object))
                        members.push_back(a);
                } else {
                    for (ZRAttribute* a : object->GetStatus())
                        members.push_back(a);
                }
            }
            return members;
        };
        auto root = std::make_unique<ZRPropertyGroup>();
        for (const MonitorGroup& group : m_Shape.monitor) {
            ZRPropertyGroup& added = StxNodeMgrAddGroup(*root, group.name, membersOf(group.members));
            for (const auto& [name, members] : group.subGroups)
                StxNodeMgrAddGroup(added, name, membersOf(members));
        }
        m_pMonitorGroup = std::move(root);
    }
    // Set outside the build, so a drive renamed since the last call shows its present name.
    m_pMonitorGroup->SetName(d->GetName().GetValue());
    return m_pMonitorGroup.get();
}

// ---- Windows and rows

void StxNodeMgr::DefaultAction() {
    ShowProperties();
}

ZRModelDoc* StxNodeMgr::BuildPropsDoc() {
    return nodekit::NewPropsDoc();
}

void StxNodeMgr::BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    for (const auto& [caption, id] : m_Shape.commandRows)
        rows.push_back(std::make_unique<ZRCommandRow>(caption, id, this));
}

// ---- Commands

const platform::ui::CommandTable* StxNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<StxNodeMgr>;
    // The table is shared by all drive nodes of both families, so the handlers read m_Shape and
    // the line state when they run. The update functions only set whether a command is enabled.
    static const platform::ui::CommandTable table{
        {Row(ID_EDIT_COPY, &StxNodeMgr::OnCopy),
         Row(ID_EDIT_CUT, &StxNodeMgr::OnCut, &StxNodeMgr::OnUpdateOffLine),
         Row(ID_EDIT_CLEAR, &StxNodeMgr::OnDelete, &StxNodeMgr::OnUpdateOffLine),
         Row(ID_EDIT_PASTE, &StxNodeMgr::OnPaste, &StxNodeMgr::OnUpdatePaste),
         Row(ID_EXPORT, &StxNodeMgr::OnExport),
         Row(ID_COPY_TO_OFFLINE, &StxNodeMgr::OnCopyToOffline, &StxNodeMgr::OnUpdateOnLine),
         Row(ID_DRIVE_REPORT, &StxNodeMgr::OnDriveReport),
         // The application loads the firmware; the node only says whether its drive can take one.
         Row(ID_UPGRADE_FIRMWARE, nullptr, &StxNodeMgr::OnUpdateOnLine)},
        &TailCommands()};
    return &table;
}

void StxNodeMgr::OnUpdateOnLine(platform::ui::CommandState& state) {
    state.enabled = IsOnLine();
}

void StxNodeMgr::OnUpdateOffLine(platform::ui::CommandState& state) {
    state.enabled = !IsOnLine();
}

void StxNodeMgr::OnUpdatePaste(platform::ui::CommandState& state) {
    ZRObject* held = ZRClipboard::Instance()->GetObject();
    // The held object is tested for null before its class is read, since the clipboard may be
    // empty.
    state.enabled = held && held->GetClass() == m_Shape.driveType && IsOnLine();
}

// True only when the drive is on line and the user has answered Yes. Off line, the user is told
// why and no question follows.
bool StxNodeMgr::AskFactoryReset() {
    if (!IsOnLine()) {
        platform::core::MessageBox(kOffline);
        return false;
    }
    // The self test may answer this question.
    return ZRMsgBox().Show(
               "Do you want to reset the drive parameters to factory settings and reset the drive?",
               kStxNodeMgrAskNoDefault) == IDYES;
}

// Sends the factory command, attaches the drive again to the device it already has, then sends the
// reset and waits. It asks nothing, so the caller must have the user's consent first, as from
// AskFactoryReset.
void StxNodeMgr::FactoryReset(StxDrive& drive, StxCommand& factory, StxCommand& reset, bool stopWhenRefused) {
    constexpr uint32_t kResetWait = 3000;
    platform::ui::WaitCursor wait;
    // The command is executed in either case, because it stands first in the condition. With
    // stopWhenRefused a failure ends everything here, with no reset and no wait; without it the
    // attach and the reset follow even after a failure.
    if (!factory.Execute(true) && stopWhenRefused)
        return;
    drive.Attach(drive.GetDevice(), 1);
    reset.Execute(true);
    // Blocks the calling thread, with the wait cursor still up, so the caller goes on only after
    // the drive has had this time to restart.
    WireClock::Get().Sleep(kResetWait);
}

void StxNodeMgr::OnCopy() {
    Copy();
}

void StxNodeMgr::OnCut() {
    // The update function only disables the command; this test also holds for a call that reaches
    // the handler another way, or after the drive has come on line.
    if (IsOnLine())
        return;
    const std::string question = Format("Warning: Cutting %s will remove its files from your disk. Continue?",
                                        m_pDriveObject->GetName().GetValue().c_str());
    if (platform::core::MessageBox(question, {}, platform::core::MB_OKCANCEL) != IDOK)
        return;
    CutAndGo();
}

void StxNodeMgr::OnDelete() {
    if (IsOnLine())
        return;
    // Asked through ZRMsgBox, as in AskFactoryReset. Any answer other than OK leaves the drive in
    // place.
    if (ZRMsgBox().Show("Warning: This will permanently delete this drive and all its contents. Continue?",
                        platform::core::MB_OKCANCEL) != IDOK)
        return;
    DeleteAndGo();
}

void StxNodeMgr::OnPaste() {
    platform::ui::WaitCursor wait;
    ZRObject* held = ZRClipboard::Instance()->GetObject();
    if (!held) {
        // The user has to answer the message, so the normal cursor comes back here and not only
        // when wait goes out of scope.
        wait.Restore();
        platform::core::MessageBox("Paste failed - Unable to access internal clipboard");
        return;
    }
    // The clipboard or the line may have changed since the command was enabled, so both are tested
    // again. Only a drive of this node's own type may overwrite it.
    if (held->GetClass() != m_Shape.driveType || !IsOnLine())
        return;
    // An object from this node's own subtree is no source for a paste, as with a drag in DragCopy.
    if (FindChild(static_cast<ZRMvcModel*>(held)))
        return;
    Overwrite(held);
}

void StxNodeMgr::OnExport() {
    Export(nullptr);
}

void StxNodeMgr::OnCopyToOffline() {
    ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    if (!app || !IsOnLine())
        return;
    // An incomplete copy was dropped and the user told; there is nothing new to save.
    if (app->CopyOnLineToOffLine(m_pDriveObject))
        app->SaveDatabase();
}

void StxNodeMgr::OnDriveReport() {
    platform::ui::WaitCursor wait;
    // Brings the heading group up to the drive's present name before the report is written.
    m_Properties.SetName(m_pDriveObject->GetName().GetValue());
    std::string text;
    DoReport(text);
    ZRReportView* view = ZRReportView::Open(
        this, Format("%s - Report", m_pDriveObject->GetName().GetValue().c_str()), m_Shape.reportHelpId);
    // Without a window the finished text is simply dropped.
    if (!view)
        return;
    view->SetText(text);
    view->ShowFrame();
}

// ---- Drag and drop

void StxNodeMgr::CanDrop(ZRTreeItem* dragged, ZRTreeItem*& dropItem, bool& copyPlain, bool& copyWithCtrl) {
    ZRNodeMgr* source = dragged && m_pTree ? m_pTree->NodeOf(dragged) : nullptr;
    ZRObject* object = source ? source->GetModel() : nullptr;
    if (object && object->GetClass() == m_Shape.driveType && IsOnLine()) {
        dropItem = m_pNode;
        copyPlain = true;
        copyWithCtrl = true;
    } else {
        // A null drop item is the refusal. The two copy flags keep what the caller put in them, so
        // they mean something only when dropItem is set.
        dropItem = nullptr;
    }
}

void StxNodeMgr::DragCopy(ZRTreeItem* dragged) {
    ZRNodeMgr* source = dragged && m_pTree ? m_pTree->NodeOf(dragged) : nullptr;
    // A node of this drive's own subtree is no drive to take values from.
    if (!source || FindChild(dragged) || source == this)
        return;
    ZRObject* object = source->GetModel();
    // These are the tests CanDrop made while the item was dragged; the line can go down before it
    // is let go, so they are made again before anything is overwritten.
    if (!object || object->GetClass() != m_Shape.driveType || !IsOnLine())
        return;
    platform::ui::WaitCursor wait;
    Overwrite(object);
}

// ---- The velocity control panel

void StxNodeMgr::OpenVelocityPanel() {
    // The panel is recognised by its icon. An index of 0 or more means that its window is already
    // open and has been activated, so a node has at most one panel and the set-up below runs once
    // for each opening.
    if (!m_pDriveObject || nodekit::ActivatePropsWindow(*this, kStxNodeMgrPanelIcon) >= 0)
        return;
    nodekit::ControlPanelWindow panel;
    panel.title = "Velocity Control Panel";
    panel.icon = kStxNodeMgrPanelIcon;
    std::vector<ZRAttribute*> command = WithId(m_pDriveObject, m_Shape.velocityCommandId);
    // Several attributes may share the id; the first is used, with properties ahead of statuses.
    // If there is none, the panel still opens, without that setting.
    if (!command.empty())
        panel.settings.push_back(command.front());
    for (const auto& [caption, id] : PanelRows())
        panel.commands.emplace_back(caption, id);
    panel.stopCommands = PanelStops();
    panel.holdCommands = PanelHolds();
    ZRPropertiesView* view = nodekit::OpenControlPanel(*this, *m_pDriveObject, panel);
    if (!view)
        return;
    int index = -1;
    // Opening returns only the view, so the frame is looked up through the icon. It stays null if
    // that fails, and the panel is then followed through its view alone.
    m_pPanelFrame = FindIcon(kStxNodeMgrPanelIcon, index) ? GetPropsFrame(index) : nullptr;
    m_pPanelView = view;
    SizeAndShowView(view, 0.7f, 0.7f);
    // Called last, with both pointers set, so a close that starts inside this call finds the panel
    // and ends it in the normal way.
    OnPanelOpened();
}

void StxNodeMgr::ClosePanel() {
    // Forgotten first: what the family sends on closing cannot close it twice.
    m_pPanelFrame = nullptr;
    m_pPanelView = nullptr;
    OnPanelClosing();
}

bool StxNodeMgr::CanClose(CSizableChildFrame* frame) {
    // The frame pointer is null while no panel is open, so without the first test a null argument
    // would match it and run the closing steps for a panel that is not there.
    if (frame && frame == m_pPanelFrame)
        ClosePanel();
    return ZRNodeMgr::CanClose(frame);
}

void StxNodeMgr::Cleanup() {
    // Tests the view and not the frame, which may be null even with the panel open. The panel is
    // closed before the base class cleans up, so the family's closing step still has the node
    // intact.
    if (m_pPanelView)
        ClosePanel();
    ZRNodeMgr::Cleanup();
}

void StxNodeMgr::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    // GetModel is tested before the name is read: once the node has no model, m_pDriveObject is
    // not followed.
    if (m_pDriveObject && GetModel() && subject == static_cast<ZRMvcModel*>(&m_pDriveObject->GetName()))
        m_Properties.SetName(m_pDriveObject->GetName().GetValue());
    // However the panel went, what it started goes with it.
    if (m_pPanelView && subject == static_cast<ZRMvcModel*>(m_pPanelView) &&
        ReasonOf(message) == ZRUpdate::Destroying)
        ClosePanel();
    // The base class gets each message last, when a destroyed panel view has already been
    // forgotten.
    ZRNodeMgr::OnUpdate(subject, message);
}
