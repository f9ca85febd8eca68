#pragma once

#include "kitbase/model/ZRDevice.h"

class StxDeviceDrive;

// The device of a drive of the STX/ETX families: its storage (the drive's StxStorage on line, the
// project database off line) and the drive's enable operations, which run the drive object's
// commands. Until the drive is attached every operation does nothing.
class StxDevice : public ZRDevice {
public:
    ~StxDevice() override = default;

    // "SVROF", errors shown.
    void Disable() override;
    // "SVROF" written at once.
    void DisableAtOnce() override;
    void SavePowerUpValues() override;
    // The drive's enabled flag, read afresh.
    bool IsEnabled() override;
    // Disables an enabled drive, else "SVRON" (off line only a message).
    void ToggleEnabled() override;

    // Not owned; set when the drive is attached on line and never cleared.
    void SetDrive(StxDeviceDrive* drive) { m_pDrive = drive; }
    StxDeviceDrive* GetDrive() const { return m_pDrive; }

protected:
    StxDevice() = default;

private:
    StxDeviceDrive* m_pDrive = nullptr;
};
