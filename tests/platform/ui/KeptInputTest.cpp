// Input kept while the line is busy acts only where the user aimed it: after a question, on the row
// that was clicked, in the menu that is open; keys for one window go over together, wheel turns
// add up. Shift+F10 asks for a context menu; a floating bar that is activated takes the keys.
#include "support/ui/BoxClock.h"
#include "support/ui/UiTestApp.h"

#include "platform/core/Modal.h"
#include "platform/ui/Application.h"
#include "platform/ui/Command.h"
#include "platform/ui/DockBar.h"
#include "platform/ui/Events.h"
#include "platform/ui/Hold.h"
#include "platform/ui/Menu.h"
#include "platform/ui/QtModalHook.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QShortcutEvent>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace unit_KeptInputTest {

using namespace platform::ui;
using namespace platform::core;

namespace {

template <class Done> bool RunEventsUntil(Done done, int limitMs = 2000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return done();
}

// Runs the events until nothing is kept any more, and a little longer for what that started.
void HandOverAll() {
    EXPECT_TRUE(RunEventsUntil([] { return !HasKeptInput(); }));
    RunEventsUntil([] { return false; }, 30);
}

void PostKey(QWindow* window, int key, const QString& text,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QCoreApplication::postEvent(window, new QKeyEvent(type, key, modifiers, text));
}

void PostMouse(QWindow* window, QEvent::Type type, QPoint at, Qt::MouseButtons buttons = Qt::NoButton) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QCoreApplication::postEvent(
        window, new QMouseEvent(type, at, window->mapToGlobal(at), button, buttons, Qt::NoModifier));
}

// Answers the message box the program opens with the given button.
void AnswerBoxWith(QMessageBox::StandardButton answer) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            poll->deleteLater();
            box->button(answer)->click();
        }
    });
    poll->start(5);
}

// A dialog with a text field, its default button and a shortcut, active, as the user sees it.
struct Form {
    QDialog window;
    QLineEdit* edit = new QLineEdit(&window);
    QPushButton* button = new QPushButton("Send", &window);
    QAction shortcut{&window};
    int sent = 0, entered = 0, shortcuts = 0, rejected = 0;
    Form() {
        button->move(0, 40);
        button->setDefault(true);
        shortcut.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
        window.addAction(&shortcut);
        window.resize(200, 100);
        window.show();
        QApplication::setActiveWindow(&window);
        edit->setFocus();
        QObject::connect(button, &QPushButton::clicked, [this] { ++sent; });
        QObject::connect(edit, &QLineEdit::returnPressed, [this] { ++entered; });
        QObject::connect(&shortcut, &QAction::triggered, [this] { ++shortcuts; });
        QObject::connect(&window, &QDialog::rejected, [this] { ++rejected; });
    }
};

// A stop whose owner acts at once when its press is kept (Disable All tells every drive) learns, as
// the kept press is handed over, that this was done: a drive that took the frame is not told again.
// Pressed while the line is free, or kept without such an owner, it was not.
TEST(KeptInput, AKeptStopsPressKnowsItsOwnerActedAtOnce) {
    TestApp();
    struct Case {
        const char* name;
        bool busy;
        bool owner;
        bool doneAtOnce;
    };
    for (const Case& c : {Case{"kept, with an owner", true, true, true},
                          Case{"line free", false, true, false},
                          Case{"kept, no owner", true, false, false}}) {
        SCOPED_TRACE(c.name);
        Form form;
        auto* stop = new QPushButton("Disable All", &form.window);
        stop->move(100, 40);
        stop->show();
        int atOnce = 0;
        std::vector<bool> pressed;
        if (c.owner)
            MarkStopControl(stop, [&atOnce] { ++atOnce; });
        else
            MarkStopControl(stop);
        QObject::connect(stop, &QPushButton::clicked, [&] { pressed.push_back(PressingKeptStopDoneAtOnce()); });
        stop->setFocus();
        PostKey(form.window.windowHandle(), Qt::Key_Space, " ");
        if (c.busy) {
            EXPECT_TRUE(PumpWhileBusy());
        }
        HandOverAll();
        EXPECT_EQ(atOnce, c.busy && c.owner ? 1 : 0);
        EXPECT_EQ(pressed, std::vector<bool>{c.doneAtOnce});
        EXPECT_FALSE(PressingKeptStopDoneAtOnce()) << "only while the press is handed over";
    }
}

// After the lost-link question, what was typed into a text field while the line was busy only types
// there: Return, Tab, Escape and Ctrl keys press no button, move no focus and run no shortcut.
// Keys still waiting in the system's queue when the box opens follow the same rule. Cancel drops it
// all. Without a question every key acts as it would have.
TEST(KeptInput, AfterAQuestionKeptKeysOnlyTypeIntoTheirFieldAndCancelDropsThem) {
    TestApp();
    ModalHook* previous = InstallQtModalHook();
    enum class Case { NoQuestion, Retry, Cancel };
    for (Case c : {Case::NoQuestion, Case::Retry, Case::Cancel}) {
        SCOPED_TRACE(static_cast<int>(c));
        Form form;
        QWindow* native = form.window.windowHandle();
        PostKey(native, Qt::Key_0, "0");
        PostKey(native, Qt::Key_2, "2");
        PostKey(native, Qt::Key_J, "\n", Qt::ControlModifier);
        PostKey(native, Qt::Key_Space, " ");
        PostKey(native, Qt::Key_Backspace, "\b");
        PostKey(native, Qt::Key_Tab, "\t");
        PostKey(native, Qt::Key_Escape, "\x1b");
        EXPECT_TRUE(PumpWhileBusy());
        PostKey(native, Qt::Key_J, "J");
        PostKey(native, Qt::Key_Return, "\r");
        if (c == Case::NoQuestion) {
            EXPECT_TRUE(PumpWhileBusy());
        } else {
            AnswerBoxWith(c == Case::Retry ? QMessageBox::Retry : QMessageBox::Cancel);
            EXPECT_EQ(MessageBox("Communications have been lost with the drive, Retry?", "", MB_RETRYCANCEL),
                      c == Case::Retry ? IDRETRY : IDCANCEL);
        }
        HandOverAll();
        if (c == Case::NoQuestion) {
            // Tab moved the focus to the button, so Escape, J and Return went there.
            EXPECT_EQ(form.edit->text(), "02");
            EXPECT_EQ(form.shortcuts, 1);
            EXPECT_EQ(form.rejected, 1);
            continue;
        }
        EXPECT_EQ(form.edit->text(), c == Case::Retry ? "02J" : "");
        EXPECT_EQ(form.sent + form.entered + form.shortcuts + form.rejected, 0);
        EXPECT_TRUE(form.window.isVisible());
        EXPECT_EQ(form.window.focusWidget(), form.edit);
    }
    SetModalHook(previous);
}

// Runs work once the box the program opens is up, then answers it with the given button unless
// the work did.
void WhileBoxIsUp(std::function<void(QMessageBox&)> work, QMessageBox::StandardButton answer) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, work, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !box->windowHandle()->isExposed())
            return;
        poll->stop();
        poll->deleteLater();
        QPointer<QMessageBox> alive(box);
        work(*box);
        RunEventsUntil([] { return false; }, 20);
        if (alive && alive->isVisible())
            alive->button(answer)->click();
    });
    poll->start(5);
}

