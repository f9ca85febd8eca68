/*
 * Drives the tuning of an axis from the tree: property and status groups, position and velocity
 * tuning, and the autotune run with its own window. Menu items and buttons send the same command
 * ids, which Commands passes to DoCommand. Starts and stops are also told to the drive's storage,
 * which keeps account of motion that still owes a stop. StartAutotune checks the drive, asks the
 * user and waits in RunAutotune while a cancel box is up. The node can close or go meanwhile, so a
 * shared Run record carries that news to the running procedure.
 */
#include "quorvance/merrix/MerrixAxisNodeMgr.h"

#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRAsStringRow.h"
#include "kitbase/ui/ZRAttributeHeader.h"
#include "kitbase/ui/ZRBoolEditRow.h"
#include "kitbase/ui/ZRCancelDlg.h"
#include "kitbase/ui/ZRChoiceRow.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZREditRow.h"
#include "kitbase/ui/ZRGroupRow.h"
#include "kitbase/ui/ZRLabelRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "kitbase/ui/ZRStaticHeader.h"
#include "platform/core/Clock.h"
#include "platform/core/Modal.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/merrix/MerrixAxis.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/PyrraStorage.h"
#include "quorvance/merrix/ZRIRegMerrix.h"
#include "quorvance/merrix/ZRMotorMerrix.h"
#include "quorvance/merrix/ZRPRegMerrix.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/merrix/ZRVRegMerrix.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/shell/ZRDriveNodeCommands.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRNodeKit.h"
#include "quorvance/shell/ZRQuorvanceApp.h"
#include "quorvance/shell/ZRStartedMotion.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

using namespace merrix;
using namespace platform::ui::ids;
using platform::core::IDYES;

