/*
 * Supplies the table for the shared operation mode page. Each row ties a control to the mode text,
 * an optional second text and the page that follows.
 */
#include "quorvance/fenwa/FenwaWizardMode.h"

#include "quorvance/fenwa/FenwaCommands.h"

namespace {
// The follower rows share one mode text and differ in the third column, which is null elsewhere.
// The value page recognises the two analog texts by exact match and the follower text by its
// start, so a change here must be matched there.
constexpr StxWizardMode::ModeWrite kFenwaWizardModeModeWrites[] = {
    {IDC_FENWA_WIZARD_ANALOG_VELOCITY, "Analog Velocity Input/None", nullptr, IDD_FENWA_WIZARD_VALUE},
    {IDC_FENWA_WIZARD_ANALOG_CURRENT, "Analog Current Input/None", nullptr, IDD_FENWA_WIZARD_VALUE},
    {IDC_FENWA_WIZARD_PRESET_VELOCITY, "Preset Velocity/None", nullptr, IDD_FENWA_WIZARD_PRESETS},
    {IDC_FENWA_WIZARD_STEP_DIRECTION, "Follower/None", "Step/Direction", IDD_FENWA_WIZARD_VALUE},
    {IDC_FENWA_WIZARD_STEP_UP_DOWN, "Follower/None", "Step Up/Step Down", IDD_FENWA_WIZARD_VALUE},
    {IDC_FENWA_WIZARD_AUX_ENCODER, "Follower/None", "Auxiliary Encoder", IDD_FENWA_WIZARD_VALUE},
};
} // namespace

FenwaWizardMode::FenwaWizardMode()
    : StxWizardMode(IDD_FENWA_WIZARD_MODE, "Fenwa Setup Wizard - Operation Mode",
                    kFenwaWizardModeModeWrites) {}
