/*
 * Ends the wizard: the page offers Back and Finish, and Finish has the drive save its parameters.
 */
#include "quorvance/fenwa/FenwaWizardFinish.h"

#include "platform/ui/PropertySheet.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaDrive.h"

using platform::ui::ControlSpec;

FenwaWizardFinish::FenwaWizardFinish()
    : FenwaWizardPage(
          IDD_FENWA_WIZARD_FINISH, "Fenwa Setup Wizard",
          {ControlSpec::Static(-1, "The drive is configured.\n\nClick Finish to save the parameters "
                                   "in the drive and close the wizard.")}) {}

bool FenwaWizardFinish::OnSetActive() {
    SetButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_FINISH);
    return FenwaWizardPage::OnSetActive();
}

// Returns true with or without a drive, so this page does not hold the wizard open.
bool FenwaWizardFinish::OnWizardFinish() {
    if (FenwaDrive* drive = Drive()) {
        // Lives to the end of this block, so the cursor shows for as long as the save takes.
        platform::ui::WaitCursor wait;
        drive->SaveParameters();
    }
    return true;
}
