#include "platform/ui/Events.h"

#include "platform/core/AskedAt.h"
#include "platform/ui/Hold.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QAbstractNativeEventFilter>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSocketNotifier>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#ifdef QV_X11_INPUT
#include <xcb/xcb.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace platform::ui {

namespace {
bool g_pumping = false;
bool g_pumpTakesInput = true;
bool g_busy = false;
// The input the system holds is read before a box opens: it is kept, as while the line is busy.
bool g_reading = false;
int g_modalDepth = 0;
// Modal windows other than pop-up menus: the boxes that ask the user something.
int g_boxDepth = 0;
// Kept input is being handed over: it, and what Qt makes of it for the widgets, goes through.
bool g_sending = false;
// Menus that input being handed over opened: the keys typed after it were typed ahead into them.
QPointer<QWidget> g_handedMenu;
int g_handedMenuRuns = 0;
std::vector<QPointer<QWidget>> g_allowed;

// Boxes open while the line is busy or waiting input is read (ModalScope).
int g_boxesOverKeeping = 0;

// While the line is busy and while the input the system holds is read, user input is kept, and
// timers, the program's posted work, focus moves and the system's socket messages wait: nothing run
// then may start an exchange or open a box.
bool Keeping() {
    return g_busy || g_reading;
}

// A box that opens all the same takes its own input while it is up; the work waits on.
bool KeepingInput() {
    return Keeping() && g_boxesOverKeeping == 0;
}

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

// A pop-up that is no menu (a completion list, a combo box's list). No box holds it back, and it
// passes the keys it is handed to the field it serves, also those that reach it as it closes.
bool IsListPopup(const QWidget* window) {
    return window && window->windowType() == Qt::Popup && !qobject_cast<const QMenu*>(window);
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

// A mouse move counts only while a button is held: it drags.
bool Drags(const QEvent* event) {
    return event->type() == QEvent::MouseMove &&
           static_cast<const QMouseEvent*>(event)->buttons() != Qt::NoButton;
}

bool Keeps(const QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::Wheel:
    case QEvent::Close:
        return true;
    default:
        return Drags(event);
    }
}

bool IsKey(QEvent::Type type) {
    return type == QEvent::KeyPress || type == QEvent::KeyRelease;
}

bool IsClick(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick;
}

bool BoxUp() {
    return g_boxDepth > 0 || QApplication::activeModalWidget();
}

struct KeptInput {
    // When the user gave it: what it asks for was asked before any stop given after it.
    uint64_t asked = core::NextMoment();
    QPointer<QObject> receiver;
    // The window the user aimed at; null when no window was active (a shortcut's action).
    QPointer<QWidget> window;
    bool aimed = false;
    // The menu that was open, which the system hands clicks to, and whether one was: input kept
    // for a menu that has closed and gone goes nowhere, as for one that has only closed.
    QPointer<QWidget> menu;
    bool forMenu = false;
    std::unique_ptr<QEvent> event;
    // The text field a key was typed into; after a question the key only types into it.
    QPointer<QWidget> field;
    bool typingOnly = false;
    // The stop control the input presses: it is pressed, not replayed, so a click whose release
    // came after a question still counts once. A stop stays one when its control is gone.
    QPointer<QObject> stop;
    bool isStop = false;
    // A press that holds a hold-to-run button down (HoldPressOf): until it is handed over, its
    // release is settled here, so the pair never comes apart.
    bool holdsDown = false;
    // A stop that acts on a view's current row (StopActsOnCurrentRow): the row chosen when it was
    // pressed, and whether that is no longer known (keys kept for the view were dropped).
    bool choosing = false;
    QPointer<QAbstractItemView> choiceView;
    QPersistentModelIndex choice;
    bool choseRow = false;
    bool rowClicked = false;
    bool rowByKeys = false;
    bool choiceLost = false;
    QString stopText;
    QString choiceText;
    // The widget under a click: the click goes to it or nowhere.
    QPointer<QWidget> under;
    // The list or tree row under a click, the point in the view's viewport and where in the row.
    bool onView = false;
    QPointer<QAbstractItemView> view;
    QPersistentModelIndex row;
    QPoint atView;
    QPoint inRow;
    // A click on a menu or a menu bar: whether on an item, which, the point in the menu and where
    // in the item.
    bool onItems = false;
    bool onItem = false;
    QPointer<QAction> item;
    QPoint atItem;
    QPoint inItem;
};
std::vector<KeptInput> g_kept;
// The stop whose kept press waits for its release.
QPointer<QObject> g_keptStopPress;
// The key of the kept press on a stop: while it is held, its repeats add nothing.
int g_keptStopKey = 0;
// The kept stop being pressed now.
QPointer<QObject> g_pressingStop;
// The stop each key held down pressed (null: none). A key's release gives a stop only when the
// key's press reached that stop: the release of a Return that answered a box, handed to the window
// behind once the box is gone, is no press of the stop focused there.
std::vector<std::pair<int, QPointer<QObject>>> g_keysDown;
// The key being released and the stop its press reached.
std::pair<int, QPointer<QObject>> g_keyReleased;

std::function<long long()> g_inputClock;
InputTime g_inputTime = InputTime::Stamped;

long long Now() {
    if (g_inputClock)
        return g_inputClock();
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

// An input event carries the moment it was given on the system's clock (the X server's), not on
// ours. How late input reaches the program, at least, maps that clock onto ours: the least
// difference between the moment an event is handled and its stamp, over the last two windows of
// half a minute, so a clock that drifts is followed. A difference an hour greater starts afresh:
// the system's clock wrapped or started again.
constexpr long long kLatenessWindowMs = 30000;
constexpr long long kNewEpochMs = 3600000;
struct Lateness {
    bool any = false;
    long long least = 0;
    long long since = 0;
};
Lateness g_lateBefore, g_lateNow;

bool LeastLateness(long long& least) {
    if (!g_lateBefore.any && !g_lateNow.any)
        return false;
    least = !g_lateBefore.any ? g_lateNow.least
            : !g_lateNow.any  ? g_lateBefore.least
                              : std::min(g_lateBefore.least, g_lateNow.least);
    return true;
}

// The system's stamp of an input event; 0 for one that carries none (a shortcut is no QInputEvent).
quint64 StampOf(const QEvent& event) {
    return event.isInputEvent() ? static_cast<const QInputEvent&>(event).timestamp() : 0;
}

void NoteStamp(const QEvent* event) {
    if (g_inputTime != InputTime::Stamped || !IsInput(event->type()))
        return;
    const quint64 stamp = StampOf(*event);
    if (stamp == 0)
        return;
    const long long now = Now();
    const long long late = now - static_cast<long long>(stamp);
    if (long long least = 0; LeastLateness(least) && late - least > kNewEpochMs)
        g_lateBefore = g_lateNow = {};
    if (g_lateNow.any && now - g_lateNow.since >= kLatenessWindowMs) {
        g_lateBefore = g_lateNow;
        g_lateNow = {};
    }
    if (!g_lateNow.any)
        g_lateNow = {true, late, now};
    else
        g_lateNow.least = std::min(g_lateNow.least, late);
}

// The moment on our clock that an input event was given: its stamp read through the least
// lateness, or the moment it is handled when it has none.
long long GivenAt(const QEvent& event) {
    const long long now = Now();
    const quint64 stamp = StampOf(event);
    long long least = 0;
    if (g_inputTime != InputTime::Stamped || stamp == 0 || !LeastLateness(least))
        return now;
    return std::min(now, static_cast<long long>(stamp) + least);
}

// The line's busy rounds and the boxes it opened so far, and the count when each user input now
// being handled began: a box opened by the input with the line left alone meanwhile was asked for
// by the user.
long long g_busyRounds = 0;
std::vector<long long> g_inputRounds;
// The busy rounds when the outermost event now handled began, or, with none handled, when the
// thread last waited for events. More since: an exchange has waited on the line, and what runs now
// runs inside it or after it in the same turn (a lost-link question is asked from inside the
// exchange that lost the link).
int g_handling = 0;
long long g_handlingRounds = 0;
long long g_restRounds = 0;

bool InsideExchange() {
    return g_busyRounds != (g_handling > 0 ? g_handlingRounds : g_restRounds);
}
// The box about to open was opened by the line (ModalScope): the user did not ask for it.
bool g_nextBoxUnasked = false;

// The keys down, by the last press or release of each seen, and the key last released with the
// time stamp of its release. The system repeats a held key as a release and a press with one
// stamp, and does not always mark the pair.
std::vector<int> g_keysHeld;
std::pair<int, quint64> g_lastRelease;

void NoteKeyHeld(const QEvent* event) {
    const QEvent::Type type = event->type();
    if (!IsKey(type))
        return;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (key.isAutoRepeat())
        return;
    std::erase(g_keysHeld, key.key());
    if (type == QEvent::KeyPress)
        g_keysHeld.push_back(key.key());
    else if (key.timestamp() != 0)
        g_lastRelease = {key.key(), key.timestamp()};
}

// A box shown: the window that was active before it, since when it is on the screen, and the keys
// whose press it took.
struct BoxShown {
    QPointer<QWidget> box;
    QPointer<QWidget> behind;
    // Opened by the user's own input, not by the line: the keys typed at once are for it.
    bool asked = false;
    // On the screen from its first exposure, which the window manager gives once it maps the box;
    // it is painted in the same turn.
    bool seen = false;
    long long seenSince = 0;
    std::vector<int> took;
    // The keys held down as it opened: a press of one with the stamp of its release just before is
    // a repeat.
    std::vector<int> heldBefore;
    // The key whose shortcut check came too early: its press, which follows, is too early as well.
    int early = 0;
};
std::vector<BoxShown> g_boxesShown;

void NoteBox(QObject* receiver, QEvent::Type type) {
    if (type == QEvent::Expose) {
        auto* native = qobject_cast<QWindow*>(receiver);
        for (BoxShown& shown : g_boxesShown)
            if (native && !shown.seen && shown.box && shown.box->windowHandle() == native &&
                native->isExposed()) {
                shown.seen = true;
                shown.seenSince = Now();
            }
        return;
    }
    auto* box = qobject_cast<QWidget*>(receiver);
    if (!box || !box->isWindow() || !box->isModal() || box->windowType() == Qt::Popup)
        return;
    std::erase_if(g_boxesShown, [box](const BoxShown& shown) { return !shown.box || shown.box == box; });
    if (type != QEvent::Show)
        return;
    BoxShown shown;
    shown.box = box;
    QWidget* active = QApplication::activeWindow();
    shown.behind = active && active != box ? active
                   : box->parentWidget()   ? box->parentWidget()->window()
                                           : nullptr;
    shown.heldBefore = g_keysHeld;
    shown.asked = !std::exchange(g_nextBoxUnasked, false) && !g_inputRounds.empty() &&
                  g_inputRounds.back() == g_busyRounds;
    g_boxesShown.push_back(std::move(shown));
}

// Whether a key that reaches a box came before the user could see the box: given before it was on
// the screen or sooner than kBoxSeenAfterMs after, or the release or repeat of a key whose press it
// did not take. Such a key was aimed at the window behind the box (behind, null when there was none).
bool TooEarlyForBox(QObject* receiver, const QEvent* event, QPointer<QWidget>& behind) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    QWidget* top = WindowOf(receiver);
    auto shown = std::find_if(g_boxesShown.begin(), g_boxesShown.end(),
                              [top](const BoxShown& b) { return top && b.box == top; });
    if (shown == g_boxesShown.end() || shown->asked)
        return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    const bool took = std::find(shown->took.begin(), shown->took.end(), key.key()) != shown->took.end();
    bool early = !took;
    const bool held =
        std::find(shown->heldBefore.begin(), shown->heldBefore.end(), key.key()) != shown->heldBefore.end();
    const bool repeat =
        key.isAutoRepeat() || (held && key.timestamp() != 0 &&
                               g_lastRelease == std::pair<int, quint64>(key.key(), key.timestamp()));
    if (type != QEvent::KeyRelease && !repeat) {
        early =
            shown->early == key.key() || !shown->seen || GivenAt(key) - shown->seenSince < kBoxSeenAfterMs;
        if (type == QEvent::ShortcutOverride) {
            shown->early = early ? key.key() : 0;
        } else {
            shown->early = 0;
            if (!early && !took)
                shown->took.push_back(key.key());
        }
    }
    behind = shown->behind;
    return early;
}

void ScheduleReplay(int ms);

constexpr const char* kStopProperty = "quorvanceStopControl";
constexpr const char* kCellEditorProperty = "quorvanceCellEditor";

// The widget that takes keys aimed at receiver: the widget itself, or the focus widget of the
// window the system hands them to.
QWidget* KeyTarget(QObject* receiver) {
    if (auto* widget = qobject_cast<QWidget*>(receiver))
        return widget;
    QWidget* window = WindowOf(receiver);
    return window ? window->focusWidget() : nullptr;
}

} // namespace

