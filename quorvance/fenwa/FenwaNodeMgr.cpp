#include "quorvance/fenwa/FenwaNodeMgr.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Events.h"
#include "platform/ui/Hold.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/Menu.h"
#include "quorvance/fenwa/FenwaAnalog.h"
#include "quorvance/fenwa/FenwaCommand.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/fenwa/FenwaJog.h"
#include "quorvance/fenwa/FenwaStorage.h"
#include "quorvance/fenwa/FenwaWizard.h"
#include "quorvance/fenwa/FenwaWizardAutoMotor.h"
#include "quorvance/fenwa/FenwaWizardAutotune.h"
#include "quorvance/fenwa/FenwaWizardFinish.h"
#include "quorvance/fenwa/FenwaWizardInputs.h"
#include "quorvance/fenwa/FenwaWizardMode.h"
#include "quorvance/fenwa/FenwaWizardMotor.h"
#include "quorvance/fenwa/FenwaWizardPresets.h"
#include "quorvance/fenwa/FenwaWizardReset.h"
#include "quorvance/fenwa/FenwaWizardValue.h"
#include "quorvance/online/OnlineCommands.h"
#include "quorvance/shell/QuorvanceTypeIds.h"
#include "quorvance/shell/ZRMonitor.h"

#include <QObject>
#include <QTimer>

#include <initializer_list>
#include <utility>

using namespace platform::ui::ids;

namespace {

constexpr unsigned long kFenwaNodeMgrHelpTopic = fenwa::kHelpNodeDrive;
constexpr unsigned long kFenwaNodeMgrPropsHelpTopic = fenwa::kHelpPropsDrive;
constexpr int kFenwaNodeMgrReportHelpId = fenwa::kHelpViewDriveReport;
// How often an open panel looks whether the lost drive came back.
constexpr int kFenwaNodeMgrRestartMs = 100;

constexpr StxNodeMgr::TopRow kFenwaNodeMgrTopRows[] = {
    {"Power Input"},     {"Auto Motor Iden", true},           {"Motor Model", true},    {"Command Polarity"},
    {"Displayed Units"}, {"Operation Modes (Main/Override)"}, {"Initial Current Bias"},
};

const StxNodeMgr::Group kFenwaNodeMgrGroups[] = {
    {"Velocity Limits", {"Velocity Limit Mode", "Manual Velocity limit"}},
    {"Acceleration Limits", {"Acceleration Limits", "Acceleration", "Deceleration", "S-Curve Time"}},
    {"Communications", {"Drive Address"}},
    {"Current Limits", {"Positive Internal", "Negative Internal", "Positive External", "Negative External"}},
    {"Speed Functions", {"Speed Window", "Up to Speed", "Zero Clamp"}},
    {"Position Functions", {"In Position Size", "Near Position Size"}},
    {"Motor Encoder Units",
     {"Position Label", "Position Scale", "Velocity Label", "Velocity Scale", "Acceleration Label",
      "Acceleration Scale"}},
    {"Stopping Functions",
     {"Over Travel Stop Method", "Maximum Stopping Current", "Fault and Disable Braking", "Disable Delay",
      "Braking Application Speed"}},
};

constexpr const char* kFenwaNodeMgrStatuses[] = {
    "Current Operating Mode", "In Speed Window",     "Up to Speed",
    "Fault/Warning",          "Positive Overtravel", "Negative Overtravel"};

using fenwa::kAnalogInType, fenwa::kTuningType, fenwa::kMotorType, fenwa::kServiceInfoType;
template <auto Getter> constexpr StxNodeMgr::Pick kFenwaNodeMgrAnalog = &StxNodeMgr::One<FenwaAnalog, Getter>;
const StxNodeMgr::MonitorGroup kFenwaNodeMgrMonitor[] = {
    {"Drive Status",
     {{kAnalogInType, nullptr, kFenwaNodeMgrAnalog<&FenwaAnalog::GetAnalogCommandVelocity>},
      {kAnalogInType, nullptr, kFenwaNodeMgrAnalog<&FenwaAnalog::GetAnalogCommandCurrent>},
      {0, "Bus Voltage"},
      {0, "Enabled"},
      {0, "Commutation Angle"},
      {0, "Fault/Warning"},
      {kServiceInfoType, "Firmware Version"},
      {kMotorType, "Motor Temperature"},
      {0, "Current Operating Mode"},
      {0, "Drive Utilization"}}},
    {"Position Signals",
     {{kTuningType, nullptr, &StxNodeMgr::TuningPositions},
      {0, "Position Command Count Frequency"},
      {0, "Negative Overtravel"},
      {0, "Positive Overtravel"}}},
    {"Velocity Signals",
     {{kTuningType, nullptr, &StxNodeMgr::TuningVelocities}, {0, "In Speed Window"}, {0, "Up to Speed"}}},
    {"Current Signals", {{kTuningType, nullptr, &StxNodeMgr::TuningCurrents}}},
    {"Encoder Signals", {{fenwa::kEncoderType, nullptr, &StxNodeMgr::HallStates}}},
    // The seven input and three output states are the blocks' statuses.
    {"Digital Inputs", {{fenwa::kDigInType}}},
    {"Digital Outputs", {{fenwa::kDigOutType}}},
    {"Power Status",
     {{0, "Shunt Power Limit Ratio"},
      {0, "Instantaneous shunt power"},
      {0, "Output power limit ratio"},
      {0, "Instantaneous output power"}}},
    {"Faults", {{fenwa::kFaultsType, nullptr, &StxNodeMgr::FaultFlags}}},
};

constexpr StxNodeMgr::CommandRowSpec kFenwaNodeMgrCommandRows[] = {
    {"Velocity Control Panel...", ID_FENWA_VELOCITY_PANEL},
    {"Reset Drive", ID_RESET_DRIVE},
    {"Reset to Factory Settings", ID_FENWA_FACTORY_RESET},
    {"Save Parameters", ID_FENWA_SAVE_PARAMETERS},
};

const StxNodeMgr::Shape kFenwaNodeMgrShape{fenwa::kDriveType,
                                           fenwa::kMotorType,
                                           IDR_FENWA_NODE_MENU,
                                           kFenwaDriveMenu,
                                           kFenwaNodeMgrHelpTopic,
                                           kFenwaNodeMgrPropsHelpTopic,
                                           kFenwaNodeMgrReportHelpId,
                                           {fenwa::kOperModeType, fenwa::kMotorType, fenwa::kTuningType,
                                            fenwa::kEncoderType, fenwa::kDigInType, fenwa::kDigOutType,
                                            fenwa::kAnalogOutType, fenwa::kScopeType, fenwa::kFaultsType,
                                            fenwa::kServiceInfoType},
                                           kFenwaNodeMgrTopRows,
                                           kFenwaNodeMgrGroups,
                                           kFenwaNodeMgrStatuses,
                                           kFenwaNodeMgrMonitor,
                                           kFenwaNodeMgrCommandRows,
                                           fenwa::attr::kVelocityCommand,
                                           "MonitorFenwa",
                                           "Fenwa",
                                           kHelpTopicFenwaWizard};

FenwaJog::Command FenwaNodeMgrCommandOf(const FenwaCommand& command) {
    return {command.GetCommandText(), command.GetData(), command.GetSendMode()};
}

} // namespace

