/*
 * Supplies the shared mode page with the table of Zelna operation modes.
 */
#include "quorvance/zelna/ZelnaWizardMode.h"

#include "quorvance/zelna/ZelnaCommands.h"

namespace {
// Each row joins a control, an operation mode, a command type or null, and a page. The follower
// texts must match those in ZelnaWizardSelect.cpp exactly, or the Select page finds no group for
// them.
constexpr StxWizardMode::ModeWrite kZelnaWizardModeModeWrites[] = {
    {IDC_FENWA_WIZARD_ANALOG_VELOCITY, "Analog Velocity Input/None", nullptr, IDD_ZELNA_WIZARD_VALUE},
    {IDC_FENWA_WIZARD_ANALOG_CURRENT, "Analog Current Input/None", nullptr, IDD_ZELNA_WIZARD_VALUE},
    {IDC_FENWA_WIZARD_PRESET_VELOCITY, "Preset Velocity/None", nullptr, IDD_ZELNA_WIZARD_PRESETS},
    {IDC_FENWA_WIZARD_STEP_DIRECTION, "Follower/None", "Step/Direction. Positive Logic",
     IDD_ZELNA_WIZARD_SELECT},
    {IDC_FENWA_WIZARD_STEP_UP_DOWN, "Follower/None", "Step Up/Step Down. Positive Logic",
     IDD_ZELNA_WIZARD_SELECT},
    {IDC_FENWA_WIZARD_AUX_ENCODER, "Follower/None", "Auxiliary Encoder. x1", IDD_ZELNA_WIZARD_SELECT},
};
} // namespace

ZelnaWizardMode::ZelnaWizardMode()
    : StxWizardMode(IDD_ZELNA_WIZARD_MODE, "Zelna Setup Wizard - Operation Mode",
                    kZelnaWizardModeModeWrites) {}