bool IsTextField(const QWidget* widget) {
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

namespace {

bool IsCellEditor(const QWidget* field) {
    for (const QWidget* w = field; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (w->property(kCellEditorProperty).toBool())
            return true;
    return false;
}

// Whether a key only types into its field: a character, a move or deletion within the text, or
// the Return, Enter or Escape that ends a grid cell's edit. Tab, Up and Down, and keys with Ctrl,
// Alt or Meta move the focus, step a value, press a button or run a shortcut.
bool OnlyTypes(const QKeyEvent& key, QWidget* field) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return IsCellEditor(field);
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        break;
    }
    const QString text = key.text();
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

// What a stop control's owner does as soon as a press of it is kept.
struct StopKept {
    QPointer<QObject> control;
    std::function<void()> kept;
};
std::vector<StopKept> g_stopKept;

// asked: when the stop was given, so what its owner does at once counts from then.
void TellStopKept(QObject* stop, uint64_t asked) {
    const core::AskedScope given(asked);
    for (const StopKept& entry : g_stopKept)
        if (entry.control == stop) {
            // A copy: the owner may mark its controls again meanwhile.
            const std::function<void()> kept = entry.kept;
            kept();
            return;
        }
}

// The item a key chooses in an open menu, as the menu itself picks it: the highlighted one for
// Return or Enter (and Space where the style lets it choose), else the one item whose mnemonic the
// key types (two such items only move the highlight).
QAction* MenuItemOfKey(QMenu& menu, const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        return menu.activeAction();
    case Qt::Key_Space:
        return menu.style()->styleHint(QStyle::SH_Menu_SpaceActivatesItem, nullptr, &menu)
                   ? menu.activeAction()
                   : nullptr;
    default:
        break;
    }
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    const QString text = key.text();
    if (text.size() != 1 ||
        (modifiers != Qt::NoModifier && modifiers != Qt::AltModifier && modifiers != Qt::ShiftModifier))
        return nullptr;
    const int typed = text.at(0).toUpper().unicode();
    QAction* only = nullptr;
    for (QAction* item : menu.actions()) {
        if (!item->isVisible() || item->isSeparator())
            continue;
        const QKeySequence mnemonic = QKeySequence::mnemonic(item->text());
        if (mnemonic.isEmpty() || (mnemonic[0].toCombined() & 0xffff) != typed)
            continue;
        if (only)
            return nullptr;
        only = item;
    }
    return only && !only->menu() ? only : nullptr;
}

// The stop control that an input event would press: the widget under a click (or the action of a
// tool button or a menu item there), the focused widget for Space, the item of an open menu that a
// key chooses, the action of a shortcut, or what a widget that draws its own buttons names for the
// click or key.
QObject* StopControlOf(QObject* receiver, QEvent* event, bool release) {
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
            if (QWidget* top = WindowOf(receiver)) {
                // A menu draws its items itself: a click on one is on the menu.
                QWidget* under = top->childAt(mouse->position().toPoint());
                widget = under ? under : top;
            }
        break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // A held key repeats: neither a release nor another press.
        if (static_cast<QKeyEvent*>(event)->isAutoRepeat())
            return nullptr;
        key = static_cast<QKeyEvent*>(event)->key();
        // An open menu takes the keys, whichever window the system hands them to.
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            QAction* item = MenuItemOfKey(*menu, *static_cast<QKeyEvent*>(event));
            return IsStopControl(item) ? item : nullptr;
        }
        if (!widget)
            if (QWidget* top = WindowOf(receiver))
                widget = top->focusWidget();
        break;
    default:
        return nullptr;
    }
    for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (const auto* host = dynamic_cast<const StopControlHost*>(w))
            if (QObject* stop =
                    key ? host->StopControlOfKey(key, release) : host->StopControlAt(global, release))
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

