#pragma once

#include "quorvance/stx/StxWizardPage.h"

#include <string>

// The last page: Finish keeps the drive's parameters over power-up.
class StxWizardFinish : public StxWizardPage {
public:
    StxWizardFinish(int dialog, const std::string& caption);

    bool OnSetActive() override;
    bool OnWizardFinish() override;
};
