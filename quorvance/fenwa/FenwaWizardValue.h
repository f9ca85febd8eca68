#pragma once

#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/stx/StxWizardValue.h"

// The scaling value of the drive's mode; a Fenwa follower's is its gear ratio.
class FenwaWizardValue : public StxWizardValue {
public:
    FenwaWizardValue()
        : StxWizardValue(IDD_FENWA_WIZARD_VALUE, "Fenwa Setup Wizard - Operating Parameters", true) {}
};
