// What the build-time tools that run the program itself share: the program started on a new project
// without a scan of the serial ports, every question answered so that it goes on without a user, and
// its settings and data kept in a work folder of the tool's.
#pragma once

#include "platform/core/Modal.h"
#include "platform/ui/Dialog.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "quorvance/shell/ZRInitFileDlg.h"
#include "quorvance/shell/ZRQuorvanceApp.h"

#include <QCoreApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace headless {

// Dialogs with OK (the insert dialogs then take their defaults), questions with No, a Save As with the
// file given (Cancel without one), other file pickers with Cancel.
class AnswerAll : public platform::core::ModalHook {
public:
    int Run(platform::core::ModalRequest& request) override {
        using platform::core::ModalKind;
        switch (request.kind) {
        case ModalKind::Dialog:
            return platform::ui::PressDialogButton(platform::core::IDOK)(request);
        case ModalKind::MessageBox: {
            const unsigned type = request.flags & platform::core::MB_TYPEMASK;
            return type == platform::core::MB_YESNO || type == platform::core::MB_YESNOCANCEL
                       ? platform::core::IDNO
                       : platform::core::IDOK;
        }
        case ModalKind::SaveFile:
            if (m_SaveAs.empty())
                return platform::core::IDCANCEL;
            request.value = m_SaveAs;
            return platform::core::IDOK;
        default:
            return platform::core::IDCANCEL;
        }
    }
    // The file a Save As picks.
    std::string m_SaveAs;
};

// The program with a new project at start-up and no scan of the machine's serial ports.
class NewProjectApp : public ZRQuorvanceApp {
protected:
    int RunInitFileDialog(const std::string&) override { return ZRInitFileDlg::CreateNew; }
    void StartOnLineScan() override {}
};

// Starts the program on a new project with every question answered, runs the work on it and shuts the
// program down; false, with the reason, when it did not start so or the work failed.
inline bool RunOnNewProject(const std::function<bool(NewProjectApp&, AnswerAll&, std::string&)>& work,
                            std::string& error) {
    AnswerAll answers;
    platform::core::ModalHook* previous = platform::core::SetModalHook(&answers);
    bool done = false;
    {
        NewProjectApp app;
        if (app.InitInstance({}) && app.IsDatabaseOpen()) {
            QCoreApplication::processEvents();
            done = work(app, answers, error);
        } else {
            error = "the program did not start with a new project";
        }
        app.ExitInstance();
    }
    ZRGlobalDataMgr::DestroyInstance();
    platform::core::SetModalHook(previous);
    return done;
}

// A fresh work folder with the program's settings (no tip, no setup wizard), data and runtime folders,
// made the current directory; the program runs there without a screen.
inline void PrepareWorkFolder(const std::filesystem::path& work) {
    namespace fs = std::filesystem;
    fs::remove_all(work);
    for (const char* dir : {"config", "data", "runtime"})
        fs::create_directories(work / dir);
    fs::permissions(work / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    std::ofstream(work / "config" / "Quorvance.ini")
        << "[Tip Of Day]\nShowAtStartup=0\n[Message4]\nShowMessage=0\n";
    setenv("QUORVANCE_CONFIG_DIR", (work / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (work / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (work / "runtime").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    fs::current_path(work);
}

} // namespace headless
