#pragma once

#include "quorvance/stx/StxWizardPage.h"

#include <string>

// Shows the motor the drive identified by itself.
class StxWizardAutoMotor : public StxWizardPage {
public:
    StxWizardAutoMotor(int dialog, const std::string& caption);

    bool OnSetActive() override;
    int OnWizardNext() override;
};
