/*
 * Ties the shared autotuning page to this drive's dialog id and title.
 */
#pragma once

#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/stx/StxWizardAutotune.h"

// The drive's autotuning run.
class FenwaWizardAutotune : public StxWizardAutotune {
public:
    FenwaWizardAutotune() : StxWizardAutotune(IDD_FENWA_WIZARD_AUTOTUNE, "Fenwa Setup Wizard - Autotuning") {}
};
