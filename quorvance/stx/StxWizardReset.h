#pragma once

#include "quorvance/stx/StxWizardPage.h"

#include <string>

// The first page: offers to reset the drive to its factory settings before anything is set.
class StxWizardReset : public StxWizardPage {
public:
    StxWizardReset(int dialog, const std::string& caption);

    bool OnSetActive() override;
    int OnWizardNext() override;

protected:
    void OnButton(int id) override;

private:
    void ResetToFactorySettings();
};
