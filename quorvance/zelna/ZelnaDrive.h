#pragma once

#include "quorvance/stx/StxDeviceDrive.h"
#include "quorvance/stx/StxFamilyDrive.h"
#include "quorvance/zelna/ZelnaCommand.h"

#include <memory>
#include <string>

class ZelnaOperMode;
class ZelnaDigIn;
class ZelnaDigOut;
class ZelnaScope;
class ZelnaMotor;
class ZelnaEncoder;
class ZelnaTuning;
class ZelnaAnalogOut;
class ZelnaFaults;
class ZelnaServiceInfo;

class ZelnaVelocityScale;
class ZelnaPositionScale;
class ZelnaAccelScale;
class ZelnaCurrentScale;
class ZelnaVelocityUnits;
class ZelnaPositionUnits;
class ZelnaAccelUnits;
class ZelnaAccelUserUnits;
class ZelnaVelocityUserUnits;
class ZelnaAnalogVelocityScale;
class ZelnaAnalogVelocityUnits;
class ZelnaAnalogOut1Units;
class ZelnaAnalogOut2Units;

// The Zelna classes of the drive's blocks and models.
struct ZelnaDriveParts {
    using OperMode = ZelnaOperMode;
    using DigIn = ZelnaDigIn;
    using DigOut = ZelnaDigOut;
    using Scope = ZelnaScope;
    using Motor = ZelnaMotor;
    using Encoder = ZelnaEncoder;
    using Tuning = ZelnaTuning;
    using AnalogOut = ZelnaAnalogOut;
    using Faults = ZelnaFaults;
    using ServiceInfo = ZelnaServiceInfo;
    using VelocityScale = ZelnaVelocityScale;
    using PositionScale = ZelnaPositionScale;
    using AccelScale = ZelnaAccelScale;
    using CurrentScale = ZelnaCurrentScale;
    using VelocityUnits = ZelnaVelocityUnits;
    using PositionUnits = ZelnaPositionUnits;
    using AccelUnits = ZelnaAccelUnits;
    using AccelUserUnits = ZelnaAccelUserUnits;
    using VelocityUserUnits = ZelnaVelocityUserUnits;
    using AnalogVelocityScale = ZelnaAnalogVelocityScale;
    using AnalogVelocityUnits = ZelnaAnalogVelocityUnits;
};
extern template class StxFamilyDrive<ZelnaDriveParts>;

// One Zelna drive, on line or in a project: the drive-level parameters, its blocks, its monitor, the
// thirteen scale and units objects its blocks share and its nine drive commands. It keeps the stored
// accelerations, their user-facing mirrors and the ramp times consistent, follows the override
// input with the current operating mode, and asks for a drive reset once per batch of changes.
class ZelnaDrive : public StxFamilyDrive<ZelnaDriveParts>, public StxDeviceDrive {
public:
    ZelnaDrive();
    ~ZelnaDrive() override;

    void Init() override;

    // The nine drive commands, in list order: "ETC" "12" (factory reset), "ETC16" (reset), "JOG",
    // "ETC" "13" (test run), "SVROF", "SVRON", then three "XCE" (start index, start homing, stop
    // homing; their data are set by whoever sends them).
    ZelnaCommand& GetFactoryResetCommand() { return *m_Commands[0]; }
    ZelnaCommand& GetResetCommand() { return *m_Commands[1]; }
    ZelnaCommand& GetJogCommand() { return *m_Commands[2]; }
    ZelnaCommand& GetTestRunCommand() { return *m_Commands[3]; }
    ZelnaCommand& GetServoOffCommand() override { return *m_Commands[4]; }
    ZelnaCommand& GetServoOnCommand() override { return *m_Commands[5]; }
    ZelnaCommand& GetStartIndexCommand() { return *m_Commands[6]; }
    ZelnaCommand& GetStartHomingCommand() { return *m_Commands[7]; }
    ZelnaCommand& GetStopHomingCommand() { return *m_Commands[8]; }

