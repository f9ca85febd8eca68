#pragma once

#include "quorvance/fenwa/FenwaWizardPage.h"

// Offers the drive's autotuning run, clearing the drive's faults first when the user agrees.
class FenwaWizardAutotune : public FenwaWizardPage {
public:
    FenwaWizardAutotune();

    bool OnSetActive() override;
    int OnWizardNext() override;

protected:
    void OnButton(int id) override;

private:
    void PerformAutotuning();
    // Reads the drive's fault state: a fault, not a warning, stops autotuning.
    bool IsFaulted();
};
