/*
 * Holds the child frames in an MDI area and decides which command targets are asked, in which
 * order. The router is given a callback to CommandChain instead of a fixed list, so the chain
 * follows the focus and the active frame at the moment it is built. UpdateCommandStates passes
 * toolbar and shortcut actions through that router. The layout of the bars travels as Base64 text,
 * and closing goes through CanClose before the application is told.
 */
#include "platform/ui/MainWindow.h"

#include "platform/ui/Application.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/DockBar.h"
#include "platform/ui/Guard.h"
#include "platform/ui/View.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>

#include <algorithm>

namespace platform::ui {

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), m_area(new QMdiArea(this)), m_router([this] { return CommandChain(); }) {
    setCentralWidget(m_area);
    m_frameWatch =
        QObject::connect(m_area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
            // A null window says only that no frame is active. A frame that is still visible means
            // the last one has not closed, so the hook waits.
            if (window)
                return;
            for (QMdiSubWindow* frame : m_area->subWindowList())
                if (frame->isVisible())
                    return;
            Guard("OnLastFrameClosed", [&] { OnLastFrameClosed(); });
        });
}

MainWindow::~MainWindow() {
    // The area's frames go after this part of the window: they must not call back into it.
    QObject::disconnect(m_frameWatch);
}

void MainWindow::AddChildFrame(ChildFrame* frame) {
    m_area->addSubWindow(frame);
    frame->show();
}

ChildFrame* MainWindow::ActiveChildFrame() const {
    // Null when no frame is active, and also when the active sub-window is not a ChildFrame.
    return dynamic_cast<ChildFrame*>(m_area->activeSubWindow());
}

std::vector<ChildFrame*> MainWindow::ChildFrames() const {
    std::vector<ChildFrame*> frames;
    for (QMdiSubWindow* window : m_area->subWindowList())
        if (auto* frame = dynamic_cast<ChildFrame*>(window))
            frames.push_back(frame);
    return frames;
}

void MainWindow::SetWorkbookMode(bool on) {
    const bool was = IsWorkbookMode();
    m_area->setViewMode(on ? QMdiArea::TabbedView : QMdiArea::SubWindowView);
    // Only a real change from tabs to windows goes on, so a repeated call with false leaves the
    // user's arrangement alone.
    if (on || !was)
        return;
    // A window opened as a tab was never shown on its own and is left a bare title bar: it gets
    // three quarters of the area, and the windows are cascaded so that each title shows.
    const QSize area = m_area->viewport()->size();
    // An area of 1200 by 800 gives 900 by 600; a very small area still gives at least 200 by 150.
    const QSize standard(std::max(area.width() * 3 / 4, 200), std::max(area.height() * 3 / 4, 150));
    bool opened = false;
    for (QMdiSubWindow* window : m_area->subWindowList()) {
        // A window counts as a bare title bar when its inner widget is lower than a quarter of the
        // standard height, 150 for a standard of 600. Windows of a usable size keep it.
        if (window->isMinimized() || window->isMaximized() || !window->widget() ||
            window->widget()->height() >= standard.height() / 4)
            continue;
        window->resize(standard);
        opened = true;
    }
    // Cascading moves the other windows too, so it runs only when at least one was resized.
    if (opened)
        m_area->cascadeSubWindows();
}

bool MainWindow::IsWorkbookMode() const {
    return m_area->viewMode() == QMdiArea::TabbedView;
}

void MainWindow::AddDockBar(DockBar* bar, Qt::DockWidgetArea area) {
    addDockWidget(area, bar);
}

std::string MainWindow::SaveBarState(int version) const {
    QByteArray text = saveState(version).toBase64();
    return std::string(text.constData(), static_cast<size_t>(text.size()));
}

bool MainWindow::LoadBarState(const std::string& state, int version) {
    // Aborting on errors refuses text that is not Base64 instead of skipping its bad characters.
    // Empty text decodes without an error, hence the separate test for an empty result.
    auto decoded =
        QByteArray::fromBase64Encoding(QByteArray(state.data(), static_cast<qsizetype>(state.size())),
                                       QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return false;
    return restoreState(decoded.decoded, version);
}

std::vector<CommandTarget*> MainWindow::CommandChain() {
    std::vector<CommandTarget*> chain;
    QWidget* focus = QApplication::focusWidget();
    View* focusView = focus && isAncestorOf(focus) ? ViewOf(focus) : nullptr;
    // A docked view with the focus takes the place of the active frame's chain; the two are not
    // joined. A focused view inside a frame goes the other way, through the active frame.
    if (focusView && !ChildFrame::FrameOf(WidgetOf(focusView))) {
        chain.push_back(focusView);
    } else if (ChildFrame* frame = ActiveChildFrame()) {
        chain = frame->CommandChain();
    }
    chain.push_back(this);
    chain.insert(chain.end(), m_targets.begin(), m_targets.end());
    return chain;
}

void MainWindow::UpdateCommandStates() {
    for (QToolBar* bar : findChildren<QToolBar*>())
        if (bar->isVisible())
            for (QAction* action : bar->actions())
                m_router.UpdateAction(*action);
    // Qt does not trigger the shortcut of a disabled action, so these states must be current even
    // while no button or menu shows them.
    for (QAction* action : findChildren<QAction*>())
        if (!action->shortcut().isEmpty())
            m_router.UpdateAction(*action);
}

bool MainWindow::CanClose() {
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!GuardResult("CanClose", false, [&] { return CanClose(); })) {
        event->ignore();
        return;
    }
    // The application hears of the close only after a refusal has been ruled out and the base
    // class has handled the event.
    QMainWindow::closeEvent(event);
    if (Application* app = Application::Instance())
        app->MainWindowClosed();
}

} // namespace platform::ui
