#include "platform/ui/Events.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <vector>

namespace platform::ui {

namespace {
bool g_pumping = false;
bool g_pumpTakesInput = true;
bool g_busy = false;
int g_modalDepth = 0;
// Modal windows other than pop-up menus: the boxes that ask the user something.
int g_boxDepth = 0;
// Kept input is being handed over: it, and what Qt makes of it for the widgets, goes through.
bool g_sending = false;
// Menus that input being handed over opened: the keys typed after it were typed ahead into them.
QPointer<QWidget> g_handedMenu;
int g_handedMenuRuns = 0;
std::vector<QPointer<QWidget>> g_allowed;

bool IsInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
        return true;
    default:
        return false;
    }
}

// The top-level widget an input event is for: the system hands it to the native window first.
QWidget* WindowOf(QObject* receiver) {
    if (auto* widget = qobject_cast<QWidget*>(receiver))
        return widget->window();
    if (auto* native = qobject_cast<QWindow*>(receiver)) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == native)
                return top;
    }
    return nullptr;
}

bool Allowed(QObject* receiver) {
    QWidget* window = WindowOf(receiver);
    return window && std::any_of(g_allowed.begin(), g_allowed.end(),
                                 [window](const QPointer<QWidget>& w) { return w == window; });
}

bool AnyAllowedShown() {
    std::erase_if(g_allowed, [](const QPointer<QWidget>& w) { return w.isNull(); });
    return std::any_of(g_allowed.begin(), g_allowed.end(),
                       [](const QPointer<QWidget>& w) { return w->isVisible(); });
}

bool Keeps(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

bool IsKey(QEvent::Type type) {
    return type == QEvent::KeyPress || type == QEvent::KeyRelease;
}

bool BoxUp() {
    return g_boxDepth > 0 || QApplication::activeModalWidget();
}

struct KeptInput {
    QPointer<QObject> receiver;
    // The window the user aimed at; null when no window was active (a shortcut's action).
    QPointer<QWidget> window;
    bool aimed = false;
    // The menu that was open, which the system hands clicks to.
    QPointer<QWidget> menu;
    std::unique_ptr<QEvent> event;
    bool text = false;
    // The stop control the input presses: it is pressed, not replayed, so a click whose release
    // came after a question still counts once.
    QPointer<QObject> stop;
};
std::vector<KeptInput> g_kept;

void ScheduleReplay(int ms);

constexpr const char* kStopProperty = "quorvanceStopControl";

// What a stop control's owner does as soon as a press of it is kept.
struct StopKept {
    QPointer<QObject> control;
    std::function<void()> kept;
};
std::vector<StopKept> g_stopKept;

void TellStopKept(QObject* stop) {
    for (const StopKept& entry : g_stopKept)
        if (entry.control == stop) {
            // A copy: the owner may mark its controls again meanwhile.
            const std::function<void()> kept = entry.kept;
            kept();
            return;
        }
}

// The stop control that an input event would press: the widget under a click (or the action of a
// tool button there), the focused widget for Space, the action of a shortcut, or what a widget that
// draws its own buttons names for the click or key.
QObject* StopControlOf(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Shortcut)
        return IsStopControl(receiver) ? receiver : nullptr;
    QWidget* widget = qobject_cast<QWidget*>(receiver);
    QPoint global;
    int key = 0;
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        global = mouse->globalPosition().toPoint();
        if (!widget)
            if (QWidget* top = WindowOf(receiver))
                widget = top->childAt(mouse->position().toPoint());
        break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        key = static_cast<QKeyEvent*>(event)->key();
        if (!widget)
            if (QWidget* top = WindowOf(receiver))
                widget = top->focusWidget();
        break;
    default:
        return nullptr;
    }
    for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (const auto* host = dynamic_cast<const StopControlHost*>(w))
            if (QObject* stop = key ? host->StopControlOfKey(key) : host->StopControlAt(global))
                return stop;
        if (key && key != Qt::Key_Space)
            continue;
        if (IsStopControl(w))
            return w;
        if (auto* tool = qobject_cast<QToolButton*>(w); tool && IsStopControl(tool->defaultAction()))
            return tool->defaultAction();
        if (auto* menu = qobject_cast<QMenu*>(w); menu && !key) {
            QAction* item = menu->actionAt(menu->mapFromGlobal(global));
            if (IsStopControl(item))
                return item;
        }
    }
    return nullptr;
}