QObject* StopControlOf(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    return StopControlOf(receiver, event, type == QEvent::MouseButtonRelease || type == QEvent::KeyRelease);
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

// The widget a click's position is in: the receiver, or the window of a native one.
QWidget* ClickedIn(QObject* receiver) {
    auto* widget = qobject_cast<QWidget*>(receiver);
    return widget ? widget : WindowOf(receiver);
}

// The widget under a click at a point of the receiver.
QWidget* UnderClick(QObject* receiver, QPoint at) {
    QWidget* in = ClickedIn(receiver);
    QWidget* under = in ? in->childAt(at) : nullptr;
    return under ? under : in;
}

// The item of a menu or a menu bar at a point of it, and where that item is.
QAction* ItemAt(QWidget* items, QPoint at) {
    if (auto* menu = qobject_cast<QMenu*>(items))
        return menu->actionAt(at);
    if (auto* bar = qobject_cast<QMenuBar*>(items))
        return bar->actionAt(at);
    return nullptr;
}

QRect ItemRect(QWidget* items, QAction* item) {
    if (auto* menu = qobject_cast<QMenu*>(items))
        return menu->actionGeometry(item);
    if (auto* bar = qobject_cast<QMenuBar*>(items))
        return bar->actionGeometry(item);
    return {};
}

// Notes what is under a click, so the click acts on it or not at all: the widget, and the row of a
// list or tree or the item of a menu or the menu bar.
void NoteRow(KeptInput& kept, QObject* receiver, const QMouseEvent& click) {
    QWidget* in = ClickedIn(receiver);
    if (!in)
        return;
    QWidget* under = UnderClick(receiver, click.position().toPoint());
    kept.under = under;
    const QPoint global = in->mapToGlobal(click.position().toPoint());
    for (QWidget* w = under; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        auto* view = qobject_cast<QAbstractItemView*>(w->parentWidget());
        if (view && view->viewport() == w) {
            kept.onView = true;
            kept.view = view;
            kept.atView = w->mapFromGlobal(global);
            kept.row = view->indexAt(kept.atView);
            if (kept.row.isValid())
                kept.inRow = kept.atView - view->visualRect(kept.row).topLeft();
            return;
        }
    }
    if (qobject_cast<QMenu*>(under) || qobject_cast<QMenuBar*>(under)) {
        kept.onItems = true;
        kept.atItem = under->mapFromGlobal(global);
        kept.item = ItemAt(under, kept.atItem);
        kept.onItem = kept.item;
        if (kept.onItem)
            kept.inItem = kept.atItem - ItemRect(under, kept.item).topLeft();
    }
}

// The kept click moved by an offset.
std::unique_ptr<QEvent> Moved(const KeptInput& kept, QPoint offset) {
    const QPointF by = offset;
    const auto& click = static_cast<const QMouseEvent&>(*kept.event);
    auto moved = std::make_unique<QMouseEvent>(
        click.type(), click.position() + by, click.scenePosition() + by, click.globalPosition() + by,
        click.button(), click.buttons(), click.modifiers(), click.pointingDevice());
    moved->setTimestamp(click.timestamp());
    return moved;
}

// The click as it is to be handed over: unchanged while the row or the item it was aimed at is
// still under it, moved onto it where the rows or items have moved, null (dropped) when it is gone
// or a row or item took the place of the empty space clicked, and when another widget is under it.
std::unique_ptr<QEvent> AimedAtItsRow(const KeptInput& kept) {
    const auto& click = static_cast<const QMouseEvent&>(*kept.event);
    if (!kept.onView) {
        QWidget* items = kept.under;
        if (!items || UnderClick(kept.receiver, click.position().toPoint()) != items)
            return nullptr;
        if (!kept.onItems)
            return std::unique_ptr<QEvent>(kept.event->clone());
        QAction* now = ItemAt(items, kept.atItem);
        QAction* item = kept.item;
        if (now == item && kept.onItem == (item != nullptr))
            return std::unique_ptr<QEvent>(kept.event->clone());
        if (!item)
            return nullptr;
        const QRect rect = ItemRect(items, item);
        const QPoint at = rect.topLeft() + kept.inItem;
        if (!rect.contains(at) || ItemAt(items, at) != item)
            return nullptr;
        return Moved(kept, at - kept.atItem);
    }
    QAbstractItemView* view = kept.view;
    if (!view)
        return nullptr;
    if (kept.row == view->indexAt(kept.atView))
        return std::unique_ptr<QEvent>(kept.event->clone());
    if (!kept.row.isValid())
        return nullptr;
    const QPoint at = view->visualRect(kept.row).topLeft() + kept.inRow;
    if (!view->viewport()->rect().contains(at) || kept.row != view->indexAt(at))
        return nullptr;
    return Moved(kept, at - kept.atView);
}

// Stops that act on a view's current row, and what runs once the row is current again.
struct StopChoice {
    QPointer<QObject> control;
    QPointer<QAbstractItemView> view;
    std::function<void()> chosen;
};
std::vector<StopChoice> g_stopChoices;
StopNotPressedHook g_stopNotPressed;

const StopChoice* ChoiceOf(const QObject* stop) {
    for (const StopChoice& entry : g_stopChoices)
        if (stop && entry.control == stop)
            return &entry;
    return nullptr;
}

QString TextOf(const QObject* stop) {
    if (const auto* action = qobject_cast<const QAction*>(stop))
        return action->iconText();
    if (const auto* button = qobject_cast<const QAbstractButton*>(stop))
        return QString(button->text()).remove(QLatin1Char('&'));
    return {};
}

// What the input kept before `end` makes of a view's current row once handed over: a click on a
// row makes it current; keys for the view move it in ways not known beforehand.
struct RowMade {
    QPersistentModelIndex row;
    bool clicked = false;
    bool keys = false;
};
RowMade MadeBy(std::vector<KeptInput>::const_iterator end, const QAbstractItemView* view) {
    RowMade made;
    for (auto it = g_kept.cbegin(); it != end; ++it) {
        const KeptInput& kept = *it;
        const QEvent::Type type = kept.event->type();
        if (kept.isStop || kept.typingOnly)
            continue;
        if (IsKey(type)) {
            const int key = static_cast<const QKeyEvent&>(*kept.event).key();
            const bool modifier = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
                                  key == Qt::Key_Meta || key == Qt::Key_AltGr;
            QWidget* target = KeyTarget(kept.receiver);
            if (type == QEvent::KeyPress && !modifier && target &&
                (target == view || view->isAncestorOf(target)))
                made.keys = true;
        } else if (kept.onView && kept.view == view && kept.row.isValid() &&
                   (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
                   static_cast<const QMouseEvent&>(*kept.event).button() == Qt::LeftButton) {
            made.row = kept.row;
            made.clicked = true;
            made.keys = false;
        }
    }
    return made;
}

// Notes the row a stop acts on, wherever the focus is: the row the input kept before it makes
// current, else the current one.
void NoteChoice(KeptInput& stop) {
    const StopChoice* choice = ChoiceOf(stop.stop);
    stop.stopText = TextOf(stop.stop);
    if (!choice || !choice->view)
        return;
    QAbstractItemView* view = choice->view;
    const RowMade made = MadeBy(g_kept.cend(), view);
    stop.choosing = true;
    stop.choiceView = view;
    // Keys kept before it move the row: it is the one they leave, unless a question drops them.
    stop.rowByKeys = made.keys;
    const QModelIndex row = made.clicked ? QModelIndex(made.row) : view->currentIndex();
    stop.choice = row.isValid() ? row.siblingAtColumn(0) : QModelIndex();
    stop.choseRow = row.isValid();
    stop.rowClicked = made.clicked;
    stop.choiceText = stop.choice.data(Qt::DisplayRole).toString();
}

// Makes the row a stop was chosen for current again; false when it is gone or not known, or when
// nothing was chosen and something is now.
bool ChooseAgain(const KeptInput& kept) {
    QAbstractItemView* view = kept.choiceView;
    if (!view || kept.choiceLost)
        return false;
    if (kept.rowByKeys)
        return true;
    if (!kept.choseRow)
        return !view->currentIndex().isValid();
    if (!kept.choice.isValid())
        return false;
    // What a command acts on follows the focus: the view takes it, as the click that chose the row
    // gave it, also when the stop was given from elsewhere (a main menu).
    if (QWidget* focus = view->window()->focusWidget(); focus != view && !view->isAncestorOf(focus))
        view->setFocus(kept.rowClicked ? Qt::MouseFocusReason : Qt::OtherFocusReason);
    if (view->currentIndex().siblingAtColumn(0) != kept.choice)
        view->setCurrentIndex(kept.choice);
    return view->currentIndex().siblingAtColumn(0) == kept.choice;
}

// Adds a wheel turn to the one kept before it, or a drag's move in place of the one before it, for
// the same receiver: they scroll or drag once the line is free.
bool AddsUp(QObject* receiver, const QEvent* event) {
    if (g_kept.empty())
        return false;
    KeptInput& last = g_kept.back();
    if (last.stop || last.receiver != receiver || last.event->type() != event->type())
        return false;
    if (event->type() == QEvent::Wheel) {
        const auto& before = static_cast<const QWheelEvent&>(*last.event);
        const auto& turn = static_cast<const QWheelEvent&>(*event);
        if (before.modifiers() != turn.modifiers() || before.buttons() != turn.buttons() ||
            before.phase() != turn.phase() || before.inverted() != turn.inverted())
            return false;
        auto sum = std::make_unique<QWheelEvent>(
            turn.position(), turn.globalPosition(), before.pixelDelta() + turn.pixelDelta(),
            before.angleDelta() + turn.angleDelta(), turn.buttons(), turn.modifiers(), turn.phase(),
            turn.inverted(), turn.source(), turn.pointingDevice());
        sum->setTimestamp(turn.timestamp());
        last.event = std::move(sum);
        return true;
    }
    if (Drags(event)) {
        const auto& before = static_cast<const QMouseEvent&>(*last.event);
        const auto& move = static_cast<const QMouseEvent&>(*event);
        if (before.buttons() != move.buttons() || before.modifiers() != move.modifiers())
            return false;
        last.event.reset(event->clone());
        return true;
    }
    return false;
}

// The object that replays kept input from its timers.
QObject* Replayer() {
    static QObject* replayer = new QObject;
    return replayer;
}

// What a key is typed into after a question: its field, while that is still shown, enabled and
// in the active window.
QWidget* FieldStillThere(const KeptInput& kept) {
    QWidget* field = kept.field;
    if (!field || !field->isVisible() || !field->isEnabled() || QApplication::activePopupWidget())
        return nullptr;
    QWidget* active = QApplication::activeWindow();
    return !active || active == field->window() ? field : nullptr;
}

// The object kept input is handed to, or null when it is no longer aimed at anything there.
QObject* StillAimedAt(const KeptInput& kept, QWidget* menu) {
    if (kept.typingOnly)
        return FieldStillThere(kept);
    if (!kept.receiver || (kept.aimed && (!kept.window || !kept.window->isVisible())))
        return nullptr;
    // A window is closed from its frame, active or not.
    if (kept.event->type() == QEvent::Close)
        return kept.receiver;
    // Input goes to the menu it was aimed at, or to the window it was aimed at while no menu is
    // up. Keys typed ahead into a menu that kept input opened go to it; nothing goes to what a
    // menu the program opened covers, or to what a closed menu showed.
    const bool key = IsKey(kept.event->type());
    // Keys typed into a completion list belong to its field, also once the list has closed.
    const bool listClosed = key && !menu && IsListPopup(kept.menu);
    if ((kept.menu != menu || (kept.forMenu && !kept.menu)) && !listClosed) {
        const bool handed = menu && (menu == g_handedMenu || g_handedMenuRuns > 0);
        if (!key || !handed)
            return nullptr;
    }
    // A menu's keys go straight to it, as the system routes them, whichever window is active.
    if (menu && key)
        return menu->focusWidget() ? menu->focusWidget() : menu;
    if (menu && kept.window == menu)
        return kept.receiver;
    QWidget* active = QApplication::activeWindow();
    return !active || !kept.aimed || active == kept.window ? kept.receiver.data() : nullptr;
}

// A question changes what a click, a wheel turn or a key on a button would do. Stops, input aimed
// at the box itself and the characters typed into a text field outlive it; the typing then goes
// only to its field. Stops go first: nothing kept may act on the drive before them.
void ThroughQuestion(QWidget* box) {
    for (KeptInput& kept : g_kept)
        if (!kept.stop && kept.field && IsKey(kept.event->type()) &&
            OnlyTypes(static_cast<const QKeyEvent&>(*kept.event), kept.field))
            kept.typingOnly = true;
    // A stop that acts on a row no longer knows it once keys that move in its view are dropped.
    for (auto it = g_kept.begin(); it != g_kept.end(); ++it)
        if (it->choosing && it->choiceView && MadeBy(it, it->choiceView).keys)
            it->choiceLost = true;
    std::erase_if(g_kept, [box](const KeptInput& kept) {
        return !kept.isStop && !kept.typingOnly && !(box && kept.window == box);
    });
    std::stable_partition(g_kept.begin(), g_kept.end(), [](const KeptInput& kept) { return kept.isStop; });
}

// Cancel means the user wants nothing more from what the question interrupted.
void DropAllButStops() {
    std::erase_if(g_kept, [](const KeptInput& kept) { return !kept.isStop; });
}

// Hands a key sent only to its field: a key the field does not take (a line edit lets Return pass
// on to its dialog) goes no further.
class OnlyTo : public QObject {
public:
    OnlyTo(QObject* field, QEvent* event) : m_field(field), m_event(event) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~OnlyTo() override { QCoreApplication::instance()->removeEventFilter(this); }
    OnlyTo(const OnlyTo&) = delete;
    OnlyTo& operator=(const OnlyTo&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event != m_event || watched == m_field)
            return false;
        event->accept();
        return true;
    }

private:
    QObject* m_field;
    QEvent* m_event;
};

// A stop chosen in a menu closes it, as choosing an item does. A stop that acts on a row presses
// only on the row it was chosen for, or tells the user it did not.
void PressStop(const KeptInput& kept) {
    if (kept.menu && kept.menu->isVisible())
        for (QWidget* popup = QApplication::activePopupWidget(); popup;) {
            popup->close();
            QWidget* next = QApplication::activePopupWidget();
            popup = next == popup ? nullptr : next;
        }
    if (kept.choosing) {
        if (!kept.stop || !ChooseAgain(kept)) {
            TellStopNotPressed(kept.stopText, kept.choiceLost ? QString() : kept.choiceText);
            return;
        }
        if (const StopChoice* choice = ChoiceOf(kept.stop); choice && choice->chosen) {
            const std::function<void()> chosen = choice->chosen;
            chosen();
        }
    }
    const QPointer<QObject> before = std::exchange(g_pressingStop, kept.stop);
    Press(kept.stop);
    g_pressingStop = before;
}

void HandOver(const KeptInput& kept, QWidget* menu) {
    const core::AskedScope asked(kept.asked);
    const bool saved = g_sending;
    g_sending = true;
    struct Reset {
        bool saved;
        ~Reset() { g_sending = saved; }
    } reset{saved};
    if (kept.isStop) {
        PressStop(kept);
        return;
    }
    QObject* to = StillAimedAt(kept, menu);
    if (!to)
        return;
    std::unique_ptr<QEvent> event =
        IsClick(kept.event->type()) ? AimedAtItsRow(kept) : std::unique_ptr<QEvent>(kept.event->clone());
    if (!event)
        return;
    if (kept.typingOnly) {
        OnlyTo only(to, event.get());
        QCoreApplication::sendEvent(to, event.get());
    } else {
        QCoreApplication::sendEvent(to, event.get());
    }
    if (QWidget* opened = QApplication::activePopupWidget(); opened && opened != menu)
        g_handedMenu = opened;
}

// Keys that follow one another for the same window go over in one turn: a tree's keyboard search
// takes a typed name as one word only while its letters come closer than its interval.
bool SameRun(const KeptInput& first, const KeptInput& next) {
    return IsKey(first.event->type()) && IsKey(next.event->type()) && !first.stop && !next.stop &&
           next.receiver == first.receiver && next.window == first.window && next.menu == first.menu &&
           next.typingOnly == first.typingOnly && next.field == first.field;
}

void Replay() {
    if (g_kept.empty())
        return;
    if (KeepingInput() || g_sending || (g_pumping && !g_pumpTakesInput)) {
        ScheduleReplay(10);
        return;
    }
    auto next = g_kept.begin();
    const bool boxUp = BoxUp();
    if (QWidget* box = QApplication::activeModalWidget(); boxUp) {
        // What was aimed at the box goes to it; the rest waits for it to close.
        ThroughQuestion(box);
        next = std::find_if(g_kept.begin(), g_kept.end(),
                            [box](const KeptInput& kept) { return box && kept.window == box; });
        if (next == g_kept.end()) {
            ScheduleReplay(10);
            return;
        }
    }
    if (!boxUp && next->holdsDown && !g_pumping) {
        // A release the user gave already lets go of the press before it reaches its button: what
        // the system holds is read first.
        KeepWaitingInput();
        if (g_kept.empty())
            return;
        if (g_busy || BoxUp()) {
            ScheduleReplay(10);
            return;
        }
        next = g_kept.begin();
    }
    QWidget* const menu = QApplication::activePopupWidget();
    QWidget* const active = QApplication::activeWindow();
    KeptInput kept = std::move(*next);
    g_kept.erase(next);
    // What follows in turns of its own, so a menu this opens takes the keys after it.
    ScheduleReplay(0);
    HandOver(kept, menu);
    while (!boxUp && !g_kept.empty() && SameRun(kept, g_kept.front()) && !g_busy && !BoxUp() &&
           QApplication::activePopupWidget() == menu && QApplication::activeWindow() == active) {
        kept = std::move(g_kept.front());
        g_kept.erase(g_kept.begin());
        HandOver(kept, menu);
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

// Keys that only move in an open menu or close it: the menu takes them at once, even while the
// line is busy. What could choose an item waits for the line.
bool MovesInMenu(const QEvent* event) {
    if (!IsKey(event->type()))
        return false;
    switch (static_cast<const QKeyEvent*>(event)->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

bool KeptFor(const QWidget* menu) {
    return std::any_of(g_kept.begin(), g_kept.end(),
                       [menu](const KeptInput& kept) { return kept.menu == menu; });
}

// Whether input aimed at receiver reaches a window that the open box blocks.
bool BlockedByBox(QObject* receiver) {
    QWindow* modal = QGuiApplication::modalWindow();
    QWidget* top = WindowOf(receiver);
    QWindow* native = qobject_cast<QWindow*>(receiver);
    if (!native && top)
        native = top->windowHandle();
    if (!modal || !native)
        return false;
    for (QWindow* w = native; w; w = w->transientParent())
        if (w == modal)
            return false;
    return true;
}

void RunWhenLineFree(QPointer<QObject> context, std::shared_ptr<std::function<void()>> work) {
    if (!context)
        return;
    if (Keeping()) {
        // A timer, which the busy pump and the read of waiting input leave alone, brings it back
        // once they are over.
        QTimer::singleShot(1, context.data(), [context, work] { RunWhenLineFree(context, work); });
        return;
    }
    (*work)();
}

// A press that holds a hold-to-run button down: the pointer's or Space's, pressing no stop itself
// while its release names one (the button's let-go).
bool HoldPressOf(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (key.key() != Qt::Key_Space || key.isAutoRepeat())
            return false;
    } else if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) {
        return false;
    } else if (static_cast<const QMouseEvent*>(event)->button() != Qt::LeftButton) {
        return false;
    }
    return !StopControlOf(receiver, event, false) && StopControlOf(receiver, event, true);
}

// Input that belongs to a kept hold-to-run press of its key (or of the pointer) is settled with it,
// since the press has not reached its button yet: its release lets go of it before it held anything,
// so neither reaches the button; a repeat, or the double click of its second press, adds nothing.
// The system's unmarked repeat (a release and a press with one stamp) is such a release followed
// by a new press, which is kept in turn. True when it took the event.
bool SettledWithKeptHoldPress(const QEvent* event) {
    const QEvent::Type type = event->type();
    int key = 0;
    if (IsKey(type)) {
        key = static_cast<const QKeyEvent*>(event)->key();
        if (key != Qt::Key_Space)
            return false;
    } else if (!IsClick(type) || static_cast<const QMouseEvent*>(event)->button() != Qt::LeftButton) {
        return false;
    }
    const auto press = std::find_if(g_kept.rbegin(), g_kept.rend(), [key](const KeptInput& kept) {
        return kept.holdsDown &&
               (IsKey(kept.event->type()) ? static_cast<const QKeyEvent&>(*kept.event).key() : 0) == key;
    });
    if (press == g_kept.rend())
        return false;
    const bool repeat = key && static_cast<const QKeyEvent*>(event)->isAutoRepeat();
    if (type == QEvent::KeyRelease || type == QEvent::MouseButtonRelease) {
        if (!repeat)
            g_kept.erase(std::next(press).base());
        return true;
    }
    return repeat || type == QEvent::MouseButtonDblClick;
}

// Keeps the input that presses a stop, once: the release or double click of a press already kept
// adds nothing. Under a box, where stops go first, a stop given again while it is kept or being
// pressed adds nothing either: the key the user aims at a box before seeing it is no second stop.
void KeepStop(QObject* receiver, QEvent* event, QObject* stop, QWidget* menu) {
    const QEvent::Type type = event->type();
    const bool pressed = !g_kept.empty() && g_kept.back().stop == stop;
    if (type == QEvent::KeyRelease && !pressed &&
        (g_keyReleased.first != static_cast<QKeyEvent*>(event)->key() || g_keyReleased.second != stop))
        return;
    const bool again = BoxUp() && (stop == g_pressingStop ||
                                   std::any_of(g_kept.begin(), g_kept.end(), [stop](const KeptInput& kept) {
                                       return kept.isStop && kept.stop == stop;
                                   }));
    if (!again && !Presses(type) && pressed)
        return;
    if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress) {
        g_keptStopPress = stop;
        g_keptStopKey = type == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
    }
    if (again)
        return;
    KeptInput kept;
    kept.receiver = receiver;
    kept.window = WindowOf(receiver);
    kept.menu = menu;
    kept.forMenu = menu;
    kept.event.reset(event->clone());
    kept.stop = stop;
    kept.isStop = true;
    NoteChoice(kept);
    const uint64_t asked = kept.asked;
    g_kept.push_back(std::move(kept));
    ScheduleReplay(0);
    TellStopKept(stop, asked);
}

// The system hands a click to the window under the pointer, and the toolkit drops a click on a
// window a box blocks without a word. One on a stop there before the user could see the box was
// aimed at the stop: it is kept as one, as a key given then is (ShowBox). It is read from the
// system's own events (X11, the core protocol's or the input extension's press), which come first.
template <class T> T At(const unsigned char* bytes, size_t offset) {
    T value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

void KeepEarlyClick(quint64 windowId, QPointF at, quint64 stamp, unsigned button) {
    QWindow* native = nullptr;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->handle() && window->winId() == windowId)
            native = window;
    if (!native || button != 1 || !BlockedByBox(native))
        return;
    QWindow* modal = QGuiApplication::modalWindow();
    const auto shown = std::find_if(g_boxesShown.begin(), g_boxesShown.end(), [modal](const BoxShown& b) {
        return b.box && b.box->windowHandle() == modal;
    });
    if (shown == g_boxesShown.end())
        return;
    const QPointF local = at / native->devicePixelRatio();
    QMouseEvent press(QEvent::MouseButtonPress, local, native->mapToGlobal(local), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    press.setTimestamp(stamp);
    if (shown->seen && GivenAt(press) - shown->seenSince >= kBoxSeenAfterMs)
        return;
    if (QObject* stop = StopControlOf(native, &press))
        KeepStop(native, &press, stop, QApplication::activePopupWidget());
}

class EarlyClicks : public QAbstractNativeEventFilter {
public:
    EarlyClicks() {
        QCoreApplication::instance()->installNativeEventFilter(this);
#ifdef QV_X11_INPUT
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr) {
            const char name[] = "XInputExtension";
            xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
                connection, xcb_query_extension(connection, sizeof name - 1, name), nullptr);
            if (reply && reply->present)
                m_inputExtension = reply->major_opcode;
            std::free(reply);
        }
#endif
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || g_boxesShown.empty() || g_sending)
            return false;
        const auto* event = static_cast<const unsigned char*>(message);
        constexpr unsigned char kButtonPress = 4, kGenericEvent = 35;
        constexpr uint16_t kInputButtonPress = 4;
        const unsigned char kind = event[0] & 0x7f;
        if (kind == kButtonPress)
            KeepEarlyClick(At<uint32_t>(event, 12), QPointF(At<int16_t>(event, 24), At<int16_t>(event, 26)),
                           At<uint32_t>(event, 4), event[1]);
        else if (kind == kGenericEvent && m_inputExtension && event[1] == m_inputExtension &&
                 At<uint16_t>(event, 8) == kInputButtonPress)
            KeepEarlyClick(At<uint32_t>(event, 24),
                           QPointF(At<int32_t>(event, 44) / 65536.0, At<int32_t>(event, 48) / 65536.0),
                           At<uint32_t>(event, 12), At<uint32_t>(event, 16));
        return false;
    }

private:
    unsigned char m_inputExtension = 0;
};

} // namespace

