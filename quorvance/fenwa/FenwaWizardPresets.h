/*
 * Ties the shared page of preset velocities to this drive's dialog id and title.
 */
#pragma once

#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/stx/StxWizardPresets.h"

// The seven preset velocities.
class FenwaWizardPresets : public StxWizardPresets {
public:
    FenwaWizardPresets()
        : StxWizardPresets(IDD_FENWA_WIZARD_PRESETS, "Fenwa Setup Wizard - Operating Parameters") {}
};
