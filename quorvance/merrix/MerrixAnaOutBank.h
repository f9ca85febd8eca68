#pragma once

#include "quorvance/merrix/MerrixAnaBank.h"

// The drive's two analog outputs, "Analog Outputs".
class MerrixAnaOutBank : public MerrixAnaBank {
public:
    MerrixAnaOutBank();
    ~MerrixAnaOutBank() override;
};
