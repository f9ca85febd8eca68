/*
 * Last step of the wizard: Finish saves the drive's parameters under a wait cursor, and the page's
 * buttons offer Back and Finish instead of Next.
 */
#include "quorvance/stx/StxWizardFinish.h"

#include "platform/ui/PropertySheet.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/stx/StxDrive.h"

using platform::ui::ControlSpec;

StxWizardFinish::StxWizardFinish(int dialog, const std::string& caption)
    : StxWizardPage(
          dialog, caption,
          {ControlSpec::Static(-1, "The drive is configured.\n\nClick Finish to save the parameters "
                                   "in the drive and close the wizard.")}) {}

bool StxWizardFinish::OnSetActive() {
    SetButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_FINISH);
    return StxWizardPage::OnSetActive();
}

bool StxWizardFinish::OnWizardFinish() {
    if (StxDrive* drive = Drive()) {
        platform::ui::WaitCursor wait;
        drive->SaveParameters();
    }
    // Without a drive nothing is saved and the answer is still true.
    return true;
}
