#pragma once

#include "kitbase/model/ZRMvcModel.h"
#include "platform/core/Clock.h"

#include <cstdint>
#include <string>

class ZRStorage;

// One drive as a connection: its storage, firmware version, name and whether it is off line.
// Each family fills the four drive operations.
class ZRDevice : public ZRMvcModel {
public:
    ZRDevice() = default;
    ~ZRDevice() override = default;

    // The exchange that disables the drive; a refusal or a lost drive is told.
    virtual void Disable() = 0;
    // Writes the drive's disable at once, whatever holds the line, without waiting for its answer;
    // what the drive runs by itself holds first. Disable follows it. Nothing off line.
    virtual void DisableAtOnce() {}
    // The user disables this drive: at once, then told.
    void DisableNow() {
        DisableAtOnce();
        Disable();
    }
    // Makes an on-line drive keep its current values for the next power-up; nothing off line.
    virtual void SavePowerUpValues() = 0;
    virtual bool IsEnabled() = 0;
    virtual void ToggleEnabled() = 0;

    // How long a read enable state serves the command states, in ms.
    static constexpr uint32_t kEnabledKeptMs = 1000;
    // The enable state as last read: command states are updated many times a second and must not
    // each ask the drive. Older than kEnabledKeptMs, it is read again.
    bool GetKnownEnabled() {
        if (!m_bEnabledKnown || platform::core::TickCount() - m_EnabledReadAt >= kEnabledKeptMs)
            return ReadEnabled();
        return m_bEnabled;
    }
    // Reads the enable state now and keeps it.
    bool ReadEnabled() {
        m_bEnabled = IsEnabled();
        m_bEnabledKnown = true;
        m_EnabledReadAt = platform::core::TickCount();
        return m_bEnabled;
    }
    // The kept state may be wrong (the drive was just told to change it): the next asker reads it.
    void ForgetEnabled() { m_bEnabledKnown = false; }

    // Not owned: the on-line root or the application owns the storage.
    ZRStorage* GetStorage() const { return m_pStorage; }
    void SetStorage(ZRStorage* storage) { m_pStorage = storage; }
    uint32_t GetVersion() const { return m_Version; }
    void SetVersion(uint32_t version) { m_Version = version; }
    const std::string& GetName() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }
    bool IsOffLine() const { return m_bOffLine; }
    void SetOffLine(bool offLine) { m_bOffLine = offLine; }

private:
    ZRStorage* m_pStorage = nullptr;
    bool m_bEnabledKnown = false;
    bool m_bEnabled = false;
    uint32_t m_EnabledReadAt = 0;
    std::string m_Name;
    bool m_bOffLine = true;
    // All ones: a device whose version was never set supports every object.
    uint32_t m_Version = 0xFFFFFFFF;
};
