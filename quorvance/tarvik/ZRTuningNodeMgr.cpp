/*
 * Runs the "Tuning" node: its property and status groups, its commands and the three tuning
 * windows for autotuning, manual velocity and manual position. Menu entries and command rows all
 * end in DoCommand, which opens a window or starts and stops the motion. The windows belong to the
 * parent drive node, which opens, finds and closes them, while this class fills their panes with
 * rows. A window is identified by its mode number, the same number the drive reports as its host
 * control mode, so Initialize can reopen the window of a drive that is already tuning.
 */
#include "quorvance/tarvik/ZRTuningNodeMgr.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRAttributeHeader.h"
#include "kitbase/ui/ZRBoolEditRow.h"
#include "kitbase/ui/ZRBoolRow.h"
#include "kitbase/ui/ZRChoiceRow.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZREditRow.h"
#include "kitbase/ui/ZRGroupRow.h"
#include "kitbase/ui/ZRLabelRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "kitbase/ui/ZRSpinRow.h"
#include "kitbase/ui/ZRStaticHeader.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Modal.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRNodeKit.h"
#include "quorvance/shell/ZRQuorvanceApp.h"
#include "quorvance/shell/ZRStartedMotion.h"
#include "quorvance/tarvik/TarvikBlockSetup.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZRDriveNodeMgr.h"
#include "quorvance/tarvik/ZRNoxelDevice.h"
#include "quorvance/tarvik/ZRTuning.h"

#include <list>
#include <memory>
#include <vector>

namespace {

using Rows = std::list<std::unique_ptr<ZRGridRow>>;

// Initialize calls this for every tuning node, but the menu is shared, so a second call finds the
// submenu in place and leaves. Without that test each further drive would register it again.
void TuningNodeMgrRegisterMenu() {
    using platform::ui::MenuItem;
    const auto position = static_cast<size_t>(kTuningSubMenu);
    if (platform::ui::HasSubMenu(IDR_OFFLINE_ROOT_MENU, position))
        return;
    platform::ui::RegisterSubMenu(
        IDR_OFFLINE_ROOT_MENU, position,
        MenuItem("Tuning",
                 {MenuItem(ID_PROPERTIES, "Properties..."),
                  MenuItem("Commands", {MenuItem(ID_AUTOTUNE_WINDOW, "Autotune..."),
                                        MenuItem(ID_MANUAL_VELOCITY_TUNE, "Manual Velocity Tune..."),
                                        MenuItem(ID_MANUAL_POSITION_TUNE, "Manual Position Tune...")})}));
}

// Which row kind shows an attribute in a tuning window.
enum class Kind { Choice, Edit, Spin, Check };
// The kind must suit the attribute's real type, because MakeRow casts by it: Choice needs an index
// selection, Spin a value attribute and Check a bool attribute.
struct Member {
    Kind kind;
    ZRAttribute* attribute;
};

// A kind that does not match the attribute makes the dynamic_cast yield null, and the row is then
// built on a null pointer. Edit takes any attribute and so needs no cast.
std::unique_ptr<ZRGridRow> MakeRow(const Member& m) {
    auto header = std::make_unique<ZRAttributeHeader>(m.attribute);
    switch (m.kind) {
    case Kind::Choice:
        return std::make_unique<ZRChoiceRow>(dynamic_cast<ZRIndexSelection*>(m.attribute), std::move(header));
    case Kind::Spin:
        return std::make_unique<ZRSpinRow>(dynamic_cast<ZRValAttribute*>(m.attribute), std::move(header));
    case Kind::Check:
        return std::make_unique<ZRBoolEditRow>(dynamic_cast<ZRBoolAttribute*>(m.attribute),
                                               std::move(header));
    case Kind::Edit:
        // Edit leaves the switch for the return at the end, which also gives the function a result
        // on every path. The header is moved from exactly once, whichever way is taken.
        break;
    }
    return std::make_unique<ZREditRow>(m.attribute, std::move(header));
}

// A group row with its caption, then its members, each also held by the group so that it folds them.
void AddRowGroup(Rows& rows, const char* caption, std::initializer_list<Member> members) {
    auto group = std::make_unique<ZRGroupRow>(std::make_unique<ZRStaticHeader>(caption));
    // The plain pointer is taken before the group is moved into the list, as the unique_ptr is
    // empty afterwards.
    ZRGroupRow* added = group.get();
    rows.push_back(std::move(group));
    for (const Member& m : members) {
        std::unique_ptr<ZRGridRow> row = MakeRow(m);
        // The list owns the row and the group only gets a plain pointer. The group must be told
        // before the move, when row still holds the object.
        added->AddRow(row.get());
        rows.push_back(std::move(row));
    }
}

// What distinguishes one tuning window from another, apart from its rows.
struct Window {
    long mode;
    const char* title;
    unsigned short icon;
    unsigned long helpTopic;
};

// Returns null for a mode that has no tuning window, which callers also use as the test for "is
// this a tuning mode". The table is static, so the returned pointer stays valid.
const Window* WindowOf(long mode) {
    static constexpr Window kWindows[] = {
        {ZRTuningNodeMgr::kModeAutotune, "Autotuning", ZRImages::IDI_AUTOTUNING,
         tarvik::kHelpTopicAutotuning},
        {ZRTuningNodeMgr::kModeManualVelocity, "Manual Velocity Tuning", ZRImages::IDI_MANUAL_VELOCITY_TUNING,
         tarvik::kHelpTopicManualVelocityTuning},
        {ZRTuningNodeMgr::kModeManualPosition, "Manual Position Tuning", ZRImages::IDI_MANUAL_POSITION_TUNING,
         tarvik::kHelpTopicManualPositionTuning},
    };
    for (const Window& w : kWindows)
        if (w.mode == mode)
            return &w;
    return nullptr;
}

// Shown as the last row of both manual windows; the autotune window leaves it out.
constexpr const char* kTuningNodeMgrStepWarning =
    "WARNING -- Excessive tuning step profile values may cause uncontrolled motion.";

} // namespace

