// The program's data as it starts, in directories of the test's own: a copy of the build's install
// directory (the motor catalogue among it), the settings and the user data. Load() opens the global
// data from them as the program does; they are closed when this goes.
#pragma once

#include "platform/core/Directories.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <filesystem>
#include <optional>

class ProgramData {
public:
    ProgramData() {
        std::filesystem::copy(platform::core::InstallDir(), m_install.Path(),
                              std::filesystem::copy_options::recursive);
        m_installEnv.emplace("QUORVANCE_INSTALL_DIR", m_install.Path().string());
        m_dataEnv.emplace("XDG_DATA_HOME", (m_config.Path() / "data").string());
    }
    ~ProgramData() { ZRGlobalDataMgr::DestroyInstance(); }
    ProgramData(const ProgramData&) = delete;
    ProgramData& operator=(const ProgramData&) = delete;

    static bool Load() { return ZRGlobalDataMgr::Instance()->Init(); }

private:
    TempDir m_config;
    ScopedEnv m_configEnv{"QUORVANCE_CONFIG_DIR", m_config.Path().string()};
    TempDir m_install;
    std::optional<ScopedEnv> m_installEnv, m_dataEnv;
};