FenwaNodeMgr::FenwaNodeMgr(FenwaDrive* drive, ZRTreeItem* item, ZRWorkspaceView* view)
    : StxNodeMgr(drive, item, view, kFenwaNodeMgrShape), m_pDrive(drive),
      m_pPost(std::make_unique<QObject>()) {}

FenwaNodeMgr::~FenwaNodeMgr() {
    // The thread is gone before the object it posts to.
    StopJog(false);
}

void FenwaNodeMgr::RegisterDriveMenu() {
    using platform::ui::MenuItem;
    if (platform::ui::HasSubMenu(IDR_FENWA_NODE_MENU, kFenwaDriveMenu))
        return;
    platform::ui::RegisterSubMenu(
        IDR_FENWA_NODE_MENU, kFenwaDriveMenu,
        MenuItem("Drive",
                 {MenuItem(ID_EDIT_CUT, "Cu&t"), MenuItem(ID_EDIT_COPY, "&Copy"),
                  MenuItem(ID_EDIT_PASTE, "&Paste"), MenuItem(ID_EDIT_CLEAR, "&Delete"),
                  MenuItem::Separator(), MenuItem(ID_DRIVE_REPORT, "Drive &Report"),
                  MenuItem(ID_EXPORT, "E&xport"), MenuItem(ID_COPY_TO_OFFLINE, "Copy to &Offline and Save"),
                  MenuItem::Separator(), MenuItem(ID_UPGRADE_FIRMWARE, "&Upgrade Firmware..."),
                  MenuItem::Separator(), MenuItem(ID_PROPERTIES, "P&roperties..."),
                  MenuItem("Commands", {MenuItem(ID_FENWA_SAVE_PARAMETERS, "&Save Parameters"),
                                        MenuItem(ID_FENWA_VELOCITY_PANEL, "&Velocity Control Panel..."),
                                        MenuItem(ID_FENWA_FACTORY_RESET, "Reset to &Factory Settings"),
                                        MenuItem(ID_RESET_DRIVE, "&Reset Drive"),
                                        MenuItem(ID_FENWA_SETUP_WIZARD, "Setup &Wizard...")})}));
}

