#pragma once

#include "quorvance/stx/StxWizardValue.h"
#include "quorvance/zelna/ZelnaCommands.h"

// The analog scale of the drive's mode; a follower mode goes to the Select page instead.
class ZelnaWizardValue : public StxWizardValue {
public:
    ZelnaWizardValue()
        : StxWizardValue(IDD_ZELNA_WIZARD_VALUE, "Zelna Setup Wizard - Operating Parameters", false) {}
};