void PostRepeat(QWindow* window, int key, const QString& text, QEvent::Type type) {
    QCoreApplication::postEvent(window, new QKeyEvent(type, key, Qt::NoModifier, text, true));
}

// A key that reaches a question before the user could have seen it (within its first half second
// on the screen, or the release or repeat of a key pressed before it) presses none of its buttons:
// it is kept for the window that was active before the box, under the question's rule. So Space on
// a focused Stop is a kept stop, the Return that ends a grid cell's edit ends it after the
// question, and the box's mnemonics and default button stay untouched. Later keys are the box's.
TEST(KeptInput, AKeyThatReachesABoxBeforeItCouldBeSeenIsKeptForTheWindowBehindIt) {
    TestApp();
    ModalHook* previous = InstallQtModalHook();
    long long now = 0;
    SetInputClock([&now] { return now; }, InputTime::Handled);
    enum class Case {
        SpaceOnStop,
        SpaceOnceSeen,
        RepeatsAndRelease,
        UnmarkedRepeatsAndRelease,
        TypingIntoACellEditor
    };
    for (Case c : {Case::SpaceOnStop, Case::SpaceOnceSeen, Case::RepeatsAndRelease,
                   Case::UnmarkedRepeatsAndRelease, Case::TypingIntoACellEditor}) {
        SCOPED_TRACE(static_cast<int>(c));
        Form form;
        auto* stop = new QPushButton("Stop", &form.window);
        stop->move(100, 40);
        stop->show();
        MarkStopControl(stop);
        MarkCellEditor(form.edit);
        int stops = 0;
        QObject::connect(stop, &QPushButton::clicked, [&] { ++stops; });
        if (c == Case::TypingIntoACellEditor)
            form.edit->setFocus();
        else
            stop->setFocus();
        now = 1000;
        if (c == Case::RepeatsAndRelease || c == Case::UnmarkedRepeatsAndRelease) {
            // Space was pressed on the stop before the box opened, and is held.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
            QCoreApplication::sendEvent(form.window.windowHandle(), &press);
        }
        WhileBoxIsUp(
            [&](QMessageBox& box) {
                QWindow* native = box.windowHandle();
                now += c == Case::SpaceOnStop || c == Case::TypingIntoACellEditor ? kBoxSeenAfterMs - 100
                                                                                  : kBoxSeenAfterMs + 100;
                switch (c) {
                case Case::SpaceOnStop:
                case Case::SpaceOnceSeen:
                    QTest::keyClick(native, Qt::Key_Space);
                    break;
                case Case::RepeatsAndRelease:
                    for (int i = 0; i < 2; ++i) {
                        PostRepeat(native, Qt::Key_Space, " ", QEvent::KeyRelease);
                        PostRepeat(native, Qt::Key_Space, " ", QEvent::KeyPress);
                    }
                    QCoreApplication::postEvent(
                        native, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " "));
                    break;
                case Case::UnmarkedRepeatsAndRelease:
                    // As the system repeats a held key when it cannot mark the pair: a release and a
                    // press with one time stamp; neither is the box's.
                    for (quint64 stamp : {1600ull, 1640ull, 1680ull})
                        for (QEvent::Type type : {QEvent::KeyRelease, QEvent::KeyPress}) {
                            auto* key = new QKeyEvent(type, Qt::Key_Space, Qt::NoModifier, " ");
                            key->setTimestamp(stamp);
                            QCoreApplication::postEvent(native, key);
                        }
                    QCoreApplication::postEvent(
                        native, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " "));
                    break;
                case Case::TypingIntoACellEditor:
                    QTest::keyClick(native, Qt::Key_7);
                    QTest::keyClick(native, Qt::Key_R);
                    QTest::keyClick(native, Qt::Key_Return);
                    break;
                }
            },
            c == Case::TypingIntoACellEditor ? QMessageBox::Retry : QMessageBox::Cancel);
        const int answer =
            MessageBox("Communications have been lost with the drive, Retry?", "", MB_RETRYCANCEL);
        HandOverAll();
        EXPECT_EQ(answer, c == Case::SpaceOnceSeen || c == Case::TypingIntoACellEditor ? IDRETRY : IDCANCEL);
        EXPECT_EQ(stops, c == Case::SpaceOnStop || c == Case::RepeatsAndRelease ||
                                 c == Case::UnmarkedRepeatsAndRelease
                             ? 1
                             : 0);
        EXPECT_EQ(form.edit->text(), c == Case::TypingIntoACellEditor ? "7r" : "");
        EXPECT_EQ(form.entered, c == Case::TypingIntoACellEditor ? 1 : 0) << "Return ends the cell's edit";
        EXPECT_EQ(form.sent + form.shortcuts + form.rejected, 0);
    }
    SeeBoxesAtOnce();
    SetModalHook(previous);
}

// A stop kept while the line was busy is pressed once, however many keys the user aims at the
// boxes that follow before seeing them: each such key is kept for the window behind, where Space on
// the focused stop gives that stop again. Neither the lost-link question, nor the box after it, nor
// the one the stop's own press opens ("Problem with Disable function.") makes a second press.
TEST(KeptInput, AStopKeptThroughTheBoxesThatFollowIsPressedOnce) {
    TestApp();
    ModalHook* previous = InstallQtModalHook();
    long long now = 0;
    SetInputClock([&now] { return now; }, InputTime::Handled);
    Form form;
    auto* stop = new QPushButton("Disable Drive", &form.window);
    stop->move(100, 40);
    stop->show();
    MarkStopControl(stop);
    stop->setFocus();
    // Space aimed at each box before it could be seen, and again once it is.
    const auto spaceTooEarlyThenSeen = [&now] {
        WhileBoxIsUp(
            [&now](QMessageBox& box) {
                now += kBoxSeenAfterMs / 5;
                QTest::keyClick(box.windowHandle(), Qt::Key_Space);
                now += kBoxSeenAfterMs;
                QAbstractButton* answer = box.button(QMessageBox::Ok);
                (answer ? answer : box.button(QMessageBox::Cancel))->setFocus();
                QTest::keyClick(box.windowHandle(), Qt::Key_Space);
            },
            QMessageBox::Ok);
    };
    int presses = 0;
    QObject::connect(stop, &QPushButton::clicked, [&] {
        ++presses;
        spaceTooEarlyThenSeen();
        MessageBox("Problem with Disable function.");
    });
    PostKey(form.window.windowHandle(), Qt::Key_Space, " ");
    EXPECT_TRUE(PumpWhileBusy());
    spaceTooEarlyThenSeen();
    EXPECT_EQ(MessageBox("Communications have been lost with the drive, Retry?", "", MB_RETRYCANCEL),
              IDCANCEL);
    spaceTooEarlyThenSeen();
    MessageBox("Communications have been lost with node 1");
    HandOverAll();
    EXPECT_EQ(presses, 1);
    SeeBoxesAtOnce();
    SetModalHook(previous);
}

