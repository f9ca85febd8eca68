// A global data manager over the user key of the settings; nothing else (no machine key, no
// install directory).
#pragma once

#include "kitbase/model/ZRBaseGlobalDataMgr.h"
#include "platform/core/Settings.h"

#include <string>

class UserSettingsDataMgr : public ZRBaseGlobalDataMgr {
public:
    UserSettingsDataMgr() { m_User.Connect(platform::core::Settings::User()); }
    ZRRegistryKey& GetMachineKey() override { return m_Machine; }
    ZRRegistryKey& GetUserKey() override { return m_User; }
    bool OpenUserSection(const std::string& section, bool, bool) override {
        m_User.SetSection(section);
        return true;
    }
    bool OpenMachineSection(const std::string&) override { return false; }
    std::string GetInstallDir() override { return {}; }

private:
    ZRRegistryKey m_User;
    ZRRegistryKey m_Machine;
};
