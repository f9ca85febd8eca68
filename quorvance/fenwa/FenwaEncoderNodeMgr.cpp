#include "quorvance/fenwa/FenwaEncoderNodeMgr.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "platform/core/Modal.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/fenwa/FenwaBlockSetup.h"
#include "quorvance/fenwa/FenwaCommand.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaEncoder.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/fenwa/FenwaMotor.h"
#include "quorvance/shell/ZRQuorvanceApp.h"
#include "quorvance/tarvik/TarvikNodeSupport.h"

namespace {

constexpr const char* kResetText = "Absolute Encoder Reset";
constexpr const char* kProgramText = "Program Encoder...";

void RegisterMenu() {
    using platform::ui::MenuItem;
    const auto position = static_cast<size_t>(kFenwaEncodersMenu);
    if (platform::ui::HasSubMenu(IDR_FENWA_NODE_MENU, position))
        return;
    platform::ui::RegisterSubMenu(
        IDR_FENWA_NODE_MENU, position,
        MenuItem("Encoders", {MenuItem(ID_PROPERTIES, "Properties..."),
                              MenuItem("Commands", {MenuItem(ID_FENWA_ABSOLUTE_ENCODER_RESET, kResetText),
                                                    MenuItem(ID_PROGRAM_ENCODER, kProgramText)})}));
}

bool IsBlobMode() {
    const ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    return app && app->IsBlobMode();
}

} // namespace

FenwaEncoderNodeMgr::FenwaEncoderNodeMgr(FenwaEncoder* encoder, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZRNodeMgr(item, encoder, view), m_pEncoder(encoder) {}

std::unique_ptr<ZRNodeMgr> FenwaEncoderNodeMgr::Make(ZRObject* object, ZRTreeItem* item,
                                                     ZRWorkspaceView* view) {
    auto* encoder = dynamic_cast<FenwaEncoder*>(object);
    return encoder ? std::make_unique<FenwaEncoderNodeMgr>(encoder, item, view) : nullptr;
}

void FenwaEncoderNodeMgr::Initialize() {
    RegisterMenu();
    SetMenu(IDR_FENWA_NODE_MENU, kFenwaEncodersMenu);
    ZRObject* drive = m_pEncoder->GetParent();
    SetViewTitle("%s - Encoder", drive ? &drive->GetName() : nullptr);
    SetIconID(fenwa::kEncoderIcon);
    SetHelpTopic(fenwa::kEncoderHelpTopic);
    SetPropsHelpTopic(fenwa::kEncoderPropsHelpTopic);
    SetHasCommands(true);

    FenwaEncoder& e = *m_pEncoder;
    m_Properties.SetName("Encoder");
    for (ZRAttribute* a :
         {static_cast<ZRAttribute*>(e.GetOutputForwardDirection()),
          static_cast<ZRAttribute*>(e.GetOutputRatio()), static_cast<ZRAttribute*>(e.GetBackupBattery()),
          static_cast<ZRAttribute*>(e.GetFeedbackLoss())})
        m_Properties.AddProperty(a);
    m_ProgramSettings.SetName("Program Encoder");
    m_ProgramSettings.AddProperty(e.GetTefFile());
    m_ProgramSettings.AddProperty(e.GetSerialNumber());
    m_ProgramStatus.SetName("Program Encoder");
    m_ProgramStatus.AddProperty(e.GetStatus());
}

const platform::ui::CommandTable* FenwaEncoderNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<FenwaEncoderNodeMgr>;
    static const platform::ui::CommandTable table{
        {Row(ID_FENWA_ABSOLUTE_ENCODER_RESET, &FenwaEncoderNodeMgr::OnAbsoluteEncoderReset,
             &FenwaEncoderNodeMgr::OnUpdateAbsoluteEncoderReset),
         Row(ID_PROGRAM_ENCODER, &FenwaEncoderNodeMgr::OnProgramEncoder,
             &FenwaEncoderNodeMgr::OnUpdateProgramEncoder),
         Row(ID_FENWA_START_ENCODER_PROGRAMMING, &FenwaEncoderNodeMgr::OnStartProgramming)},
        &TailCommands()};
    return &table;
}

void FenwaEncoderNodeMgr::BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    rows.push_back(std::make_unique<ZRCommandRow>(kResetText, ID_FENWA_ABSOLUTE_ENCODER_RESET, this));
    if (IsBlobMode())
        rows.push_back(std::make_unique<ZRCommandRow>(kProgramText, ID_PROGRAM_ENCODER, this));
    rows.push_back(std::make_unique<ZRCommandRow>("Save Parameters", ID_FENWA_SAVE_PARAMETERS, this));
}

void FenwaEncoderNodeMgr::DoCommand(unsigned int id) {
    switch (id) {
    case ID_FENWA_ABSOLUTE_ENCODER_RESET:
        OnAbsoluteEncoderReset();
        break;
    case ID_FENWA_START_ENCODER_PROGRAMMING:
        OnStartProgramming();
        break;
    case ID_PROGRAM_ENCODER:
        OnProgramEncoder();
        break;
    case ID_FENWA_SAVE_PARAMETERS:
        if (FenwaDrive* drive = fenwa::DriveOf(m_pEncoder))
            drive->SaveParameters();
        break;
    default:
        break;
    }
}

ZRModelDoc* FenwaEncoderNodeMgr::BuildPropsDoc() {
    return tarvik::NewPropsDoc();
}

void FenwaEncoderNodeMgr::DefaultAction() {
    ShowProperties();
}

bool FenwaEncoderNodeMgr::IsOnLine() const {
    return tarvik::IsOnLine(m_pEncoder);
}

void FenwaEncoderNodeMgr::OnUpdateAbsoluteEncoderReset(platform::ui::CommandState& state) {
    state.enabled = IsOnLine();
}

void FenwaEncoderNodeMgr::OnUpdateProgramEncoder(platform::ui::CommandState& state) {
    FenwaDrive* drive = fenwa::DriveOf(m_pEncoder);
    FenwaMotor* motor = drive ? drive->GetMotor() : nullptr;
    state.enabled =
        IsOnLine() && IsBlobMode() && motor && motor->GetAutoMotorIden()->GetAsString() == "Enabled";
}

void FenwaEncoderNodeMgr::OnAbsoluteEncoderReset() {
    m_pEncoder->GetAbsoluteResetCommand().Execute(true);
}

void FenwaEncoderNodeMgr::OnProgramEncoder() {
    tarvik::OpenEncoderProgrammingWindow(*this, *m_pEncoder,
                                         {m_ProgramSettings.GetProperties(), m_pEncoder->GetStatus(),
                                          ID_FENWA_START_ENCODER_PROGRAMMING,
                                          fenwa::kProgramEncoderHelpTopic});
}

void FenwaEncoderNodeMgr::OnStartProgramming() {
    using platform::core::MessageBox;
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
    platform::ui::WaitCursor wait;
    m_pEncoder->ProgramEncoder();
}
