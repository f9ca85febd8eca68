/*
 * Runs the tree node of a Zelna drive. Constant tables describe its property groups, statuses,
 * monitor tree and command rows, and reach StxNodeMgr through one Shape; the methods add the menu,
 * the commands, the setup wizard and jogging. Jogging turns on m_JogState: DoCommand2 receives the
 * button phases and calls SetJogState, StartHold or StopJog, and JogStep turns a state into a
 * drive command. Closing the panel sets the state back to disabled and, if the drive can be
 * reached, sends servo off.
 */
#include "quorvance/zelna/ZelnaNodeMgr.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Hold.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/Menu.h"
#include "quorvance/online/OnlineCommands.h"
#include "quorvance/shell/QuorvanceTypeIds.h"
#include "quorvance/shell/ZRDriveNodeCommands.h"
#include "quorvance/shell/ZRMonitor.h"
#include "quorvance/shell/ZRNodeKit.h"
#include "quorvance/shell/ZRQuorvanceApp.h"
#include "quorvance/shell/ZRStartedMotion.h"
#include "quorvance/stx/StxIds.h"
#include "quorvance/zelna/ZelnaAnalog.h"
#include "quorvance/zelna/ZelnaCommand.h"
#include "quorvance/zelna/ZelnaCommands.h"
#include "quorvance/zelna/ZelnaDigIn.h"
#include "quorvance/zelna/ZelnaDigOut.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "quorvance/zelna/ZelnaIds.h"
#include "quorvance/zelna/ZelnaWizard.h"
#include "quorvance/zelna/ZelnaWizardAutoMotor.h"
#include "quorvance/zelna/ZelnaWizardAutotune.h"
#include "quorvance/zelna/ZelnaWizardFinish.h"
#include "quorvance/zelna/ZelnaWizardInputs.h"
#include "quorvance/zelna/ZelnaWizardMode.h"
#include "quorvance/zelna/ZelnaWizardMotor.h"
#include "quorvance/zelna/ZelnaWizardPresets.h"
#include "quorvance/zelna/ZelnaWizardReset.h"
#include "quorvance/zelna/ZelnaWizardSelect.h"
#include "quorvance/zelna/ZelnaWizardValue.h"

using namespace platform::ui::ids;

