// Event pumping during long work on the user-interface thread, and the markers that keep idle
// processing out of pumps and modal interactions.
#pragma once

#include "platform/core/AskedAt.h"

#include <functional>
#include <optional>

class QAbstractItemView;
class QAction;
class QDialog;
class QEvent;
class QMenu;
class QObject;
class QPoint;
class QString;
class QWidget;

namespace platform::ui {

enum class PumpMode { All, ExcludeUserInput };

// Handles the waiting events once. Answers false, doing nothing, when called from inside another
// pump (pumps never nest) or when there is no application.
bool PumpEvents(PumpMode mode = PumpMode::All);
bool IsPumping();

// Handles the waiting events while a blocking exchange waits on the line, so windows repaint and the
// windows that let the user stop the work (AllowInputWhileBusy) take clicks. Timers, idle, posted
// work and the system's socket messages (HoldPostedWork) wait, and so do the focus moves of the
// program's widgets and input to every other window, so nothing handled here can start another
// exchange underneath the one in progress or open a box inside it; a box asked for here all the
// same is refused (QtModalHook). Refused like PumpEvents inside another pump.
bool PumpWhileBusy();
bool IsBusyPumping();
// Keeps posted work that arrives while the line is busy or waiting input is read (KeepWaitingInput:
// a deferred deletion, an event of the program's own types) and posts it again, in order, once
// they are over; answers true when it took the event. A socket's message (a session manager's
// request) waits too: its notifier is quiet meanwhile and fires again once they are over. The
// application asks it for every event. Qt's queued calls cannot be kept: the program posts its own
// through PostLater.
bool HoldPostedWork(QObject* receiver, QEvent* event);
// A window (a progress meter, a scan's box) whose input gets through while the line is busy. Its
// handlers must only note what the user asked; questions go through PostLater.
void AllowInputWhileBusy(QWidget* window, bool allow);
// Keeps or drops user input that must not act while the line is busy (the rules are in
// docs/design-notes.md, "Kept input"), and keeps the focus moves of the program's widgets (a field
// that takes its value as it loses the focus) for once the line is free; answers true when it took
// the event. The application asks it first for every event.
bool HoldUserInput(QObject* receiver, QEvent* event);
// Reads the input the system holds into the kept input, before a box opens over the windows it
// was aimed at (the box's rule applies to it) or a kept press is handed over. No timer runs in it
// and the program's posted work waits, as in PumpWhileBusy, so no box opens inside it. Refused,
// like PumpEvents, inside another pump.
void KeepWaitingInput();
// A grid cell's editor: Return, Enter or Escape typed into it only end the edit, so they outlive a
// question as typing does.
void MarkCellEditor(QWidget* editor);
// Whether the widget types the letters given to it as text (read-only or not).
bool IsTextField(const QWidget* widget);
// A control that stops what the program started (Stop, Abort, a Disable, Close All), a widget or an
// action. A click on it, its shortcut or a Space on it while the line is busy is never dropped: it
// outlives a question the exchange asks, goes before everything else kept once a question was asked,
// and presses the control once the line is free, as long as the control is still there and enabled.
// kept runs (on this thread) as soon as a press is kept, so what runs by itself (a jog thread) can
// stop sending before the press is handed over.
void MarkStopControl(QObject* control, std::function<void()> kept = {});
// Whether the control being pressed now is a kept press handed over, whose kept (above) ran when it
// was kept: what that did at once needs no doing again.
bool PressingKeptStopDoneAtOnce();
bool IsStopControl(const QObject* object);
// Presses a stop for input the user gave where it could not reach it (a hold let go of, Hold):
// at once on a free line; kept as the user's press of it while the line is busy, or when an
// exchange has waited on the line since the outermost event now handled began (HandlingScope;
// with none, since the thread last waited for events): a question asked from inside the exchange,
// a lost link. as: the input it stands for. True when it was kept.
bool PressStopFor(QObject* stop, const QEvent& as);
// The item of the menu (or of its sub-menus) that a kept stop was chosen on, taken from what is
// kept, or null. A menu the program waits on for its answer (a context menu) is closed by the
// question; the stop chosen in it is then its answer, with the items still there to say which.
QAction* TakeKeptStopIn(const QMenu& menu);
// A stop that acts on what is chosen in view (its current row, a workspace's node). A press kept
// then acts on the row that was chosen when the user gave it, wherever the focus was, the clicks on
// rows kept before it included, also after a question dropped those clicks: the row is made
// current again and the view takes the focus, so the command goes to it. When that row is gone,
// or cannot be known (keys kept for the view were dropped), it presses nothing and the user is
// told. chosen runs once the row is current, before the press (the control's state follows the
// choice).
void StopActsOnCurrentRow(QObject* control, QAbstractItemView* view, std::function<void()> chosen = {});
// Tells the user that a kept stop was not pressed: what the stop is, and the row it was chosen
// for (empty when that is not known). Answers the hook it replaces.
using StopNotPressedHook = std::function<void(const QString& what, const QString& chosenRow)>;
StopNotPressedHook SetStopNotPressedHook(StopNotPressedHook hook);
// Tells it through the hook, for a stop that a menu the program waited on chose for a row gone since.
void TellStopNotPressed(const QString& what, const QString& chosenRow);
// A widget that draws its own buttons (a grid's button cells) names the stop control that a click
// at a point of the screen, or a key given to it, would press; null for none.
class StopControlHost {
public:
    // release: the input lets go (a mouse button or key released), which stops a hold-to-run button.
    virtual QObject* StopControlAt(const QPoint& global, bool release) const = 0;
    virtual QObject* StopControlOfKey(int key, bool release) const = 0;

protected:
    ~StopControlHost() = default;
};
// Whether kept input waits to be handed over; the idle work waits behind it.
bool HasKeptInput();
// How long a box the user did not ask for (one the line opens, see UserInputScope) is on the
// screen before the user can aim a key at it, counted from its first exposure (the window manager
// mapped it) to the moment the key was given, by the key's own time stamp. A key given sooner, or
// the release or repeat of a key whose press the box did not take, was meant for the window that
// was active before the box: it is kept for that window under the box's rule, never pressing the
// box's buttons.
inline constexpr int kBoxSeenAfterMs = 500;
// Shows a box modal and waits, taking no user input meanwhile, until it is on the screen and has
// the keyboard (kBoxTakesKeyboardMs at most); then the box's loop may run. The system hands a key
// to the window that has the keyboard, which until the window manager maps the box is a window the
// box blocks, and the toolkit drops input for a blocked window without a word: input held until
// the box has the keyboard reaches the box, which keeps a key given too early for the window
// behind it. Answers whether the box is still up, for its loop to run.
bool ShowBox(QDialog& box);
inline constexpr int kBoxTakesKeyboardMs = 1000;
// When an input event was given: by its own time stamp, which is on the system's clock and read on
// the input clock through the input seen so far, or, for tests, when it is handled.
enum class InputTime { Stamped, Handled };
// The monotonic clock, in milliseconds, that times a box on the screen; a test sets its own, and
// null gives back the system's.
void SetInputClock(std::function<long long()> clock, InputTime given = InputTime::Stamped);
// Runs work on the user-interface thread after the current event, never inside PumpWhileBusy or
// KeepWaitingInput: work that could talk to a drive waits until the line is free, and work that
// could ask a question until the read is over. Dropped when context goes first.
void PostLater(QObject* context, std::function<void()> work);

// The user's input while it is handled (Application::notify). A box it opens without the line
// being used meanwhile was asked for: the keys typed at once are for it. A box the line opens (a
// lost-link question) takes no key pressed before the user could see it. What the input asks for
// was asked as it came (platform::core::AskedAt; a kept input's as it was kept), so a stop given
// while it waits on the line follows it.
class UserInputScope {
public:
    explicit UserInputScope(const QEvent* event);
    ~UserInputScope();
    UserInputScope(const UserInputScope&) = delete;
    UserInputScope& operator=(const UserInputScope&) = delete;

private:
    bool m_input;
    std::optional<core::AskedScope> m_asked;
};

// An event while it is handled (Application::notify): an exchange that waits on the line while the
// outermost one is handled runs inside it (PressStopFor).
class HandlingScope {
public:
    HandlingScope();
    ~HandlingScope();
    HandlingScope(const HandlingScope&) = delete;
    HandlingScope& operator=(const HandlingScope&) = delete;
};

// Marks a modal interaction for its lifetime; idle processing does not run meanwhile. A box (any
// modal window but a pop-up menu) asks a question: input kept for a busy line does not act through
// it, except stops and the characters typed into a text field, which then only go to that field.
// A box takes its own input wherever it opens; opened inside a read, the work the read keeps
// (timers aside) still waits under it. None opens inside a busy line's pump (QtModalHook).
class ModalScope {
public:
    // unasked: the line opens the box (ModalRequest::unasked), whatever input is being handled.
    explicit ModalScope(bool menu = false, bool unasked = false);
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

    // The box was answered Cancel (or Abort): everything kept but stops is dropped when it closes.
    void Cancelled() { m_cancelled = true; }

private:
    bool m_menu;
    bool m_sending;
    bool m_cancelled = false;
    // Opened while a busy line or a read of waiting input keeps input: it takes its own all the same.
    bool m_overKeeping = false;
};
bool InModal();

} // namespace platform::ui
