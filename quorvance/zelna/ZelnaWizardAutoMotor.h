#pragma once

#include "quorvance/stx/StxWizardAutoMotor.h"
#include "quorvance/zelna/ZelnaCommands.h"

// The motor a Zelna drive identified.
class ZelnaWizardAutoMotor : public StxWizardAutoMotor {
public:
    ZelnaWizardAutoMotor()
        : StxWizardAutoMotor(IDD_ZELNA_WIZARD_AUTO_MOTOR, "Zelna Setup Wizard - Motor Identified") {}
};
