/*
 * Fills a list with the motors that the drive's database offers and stores the picked one in the
 * drive's motor model. Entering the page rebuilds the list, and Next reads the names back from the
 * control, so the page keeps no copy of its own.
 */
#include "quorvance/fenwa/StxWizardMotor.h"

#include "kitbase/model/ZRMotorOptions.h"
#include "kitbase/model/ZRMotorRS.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "platform/core/Modal.h"
#include "platform/db/DbError.h"
#include "platform/ui/PropertySheet.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/StxMotor.h"
#include "quorvance/fenwa/StxWizard.h"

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
    // Without a database no query is made and the list is simply empty.
    if (motor && motor->GetMotorRS()->GetDatabase()) {
        try {
            ZRMotorOptions options(motor, motor->GetMotorRS(), motor->GetMotorFilter());
            names = options.GetStrings();
        } catch (const platform::db::DbError& error) {
            // A failed query is shown to the user and names stays empty, so the page still opens,
            // with nothing selected.
            platform::core::MessageBox(error.what());
        }
    }
    SetItems(IDC_FENWA_WIZARD_MOTORS, names);
    SetSelection(IDC_FENWA_WIZARD_MOTORS, names.empty() ? -1 : 0);
    return StxWizardPage::OnSetActive();
}

int StxWizardMotor::OnWizardNext() {
    const int selected = GetSelection(IDC_FENWA_WIZARD_MOTORS);
    const std::vector<std::string> names = GetItems(IDC_FENWA_WIZARD_MOTORS);
    StxWizard* wizard = Wizard();
    StxMotor* motor = wizard ? wizard->GetMotor() : nullptr;
    // An empty catalogue leaves the drive's motor as it is.
    if (motor && selected >= 0 && selected < static_cast<int>(names.size()) &&
        !motor->GetMotorModel()->SetAsString(names[static_cast<size_t>(selected)]))
        return -1;
    // Returning -1 keeps the wizard on this page, both here without a wizard and above when the
    // motor model refuses the name.
    return wizard ? Leave(wizard->GetPages().autotune) : -1;
}
