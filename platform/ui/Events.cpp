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
    if (window && window == QApplication::activeModalWidget())
        return true;
    return window && std::any_of(g_allowed.begin(), g_allowed.end(),
                                 [window](const QPointer<QWidget>& w) { return w == window; });
}

// Input meant for a window that must stay still while the line is busy is dropped, as a window
// under a modal dialog drops it.
class BusyFilter : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        // The user closing a window counts as input; the program closing one does not.
        const bool byUser =
            IsInput(event->type()) || (event->type() == QEvent::Close && event->spontaneous());
        return byUser && !Allowed(receiver);
    }
};

bool AnyAllowedShown() {
    std::erase_if(g_allowed, [](const QPointer<QWidget>& w) { return w.isNull(); });
    return std::any_of(g_allowed.begin(), g_allowed.end(),
                       [](const QPointer<QWidget>& w) { return w->isVisible(); });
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
    auto flags = QEventLoop::ProcessEventsFlags(QEventLoop::X11ExcludeTimers);
    // With nobody to take input now, the system's input waits for the exchange to end.
    if (!AnyAllowedShown())
        flags |= QEventLoop::ExcludeUserInputEvents;
    BusyFilter filter;
    QCoreApplication::instance()->installEventFilter(&filter);
    struct Remove {
        BusyFilter& filter;
        ~Remove() { QCoreApplication::instance()->removeEventFilter(&filter); }
    } remove{filter};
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
