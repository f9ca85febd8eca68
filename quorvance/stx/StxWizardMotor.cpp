#include "quorvance/stx/StxWizardMotor.h"

#include "kitbase/model/ZRMotorOptions.h"
#include "kitbase/model/ZRMotorRS.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "platform/core/Modal.h"
#include "platform/db/DbError.h"
#include "platform/ui/PropertySheet.h"
#include "quorvance/stx/StxCommands.h"
#include "quorvance/stx/StxMotor.h"
#include "quorvance/stx/StxWizard.h"

#include <algorithm>
#include <string>
#include <vector>

using platform::ui::ControlSpec;

StxWizardMotor::StxWizardMotor(int dialog, const std::string& caption)
    : StxWizardPage(dialog, caption,
                    {ControlSpec::Static(-1, "Select the motor attached to the drive:"),
                     ControlSpec::List(IDC_FENWA_WIZARD_MOTORS)}) {}

bool StxWizardMotor::OnSetActive() {
    SetButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_NEXT);
    std::vector<std::string> names;
    StxWizard* wizard = Wizard();
    StxMotor* motor = wizard ? wizard->GetMotor() : nullptr;
    if (motor && motor->GetMotorRS()->GetDatabase()) {
        try {
            ZRMotorOptions options(motor, motor->GetMotorRS(), motor->GetMotorFilter());
            names = options.GetStrings();
        } catch (const platform::db::DbError& error) {
            platform::core::MessageBox(error.what());
        }
    }
    SetItems(IDC_FENWA_WIZARD_MOTORS, names);
    // The page starts on the drive's own motor; one the catalogue does not hold selects nothing.
    int selected = -1;
    if (motor) {
        motor->RefreshMotorAttributes();
        const auto own = std::find(names.begin(), names.end(), DriveMotor(*motor));
        if (own != names.end())
            selected = static_cast<int>(own - names.begin());
    }
    SetSelection(IDC_FENWA_WIZARD_MOTORS, selected);
    return StxWizardPage::OnSetActive();
}

std::string StxWizardMotor::DriveMotor(StxMotor& motor) {
    // The drive pads its text parameters with blanks.
    std::string model = motor.GetMotorModel()->GetAsString();
    model.erase(model.find_last_not_of(' ') + 1);
    return model;
}

int StxWizardMotor::OnWizardNext() {
    const int selected = GetSelection(IDC_FENWA_WIZARD_MOTORS);
    const std::vector<std::string> names = GetItems(IDC_FENWA_WIZARD_MOTORS);
    StxWizard* wizard = Wizard();
    StxMotor* motor = wizard ? wizard->GetMotor() : nullptr;
    // Without a choice, or with the drive's own motor chosen, the drive's motor stays as it is:
    // writing it would set the identification and the motor data anew.
    if (motor && selected >= 0 && selected < static_cast<int>(names.size()) &&
        names[static_cast<size_t>(selected)] != DriveMotor(*motor) &&
        !motor->GetMotorModel()->SetAsString(names[static_cast<size_t>(selected)]))
        return -1;
    return wizard ? Leave(wizard->GetPages().autotune) : -1;
}