void Press(QObject* stop) {
    if (auto* button = qobject_cast<QAbstractButton*>(stop)) {
        if (button->isEnabled() && button->isVisible())
            button->click();
    } else if (auto* action = qobject_cast<QAction*>(stop)) {
        action->trigger();
    }
}

bool Presses(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::KeyPress || type == QEvent::Shortcut;
}

// The object that replays kept input from its timers.
QObject* Replayer() {
    static QObject* replayer = new QObject;
    return replayer;
}

bool StillAimedAt(const KeptInput& kept, QWidget* menu) {
    if (!kept.receiver || (kept.aimed && (!kept.window || !kept.window->isVisible())))
        return false;
    // Input goes to the menu it was aimed at, or to the window it was aimed at while no menu is
    // up. Keys typed ahead into a menu that kept input opened go to it as the system hands them;
    // nothing goes to what a menu the program opened covers, or to what a closed menu showed.
    if (kept.menu != menu) {
        const bool handed = menu && (menu == g_handedMenu || g_handedMenuRuns > 0);
        if (!IsKey(kept.event->type()) || !handed)
            return false;
    }
    if (menu && kept.window == menu)
        return true;
    QWidget* active = QApplication::activeWindow();
    return !active || !kept.aimed || active == kept.window;
}

// A question changes what a click or a button's key would do; what was typed into a text field
// only waits for it.
void DropAllButText(QWidget* except) {
    std::erase_if(g_kept, [except](const KeptInput& kept) {
        return !kept.text && !kept.stop && kept.window != except;
    });
}

// After a question, a stop goes first: nothing kept may act on the drive before it.
void StopsFirst() {
    std::stable_partition(g_kept.begin(), g_kept.end(), [](const KeptInput& kept) { return !kept.stop.isNull(); });
}

void Replay() {
    if (g_kept.empty())
        return;
    if (g_busy || g_sending || (g_pumping && !g_pumpTakesInput)) {
        ScheduleReplay(10);
        return;
    }
    auto next = g_kept.begin();
    if (QWidget* box = QApplication::activeModalWidget(); box || g_boxDepth > 0) {
        // What was aimed at the box goes to it; the rest waits for it to close.
        DropAllButText(box);
        next = std::find_if(g_kept.begin(), g_kept.end(),
                            [box](const KeptInput& kept) { return box && kept.window == box; });
        if (next == g_kept.end()) {
            ScheduleReplay(10);
            return;
        }
    }
    QWidget* menu = QApplication::activePopupWidget();
    KeptInput kept = std::move(*next);
    g_kept.erase(next);
    // The rest in turns of their own, so a menu this one opens takes the keys after it.
    ScheduleReplay(0);
    if (kept.stop) {
        const bool saved = g_sending;
        g_sending = true;
        struct Reset {
            bool saved;
            ~Reset() { g_sending = saved; }
        } reset{saved};
        Press(kept.stop);
    } else if (StillAimedAt(kept, menu)) {
        const bool saved = g_sending;
        g_sending = true;
        struct Reset {
            bool saved;
            ~Reset() { g_sending = saved; }
        } reset{saved};
        QCoreApplication::sendEvent(kept.receiver, kept.event.get());
        if (QWidget* opened = QApplication::activePopupWidget(); opened && opened != menu)
            g_handedMenu = opened;
    }
}

void ScheduleReplay(int ms) {
    static bool scheduled = false;
    if (scheduled)
        return;
    scheduled = true;
    QTimer::singleShot(ms, Replayer(), [] {
        scheduled = false;
        Replay();
    });
}

