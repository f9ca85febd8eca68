#include "quorvance/fenwa/FenwaWizard.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "platform/ui/HelpRequest.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaMotor.h"
#include "quorvance/shell/ZRQuorvanceApp.h"

namespace {
constexpr const char* kEnabled = "Enabled";
constexpr const char* kDefaultMotor = "Default Motor";
} // namespace

FenwaWizard::FenwaWizard(FenwaDrive* drive, const std::string& caption, QWidget* parent, int firstPage)
    : PropertySheet(caption, parent, firstPage), m_pDrive(drive) {}

FenwaWizard::~FenwaWizard() = default;

void FenwaWizard::PushPage(int id) {
    // Slot 0 stays empty; a path longer than the history (none is) keeps its first pages.
    if (m_Top + 1 >= kHistory)
        return;
    m_History[++m_Top] = id;
}

int FenwaWizard::PopPage() {
    if (m_Top <= 0)
        return -1;
    return m_History[m_Top--];
}

int FenwaWizard::MotorDecision() {
    FenwaMotor* motor = m_pDrive ? m_pDrive->GetMotor() : nullptr;
    if (!motor)
        return IDD_FENWA_WIZARD_MOTOR;
    ZRBoolAttribute* identify = motor->GetAutoMotorIden();
    identify->Refresh(false);
    if (identify->GetAsString() != kEnabled)
        return IDD_FENWA_WIZARD_MOTOR;
    // Read as the drive has it: a model read back is taken as it is, never looked up.
    motor->RefreshMotorAttributes();
    if (motor->GetMotorModel()->GetAsString() == kDefaultMotor) {
        identify->SetAsString("Disabled");
        return IDD_FENWA_WIZARD_MOTOR;
    }
    return IDD_FENWA_WIZARD_AUTO_MOTOR;
}

void FenwaWizard::OnHelp() {
    if (ZRQuorvanceApp* app = ZRQuorvanceApp::Instance())
        app->WinHelp(kHelpTopicFenwaWizard, platform::ui::HELP_CONTEXT);
}
