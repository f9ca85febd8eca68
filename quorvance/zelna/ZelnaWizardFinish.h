#pragma once

#include "quorvance/stx/StxWizardFinish.h"
#include "quorvance/zelna/ZelnaCommands.h"

// The last page of the Zelna wizard.
class ZelnaWizardFinish : public StxWizardFinish {
public:
    ZelnaWizardFinish() : StxWizardFinish(IDD_ZELNA_WIZARD_FINISH, "Zelna Setup Wizard") {}
};
