#pragma once

#include "quorvance/stx/StxWizardMode.h"

// The controller and operation mode of a Zelna drive; a follower mode goes on to choose its logic or
// encoder multiplier.
class ZelnaWizardMode : public StxWizardMode {
public:
    ZelnaWizardMode();
};
