/*
 * Builds the tree node of a Zelna indexing block, with its property groups, status bits, command
 * rows and control panel, and carries the panel's commands to the drive. One table pairs each
 * command id with a member function; the command table, the panel's buttons and DoCommand all read
 * it, so an entry added there reaches all three. Commands that start, stop or enable go out only
 * through OnLineDrive(). m_Enabled remembers that this node started something, and CanClose
 * consults it before a closing window disables the drive.
 */
#include "quorvance/zelna/ZelnaIndexNodeMgr.h"

#include "kitbase/model/ZRDevice.h"
#include "quorvance/zelna/ZelnaIds.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRPropertyGroup.h"
#include "platform/core/Text.h"
#include "platform/ui/Menu.h"
#include "quorvance/shell/ZRDriveNodeCommands.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRNodeKit.h"
#include "quorvance/shell/ZRStartedMotion.h"
#include "quorvance/stx/StxCommand.h"
#include "quorvance/zelna/ZelnaBlockSetup.h"
#include "quorvance/zelna/ZelnaCommands.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "quorvance/zelna/ZelnaFaults.h"
#include "quorvance/zelna/ZelnaIndex.h"

#include <vector>

namespace {

constexpr unsigned short kZelnaIndexNodeMgrPanelIcon = ZRImages::IDI_CONTROL_PANEL;
constexpr unsigned long kPanelHelpTopic = zelna::kHelpViewIndexingPanel;
constexpr const char* kPanelText = "Indexing Control Panel...";

using Action = void (ZelnaIndexNodeMgr::*)();
// A null caption keeps a command off the panel, while its id still works through the command table
// and DoCommand.
struct NodeCommand {
    unsigned id;
    const char* caption; // on the panel; null for the node's own
    Action action;
};
// The node's commands, the panel's in the panel's order.
constexpr NodeCommand kZelnaIndexNodeMgrCommands[] = {
    {ID_INDEXING_PANEL, nullptr, &ZelnaIndexNodeMgr::OnIndexingPanel},
    {ID_START_INDEX, "Start Index", &ZelnaIndexNodeMgr::OnStartIndex},
    {ID_START_HOMING, "Start Homing", &ZelnaIndexNodeMgr::OnStartHoming},
    {ID_STOP_HOMING, "Stop Homing", &ZelnaIndexNodeMgr::OnStopHoming},
    {ID_PANEL_ENABLE_DRIVE, "Enable Drive", &ZelnaIndexNodeMgr::OnEnableDrive},
    {ID_PANEL_DISABLE_DRIVE, "Disable Drive", &ZelnaIndexNodeMgr::OnDisableDrive},
    {ID_CLEAR_FAULTS, "Clear Faults", &ZelnaIndexNodeMgr::OnClearFaults},
    {ID_ZELNA_SAVE_PARAMETERS, nullptr, &ZelnaIndexNodeMgr::OnSaveParameters},
};

} // namespace