// The base class gets the block as well, while m_pTuning keeps its exact type for the getters used
// here.
ZRTuningNodeMgr::ZRTuningNodeMgr(ZRTuning* tuning, ZRTreeItem* item, ZRWorkspaceView* view)
    : TarvikBlockNodeMgr(tuning, item, view), m_pTuning(tuning) {}

// The menu is registered before SetUp names the same submenu position. The groups are filled last,
// after a possible window has been opened, which works because OpenWindow takes its rows straight
// from the tuning object and not from these groups.
void ZRTuningNodeMgr::Initialize() {
    TuningNodeMgrRegisterMenu();
    SetUp({kTuningSubMenu, "Tuning", "%s - Tuning", ZRImages::IDI_TUNING, tarvik::kHelpTopicTuning,
           tarvik::kHelpTopicTuningProps});

    // A drive found in a tuning mode gets its window back.
    if (auto* drive = Drive()) {
        ZRIndexSelection* hostMode = drive->GetHostControlMode();
        // Refreshed before it is read, so that the decision to open a window does not rest on an
        // older value.
        hostMode->Refresh(false);
        const long mode = hostMode->GetValue();
        // Other modes, such as ordinary running, have no entry in the table and open nothing.
        if (WindowOf(mode))
            OpenWindow(mode);
    }
    SetHasCommands(true);

    ZRTuning* t = m_pTuning;
    m_Properties.SetName("Tuning");
    AddGroup(m_Properties, "Velocity Regulator Gains", {t->GetP(), t->GetI(), t->GetD()}).SetCollapsed(true);
    AddGroup(m_Properties, "Position Regulator Gains",
             {t->GetKp(), t->GetKd(), t->GetKvff(), t->GetKi(), t->GetKiZone(), t->GetKaff()})
        .SetCollapsed(true);
    const ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    // Without an application object the current gains stay hidden, as they do outside engineering
    // mode.
    if (app && app->IsEngineeringMode())
        AddGroup(m_Properties, "Current Regulator Gains",
                 {t->GetKpd(), t->GetKpq(), t->GetKiq(), t->GetKid(), t->GetKe()})
            .SetCollapsed(true);
    AddGroup(m_Properties, "Low Pass Filter", {t->GetEnable(), t->GetBandwidth()}).SetCollapsed(true);

    AddGroup(m_Statuses, "Velocity Loop",
             {t->GetVelocityMotorFeedback(), t->GetVelocityError(), t->GetVelocityCommand()})
        .SetCollapsed(true);
    AddGroup(m_Statuses, "Position Loop",
             {t->GetPositionMotorFeedback(), t->GetPositionErrorPeakPlus(), t->GetPositionErrorPeakMinus(),
              t->GetPositionError(), t->GetPositionCommand()})
        .SetCollapsed(true);
    // The axis values, the axis errors and the loop gain are not shown here.
    AddGroup(m_Statuses, "Current Loop",
             {t->GetCurrentFeedback(), t->GetCurrentUPhase(), t->GetCurrentWPhase(), t->GetCurrentPeakPlus(),
              t->GetCurrentPeakMinus(), t->GetCurrentAnalogLimitInput(), t->GetCurrentCommand(),
              t->GetCurrentAverage()})
        .SetCollapsed(true);
}

