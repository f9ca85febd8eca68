#include "platform/ui/Hold.h"

#include "platform/ui/Events.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace platform::ui {

namespace {

// The system repeats a held key as a release and a press with one time stamp, and does not always
// mark the pair as a repeat: the holding key's release waits this long for such a press.
constexpr int kRepeatPairMs = 30;

struct Held {
    QPointer<QWidget> widget;
    QPointer<QObject> letGo;
    // The key that holds it; 0 for the pointer.
    int key = 0;
    // The held row of a widget with rows; 0 for none.
    int row = 0;
    // Writes the hold's stop to its drive at once when a box opens.
    std::function<void()> stopAtOnce;
    bool active = false;
};
Held g_hold;
// The number of the last hold begun.
unsigned long g_holds = 0;
// The stop of everything else that may move, run last when a box opens.
std::function<void()> g_stopsBeforeBox;
// The stops of motion that runs by itself, by the object whose life they share.
struct Runner {
    QPointer<QObject> context;
    std::function<void()> stop;
};
std::vector<Runner> g_runners;
// Keys pressed during a hold, which start none until they are released and pressed again, with
// the time stamp of their last event: a press with that stamp is a repeat, or the same press handed
// to the next receiver (the window, then its widget).
std::map<int, unsigned long long> g_pressedInHold;
// The pointer's button was pressed during a hold and is not released yet.
bool g_pointerInHold = false;
// The key of a hold let go of while the key stays down: its repeats and its release end nothing.
int g_spentKey = 0;
// The last event of the spent key seen here was a press. The system repeats a key as a release
// and a press; a press right after a press means its release went to another program, which had
// the keyboard, and the system may still mark the new press as a repeat.
bool g_spentKeyDown = false;
// The holding (or spent) key's release, held back until no press of a repeat follows it.
std::unique_ptr<QKeyEvent> g_keyUp;

QObject* Timers() {
    static QObject* timers = new QObject;
    return timers;
}

// Forgets the hold without letting go of it; a key that held it may still be down.
void Forget() {
    if (g_hold.key) {
        g_spentKey = g_hold.key;
        g_spentKeyDown = true;
    }
    g_hold = {};
}

// Ends the hold in progress, forgotten first so that it ends once: its let-go is pressed, or kept
// while the line is busy, standing for the release that would have let go of it.
void LetGoNow() {
    if (!g_hold.active)
        return;
    const QPointer<QObject> letGo = g_hold.letGo;
    const QPointer<QWidget> widget = g_hold.widget;
    const int key = g_hold.key;
    const std::function<void()> stopAtOnce = std::move(g_hold.stopAtOnce);
    Forget();
    if (!letGo)
        return;
    bool kept = false;
    if (key)
        kept = PressStopFor(letGo, QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
    else
        kept = PressStopFor(letGo, QMouseEvent(QEvent::MouseButtonRelease, QPointF(), QPointF(), Qt::LeftButton,
                                               Qt::NoButton, Qt::NoModifier));
    // Kept behind the exchange in progress, the let-go's stop goes on the line at once all the same,
    // between that exchange's frames; the kept press still stops as usual once the line is free.
    if (kept && stopAtOnce && widget && letGo)
        stopAtOnce();
}

// The key is up: it ends its hold, or what is left of one.
void KeyUp(int key) {
    if (g_hold.active && g_hold.key && g_hold.key == key)
        LetGoNow();
    if (g_spentKey == key)
        g_spentKey = 0;
}

void LetKeyUp() {
    if (std::unique_ptr<QKeyEvent> up = std::move(g_keyUp))
        KeyUp(up->key());
}

// How long the holding key's release has waited for a repeat's press.
QElapsedTimer g_keyUpWaits;

// A key pressed during a hold is spent until it is released: its repeats, which the system does
// not always mark, are no new press.
void NoteKeyInHold(const QKeyEvent& key) {
    const bool press = key.type() == QEvent::KeyPress;
    if (press && g_hold.active && key.key() != g_hold.key) {
        g_pressedInHold[key.key()] = key.timestamp();
        return;
    }
    const auto spent = g_pressedInHold.find(key.key());
    if (spent == g_pressedInHold.end())
        return;
    const bool sameStamp = key.timestamp() != 0 && key.timestamp() == spent->second;
    if (key.isAutoRepeat() || sameStamp || (!press && key.timestamp() != 0))
        spent->second = key.timestamp();
    else
        g_pressedInHold.erase(spent);
}

bool WatchKey(QObject* receiver, const QKeyEvent& key) {
    NoteKeyInHold(key);
    const bool press = key.type() == QEvent::KeyPress;
    if (g_keyUp && press && key.key() == g_keyUp->key() && key.timestamp() == g_keyUp->timestamp()) {
        // The press of a repeat pair: the pair is neither a release nor a press.
        g_keyUp.reset();
        return true;
    }
    // What the user does next comes after the release.
    if (g_keyUp)
        LetKeyUp();
    const bool holding = g_hold.active && g_hold.key && g_hold.key == key.key();
    if (!holding && (g_spentKey == 0 || key.key() != g_spentKey))
        return false;
    if (!holding && press && key.isAutoRepeat() && std::exchange(g_spentKeyDown, true)) {
        // A new press after a release another program took: handed on as the press it is.
        g_spentKey = 0;
        QKeyEvent fresh(key.type(), key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
                        key.nativeModifiers(), key.text(), false, key.count(), key.device());
        fresh.setTimestamp(key.timestamp());
        QCoreApplication::sendEvent(receiver, &fresh);
        return true;
    }
    if (!holding)
        g_spentKeyDown = press;
    // A repeat is neither a press nor a release: the held widget takes the key's repeats as it
    // took the press, and no other widget takes them.
    if (key.isAutoRepeat())
        return !holding;
    if (press) {
        // The key was let go of where the program could not see it: this is a new press.
        if (!holding)
            g_spentKey = 0;
        return false;
    }
    // A release is the hold's, wherever it arrives.
    if (key.timestamp() == 0) {
        KeyUp(key.key());
        return true;
    }
    g_keyUp.reset(static_cast<QKeyEvent*>(key.clone()));
    g_keyUpWaits.start();
    QTimer::singleShot(kRepeatPairMs, Timers(), [] { LetKeyUp(); });
    return true;
}

} // namespace

bool Hold::Begin(QWidget* widget, QObject* letGo, int key, int row, std::function<void()> stopAtOnce) {
    if (g_hold.active && !g_hold.widget)
        Forget(); // destroyed without being hidden first: its let-go went with it
    if (g_hold.active || !widget || !letGo)
        return false;
    if (key ? g_pressedInHold.contains(key) : g_pointerInHold)
        return false;
    if (key && key == g_spentKey)
        g_spentKey = 0;
    g_hold.widget = widget;
    g_hold.letGo = letGo;
    g_hold.key = key;
    g_hold.row = row;
    g_hold.stopAtOnce = std::move(stopAtOnce);
    g_hold.active = true;
    ++g_holds;
    return true;
}

void Hold::LetGo(const QObject* letGo) {
    if (IsHeld(letGo))
        LetGoNow();
}

void Hold::Ended(const QObject* letGo) {
    if (IsHeld(letGo))
        Forget();
}

bool Hold::IsHeld(const QObject* letGo) {
    return g_hold.active && letGo && g_hold.letGo == letGo;
}

unsigned long Hold::Current() {
    return g_hold.active ? g_holds : 0;
}

bool Hold::ReleaseWaits() {
    return g_keyUp != nullptr;
}

void Hold::BoxOpens() {
    // What moves is told to stop before the box shows: the user cannot reach its let-go under the
    // box, and a let-go kept for the line waits for the box. A stop written at once goes between
    // the frames of an exchange in progress, this thread's own too.
    if (g_hold.active && g_hold.widget && g_hold.stopAtOnce) {
        const std::function<void()> stop = std::move(g_hold.stopAtOnce);
        g_hold.stopAtOnce = nullptr;
        stop();
    }
    std::erase_if(g_runners, [](const Runner& runner) { return !runner.context; });
    const std::vector<Runner> runners = g_runners;
    for (const Runner& runner : runners)
        if (runner.context)
            runner.stop();
    if (g_stopsBeforeBox) {
        const std::function<void()> stop = g_stopsBeforeBox;
        stop();
    }
    LetGoNow();
}

void Hold::StopsBeforeBox(std::function<void()> stop) {
    g_stopsBeforeBox = std::move(stop);
}

void Hold::Pumped() {
    // Timers wait while the line is busy: a release no repeat's press followed in time is one.
    if (g_keyUp && g_keyUpWaits.isValid() && g_keyUpWaits.elapsed() >= kRepeatPairMs)
        LetKeyUp();
}

void Hold::RunsUntilStopped(QObject* context, std::function<void()> stop) {
    std::erase_if(g_runners,
                  [context](const Runner& runner) { return !runner.context || runner.context == context; });
    if (context && stop)
        g_runners.push_back({context, std::move(stop)});
}

void Hold::CurrentRow(const QWidget* widget, int row) {
    if (g_hold.active && g_hold.row != 0 && widget == g_hold.widget && row != g_hold.row)
        LetGoNow();
}

bool Hold::Watch(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease)
        return WatchKey(receiver, static_cast<const QKeyEvent&>(*event));
    const bool click = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                       type == QEvent::MouseButtonDblClick;
    if (click && g_keyUp)
        LetKeyUp();
    if (click && static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The button pressed during a hold starts none until it is released.
        if (type != QEvent::MouseButtonRelease && g_hold.active)
            g_pointerInHold = true;
        else if (type == QEvent::MouseButtonRelease)
            g_pointerInHold = false;
    }
    if (!g_hold.active)
        return false;
    QWidget* const widget = g_hold.widget;
    if (!widget) {
        // Destroyed without being hidden first: its let-go went with it.
        Forget();
        return false;
    }
    switch (type) {
    case QEvent::MouseButtonRelease:
        // The pointer's release lets go wherever it arrives, and then goes on as it would.
        if (g_hold.key == 0 && static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton)
            LetGoNow();
        return false;
    case QEvent::FocusOut:
        // A menu opening takes the keys but leaves the focus where it is.
        if (receiver == widget) {
            QWidget* now = QApplication::focusWidget();
            if (!now || (now != widget && !widget->isAncestorOf(now)))
                LetGoNow();
        }
        return false;
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        if (receiver == widget)
            LetGoNow();
        return false;
    default:
        return false;
    }
}

} // namespace platform::ui