namespace {

// Also the key of the Autotuning window: the node finds and activates it by this icon.
constexpr unsigned short kAutotuningIcon = ZRImages::IDI_AUTOTUNING;
// Compared with the state text of both tunings and of the autotune, so it must match the
// attributes' wording exactly.
constexpr const char* kRunning = "Running";
constexpr const char* kMerrixAxisNodeMgrStepWarning =
    "WARNING -- Excessive tuning step profile values may cause uncontrolled motion.";
constexpr const char* kStopTuningQuestion =
    "The controller is currently in a tuning state.\nWould you like to stop it?";
constexpr const char* kAutotuneQuestion =
    "Autotuning process will move the motor. Are you sure you want to continue?";

// Groups take their members in this order. The property and autotuning groups share the lists,
// while the Autotuning window orders the velocity gains itself.
constexpr int32_t kMerrixAxisNodeMgrVelocityGains[] = {vreg::kP,         vreg::kI,          vreg::kFF,
                                      vreg::kBandwidth, vreg::kUpperLimit, vreg::kLowerLimit};
constexpr int32_t kMerrixAxisNodeMgrPositionGains[] = {preg::kKp, preg::kKpz,    preg::kKpzZone,
                                      preg::kKi, preg::kKiZone, preg::kKff};

void MerrixAxisNodeMgrRegisterMenu() {
    using platform::ui::MenuItem;
    constexpr int position = MerrixAxisNodeMgr::kMenuPosition;
    // Later axis nodes find the entry made by the first and leave it alone.
    if (platform::ui::HasSubMenu(online::kRootMenu, position))
        return;
    platform::ui::RegisterSubMenu(
        online::kRootMenu, position,
        MenuItem("Tuning", {MenuItem(ID_PROPERTIES, "Properties..."),
                            MenuItem("Commands", {MenuItem(ID_START_POSITION_TUNING, "Start Position Tuning"),
                                                  MenuItem::Stop(ID_STOP_POSITION_TUNING, "Stop Position Tuning"),
                                                  MenuItem(ID_START_VELOCITY_TUNING, "Start Velocity Tuning"),
                                                  MenuItem::Stop(ID_STOP_VELOCITY_TUNING, "Stop Velocity Tuning"),
                                                  MenuItem(ID_MERRIX_AUTOTUNING, "Autotuning ...")})}));
}

// Keeps one entry per id, null for a missing block. Callers test each entry before use, so an
// absent attribute leaves no row instead of failing.
std::vector<ZRAttribute*> Members(MerrixBlock* block, std::initializer_list<int32_t> ids) {
    std::vector<ZRAttribute*> members;
    for (int32_t id : ids)
        members.push_back(block ? block->GetAttribute(id) : nullptr);
    return members;
}

ZRPropertyGroup& MerrixAxisNodeMgrAddGroup(ZRPropertyGroup& parent, const char* name,
                          const std::vector<ZRAttribute*>& members) {
    ZRPropertyGroup& group = nodekit::AddSubGroup(parent, name, {});
    for (ZRAttribute* member : members)
        if (member)
            group.AddProperty(member);
    return group;
}

std::vector<ZRAttribute*> Gains(MerrixBlock* block, std::span<const int32_t> ids) {
    std::vector<ZRAttribute*> members;
    for (int32_t id : ids)
        members.push_back(block ? block->GetAttribute(id) : nullptr);
    return members;
}

bool IsRunning(MerrixBlock* regulator, int32_t stateId) {
    // A missing regulator or state attribute counts as not running. No refresh is asked for here.
    ZRAttribute* state = regulator ? regulator->GetAttribute(stateId) : nullptr;
    return state && state->GetAsString() == kRunning;
}

// Member rows of a group row; the grid owns both.
class GroupRows {
public:
    GroupRows(std::list<std::unique_ptr<ZRGridRow>>& rows, const std::string& caption) : m_Rows(rows) {
        auto group = std::make_unique<ZRGroupRow>(std::make_unique<ZRStaticHeader>(caption));
        // Taken before the row moves into the list, since Add still needs to reach the group once
        // the list owns it.
        m_pGroup = group.get();
        rows.push_back(std::move(group));
    }
    void Add(std::unique_ptr<ZRGridRow> row) {
        // The group gets the plain pointer while row still holds the object; after the move below
        // row is empty.
        m_pGroup->AddRow(row.get());
        m_Rows.push_back(std::move(row));
    }

private:
    // This refers to the grid's own list, so a GroupRows must not outlive the grid.
    std::list<std::unique_ptr<ZRGridRow>>& m_Rows;
    ZRGroupRow* m_pGroup;
};

bool Supported(ZRAttribute* attribute) {
    return attribute && attribute->IsSupported();
}

// Disables the main window for a run and enables it again however the run ends.
class MainWindowOff {
public:
    MainWindowOff() {
        ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
        // Null without an application or a main window; nothing is then disabled, and the cancel
        // box gets a null parent.
        m_pMain = app ? app->GetMainWindow() : nullptr;
        if (m_pMain)
            m_pMain->setEnabled(false);
    }
    ~MainWindowOff() {
        if (m_pMain)
            m_pMain->setEnabled(true);
    }
    // A copy would enable the window when it was destroyed, while the run still needed it off.
    MainWindowOff(const MainWindowOff&) = delete;
    MainWindowOff& operator=(const MainWindowOff&) = delete;
    QWidget* Window() const { return m_pMain; }

private:
    QWidget* m_pMain;
};

} // namespace

