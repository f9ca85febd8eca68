#pragma once

#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/stx/StxWizardAutoMotor.h"

// The motor the drive identified by itself.
class FenwaWizardAutoMotor : public StxWizardAutoMotor {
public:
    FenwaWizardAutoMotor()
        : StxWizardAutoMotor(IDD_FENWA_WIZARD_AUTO_MOTOR, "Fenwa Setup Wizard - Motor Identified") {}
};
