#pragma once

#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/stx/StxWizardFinish.h"

// The last page: Finish saves the drive's parameters.
class FenwaWizardFinish : public StxWizardFinish {
public:
    FenwaWizardFinish() : StxWizardFinish(IDD_FENWA_WIZARD_FINISH, "Fenwa Setup Wizard") {}
};