MerrixAxisNodeMgr::MerrixAxisNodeMgr(MerrixAxis* axis, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZRNodeMgr(item, axis, view), m_pAxis(axis) {}

MerrixAxisNodeMgr::~MerrixAxisNodeMgr() {
    // The run may still be on the stack below this destructor. It holds its own share of the
    // record, so it can read both flags after the node is gone.
    if (m_pRun) {
        m_pRun->cancelled = true;
        m_pRun->nodeGone = true;
    }
}

std::unique_ptr<ZRNodeMgr> MerrixAxisNodeMgr::Make(ZRObject* object, ZRTreeItem* item,
                                                   ZRWorkspaceView* view) {
    // An object that is not a Merrix axis, or null, gets no node.
    auto* axis = dynamic_cast<MerrixAxis*>(object);
    return axis ? std::make_unique<MerrixAxisNodeMgr>(axis, item, view) : nullptr;
}

bool MerrixAxisNodeMgr::IsOnLine() const {
    return nodekit::IsOnLine(m_pAxis);
}

// ---- Set-up

void MerrixAxisNodeMgr::Initialize() {
    if (!m_pAxis)
        return;
    MerrixAxisNodeMgrRegisterMenu();
    SetMenu(online::kRootMenu, kMenuPosition);
    ZRObject* drive = m_pAxis->GetParent();
    // The drive's name attribute fills the %s; an axis without a parent passes null for it.
    SetViewTitle("%s - Tuning", drive ? &drive->GetName() : nullptr);
    SetIconID(ZRImages::IDI_TUNING);
    SetHelpTopic(kHelpTopicMerrixTuning);
    SetPropsHelpTopic(kHelpTopicMerrixTuningProps);
    SetHasCommands(true);
    BuildGroups();
}

void MerrixAxisNodeMgr::BuildGroups() {
    ZRPRegMerrix* p = m_pAxis->GetPReg();
    ZRVRegMerrix* v = m_pAxis->GetVReg();
    ZRIRegMerrix* i = m_pAxis->GetIReg();

    m_Properties.SetName("Tuning");
    // The gain attributes are added here and again under Autotuning below, so both places show the
    // same objects and not copies of their values.
    MerrixAxisNodeMgrAddGroup(m_Properties, "Velocity Regulator Gains",
                              Gains(v, kMerrixAxisNodeMgrVelocityGains))
        .SetCollapsed(true);
    MerrixAxisNodeMgrAddGroup(m_Properties, "Position Regulator Gains",
                              Gains(p, kMerrixAxisNodeMgrPositionGains))
        .SetCollapsed(true);
    MerrixAxisNodeMgrAddGroup(m_Properties, "Velocity Tuning Setup",
             Members(v, {vreg::kTuningDirection, vreg::kPeriod, vreg::kStepSize}))
        .SetCollapsed(true);
    MerrixAxisNodeMgrAddGroup(m_Properties, "Position Tuning Setup",
             Members(p, {preg::kTuningDirection, preg::kPeriod, preg::kStepSize}))
        .SetCollapsed(true);

    m_Statuses.SetName("Tuning");
    // Points at a group inside m_Statuses and is good only as long as that group stays there.
    m_pVelocityLoop =
        &MerrixAxisNodeMgrAddGroup(m_Statuses, "Velocity Loop",
                  Members(v, {vreg::kCommandVelocity, vreg::kCommandAcceleration, vreg::kFeedbackVelocity,
                              vreg::kError, vreg::kErrorSum, vreg::kOutput, vreg::kTuningState}));
    m_pPositionLoop =
        &MerrixAxisNodeMgrAddGroup(m_Statuses, "Position Loop",
                  Members(p, {preg::kCommandPosition, preg::kCommandVelocity, preg::kCommandAcceleration,
                              preg::kFeedbackPosition, preg::kError, preg::kErrorSum, preg::kOutput,
                              preg::kTuningState, preg::kCommandOffset, preg::kFeedbackOffset}));

    m_Autotuning.SetName("Autotuning");
    for (ZRAttribute* a : Members(v, {vreg::kAutotuningState, vreg::kTotalInertia, vreg::kTotalMotionMass}))
        if (a)
            m_Autotuning.AddProperty(a);
    MerrixAxisNodeMgrAddGroup(m_Autotuning, "Velocity Regulator Gains",
                              Gains(v, kMerrixAxisNodeMgrVelocityGains))
        .SetCollapsed(true);
    MerrixAxisNodeMgrAddGroup(m_Autotuning, "Position Regulator Gains",
                              Gains(p, kMerrixAxisNodeMgrPositionGains))
        .SetCollapsed(true);

    // Kept as a group of its own outside m_Statuses, so the current loop's values are not among
    // the statuses built above.
    m_pCurrentLoop = std::make_unique<ZRPropertyGroup>();
    m_pCurrentLoop->SetName("Current Loop");
    for (ZRAttribute* a :
         Members(i, {creg::kUserCurrentFault, creg::kUserCurrentFaultEnable, creg::kAverageCurrent,
                     creg::kTorqueCommand, creg::kTorqueError, creg::kTorqueFeedback, creg::kTorqueOutput}))
        if (a)
            m_pCurrentLoop->AddProperty(a);
}

ZRModelDoc* MerrixAxisNodeMgr::BuildPropsDoc() {
    return nodekit::NewPropsDoc();
}

void MerrixAxisNodeMgr::DefaultAction() {
    ShowProperties();
}

void MerrixAxisNodeMgr::BuildPropertyRows(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    // The base's rows come first, which leaves the step warning as the last row of the grid.
    ZRNodeMgr::BuildPropertyRows(rows);
    rows.push_back(
        std::make_unique<ZRLabelRow>(std::make_unique<ZRStaticHeader>(kMerrixAxisNodeMgrStepWarning)));
}

void MerrixAxisNodeMgr::BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    const std::pair<const char*, unsigned> tuning[] = {
        {"Start Velocity Tuning", ID_START_VELOCITY_TUNING},
        {"Stop Velocity Tuning", ID_STOP_VELOCITY_TUNING},
        {"Start Position Tuning", ID_START_POSITION_TUNING},
        {"Stop Position Tuning", ID_STOP_POSITION_TUNING},
    };
    // The rows carry the same ids as the menu, so a button and its menu item end in the same case
    // of DoCommand.
    for (const auto& [caption, id] : tuning)
        rows.push_back(std::make_unique<ZRCommandRow>(
            caption, id, this,
            id == ID_STOP_VELOCITY_TUNING || id == ID_STOP_POSITION_TUNING ? ZRCommandRow::Kind::Stop
                                                                            : ZRCommandRow::Kind::Plain));
    // The axis offers this service from a certain object version on; an older drive gets no button
    // for it.
    ZRCommand* autotune = m_pAxis ? m_pAxis->FindCommand(axis::kAutotune) : nullptr;
    if (autotune && autotune->IsSupported())
        rows.push_back(std::make_unique<ZRCommandRow>("Autotuning...", ID_MERRIX_AUTOTUNING, this));
}

