/*
 * Puts the encoders block into the workspace tree and turns user commands into drive actions.
 * Initialize registers the menu, fills the property and status groups and reopens a diagnostics
 * window whose mode the drive is still in. Commands from the menu or from grid rows reach
 * DoCommand, which uses one table to get from a command id to a host control mode and
 * OpenDiagnostics, and starts or stops tests by writing the block's test control attribute. The
 * windows themselves belong to the parent drive node, so opening one depends on finding that node
 * in the tree.
 */
#include "quorvance/tarvik/ZREncodersNodeMgrTarvik.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRGearAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRAsStringRow.h"
#include "kitbase/ui/ZRAttributeHeader.h"
#include "kitbase/ui/ZRBoolRow.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZREditRow.h"
#include "kitbase/ui/ZRGroupRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "kitbase/ui/ZRStaticHeader.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Modal.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRNodeKit.h"
#include "quorvance/shell/ZRQuorvanceApp.h"
#include "quorvance/tarvik/TarvikBlockSetup.h"
#include "quorvance/tarvik/TarvikBlockTables.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/TarvikEncoderProgramming.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZRDriveNodeMgr.h"
#include "quorvance/tarvik/ZREncodersTarvik.h"
#include "quorvance/tarvik/ZRMotorTarvik.h"
#include "quorvance/tarvik/ZRNoxelDevice.h"

#include <vector>