namespace {
bool HoldFocusMove(QObject* receiver, QEvent* event);
void WakeQuietNotifiers();
// The focus move being handed over: the hold saw it when it came.
const QEvent* g_handingFocus = nullptr;
} // namespace

// Notes the stop each key's press reached; a release takes its key's entry along (g_keyReleased).
void NoteKeyDown(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (key.isAutoRepeat())
        return;
    const auto down = std::find_if(g_keysDown.begin(), g_keysDown.end(),
                                   [&key](const auto& down) { return down.first == key.key(); });
    if (type == QEvent::KeyRelease) {
        // Its window's pass comes first; the widget's pass sees the same.
        if (down != g_keysDown.end()) {
            g_keyReleased = *down;
            g_keysDown.erase(down);
        } else if (g_keyReleased.first != key.key()) {
            g_keyReleased = {key.key(), nullptr};
        }
        return;
    }
    g_keyReleased = {};
    QObject* stop = StopControlOf(receiver, event);
    if (down == g_keysDown.end())
        g_keysDown.emplace_back(key.key(), stop);
    else
        down->second = stop;
}

// Input meant for a window that must stay still while the line is busy does not reach it then: it
// is kept and handed over once the line is free (Replay). The rules are in docs/design-notes.md,
// "Kept input". The application asks this for every event, before any filter: the system hands
// some input (the keyboard's context-menu key) to widgets by roads that application event filters
// do not see.
bool HoldUserInput(QObject* receiver, QEvent* event) {
    // The system's clicks are read before the toolkit drops any (KeepEarlyClick).
    static EarlyClicks earlyClicks;
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide || event->type() == QEvent::Expose)
        NoteBox(receiver, event->type());
    NoteStamp(event);
    NoteKeyHeld(event);
    // A hold-to-run control's hold ends, once, however the user can no longer end it.
    if (event != g_handingFocus && Hold::Watch(receiver, event))
        return true;
    // A field's commit on losing the focus may talk to a drive or ask: it waits for the line.
    if (HoldFocusMove(receiver, event))
        return true;
    // A key that reaches a box before the user could see it was meant for the window behind it.
    bool behindBox = false;
    if (QPointer<QWidget> behind; !g_sending && TooEarlyForBox(receiver, event, behind)) {
        if (event->type() == QEvent::ShortcutOverride || !behind) {
            event->accept();
            return true;
        }
        receiver = behind->focusWidget() ? behind->focusWidget() : behind.data();
        behindBox = true;
    }
    NoteKeyDown(receiver, event);
    // A kept press on a stop presses it once: its release belongs to it wherever it arrives, also
    // after the press was handed over, so it never counts as a second press.
    if (g_keptStopPress) {
        const QEvent::Type type = event->type();
        if (IsKey(type) && static_cast<QKeyEvent*>(event)->isAutoRepeat() &&
            static_cast<QKeyEvent*>(event)->key() == g_keptStopKey)
            return true;
        const bool release = type == QEvent::MouseButtonRelease || type == QEvent::KeyRelease ||
                             type == QEvent::MouseButtonDblClick;
        if (release && StopControlOf(receiver, event) == g_keptStopPress) {
            if (type != QEvent::MouseButtonDblClick)
                g_keptStopPress = nullptr;
            return true;
        }
        if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress)
            g_keptStopPress = nullptr;
    }
    const bool keeping = KeepingInput();
    if (g_sending || (!keeping && g_kept.empty() && g_boxDepth == 0 && !behindBox))
        return false;
    const QEvent::Type type = event->type();
    // The user closing a window counts as input; the program closing one does not.
    const bool byUser = IsInput(type) || (type == QEvent::Close && event->spontaneous());
    // A widget only says whether it wants the key itself; letting it answer keeps a key meant for a
    // text field from being taken for a shortcut.
    if (!byUser || type == QEvent::ShortcutOverride)
        return false;
    // A menu closing (its Escape) only takes it away.
    if (QWidget* window = type == QEvent::Close ? WindowOf(receiver) : nullptr;
        window && window->windowType() == Qt::Popup)
        return false;
    QWidget* const menu = QApplication::activePopupWidget();
    // A key the system still hands a completion list as it closes was typed into its field.
    if (QWidget* active = QApplication::activeWindow();
        keeping && !menu && active && IsKey(type) && IsListPopup(WindowOf(receiver)))
        receiver = active->focusWidget() ? active->focusWidget() : active;
    if (keeping) {
        if (Allowed(receiver))
            return false;
        // A menu moves and closes at once; what could choose an item waits, and so does what
        // follows it.
        if (menu && g_busy && MovesInMenu(event) && !KeptFor(menu))
            return false;
    } else if (BoxUp() || menu) {
        // A box or menu takes its own input, and so does a pop-up that is no menu (a completion
        // list, a combo box's list) as the system routes it. A key that still reaches a window the
        // box blocks waits for the box, as kept typing does.
        if (IsListPopup(WindowOf(receiver)))
            return false;
        if (!behindBox && !(IsKey(type) && BlockedByBox(receiver)))
            return false;
    }
    if (SettledWithKeptHoldPress(event))
        return true;
    if (QObject* stop = Keeps(event) ? StopControlOf(receiver, event) : nullptr) {
        KeepStop(receiver, event, stop, menu);
        return true;
    }
    // A window's close asked for again while one is kept is the same request.
    if (type == QEvent::Close && std::any_of(g_kept.begin(), g_kept.end(), [receiver](const KeptInput& kept) {
            return kept.event->type() == QEvent::Close && WindowOf(kept.receiver) == WindowOf(receiver);
        }))
        return true;
    // While a window that stops the work is up, the rest is still, as it was under a modal one.
    if (Keeps(event) && !AnyAllowedShown() && !AddsUp(receiver, event)) {
        KeptInput kept;
        kept.receiver = receiver;
        QWidget* window = WindowOf(receiver);
        kept.window = window ? window : QApplication::activeWindow();
        kept.aimed = !kept.window.isNull();
        kept.menu = menu;
        kept.forMenu = menu;
        kept.event.reset(event->clone());
        kept.holdsDown = !menu && HoldPressOf(receiver, event);
        if (IsKey(type) && !menu)
            if (QWidget* target = KeyTarget(receiver); IsTextField(target))
                kept.field = target;
        if (IsClick(type))
            NoteRow(kept, receiver, static_cast<const QMouseEvent&>(*event));
        g_kept.push_back(std::move(kept));
        // Read while a box is up or about to open: the box's rule holds for it at once.
        if (BoxUp())
            ThroughQuestion(QApplication::activeModalWidget());
        ScheduleReplay(0);
    }
    return true;
}