    // "Save Powerup" refreshed and saved: the drive's store command; nothing off line.
    void SaveParameters() override { StxDrive::SaveParameters(); }
    // Refreshes "Statuses" and answers its "Enabled" flag; false off line.
    bool RefreshEnabled() override;

    // Ramp time in ms from an acceleration in stored units to the motor's maximum speed, and to a
    // speed; 0 when there is nothing to divide by.
    double GetTimeToMaxSpeed(double acceleration);
    double GetTimeToSpeed(double acceleration, unsigned long speed);
    // The input number (1 to 10) whose state overrides the operation mode; 0 when none is assigned.
    int GetOverrideInput() const;

    // The acceleration group: the stored drive values (202, 203), their user-facing mirrors, the ramp
    // times.
    ZRUlongAttribute* GetAcceleration() const { return m_pAcceleration; }
    ZRUlongAttribute* GetDeceleration() const { return m_pDeceleration; }
    ZRUlongAttribute* GetAccelerationMirror() const { return m_pAccelerationMirror; }
    ZRUlongAttribute* GetDecelerationMirror() const { return m_pDecelerationMirror; }
    ZRUlongAttribute* GetAccelerationTime() const { return m_pAccelerationTime; }
    ZRUlongAttribute* GetDecelerationTime() const { return m_pDecelerationTime; }
    ZRBoolAttribute* GetEnabled() const { return m_pEnabled; }
    ZRCompositeAttribute* GetBasicModes() const { return m_pBasicModes; }
    ZRCompositeAttribute* GetSerialPortCfg() const { return m_pSerialPortCfg; }
    ZRCompositeAttribute* GetAuxiliaryFunctions1() const { return m_pAuxiliary1; }
    ZRIndexSelection* GetKvzMotorModel() const { return m_pKvzMotorModel; }

    // The analog outputs' units, besides the shared models; connected after them.
    ZelnaAnalogOut1Units* GetAnalogOut1Units() const { return m_pAnalogOut1Units.get(); }
    ZelnaAnalogOut2Units* GetAnalogOut2Units() const { return m_pAnalogOut2Units.get(); }
    void ConnectScales() override;

protected:
    const char* ResetRefusal() override;
    StxCommand& ResetCommand() override;
    void OnValueChanged(platform::core::Subject* subject) override;
    void OnValueWritten(platform::core::Subject* subject) override;

private:
    void OnAccelerationLimits();
    void OnMirrorChanged(bool deceleration);
    void OnAccelerationChanged();
    void OnOverrideInputs();
    void ShowAccelerations(bool shown);
    // The mirror's stored value to the drive value and its ramp time.
    void CoupleFromMirror(bool deceleration);

    std::unique_ptr<ZelnaCommand> m_Commands[9];

    ZRUlongAttribute* m_pAcceleration = nullptr;
    ZRUlongAttribute* m_pDeceleration = nullptr;
    ZRUlongAttribute* m_pAccelerationMirror = nullptr;
    ZRUlongAttribute* m_pDecelerationMirror = nullptr;
    ZRUlongAttribute* m_pAccelerationTime = nullptr;
    ZRUlongAttribute* m_pDecelerationTime = nullptr;
    ZRBoolAttribute* m_pEnabled = nullptr;
    ZRCompositeAttribute* m_pBasicModes = nullptr;
    ZRCompositeAttribute* m_pSerialPortCfg = nullptr;
    ZRCompositeAttribute* m_pAuxiliary1 = nullptr;
    ZRIndexSelection* m_pKvzMotorModel = nullptr;

    std::unique_ptr<ZelnaAnalogOut1Units> m_pAnalogOut1Units;
    std::unique_ptr<ZelnaAnalogOut2Units> m_pAnalogOut2Units;

    // Raised while a drive adjusts its accelerations and ramp times, so that its own changes are
    // not handled again; one for all Zelna drives.
    static bool s_bCouplingGuard;
};
