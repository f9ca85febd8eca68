#pragma once

#include "quorvance/stx/StxWizardPage.h"

#include <string>

// Offers the drive's autotuning run, clearing the drive's faults first when the user agrees.
class StxWizardAutotune : public StxWizardPage {
public:
    StxWizardAutotune(int dialog, const std::string& caption);

    bool OnSetActive() override;
    int OnWizardNext() override;

protected:
    void OnButton(int id) override;

private:
    void PerformAutotuning();
    // Reads the drive's fault state: a fault, not a warning, stops autotuning.
    bool IsFaulted();
};