// Return answers a box once the user sees it, and the box closes on the press; the system hands
// the release to the window behind, where a grid's stop row has the focus, while the stop's own
// work still waits on the line. That release is no press of the stop: the stop runs once.
TEST(KeptInput, TheReleaseOfAKeyThatAnsweredABoxPressesNoStopBehindIt) {
    // A grid whose current row is a stop that Return or Space gives.
    struct StopRow : QWidget, StopControlHost {
        QAction disable;
        StopRow() {
            MarkStopControl(&disable);
            setFocusPolicy(Qt::StrongFocus);
        }
        QObject* StopControlAt(const QPoint&, bool) const override { return nullptr; }
        QObject* StopControlOfKey(int key, bool) const override {
            return key == Qt::Key_Return || key == Qt::Key_Space ? const_cast<QAction*>(&disable) : nullptr;
        }
        void keyPressEvent(QKeyEvent* event) override {
            if (!event->isAutoRepeat())
                disable.trigger();
        }
    };
    TestApp();
    ModalHook* previous = InstallQtModalHook();
    long long now = 0;
    SetInputClock([&now] { return now; }, InputTime::Handled);
    Form form;
    auto* stop = new StopRow;
    stop->setParent(&form.window);
    stop->setGeometry(100, 40, 40, 20);
    stop->show();
    stop->setFocus();
    int presses = 0, told = 0;
    // The stop's work runs after the press, and tells of its failure in a box.
    const auto work = [&] {
        WhileBoxIsUp(
            [&](QMessageBox& box) {
                now += kBoxSeenAfterMs + 100;
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
                QCoreApplication::sendEvent(box.windowHandle(), &press);
            },
            QMessageBox::Ok);
        MessageBox("Problem with Disable function.");
        ++told;
        QCoreApplication::postEvent(form.window.windowHandle(),
                                    new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r"));
        PumpWhileBusy();
    };
    QObject::connect(&stop->disable, &QAction::triggered, [&] {
        ++presses;
        QTimer::singleShot(0, work);
    });
    PostKey(form.window.windowHandle(), Qt::Key_Space, " ");
    EXPECT_TRUE(PumpWhileBusy());
    HandOverAll();
    RunEventsUntil([&] { return told > 1; }, 300);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(told, 1);
    SeeBoxesAtOnce();
    SetModalHook(previous);
}

// The system hands a click to the window under the pointer, and the toolkit drops one on a window
// a box blocks. A click on a stop there before the user could see the box (read from the system's
// own event, here the X core protocol's press) is a kept stop; one given once the box was seen is
// the box's to refuse.
TEST(KeptInput, AClickOnAStopBehindABoxBeforeItCouldBeSeenIsAStop) {
    TestApp();
    ModalHook* previous = InstallQtModalHook();
    long long now = 0;
    SetInputClock([&now] { return now; }, InputTime::Handled);
    for (bool seen : {false, true}) {
        SCOPED_TRACE(seen ? "seen" : "too early");
        Form form;
        auto* stop = new QPushButton("Stop", &form.window);
        stop->move(100, 40);
        stop->show();
        MarkStopControl(stop);
        int stops = 0;
        QObject::connect(stop, &QPushButton::clicked, [&] { ++stops; });
        WhileBoxIsUp(
            [&](QMessageBox&) {
                now += seen ? kBoxSeenAfterMs + 100 : kBoxSeenAfterMs - 100;
                const QPoint at = stop->geometry().center();
                const auto put = [](unsigned char* to, auto value) { std::memcpy(to, &value, sizeof value); };
                unsigned char press[32] = {4, 1};
                put(press + 4, uint32_t(1));
                put(press + 12, uint32_t(form.window.windowHandle()->winId()));
                put(press + 24, int16_t(at.x()));
                put(press + 26, int16_t(at.y()));
                qintptr result = 0;
                QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", press,
                                                                        &result);
            },
            QMessageBox::Cancel);
        MessageBox("Communications have been lost with the drive, Retry?", "", MB_RETRYCANCEL);
        HandOverAll();
        EXPECT_EQ(stops, seen ? 0 : 1);
    }
    SeeBoxesAtOnce();
    SetModalHook(previous);
}

// A question the line opened ("...access this parameter in the future?") takes Alt and its button's
// letter as it takes the letter alone, once it could be seen: with Alt gone down before that, with
// the line busy under it as the key came (kept, then handed to the box), and after the same keys
// given too early, which are not the box's and answer nothing.
TEST(KeptInput, AQuestionTakesAltAndTheLetterOfItsButtonAsItTakesTheLetter) {
    TestApp();
    ModalHook* previous = InstallQtModalHook();
    long long now = 0;
    SetInputClock([&now] { return now; }, InputTime::Handled);
    const auto press = [](QWindow* native, int key, Qt::KeyboardModifiers modifiers, bool down) {
        QTest::simulateEvent(native, down, key, modifiers, key == Qt::Key_Y ? "y" : "", false);
    };
    const struct {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        bool altEarly; // Alt went down before the box could be seen
        bool yEarly;   // the same keys were given before, too early
        bool busy;     // the line is busy under the box as the key comes
        bool answers;
    } cases[] = {
        {"Y", Qt::NoModifier, false, false, false, true},
        {"Alt+Y", Qt::AltModifier, false, false, false, true},
        {"Alt down too early, then Y", Qt::AltModifier, true, false, false, true},
        {"Alt+Y too early, then again", Qt::AltModifier, true, true, false, true},
        {"Y too early, then again", Qt::NoModifier, false, true, false, true},
        {"Alt+Y while the line is busy", Qt::AltModifier, false, false, true, true},
        {"Y while the line is busy", Qt::NoModifier, false, false, true, true},
        {"Alt+Y too early only", Qt::AltModifier, true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Form form;
        now = 1000;
        WhileBoxIsUp(
            [&](QMessageBox& box) {
                QWindow* native = box.windowHandle();
                const bool alt = c.modifiers & Qt::AltModifier;
                const auto keyY = [&] {
                    press(native, Qt::Key_Y, c.modifiers, true);
                    press(native, Qt::Key_Y, c.modifiers, false);
                };
                now += kBoxSeenAfterMs / 5;
                if (alt && c.altEarly)
                    press(native, Qt::Key_Alt, Qt::NoModifier, true);
                if (c.yEarly)
                    keyY();
                now += kBoxSeenAfterMs;
                if (alt && !c.altEarly)
                    press(native, Qt::Key_Alt, Qt::NoModifier, true);
                if (!c.answers) {
                    // Nothing more is given.
                } else if (c.busy) {
                    // Given while an exchange under the box waits on the line.
                    QMetaObject::invokeMethod(qApp, keyY, Qt::QueuedConnection);
                    EXPECT_TRUE(PumpWhileBusy());
                } else {
                    keyY();
                }
                if (alt)
                    press(native, Qt::Key_Alt, c.modifiers, false);
                // A button's access key clicks it after its short press animation.
                RunEventsUntil([&box] { return !box.isVisible(); }, 500);
            },
            QMessageBox::No);
        // Asked from an idle round after a read: the line opened it, not the user.
        EXPECT_TRUE(PumpWhileBusy());
        const int answer = MessageBox("Velocity Command: An improperly formatted message was sent to the "
                                      "drive. \nNotify technical support.\nDo you want to access this "
                                      "parameter in the future?",
                                      "", MB_YESNO);
        HandOverAll();
        EXPECT_EQ(answer, c.answers ? IDYES : IDNO);
        EXPECT_EQ(form.sent + form.entered + form.shortcuts + form.rejected, 0);
    }
    SeeBoxesAtOnce();
    SetModalHook(previous);
}

// The half second a question must be on the screen before a key answers it runs from its first
// exposure, which the window manager gives once it maps the box, not from its show, to the moment
// the key was given by its own time stamp (on the system's clock, which earlier input ties to
// ours), not to the moment it is handled. A Return given sooner leaves the question to the user.
TEST(KeptInput, AQuestionIsSeenFromItsExposureUntilTheKeyWasGiven) {
    TestApp();
    ModalHook* previous = InstallQtModalHook();
    long long now = 0;
    SetInputClock([&now] { return now; });
    // The system's clock runs five seconds behind ours.
    const auto stampAt = [](long long at) { return static_cast<quint64>(at - 5000); };
    // The window manager maps a box that long after its show.
    struct Mapping : QObject {
        long long* now = nullptr;
        long long after = 0;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched))
                *now += after;
            return false;
        }
    } mapping;
    mapping.now = &now;
    QCoreApplication::instance()->installEventFilter(&mapping);
    const struct Case {
        const char* name;
        long long mapped, given, handled;
        bool answers;
    } cases[] = {
        {"given in time", 0, kBoxSeenAfterMs + 40, kBoxSeenAfterMs + 40, true},
        {"mapped late", 300, kBoxSeenAfterMs - 60, kBoxSeenAfterMs - 60, false},
        {"handled late", 0, kBoxSeenAfterMs - 60, kBoxSeenAfterMs + 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form form;
        now = 10000;
        mapping.after = c.mapped;
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), form.window.mapToGlobal(QPointF(5, 5)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        move.setTimestamp(stampAt(now));
        QCoreApplication::sendEvent(form.window.windowHandle(), &move);
        // A shortcut is input that carries no stamp (no QInputEvent): it moves no clock.
        QShortcutEvent shortcut(QKeySequence(Qt::Key_F5), 0);
        QCoreApplication::sendEvent(&form.window, &shortcut);
        WhileBoxIsUp(
            [&](QMessageBox& box) {
                const long long exposed = 10000 + c.mapped;
                now = exposed + c.handled;
                for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                    QKeyEvent key(type, Qt::Key_Return, Qt::NoModifier, "\r");
                    key.setTimestamp(stampAt(exposed + c.given));
                    QCoreApplication::sendEvent(box.windowHandle(), &key);
                }
            },
            QMessageBox::Cancel);
        EXPECT_EQ(MessageBox("Communications have been lost with the drive, Retry?", "", MB_RETRYCANCEL),
                  c.answers ? IDRETRY : IDCANCEL);
        HandOverAll();
        EXPECT_EQ(form.sent + form.entered, 0);
    }
    QCoreApplication::instance()->removeEventFilter(&mapping);
    SeeBoxesAtOnce();
    SetModalHook(previous);
}

