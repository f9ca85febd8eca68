#pragma once

#include "quorvance/merrix/MerrixBlock.h"

#include "platform/core/Observer.h"

class ZRMotorMerrix;

// The current regulator of a Merrix drive's axis: the user current fault, the self-sensing start-up
// settings (shown only while the motor starts by self-sensing without auto identification) and the
// live torque values. Drives before firmware 1.1.6 have none.
class ZRIRegMerrix : public MerrixBlock, public platform::core::Observer {
public:
    ZRIRegMerrix();
    ~ZRIRegMerrix() override;

    // Also watches the drive's motor when the axis already hangs under a drive that has one.
    void Init() override;
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;

    // Watches the motor's start-up and identification settings (null: none); the owning drive
    // calls it once both are made.
    void WatchMotor(ZRMotorMerrix* motor);
    ZRMotorMerrix* GetMotor() const { return m_pMotor; }

private:
    void StopWatching();
    void ApplySelfSensing();

    ZRMotorMerrix* m_pMotor = nullptr;
    ZRAttribute* m_pAutoIden = nullptr; // the motor's, not owned
    ZRAttribute* m_pStartup = nullptr;  // the motor's, not owned
};
