// A docking bar of the main window. Its name is what the saved bar state knows it by, so it must
// stay the same from one run to the next.
#pragma once

#include <QDockWidget>

#include <string>

namespace platform::ui {

class DockBar : public QDockWidget {
public:
    DockBar(const std::string& title, const std::string& name, QWidget* parent = nullptr);

    // Whether the user has the bar shown (a bar behind another in a tab group counts as shown).
    bool IsBarShown() const;
    void ShowBar(bool show);
    void ToggleBar();
    // Shows the bar, brings it in front of the bars it shares a tab group with, and gives its
    // content the focus.
    void ActivateBar();

private:
    // Floated where it was docked (its float button, a double-click on its title), the bar would
    // hide the start of the documents the main window spreads under it: it steps aside.
    void StepAsideFromDocuments();
};

} // namespace platform::ui