namespace {

using Rows = std::list<std::unique_ptr<ZRGridRow>>;

constexpr unsigned short kDiagnosticsIcon = ZRImages::IDI_MODE_WINDOW;
using Node = ZREncodersNodeMgrTarvik;

// The diagnostics in command order; each runs in its own host control mode.
struct EncodersNodeMgrTarvikDiagnostics {
    unsigned command;
    long mode;
    const char* title;
    unsigned long helpTopic;
};
// One row ties together everything a diagnostics needs, so the menu, the command rows and the
// window agree. Commands() covers these ids by a range from the first row's id to the last row's;
// an id added outside that range would get neither the handler nor the enabling rule of that
// range.
constexpr EncodersNodeMgrTarvikDiagnostics kEncodersNodeMgrTarvikDiagnostics[] = {
    {ID_COMMUTATION_DIAGNOSTICS, Node::kModeCommutation, "Commutation Diagnostics",
     tarvik::kHelpTopicCommutationDiagnostics},
    {ID_MOTOR_FEEDBACK_DIAGNOSTICS, Node::kModeMotorFeedback, "Motor Feedback Diagnostics",
     tarvik::kHelpTopicMotorFeedbackDiagnostics},
    {ID_MOTOR_MARKER_DIAGNOSTICS, Node::kModeMotorMarker, "Motor Marker Diagnostics",
     tarvik::kHelpTopicMotorMarkerDiagnostics},
    {ID_AUX_FEEDBACK_DIAGNOSTICS, Node::kModeAuxFeedback, "Auxiliary Feedback Diagnostics",
     tarvik::kHelpTopicAuxFeedbackDiagnostics},
    {ID_AUX_MARKER_DIAGNOSTICS, Node::kModeAuxMarker, "Auxiliary Marker Diagnostics",
     tarvik::kHelpTopicAuxMarkerDiagnostics},
};

// Null means that the mode is not a diagnostics mode. Initialize relies on this to tell whether
// the drive was left in one.
const EncodersNodeMgrTarvikDiagnostics* FindDiagnostics(long mode) {
    for (const EncodersNodeMgrTarvikDiagnostics& d : kEncodersNodeMgrTarvikDiagnostics)
        if (d.mode == mode)
            return &d;
    return nullptr;
}

// Null lets DoCommand go on to its switch for the ids that open no diagnostics window.
const EncodersNodeMgrTarvikDiagnostics* FindDiagnosticsCommand(unsigned id) {
    for (const EncodersNodeMgrTarvikDiagnostics& d : kEncodersNodeMgrTarvikDiagnostics)
        if (d.command == id)
            return &d;
    return nullptr;
}

void EncodersNodeMgrTarvikRegisterMenu() {
    using platform::ui::MenuItem;
    const auto position = static_cast<size_t>(kEncodersSubMenu);
    // The menu is registered under a resource id and a position, not per node, so a later encoders
    // node finds the submenu in place and leaves it alone.
    if (platform::ui::HasSubMenu(IDR_OFFLINE_ROOT_MENU, position))
        return;
    std::vector<MenuItem> commands;
    // The dots are added here and not in the table, because the same title also serves as the
    // window's caption.
    for (const EncodersNodeMgrTarvikDiagnostics& d : kEncodersNodeMgrTarvikDiagnostics)
        commands.emplace_back(d.command, std::string(d.title) + "...");
    commands.emplace_back(ID_PROGRAM_ENCODER, "Program Encoder...");
    platform::ui::RegisterSubMenu(
        IDR_OFFLINE_ROOT_MENU, position,
        MenuItem("Encoders", {MenuItem("Commands", std::move(commands)), MenuItem::Separator(),
                              MenuItem(ID_PROPERTIES, "Properties...")}));
}

// A value or text row, or a check row for a bit.
void AddStatusRow(Rows& rows, ZRAttribute* attribute, ZRGroupRow* group = nullptr) {
    // A null attribute is skipped, so callers can pass what a getter returns without checking it.
    if (!attribute)
        return;
    auto header = std::make_unique<ZRAttributeHeader>(attribute);
    std::unique_ptr<ZRGridRow> row;
    // The row type follows the attribute's run-time type, which lets callers mix flags, numbers
    // and selections in one list.
    if (auto* bit = dynamic_cast<ZRBoolAttribute*>(attribute))
        row = std::make_unique<ZRBoolRow>(bit, std::move(header));
    else
        row = std::make_unique<ZRAsStringRow>(attribute, std::move(header));
    // The group gets a plain pointer while the list keeps ownership. This has to come before the
    // move below, which leaves row empty.
    if (group)
        group->AddRow(row.get());
    rows.push_back(std::move(row));
}

// What a feedback or marker test shows: its state and result, the position and the signals.
std::vector<ZRAttribute*> FeedbackStatus(ZREncodersTarvik& e, long mode) {
    // Two independent questions are drawn from the mode: which encoder is tested, and whether its
    // marker is. Mode 10 is motor and marker, mode 11 is neither.
    const bool motor = mode == Node::kModeMotorFeedback || mode == Node::kModeMotorMarker;
    const bool marker = mode == Node::kModeMotorMarker || mode == Node::kModeAuxMarker;
    std::vector<ZRAttribute*> status{e.GetTestStatus(), e.GetTestResults(),
                                     motor ? e.GetPositionMotorFeedback() : e.GetPositionAuxiliary()};
    if (marker)
        status.push_back(e.GetMarkerPosition());
    // Mode 9 yields five entries: status, results, motor position, A and B. Mode 12 yields seven:
    // status, results, auxiliary position, marker position, A, B and Z.
    for (int i = 0; i < (marker ? 3 : 2); ++i) // A, B and, for a marker, Z
        status.push_back(motor ? e.GetMotorSignal(i) : e.GetAuxSignal(i));
    return status;
}

// Without an application instance the answer is false, so the programming commands stay away.
bool EncodersNodeMgrTarvikIsBlobMode() {
    ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    return app && app->IsBlobMode();
}

} // namespace

ZREncodersNodeMgrTarvik::ZREncodersNodeMgrTarvik(ZREncodersTarvik* encoders, ZRTreeItem* item,
                                                 ZRWorkspaceView* view)
    : TarvikBlockNodeMgr(encoders, item, view), m_pEncoders(encoders) {}

