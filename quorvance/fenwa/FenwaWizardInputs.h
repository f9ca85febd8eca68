#pragma once

#include "quorvance/stx/StxWizardInputs.h"

// A Fenwa drive takes the preset inputs as one four-digit assignment.
class FenwaWizardInputs : public StxWizardInputs {
public:
    FenwaWizardInputs();

protected:
    bool Assign(const Choice& choice) override;
    bool DriveChoice(Choice& choice) override;
};