std::unique_ptr<ZRPropertyGroup> MerrixAxisNodeMgr::BuildMonitorGroup() {
    return CreateMonitorGroup(&m_Autotuning);
}

// ---- Commands

const platform::ui::CommandTable* MerrixAxisNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<MerrixAxisNodeMgr>;
    // The lambda captures nothing and is handed its node on each call, which lets the static table
    // below serve different nodes.
    const auto run = [](MerrixAxisNodeMgr& node, unsigned id) { node.DoCommand(id); };
    const auto onLine = &MerrixAxisNodeMgr::OnUpdateOnLine;
    // The four tuning commands are greyed while the drive is off line. The other three have no
    // such check here; StartAutotune tests for it itself and tells the user.
    static const platform::ui::CommandTable table{
        {Row(ID_START_POSITION_TUNING, run, onLine), Row(ID_STOP_POSITION_TUNING, run, onLine),
         Row(ID_START_VELOCITY_TUNING, run, onLine), Row(ID_STOP_VELOCITY_TUNING, run, onLine),
         Row(ID_CLEAR_FAULTS, run), Row(ID_START_AUTOTUNE, run), Row(ID_MERRIX_AUTOTUNING, run)},
        &TailCommands()};
    return &table;
}

void MerrixAxisNodeMgr::OnUpdateOnLine(platform::ui::CommandState& state) {
    state.enabled = IsOnLine();
}

void MerrixAxisNodeMgr::DoCommand(unsigned int id) {
    if (!m_pAxis)
        return;
    switch (id) {
    case ID_START_POSITION_TUNING:
        StartTuning(m_pAxis->GetPReg(), preg::kStartTuning, preg::kStopTuning);
        break;
    case ID_STOP_POSITION_TUNING:
        // A stop that did not go out is reported, because the motor may still be moving and the
        // user must know.
        if (!StopTuning(m_pAxis->GetPReg(), preg::kStopTuning))
            ZRStartedMotion::ReportNotSent(m_pAxis, "Stop Position Tuning");
        break;
    case ID_START_VELOCITY_TUNING:
        StartTuning(m_pAxis->GetVReg(), vreg::kStartTuning, vreg::kStopTuning);
        break;
    case ID_STOP_VELOCITY_TUNING:
        if (!StopTuning(m_pAxis->GetVReg(), vreg::kStopTuning))
            ZRStartedMotion::ReportNotSent(m_pAxis, "Stop Velocity Tuning");
        break;
    case ID_CLEAR_FAULTS:
        // A parent that is not a ZRPyrra, or one without the command, makes this a quiet no-op.
        if (auto* drive = dynamic_cast<ZRPyrra*>(m_pAxis->GetParent()))
            if (ZRCommand* clear = drive->GetClearFaultsCommand())
                clear->Execute(true);
        break;
    case ID_START_AUTOTUNE:
        StartAutotune();
        break;
    case ID_MERRIX_AUTOTUNING:
        OpenAutotuningWindow();
        break;
    default:
        break;
    }
}

