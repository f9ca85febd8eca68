#pragma once

#include "quorvance/fenwa/FenwaDeviceDrive.h"
#include "quorvance/stx/StxFamilyDrive.h"

#include <memory>
#include <string>
#include <vector>

class FenwaCommand;
class FenwaOperMode;
class FenwaDigIn;
class FenwaDigOut;
class FenwaScope;
class FenwaMotor;
class FenwaEncoder;
class FenwaTuning;
class FenwaAnalogOut;
class FenwaFaults;
class FenwaServiceInfo;

class FenwaVelocityScale;
class FenwaPositionScale;
class FenwaAccelScale;
class FenwaCurrentScale;
class FenwaVelocityUnits;
class FenwaPositionUnits;
class FenwaAccelUnits;
class FenwaAccelUserUnits;
class FenwaVelocityUserUnits;
class FenwaAnalogVelocityScale;
class FenwaAnalogVelocityUnits;

// The Fenwa classes of the drive's blocks and models.
struct FenwaDriveParts {
    using OperMode = FenwaOperMode;
    using DigIn = FenwaDigIn;
    using DigOut = FenwaDigOut;
    using Scope = FenwaScope;
    using Motor = FenwaMotor;
    using Encoder = FenwaEncoder;
    using Tuning = FenwaTuning;
    using AnalogOut = FenwaAnalogOut;
    using Faults = FenwaFaults;
    using ServiceInfo = FenwaServiceInfo;
    using VelocityScale = FenwaVelocityScale;
    using PositionScale = FenwaPositionScale;
    using AccelScale = FenwaAccelScale;
    using CurrentScale = FenwaCurrentScale;
    using VelocityUnits = FenwaVelocityUnits;
    using PositionUnits = FenwaPositionUnits;
    using AccelUnits = FenwaAccelUnits;
    using AccelUserUnits = FenwaAccelUserUnits;
    using VelocityUserUnits = FenwaVelocityUserUnits;
    using AnalogVelocityScale = FenwaAnalogVelocityScale;
    using AnalogVelocityUnits = FenwaAnalogVelocityUnits;
};
extern template class StxFamilyDrive<FenwaDriveParts>;

// One Fenwa drive, on line or in a project: the drive-level parameters, its blocks, its monitor,
// the scale and units objects its blocks share, and its five drive commands. It keeps the ramp
// times and the acceleration limits consistent, follows the override input with the current
// operating mode, and asks for a drive reset once per batch of changes that need one.
class FenwaDrive : public StxFamilyDrive<FenwaDriveParts>, public FenwaDeviceDrive {
public:
    FenwaDrive();
    ~FenwaDrive() override;

    void Init() override;

    // The five drive commands: "ETC" "0C" (factory reset), "HWR" (reset), "JOG", "SVROF", "SVRON".
    FenwaCommand& GetFactoryResetCommand() { return *m_Commands[0]; }
    FenwaCommand& GetResetCommand() { return *m_Commands[1]; }
    FenwaCommand& GetJogCommand() { return *m_Commands[2]; }
    FenwaCommand& GetServoOffCommand() override { return *m_Commands[3]; }
    FenwaCommand& GetServoOnCommand() override { return *m_Commands[4]; }

    // Makes the drive keep its parameters over power-up (the store command); nothing off line.
    void SaveParameters() override { StxDrive::SaveParameters(); }
    // Whether the input assigned to "Drive Enable" is on (reads "IO Status" afresh).
    bool IsEnableInputActive();
    // Ramp time in ms from acceleration, and back: 600000 / value.
    static double AccelToTime(double value);
    bool RefreshSoftEnabled() override;

    ZRCompositeAttribute* GetPr002() const { return m_pPr002; }
    ZRCompositeAttribute* GetPr300() const { return m_pPr300; }
    ZRCompositeAttribute* GetPrm001() const { return m_pPrm001; }
    ZRBoolAttribute* GetSoftEnabled() const { return m_pSoftEnabled; }
    ZRUlongAttribute* GetAccelerationTime() const { return m_pAccelerationTime; }
    ZRUlongAttribute* GetDecelerationTime() const { return m_pDecelerationTime; }
    ZRUlongAttribute* GetAcceleration() const { return m_pAcceleration; }
    ZRUlongAttribute* GetDeceleration() const { return m_pDeceleration; }

protected:
    const char* ResetRefusal() override;
    StxCommand& ResetCommand() override;
    void OnValueChanged(platform::core::Subject* subject) override;
    void OnValueWritten(platform::core::Subject* subject) override;

private:
    // The change handler's steps.
    void OnAccelerationLimits();
    void OnAccelerationChanged(bool deceleration);
    void OnRampTimeChanged();
    void OnOverrideInputs();
    void ShowAccelerations(bool shown);
    // Bit of the input assigned in the text at position (0: none) in the "IO Status" word.
    bool IsInputOn(const std::string& assignment, size_t position);

    std::unique_ptr<FenwaCommand> m_Commands[5];

    ZRCompositeAttribute* m_pPr002 = nullptr;
    ZRCompositeAttribute* m_pPr300 = nullptr;
    ZRCompositeAttribute* m_pPrm001 = nullptr;
    ZRBoolAttribute* m_pSoftEnabled = nullptr;
    ZRUlongAttribute* m_pAccelerationTime = nullptr;
    ZRUlongAttribute* m_pDecelerationTime = nullptr;
    ZRUlongAttribute* m_pAcceleration = nullptr;
    ZRUlongAttribute* m_pDeceleration = nullptr;
    ZRUlongAttribute* m_pSavedAccelerationTime = nullptr;
    ZRUlongAttribute* m_pSavedDecelerationTime = nullptr;

    // Raised while a drive adjusts its accelerations and ramp times, so that its own changes are
    // not handled again; one for all Fenwa drives.
    static bool s_bCouplingGuard;
};
