/*
 * Lists the catalogue's motor names and writes the chosen one to the drive's motor model. The list
 * is rebuilt on each activation, and OnWizardNext reads the names back from the control, so the
 * page holds no copy of its own.
 */
#include "quorvance/fenwa/FenwaWizardMotor.h"

#include "kitbase/model/ZRMotorOptions.h"
#include "kitbase/model/ZRMotorRS.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "platform/core/Modal.h"
#include "platform/db/DbError.h"
#include "platform/ui/PropertySheet.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaMotor.h"

#include <string>
#include <vector>

using platform::ui::ControlSpec;

FenwaWizardMotor::FenwaWizardMotor()
    : FenwaWizardPage(IDD_FENWA_WIZARD_MOTOR, "Fenwa Setup Wizard - Select Motor",
                      {ControlSpec::Static(-1, "Select the motor attached to the drive:"),
                       ControlSpec::List(IDC_FENWA_WIZARD_MOTORS)}) {}

bool FenwaWizardMotor::OnSetActive() {
    SetButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_NEXT);
    std::vector<std::string> names;
    FenwaDrive* drive = Drive();
    FenwaMotor* motor = drive ? drive->GetMotor() : nullptr;
    // Without a database no query is made and the list stays empty.
    if (motor && motor->GetMotorRS()->GetDatabase()) {
        try {
            ZRMotorOptions options(motor, motor->GetMotorRS(), motor->GetMotorFilter());
            names = options.GetStrings();
        } catch (const platform::db::DbError& error) {
            // The error is shown but does not stop the page from opening; names is still empty,
            // because the assignment was never reached.
            platform::core::MessageBox(error.what());
        }
    }
    SetItems(IDC_FENWA_WIZARD_MOTORS, names);
    // The first name is preselected on each activation, so coming back to the page drops an
    // earlier selection. With an empty list, -1 selects nothing.
    SetSelection(IDC_FENWA_WIZARD_MOTORS, names.empty() ? -1 : 0);
    return FenwaWizardPage::OnSetActive();
}

// The model is written before Leave is called, so a refused name returns -1 and keeps the page
// without recording it for Back. With no motor or no valid selection the write is skipped and the
// wizard goes on.
int FenwaWizardMotor::OnWizardNext() {
    const int selected = GetSelection(IDC_FENWA_WIZARD_MOTORS);
    const std::vector<std::string> names = GetItems(IDC_FENWA_WIZARD_MOTORS);
    FenwaDrive* drive = Drive();
    FenwaMotor* motor = drive ? drive->GetMotor() : nullptr;
    // An empty catalogue leaves the drive's motor as it is.
    if (motor && selected >= 0 && selected < static_cast<int>(names.size()) &&
        !motor->GetMotorModel()->SetAsString(names[static_cast<size_t>(selected)]))
        return -1;
    return Leave(IDD_FENWA_WIZARD_AUTOTUNE);
}
