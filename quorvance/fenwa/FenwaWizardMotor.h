#pragma once

#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/stx/StxWizardMotor.h"

// The motor chosen from the catalogue motors a Fenwa drive runs.
class FenwaWizardMotor : public StxWizardMotor {
public:
    FenwaWizardMotor() : StxWizardMotor(IDD_FENWA_WIZARD_MOTOR, "Fenwa Setup Wizard - Select Motor") {}
};
