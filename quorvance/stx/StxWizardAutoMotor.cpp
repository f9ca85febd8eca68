/*
 * Wizard page that reports the motor model the drive found, with nothing for the user to choose.
 * The label starts empty and is filled on entry, and Next leads straight to the autotuning page.
 */
#include "quorvance/stx/StxWizardAutoMotor.h"

#include "kitbase/model/ZRStringAttribute.h"
#include "platform/core/Text.h"
#include "platform/ui/PropertySheet.h"
#include "quorvance/stx/StxCommands.h"
#include "quorvance/stx/StxMotor.h"
#include "quorvance/stx/StxWizard.h"

using platform::ui::ControlSpec;

StxWizardAutoMotor::StxWizardAutoMotor(int dialog, const std::string& caption)
    : StxWizardPage(dialog, caption, {ControlSpec::Static(IDC_FENWA_WIZARD_LABEL, {})}) {}

bool StxWizardAutoMotor::OnSetActive() {
    SetButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_NEXT);
    StxWizard* wizard = Wizard();
    StxMotor* motor = wizard ? wizard->GetMotor() : nullptr;
    // Read on each entry, so the label follows the motor's attribute; without a wizard or motor
    // the model line is left blank.
    const std::string model = motor ? motor->GetMotorModel()->GetAsString() : std::string();
    SetItemText(IDC_FENWA_WIZARD_LABEL,
                platform::core::Format("The drive has automatically identified the following attached "
                                       "motor:\n   %s\n\nClick Next to continue.",
                                       model.c_str()));
    return StxWizardPage::OnSetActive();
}

int StxWizardAutoMotor::OnWizardNext() {
    const StxWizard* wizard = Wizard();
    return wizard ? Leave(wizard->GetPages().autotune) : -1;
}
