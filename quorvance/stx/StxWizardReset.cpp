/*
 * Offers, before anything is configured, to put the drive back to factory settings. The button
 * does so through the wizard's FactoryReset, after a check that the drive is online and a
 * confirmation; Next goes on to the neighbouring page whether or not the reset was done.
 */
#include "quorvance/stx/StxWizardReset.h"

#include "platform/core/Modal.h"
#include "platform/ui/PropertySheet.h"
#include "quorvance/shell/ZRNodeKit.h"
#include "quorvance/stx/StxCommands.h"
#include "quorvance/stx/StxDrive.h"
#include "quorvance/stx/StxNodeMgr.h"
#include "quorvance/stx/StxWizard.h"

using platform::ui::ControlSpec;

namespace {
constexpr const char* kStxWizardResetLabel =
    "Before configuring the drive with this wizard,\nit is recommended that you reset the drive to factory "
    "settings.\nThe parameters not configured by the wizard will then\nbe set to reasonable "
    "defaults.\n\nClick "
    "the button to Reset to Factory Settings, then click Next to continue.";
constexpr const char* kQuestion =
    "This will reset the drive parameters to factory settings and reset the drive. Continue?";
} // namespace

StxWizardReset::StxWizardReset(int dialog, const std::string& caption)
    : StxWizardPage(dialog, caption,
                    {ControlSpec::Static(IDC_FENWA_WIZARD_LABEL, kStxWizardResetLabel),
                     ControlSpec::Button(IDC_FENWA_WIZARD_BUTTON, "Reset to Factory Settings")}) {}

bool StxWizardReset::OnSetActive() {
    // Only Next is offered, so the user can't go back from here.
    SetButtons(platform::ui::PSWIZB_NEXT);
    // Both texts are written again on each entry, whatever they showed before.
    SetItemText(IDC_FENWA_WIZARD_BUTTON, "Reset to Factory Settings");
    SetItemText(IDC_FENWA_WIZARD_LABEL, kStxWizardResetLabel);
    return StxWizardPage::OnSetActive();
}

int StxWizardReset::OnWizardNext() {
    return Leave(0);
}

void StxWizardReset::OnButton(int id) {
    if (id == IDC_FENWA_WIZARD_BUTTON)
        ResetToFactorySettings();
    else
        StxWizardPage::OnButton(id);
}

void StxWizardReset::ResetToFactorySettings() {
    StxWizard* wizard = Wizard();
    if (!wizard || !Drive())
        return;
    // Checked before the question, so the user isn't asked to confirm a reset while the drive is
    // offline.
    if (!nodekit::IsOnLine(Drive())) {
        platform::core::MessageBox(StxNodeMgr::kOffline);
        return;
    }
    // MB_DEFBUTTON2 makes No the default, so pressing Enter by habit resets nothing.
    if (platform::core::MessageBox(kQuestion, {},
                                   platform::core::MB_YESNO | platform::core::MB_ICONQUESTION |
                                       platform::core::MB_DEFBUTTON2) != platform::core::IDYES)
        return;
    wizard->FactoryReset();
}