void ZREncodersNodeMgrTarvik::Initialize() {
    EncodersNodeMgrTarvikRegisterMenu();
    SetUp({kEncodersSubMenu, "Encoders", "%s - Encoders", ZRImages::IDI_ENCODERS, tarvik::kHelpTopicEncoders,
           tarvik::kHelpTopicEncodersProps});

    // A drive found in one of the diagnostics modes gets its window back.
    if (auto* drive = dynamic_cast<ZRDrive*>(tarvik::DriveOf(m_pEncoders))) {
        // The mode is refreshed before it is read, so that the decision rests on the drive's state
        // and not on an older held value.
        ZRIndexSelection* hostMode = drive->GetHostControlMode();
        hostMode->Refresh(true);
        if (FindDiagnostics(hostMode->GetValue()))
            OpenDiagnostics(hostMode->GetValue());
    }
    // The node offers commands only if the test control is supported, the same condition that
    // CanRunDiagnostics checks later together with the connection.
    if (m_pEncoders->GetEncoderTestControl()->IsSupported())
        SetHasCommands(true);

    ZREncodersTarvik& e = *m_pEncoders;
    m_Properties.SetName("Encoders");
    m_Properties.AddProperty(e.GetMotorEncoderInterpolation());
    m_Properties.AddProperty(e.GetPositionFeedbackSource());
    AddGroup(m_Properties, "Motor Encoder Output",
             {e.GetOutputSignal(), e.GetDivider(), e.GetMaximumOutputFrequency(), e.GetMarkerOutputGating()});
    AddGroup(m_Properties, "Auxiliary Encoder",
             {e.GetEncoderRatioLoadMotor(), e.GetType(), e.GetLinesRevolution(), e.GetLinesMeter()});
    m_Statuses.SetName("Encoders");
    // The group is kept by reference because the signals are added in a loop after the fixed
    // attributes; the auxiliary group below works the same way.
    ZRPropertyGroup& motor =
        AddGroup(m_Statuses, "Motor Encoder", {e.GetPositionMotorFeedback(), e.GetEncoderTemperature()});
    for (int i = 0; i < ZREncodersTarvik::kMotorSignals; ++i)
        motor.AddProperty(e.GetMotorSignal(i));
    ZRPropertyGroup& aux = AddGroup(m_Statuses, "Auxiliary Encoder", {e.GetPositionAuxiliary()});
    for (int i = 0; i < ZREncodersTarvik::kAuxSignals; ++i)
        aux.AddProperty(e.GetAuxSignal(i));
}

const platform::ui::CommandTable* ZREncodersNodeMgrTarvik::Commands() const {
    using Row = platform::ui::CommandRow<ZREncodersNodeMgrTarvik>;
    using Range = Row::Range;
    // The lambda captures nothing and takes the node as an argument, which is what allows the
    // static table below to hold it.
    const auto run = [](ZREncodersNodeMgrTarvik& node, unsigned id) { node.DoCommand(id); };
    // Built on the first call and shared by all nodes of this class, so nothing in it may depend
    // on one node. The last range runs from starting the encoder test to starting the commutation
    // test and has to enclose the stop id too, so the order of those ids matters. TailCommands()
    // is linked in behind these rows.
    static const platform::ui::CommandTable table{
        {Row(Range{ID_COMMUTATION_DIAGNOSTICS, ID_AUX_MARKER_DIAGNOSTICS}, run,
             [](ZREncodersNodeMgrTarvik& node, platform::ui::CommandState& state) {
                 state.enabled = node.CanRunDiagnostics();
             }),
         Row(ID_PROGRAM_ENCODER, run,
             [](ZREncodersNodeMgrTarvik& node, platform::ui::CommandState& state) {
                 state.enabled = node.CanProgramEncoder();
             }),
         Row(ID_START_ENCODER_PROGRAMMING, run),
         Row(Range{ID_START_ENCODER_TEST, ID_START_COMMUTATION_TEST}, run)},
        &TailCommands()};
    return &table;
}

// Asked whenever the state of a diagnostics command is needed, so a lost connection disables the
// five commands without further bookkeeping.
bool ZREncodersNodeMgrTarvik::CanRunDiagnostics() {
    return nodekit::IsOnLine(m_pEncoders) && m_pEncoders->GetEncoderTestControl()->IsSupported();
}

