// A private world for the application: install, settings and data directories and a working
// directory of its own, plus an application whose off-line root node is a small test double.
#pragma once

#include "kitbase/ui/ZRNodeMgr.h"
#include "platform/core/Directories.h"
#include "platform/ui/Dialog.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "quorvance/shell/ZRQuorvanceApp.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// The off-line root's node: counts saves and may refuse to close its windows.
class TestRootMgr : public ZRNodeMgr {
public:
    using ZRNodeMgr::ZRNodeMgr;
    void Initialize() override {}
    bool CloseWindows() override { return m_bCanClose; }
    bool DoSave() override {
        ++m_Saves;
        return true;
    }

    bool m_bCanClose = true;
    int m_Saves = 0;
};

class ProgramTestApp : public ZRQuorvanceApp {
public:
    TestRootMgr* RootMgr() const { return dynamic_cast<TestRootMgr*>(GetOffLineNodeMgr()); }

    bool m_bFrameworkWantsIdle = false;
    std::vector<long> m_FrameworkRounds;
    // The start-up scan would open the serial port of the machine: only tests that give a line
    // ask for it.
    bool m_bScanAtStartUp = false;

protected:
    ZRNodeMgr* CreateRootNodeMgr(bool onLine, TreeItem item, ZRWorkspaceView* view) override {
        if (onLine)
            return ZRQuorvanceApp::CreateRootNodeMgr(onLine, item, view);
        return new TestRootMgr(item, GetOffLineRoot(), view);
    }
    bool FrameworkIdle(long count) override {
        m_FrameworkRounds.push_back(count);
        return m_bFrameworkWantsIdle;
    }
    void StartOnLineScan() override {
        if (m_bScanAtStartUp)
            ZRQuorvanceApp::StartOnLineScan();
    }
};

class AppFixture : public testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        m_Saved = {Env("QUORVANCE_CONFIG_DIR"), Env("XDG_DATA_HOME"), Env("QUORVANCE_INSTALL_DIR")};
        m_OldCwd = fs::current_path();
        // The install directory the build made, taken before it is pointed at the fixture's own.
        const fs::path built = platform::core::InstallDir();
        fs::create_directories(Install());
        fs::create_directories(Config());
        fs::create_directories(Work());
        setenv("QUORVANCE_CONFIG_DIR", Config().c_str(), 1);
        setenv("XDG_DATA_HOME", (m_Root.Path() / "data").c_str(), 1);
        setenv("QUORVANCE_INSTALL_DIR", Install().c_str(), 1);
        fs::current_path(Work());
        // The build's motor catalogue, so motor blocks find their models; an empty file without one.
        if (const fs::path motors = built / "Motors.mdb"; fs::exists(motors))
            fs::copy_file(motors, Install() / "Motors.mdb");
        else
            std::ofstream(Install() / "Motors.mdb").flush();
        // The motion library, whose absence the program reports at start-up.
        if (const fs::path library = built / "MotionCmds.dat"; fs::exists(library))
            fs::copy_file(library, Install() / "MotionCmds.dat");
        // No tip of the day at start-up, and no setup wizard offered for every drive a scan finds.
        WriteSettings("[Tip Of Day]\nShowAtStartup=0\n[Message4]\nShowMessage=0\n");
    }
    void TearDown() override {
        if (m_pApp)
            m_pApp->ExitInstance();
        m_pApp.reset();
        ZRGlobalDataMgr::DestroyInstance();
        std::filesystem::current_path(m_OldCwd);
        Restore("QUORVANCE_CONFIG_DIR", m_Saved[0]);
        Restore("XDG_DATA_HOME", m_Saved[1]);
        Restore("QUORVANCE_INSTALL_DIR", m_Saved[2]);
    }

    std::filesystem::path Install() const { return m_Root.Path() / "install"; }
    std::filesystem::path Config() const { return m_Root.Path() / "config"; }
    std::filesystem::path Work() const { return m_Root.Path() / "work"; }
    std::filesystem::path DataDir() const {
        return m_Root.Path() / "data" / "Kelbrant Vuzovaruza" / "Quorvance";
    }
    std::filesystem::path SettingsFile() const { return Config() / "Quorvance.ini"; }
    std::string WorkFile(const std::string& name) const { return (Work() / name).string(); }

    // No tip of the day and no notices of drives added or found on the line: a start that asks
    // nothing.
    static constexpr const char* kQuietStart =
        "[Tip Of Day]\nShowAtStartup=0\n[Message1]\nShowMessage=0\n[Message4]\nShowMessage=0\n";
    void WriteSettings(const std::string& text) const { std::ofstream(SettingsFile()) << text; }
    std::string ReadSettings() const {
        std::ifstream in(SettingsFile());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Starts the application; the start-up dialog is answered with Cancel unless the script says more.
    bool Start(const std::vector<std::string>& args = {}) {
        m_pApp = std::make_unique<ProgramTestApp>();
        return m_pApp->InitInstance(args);
    }
    static void ExpectStartDialog(ModalScript& script, int button, int choice = 0) {
        script.Expect(platform::core::ModalKind::Dialog, "Quorvance",
                      [button, choice](platform::core::ModalRequest& r) {
                          auto* dialog = static_cast<platform::ui::Dialog*>(r.dialog);
                          EXPECT_EQ(dialog->TemplateId(), 271);
                          if (button == platform::core::IDOK)
                              dialog->SetCheck(1056 + choice, 1);
                          dialog->ClickButton(button);
                          return dialog->Result();
                      });
    }
    // Starts with no project and the start-up dialog cancelled.
    void StartEmpty() {
        ModalScript script;
        ExpectStartDialog(script, platform::core::IDCANCEL);
        ASSERT_TRUE(Start());
    }

    ProgramTestApp& App() { return *m_pApp; }

    TempDir m_Root;
    std::unique_ptr<ProgramTestApp> m_pApp;

private:
    static std::string Env(const char* name) {
        const char* v = std::getenv(name);
        return v ? v : "\x01";
    }
    static void Restore(const char* name, const std::string& value) {
        if (value == "\x01")
            unsetenv(name);
        else
            setenv(name, value.c_str(), 1);
    }
    std::vector<std::string> m_Saved;
    std::filesystem::path m_OldCwd;
};