namespace {

constexpr unsigned long kZelnaNodeMgrHelpTopic = zelna::kHelpNodeDrive;
constexpr unsigned long kZelnaNodeMgrPropsHelpTopic = zelna::kHelpPropsDrive;
constexpr int kZelnaNodeMgrReportHelpId = zelna::kHelpViewDriveReport;

using namespace zelna;

constexpr StxNodeMgr::TopRow kZelnaNodeMgrTopRows[] = {
    {"AC Line Loss Check"},   {"Auto Motor Iden", true}, {"Motor Model", true},
    {"Command Polarity"},     {"Displayed Units"},       {"Operation Modes (Main/Override)"},
    {"Initial Current Bias"},
};

// The rows are found by name. "Acceleration" and "Deceleration" are also tested by text in
// GroupMember, so renaming them here must go with a change there.
const StxNodeMgr::Group kZelnaNodeMgrGroups[] = {
    {"Velocity Limits", {"Velocity Limit Mode", "Manual Velocity limit"}},
    {"Acceleration Limits",
     {"Acceleration Limits", "Acceleration", "Acceleration Time to Max Speed", "Deceleration",
      "Deceleration Time to Max Speed", "S-Curve Time"}},
    {"Communications",
     {"Drive Address", "Baudrate", "Frame Format", "Protocol", "Communication Method",
      "MODBUS Run Function Control", "MODBUS Input Function Control"}},
    {"Current Limits", {"Positive Internal", "Negative Internal", "Positive External", "Negative External"}},
    {"Position Limits",
     {"Enable Software Limits", "Positive Software Limit", "Negative Software Limit",
      "Positive Decel Distance", "Negative Decel Distance"}},
    {"Speed Functions", {"Speed Window", "Up to Speed", "Zero Clamp"}},
    {"Position Functions", {"In Position Size", "Near Position Size"}},
    {"Motor Encoder Units",
     {"Position Label", "Position Scale", "Velocity Label", "Velocity Scale", "Acceleration Label",
      "Acceleration Scale"}},
    {"Stopping Functions",
     {"Over Travel Stop Method", "Maximum Stopping Current", "Fault and Disable Braking", "Disable Delay",
      "Braking Application Speed"}},
    {"Auxiliary Function Selection 1", {"Velocity Observer", "Emergency Stop Input"}},
};

constexpr const char* kZelnaNodeMgrStatuses[] = {
    "Current Operating Mode", "Within Speed Window", "Up to Speed",
    "Fault/Warning",          "Positive Overtravel", "Negative Overtravel"};

// Makes the Pick for one ZelnaAnalog value. The getter is a template argument, so each one yields
// its own function pointer, known at compile time and usable in the table below.
template <auto Getter> constexpr StxNodeMgr::Pick kZelnaNodeMgrAnalog = &StxNodeMgr::One<ZelnaAnalog, Getter>;
// A row has either an attribute name or, where the name is null, a Pick function that supplies the
// attributes. "Mode Configuration" has no rows of its own, only nested groups.
const StxNodeMgr::MonitorGroup kZelnaNodeMgrMonitor[] = {
    {"Drive Status",
     {{kAnalogInType, nullptr, kZelnaNodeMgrAnalog<&ZelnaAnalog::GetVelocityCommand>},
      {kAnalogInType, nullptr, kZelnaNodeMgrAnalog<&ZelnaAnalog::GetCurrentCommand>},
      {0, "Bus Voltage"},
      {0, "Enabled"},
      {0, "Commutation Angle"},
      {0, "Mechanical Angle"},
      {0, "Absolute Rotations"},
      {0, "Fault/Warning"},
      {kServiceInfoType, "Firmware Version"},
      {kMotorType, "Motor Temperature"},
      {0, "Current Operating Mode"},
      {0, "Drive Utilization"},
      {0, "Brake State"}}},
    {"Position Signals",
     {{kTuningType, nullptr, &StxNodeMgr::TuningPositions},
      {0, "Position Command Count Frequency"},
      {0, "Negative Overtravel"},
      {0, "Positive Overtravel"},
      {0, "Absolute Position Valid"},
      {0, "Within Near Window"}}},
    {"Velocity Signals",
     {{kTuningType, nullptr, &StxNodeMgr::TuningVelocities},
      {0, "Within Speed Window"},
      {0, "Up to Speed"},
      {0, "Velocity Limited"},
      {0, "Integrator Inhibit"}}},
    {"Current Signals",
     {{kTuningType, nullptr, &StxNodeMgr::TuningCurrents},
      {0, "Current Limited"},
      {0, "Current Limit: Negative"},
      {0, "Current Limit: Positive"}}},
    {"Encoder Signals", {{kEncoderType, nullptr, &StxNodeMgr::HallStates}}},
    // The ten input states, then "Fault State"; the six output states.
    {"Digital Inputs", {{kDigInType, nullptr, &StxNodeMgr::All<ZelnaDigIn, &ZelnaDigIn::GetInputStates>}}},
    {"Digital Outputs",
     {{kDigOutType, nullptr, &StxNodeMgr::All<ZelnaDigOut, &ZelnaDigOut::GetOutputStates>}}},
    {"Power Status", {{0, "Shunt Power Limit Ratio"}, {0, "Instantaneous shunt power"}}},
    {"Faults", {{kFaultsType, nullptr, &StxNodeMgr::FaultFlags}}},
    {"Mode Configuration",
     {},
     {{"Preset",
       {{0, "Preset Select 0"}, {0, "Preset Select 1"}, {0, "Preset Select 2"}, {0, "Preset Direction"}}},
      {"Homing", {{0, "Home Sensor"}, {0, "Start Homing"}, {0, "Stop Homing"}, {0, "Axis Homed"}}},
      {"Indexing",
       {{0, "In Dwell"},
        {0, "In Motion"},
        {0, "Pause"},
        {0, "Start"},
        {0, "Stop"},
        {0, "End of Sequence"},
        {0, "Index Select 0 Input"},
        {0, "Index Select 1 Input"},
        {0, "Index Select 2 Input"},
        {0, "Index Select 3 Input"},
        {0, "Index Select 4 Input"},
        {0, "Index Select 5 Input"},
        {0, "Index Select 0 Output"},
        {0, "Index Select 1 Output"},
        {0, "Index Select 2 Output"},
        {0, "Index Select 3 Output"},
        {0, "Index Select 4 Output"},
        {0, "Index Select 5 Output"}}}}},
};

// DoCommand does nothing for this node, so an id added here also needs a case in DoCommand2.
constexpr StxNodeMgr::CommandRowSpec kZelnaNodeMgrCommandRows[] = {
    {"Velocity Control Panel...", ID_ZELNA_VELOCITY_PANEL},
    {"Reset Drive", ID_RESET_DRIVE},
    {"Reset to Factory Settings", ID_ZELNA_FACTORY_RESET},
    {"Save Parameters", ID_ZELNA_SAVE_PARAMETERS},
};

// The initialisers are positional: the types, ids and tables must stay in the order of Shape's
// members.
const StxNodeMgr::Shape kZelnaNodeMgrShape{kDriveType,
                                           kMotorType,
                                           IDR_ZELNA_NODE_MENU,
                                           kZelnaDriveMenu,
                                           kZelnaNodeMgrHelpTopic,
                                           kZelnaNodeMgrPropsHelpTopic,
                                           kZelnaNodeMgrReportHelpId,
                                           {kOperModeType, kMotorType, kTuningType, kEncoderType, kDigInType,
                                            kDigOutType, kAnalogOutType, kScopeType, kFaultsType,
                                            kServiceInfoType},
                                           kZelnaNodeMgrTopRows,
                                           kZelnaNodeMgrGroups,
                                           kZelnaNodeMgrStatuses,
                                           kZelnaNodeMgrMonitor,
                                           kZelnaNodeMgrCommandRows,
                                           stx::attr::kVelocityCommand,
                                           "MonitorZelna",
                                           "Zelna",
                                           kHelpTopicZelnaWizard};

// Without an application object the answer is false, and the panel shows its shorter list of rows.
bool ZelnaNodeMgrEngineeringMode() {
    ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    return app && app->IsEngineeringMode();
}

} // namespace

