#pragma once

#include "quorvance/fenwa/FenwaWizardPage.h"

class ZRAttribute;

// The one scaling value the drive's mode needs: the analog input's velocity or current scale, or
// the follower's gear ratio. Next writes it to the drive.
class FenwaWizardValue : public FenwaWizardPage {
public:
    FenwaWizardValue();

    bool OnSetActive() override;
    int OnWizardNext() override;

private:
    // The attribute the drive's operation mode is scaled by; null for a mode without one.
    ZRAttribute* Target() const;
};