void KeepWaitingInput() {
    if (g_pumping || !QCoreApplication::instance())
        return;
    g_pumping = true;
    g_reading = true;
    struct Reset {
        ~Reset() {
            g_pumping = false;
            g_reading = false;
            WakeQuietNotifiers();
        }
    } reset;
    // No timer runs, and the program's posted work waits (HoldPostedWork, PostLater) as while the
    // line is busy: a box it opened here would have all its input kept for a hand-over that waits
    // for the read, which waits for the box.
    QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
    // Called from posted work (a kept press handed over), the loop leaves what was posted since
    // in the queue: a release given then would come after its press had reached the button.
    QCoreApplication::sendPostedEvents();
}

bool ShowBox(QDialog& box) {
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    QElapsedTimer waited;
    waited.start();
    // Wakes the wait at its limit.
    QTimer limit;
    limit.start(kBoxTakesKeyboardMs);
    while (box.isVisible() &&
           !(box.isActiveWindow() && box.windowHandle() && box.windowHandle()->isExposed()) &&
           waited.elapsed() < kBoxTakesKeyboardMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    return box.isVisible();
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
// types, posted again as it came; and the focus moves of the program's widgets, handed to them.
struct HeldWork {
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;
    bool handed = false;
};
std::vector<HeldWork> g_held;
// Socket notifiers whose message waits: quiet meanwhile, or every turn of a loop (a box's) would
// be woken again by a message it may not hand on.
std::vector<QPointer<QSocketNotifier>> g_quietNotifiers;

// Once the line is free and the read is over, a message still in its socket fires again.
void WakeQuietNotifiers() {
    for (const QPointer<QSocketNotifier>& notifier : std::exchange(g_quietNotifiers, {}))
        if (notifier)
            notifier->setEnabled(true);
}

bool IsHeldWork(QEvent::Type type) {
    return type == QEvent::DeferredDelete || (type >= QEvent::User && type <= QEvent::MaxUser);
}

bool IsFocusMove(QEvent::Type type) {
    switch (type) {
    case QEvent::FocusAboutToChange:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        return true;
    default:
        return false;
    }
}

void Hand(HeldWork& work) {
    if (work.handed) {
        const QEvent* const before = std::exchange(g_handingFocus, work.event.get());
        QCoreApplication::sendEvent(work.receiver, work.event.get());
        g_handingFocus = before;
        return;
    }
    // Qt drops a deletion posted again to an object that still has events waiting: they go
    // first, as they came first.
    if (work.event->type() == QEvent::DeferredDelete)
        QCoreApplication::sendPostedEvents(work.receiver, 0);
    if (work.receiver)
        QCoreApplication::postEvent(work.receiver, work.event.release());
}

// A field that lost the focus and has it no more: the moves of its focus still held after that one
// (back in, out again while the line was busy) end where it is, and would run its commit again.
void DropBounces(const HeldWork& handed) {
    auto* widget = qobject_cast<QWidget*>(handed.receiver.data());
    if (!handed.handed || !widget || handed.event->type() != QEvent::FocusOut || widget->hasFocus())
        return;
    std::erase_if(g_held, [widget](const HeldWork& work) {
        const QEvent::Type type = work.event->type();
        return work.handed && work.receiver == widget &&
               (type == QEvent::FocusIn || type == QEvent::FocusOut || type == QEvent::FocusAboutToChange);
    });
}

// Hands the kept work back, in order, once the line is free and the read of waiting input is over:
// a timer, which neither runs, brings it back after them. A focus move handed over may talk to a
// drive or open a box: what follows it waits for that.
void ReleaseHeldWork() {
    static bool scheduled = false;
    if (scheduled)
        return;
    scheduled = true;
    QTimer::singleShot(1, Replayer(), [] {
        scheduled = false;
        while (!g_held.empty()) {
            if (Keeping()) {
                ReleaseHeldWork();
                return;
            }
            HeldWork work = std::move(g_held.front());
            g_held.erase(g_held.begin());
            if (work.receiver)
                Hand(work);
            DropBounces(work);
        }
    });
}

void KeepWork(QObject* receiver, QEvent* event, bool handed) {
    HeldWork work;
    work.receiver = receiver;
    work.event.reset(event->clone());
    work.handed = handed;
    g_held.push_back(std::move(work));
    ReleaseHeldWork();
}

// A widget losing or taking the focus, or its window the activation, while the line is busy: the
// system moved it (another of the program's windows was clicked), no input did. Its handlers (a
// field that takes its value when it loses the focus) run once the line is free, in order. A hold
// let go of by it has seen it already (Hold::Watch). A window that takes input while busy takes it.
// A pop-up menu the toolkit is opening takes the focus too: a field's commit may open a box, which
// closes the menu under the opening. It runs once the opening is over, and the moves after it wait
// their turn.
bool HoldFocusMove(QObject* receiver, QEvent* event) {
    if (event == g_handingFocus || !IsFocusMove(event->type()) || !receiver->isWidgetType() ||
        Allowed(receiver))
        return false;
    const bool toPopup = event->type() == QEvent::FocusOut &&
                         static_cast<const QFocusEvent*>(event)->reason() == Qt::PopupFocusReason;
    // A move kept for a widget gone since holds nothing behind it.
    const bool movesHeld = std::any_of(g_held.begin(), g_held.end(),
                                       [](const HeldWork& work) { return work.handed && work.receiver; });
    if (!Keeping() && !toPopup && !movesHeld)
        return false;
    // A box that opened all the same takes its own.
    if (QWidget* box = QApplication::activeModalWidget(); box && WindowOf(receiver) == box)
        return false;
    KeepWork(receiver, event, true);
    return true;
}
} // namespace

bool HoldPostedWork(QObject* receiver, QEvent* event) {
    if (!Keeping() || !receiver)
        return false;
    // The system's messages on a socket (a session manager asking the session to end) wait too:
    // the notifier fires again once the line is free, as its socket still has them.
    if (event->type() == QEvent::SockAct) {
        if (auto* notifier = qobject_cast<QSocketNotifier*>(receiver); notifier && notifier->isEnabled()) {
            notifier->setEnabled(false);
            g_quietNotifiers.emplace_back(notifier);
        }
        return true;
    }
    if (!IsHeldWork(event->type()))
        return false;
    KeepWork(receiver, event, false);
    return true;
}

bool PumpWhileBusy() {
    if (g_pumping || !QCoreApplication::instance())
        return false;
    static QPointer<QAbstractEventDispatcher> resting;
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(); dispatcher != resting) {
        resting = dispatcher;
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, Replayer(),
                         [] { g_restRounds = g_busyRounds; });
    }
    g_pumping = true;
    g_busy = true;
    ++g_busyRounds;
    // An exchange started by input being handed over keeps what the user does meanwhile.
    const bool sending = g_sending;
    g_sending = false;
    struct Reset {
        bool sending;
        ~Reset() {
            g_pumping = false;
            g_busy = false;
            g_sending = sending;
            WakeQuietNotifiers();
        }
    } reset{sending};
    // User input is taken now, so the system cannot hold it back for a modal window to discard: it
    // is kept for its window (HoldUserInput), or goes to a window that takes it while busy.
    QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
    Hold::Pumped();
    return true;
}