ZelnaNodeMgr::ZelnaNodeMgr(ZelnaDrive* drive, ZRTreeItem* item, ZRWorkspaceView* view)
    : StxNodeMgr(drive, item, view, kZelnaNodeMgrShape), m_pDrive(drive) {}

void ZelnaNodeMgr::RegisterDriveMenu() {
    using platform::ui::MenuItem;
    // A repeated call finds the submenu and returns, so the menu is registered once however often
    // this runs.
    if (platform::ui::HasSubMenu(IDR_ZELNA_NODE_MENU, kZelnaDriveMenu))
        return;
    platform::ui::RegisterSubMenu(
        IDR_ZELNA_NODE_MENU, kZelnaDriveMenu,
        MenuItem("Drive",
                 {MenuItem(ID_EDIT_CUT, "Cu&t"), MenuItem(ID_EDIT_COPY, "&Copy"),
                  MenuItem(ID_EDIT_PASTE, "&Paste"), MenuItem(ID_EDIT_CLEAR, "&Delete"),
                  MenuItem(ID_DRIVE_REPORT, "Drive &Report"), MenuItem(ID_EXPORT, "E&xport"),
                  MenuItem(ID_COPY_TO_OFFLINE, "Copy to &Offline and Save"),
                  MenuItem(ID_UPGRADE_FIRMWARE, "&Upgrade Firmware..."),
                  MenuItem(ID_PROPERTIES, "P&roperties..."),
                  MenuItem("Commands", {MenuItem(ID_ZELNA_VELOCITY_PANEL, "&Velocity Control Panel..."),
                                        MenuItem(ID_RESET_DRIVE, "&Reset Drive"),
                                        MenuItem(ID_ZELNA_FACTORY_RESET, "Reset to &Factory Settings"),
                                        MenuItem(ID_ZELNA_SAVE_PARAMETERS, "&Save Parameters"),
                                        MenuItem(ID_ZELNA_SETUP_WIZARD, "Setup &Wizard...")})}));
}

// The drive's "Acceleration" and "Deceleration" are the raw values it takes (no limit is
// 2147483647); the group shows their mirrors in the display units.
ZRAttribute* ZelnaNodeMgr::GroupMember(ZRObject* drive, const char* name) const {
    if (auto* zelna = dynamic_cast<ZelnaDrive*>(drive)) {
        // Held as a std::string so that the tests below compare the text and not two pointers.
        const std::string row = name;
        if (row == "Acceleration")
            return zelna->GetAccelerationMirror();
        if (row == "Deceleration")
            return zelna->GetDecelerationMirror();
    }
    // Other names, and objects that are not a ZelnaDrive, get the base's lookup.
    return StxNodeMgr::GroupMember(drive, name);
}

ZRObject* ZelnaNodeMgr::GetMonitorObject() const {
    return m_pDrive->GetMonitor();
}

