#pragma once

#include "quorvance/stx/StxWizardInputs.h"

// A Zelna drive takes the preset inputs as the functions of the chosen inputs, each written at once,
// and only while its enable input is off.
class ZelnaWizardInputs : public StxWizardInputs {
public:
    ZelnaWizardInputs();

protected:
    bool MayAssign() override;
    bool Assign(const Choice& choice) override;
    bool DriveChoice(Choice& choice) override;
};
