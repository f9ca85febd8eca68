/*
 * Runs the encoder node of an STX drive: its pop-up menu, its property window and the commands of
 * both. Initialize registers the menu and fills the property groups from the encoder's attributes.
 * A command reaches the same handlers by two routes, through the command table built in the
 * constructor or through DoCommand. The handlers pass the work on to the encoder or the drive.
 * Programming takes two commands: OnProgramEncoder opens a window with the file and serial number
 * settings, and its start command comes back to OnStartProgramming, which checks, asks and then
 * programs.
 */
#include "quorvance/stx/StxEncoderNodeMgr.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "platform/core/Modal.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/shell/ZRDriveNodeCommands.h"
#include "quorvance/shell/ZRNodeKit.h"
#include "quorvance/shell/ZRQuorvanceApp.h"
#include "quorvance/stx/StxBlockSetup.h"
#include "quorvance/stx/StxCommand.h"
#include "quorvance/stx/StxCommands.h"
#include "quorvance/stx/StxEncoder.h"
#include "quorvance/stx/StxMotor.h"
#include "quorvance/stx/StxSvcLinks.h"

namespace {

constexpr const char* kResetText = "Absolute Encoder Reset";
constexpr const char* kProgramText = "Program Encoder...";

void StxEncoderNodeMgrRegisterMenu(const StxEncoderNodeMgr::Shape& shape) {
    using platform::ui::MenuItem;
    // The menu belongs to the family, not to one node, so a second drive's node finds the sub-menu
    // in place and must not register it again.
    const auto position = static_cast<size_t>(shape.menuPosition);
    if (platform::ui::HasSubMenu(shape.menuId, position))
        return;
    // The reset id comes from the family's Shape, while the id of the program command is the same
    // for each family.
    std::vector<MenuItem> commands{MenuItem(shape.resetCommand, kResetText)};
    if (shape.menuHasProgram)
        commands.emplace_back(ID_PROGRAM_ENCODER, kProgramText);
    platform::ui::RegisterSubMenu(shape.menuId, position,
                                  MenuItem("Encoders", {MenuItem(ID_PROPERTIES, "Properties..."),
                                                        MenuItem("Commands", std::move(commands))}));
}

bool StxEncoderNodeMgrIsBlobMode() {
    const ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    // Without an application object the answer is false, so programming stays disabled.
    return app && app->IsBlobMode();
}

} // namespace

StxEncoderNodeMgr::StxEncoderNodeMgr(StxEncoder* encoder, ZRTreeItem* item, ZRWorkspaceView* view,
                                     const Shape& shape)
    : ZRNodeMgr(item, encoder, view), m_pEncoder(encoder), m_Shape(shape) {
    using Row = platform::ui::CommandRow<StxEncoderNodeMgr>;
    // The table holds pointers to this class's handlers; TailCommands is handed over with it for
    // the commands that are not listed here. The start command has no update handler, so
    // OnStartProgramming makes its own checks.
    m_pCommands = std::make_unique<platform::ui::CommandTable>(
        std::vector<platform::ui::CommandTable::Row>{
            Row(shape.resetCommand, &StxEncoderNodeMgr::OnAbsoluteEncoderReset,
                &StxEncoderNodeMgr::OnUpdateAbsoluteEncoderReset),
            Row(ID_PROGRAM_ENCODER, &StxEncoderNodeMgr::OnProgramEncoder,
                &StxEncoderNodeMgr::OnUpdateProgramEncoder),
            Row(ID_FENWA_START_ENCODER_PROGRAMMING, &StxEncoderNodeMgr::OnStartProgramming)},
        &TailCommands());
}

StxEncoderNodeMgr::~StxEncoderNodeMgr() = default;

void StxEncoderNodeMgr::Initialize() {
    StxEncoderNodeMgrRegisterMenu(m_Shape);
    SetMenu(m_Shape.menuId, m_Shape.menuPosition);
    // An encoder without a parent is allowed for: the title then gets a null name pointer.
    ZRObject* drive = m_pEncoder->GetParent();
    SetViewTitle("%s - Encoder", drive ? &drive->GetName() : nullptr);
    SetIconID(m_Shape.icon);
    SetHelpTopic(m_Shape.helpTopic);
    SetPropsHelpTopic(m_Shape.propsHelpTopic);
    SetHasCommands(true);

    StxEncoder& e = *m_pEncoder;
    m_Properties.SetName("Encoder");
    // The casts give the braced list a single element type; the getters return different attribute
    // classes, from which the loop could not deduce one.
    for (ZRAttribute* a :
         {static_cast<ZRAttribute*>(e.GetOutputForwardDirection()),
          static_cast<ZRAttribute*>(e.GetOutputRatio()), static_cast<ZRAttribute*>(e.GetBackupBattery()),
          static_cast<ZRAttribute*>(e.GetFeedbackLoss())})
        m_Properties.AddProperty(a);
    // Settings and status are separate groups under one name: the user fills in the first,
    // ProgramEncoder writes to the second.
    m_ProgramSettings.SetName("Program Encoder");
    m_ProgramSettings.AddProperty(e.GetTefFile());
    m_ProgramSettings.AddProperty(e.GetSerialNumber());
    m_ProgramStatus.SetName("Program Encoder");
    m_ProgramStatus.AddProperty(e.GetStatus());
}