std::vector<unsigned> ZelnaNodeMgr::PanelStops() const {
    return {ID_ZELNA_JOG_DISABLE};
}

// A held jog button jogs, so letting go of it stops the motor.
std::vector<unsigned> ZelnaNodeMgr::PanelHolds() const {
    return {ID_FENWA_JOG_FORWARD, ID_FENWA_JOG_REVERSE};
}

// The normal panel has four rows: both jogs, Jog Enable and Jog Disable. Engineering mode makes it
// seven, with Test Run ahead of Jog Enable and the two continuous jogs at the end.
std::vector<StxNodeMgr::CommandRowSpec> ZelnaNodeMgr::PanelRows() const {
    const bool eng = ZelnaNodeMgrEngineeringMode();
    std::vector<CommandRowSpec> rows{{"Jog Forward", ID_FENWA_JOG_FORWARD},
                                     {"Jog Reverse", ID_FENWA_JOG_REVERSE}};
    if (eng)
        rows.emplace_back("Test Run", ID_ZELNA_TEST_RUN);
    rows.emplace_back("Jog Enable", ID_ZELNA_JOG_ENABLE);
    rows.emplace_back("Jog Disable", ID_ZELNA_JOG_DISABLE);
    if (eng) {
        rows.emplace_back("Continuous Jog Forward", ID_ZELNA_CONTINUOUS_JOG_FORWARD);
        rows.emplace_back("Continuous Jog Reverse", ID_ZELNA_CONTINUOUS_JOG_REVERSE);
    }
    return rows;
}

// ---- Commands

const platform::ui::CommandTable* ZelnaNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<ZelnaNodeMgr>;
    // Rows given this handler depend on the line state. The jog rows have none and rely on
    // JogStep, which sends nothing off line; the wizard row has none either.
    const auto onLine = &ZelnaNodeMgr::OnUpdateOnLine;
    static const platform::ui::CommandTable table{
        {Row(ID_FENWA_JOG_FORWARD, &ZelnaNodeMgr::OnJogForward),
         Row(ID_FENWA_JOG_REVERSE, &ZelnaNodeMgr::OnJogReverse),
         Row(ID_ZELNA_TEST_RUN, [](ZelnaNodeMgr& self) { self.SetJogState(JogTestRun); }),
         Row(ID_ZELNA_JOG_ENABLE, [](ZelnaNodeMgr& self) { self.SetJogState(JogHold); }),
         Row(ID_ZELNA_SAVE_PARAMETERS, &ZelnaNodeMgr::OnSaveParameters, onLine),
         Row(ID_ZELNA_FACTORY_RESET, &ZelnaNodeMgr::OnResetToFactorySettings, onLine),
         Row(ID_RESET_DRIVE, &ZelnaNodeMgr::OnResetDrive, onLine),
         Row(ID_ZELNA_VELOCITY_PANEL, &ZelnaNodeMgr::OpenVelocityPanel, onLine),
         Row(ID_ZELNA_SETUP_WIZARD, &ZelnaNodeMgr::RunSetupWizard)},
        StxNodeMgr::Commands()};
    return &table;
}

// Does nothing, because the ids are handled in DoCommand2, which also learns the phase and can
// tell a press from a release.
void ZelnaNodeMgr::DoCommand(unsigned int) {}

