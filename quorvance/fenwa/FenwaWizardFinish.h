#pragma once

#include "quorvance/fenwa/FenwaWizardPage.h"

// The last page: Finish saves the drive's parameters so that they last over power-up.
class FenwaWizardFinish : public FenwaWizardPage {
public:
    FenwaWizardFinish();

    bool OnSetActive() override;
    bool OnWizardFinish() override;
};
