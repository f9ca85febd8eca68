#pragma once

#include "quorvance/stx/StxWizardMode.h"

// The controller and operation mode of a Fenwa drive; a follower mode goes on to its gear ratio.
class FenwaWizardMode : public StxWizardMode {
public:
    FenwaWizardMode();
};
