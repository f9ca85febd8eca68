#pragma once

#include "quorvance/stx/StxWizardReset.h"
#include "quorvance/zelna/ZelnaCommands.h"

// The first page: offers the factory settings before anything is set.
class ZelnaWizardReset : public StxWizardReset {
public:
    ZelnaWizardReset()
        : StxWizardReset(IDD_ZELNA_WIZARD_RESET, "Zelna Setup Wizard - Reset to Factory Settings") {}
};