// False covers a null regulator, a block without the service and a command that failed, so callers
// need just one test.
bool MerrixAxisNodeMgr::RunRegulatorCommand(ZRObject* regulator, int32_t service) {
    auto* block = dynamic_cast<MerrixBlock*>(regulator);
    ZRCommand* command = block ? block->FindCommand(service) : nullptr;
    return command && command->Execute(true);
}

PyrraStorage* MerrixAxisNodeMgr::Storage() const {
    // Null when there is no device, when it is off line, or when its storage is of another kind;
    // motion is then not accounted for.
    ZRDevice* device = m_pAxis ? m_pAxis->GetDevice() : nullptr;
    return device && !device->IsOffLine() ? dynamic_cast<PyrraStorage*>(device->GetStorage()) : nullptr;
}

void MerrixAxisNodeMgr::StartTuning(ZRObject* regulator, int32_t start, int32_t stop) {
    // A tuning steps the motor until it is stopped: the drive's storage owns whether it may be
    // moving, so a box or its loss stops it.
    PyrraStorage* storage = Storage();
    // No tuning goes after a stop the user gave since asking for it.
    std::optional<ZROnLineStorage::Start> asked;
    if (storage) {
        // The object is declared outside this block so that it lives until the start command below
        // has been sent.
        asked.emplace(*storage);
        if (asked->Yielded())
            return;
    }
    // Recorded before the command goes out, so a start that reaches the drive but whose answer is
    // lost still owes its stop. A broken storage is given no such record.
    if (storage && regulator && !storage->IsBroken())
        storage->MotionStarts(regulator->GetClass(), regulator->GetInstance(), stop);
    RunRegulatorCommand(regulator, start);
}

bool MerrixAxisNodeMgr::StopTuning(ZRObject* regulator, int32_t stop) {
    PyrraStorage* storage = Storage();
    // Read before the stop is sent and passed on afterwards, so the storage can set a motion begun
    // in between apart from the one being stopped.
    const uint64_t moves = storage ? storage->GetMoves() : 0;
    // Also the null check for the regulator: a null one fails here, before it is used below. After
    // a failure the storage keeps the motion as owed.
    if (!RunRegulatorCommand(regulator, stop))
        return false;
    if (storage)
        storage->MotionEnded(regulator->GetClass(), regulator->GetInstance(), stop, moves);
    return true;
}

// ---- Closing

bool MerrixAxisNodeMgr::CanClose(CSizableChildFrame* frame) {
    // A window of the node going while an autotune runs ends the run: the drive stops and is disabled.
    if (m_pRun)
        m_pRun->cancelled = true;
    if (m_pAxis) {
        for (auto [regulator, state] :
             {std::pair<MerrixBlock*, int32_t>{m_pAxis->GetPReg(), preg::kTuningState},
              std::pair<MerrixBlock*, int32_t>{m_pAxis->GetVReg(), vreg::kTuningState}}) {
            if (!regulator)
                continue;
            // A tuning the program started is stopped without asking: any box would stop it first.
            PyrraStorage* storage = Storage();
            if (storage && storage->OwesMotionStop(regulator->GetClass(), regulator->GetInstance(),
                                                   preg::kStopTuning)) {
                StopTuning(regulator, preg::kStopTuning);
                continue;
            }
            // What is left is a tuning the storage does not owe a stop for, perhaps started
            // elsewhere, so the user decides. State value 1 is the one that brings up the
            // question.
            auto* selection = dynamic_cast<ZRIndexSelection*>(regulator->GetAttribute(state));
            if (!selection || selection->GetValue() != 1)
                continue;
            if (platform::core::MessageBox(kStopTuningQuestion, {},
                                           platform::core::MB_YESNO | platform::core::MB_ICONQUESTION) ==
                IDYES)
                StopTuning(regulator, preg::kStopTuning);
        }
    }
    // The answer to the question does not hold the window open: after No the tuning goes on and
    // the base alone decides about closing.
    return ZRNodeMgr::CanClose(frame);
}