// KindOf must know kIndexType, because its result is dereferenced while the base is being built.
ZelnaIndexNodeMgr::ZelnaIndexNodeMgr(ZelnaIndex* index, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZelnaBlockNodeMgr(index, item, view, *KindOf(zelna::kIndexType)), m_pIndex(index) {}

std::unique_ptr<ZRNodeMgr> ZelnaIndexNodeMgr::Make(ZRObject* object, ZRTreeItem* item,
                                                   ZRWorkspaceView* view) {
    auto* index = dynamic_cast<ZelnaIndex*>(object);
    return index ? std::make_unique<ZelnaIndexNodeMgr>(index, item, view) : nullptr;
}

void ZelnaIndexNodeMgr::Initialize() {
    using platform::ui::MenuItem;
    const MenuItem popup("Indexing",
                         {MenuItem(ID_PROPERTIES, "Properties..."), MenuItem(ID_INDEXING_PANEL, kPanelText)});
    SetUpKind(&popup);

    ZelnaIndex& b = *m_pIndex;
    m_Properties.SetName("Indexing");
    m_Properties.AddProperty(b.GetAutoStart());
    m_Properties.AddProperty(b.GetAbortDecel());
    for (int i = 0; i < zelna::attr::kIndexCount; ++i) {
        const ZelnaIndex::Entry& e = b.GetEntry(i);
        // The groups run from "Index 0 Setup" upwards. Mode opens each group and action closes it,
        // although both are characters of the one options attribute.
        ZRPropertyGroup& group =
            nodekit::AddSubGroup(m_Properties, platform::core::Format("Index %d Setup", i),
                                 {e.mode, e.distance, e.dwell, e.velocity, e.acceleration, e.accelerationTime,
                                  e.deceleration, e.decelerationTime, e.next, e.action});
        // With 64 indexes of ten rows each the groups hold 640 rows, so each starts collapsed and
        // is marked for dynamic loading.
        group.SetCollapsed(true);
        group.SetDynamicLoad(true);
    }
    nodekit::AddSubGroup(m_Statuses, "Index Status", {});
    for (int bit = 0; bit < ZelnaIndex::kMotionBits; ++bit)
        m_Statuses.AddProperty(b.GetMotionStatus(bit));
}

const platform::ui::CommandTable* ZelnaIndexNodeMgr::Commands() const {
    // The lambda runs once, at the first call, and all nodes of this class share the result. That
    // works because the rows hold member pointers and no object.
    static const platform::ui::CommandTable table = [] {
        std::vector<platform::ui::CommandTable::Row> rows;
        for (const NodeCommand& c : kZelnaIndexNodeMgrCommands)
            rows.push_back(platform::ui::CommandRow<ZelnaIndexNodeMgr>(c.id, c.action));
        return platform::ui::CommandTable(std::move(rows), &TailCommands());
    }();
    return &table;
}

void ZelnaIndexNodeMgr::BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    // These are the two table entries without a caption, so they appear as rows of the node and
    // not as panel buttons.
    rows.push_back(std::make_unique<ZRCommandRow>(kPanelText, ID_INDEXING_PANEL, this));
    rows.push_back(std::make_unique<ZRCommandRow>("Save Parameters", ID_ZELNA_SAVE_PARAMETERS, this));
}

void ZelnaIndexNodeMgr::DoCommand(unsigned int id) {
    // The first entry with the id runs on this object; an id outside the table is ignored.
    for (const NodeCommand& c : kZelnaIndexNodeMgrCommands)
        if (c.id == id) {
            (this->*c.action)();
            return;
        }
}

CSizableChildFrame* ZelnaIndexNodeMgr::GetPanelFrame() const {
    // The panel is recognised by its icon, the same one OnIndexingPanel gives the window. Changing
    // it in one place only would make this return null for an open panel.
    int index = -1;
    return FindIcon(kZelnaIndexNodeMgrPanelIcon, index) ? GetPropsFrame(index) : nullptr;
}

bool ZelnaIndexNodeMgr::CanClose(CSizableChildFrame* frame) {
    // Any of the node's windows may have left the drive enabled: it stops with each of them. A lost
    // drive the windows enabled is told instead.
    if (frame && !m_Enabled.EndLost(zelna::DriveOf(m_pIndex), "Disable Drive"))
        SendDisable();
    // The base is asked after the disable has gone out, so a close it refuses still leaves the
    // disable sent.
    return ZelnaBlockNodeMgr::CanClose(frame);
}

ZelnaDrive* ZelnaIndexNodeMgr::OnLineDrive() const {
    ZelnaDrive* drive = zelna::DriveOf(m_pIndex);
    return drive && nodekit::IsOnLine(drive) ? drive : nullptr;
}

