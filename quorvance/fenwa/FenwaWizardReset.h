#pragma once

#include "quorvance/fenwa/FenwaWizardPage.h"

// The first page: offers to reset the drive to its factory settings before anything is set.
class FenwaWizardReset : public FenwaWizardPage {
public:
    FenwaWizardReset();

    bool OnSetActive() override;
    int OnWizardNext() override;

protected:
    void OnButton(int id) override;

private:
    void ResetToFactorySettings();
};
