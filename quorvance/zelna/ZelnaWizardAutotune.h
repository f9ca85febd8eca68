/*
 * Gives the shared autotuning page its Zelna dialog and caption; the behaviour comes from
 * StxWizardAutotune.
 */
#pragma once

#include "quorvance/stx/StxWizardAutotune.h"
#include "quorvance/zelna/ZelnaCommands.h"

// A Zelna drive's autotuning run.
class ZelnaWizardAutotune : public StxWizardAutotune {
public:
    ZelnaWizardAutotune() : StxWizardAutotune(IDD_ZELNA_WIZARD_AUTOTUNE, "Zelna Setup Wizard - Autotuning") {}
};
