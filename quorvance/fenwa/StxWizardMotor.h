#pragma once

#include "quorvance/fenwa/StxWizardPage.h"

#include <string>

// The motor attached to the drive, chosen from the motor database.
class StxWizardMotor : public StxWizardPage {
public:
    StxWizardMotor(int dialog, const std::string& caption);

    bool OnSetActive() override;
    int OnWizardNext() override;
};