void ZelnaIndexNodeMgr::OnIndexingPanel() {
    ZelnaDrive* drive = zelna::DriveOf(m_pIndex);
    // A result of 0 or more means an open panel was found and brought up, so no second one is
    // made.
    if (!drive || nodekit::ActivatePropsWindow(*this, kZelnaIndexNodeMgrPanelIcon) >= 0)
        return;
    nodekit::ControlPanelWindow panel;
    panel.title = "Indexing Control Panel";
    panel.icon = kZelnaIndexNodeMgrPanelIcon;
    panel.helpTopic = kPanelHelpTopic;
    panel.settings.push_back(m_pIndex->GetIndexNumber());
    // Six of the eight entries have a caption and become buttons, in table order.
    for (const NodeCommand& c : kZelnaIndexNodeMgrCommands)
        if (c.caption)
            panel.commands.emplace_back(c.caption, c.id);
    // Both ids stop motion, but only Disable Drive also clears m_Enabled, so it alone is listed as
    // a disable command.
    panel.stopCommands = {ID_STOP_HOMING, ID_PANEL_DISABLE_DRIVE};
    panel.disableCommands = {ID_PANEL_DISABLE_DRIVE};
    panel.commandsOnLineOnly = true;
    if (ZRPropertiesView* view = nodekit::OpenControlPanel(*this, *drive, panel))
        SizeAndShowView(view, 0.7f, 0.7f);
}

// Index number 5 is sent as "5&2". Started() is reached only if the command reports success, so a
// failed send does not count as having enabled the drive.
void ZelnaIndexNodeMgr::OnStartIndex() {
    if (ZelnaDrive* drive = OnLineDrive();
        drive && drive->GetStartIndexCommand().ExecuteWithArgument(
                     platform::core::Format(
                         "%lu&2", static_cast<unsigned long>(m_pIndex->GetIndexNumber()->GetInternalValue())),
                     true))
        m_Enabled.Started();
}

void ZelnaIndexNodeMgr::OnStartHoming() {
    if (ZelnaDrive* drive = OnLineDrive();
        drive && drive->GetStartHomingCommand().ExecuteWithArgument("0&0", true))
        m_Enabled.Started();
}

void ZelnaIndexNodeMgr::OnStopHoming() {
    ZelnaDrive* drive = OnLineDrive();
    // The start sends "0&0", the stop "0&1". m_Enabled stays set because ending the homing is not
    // a disable, so a drive lost later can still be reported at close.
    if (drive && !ZRStartedMotion::ReportNotSent(drive, "Stop Homing"))
        drive->GetStopHomingCommand().ExecuteWithArgument("0&1", true);
}

void ZelnaIndexNodeMgr::OnEnableDrive() {
    if (ZelnaDrive* drive = OnLineDrive(); drive && drive->GetServoOnCommand().Execute(true))
        m_Enabled.Started();
}

void ZelnaIndexNodeMgr::OnDisableDrive() {
    // A lost drive may still be enabled: the user must know.
    if (!ZRStartedMotion::ReportNotSent(OnLineDrive(), "Disable Drive"))
        if (ZelnaDrive* drive = OnLineDrive())
            drive->GetDevice()->DisableNow();
    // The record is cleared even when the disable could not be sent: the user has just been told,
    // and closing the window need not tell again.
    m_Enabled.Ended();
}

// Used when a window closes. It goes through the servo off command, where the button's handler
// calls the device's DisableNow().
void ZelnaIndexNodeMgr::SendDisable() {
    if (ZelnaDrive* drive = OnLineDrive())
        drive->GetServoOffCommand().Execute(true);
}

void ZelnaIndexNodeMgr::OnClearFaults() {
    ZelnaDrive* drive = OnLineDrive();
    // Off line or without a faults block the pointer is null and nothing is sent.
    if (ZelnaFaults* faults = drive ? drive->GetFaults() : nullptr)
        faults->GetClearCommand().Execute(true);
}

void ZelnaIndexNodeMgr::OnSaveParameters() {
    // This takes the drive without the on-line test of the other commands and leaves that case to
    // the drive's SaveParameters().
    if (ZelnaDrive* drive = zelna::DriveOf(m_pIndex))
        drive->SaveParameters();
}