// Programming needs three things at once: a connection, blob mode, and a sibling motor block whose
// automatic identification is on. The cheap tests come first, and a missing motor block counts as
// no.
bool ZREncodersNodeMgrTarvik::CanProgramEncoder() {
    if (!nodekit::IsOnLine(m_pEncoders) || !EncodersNodeMgrTarvikIsBlobMode())
        return false;
    ZRMotorTarvik* motor = tarvik::SiblingOf<ZRMotorTarvik>(m_pEncoders);
    // The comparison is with the displayed text, so renaming that option in the motor block would
    // disable programming here.
    return motor && motor->GetAutoMotorIden()->GetAsString() == "Enabled";
}

void ZREncodersNodeMgrTarvik::BuildCommandRows(Rows& rows) {
    for (const EncodersNodeMgrTarvikDiagnostics& d : kEncodersNodeMgrTarvikDiagnostics)
        rows.push_back(std::make_unique<ZRCommandRow>(std::string(d.title) + "...", d.command, this));
    // The row appears on blob mode alone; the stricter CanProgramEncoder governs the enabled state
    // in the command table.
    if (EncodersNodeMgrTarvikIsBlobMode())
        rows.push_back(std::make_unique<ZRCommandRow>("Program Encoder...", ID_PROGRAM_ENCODER, this));
}

// Diagnostics ids are settled by the table first and the rest by the switch; an id known to
// neither is ignored.
void ZREncodersNodeMgrTarvik::DoCommand(unsigned int id) {
    if (const EncodersNodeMgrTarvikDiagnostics* d = FindDiagnosticsCommand(id)) {
        OpenDiagnostics(d->mode);
        return;
    }
    switch (id) {
    case ID_START_ENCODER_TEST:
        // The test control takes 1 to start and 0 to stop. The stop command is the same for all
        // five tests.
        SetTestControl(1);
        break;
    case ID_STOP_ENCODER_TEST:
        SetTestControl(0);
        break;
    case ID_START_COMMUTATION_TEST:
        // The commutation test has its own path because the drive must be enabled before the start
        // value is written.
        StartCommutationTest();
        break;
    case ID_PROGRAM_ENCODER:
        tarvik::OpenProgramEncoderWindow(*this, *m_pEncoders);
        break;
    case ID_START_ENCODER_PROGRAMMING:
        tarvik::StartEncoderProgramming(*this, *m_pEncoders);
        break;
    default:
        break;
    }
}

bool ZREncodersNodeMgrTarvik::CanClose(CSizableChildFrame* frame) {
    ZRNodeMgr* parent = ParentNode();
    // Without a parent node the base class decides, so a detached node still gives an answer.
    return parent ? parent->CanClose(frame) : ZRNodeMgr::CanClose(frame);
}

ZRNodeMgr* ZREncodersNodeMgrTarvik::ParentNode() const {
    // Null also results when the item has no parent, so callers have to check before use.
    if (!m_pTree || !m_pNode)
        return nullptr;
    platform::ui::TreeItem parent = m_pTree->ParentItem(m_pNode);
    return parent ? m_pTree->NodeOf(parent) : nullptr;
}