// Finds the drive's node through the tree: it is the parent of this one. Returns null when the
// node is not in a tree, has no parent or sits below something other than a drive node, so callers
// have to test the result.
ZRDriveNodeMgr* ZRTuningNodeMgr::DriveNode() const {
    if (!m_pTree || !m_pNode)
        return nullptr;
    platform::ui::TreeItem parent = m_pTree->ParentItem(m_pNode);
    return parent ? dynamic_cast<ZRDriveNodeMgr*>(m_pTree->NodeOf(parent)) : nullptr;
}

// Finds the drive through the model and needs no tree, so it can succeed where DriveNode returns
// null.
ZRDrive* ZRTuningNodeMgr::Drive() const {
    return dynamic_cast<ZRDrive*>(tarvik::DriveOf(m_pTuning));
}

bool ZRTuningNodeMgr::CanClose(CSizableChildFrame* frame) {
    // The windows are the drive node's: it decides, and puts the drive back to normal.
    ZRDriveNodeMgr* drive = DriveNode();
    // With no drive node there is no mode to leave, and the frame may close.
    return drive ? drive->CanClose(frame) : true;
}

// The table is built on the first call and shared by all tuning nodes. That works because the rows
// hold no node: the lambda captures nothing and is handed the node at each call. Commands not
// found here are left to the tail table.
const platform::ui::CommandTable* ZRTuningNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<ZRTuningNodeMgr>;
    const auto run = [](ZRTuningNodeMgr& node, unsigned id) { node.DoCommand(id); };
    constexpr auto onLine = &ZRTuningNodeMgr::OnUpdateOnLine;
    // Every row except ID_START_AUTOTUNE is enabled only on line; StartAutotune makes its own
    // checks when it runs. ID_CLEAR_FAULTS and ID_ENABLE_DRIVE are handled in DoCommand but have
    // no row in this table.
    static const platform::ui::CommandTable table{
        {Row(ID_START_AUTOTUNE, run), Row(ID_AUTOTUNE_WINDOW, run, onLine),
         Row(ID_MANUAL_POSITION_TUNE, run, onLine), Row(ID_TUNING_NOT_IMPLEMENTED, run, onLine),
         Row(ID_START_TUNING, run, onLine), Row(ID_STOP_TUNING, run, onLine),
         Row(ID_MANUAL_VELOCITY_TUNE, run, onLine)},
        &TailCommands()};
    return &table;
}

void ZRTuningNodeMgr::OnUpdateOnLine(platform::ui::CommandState& state) {
    state.enabled = nodekit::IsOnLine(m_pTuning);
}

// These rows open the windows only. The rows that start and stop motion are added inside each
// window by OpenWindow.
void ZRTuningNodeMgr::BuildCommandRows(Rows& rows) {
    rows.push_back(std::make_unique<ZRCommandRow>("Autotuning...", ID_AUTOTUNE_WINDOW, this));
    rows.push_back(
        std::make_unique<ZRCommandRow>("Manual Velocity Tuning...", ID_MANUAL_VELOCITY_TUNE, this));
    rows.push_back(
        std::make_unique<ZRCommandRow>("Manual Position Tuning...", ID_MANUAL_POSITION_TUNE, this));
}

