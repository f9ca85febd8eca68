#pragma once

#include "quorvance/merrix/MerrixAnaBank.h"

// The drive's two analog inputs, "Analog Inputs".
class MerrixAnaInBank : public MerrixAnaBank {
public:
    MerrixAnaInBank();
    ~MerrixAnaInBank() override;
};
