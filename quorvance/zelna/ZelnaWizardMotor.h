#pragma once

#include "quorvance/stx/StxWizardMotor.h"
#include "quorvance/zelna/ZelnaCommands.h"

// The motor chosen from the catalogue motors a Zelna drive runs.
class ZelnaWizardMotor : public StxWizardMotor {
public:
    ZelnaWizardMotor() : StxWizardMotor(IDD_ZELNA_WIZARD_MOTOR, "Zelna Setup Wizard - Select Motor") {}
};
