// A main window of the test's own, shown, that is the program's main window while it lives.
#pragma once

#include "platform/ui/AppWindow.h"
#include "platform/ui/MainWindow.h"
#include "support/ui/UiTestApp.h"

class ShownMainWindow : public platform::ui::MainWindow {
public:
    ShownMainWindow() {
        TestApp();
        show();
        platform::ui::SetMainWindow(this);
    }
    ~ShownMainWindow() override { platform::ui::SetMainWindow(nullptr); }
    ShownMainWindow(const ShownMainWindow&) = delete;
    ShownMainWindow& operator=(const ShownMainWindow&) = delete;
};
