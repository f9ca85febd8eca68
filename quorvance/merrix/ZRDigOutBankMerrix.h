#pragma once

#include "quorvance/merrix/MerrixDigitalBank.h"

class ZRDigOutMerrix;

// The drive's 8 digital outputs, which can be switched all at once.
class ZRDigOutBankMerrix : public MerrixDigitalBank {
public:
    static constexpr int kOutputs = 8;

    ZRDigOutBankMerrix();
    ~ZRDigOutBankMerrix() override;

    ZRDigOutMerrix* GetOutput(int i) const;
    // Through the drive object's output word when its firmware has it (one write that keeps the
    // other bits), else output by output; an output's failure is shown and the others still run.
    // False when any step failed.
    bool TurnAll(bool on);
};
