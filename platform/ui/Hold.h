// The hold of a hold-to-run control (a jog button), which runs while the user holds it down.
#pragma once

#include <functional>

class QEvent;
class QObject;
class QWidget;

namespace platform::ui {

// The one hold in progress, by a key or by the pointer. It starts only from a fresh press made while
// no hold is in progress: a key or the pointer's button pressed during a hold starts none, then or
// later, until it is released and pressed again. It ends once, by a press of the control's let-go
// (a stop control, MarkStopControl), as soon as the user can no longer end it where it began: the
// holding key is released wherever that arrives, the pointer's button is released, the focus
// leaves the widget that took the press, the widget's current row leaves the held row, its window
// is no longer active, it is hidden or closed, or a box opens. The let-go is pressed at once on a
// free line and kept as the user's stop while the line is busy (docs/design-notes.md, "Kept input");
// kept, the hold's stopAtOnce writes its stop at once all the same.
// The user cannot reach a let-go under a box, and a kept one waits for the box: when a box opens,
// the hold's stopAtOnce (its stop written to the drive without waiting for an answer) runs before
// the box shows, whatever the box is about, and so does the stop of each motion that runs by itself
// (RunsUntilStopped).
class Hold {
public:
    // Starts the hold of widget (the one that took the press) by key, or by the pointer (key 0), on
    // its row (0: a widget without rows). False, and nothing starts, while a hold is in progress or
    // when the key or button was pressed during one. Begin before starting what the hold runs: a
    // question that starting asks lets go of it.
    static bool Begin(QWidget* widget, QObject* letGo, int key = 0, int row = 0,
                      std::function<void()> stopAtOnce = {});
    // Lets go of letGo's hold, if it is the one held, for a reason its widget sees (the pointer
    // slid off the button).
    static void LetGo(const QObject* letGo);
    // letGo was pressed by another road (a release kept while the line was busy): its hold is over.
    static void Ended(const QObject* letGo);
    static bool IsHeld(const QObject* letGo);
    // The hold in progress, by a number no later hold takes; 0 for none. What a press starts after
    // a read or a box goes out only while its own hold is still this one.
    static unsigned long Current();
    // The holding key's release waits to be told from a repeat (a moment at most): it is kept
    // input, which goes before the idle work and the input that follows it.
    static bool ReleaseWaits();

    // For the event code. Watch sees every event before it is handed to its receiver and answers
    // true when it took it: the holding key's release and repeats belong to the hold, also once it
    // was let go of while the key stayed down. BoxOpens comes first when a box opens.
    static bool Watch(QObject* receiver, QEvent* event);
    static void BoxOpens();
    // The busy pump handled what waited (PumpWhileBusy), where no timer runs: the holding key's
    // release lets go once no repeat's press followed it within kRepeatPairMs.
    static void Pumped();
    // The stop of everything else that may be moving (every drive whose last start no stop
    // followed): runs when a box opens, after the hold's and the runners' stops, before it shows.
    static void StopsBeforeBox(std::function<void()> stop);
    // Motion that runs by itself until it is stopped (a jog thread's): stop runs when a box opens,
    // before the box shows, for as long as context lives. A null stop forgets context's.
    static void RunsUntilStopped(QObject* context, std::function<void()> stop);
    // widget's current row is now row: a hold of another of its rows ends.
    static void CurrentRow(const QWidget* widget, int row);
};

} // namespace platform::ui