// The common end of menu commands and command rows, which are created with this node as their
// target. Unknown ids are ignored.
void ZRTuningNodeMgr::DoCommand(unsigned int id) {
    switch (id) {
    case ID_START_AUTOTUNE:
        StartAutotune();
        break;
    case ID_AUTOTUNE_WINDOW:
        OpenWindow(kModeAutotune);
        break;
    case ID_MANUAL_VELOCITY_TUNE:
        OpenWindow(kModeManualVelocity);
        break;
    case ID_MANUAL_POSITION_TUNE:
        OpenWindow(kModeManualPosition);
        break;
    case ID_START_TUNING:
        StartTuning();
        break;
    // Serves both the "Stop Autotune" and the "Stop Tuning" rows; StopTuning works out which of
    // them is meant from the open mode.
    case ID_STOP_TUNING:
        StopTuning();
        break;
    case ID_CLEAR_FAULTS:
        if (auto* drive = Drive())
            drive->ClearFaults();
        break;
    case ID_TUNING_NOT_IMPLEMENTED:
        platform::core::MessageBox("Not Implemented");
        break;
    case ID_ENABLE_DRIVE:
        OnEnableDrive();
        break;
    default:
        break;
    }
}

// Opens the window for a mode, or brings up the one already open for it. Does nothing for a mode
// without a window or when the drive node or its drive is missing. Off line only the settings are
// filled in; the service and status rows need a connected drive.
void ZRTuningNodeMgr::OpenWindow(long mode) {
    const Window* w = WindowOf(mode);
    ZRDriveNodeMgr* driveNode = DriveNode();
    ZRDrive* drive = driveNode ? driveNode->GetDrive() : nullptr;
    // The order of the tests matters: driveNode is known to be non-null once drive is, so it can
    // be used in the last one. ActivateModeWindow returning true means the window exists, and
    // filling it again would double its rows.
    if (!w || !drive || driveNode->ActivateModeWindow(mode))
        return;
    const bool onLine = nodekit::IsOnLine(m_pTuning);
    // The panes are prepared before the window is created. If creation fails, the switches have to
    // be reset below, or they would still be set when another window is opened.
    nodekit::PreparePanes(m_pTuning);
    ZRPropertiesView* view = driveNode->OpenModeWindow(mode, w->title, w->icon, this);
    if (!view) {
        nodekit::ResetPaneSwitches();
        return;
    }
    // Lives to the end of the function, so the wait cursor covers the filling of all panes.
    platform::ui::WaitCursor wait;
    if (CSizableChildFrame* frame = driveNode->GetModeFrame())
        frame->SetHelpTopic(w->helpTopic);

    ZRTuning* t = m_pTuning;
    // All three windows show these gains. The array behind the list lives as long as this
    // variable, so passing it to AddRowGroup by value is fine.
    const std::initializer_list<Member> velocityGains = {
        {Kind::Spin, t->GetP()}, {Kind::Spin, t->GetI()}, {Kind::Spin, t->GetD()}};
    if (ZRPropertiesGrid* grid = view->m_pPropertiesGrid) {
        Rows& rows = grid->GetRows();
        if (mode == kModeAutotune) {
            AddRowGroup(rows, "Autotune Settings",
                        {{Kind::Choice, t->GetMotorDirection()},
                         {Kind::Edit, t->GetMaximumDistance()},
                         {Kind::Edit, t->GetStepCurrent()}});
            AddRowGroup(rows, "Velocity Regulator Gains", velocityGains);
        } else if (mode == kModeManualVelocity) {
            AddRowGroup(rows, "Manual Velocity Tuning Settings",
                        {{Kind::Choice, t->GetMotorDirection()},
                         {Kind::Edit, t->GetVelocity()},
                         {Kind::Edit, t->GetVelocityStepTime()}});
            AddRowGroup(rows, "Velocity Regulator Gains", velocityGains);
            AddRowGroup(rows, "Low Pass Filter",
                        {{Kind::Check, t->GetEnable()}, {Kind::Edit, t->GetBandwidth()}});
        } else {
            // Only the manual position mode is left here, since WindowOf has already turned away
            // every mode outside its table. A fourth window would need a branch of its own.
            AddRowGroup(rows, "Manual Position Tuning Settings",
                        {{Kind::Choice, t->GetMotorDirection()},
                         {Kind::Edit, t->GetDistance()},
                         {Kind::Edit, t->GetPositionStepTime()}});
            // Kaff is in the node's position gains but not in this window.
            AddRowGroup(rows, "Position Regulator Gains",
                        {{Kind::Spin, t->GetKp()},
                         {Kind::Spin, t->GetKd()},
                         {Kind::Spin, t->GetKvff()},
                         {Kind::Spin, t->GetKi()},
                         {Kind::Spin, t->GetKiZone()}});
            AddRowGroup(rows, "Velocity Regulator Gains", velocityGains);
        }
        if (mode != kModeAutotune)
            rows.push_back(
                std::make_unique<ZRLabelRow>(std::make_unique<ZRStaticHeader>(kTuningNodeMgrStepWarning)));
    }

    if (onLine && view->m_pServicesGrid) {
        Rows& rows = view->m_pServicesGrid->GetRows();
        const bool autotune = mode == kModeAutotune;
        // Autotuning needs its own start command because it also executes the drive's service; the
        // manual modes only enable the drive.
        rows.push_back(std::make_unique<ZRCommandRow>(autotune ? "Start Autotune" : "Start Tuning",
                                                      autotune ? ID_START_AUTOTUNE : ID_START_TUNING, this));
        rows.push_back(
            std::make_unique<ZRCommandRow>(autotune ? "Stop Autotune" : "Stop Tuning", ID_STOP_TUNING, this,
                                           ZRCommandRow::Kind::Stop));
        rows.push_back(std::make_unique<ZRCommandRow>("Clear Faults", ID_CLEAR_FAULTS, this));
        view->m_pServicesGrid->UpdateRows();
    }
    if (onLine && view->m_pStatusGrid) {
        Rows& rows = view->m_pStatusGrid->GetRows();
        // The enabled state is shown in all three windows, and the result flags only where an
        // autotune can set them.
        std::vector<ZRBoolAttribute*> flags{drive->GetDriveEnabled()};
        if (mode == kModeAutotune) {
            flags.push_back(t->GetAutotuneComplete());
            flags.push_back(t->GetAutotuneFailed());
        }
        for (ZRBoolAttribute* flag : flags)
            rows.push_back(std::make_unique<ZRBoolRow>(flag, std::make_unique<ZRAttributeHeader>(flag)));
        view->m_pStatusGrid->UpdateRows();
    }
    if (ZRPropertiesGrid* grid = view->m_pPropertiesGrid) {
        // Rows are added straight to the grid's list, so the grid must be updated afterwards.
        // Backup follows once the rows are in place.
        grid->UpdateRows();
        grid->Backup();
    }
    SizeAndShowView(view, 0.7f, 0.7f);
}

