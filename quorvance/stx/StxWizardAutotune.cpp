/*
 * Offers to run the drive's autotuning from a button, while Next goes on whether or not it was
 * run. The fault text is read first, and when it shows a fault the user may have it cleared, after
 * which it is read again. A fault that survives the clearing, or a user who declines it, ends the
 * attempt before the autotune command is executed.
 */
#include "quorvance/stx/StxWizardAutotune.h"

#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRCompositeAttribute.h"
#include "platform/core/Modal.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/stx/StxCommands.h"
#include "quorvance/stx/StxDrive.h"
#include "quorvance/stx/StxWizard.h"
#include "wirelink/WireClock.h"

using platform::ui::ControlSpec;

namespace {
constexpr uint32_t kClearWait = 500;
constexpr const char* kStxWizardAutotuneLabel =
    "Autotuning measures the motor and its load and sets the drive's gains.\nThe motor turns while it runs: "
    "make sure it is free to move.\n\nClick the button to perform autotuning now, or click Next to go on "
    "without it.";
} // namespace

StxWizardAutotune::StxWizardAutotune(int dialog, const std::string& caption)
    : StxWizardPage(dialog, caption,
                    {ControlSpec::Static(IDC_FENWA_WIZARD_LABEL, kStxWizardAutotuneLabel),
                     ControlSpec::Button(IDC_FENWA_WIZARD_BUTTON, "Perform Autotuning Now")}) {}

bool StxWizardAutotune::OnSetActive() {
    SetButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_NEXT);
    return StxWizardPage::OnSetActive();
}

int StxWizardAutotune::OnWizardNext() {
    return Leave(0);
}

void StxWizardAutotune::OnButton(int id) {
    if (id == IDC_FENWA_WIZARD_BUTTON)
        PerformAutotuning();
    else
        StxWizardPage::OnButton(id);
}

bool StxWizardAutotune::IsFaulted() {
    StxDrive* drive = Drive();
    ZRAttribute* fault = drive ? drive->GetAttribute("Fault/Warning") : nullptr;
    if (!fault)
        return false;
    // The state is a field of the drive's status word: read the word afresh.
    if (ZRCompositeAttribute* statuses = drive->GetStatuses())
        statuses->Refresh(false);
    const std::string text = fault->GetAsString();
    // The prefix must stand at position 0: a text beginning with "Warning" lets autotuning run,
    // while any text other than that and "No Error", even an empty one, counts as a fault.
    return text != "No Error" && text.rfind("Warning", 0) != 0;
}

void StxWizardAutotune::PerformAutotuning() {
    StxWizard* wizard = Wizard();
    ZRCommand* autotune = wizard ? wizard->GetAutotuneCommand() : nullptr;
    if (!autotune)
        return;
    if (IsFaulted()) {
        if (platform::core::MessageBox(
                "Drive is faulted. Unable to perform autotuning.\nWould you like to try clearing faults now?",
                {}, platform::core::MB_YESNO) != platform::core::IDYES)
            return;
        if (ZRCommand* clear = wizard->GetClearFaultsCommand())
            clear->Execute(true);
        // Gives the drive time to act on the clearing before IsFaulted reads the status word
        // again.
        WireClock::Get().Sleep(kClearWait);
        if (IsFaulted()) {
            platform::core::MessageBox("Unable to clear faults. See help for additional fault information.");
            return;
        }
    }
    // Made only after the message boxes, so the wait cursor covers just the command.
    platform::ui::WaitCursor wait;
    autotune->Execute(true);
}
