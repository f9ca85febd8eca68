/*
 * Shows the motor model held by the drive's motor block and goes on to autotuning. The label is
 * created empty and filled on each activation, so a return to the page reads the model attribute
 * again.
 */
#include "quorvance/fenwa/FenwaWizardAutoMotor.h"

#include "kitbase/model/ZRStringAttribute.h"
#include "platform/core/Text.h"
#include "platform/ui/PropertySheet.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaMotor.h"

using platform::ui::ControlSpec;

FenwaWizardAutoMotor::FenwaWizardAutoMotor()
    : FenwaWizardPage(IDD_FENWA_WIZARD_AUTO_MOTOR, "Fenwa Setup Wizard - Motor Identified",
                      {ControlSpec::Static(IDC_FENWA_WIZARD_LABEL, {})}) {}

bool FenwaWizardAutoMotor::OnSetActive() {
    SetButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_NEXT);
    FenwaDrive* drive = Drive();
    FenwaMotor* motor = drive ? drive->GetMotor() : nullptr;
    // Without a drive or a motor the name is empty; the page still opens, with nothing on the
    // motor's line.
    const std::string model = motor ? motor->GetMotorModel()->GetAsString() : std::string();
    SetItemText(IDC_FENWA_WIZARD_LABEL,
                platform::core::Format("The drive has automatically identified the following attached "
                                       "motor:\n   %s\n\nClick Next to continue.",
                                       model.c_str()));
    return FenwaWizardPage::OnSetActive();
}

// Leave records this page for Back before it hands on the autotuning page's id.
int FenwaWizardAutoMotor::OnWizardNext() {
    return Leave(IDD_FENWA_WIZARD_AUTOTUNE);
}