void RunWhenLineFree(QPointer<QObject> context, std::shared_ptr<std::function<void()>> work) {
    if (!context)
        return;
    if (g_busy) {
        // A timer, which the busy pump leaves alone, brings it back once the exchange is over.
        QTimer::singleShot(1, context.data(), [context, work] { RunWhenLineFree(context, work); });
        return;
    }
    (*work)();
}
} // namespace

// Input meant for a window that must stay still while the line is busy does not reach it then: it
// is kept and handed over, in order, once the line is free, each to the window it was aimed at and
// only while that window is still there and active. A question the exchange asks (a box) changes
// what a click or a button's key would do, so only keys typed into a text field outlive it; a menu
// takes the keys typed ahead into it but no click aimed elsewhere. While kept input waits, what the
// user does next is kept behind it, except in a box or menu, which always takes its own input.
// The application asks this for every event, before any filter: the system hands some input (the
// keyboard's context-menu key) to widgets by roads that application event filters do not see.
bool HoldUserInput(QObject* receiver, QEvent* event) {
    if (g_sending || (!g_busy && g_kept.empty()))
        return false;
    const QEvent::Type type = event->type();
    // The user closing a window counts as input; the program closing one does not.
    const bool byUser = IsInput(type) || (type == QEvent::Close && event->spontaneous());
    // A widget only says whether it wants the key itself; letting it answer keeps a key meant for a
    // text field from being taken for a shortcut.
    if (!byUser || type == QEvent::ShortcutOverride)
        return false;
    if (g_busy) {
        if (Allowed(receiver))
            return false;
    } else if (BoxUp() || QApplication::activePopupWidget()) {
        return false;
    }
    if (QObject* stop = Keeps(type) ? StopControlOf(receiver, event) : nullptr) {
        // One press a click: the release or double click of a press already kept adds nothing.
        const bool pressed = !g_kept.empty() && g_kept.back().stop == stop;
        if (Presses(type) || !pressed) {
            KeptInput kept;
            kept.receiver = receiver;
            kept.window = WindowOf(receiver);
            kept.event.reset(event->clone());
            kept.stop = stop;
            g_kept.push_back(std::move(kept));
            ScheduleReplay(0);
            TellStopKept(stop);
        }
        return true;
    }
    // While a window that stops the work is up, the rest is still, as it was under a modal one.
    if (Keeps(type) && !AnyAllowedShown()) {
        KeptInput kept;
        kept.receiver = receiver;
        QWidget* window = WindowOf(receiver);
        kept.window = window ? window : QApplication::activeWindow();
        kept.aimed = !kept.window.isNull();
        kept.menu = QApplication::activePopupWidget();
        kept.event.reset(event->clone());
        kept.text = IsKey(type) && TypesText(receiver);
        g_kept.push_back(std::move(kept));
        ScheduleReplay(0);
    }
    return true;
}

bool PumpEvents(PumpMode mode) {
    if (g_pumping || !QCoreApplication::instance())
        return false;
    g_pumping = true;
    g_pumpTakesInput = mode == PumpMode::All;
    struct Reset {
        ~Reset() {
            g_pumping = false;
            g_pumpTakesInput = true;
        }
    } reset;
    QCoreApplication::processEvents(mode == PumpMode::ExcludeUserInput ? QEventLoop::ExcludeUserInputEvents
                                                                       : QEventLoop::AllEvents);
    return true;
}

bool IsPumping() {
    return g_pumping;
}