// ---- The "Autotuning" window

ZRPropertiesView* MerrixAxisNodeMgr::GetAutotuningView() const {
    // FindIcon sets the index when it finds the window; the -1 is never used as one.
    int index = -1;
    return FindIcon(kAutotuningIcon, index) ? GetPropsView(index) : nullptr;
}

CSizableChildFrame* MerrixAxisNodeMgr::GetAutotuningFrame() const {
    int index = -1;
    return FindIcon(kAutotuningIcon, index) ? GetPropsFrame(index) : nullptr;
}

void MerrixAxisNodeMgr::OpenAutotuningWindow() {
    // An index of 0 or more means the window was already open and has been activated, so a second
    // is never built.
    if (!m_pAxis || nodekit::ActivatePropsWindow(*this, kAutotuningIcon) >= 0)
        return;
    platform::ui::WaitCursor wait;
    nodekit::ResetPaneSwitches(); // properties, status and services
    ZRPropertiesView* view = nodekit::TakePropsView(nodekit::NewPropsDoc());
    if (!view)
        return;
    ZRObject* drive = m_pAxis->GetParent();
    AddPropsView(view, kAutotuningIcon, "%s - Autotuning", drive ? &drive->GetName() : nullptr);
    // The frame is looked up by icon, so this has to follow AddPropsView, which registers the view
    // under it.
    if (CSizableChildFrame* frame = GetAutotuningFrame()) {
        frame->SetController(this);
        frame->SetHelpTopic(kHelpTopicMerrixAutotuning);
    }
    // Taken once, so the settings and status grids of the new window agree on whether the drive is
    // reachable.
    const bool offLine = !IsOnLine();
    ZRVRegMerrix* v = m_pAxis->GetVReg();
    ZRPRegMerrix* p = m_pAxis->GetPReg();
    auto* pyrra = dynamic_cast<ZRPyrra*>(drive);
    ZRMotorMerrix* motor = pyrra ? pyrra->GetMotor() : nullptr;

    if (ZRPropertiesGrid* grid = view->m_pPropertiesGrid) {
        grid->SetOffLine(offLine);
        GroupRows settings(grid->GetRows(), "Autotune Settings");
        // The cast gives null for an attribute that is missing or not a selection, and Supported
        // turns null away, so such a row is left out.
        if (auto* direction = dynamic_cast<ZRIndexSelection*>(v->GetAttribute(vreg::kAutotuningDirection));
            Supported(direction))
            settings.Add(
                std::make_unique<ZRChoiceRow>(direction, std::make_unique<ZRAttributeHeader>(direction)));
        for (int32_t id : {vreg::kMaximumDistance, vreg::kMaximumVelocity, vreg::kStepCurrent})
            if (ZRAttribute* a = v->GetAttribute(id); Supported(a))
                settings.Add(std::make_unique<ZREditRow>(a, std::make_unique<ZRAttributeHeader>(a)));
        // These settings have no attribute id and are found by their names in the axis's table; a
        // name changed there would silently drop the row here.
        for (const char* name : {"Bandwidth Filter", "Velocity IGain"})
            if (auto* a = dynamic_cast<ZRBoolAttribute*>(m_pAxis->Find(name)); Supported(a))
                settings.Add(std::make_unique<ZRBoolEditRow>(a, std::make_unique<ZRAttributeHeader>(a)));
        if (ZRAttribute* response = m_pAxis->Find("Response"); Supported(response))
            settings.Add(
                std::make_unique<ZREditRow>(response, std::make_unique<ZRAttributeHeader>(response)));
        // The rows are shown first and backed up after, so the backup is taken with the settings
        // in place.
        grid->UpdateRows();
        grid->Backup();
    }
    if (ZRServicesGrid* services = view->m_pServicesGrid) {
        services->GetRows().push_back(
            std::make_unique<ZRCommandRow>("Start Autotune", ID_START_AUTOTUNE, this));
        services->GetRows().push_back(std::make_unique<ZRCommandRow>("Clear Faults", ID_CLEAR_FAULTS, this));
        services->UpdateRows();
    }
    if (ZRPropertiesGrid* grid = view->m_pStatusGrid) {
        grid->SetOffLine(offLine);
        auto& rows = grid->GetRows();
        // Inertia and moving mass come from the motor here; without one, the autotuning state
        // stands alone.
        for (ZRAttribute* a :
             {v->GetAttribute(vreg::kAutotuningState), motor ? motor->GetTotalInertia() : nullptr,
              motor ? motor->GetTotalMovingMass() : nullptr})
            if (Supported(a))
                rows.push_back(std::make_unique<ZRAsStringRow>(a, std::make_unique<ZRAttributeHeader>(a)));
        const struct {
            const char* caption;
            MerrixBlock* regulator;
            std::vector<int32_t> ids;
        } gains[] = {
            {"Velocity Regulator Gains ",
             v,
             {vreg::kP, vreg::kI, vreg::kFF, vreg::kBandwidth, vreg::kLowerLimit, vreg::kUpperLimit}},
            {"Position Regulator Gains ",
             p,
             {std::begin(kMerrixAxisNodeMgrPositionGains), std::end(kMerrixAxisNodeMgrPositionGains)}},
        };
        for (const auto& group : gains) {
            // A new group header is pushed for each regulator, and the members that follow go into
            // the same list behind it.
            GroupRows members(rows, group.caption);
            for (int32_t id : group.ids)
                if (ZRAttribute* a = group.regulator->GetAttribute(id); Supported(a))
                    members.Add(std::make_unique<ZRAsStringRow>(a, std::make_unique<ZRAttributeHeader>(a)));
        }
        grid->UpdateRows();
    }
    if (view->m_pPropertiesGrid)
        view->m_pPropertiesGrid->setFocus();
    SizeAndShowView(view, 0.7f, 0.7f);
}

