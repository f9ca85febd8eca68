#include "platform/ui/Application.h"

#include "platform/ui/Command.h"
#include "platform/ui/Events.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HelpRequest.h"
#include "platform/ui/IdlePacer.h"
#include "platform/ui/MainWindow.h"

#include <QAbstractEventDispatcher>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QThread>
#include <QTimer>

#include <clocale>

namespace platform::ui {

namespace {

Application* g_instance = nullptr;

// Events that mean something happened that idle work may follow. Repaints and the toolkit's own
// bookkeeping do not count, else an idle round that repaints would start the next one at once.
bool IsActivity(const QEvent* event) {
    switch (event->type()) {
    case QEvent::Timer:
    case QEvent::MetaCall:
    case QEvent::SockAct:
    case QEvent::Quit:
        return true;
    case QEvent::Paint:
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
    case QEvent::Expose:
    case QEvent::MouseMove:
    case QEvent::HoverMove:
        return false;
    default:
        return event->spontaneous();
    }
}

} // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv), m_pacer(std::make_unique<IdlePacer>()) {
    g_instance = this;
    // The program ends when its main window closes (MainWindowClosed), never by the toolkit's own
    // round of closing every window, which a busy line's pump would enter again and again.
    setQuitOnLastWindowClosed(false);
    std::setlocale(LC_NUMERIC, "C");
    m_idleTimer = new QTimer(this);
    m_idleTimer->setSingleShot(true);
    m_idleTimer->setTimerType(Qt::PreciseTimer);
    connect(m_idleTimer, &QTimer::timeout, this, [this] { RunIdleRound(); });
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { QueueEmpty(); });
}

Application::~Application() {
    if (g_instance == this)
        g_instance = nullptr;
}

Application* Application::Instance() {
    return g_instance;
}

bool Application::OnIdle(long count) {
    // The first round after activity brings the command states up to date, as the framework did:
    // a shortcut or a tool-bar button must not wait for its menu to open.
    if (count == 0)
        for (QWidget* window : topLevelWidgets())
            if (auto* main = dynamic_cast<MainWindow*>(window); main && main->isVisible())
                main->UpdateCommandStates();
    return m_idleHandler ? m_idleHandler(count) : false;
}

void Application::SetIdleHandler(IdleHandler handler, IdleWorkCount work) {
    m_idleHandler = std::move(handler);
    m_idleWork = std::move(work);
    m_pacer->NoteActivity();
}

void Application::SetIdlePace(int ms) {
    m_pacer->SetPace(ms);
}
int Application::IdlePace() const {
    return m_pacer->Pace();
}

bool Application::IdleAllowed() {
    // Kept input goes first: a Stop kept through a question reaches the drive before a refresh.
    return QThread::currentThread()->loopLevel() == 1 && !IsPumping() && !InModal() &&
           !QApplication::activeModalWidget() && !HasKeptInput();
}

void Application::QueueEmpty() {
    if (m_inIdle || !IdleAllowed())
        return;
    int delay = m_pacer->OnQueueEmpty();
    if (delay >= 0)
        m_idleTimer->start(delay);
}

void Application::RunIdleRound() {
    if (!m_pacer->BeginRound(IdleAllowed() && !m_inIdle))
        return;
    m_inIdle = true;
    const unsigned long workBefore = m_idleWork ? m_idleWork() : 0;
    bool more = GuardResult("idle", false, [&] { return OnIdle(m_pacer->Count()); });
    const bool worked = !m_idleWork || m_idleWork() != workBefore;
    m_inIdle = false;
    m_pacer->EndRound(more, worked);
}

int Application::Run() {
    m_running = true;
    const int rc = exec();
    m_running = false;
    return rc;
}

void Application::MainWindowClosed() {
    // Windows that went with the main window do what their destruction sends to a drive now, from
    // here, before the loop ends: nothing is left half sent, and no close runs inside it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (m_running)
        QCoreApplication::exit(0);
}

namespace {

// F1 on the highlighted item of any menu, of the menu bar or a pop-up: the menus close as Escape
// would close them, choosing nothing, and the item's command page opens.
bool MenuItemHelp(QObject* receiver, QEvent* event) {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
        return false;
    auto* menu = qobject_cast<QMenu*>(receiver);
    QAction* item = menu ? menu->activeAction() : nullptr;
    const unsigned id = item ? CommandId(*item) : 0;
    if (id == 0)
        return false;
    // A popup that refuses to close ends the walk.
    for (QWidget* popup = QApplication::activePopupWidget(); popup;) {
        popup->close();
        QWidget* next = QApplication::activePopupWidget();
        popup = next == popup ? nullptr : next;
    }
    menu->close();
    ShowHelp(id, HELP_CONTEXT);
    return true;
}

// Shift+F10 asks for the context menu as the Menu key does: the widget with the focus (or the
// open menu) gets a context-menu request of keyboard reason, at its text cursor or its middle.
bool ContextMenuKey(QObject* receiver, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget || key->key() != Qt::Key_F10 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier)
        return false;
    key->accept();
    if (!widget->isEnabled())
        return true;
    const QPoint at = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, widget->mapToGlobal(at), key->modifiers());
    QCoreApplication::sendEvent(widget, &request);
    return true;
}

} // namespace

bool Application::notify(QObject* receiver, QEvent* event) {
    if (receiver != m_idleTimer && !m_inIdle && IsActivity(event))
        m_pacer->NoteActivity();
    const HandlingScope handling;
    try {
        // Posted work waits for a busy line to be free, as input does.
        if (HoldPostedWork(receiver, event))
            return true;
        if (HoldUserInput(receiver, event))
            return true;
        if (MenuItemHelp(receiver, event) || ContextMenuKey(receiver, event))
            return true;
        const UserInputScope input(event);
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportCurrentException("event handler");
        return false;
    }
}

} // namespace platform::ui
