/*
 * Declares a digital bank fixed at sixteen inputs, with access to each as its own type.
 */
#pragma once

#include "quorvance/merrix/MerrixDigitalBank.h"

class ZRDigInMerrix;

// The drive's 16 digital inputs.
class ZRDigInBankMerrix : public MerrixDigitalBank {
public:
    static constexpr int kInputs = 16;

    ZRDigInBankMerrix();
    ~ZRDigInBankMerrix() override;

    ZRDigInMerrix* GetInput(int i) const;
};
