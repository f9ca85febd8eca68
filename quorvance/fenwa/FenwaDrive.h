#pragma once

#include "quorvance/fenwa/FenwaDeviceDrive.h"
#include "quorvance/stx/StxDrive.h"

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

// One Fenwa drive, on line or in a project: the drive-level parameters, its blocks, its monitor,
// the scale and units objects its blocks share, and its five drive commands. It keeps the ramp
// times and the acceleration limits consistent, follows the override input with the current
// operating mode, and asks for a drive reset once per batch of changes that need one.
class FenwaDrive : public StxDrive, public FenwaDeviceDrive {
public:
    FenwaDrive();
    ~FenwaDrive() override;

    void Init() override;

    // The blocks (owned through the child list once Init has run).
    FenwaOperMode* GetOperMode() const { return m_pOperMode; }
    FenwaDigIn* GetDigIn() const { return m_pDigIn; }
    FenwaDigOut* GetDigOut() const { return m_pDigOut; }
    FenwaScope* GetScope() const { return m_pScope; }
    FenwaMotor* GetMotor() const { return m_pMotor; }
    FenwaEncoder* GetEncoder() const { return m_pEncoder; }
    FenwaTuning* GetTuning() const { return m_pTuning; }
    FenwaAnalogOut* GetAnalogOut() const { return m_pAnalogOut; }
    FenwaFaults* GetFaults() const { return m_pFaults; }
    FenwaServiceInfo* GetServiceInfo() const { return m_pServiceInfo; }

    // The five drive commands: "ETC" "0C" (factory reset), "HWR" (reset), "JOG", "SVROF", "SVRON".
    FenwaCommand& GetFactoryResetCommand();
    FenwaCommand& GetResetCommand();
    FenwaCommand& GetJogCommand();
    FenwaCommand& GetServoOffCommand() override;
    FenwaCommand& GetServoOnCommand() override;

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

    // The scale and units models the blocks bind.
    FenwaVelocityScale* GetVelocityScale() const { return m_pVelocityScale.get(); }
    FenwaPositionScale* GetPositionScale() const { return m_pPositionScale.get(); }
    FenwaAccelScale* GetAccelScale() const { return m_pAccelScale.get(); }
    FenwaCurrentScale* GetCurrentScale() const { return m_pCurrentScale.get(); }
    FenwaVelocityUnits* GetVelocityUnits() const { return m_pVelocityUnits.get(); }
    FenwaPositionUnits* GetPositionUnits() const { return m_pPositionUnits.get(); }
    FenwaAccelUnits* GetAccelUnits() const { return m_pAccelUnits.get(); }
    FenwaAccelUserUnits* GetAccelUserUnits() const { return m_pAccelUserUnits.get(); }
    FenwaVelocityUserUnits* GetVelocityUserUnits() const { return m_pVelocityUserUnits.get(); }
    FenwaAnalogVelocityScale* GetAnalogVelocityScale() const { return m_pAnalogVelocityScale.get(); }
    FenwaAnalogVelocityUnits* GetAnalogVelocityUnits() const { return m_pAnalogVelocityUnits.get(); }
    block::ScaleUnits GetModels(stx::Model model) const override;
    void ConnectScales() override;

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

    FenwaOperMode* m_pOperMode = nullptr;
    FenwaDigIn* m_pDigIn = nullptr;
    FenwaDigOut* m_pDigOut = nullptr;
    FenwaScope* m_pScope = nullptr;
    FenwaMotor* m_pMotor = nullptr;
    FenwaEncoder* m_pEncoder = nullptr;
    FenwaTuning* m_pTuning = nullptr;
    FenwaAnalogOut* m_pAnalogOut = nullptr;
    FenwaFaults* m_pFaults = nullptr;
    FenwaServiceInfo* m_pServiceInfo = nullptr;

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

    // Destroyed before the attributes bound to them (the base's); each tells its attributes.
    std::unique_ptr<FenwaVelocityScale> m_pVelocityScale;
    std::unique_ptr<FenwaPositionScale> m_pPositionScale;
    std::unique_ptr<FenwaAccelScale> m_pAccelScale;
    std::unique_ptr<FenwaCurrentScale> m_pCurrentScale;
    std::unique_ptr<FenwaVelocityUnits> m_pVelocityUnits;
    std::unique_ptr<FenwaPositionUnits> m_pPositionUnits;
    std::unique_ptr<FenwaAccelUnits> m_pAccelUnits;
    std::unique_ptr<FenwaAccelUserUnits> m_pAccelUserUnits;
    std::unique_ptr<FenwaVelocityUserUnits> m_pVelocityUserUnits;
    std::unique_ptr<FenwaAnalogVelocityScale> m_pAnalogVelocityScale;
    std::unique_ptr<FenwaAnalogVelocityUnits> m_pAnalogVelocityUnits;

    // Raised while a drive adjusts its accelerations and ramp times, so that its own changes are
    // not handled again; one for all Fenwa drives.
    static bool s_bCouplingGuard;
};
