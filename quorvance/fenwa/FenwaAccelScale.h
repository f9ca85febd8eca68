#pragma once

#include "quorvance/stx/StxAccelScale.h"

// Accelerations of a Fenwa drive: internally per the motor's maximum speed, shown in the
// displayed units.
class FenwaAccelScale : public StxAccelScale {
public:
    using StxAccelScale::StxAccelScale;
    ~FenwaAccelScale() override;

    bool GetScaleFactor(double& factor) override;
};