// Checks the enable input first, then enables the drive and only then executes the service. A
// refusal therefore leaves the drive untouched.
void ZRTuningNodeMgr::StartAutotune() {
    auto* drive = Drive();
    if (!drive)
        return;
    if (!drive->IsEnableActive()) {
        platform::core::MessageBox("Drive enable input must be active to start autotuning.");
        return;
    }
    StartTuning();
    m_pTuning->GetAutotuneCommand()->Execute(true);
}

// Enables the drive and nothing more, for the manual windows and as the first step of autotuning.
// Without a device, or with one of another type, it does nothing and gives no message.
void ZRTuningNodeMgr::StartTuning() {
    if (auto* device = dynamic_cast<ZRNoxelDevice*>(m_pTuning->GetDevice()))
        device->EnableDrive();
}

void ZRTuningNodeMgr::StopTuning() {
    ZRDevice* device = m_pTuning->GetDevice();
    // A missing device is treated like an off-line one, which also protects the Disable call
    // below.
    if (!device || device->IsOffLine()) {
        platform::core::MessageBox("The Drive is Offline.");
        return;
    }
    device->Disable();
    ZRDriveNodeMgr* node = DriveNode();
    // The caption repeats the wording of the row the user pressed. Without a drive node the mode
    // is unknown and "Stop Tuning" is used.
    const char* caption = node && node->GetMode() == kModeAutotune ? "Stop Autotune" : "Stop Tuning";
    if (node)
        node->TellStopNotSent(caption);
    else
        ZRStartedMotion::ReportNotSent(m_pTuning, caption);
}
