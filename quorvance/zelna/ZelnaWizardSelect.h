#pragma once

#include "quorvance/stx/StxWizardPage.h"

// A follower's variant: the logic of its step inputs or the multiplier of its encoder, chosen among
// the variants of the command type the Mode page wrote.
class ZelnaWizardSelect : public StxWizardPage {
public:
    ZelnaWizardSelect();

    bool OnSetActive() override;
    int OnWizardNext() override;
};