void ZREncodersNodeMgrTarvik::OpenDiagnostics(long mode) {
    const EncodersNodeMgrTarvikDiagnostics* diagnostics = FindDiagnostics(mode);
    auto* driveNode = dynamic_cast<ZRDriveNodeMgr*>(ParentNode());
    // A true result from ActivateModeWindow means that the window was already open and is now in
    // front, so it is not built twice. Without a drive node as parent nothing opens.
    if (!diagnostics || !driveNode || driveNode->ActivateModeWindow(mode))
        return;
    // The result is kept because it decides further down whether the command and status grids are
    // filled; the settings grid is filled either way.
    const bool panes = nodekit::PreparePanes(m_pEncoders);
    ZRPropertiesView* view = driveNode->OpenModeWindow(mode, diagnostics->title, kDiagnosticsIcon, this);
    if (!view) {
        // PreparePanes has changed the pane switches for the new window, so they must be put back
        // when no window came of it.
        nodekit::ResetPaneSwitches();
        return;
    }
    platform::ui::WaitCursor wait;
    if (CSizableChildFrame* frame = driveNode->GetModeFrame())
        frame->SetHelpTopic(diagnostics->helpTopic);
    ZREncodersTarvik& e = *m_pEncoders;
    const bool commutation = mode == Node::kModeCommutation;

    if (ZRPropertiesGrid* grid = view->m_pPropertiesGrid) {
        // The commutation test is set by a current, the other four by a distance, so the grid gets
        // just one editable row.
        ZRAttribute* setting =
            commutation ? static_cast<ZRAttribute*>(e.GetTestCurrent()) : e.GetTestDistance();
        grid->GetRows().push_back(
            std::make_unique<ZREditRow>(setting, std::make_unique<ZRAttributeHeader>(setting)));
        grid->UpdateRows();
        // The backup is taken once the setting's row is in the grid.
        grid->Backup();
    }
    if (panes && view->m_pServicesGrid) {
        Rows& rows = view->m_pServicesGrid->GetRows();
        // The rows carry this node as their target, so a click comes back through DoCommand with
        // the id chosen here.
        rows.push_back(std::make_unique<ZRCommandRow>(
            "Start Test", commutation ? ID_START_COMMUTATION_TEST : ID_START_ENCODER_TEST, this));
        rows.push_back(std::make_unique<ZRCommandRow>("Stop Test", ID_STOP_ENCODER_TEST, this));
        view->m_pServicesGrid->UpdateRows();
    }
    if (panes && view->m_pStatusGrid) {
        Rows& rows = view->m_pStatusGrid->GetRows();
        if (commutation) {
            for (ZRAttribute* a : std::initializer_list<ZRAttribute*>{e.GetTestStatus(), e.GetTestResults(),
                                                                      e.GetMeasuredFeedbackResolution(),
                                                                      e.GetExpectedFeedbackResolution()})
                AddStatusRow(rows, a);
            auto group =
                std::make_unique<ZRGroupRow>(std::make_unique<ZRStaticHeader>("Recommended Changes"));
            // The plain pointer is taken before the move, since group is empty afterwards and the
            // connection rows still need their parent.
            ZRGroupRow* changes = group.get();
            rows.push_back(std::move(group));
            for (int i = 0; i < ZREncodersTarvik::kConnections; ++i)
                AddStatusRow(rows, e.GetConnection(i), changes);
        } else {
            for (ZRAttribute* a : FeedbackStatus(e, mode))
                AddStatusRow(rows, a);
        }
        // The update comes after the last row, so the grid lays out the whole list at once.
        view->m_pStatusGrid->UpdateRows();
    }
    SizeAndShowView(view, 0.3f, 0.7f);
}

// Serves the four feedback and marker tests and the stop command; offline, nothing is written.
void ZREncodersNodeMgrTarvik::SetTestControl(int32_t value) {
    if (!nodekit::IsOnLine(m_pEncoders)) {
        platform::core::MessageBox("The Drive is Offline.");
        return;
    }
    // A refused write has told the user why; nothing more to say then.
    if (!m_pEncoders->GetEncoderTestControl()->SetInternalValue(value) || value == 0)
        return;
    // Reached only after a start value was accepted, since these tests depend on the user turning
    // the shaft.
    platform::core::MessageBox("You must manually rotate the Motor/Encoder now to complete this test.\n"
                               "(But close this message first to allow status to refresh!)");
}

void ZREncodersNodeMgrTarvik::StartCommutationTest() {
    auto* device = dynamic_cast<ZRNoxelDevice*>(m_pEncoders->GetDevice());
    // A device of another type is treated like an unconnected one and gives the same message.
    if (!device || device->IsOffLine()) {
        platform::core::MessageBox("The Drive is Offline.");
        return;
    }
    // The outcome is read back through IsEnabled, so the start value is not written while the
    // drive remains disabled.
    device->EnableDrive();
    // The enable sequence has said why the drive stays disabled; the test needs it enabled.
    if (device->IsEnabled())
        m_pEncoders->GetEncoderTestControl()->SetInternalValue(1);
}