// ---- The autotune procedure

void MerrixAxisNodeMgr::StartAutotune() {
    // One run at a time: the box's pumping must not start a second.
    if (!m_pAxis || m_pRun)
        return;
    // A drive without a device is treated as off line.
    ZRDevice* device = m_pAxis->GetDevice();
    if (!device || device->IsOffLine()) {
        platform::core::MessageBox("Drive is offline");
        return;
    }
    // Both manual tunings are ruled out first, since they and the autotune would command the same
    // motor.
    if (IsRunning(m_pAxis->GetPReg(), preg::kTuningState)) {
        platform::core::MessageBox("Can not start Autotuning. Position Tuning is in progress.");
        return;
    }
    if (IsRunning(m_pAxis->GetVReg(), vreg::kTuningState)) {
        platform::core::MessageBox("Can not start Autotuning. Velocity Tuning is in progress.");
        return;
    }
    auto* drive = dynamic_cast<ZRPyrra*>(m_pAxis->GetParent());
    // The fault is read afresh, as one shown earlier may have been cleared or a new one raised.
    // Without a Fault attribute the check is passed over.
    if (ZRAttribute* fault = drive ? drive->Find("Fault") : nullptr) {
        fault->Refresh(false);
        if (fault->GetAsString() != "None") {
            platform::core::MessageBox(
                "The drive is faulted. You must clear the fault condition before starting autotuning.");
            return;
        }
    }
    // This comes after the checks, so the user is not asked about a run that could not start, and
    // before the enable, so declining leaves the drive as it was.
    if (platform::core::MessageBox(kAutotuneQuestion, {},
                                   platform::core::MB_YESNO | platform::core::MB_ICONQUESTION) != IDYES)
        return;
    // Whether the enable took is the drive's business: the run's services answer for it.
    if (!device->IsEnabled())
        device->ToggleEnabled();

    auto run = std::make_shared<Run>();
    // From here on a second start is turned away, and CanClose and the destructor can reach the
    // run through this member. The local pointer keeps the record alive if the node goes.
    m_pRun = run;
    MerrixAxis& axis = *m_pAxis;
    bool done = false;
    {
        // Declared before the box, so the box is destroyed first and the main window is enabled
        // last.
        MainWindowOff off;
        ZRCancelDlg box("Autotuning is in progress", "Quorvance", off.Window());
        box.Create();
        // A window of its own: the disabled main window must not take its Cancel along.
        box.setEnabled(true);
        done = RunAutotune(axis, *device, box, *run);
        // A run the user cancelled comes back as true, so this message is kept for services that
        // failed.
        if (!done)
            platform::core::MessageBox(kAutotuneAborted);
        box.DestroyWindow();
    }
    // A destroyed node has taken m_pRun with it, and resetting it would write to freed memory; the
    // flag is read from the local record instead.
    if (!run->nodeGone)
        m_pRun.reset();
}