// A dialog that the user's own key opens on a calm line was asked for: the keys typed on at once,
// before it could be seen, are its own. One that opens after the line was used while that key was
// handled (an exchange, then its question) takes none of them, and neither does a box the line
// opens at once (the port failing before any wait) nor a dialog after it. A jog held as the dialog
// opens is let go of first; that exchange is the program's own and the dialog stays asked for.
TEST(KeptInput, KeysTypedAtOnceGoToADialogTheUserOpenedNotToOneAfterTheLine) {
    TestApp();
    ModalHook* previous = InstallQtModalHook();
    long long now = 1000;
    SetInputClock([&now] { return now; }, InputTime::Handled);
    enum class Line { Calm, Used, FailedAtOnce, HoldLetGo };
    for (Line line : {Line::Calm, Line::Used, Line::FailedAtOnce, Line::HoldLetGo}) {
        SCOPED_TRACE(static_cast<int>(line));
        Form form;
        QString typed;
        bool lineBoxTookReturn = false;
        QAction letGo;
        MarkStopControl(&letGo);
        int letGone = 0;
        QObject::connect(&letGo, &QAction::triggered, [&] {
            ++letGone;
            PumpWhileBusy();
        });
        if (line == Line::HoldLetGo)
            Hold::Begin(form.edit, &letGo, Qt::Key_Space);
        QObject::connect(&form.shortcut, &QAction::triggered, [&] {
            std::optional<ModalScope> dialogScope;
            if (line == Line::HoldLetGo)
                dialogScope.emplace();
            if (line == Line::Used)
                PumpWhileBusy();
            if (line == Line::FailedAtOnce) {
                WhileBoxIsUp(
                    [&](QMessageBox& box) {
                        now += 50;
                        QTest::keyClick(box.windowHandle(), Qt::Key_Return);
                        lineBoxTookReturn = !box.isVisible();
                    },
                    QMessageBox::Ok);
                UnaskedMessageBox("Unable to read from communications port.");
            }
            QDialog find(&form.window);
            auto* field = new QLineEdit(&find);
            field->setFocus();
            QTimer::singleShot(0, &find, [&] {
                QTest::keyClick(find.windowHandle(), Qt::Key_Q, Qt::NoModifier);
                QTest::keyClick(find.windowHandle(), Qt::Key_W, Qt::NoModifier);
                RunEventsUntil([] { return false; }, 20);
                find.reject();
            });
            find.exec();
            typed = field->text();
        });
        QTest::keyClick(form.window.windowHandle(), Qt::Key_J, Qt::ControlModifier);
        EXPECT_EQ(form.shortcuts, 1);
        EXPECT_EQ(typed, line == Line::Calm || line == Line::HoldLetGo ? "qw" : "");
        EXPECT_EQ(letGone, line == Line::HoldLetGo ? 1 : 0);
        EXPECT_FALSE(lineBoxTookReturn);
        HandOverAll();
    }
    SeeBoxesAtOnce();
    SetModalHook(previous);
}