ZRObject* FenwaNodeMgr::GetMonitorObject() const {
    return m_pDrive->GetMonitor();
}

std::vector<unsigned> FenwaNodeMgr::PanelStops() const {
    return {ID_FENWA_STOP_JOG};
}

std::vector<StxNodeMgr::CommandRowSpec> FenwaNodeMgr::PanelRows() const {
    return {{"Jog Forward", ID_FENWA_JOG_FORWARD},
            {"Jog Reverse", ID_FENWA_JOG_REVERSE},
            {"Stop", ID_FENWA_STOP_JOG}};
}

// ---- Commands

const platform::ui::CommandTable* FenwaNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<FenwaNodeMgr>;
    // The drive commands run through DoCommand, which the command rows reach as well.
    const auto run = &FenwaNodeMgr::DoCommand;
    const auto onLine = &FenwaNodeMgr::OnUpdateOnLine;
    static const platform::ui::CommandTable table{
        {Row(ID_FENWA_JOG_FORWARD, run), Row(ID_FENWA_JOG_REVERSE, run), Row(ID_FENWA_STOP_JOG, run),
         Row(ID_FENWA_SAVE_PARAMETERS, run, onLine), Row(ID_FENWA_FACTORY_RESET, run, onLine),
         Row(ID_RESET_DRIVE, run, onLine), Row(ID_FENWA_VELOCITY_PANEL, run, onLine),
         Row(ID_FENWA_SETUP_WIZARD, &FenwaNodeMgr::RunSetupWizard)},
        StxNodeMgr::Commands()};
    return &table;
}

void FenwaNodeMgr::DoCommand(unsigned int id) {
    if (!m_pDrive)
        return;
    switch (id) {
    case ID_FENWA_SAVE_PARAMETERS:
        m_pDrive->SaveParameters();
        break;
    case ID_FENWA_FACTORY_RESET:
        OnResetToFactorySettings();
        break;
    case ID_FENWA_VELOCITY_PANEL:
        OpenVelocityPanel();
        break;
    case ID_FENWA_JOG_FORWARD:
        SetJogState(JogForward);
        break;
    case ID_FENWA_JOG_REVERSE:
        SetJogState(JogReverse);
        break;
    case ID_FENWA_STOP_JOG:
        // The motor may still run on the last jog the lost drive took: the user must know, once.
        if (ZRStartedMotion::ReportNotSent(m_pDrive, "Stop")) {
            StopJog(false);
            m_Jogged.Ended();
        } else {
            // The hold goes on the line at once, whatever the thread's cycle or the line is doing.
            if (m_pJog)
                m_pJog->HoldAtOnce();
            SetJogState(JogHold);
        }
        break;
    case ID_RESET_DRIVE:
        m_pDrive->ResetDrive(true);
        break;
    default:
        break;
    }
}

void FenwaNodeMgr::OnResetToFactorySettings() {
    if (AskFactoryReset())
        FactoryReset(*m_pDrive);
}

void FenwaNodeMgr::FactoryReset(FenwaDrive& drive) {
    // The reset goes on whatever "ETC" answered.
    StxNodeMgr::FactoryReset(drive, drive.GetFactoryResetCommand(), drive.GetResetCommand(), false);
}

void FenwaNodeMgr::RunSetupWizard() {
    if (!m_pDrive)
        return;
    FenwaWizard sheet(m_pDrive, "Fenwa Setup Wizard", WizardParent());
    RunWizard<FenwaWizardReset, FenwaWizardMode, FenwaWizardValue, FenwaWizardPresets, FenwaWizardInputs,
              FenwaWizardAutoMotor, FenwaWizardMotor, FenwaWizardAutotune, FenwaWizardFinish>(sheet);
}

// ---- The jog thread

int FenwaNodeMgr::GetJogState() const {
    return m_pJog ? m_pJog->GetState() : m_JogState;
}

bool FenwaNodeMgr::IsJogging() const {
    return m_pJog && m_pJog->IsRunning();
}