// Works on its arguments and not on members, as the node may be destroyed while this waits. The
// answer is false when a service or a read fails, and true after a completed or cancelled run.
bool MerrixAxisNodeMgr::RunAutotune(MerrixAxis& axis, ZRDevice& device, ZRCancelDlg& box, const Run& run) {
    ZRVRegMerrix* v = axis.GetVReg();
    ZRCommand* autotune = axis.FindCommand(axis::kAutotune);
    auto* state = dynamic_cast<ZRIndexSelection*>(v->GetAttribute(vreg::kAutotuningState));
    // Joins the box's Cancel button with the flag set when a window of the node closes or the node
    // goes.
    const auto cancelled = [&] { return box.Cancel() != 0 || run.cancelled; };
    const auto execute = [v](int32_t service) {
        ZRCommand* command = v->FindCommand(service);
        return command && command->Execute(true);
    };
    bool started = false;
    // A run that went out and then failed is stopped too: the motor must not go on moving once the
    // box is gone.
    const auto fail = [&] {
        // A completed autotune has nothing left to abort, so one that fails while being accepted
        // just has the drive disabled. Before started is set, neither service is sent.
        if (started && state->GetAsString() != "Complete")
            if (ZRCommand* abort = v->FindCommand(vreg::kAutotuneAbort))
                abort->Execute(false);
        if (started && device.IsEnabled())
            device.Disable();
        return false;
    };
    // Both are used without further checks below, fail included, so a missing one ends the run
    // before anything is sent.
    if (!autotune || !state)
        return false;
    // Eight bytes is the length GetAutotuneData gives, here with response and flags at 0; the
    // user's settings follow once the run is complete. A cancel skips these steps without
    // returning, so the run still gets to the abort and disable at the end.
    if (!cancelled() && !autotune->Execute(std::vector<uint8_t>(8, 0), true))
        return fail();
    if (!cancelled() && !execute(vreg::kAutotunePrepare))
        return fail();
    if (!cancelled()) {
        // Set before the start is sent: if the command fails after reaching the drive, fail still
        // aborts and disables.
        started = true;
        if (!execute(vreg::kAutotuneStart))
            return fail();
    }
    // The loop tests the text before its own refresh, so without this read a state left from
    // before the start would end the wait at once.
    if (!state->Refresh(false))
        return fail();
    // Waits for the drive to leave the running state or for a cancel. A failed read ends the run,
    // since the motor would otherwise move with nobody watching its state.
    while (!cancelled() && state->GetAsString() == kRunning) {
        if (!state->Refresh(false))
            return fail();
        // Gives up the processor between reads instead of polling flat out.
        platform::core::Sleep(1);
    }
    if (state->GetAsString() == "Complete") {
        // The gains are accepted first and the settings sent second; if the accept fails, the
        // settings are not sent.
        if (!execute(vreg::kAutotuneAccept) || !autotune->Execute(axis.GetAutotuneData(), true))
            return fail();
    }
    // Still running at this point means the wait was cancelled, so the motor has to be told to
    // stop.
    if (state->GetAsString() == kRunning)
        if (ZRCommand* abort = v->FindCommand(vreg::kAutotuneAbort))
            abort->Execute(true);
    // The drive ends up disabled after completion and after a cancel alike, even if it was enabled
    // before the run.
    if (device.IsEnabled())
        device.Disable();
    return true;
}