// In a box, a pop-up that is no menu takes its keys as the system routes them: a text field's
// completion list passes the typing on to its field and closes on Escape, a combo box's list
// moves and picks.
TEST(KeptInput, APopUpThatIsNoMenuTakesItsKeysInABox) {
    TestApp();
    long long now = 0;
    SetInputClock([&now] { return now; }, InputTime::Handled);
    ModalScope question;
    QDialog box;
    box.setWindowModality(Qt::ApplicationModal);
    auto* name = new QLineEdit(&box);
    auto* completer = new QCompleter(QStringList{"/tmp", "/tmp/drives", "/usr"}, &box);
    name->setCompleter(completer);
    auto* kind = new QComboBox(&box);
    kind->addItems({"Project", "Exchange file", "Parameter file"});
    kind->move(0, 40);
    box.resize(300, 100);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QApplication::setActiveWindow(&box);
    name->setFocus();
    now += kBoxSeenAfterMs;
    QWindow* native = box.windowHandle();
    QTest::keyClick(native, Qt::Key_Slash);
    ASSERT_TRUE(RunEventsUntil([&] { return completer->popup()->isVisible(); }));
    for (char letter : {'t', 'm', 'p'})
        QTest::keyClick(native, letter);
    EXPECT_EQ(name->text(), "/tmp");
    QTest::keyClick(native, Qt::Key_Escape);
    EXPECT_TRUE(RunEventsUntil([&] { return !completer->popup()->isVisible(); }));
    EXPECT_TRUE(box.isVisible());
    for (char letter : {'x', 'y'})
        QTest::keyClick(native, letter);
    EXPECT_EQ(name->text(), "/tmpxy");
    // The system still hands keys typed as the list closes to the list's window: they reach the
    // field, with the line free and while it is busy.
    QWindow* list = completer->popup()->windowHandle();
    ASSERT_NE(list, nullptr);
    QTest::keyClick(list, 'z');
    EXPECT_EQ(name->text(), "/tmpxyz");
    PostKey(list, Qt::Key_W, "w");
    EXPECT_TRUE(PumpWhileBusy());
    HandOverAll();
    EXPECT_EQ(name->text(), "/tmpxyzw");
    // Keys kept while the list is up go on to the field when the first of them has closed it.
    name->clear();
    QTest::keyClick(native, Qt::Key_Slash);
    ASSERT_TRUE(RunEventsUntil([&] { return completer->popup()->isVisible(); }));
    PostKey(native, Qt::Key_Q, "q");
    PostKey(native, Qt::Key_R, "r");
    EXPECT_TRUE(PumpWhileBusy());
    HandOverAll();
    EXPECT_EQ(name->text(), "/qr");

    kind->setFocus();
    kind->showPopup();
    ASSERT_TRUE(RunEventsUntil([&] { return QApplication::activePopupWidget() != nullptr; }));
    QTest::keyClick(native, Qt::Key_Down);
    QTest::keyClick(native, Qt::Key_Return);
    EXPECT_TRUE(RunEventsUntil([] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_EQ(kind->currentIndex(), 1);
    EXPECT_FALSE(HasKeptInput());
    SeeBoxesAtOnce();
}

// Letters typed into a tree while the line is busy go over in one turn, so its keyboard search
// takes them as one word however slowly the turns come.
TEST(KeptInput, KeysForOneWindowGoOverTogether) {
    TestApp();
    QTreeWidget tree;
    for (const char* name : {"Drives", "Cables", "Cam Files", "Programs"})
        tree.addTopLevelItem(new QTreeWidgetItem(QStringList{name}));
    tree.resize(200, 200);
    tree.show();
    QApplication::setActiveWindow(&tree);
    tree.setFocus();
    tree.setCurrentItem(tree.topLevelItem(0));
    // Counts the turns of the event loop; the keys note the turn they arrive in.
    int turn = 0;
    QTimer turns;
    QObject::connect(&turns, &QTimer::timeout, [&] { ++turn; });
    turns.start(0);
    struct Arrivals : QObject {
        int* turn;
        std::vector<int> seen;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::KeyPress)
                seen.push_back(*turn);
            return false;
        }
    } arrivals;
    arrivals.turn = &turn;
    tree.installEventFilter(&arrivals);
    for (const char* letter : {"C", "a", "m"})
        PostKey(tree.windowHandle(), QKeySequence(QString(letter).toUpper())[0].key(), letter);
    EXPECT_TRUE(PumpWhileBusy());
    HandOverAll();
    ASSERT_EQ(arrivals.seen.size(), 3u);
    EXPECT_EQ(arrivals.seen.front(), arrivals.seen.back());
    ASSERT_NE(tree.currentItem(), nullptr);
    EXPECT_EQ(tree.currentItem()->text(0), "Cam Files");
}

