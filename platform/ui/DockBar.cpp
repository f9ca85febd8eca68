#include "platform/ui/DockBar.h"

#include "platform/ui/Text.h"

#include <QAction>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>

#include <algorithm>

namespace platform::ui {

DockBar::DockBar(const std::string& title, const std::string& name, QWidget* parent)
    : QDockWidget(ToQString(title), parent) {
    setObjectName(ToQString(name));
    // Checked once the float is done: a drag has then taken the pointer and places the bar itself. A
    // bar that the saved layout floats, before the main window shows, keeps its place.
    connect(this, &QDockWidget::topLevelChanged, this, [this](bool floating) {
        if (floating && parentWidget() && parentWidget()->isVisible())
            QMetaObject::invokeMethod(
                this, [this] { StepAsideFromDocuments(); }, Qt::QueuedConnection);
    });
}

void DockBar::StepAsideFromDocuments() {
    auto* main = qobject_cast<QMainWindow*>(parentWidget());
    QWidget* documents = main ? main->centralWidget() : nullptr;
    if (!documents || !isFloating() || mouseGrabber() == this)
        return;
    // The documents' place once they have taken the room the bar left.
    if (main->layout())
        main->layout()->activate();
    const QRect docs(documents->mapToGlobal(QPoint(0, 0)), documents->size());
    const QRect bar = frameGeometry();
    // Where the documents start a window shows its first columns: a property window's names.
    if (!bar.contains(docs.topLeft()))
        return;
    const QRect screen = main->screen()->availableGeometry();
    const QRect frame = main->frameGeometry();
    const int top =
        std::clamp(bar.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - bar.height()));
    // Beside the main window, on the bar's own side first.
    const int leftOf = frame.left() - bar.width();
    const int rightOf = frame.right() + 1;
    const bool fromLeft = bar.center().x() < docs.center().x();
    for (int left : {fromLeft ? leftOf : rightOf, fromLeft ? rightOf : leftOf})
        if (left >= screen.left() && left + bar.width() <= screen.right() + 1) {
            move(left, top);
            return;
        }
    // No room beside it: over the documents' far side.
    move(std::max(std::min(docs.right(), screen.right()) + 1 - bar.width(), screen.left()), top);
}

bool DockBar::IsBarShown() const {
    // The toggle action follows what the user chose, not whether the bar's tab is the current one.
    return toggleViewAction()->isChecked();
}

void DockBar::ShowBar(bool show) {
    setVisible(show);
}

void DockBar::ToggleBar() {
    ShowBar(!IsBarShown());
}

void DockBar::ActivateBar() {
    ShowBar(true);
    raise();
    // A floating bar is a window of its own: it takes the keys only once it is the active one.
    if (isFloating())
        activateWindow();
    if (QWidget* content = widget())
        content->setFocus(Qt::ShortcutFocusReason);
}

} // namespace platform::ui
