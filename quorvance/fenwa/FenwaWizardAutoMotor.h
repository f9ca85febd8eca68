#pragma once

#include "quorvance/fenwa/FenwaWizardPage.h"

// Shows the motor the drive identified by itself.
class FenwaWizardAutoMotor : public FenwaWizardPage {
public:
    FenwaWizardAutoMotor();

    bool OnSetActive() override;
    int OnWizardNext() override;
};
