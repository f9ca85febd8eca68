/*
 * Offers an autotuning run that the user may skip. The button leads to PerformAutotuning, which
 * checks the drive for a fault, offers to clear it, checks again, and starts the command once no
 * fault is found. Next does not depend on the run, and the page keeps no record of whether it was
 * made.
 */
#include "quorvance/fenwa/FenwaWizardAutotune.h"

#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRCompositeAttribute.h"
#include "platform/core/Modal.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/fenwa/FenwaCommand.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaFaults.h"
#include "quorvance/fenwa/FenwaTuning.h"
#include "wirelink/WireClock.h"

using platform::ui::ControlSpec;

namespace {
// The pause between the clear command and the second fault check.
constexpr uint32_t kClearWait = 500;
constexpr const char* kLabel =
    "Autotuning measures the motor and its load and sets the drive's gains.\nThe motor turns while it runs: "
    "make sure it is free to move.\n\nClick the button to perform autotuning now, or click Next to go on "
    "without it.";
} // namespace

FenwaWizardAutotune::FenwaWizardAutotune()
    : FenwaWizardPage(IDD_FENWA_WIZARD_AUTOTUNE, "Fenwa Setup Wizard - Autotuning",
                      {ControlSpec::Static(IDC_FENWA_WIZARD_LABEL, kLabel),
                       ControlSpec::Button(IDC_FENWA_WIZARD_BUTTON, "Perform Autotuning Now")}) {}

bool FenwaWizardAutotune::OnSetActive() {
    SetButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_NEXT);
    return FenwaWizardPage::OnSetActive();
}

// Passes 0 instead of a page id. Leave still pushes this page, since -1 is the value that holds
// the wizard back.
int FenwaWizardAutotune::OnWizardNext() {
    return Leave(0);
}

void FenwaWizardAutotune::OnButton(int id) {
    if (id == IDC_FENWA_WIZARD_BUTTON)
        PerformAutotuning();
    else
        FenwaWizardPage::OnButton(id);
}

// Judges the state by its text. A missing drive or attribute counts as not faulted, so the caller
// must check the drive for itself.
bool FenwaWizardAutotune::IsFaulted() {
    FenwaDrive* drive = Drive();
    ZRAttribute* fault = drive ? drive->GetAttribute("Fault/Warning") : nullptr;
    if (!fault)
        return false;
    // The state is a field of the drive's status word: read the word afresh.
    if (ZRCompositeAttribute* statuses = drive->GetStatuses())
        statuses->Refresh(false);
    const std::string text = fault->GetAsString();
    // Searching back from position 0 can match only at the start: a text that begins with
    // "Warning" gives 0 and does not block autotuning, while one with the word further on counts
    // as a fault.
    return text != "No Error" && text.rfind("Warning", 0) != 0;
}

void FenwaWizardAutotune::PerformAutotuning() {
    FenwaDrive* drive = Drive();
    FenwaTuning* tuning = drive ? drive->GetTuning() : nullptr;
    // Checked before the fault dialogue, so the user is not asked to clear faults for a run that
    // cannot start. The last line relies on this test too.
    if (!tuning || !tuning->GetAutotuneCommand())
        return;
    if (IsFaulted()) {
        if (platform::core::MessageBox(
                "Drive is faulted. Unable to perform autotuning.\nWould you like to try clearing faults now?",
                {}, platform::core::MB_YESNO) != platform::core::IDYES)
            return;
        if (FenwaFaults* faults = drive->GetFaults())
            faults->GetClearCommand().Execute(true);
        // Gives the drive time to act on the clear command; a check made at once could still read
        // the old state.
        WireClock::Get().Sleep(kClearWait);
        // There is one attempt at clearing; if the fault remains, the user has to press the button
        // again.
        if (IsFaulted()) {
            platform::core::MessageBox("Unable to clear faults. See help for additional fault information.");
            return;
        }
    }
    // Created after the last dialogue, so the wait cursor covers just the command and goes when
    // the method returns.
    platform::ui::WaitCursor wait;
    tuning->GetAutotuneCommand()->Execute(true);
}