void FenwaNodeMgr::SetJogState(int state) {
    // A failure ended the jog thread and was reported; the panel's next command starts it again.
    if (!m_pJog && GetPanelFrame())
        StartJog();
    m_JogState = state;
    if (m_pJog)
        m_pJog->SetState(static_cast<FenwaJog::State>(state));
}

void FenwaNodeMgr::StartJog() {
    // Whatever state the rows left without a thread, a new one starts in Hold.
    if (!IsOnLine() || m_pJog)
        return;
    auto* storage = dynamic_cast<FenwaStorage*>(m_pDrive->GetDevice()->GetStorage());
    // A lost drive takes no commands until its Retry brought it back. While the question is up the
    // panel waits for that: then a jog in Hold stops a motor that still runs on the last jog the
    // drive took, whichever exchange asked.
    if (!storage || storage->IsBroken()) {
        if (storage && GetPanelFrame() && m_pPost)
            QTimer::singleShot(kFenwaNodeMgrRestartMs, m_pPost.get(), [this] {
                if (!m_pJog && GetPanelFrame())
                    StartJog();
            });
        return;
    }
    QObject* post = m_pPost.get();
    m_pJog = std::make_unique<FenwaJog>(*storage, FenwaNodeMgrCommandOf(m_pDrive->GetJogCommand()),
                                        FenwaNodeMgrCommandOf(m_pDrive->GetServoOffCommand()), [this, post] {
                                            // From the jog thread: the report waits for the user-interface
                                            // thread.
                                            platform::ui::PostLater(post, [this] { OnJogFailed(); });
                                        });
    m_JogState = JogHold;
    m_pJog->Start();
}

bool FenwaNodeMgr::StopJog(bool report) {
    m_JogState = JogStopped;
    if (!m_pJog)
        return false;
    const FenwaJog::Failure failure = m_pJog->Stop();
    FenwaStorage* storage = &m_pJog->GetStorage();
    // What the drive took last: a jog it may run on, or a hold.
    switch (m_pJog->GetTaken()) {
    case FenwaJog::Forward:
    case FenwaJog::Reverse:
        m_Jogged.Started();
        break;
    case FenwaJog::Hold:
    case FenwaJog::Stopped:
        m_Jogged.Ended();
        break;
    default:
        break;
    }
    m_pJog.reset();
    if (!failure.failed)
        return false;
    // No refusal: the link was lost, or the drive was taken for lost meanwhile.
    const bool lost = failure.lostCode || failure.message.empty();
    if (!report)
        return lost;
    if (failure.lostCode) {
        // The user was asked about this loss while the jog's exchange waited: asked once is enough.
        if (storage->GetQuestionCount() != failure.questions)
            return lost;
        try {
            storage->ReportLoss(failure.lostCode);
        } catch (const ZRError& error) {
            platform::core::MessageBox(error.GetMessage());
        }
    } else if (!failure.message.empty()) {
        platform::core::MessageBox(failure.message);
    }
    return lost;
}

void FenwaNodeMgr::OnJogFailed() {
    // The panel stays open; only the jogging ended. When the user's Retry brought the drive back,
    // it may still run the last jog it took: a new jog holds the motor.
    if (StopJog(true) && GetPanelFrame())
        StartJog();
}

void FenwaNodeMgr::OnPanelOpened() {
    StartJog();
    // The user cannot reach the panel's Stop under a box: a running jog holds before any box shows.
    platform::ui::Hold::RunsUntilStopped(m_pPost.get(), [this] {
        if (m_pJog)
            m_pJog->HoldAtOnce();
    });
    // A Stop kept while the line is busy holds the jog at once, its hold written then, so the
    // thread sends no further jog before the click is handed over.
    ZRPropertiesView* panel = GetPanelView();
    if (!panel || !panel->m_pServicesGrid)
        return;
    for (const auto& row : panel->m_pServicesGrid->GetRows())
        if (auto* command = dynamic_cast<ZRCommandRow*>(row.get()); command && command->GetStopControl())
            platform::ui::MarkStopControl(command->GetStopControl(), [this] {
                if (m_pJog)
                    m_pJog->HoldAtOnce();
            });
}

void FenwaNodeMgr::OnPanelClosing() {
    StopJog(true);
    m_Jogged.EndLost(m_pDrive, "Stop");
}

void FenwaNodeMgr::Cleanup() {
    StopJog(true);
    StxNodeMgr::Cleanup();
}