// Phase 0 is the press, kStopAtOnce asks for an immediate hold, and any other value counts as the
// release. Held jogs act on press and release, continuous jogs on the press, and the remaining
// commands on the release.
void ZelnaNodeMgr::DoCommand2(unsigned int id, unsigned int phase) {
    if (!m_pDrive)
        return;
    if (phase == ZRCommandRow::kStopAtOnce) {
        // A box opens over the held jog, or its let-go waits for the line: the drive holds at once
        // if a jog went out. The let-go itself still stops the jog as usual.
        ZRDevice* device = m_pDrive->GetDevice();
        // m_JogState is left alone here, so the release that follows still finds a jog under way
        // and stops it.
        if (device && !device->IsOffLine() && device->GetStorage())
            device->GetStorage()->StopMotionAtOnce();
        return;
    }
    const bool press = phase == 0;
    switch (id) {
    case ID_FENWA_JOG_FORWARD:
    case ID_FENWA_JOG_REVERSE:
        // A held button jogs; letting go holds. A jog under way holds whatever a read of the enable
        // state answers meanwhile (a lost drive, asked about and brought back by Retry).
        if (!press) {
            // The state is tested first, so while a jog is under way IsDriveEnabled is not called
            // and cannot keep the stop from going out. Its answer counts only when no jog state is
            // set.
            if (m_JogState == JogForward || m_JogState == JogReverse || IsDriveEnabled())
                StopJog(JogHold, id == ID_FENWA_JOG_FORWARD ? "Stop of Jog Forward" : "Stop of Jog Reverse");
        } else {
            // A box the read of the enable state opens lets go of the hold, a question about the
            // drive among them: no start after it.
            const unsigned asked = m_pDrive->GetJogCommand().GetQuestionCount();
            // The hold and the question count above are both taken before IsDriveEnabled, because
            // that read may open a box. If the hold was 7 before the read and is something else
            // after it, the comparison fails and no jog starts. The count travels on to the jog
            // command with the start.
            const unsigned long hold = platform::ui::Hold::Current();
            if (IsDriveEnabled() && platform::ui::Hold::Current() == hold)
                StartHold(id == ID_FENWA_JOG_FORWARD ? JogForward : JogReverse, asked, hold);
        }
        break;
    case ID_ZELNA_CONTINUOUS_JOG_FORWARD:
    case ID_ZELNA_CONTINUOUS_JOG_REVERSE:
        // The motor keeps jogging after the release.
        if (press && IsDriveEnabled())
            SetJogState(id == ID_ZELNA_CONTINUOUS_JOG_FORWARD ? JogForward : JogReverse);
        break;
    default:
        // The commands below act on the release, so the press passes without effect and one click
        // runs them once.
        if (press)
            break;
        switch (id) {
        case ID_ZELNA_JOG_ENABLE:
            SetJogState(JogHold);
            break;
        case ID_ZELNA_JOG_DISABLE:
            // Goes through StopJog and not SetJogState, so that a lost drive is reported to the
            // user.
            StopJog(JogDisabled, "Jog Disable");
            break;
        case ID_ZELNA_TEST_RUN:
            SetJogState(JogTestRun);
            break;
        case ID_RESET_DRIVE:
            OnResetDrive();
            break;
        case ID_ZELNA_SAVE_PARAMETERS:
            OnSaveParameters();
            break;
        case ID_ZELNA_FACTORY_RESET:
            OnResetToFactorySettings();
            break;
        case ID_ZELNA_VELOCITY_PANEL:
            OpenVelocityPanel();
            break;
        default:
            break;
        }
    }
}

// No button hold is tied to this jog, unlike the one DoCommand2 starts; it lasts until another
// state is set.
void ZelnaNodeMgr::OnJogForward() {
    SetJogState(JogForward);
}

void ZelnaNodeMgr::OnJogReverse() {
    SetJogState(JogReverse);
}

void ZelnaNodeMgr::OnSaveParameters() {
    if (m_pDrive)
        m_pDrive->SaveParameters();
}

void ZelnaNodeMgr::OnResetDrive() {
    if (m_pDrive)
        m_pDrive->ResetDrive(true);
}

void ZelnaNodeMgr::OnResetToFactorySettings() {
    // The question comes only when there is a drive, and declining it leaves the drive untouched.
    if (m_pDrive && AskFactoryReset())
        FactoryReset(*m_pDrive);
}

// Only picks the Zelna commands. The sequence is the base's, which gets the plain reset command
// along with the factory reset.
void ZelnaNodeMgr::FactoryReset(ZelnaDrive& drive) {
    StxNodeMgr::FactoryReset(drive, drive.GetFactoryResetCommand(), drive.GetResetCommand(), true);
}

void ZelnaNodeMgr::RunSetupWizard() {
    if (!m_pDrive)
        return;
    // The sheet lives on the stack and is gone when this method returns, so nothing may keep a
    // pointer to it.
    ZelnaWizard sheet(m_pDrive, "Zelna Setup Wizard", WizardParent());
    // The template arguments name the wizard's pages, from the reset page to the finish page.
    RunWizard<ZelnaWizardReset, ZelnaWizardMode, ZelnaWizardValue, ZelnaWizardSelect, ZelnaWizardPresets,
              ZelnaWizardInputs, ZelnaWizardAutoMotor, ZelnaWizardMotor, ZelnaWizardAutotune,
              ZelnaWizardFinish>(sheet);
}

// ---- Jogging

bool ZelnaNodeMgr::IsDriveEnabled() const {
    // The checks go from cheap to costly: no drive, no device or an off-line device answers false
    // before IsEnabled() is called, a read that may open a box.
    ZRDevice* device = m_pDrive ? m_pDrive->GetDevice() : nullptr;
    return device && !device->IsOffLine() && device->IsEnabled();
}