// A double click kept for a row acts on that row where the rows have moved, and on none when the
// row is gone.
TEST(KeptInput, AKeptDoubleClickActsOnTheRowItWasAimedAtOrNone) {
    TestApp();
    for (bool gone : {false, true}) {
        SCOPED_TRACE(gone);
        QTreeWidget tree;
        for (const char* name : {"Drive 1", "Drive 2"})
            tree.addTopLevelItem(new QTreeWidgetItem(QStringList{name}));
        tree.resize(200, 200);
        tree.show();
        QApplication::setActiveWindow(&tree);
        std::vector<std::string> opened;
        QObject::connect(&tree, &QTreeWidget::itemDoubleClicked,
                         [&](QTreeWidgetItem* item) { opened.push_back(item->text(0).toStdString()); });
        const QPoint at = tree.viewport()->mapTo(&tree, tree.visualItemRect(tree.topLevelItem(0)).center());
        QWindow* native = tree.windowHandle();
        PostMouse(native, QEvent::MouseButtonPress, at, Qt::LeftButton);
        PostMouse(native, QEvent::MouseButtonRelease, at);
        PostMouse(native, QEvent::MouseButtonPress, at, Qt::LeftButton);
        PostMouse(native, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        PostMouse(native, QEvent::MouseButtonRelease, at);
        EXPECT_TRUE(PumpWhileBusy());
        // The exchange brought a new drive in above it, or took this one away.
        if (gone)
            delete tree.takeTopLevelItem(0);
        else
            tree.insertTopLevelItem(0, new QTreeWidgetItem(QStringList{"Drive 0"}));
        HandOverAll();
        EXPECT_EQ(opened, gone ? std::vector<std::string>{} : std::vector<std::string>{"Drive 1"});
    }
}

// Wheel turns and drags over a window while the line is busy are kept, the turns added up, and act
// once the line is free.
TEST(KeptInput, WheelTurnsAndDragsAddUpAndActOnceTheLineIsFree) {
    TestApp();
    struct Pane : QWidget {
        std::vector<int> turns;
        std::vector<QPoint> dragged;
        void wheelEvent(QWheelEvent* event) override { turns.push_back(event->angleDelta().y()); }
        void mouseMoveEvent(QMouseEvent* event) override {
            if (event->buttons() & Qt::LeftButton)
                dragged.push_back(event->position().toPoint());
        }
    } pane;
    pane.resize(200, 200);
    pane.show();
    QApplication::setActiveWindow(&pane);
    QWindow* native = pane.windowHandle();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::postEvent(
            native, new QWheelEvent(QPointF(50, 50), pane.mapToGlobal(QPointF(50, 50)), QPoint(),
                                    QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
    PostMouse(native, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
    for (int x : {20, 30, 40})
        PostMouse(native, QEvent::MouseMove, QPoint(x, 10), Qt::LeftButton);
    PostMouse(native, QEvent::MouseButtonRelease, QPoint(40, 10));
    EXPECT_TRUE(PumpWhileBusy());
    EXPECT_TRUE(pane.turns.empty());
    HandOverAll();
    EXPECT_EQ(pane.turns, std::vector<int>{-360});
    ASSERT_FALSE(pane.dragged.empty());
    EXPECT_EQ(pane.dragged.back(), QPoint(40, 10));
}

// An open menu moves and closes at once while the line is busy; the Return that chooses an item
// is kept and chooses it once the line is free, never inside the exchange.
TEST(KeptInput, AMenuMovesAtOnceAndChoosesOnceTheLineIsFree) {
    TestApp();
    QWidget window;
    window.resize(100, 100);
    window.show();
    QApplication::setActiveWindow(&window);
    QMenu menu;
    QAction* first = menu.addAction("Velocity Control Panel...");
    int chosen = 0;
    bool chosenWhileBusy = false;
    QObject::connect(first, &QAction::triggered, [&] {
        ++chosen;
        chosenWhileBusy = IsBusyPumping();
    });
    QAction* activeWhileBusy = nullptr;
    QTimer::singleShot(30, &menu, [&] {
        PostKey(window.windowHandle(), Qt::Key_Down, {});
        PostKey(window.windowHandle(), Qt::Key_Return, "\r");
        PumpWhileBusy();
        activeWhileBusy = menu.activeAction();
    });
    QTimer::singleShot(5000, &menu, [&] { menu.close(); });
    {
        ModalScope popup(true);
        menu.exec(window.mapToGlobal(QPoint(5, 5)));
    }
    EXPECT_EQ(activeWhileBusy, first);
    EXPECT_EQ(chosen, 1);
    EXPECT_FALSE(chosenWhileBusy);
    // What the menu left (the Return's release) is handed over or dropped, not left waiting.
    EXPECT_TRUE(RunEventsUntil([] { return !HasKeptInput(); }));
}

// A marked stop chosen in an open menu while the line is busy, by a click, by its mnemonic or by
// Return on it, is a stop: it outlives the question, runs once, never inside the exchange, and the
// menu closes as when an item is chosen.
TEST(KeptInput, AStopChosenInAnOpenMenuOutlivesAQuestionAndRunsOnce) {
    TestApp();
    ModalHook* previous = InstallQtModalHook();
    enum class How { Click, Mnemonic, Return };
    enum class Answer { None, Retry, Cancel };
    for (How how : {How::Click, How::Mnemonic, How::Return})
        for (Answer answer : {Answer::None, Answer::Retry, Answer::Cancel}) {
            SCOPED_TRACE(testing::Message()
                         << "how " << static_cast<int>(how) << ", answer " << static_cast<int>(answer));
            QWidget window;
            window.resize(200, 200);
            window.show();
            QApplication::setActiveWindow(&window);
            QMenu menu;
            QAction* tile = menu.addAction("&Tile");
            QAction* closeAll = menu.addAction("Close &All");
            MarkStopControl(closeAll);
            int closed = 0, tiled = 0;
            bool closedWhileBusy = false;
            QObject::connect(tile, &QAction::triggered, [&] { ++tiled; });
            QObject::connect(closeAll, &QAction::triggered, [&] {
                ++closed;
                closedWhileBusy = IsBusyPumping();
            });
            menu.popup(window.mapToGlobal(QPoint(5, 5)));
            ASSERT_TRUE(RunEventsUntil([&] { return QApplication::activePopupWidget() == &menu; }));
            switch (how) {
            case How::Click: {
                // As the system delivers it: to the menu's native window.
                const QPoint at = menu.actionGeometry(closeAll).center();
                PostMouse(menu.windowHandle(), QEvent::MouseButtonPress, at, Qt::LeftButton);
                PostMouse(menu.windowHandle(), QEvent::MouseButtonRelease, at);
                break;
            }
            case How::Mnemonic:
                PostKey(window.windowHandle(), Qt::Key_A, "a");
                break;
            case How::Return:
                menu.setActiveAction(closeAll);
                PostKey(window.windowHandle(), Qt::Key_Return, "\r");
                break;
            }
            EXPECT_TRUE(PumpWhileBusy());
            EXPECT_EQ(closed, 0);
            if (answer != Answer::None) {
                AnswerBoxWith(answer == Answer::Retry ? QMessageBox::Retry : QMessageBox::Cancel);
                MessageBox("Communications have been lost with the drive, Retry?", "", MB_RETRYCANCEL);
            }
            HandOverAll();
            EXPECT_EQ(closed, 1);
            EXPECT_EQ(tiled, 0);
            EXPECT_FALSE(closedWhileBusy);
            EXPECT_FALSE(menu.isVisible());
        }
    SetModalHook(previous);
}

// The same in a context menu the program waits on: the stop chosen while the line is busy is the
// menu's answer once the question is over, whichever way it was answered.
TEST(KeptInput, AStopChosenInAContextMenuIsItsAnswerAfterTheQuestion) {
    TestApp();
    ModalHook* previous = InstallQtModalHook();
    for (auto answer : {QMessageBox::Retry, QMessageBox::Cancel}) {
        SCOPED_TRACE(answer == QMessageBox::Retry ? "Retry" : "Cancel");
        QWidget window;
        window.resize(200, 200);
        window.show();
        QApplication::setActiveWindow(&window);
        QMenu menu;
        SetCommandId(*menu.addAction("Jog &Forward"), 101);
        QAction* stop = menu.addAction("&Stop");
        SetCommandId(*stop, 102);
        MarkStopControl(stop);
        QTimer::singleShot(30, &menu, [&] {
            const QPoint at = menu.actionGeometry(stop).center();
            PostMouse(menu.windowHandle(), QEvent::MouseButtonPress, at, Qt::LeftButton);
            PostMouse(menu.windowHandle(), QEvent::MouseButtonRelease, at);
            EXPECT_TRUE(PumpWhileBusy());
            AnswerBoxWith(answer);
            MessageBox("Communications have been lost with the drive, Retry?", "", MB_RETRYCANCEL);
        });
        QTimer::singleShot(5000, &menu, [&] { menu.close(); });
        EXPECT_EQ(TrackPopupMenu(menu, window.mapToGlobal(QPoint(5, 5))), 102u);
        EXPECT_FALSE(menu.isVisible());
        HandOverAll();
    }
    SetModalHook(previous);
}

// Keys and clicks kept while a menu is open are that menu's: once it has closed, whether it is still
// there or gone (a context menu deletes itself), they reach nothing, not the window it covered.
TEST(KeptInput, InputKeptForAMenuReachesNothingOnceItHasClosed) {
    TestApp();
    for (bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "gone" : "closed");
        Form form;
        QPointer<QMenu> menu = new QMenu(&form.window);
        QAction* tile = menu->addAction("&Tile");
        int tiled = 0;
        QObject::connect(tile, &QAction::triggered, [&] { ++tiled; });
        menu->popup(form.window.mapToGlobal(QPoint(5, 5)));
        ASSERT_TRUE(RunEventsUntil([&] { return QApplication::activePopupWidget() == menu; }));
        PostKey(form.window.windowHandle(), Qt::Key_X, "x");
        PostKey(form.window.windowHandle(), Qt::Key_Return, "\r");
        const QPoint at = menu->actionGeometry(tile).center();
        PostMouse(menu->windowHandle(), QEvent::MouseButtonPress, at, Qt::LeftButton);
        PostMouse(menu->windowHandle(), QEvent::MouseButtonRelease, at);
        EXPECT_TRUE(PumpWhileBusy());
        menu->close();
        if (gone)
            delete menu;
        HandOverAll();
        EXPECT_EQ(form.edit->text(), "");
        EXPECT_EQ(form.entered + form.sent + tiled, 0);
        delete menu;
    }
}

// A click kept for an item of a menu or of the menu bar acts on that item, moved onto it where the
// items have moved, and on none when it has left: never on the item that took its place.
TEST(KeptInput, AKeptClickOnAMenuItemActsOnThatItemOrNone) {
    TestApp();
    enum class Change { None, Moved, Gone };
    for (bool onBar : {false, true})
        for (Change change : {Change::None, Change::Moved, Change::Gone}) {
            SCOPED_TRACE(testing::Message()
                         << (onBar ? "bar" : "menu") << ", change " << static_cast<int>(change));
            QMainWindow window;
            QMenuBar* bar = window.menuBar();
            bar->addMenu("&File")->addAction("&Open");
            QMenu* insert = bar->addMenu("&Insert");
            insert->addAction("&Table");
            bar->addMenu("&Help")->addAction("&About");
            window.setCentralWidget(new QWidget);
            window.resize(400, 200);
            ASSERT_TRUE(ShowActive(window));
            QMenu menu;
            QAction* forward = menu.addAction("Jog &Forward");
            menu.addAction("Jog &Reverse");
            std::vector<std::string> chosen;
            QObject::connect(&menu, &QMenu::triggered,
                             [&](QAction* item) { chosen.push_back(item->text().toStdString()); });
            QWindow* native = window.windowHandle();
            QAction* item = insert->menuAction();
            QPoint at = bar->mapTo(&window, bar->actionGeometry(item).center());
            if (!onBar) {
                menu.popup(window.mapToGlobal(QPoint(5, 5)));
                ASSERT_TRUE(RunEventsUntil([&] { return QApplication::activePopupWidget() == &menu; }));
                native = menu.windowHandle();
                item = forward;
                at = menu.actionGeometry(forward).center();
            }
            PostMouse(native, QEvent::MouseButtonPress, at, Qt::LeftButton);
            PostMouse(native, QEvent::MouseButtonRelease, at);
            EXPECT_TRUE(PumpWhileBusy());
            QWidget* items = onBar ? static_cast<QWidget*>(bar) : &menu;
            if (change == Change::Moved)
                items->insertAction(item, new QAction("&Edit Everything", items));
            else if (change == Change::Gone)
                items->removeAction(item);
            HandOverAll();
            if (onBar)
                EXPECT_EQ(QApplication::activePopupWidget(), change == Change::Gone ? nullptr : insert);
            else
                EXPECT_EQ(chosen, change == Change::Gone ? std::vector<std::string>{}
                                                         : std::vector<std::string>{"Jog &Forward"});
            if (QWidget* open = QApplication::activePopupWidget())
                open->close();
        }
}

// A click kept for a widget reaches it or nothing: not the widget that took its place once it was
// closed, nor one that now covers it.
TEST(KeptInput, AKeptClickReachesTheWidgetUnderItOrNothing) {
    TestApp();
    enum class Change { None, Gone, Covered };
    for (Change change : {Change::None, Change::Gone, Change::Covered}) {
        SCOPED_TRACE(static_cast<int>(change));
        QWidget window;
        QPointer<QPushButton> jog = new QPushButton("Jog", &window);
        auto* enable = new QPushButton("Enable", &window);
        enable->move(0, 60);
        window.resize(200, 120);
        ASSERT_TRUE(ShowActive(window));
        int jogged = 0, enabled = 0, covered = 0;
        QObject::connect(jog, &QPushButton::clicked, [&] { ++jogged; });
        QObject::connect(enable, &QPushButton::clicked, [&] { ++enabled; });
        const QRect place = jog->geometry();
        PostMouse(window.windowHandle(), QEvent::MouseButtonPress, place.center(), Qt::LeftButton);
        PostMouse(window.windowHandle(), QEvent::MouseButtonRelease, place.center());
        EXPECT_TRUE(PumpWhileBusy());
        if (change == Change::Gone) {
            delete jog;
            enable->move(place.topLeft());
        } else if (change == Change::Covered) {
            auto* cover = new QPushButton("Disable", &window);
            cover->setGeometry(place);
            cover->show();
            QObject::connect(cover, &QPushButton::clicked, [&] { ++covered; });
        }
        HandOverAll();
        EXPECT_EQ(jogged, change == Change::None ? 1 : 0);
        EXPECT_EQ(enabled + covered, 0);
    }
}

// A stop that acts on a list's current row acts on the row chosen when it was pressed: the one a
// click kept before it chose, also when a question dropped that click (with the focus the click
// gave the list), and the chosen one again where the exchange moved the current row, also when it
// was given with the focus elsewhere (the list takes it back). When that row is gone, or keys kept
// for the list were dropped, it presses nothing and the user is told.
TEST(KeptInput, AStopActsOnTheRowChosenWhenItWasPressedOrTellsItDidNot) {
    TestApp();
    ModalHook* previous = InstallQtModalHook();
    enum class Answer { None, Retry, Cancel };
    enum class Meanwhile { Nothing, RowGone, CurrentMoved };
    const struct Case {
        const char* name;
        bool focusElsewhere, clickB, keyDown;
        Meanwhile meanwhile;
        Answer answer;
        std::vector<std::string> acted, told;
    } cases[] = {
        {"calm line", false, true, false, Meanwhile::Nothing, Answer::None, {"Program B"}, {}},
        {"Retry", false, true, false, Meanwhile::Nothing, Answer::Retry, {"Program B"}, {}},
        {"Cancel", false, true, false, Meanwhile::Nothing, Answer::Cancel, {"Program B"}, {}},
        {"Retry, focus elsewhere", true, true, false, Meanwhile::Nothing, Answer::Retry, {"Program B"}, {}},
        {"given from elsewhere",
         true,
         false,
         false,
         Meanwhile::CurrentMoved,
         Answer::Retry,
         {"Program A"},
         {}},
        {"given from elsewhere, calm line",
         true,
         false,
         false,
         Meanwhile::CurrentMoved,
         Answer::None,
         {"Program A"},
         {}},
        {"current moved", false, false, false, Meanwhile::CurrentMoved, Answer::Retry, {"Program A"}, {}},
        {"row gone, calm line", false, true, false, Meanwhile::RowGone, Answer::None, {}, {"Stop|Program B"}},
        {"row gone", false, true, false, Meanwhile::RowGone, Answer::Retry, {}, {"Stop|Program B"}},
        {"keys, calm line", false, false, true, Meanwhile::Nothing, Answer::None, {"Program B"}, {}},
        {"keys dropped", false, false, true, Meanwhile::Nothing, Answer::Retry, {}, {"Stop|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* list = new QListWidget(&window);
        list->setGeometry(0, 0, 150, 150);
        list->addItems({"Program A", "Program B", "Program C"});
        auto* stop = new QPushButton("&Stop", &window);
        stop->setGeometry(160, 0, 60, 30);
        auto* other = new QLineEdit(&window);
        other->setGeometry(160, 40, 60, 30);
        window.resize(240, 160);
        window.show();
        QApplication::setActiveWindow(&window);
        list->setCurrentRow(0);
        if (c.focusElsewhere)
            other->setFocus();
        else
            list->setFocus();
        MarkStopControl(stop);
        StopActsOnCurrentRow(stop, list);
        std::vector<std::string> acted, told;
        // What a command acts on follows the focus.
        QObject::connect(stop, &QPushButton::clicked, [&] {
            if (window.focusWidget() == list)
                acted.push_back(list->currentItem()->text().toStdString());
        });
        StopNotPressedHook before = SetStopNotPressedHook([&](const QString& what, const QString& chosen) {
            told.push_back((what + "|" + chosen).toStdString());
        });
        QWindow* native = window.windowHandle();
        if (c.clickB) {
            const QPoint at = list->viewport()->mapTo(&window, list->visualItemRect(list->item(1)).center());
            PostMouse(native, QEvent::MouseButtonPress, at, Qt::LeftButton);
            PostMouse(native, QEvent::MouseButtonRelease, at);
        }
        if (c.keyDown)
            PostKey(native, Qt::Key_Down, {});
        const QPoint atStop = stop->geometry().center();
        PostMouse(native, QEvent::MouseButtonPress, atStop, Qt::LeftButton);
        PostMouse(native, QEvent::MouseButtonRelease, atStop);
        EXPECT_TRUE(PumpWhileBusy());
        if (c.meanwhile == Meanwhile::RowGone)
            delete list->takeItem(1);
        else if (c.meanwhile == Meanwhile::CurrentMoved)
            list->setCurrentRow(2);
        if (c.answer != Answer::None) {
            AnswerBoxWith(c.answer == Answer::Retry ? QMessageBox::Retry : QMessageBox::Cancel);
            MessageBox("Communications have been lost with the drive, Retry?", "", MB_RETRYCANCEL);
        }
        HandOverAll();
        EXPECT_EQ(acted, c.acted);
        EXPECT_EQ(told, c.told);
        SetStopNotPressedHook(before);
    }
    SetModalHook(previous);
}

// Shift+F10 asks the widget with the focus for its context menu as the Menu key does; a widget
// that has none (a table) passes the request to its parent.
TEST(ContextMenuKey, ShiftF10AsksForTheContextMenuOfTheFocus) {
    TestApp();
    struct Holder : QWidget {
        std::vector<QContextMenuEvent::Reason> asked;
        void contextMenuEvent(QContextMenuEvent* event) override { asked.push_back(event->reason()); }
    } holder;
    auto* table = new QTableView(&holder);
    holder.resize(200, 200);
    holder.show();
    QApplication::setActiveWindow(&holder);
    table->setFocus();
    QTest::keyClick(holder.windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(holder.asked, std::vector<QContextMenuEvent::Reason>{QContextMenuEvent::Keyboard});
    QTest::keyClick(holder.windowHandle(), Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(holder.asked.size(), 1u);
}

// A floating bar that is activated (Window > Workspace) becomes the active window with its content
// focused, so the keys typed next go to it.
TEST(DockBar, AnActivatedFloatingBarTakesTheKeys) {
    TestApp();
    QMainWindow main;
    auto* bar = new DockBar("Workspace", "Workspace", &main);
    auto* content = new QLineEdit;
    bar->setWidget(content);
    main.addDockWidget(Qt::LeftDockWidgetArea, bar);
    main.setCentralWidget(new QLineEdit);
    main.resize(400, 300);
    ASSERT_TRUE(ShowActive(main));
    bar->setFloating(true);
    main.centralWidget()->setFocus();
    bar->ActivateBar();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == content; }));
    EXPECT_EQ(QApplication::activeWindow(), bar);
}

// Alt+letter opens a menu bar menu, given at once or kept while the line was busy, whose update
// rule talks to the drive (while the user closes the menu or clicks elsewhere) or opens a box. The
// rule runs once the menu is open, never inside the toolkit's opening of it, and the menu ends open
// or cleanly closed.
TEST(KeptInput, AMenuBarMenuWhoseUpdateTalksToTheDriveOpensWholeOrClosesCleanly) {
    TestApp();
    enum class During { Exchange, EscapeMeanwhile, ClickMeanwhile, Box };
    for (bool kept : {false, true})
        for (During during :
             {During::Exchange, During::EscapeMeanwhile, During::ClickMeanwhile, During::Box}) {
            SCOPED_TRACE(testing::Message()
                         << (kept ? "kept" : "direct") << ", " << static_cast<int>(during));
            QMainWindow window;
            QMenuBar* bar = window.menuBar();
            bar->addMenu("&File")->addAction("&Open");
            QMenu* insert = bar->addMenu("&Insert");
            QAction* enable = insert->addAction("&Enable Drive");
            SetCommandId(*enable, 7);
            insert->addAction("&Table");
            auto* central = new QWidget;
            window.setCentralWidget(central);
            window.resize(400, 200);
            struct Rule : CommandTarget {
                std::function<void()> read;
                std::vector<bool> openAtRead;
                QMenu* menu = nullptr;
                bool OnUpdateCommand(unsigned, CommandState& state) override {
                    if (state.opening) {
                        openAtRead.push_back(menu->isVisible() && QApplication::activePopupWidget() == menu);
                        read();
                    }
                    state.checked = true;
                    return true;
                }
                bool HasCommand(unsigned id) const override { return id == 7; }
            } rule;
            rule.menu = insert;
            rule.read = [&] {
                if (during == During::Box) {
                    QDialog box(&window);
                    box.setModal(true);
                    ModalScope scope(false, true);
                    box.show();
                    RunEventsUntil([&] { return box.isVisible(); }, 200);
                    box.close();
                    return;
                }
                if (during == During::EscapeMeanwhile)
                    PostKey(window.windowHandle(), Qt::Key_Escape, "\x1b");
                if (during == During::ClickMeanwhile) {
                    const QPoint at = central->mapTo(&window, central->rect().center());
                    PostMouse(window.windowHandle(), QEvent::MouseButtonPress, at, Qt::LeftButton);
                    PostMouse(window.windowHandle(), QEvent::MouseButtonRelease, at);
                }
                EXPECT_TRUE(PumpWhileBusy());
            };
            CommandRouter router([&] { return std::vector<CommandTarget*>{&rule}; });
            router.Attach(*insert);
            ASSERT_TRUE(ShowActive(window));
            PostKey(window.windowHandle(), Qt::Key_I, "i", Qt::AltModifier);
            if (kept) {
                EXPECT_TRUE(PumpWhileBusy());
            }
            HandOverAll();
            RunEventsUntil([&] { return !rule.openAtRead.empty(); });
            RunEventsUntil([] { return false; }, 50);
            EXPECT_EQ(rule.openAtRead, std::vector<bool>{true});
            QWidget* open = QApplication::activePopupWidget();
            EXPECT_TRUE(open == nullptr || (open == insert && insert->isVisible()));
            if (open) {
                EXPECT_TRUE(enable->isChecked());
                open->close();
            } else {
                EXPECT_FALSE(insert->isVisible());
            }
        }
}

// A field whose commit on losing the focus opens a box (a name the check refuses) loses it to a
// menu bar menu opened by Alt+letter: the commit runs once the menu is open, and its box closes
// the menu cleanly, never inside the toolkit's opening of it.
TEST(KeptInput, AFieldsCommitOnAMenusOpeningRunsOnceTheMenuIsOpen) {
    TestApp();
    for (bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "kept" : "direct");
        QMainWindow window;
        QMenu* insert = window.menuBar()->addMenu("&Insert");
        insert->addAction("&Table");
        auto* name = new QLineEdit;
        window.setCentralWidget(name);
        window.resize(400, 200);
        ASSERT_TRUE(ShowActive(window));
        name->setFocus();
        ASSERT_TRUE(RunEventsUntil([&] { return name->hasFocus(); }));
        std::vector<bool> openAtCommit;
        struct Commit : QObject {
            std::function<void()> run;
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::FocusOut)
                    run();
                return false;
            }
        } commit;
        commit.run = [&] {
            openAtCommit.push_back(insert->isVisible());
            QDialog box(&window);
            box.setModal(true);
            ModalScope scope;
            box.show();
            RunEventsUntil([&] { return box.isVisible(); }, 200);
            box.close();
        };
        name->installEventFilter(&commit);
        PostKey(window.windowHandle(), Qt::Key_I, "i", Qt::AltModifier);
        if (kept) {
            EXPECT_TRUE(PumpWhileBusy());
        }
        RunEventsUntil([&] { return !openAtCommit.empty(); });
        RunEventsUntil([] { return false; }, 50);
        name->removeEventFilter(&commit);
        ASSERT_FALSE(openAtCommit.empty());
        EXPECT_TRUE(openAtCommit.front());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_FALSE(insert->isVisible());
    }
}

} // namespace

} // namespace unit_KeptInputTest
