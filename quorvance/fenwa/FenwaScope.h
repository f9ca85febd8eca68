#pragma once

#include "quorvance/stx/StxScope.h"

// The oscilloscope of a Fenwa drive.
class FenwaScope : public StxScope {
public:
    FenwaScope();
    ~FenwaScope() override;
};