namespace {
// Posted work kept while the line was busy: a deferred deletion or an event of the program's own
// types, posted again as it came.
struct HeldWork {
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;
};
std::vector<HeldWork> g_held;

bool IsHeldWork(QEvent::Type type) {
    return type == QEvent::DeferredDelete || (type >= QEvent::User && type <= QEvent::MaxUser);
}

// Posts the kept work again once the line is free: a timer, which the busy pump leaves alone,
// brings it back after the exchange.
void ReleaseHeldWork() {
    static bool scheduled = false;
    if (scheduled)
        return;
    scheduled = true;
    QTimer::singleShot(1, Replayer(), [] {
        scheduled = false;
        if (g_busy) {
            ReleaseHeldWork();
            return;
        }
        std::vector<HeldWork> held = std::move(g_held);
        g_held.clear();
        for (HeldWork& work : held) {
            if (!work.receiver)
                continue;
            // Qt drops a deletion posted again to an object that still has events waiting: they
            // go first, as they came first.
            if (work.event->type() == QEvent::DeferredDelete)
                QCoreApplication::sendPostedEvents(work.receiver, 0);
            if (work.receiver)
                QCoreApplication::postEvent(work.receiver, work.event.release());
        }
    });
}
} // namespace

bool HoldPostedWork(QObject* receiver, QEvent* event) {
    if (!g_busy || !receiver || !IsHeldWork(event->type()))
        return false;
    HeldWork work;
    work.receiver = receiver;
    work.event.reset(event->clone());
    g_held.push_back(std::move(work));
    ReleaseHeldWork();
    return true;
}

bool PumpWhileBusy() {
    if (g_pumping || !QCoreApplication::instance())
        return false;
    g_pumping = true;
    g_busy = true;
    // An exchange started by input being handed over keeps what the user does meanwhile.
    const bool sending = g_sending;
    g_sending = false;
    struct Reset {
        bool sending;
        ~Reset() {
            g_pumping = false;
            g_busy = false;
            g_sending = sending;
        }
    } reset{sending};
    // User input is taken now, so the system cannot hold it back for a modal window to discard: it
    // is kept for its window (HoldUserInput), or goes to a window that takes it while busy.
    QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
    return true;
}

bool IsBusyPumping() {
    return g_busy;
}

void AllowInputWhileBusy(QWidget* window, bool allow) {
    std::erase_if(g_allowed, [window](const QPointer<QWidget>& w) { return w.isNull() || w == window; });
    if (allow && window)
        g_allowed.emplace_back(window);
}

void PostLater(QObject* context, std::function<void()> work) {
    if (!context)
        return;
    auto shared = std::make_shared<std::function<void()>>(std::move(work));
    QPointer<QObject> guard(context);
    QMetaObject::invokeMethod(
        context, [guard, shared] { RunWhenLineFree(guard, shared); }, Qt::QueuedConnection);
}

ModalScope::ModalScope(bool menu) : m_menu(menu), m_sending(g_sending) {
    ++g_modalDepth;
    if (menu && m_sending)
        ++g_handedMenuRuns;
    if (!menu) {
        ++g_boxDepth;
        DropAllButText(nullptr);
        StopsFirst();
    }
    // A window opened by input being handed over takes the user's input from then on.
    g_sending = false;
}
ModalScope::~ModalScope() {
    --g_modalDepth;
    if (m_menu && m_sending)
        --g_handedMenuRuns;
    if (!m_menu)
        --g_boxDepth;
    g_sending = m_sending;
}

bool TypesText(QObject* receiver) {
    QWidget* widget = qobject_cast<QWidget*>(receiver);
    if (!widget) {
        QWidget* window = WindowOf(receiver);
        widget = window ? window->focusWidget() : nullptr;
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->isEditable();
    return qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
           qobject_cast<QTextEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget);
}

void MarkStopControl(QObject* control, std::function<void()> kept) {
    if (!control)
        return;
    control->setProperty(kStopProperty, true);
    std::erase_if(g_stopKept, [control](const StopKept& entry) { return !entry.control || entry.control == control; });
    if (kept)
        g_stopKept.push_back({control, std::move(kept)});
}

bool IsStopControl(const QObject* object) {
    return object && object->property(kStopProperty).toBool();
}

bool HasKeptInput() {
    return !g_kept.empty();
}

bool InModal() {
    return g_modalDepth > 0;
}

} // namespace platform::ui