const platform::ui::CommandTable* StxEncoderNodeMgr::Commands() const {
    return m_pCommands.get();
}

void StxEncoderNodeMgr::BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    rows.push_back(std::make_unique<ZRCommandRow>(kResetText, m_Shape.resetCommand, this));
    // The property window offers programming in "Blob" mode only. The pop-up entry depends on the
    // family instead, and OnUpdateProgramEncoder greys it when the mode is off.
    if (StxEncoderNodeMgrIsBlobMode())
        rows.push_back(std::make_unique<ZRCommandRow>(kProgramText, ID_PROGRAM_ENCODER, this));
    rows.push_back(std::make_unique<ZRCommandRow>("Save Parameters", m_Shape.saveCommand, this));
}

void StxEncoderNodeMgr::DoCommand(unsigned int id) {
    // An if chain and not a switch, because the reset and save ids are run-time values of the
    // family's Shape. An id that matches none of the four is ignored.
    if (id == m_Shape.resetCommand)
        OnAbsoluteEncoderReset();
    else if (id == ID_FENWA_START_ENCODER_PROGRAMMING)
        OnStartProgramming();
    else if (id == ID_PROGRAM_ENCODER)
        OnProgramEncoder();
    else if (id == m_Shape.saveCommand)
        SaveParameters();
}

void StxEncoderNodeMgr::SaveParameters() {
    // Does nothing when no drive is found for the encoder.
    if (StxDrive* drive = stx::DriveOf(m_pEncoder))
        drive->SaveParameters();
}

ZRModelDoc* StxEncoderNodeMgr::BuildPropsDoc() {
    return nodekit::NewPropsDoc();
}

void StxEncoderNodeMgr::DefaultAction() {
    ShowProperties();
}

bool StxEncoderNodeMgr::IsOnLine() const {
    return nodekit::IsOnLine(m_pEncoder);
}

void StxEncoderNodeMgr::OnUpdateAbsoluteEncoderReset(platform::ui::CommandState& state) {
    state.enabled = IsOnLine();
}

void StxEncoderNodeMgr::OnUpdateProgramEncoder(platform::ui::CommandState& state) {
    // The motor is looked up at each update and may be missing or of another class; the cast then
    // gives null and the command stays disabled. The last condition compares the displayed text,
    // so renaming that option to anything but "Enabled" would disable the command for good.
    auto* motor = dynamic_cast<StxMotor*>(stx::svc::SiblingBlock(m_pEncoder, m_pEncoder->GetMotorType()));
    state.enabled = IsOnLine() && StxEncoderNodeMgrIsBlobMode() && motor &&
                    motor->GetAutoMotorIden()->GetAsString() == "Enabled";
}

void StxEncoderNodeMgr::OnAbsoluteEncoderReset() {
    m_pEncoder->GetAbsoluteResetCommand().Execute(true);
}

void StxEncoderNodeMgr::OnProgramEncoder() {
    // The window gets the settings rows, the status attribute to show and the id that its start
    // button sends back to this node.
    nodekit::OpenEncoderProgrammingWindow(*this, *m_pEncoder,
                                          {m_ProgramSettings.GetProperties(), m_pEncoder->GetStatus(),
                                           ID_FENWA_START_ENCODER_PROGRAMMING, m_Shape.programHelpTopic});
}

void StxEncoderNodeMgr::OnStartProgramming() {
    using platform::core::MessageBox;
    // The window stays open between the two commands, so the drive may have gone off-line since
    // the menu entry was enabled. The cheap checks come before the question, so that the user is
    // not asked to confirm something that cannot start.
    if (!IsOnLine()) {
        MessageBox("The drive is off-line.");
        return;
    }
    if (m_pEncoder->GetTefFile()->GetValue().empty()) {
        MessageBox("You must select a .tef file.");
        return;
    }
    if (MessageBox(
            "This will begin the process of programming the motor encoder.\nThe motor settings will be "
            "overwritten by this process.\nClick OK to continue.",
            {}, platform::core::MB_OKCANCEL) != platform::core::IDOK)
        return;
    // The cursor lasts until the end of the function and so covers the whole of the programming.
    // ProgramEncoder returns nothing; its outcome is read from "Status".
    platform::ui::WaitCursor wait;
    m_pEncoder->ProgramEncoder();
}
