// A copy of the build's motor catalogue, opened as the program opens it, for the Merrix motor.
#pragma once

#include "platform/core/Directories.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace merrix_test {

class Catalogue {
public:
    // Works on a copy of the install folder. The variables are set before Init, which finds the
    // catalogue through them.
    Catalogue() {
        std::filesystem::copy(platform::core::InstallDir(), m_install.Path(),
                              std::filesystem::copy_options::recursive);
        m_installEnv.emplace("QUORVANCE_INSTALL_DIR", m_install.Path().string());
        m_dataEnv.emplace("XDG_DATA_HOME", (m_config.Path() / "data").string());
        EXPECT_TRUE(ZRGlobalDataMgr::Instance()->Init());
    }
    // The manager goes first: the members are destroyed after this body, which ends the variables
    // and the folders it was opened with.
    ~Catalogue() { ZRGlobalDataMgr::DestroyInstance(); }
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

private:
    TempDir m_config;
    // Needs m_config's path, so m_config is declared above it.
    ScopedEnv m_configEnv{"QUORVANCE_CONFIG_DIR", m_config.Path().string()};
    TempDir m_install;
    std::optional<ScopedEnv> m_installEnv, m_dataEnv;
};

} // namespace merrix_test