// The state is stored first because JogStep reads it. It is kept even when JogStep sends nothing
// because the drive is off line.
void ZelnaNodeMgr::SetJogState(int state) {
    m_JogState = state;
    JogStep();
}

// The state must be JogForward or JogReverse, as anything but JogForward is sent as "-". It is
// stored before the command goes out, so a release handled in the meantime finds a jog to stop.
void ZelnaNodeMgr::StartHold(int state, unsigned asked, unsigned long hold) {
    m_JogState = state;
    // The callback tells the command whether the button has been let go. With hold 7 it answers
    // false while the current hold is 7 and true once it is anything else; with hold 0 it always
    // answers false. The hold is captured by value because it must stay the one of this press.
    if (IsOnLine())
        m_pDrive->GetJogCommand().ExecuteHoldStart(
            state == JogForward ? "+" : "-", "0", asked,
            [hold] { return hold != 0 && platform::ui::Hold::Current() != hold; }, true);
}

// A release asks for JogHold, Jog Disable for JogDisabled. On a lost drive the state becomes
// JogDisabled in both cases, which also keeps OnPanelClosing from reporting the same loss again.
void ZelnaNodeMgr::StopJog(int state, const char* caption) {
    // The motor may still run, or the drive be enabled: the user must know. Nothing more is sent to
    // the lost drive, not even by the panel's close.
    if (ZRStartedMotion::ReportNotSent(m_pDrive, caption))
        m_JogState = JogDisabled;
    else
        SetJogState(state);
}

// Sends the one command that belongs to the current state. It changes no state itself, so off line
// the wish is recorded in m_JogState but nothing goes out.
void ZelnaNodeMgr::JogStep() {
    if (!m_pDrive || !IsOnLine())
        return;
    switch (m_JogState) {
    case JogDisabled:
        // Disabling takes the power off with servo off, while JogHold below sends the jog command
        // with "0" and no servo off.
        m_pDrive->GetServoOffCommand().ExecuteStop("", true);
        break;
    case JogHold:
        m_pDrive->GetJogCommand().ExecuteStop("0", true);
        break;
    // The drive may move until its hold or servo off is taken: a box or its loss stops it first.
    case JogForward:
    case JogReverse:
        // The second argument is the full text that stops the motion again: the jog command's own
        // text with "0" appended, the same hold that JogHold sends.
        m_pDrive->GetJogCommand().ExecuteStart(m_JogState == JogForward ? "+" : "-",
                                               m_pDrive->GetJogCommand().GetCommandText() + "0", true);
        break;
    case JogTestRun:
        // A test run is stopped by servo off and not by a jog hold, so the servo off text goes
        // along as its stop.
        m_pDrive->GetTestRunCommand().ExecuteStart("", m_pDrive->GetServoOffCommand().GetCommandText(), true);
        break;
    default:
        break;
    }
}

void ZelnaNodeMgr::OnPanelOpened() {
    // The grid belongs to the panel's view, so Jog Disable has to be marked again for each panel
    // that opens. Without a view or grid there is nothing to mark.
    if (ZRPropertiesView* panel = GetPanelView(); panel && panel->m_pServicesGrid)
        nodekit::DisablesAtOnce(*panel->m_pServicesGrid, {ID_ZELNA_JOG_DISABLE});
}

void ZelnaNodeMgr::OnPanelClosing() {
    // Remembered before the next line overwrites it; the lost-drive case below needs to know
    // whether the drive had been disabled already.
    const bool disabled = m_JogState == JogDisabled;
    // Reset before the early returns, so the next panel starts from disabled even if this one
    // closes off line.
    m_JogState = JogDisabled;
    if (!m_pDrive || !IsOnLine())
        return;
    if (ZRStartedMotion::IsLost(m_pDrive)) {
        // After Jog Disable, or a stop that was already reported, the state was JogDisabled and
        // the user is not told twice.
        if (!disabled)
            ZRStartedMotion::ReportNotSent(m_pDrive, "Jog Disable");
        return;
    }
    // The hold goes first, so a jog still running is halted before servo off takes the power away.
    if (IsDriveEnabled())
        m_pDrive->GetJogCommand().ExecuteWithArgument("0", true);
    // Sent whatever the read above answered, so closing the panel does not rely on that answer to
    // disable the drive.
    m_pDrive->GetServoOffCommand().Execute(true);
}
