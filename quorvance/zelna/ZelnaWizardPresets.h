#pragma once

#include "quorvance/stx/StxWizardPresets.h"
#include "quorvance/zelna/ZelnaCommands.h"

// The seven preset velocities of a Zelna drive.
class ZelnaWizardPresets : public StxWizardPresets {
public:
    ZelnaWizardPresets()
        : StxWizardPresets(IDD_ZELNA_WIZARD_PRESETS, "Zelna Setup Wizard - Operating Parameters") {}
};
