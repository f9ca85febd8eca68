#pragma once

#include "quorvance/stx/StxWizardPage.h"

#include <string>

class ZRAttribute;

// The one scaling value the drive's mode needs: the analog input's velocity or current scale, or,
// where the family sets it here, the follower's gear ratio. Next writes it to the drive.
class StxWizardValue : public StxWizardPage {
public:
    StxWizardValue(int dialog, const std::string& caption, bool followerRatio);

    bool OnSetActive() override;
    int OnWizardNext() override;

private:
    enum class Kind { AnalogVelocity, AnalogCurrent, Follower, Other };

    Kind KindOfMode() const;
    // The attribute the drive's operation mode is scaled by; null for a mode without one.
    ZRAttribute* Target() const;

    bool m_bFollowerRatio;
};