UserInputScope::UserInputScope(const QEvent* event) : m_input(event && IsInput(event->type())) {
    if (m_input) {
        g_inputRounds.push_back(g_busyRounds);
        m_asked.emplace(core::AskedAt());
    }
}

UserInputScope::~UserInputScope() {
    m_asked.reset();
    if (m_input)
        g_inputRounds.pop_back();
}

HandlingScope::HandlingScope() {
    if (g_handling++ == 0)
        g_handlingRounds = g_busyRounds;
}

HandlingScope::~HandlingScope() {
    --g_handling;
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

ModalScope::ModalScope(bool menu, bool unasked) : m_menu(menu), m_sending(g_sending) {
    // A box the line opens is the line at work: no box after it in the same input was asked for,
    // and a hold it lets go of is let go of after it, never from inside the line's own error.
    if (unasked && !menu) {
        g_nextBoxUnasked = true;
        ++g_busyRounds;
    }
    // The system hands no release to a window a box blocks: what is held is let go of first. The
    // let-go's own exchange is no line at work between the user's input and a box it asked for.
    if (!menu) {
        const long long before = g_busyRounds;
        Hold::BoxOpens();
        if (!g_inputRounds.empty() && g_inputRounds.back() == before)
            g_inputRounds.back() = g_busyRounds;
    }
    ++g_modalDepth;
    if (menu && m_sending)
        ++g_handedMenuRuns;
    if (!menu) {
        ++g_boxDepth;
        ThroughQuestion(nullptr);
        // A box takes its own input wherever it opens, since what opened it waits for the answer.
        // Inside a busy line's pump or a read, the rest of their keeping goes on: no work runs
        // under the box that could start an exchange inside the one in progress.
        m_overKeeping = Keeping();
        if (m_overKeeping)
            ++g_boxesOverKeeping;
    }
    // A window opened by input being handed over takes the user's input from then on.
    g_sending = false;
}
ModalScope::~ModalScope() {
    --g_modalDepth;
    g_nextBoxUnasked = false;
    if (m_menu && m_sending)
        --g_handedMenuRuns;
    if (!m_menu) {
        --g_boxDepth;
        if (m_overKeeping)
            --g_boxesOverKeeping;
    }
    if (m_cancelled)
        DropAllButStops();
    g_sending = m_sending;
}

void MarkCellEditor(QWidget* editor) {
    if (editor)
        editor->setProperty(kCellEditorProperty, true);
}

bool PressStopFor(QObject* stop, const QEvent& as) {
    if (!stop)
        return false;
    if (!Keeping() && !InsideExchange()) {
        Press(stop);
        return false;
    }
    KeptInput kept;
    kept.stop = stop;
    kept.isStop = true;
    kept.event.reset(as.clone());
    const uint64_t asked = kept.asked;
    g_kept.push_back(std::move(kept));
    ScheduleReplay(0);
    TellStopKept(stop, asked);
    return true;
}

void MarkStopControl(QObject* control, std::function<void()> kept) {
    if (!control)
        return;
    control->setProperty(kStopProperty, true);
    std::erase_if(g_stopKept,
                  [control](const StopKept& entry) { return !entry.control || entry.control == control; });
    if (kept)
        g_stopKept.push_back({control, std::move(kept)});
}

bool PressingKeptStopDoneAtOnce() {
    return g_pressingStop && std::any_of(g_stopKept.begin(), g_stopKept.end(), [](const StopKept& entry) {
               return entry.control == g_pressingStop;
           });
}

void StopActsOnCurrentRow(QObject* control, QAbstractItemView* view, std::function<void()> chosen) {
    std::erase_if(g_stopChoices,
                  [control](const StopChoice& entry) { return !entry.control || entry.control == control; });
    if (control && view)
        g_stopChoices.push_back({control, view, std::move(chosen)});
}

StopNotPressedHook SetStopNotPressedHook(StopNotPressedHook hook) {
    std::swap(hook, g_stopNotPressed);
    return hook;
}

void TellStopNotPressed(const QString& what, const QString& chosenRow) {
    if (g_stopNotPressed) {
        const StopNotPressedHook tell = g_stopNotPressed;
        tell(what, chosenRow);
    }
}

QAction* TakeKeptStopIn(const QMenu& menu) {
    const std::function<bool(const QMenu&, const QObject*)> holds = [&holds](const QMenu& in,
                                                                             const QObject* item) {
        for (QAction* action : in.actions())
            if (action == item || (action->menu() && holds(*action->menu(), item)))
                return true;
        return false;
    };
    for (auto it = g_kept.begin(); it != g_kept.end(); ++it) {
        auto* action = qobject_cast<QAction*>(it->stop.data());
        if (it->isStop && action && holds(menu, action)) {
            g_kept.erase(it);
            return action;
        }
    }
    return nullptr;
}

bool IsStopControl(const QObject* object) {
    return object && object->property(kStopProperty).toBool();
}

bool HasKeptInput() {
    return !g_kept.empty() || Hold::ReleaseWaits();
}

void SetInputClock(std::function<long long()> clock, InputTime given) {
    g_inputClock = std::move(clock);
    g_inputTime = given;
    g_lateBefore = g_lateNow = {};
}

bool InModal() {
    return g_modalDepth > 0;
}

} // namespace platform::ui
