#pragma once

#include "kitbase/model/ZRDevice.h"

class MerrixAxis;
class ZRStorage;

// The device of an on-line Merrix drive: its storage and the drive operations, which run the
// services of the drive's axis and of the drive object (the axis's parent). Until the drive hands
// it its axis every operation does nothing.
class ZRPyrraDevice : public ZRDevice {
public:
    // On line, over the drive's storage (not owned).
    explicit ZRPyrraDevice(ZRStorage* storage);
    ~ZRPyrraDevice() override;

    // The axis's disable service, its errors shown.
    void Disable() override;
    // The axis's disable service written at once.
    void DisableAtOnce() override;
    // The drive object's "Save Power Up Values", its errors shown; nothing off line.
    void SavePowerUpValues() override;
    // The axis's "Enabled", read afresh.
    bool IsEnabled() override;
    // Disables an enabled drive; enables a disabled one after asking when anything would move.
    void ToggleEnabled() override;

    // Not owned; set on every on-line attach of the drive and never cleared.
    void SetAxis(MerrixAxis* axis) { m_pAxis = axis; }
    MerrixAxis* GetAxis() const { return m_pAxis; }

private:
    // Whether a motion object of the drive or a regulator's tuning is running, read afresh.
    bool IsInMotion();

    MerrixAxis* m_pAxis = nullptr;
};
