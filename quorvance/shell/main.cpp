// Entry point of the Quorvance program.
#include "platform/core/Modal.h"
#include "platform/ui/Application.h"
#include "platform/ui/QtModalHook.h"
#include "quorvance/shell/ZRCommandLineInfo.h"
#include "quorvance/shell/ZRQuorvanceApp.h"

#include <QCoreApplication>

#include <clocale>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // The system's arguments are UTF-8; the program's text is code page 1252.
    std::vector<std::string> args;
    std::string refused;
    const bool converted = ZRCommandLineInfo::ArgumentsFromSystem(argc, argv, args, refused);
    // A batch mode runs without any window, on machines that have no display: it needs no GUI.
    const bool batch =
        converted ? ZRCommandLineInfo::NamesBatchMode(args)
                  : ZRCommandLineInfo::NamesBatchMode(std::vector<std::string>(argv + 1, argv + argc));
    std::unique_ptr<QCoreApplication> qtApp;
    if (batch)
        qtApp = std::make_unique<QCoreApplication>(argc, argv);
    else
        qtApp = std::make_unique<platform::ui::Application>(argc, argv);
    // The toolkit adopts the user's locale; numbers are read and written with a point.
    std::setlocale(LC_NUMERIC, "C");
    if (!batch)
        platform::ui::InstallQtModalHook();

    if (!converted) {
        std::fprintf(stderr, "Quorvance: %s: the name has characters that the program cannot use\n",
                     refused.c_str());
        if (!batch)
            platform::core::MessageBox(ZRCommandLineInfo::RefusedArgumentText(refused), {},
                                       platform::core::MB_ICONERROR);
        return 1;
    }
    int rc = 1;
    try {
        ZRQuorvanceApp app;
        bool interactive = app.InitInstance(args);
        if (auto* ui = dynamic_cast<platform::ui::Application*>(qtApp.get()); interactive && ui)
            ui->Run();
        rc = app.ExitInstance();
        // A start-up that failed after its message is no success.
        if (!interactive && !app.RanBatchMode() && rc == 0)
            rc = 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Quorvance: %s\n", e.what());
        rc = 1;
    }
    return rc;
}
