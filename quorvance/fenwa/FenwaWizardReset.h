#pragma once

#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/stx/StxWizardReset.h"

// The first page: offers the factory settings before anything is set.
class FenwaWizardReset : public StxWizardReset {
public:
    FenwaWizardReset()
        : StxWizardReset(IDD_FENWA_WIZARD_RESET, "Fenwa Setup Wizard - Reset to Factory Settings") {}
};
