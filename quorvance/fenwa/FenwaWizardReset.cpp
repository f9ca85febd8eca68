/*
 * Offers a factory reset before the other settings are made. The button checks that the drive is
 * on line, asks for confirmation and then hands the drive to FenwaNodeMgr. Next goes on whether or
 * not a reset was made, and the page keeps no record of it.
 */
#include "quorvance/fenwa/FenwaWizardReset.h"

#include "platform/core/Modal.h"
#include "platform/ui/PropertySheet.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaNodeMgr.h"
#include "quorvance/tarvik/TarvikNodeSupport.h"

using platform::ui::ControlSpec;

namespace {
constexpr const char* kLabel =
    "Before configuring the drive with this wizard,\nit is recommended that you reset the drive to factory "
    "settings.\nThe parameters not configured by the wizard will then\nbe set to reasonable "
    "defaults.\n\nClick "
    "the button to Reset to Factory Settings, then click Next to continue.";
constexpr const char* kQuestion =
    "This will reset the drive parameters to factory settings and reset the drive. Continue?";
} // namespace

FenwaWizardReset::FenwaWizardReset()
    : FenwaWizardPage(IDD_FENWA_WIZARD_RESET, "Fenwa Setup Wizard - Reset to Factory Settings",
                      {ControlSpec::Static(IDC_FENWA_WIZARD_LABEL, kLabel),
                       ControlSpec::Button(IDC_FENWA_WIZARD_BUTTON, "Reset to Factory Settings")}) {}

bool FenwaWizardReset::OnSetActive() {
    // Back is left out, so this page can only be left forwards or by closing the wizard.
    SetButtons(platform::ui::PSWIZB_NEXT);
    // Both texts are set again on each activation, so the page opens in the same state whatever
    // the controls held before.
    SetItemText(IDC_FENWA_WIZARD_BUTTON, "Reset to Factory Settings");
    SetItemText(IDC_FENWA_WIZARD_LABEL, kLabel);
    return FenwaWizardPage::OnSetActive();
}

// No page id is named here, but Leave still pushes this page, so that Back can return to it.
int FenwaWizardReset::OnWizardNext() {
    return Leave(0);
}

void FenwaWizardReset::OnButton(int id) {
    if (id == IDC_FENWA_WIZARD_BUTTON)
        ResetToFactorySettings();
    else
        FenwaWizardPage::OnButton(id);
}

// The on-line test comes before the question, so the user is not asked to confirm a reset that
// cannot be sent.
void FenwaWizardReset::ResetToFactorySettings() {
    FenwaDrive* drive = Drive();
    if (!drive)
        return;
    if (!tarvik::IsOnLine(drive)) {
        platform::core::MessageBox(FenwaNodeMgr::kOffline);
        return;
    }
    // The second button, No, is the default, so a stray Enter does not reset the drive. An answer
    // other than Yes ends the method.
    if (platform::core::MessageBox(kQuestion, {},
                                   platform::core::MB_YESNO | platform::core::MB_ICONQUESTION |
                                       platform::core::MB_DEFBUTTON2) != platform::core::IDYES)
        return;
    FenwaNodeMgr::FactoryReset(*drive);
}
