#pragma once

#include "quorvance/stx/StxCurrentScale.h"

// Currents: internally tenths of a percent of the motor's continuous current, shown in amperes.
class FenwaCurrentScale : public StxCurrentScale {
public:
    using StxCurrentScale::StxCurrentScale;
    ~FenwaCurrentScale() override;

    int GetPrecision() override { return 2; }
    bool GetScaleFactor(double& factor) override;
};
