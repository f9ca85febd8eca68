#pragma once

#include "quorvance/stx/StxMotor.h"

#include <memory>
#include <string>

class ZRIndexSelection;

// The motor of a Zelna drive. The identification switch is character 3 of the drive's "Auxiliary
// Funcion Selection 2"; a chosen model also sets the drive's motor code ("KVZ Motor Model", hidden).
class ZelnaMotor : public StxMotor {
public:
    ZelnaMotor();
    ~ZelnaMotor() override;

    void Init() override;

    ZRIndexSelection* GetKvzMotorModel() const { return m_pKvzMotorModel.get(); }

    // The catalogue condition for the start switches: "KVL" offers the most motors, then "eng".
    static std::string FilterFor(bool kvl, bool engineering);

protected:
    void RequestResetPrompt() override;
    std::vector<ZRAttribute*> RotaryDriveStatus() override;
    void OnMotorCopied(const std::string& model) override;

private:
    std::unique_ptr<ZRIndexSelection> m_pKvzMotorModel;
};
