#pragma once

#include "quorvance/stx/StxWizardPage.h"

#include <string>

class StxMotor;

// The motor attached to the drive, chosen from the motor database. The page starts on the drive's
// own motor, and Next writes only another one.
class StxWizardMotor : public StxWizardPage {
public:
    StxWizardMotor(int dialog, const std::string& caption);

    bool OnSetActive() override;
    int OnWizardNext() override;

private:
    // The drive's motor model as the catalogue names it.
    static std::string DriveMotor(StxMotor& motor);
};
