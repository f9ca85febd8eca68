#include "platform/ui/Events.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <vector>

namespace platform::ui {

namespace {
bool g_pumping = false;
bool g_busy = false;
int g_modalDepth = 0;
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
    // A modal window and an open pop-up menu take their own input: kept input waits for them to
    // close, so keeping theirs too would leave nobody able to close them.
    if (window && (window == QApplication::activeModalWidget() || window == QApplication::activePopupWidget()))
        return true;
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
        return true;
    default:
        return false;
    }
}

struct KeptInput {
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;
};
std::vector<KeptInput> g_kept;
bool g_replaying = false;

void ScheduleReplay();

// Input meant for a window that must stay still while the line is busy does not reach it then.
// Keys and clicks are kept and handed over, in order, once the line is free and no modal window
// is up: a key pressed while the program waited on a silent line is neither lost nor handled in
// the middle of the exchange (nor under the question the exchange may ask). The rest is dropped,
// as a window under a modal dialog drops it.
class BusyFilter : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (g_replaying)
            return false;
        // The user closing a window counts as input; the program closing one does not.
        const bool byUser =
            IsInput(event->type()) || (event->type() == QEvent::Close && event->spontaneous());
        if (!byUser || Allowed(receiver))
            return false;
        // While a window that stops the work is up, the rest is still, as it was under a modal one.
        if (Keeps(event->type()) && !AnyAllowedShown()) {
            g_kept.push_back({receiver, std::unique_ptr<QEvent>(event->clone())});
            ScheduleReplay();
        }
        return true;
    }
};

// While kept input waits the filter stays, so what the user does next comes after it.
BusyFilter* Filter() {
    static BusyFilter* filter = new BusyFilter;
    return filter;
}

void Replay() {
    if (g_kept.empty())
        return;
    if (g_busy || g_pumping || g_modalDepth > 0 || QApplication::activeModalWidget()) {
        QTimer::singleShot(10, Filter(), &Replay);
        return;
    }
    std::vector<KeptInput> kept;
    kept.swap(g_kept);
    QCoreApplication::instance()->removeEventFilter(Filter());
    g_replaying = true;
    struct Reset {
        ~Reset() { g_replaying = false; }
    } reset;
    for (KeptInput& each : kept)
        if (each.receiver)
            QCoreApplication::sendEvent(each.receiver, each.event.get());
}

void ScheduleReplay() {
    if (g_kept.size() == 1) {
        QCoreApplication::instance()->installEventFilter(Filter());
        QTimer::singleShot(0, Filter(), &Replay);
    }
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

bool PumpEvents(PumpMode mode) {
    if (g_pumping || !QCoreApplication::instance())
        return false;
    g_pumping = true;
    struct Reset {
        ~Reset() { g_pumping = false; }
    } reset;
    QCoreApplication::processEvents(mode == PumpMode::ExcludeUserInput ? QEventLoop::ExcludeUserInputEvents
                                                                       : QEventLoop::AllEvents);
    return true;
}

bool IsPumping() {
    return g_pumping;
}

bool PumpWhileBusy() {
    if (g_pumping || !QCoreApplication::instance())
        return false;
    g_pumping = true;
    g_busy = true;
    struct Reset {
        ~Reset() {
            g_pumping = false;
            g_busy = false;
        }
    } reset;
    // User input is taken now, so the system cannot hold it back for a modal window to discard: the
    // filter keeps it for its window, or lets it through to a window that takes it while busy.
    const auto flags = QEventLoop::ProcessEventsFlags(QEventLoop::X11ExcludeTimers);
    QCoreApplication::instance()->installEventFilter(Filter());
    struct Remove {
        ~Remove() {
            if (g_kept.empty())
                QCoreApplication::instance()->removeEventFilter(Filter());
        }
    } remove;
    QCoreApplication::processEvents(flags);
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

ModalScope::ModalScope() {
    ++g_modalDepth;
}
ModalScope::~ModalScope() {
    --g_modalDepth;
}
bool InModal() {
    return g_modalDepth > 0;
}

} // namespace platform::ui
