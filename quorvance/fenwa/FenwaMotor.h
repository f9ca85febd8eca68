#pragma once

#include "quorvance/stx/StxMotor.h"

// The motor of a Fenwa drive; the identification switch is character 3 of the drive's "Prm-001".
class FenwaMotor : public StxMotor {
public:
    FenwaMotor();

    void Init() override;

protected:
    void RequestResetPrompt() override;
    std::vector<ZRAttribute*> RotaryDriveStatus() override;
};
