#pragma once

#include "quorvance/fenwa/FenwaWizardPage.h"

// The motor chosen from the catalogue motors a Fenwa drive runs.
class FenwaWizardMotor : public FenwaWizardPage {
public:
    FenwaWizardMotor();

    bool OnSetActive() override;
    int OnWizardNext() override;
};
