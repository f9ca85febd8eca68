/*
 * Builds the one application object around the whole test run. Static initialisation registers an
 * environment with GoogleTest, whose SetUp creates g_app and whose TearDown destroys it, so
 * TestApp may be called only between the two.
 */
#include "support/ui/UiTestApp.h"

#include "support/ui/BoxClock.h"

#include "platform/ui/Application.h"
#include "platform/ui/Events.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

std::unique_ptr<platform::ui::Application> g_app;

class UiEnvironment : public testing::Environment {
public:
    void SetUp() override {
        // The last argument 0 keeps a platform already set in the environment; offscreen is only
        // the default.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        if (!std::getenv("XDG_RUNTIME_DIR")) {
            std::filesystem::path dir = std::filesystem::temp_directory_path() / "qv-ui-runtime";
            std::filesystem::create_directories(dir);
            std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
            setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        }
        // Static, so that the argument storage outlives SetUp and lasts as long as g_app.
        static int argc = 1;
        static char name[] = "quorvance-test";
        static char* argv[] = {name, nullptr};
        g_app = std::make_unique<platform::ui::Application>(argc, argv);
        SeeBoxesAtOnce();
    }
    void TearDown() override { g_app.reset(); }
};

[[maybe_unused]] testing::Environment* const g_environment =
    testing::AddGlobalTestEnvironment(new UiEnvironment);

} // namespace

void SeeBoxesAtOnce() {
    // The count lives in the closure, so each reading is exactly kBoxSeenAfterMs after the one
    // before.
    platform::ui::SetInputClock([now = 0LL]() mutable { return now += platform::ui::kBoxSeenAfterMs; },
                                platform::ui::InputTime::Handled);
}

platform::ui::Application& TestApp() {
    return *g_app;
}

bool ShowActive(QWidget& widget) {
    widget.show();
    widget.activateWindow();
    return QTest::qWaitForWindowActive(&widget);
}
