#include "support/ui/PostedClicks.h"
#include "support/ui/UiTestApp.h"

#include "platform/core/Modal.h"
#include "platform/ui/Application.h"
#include "platform/ui/Events.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Hold.h"
#include "platform/ui/IdlePacer.h"
#include "platform/ui/QtModalHook.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace unit_IdleTest {

using namespace platform::ui;
namespace core = platform::core;

namespace {

TEST(IdlePacer, RoundsFollowActivityAndArePacedWhileMoreIsWanted) {
    IdlePacer pacer(7);
    EXPECT_EQ(pacer.OnQueueEmpty(), 0);  // first empty queue: at once
    EXPECT_EQ(pacer.OnQueueEmpty(), -1); // already scheduled
    ASSERT_TRUE(pacer.BeginRound(true));
    EXPECT_EQ(pacer.Count(), 0);
    pacer.EndRound(true);
    EXPECT_EQ(pacer.OnQueueEmpty(), 7);    // more wanted: after the pace
    EXPECT_FALSE(pacer.BeginRound(false)); // inside a modal: skipped, still due
    EXPECT_EQ(pacer.OnQueueEmpty(), 7);
    ASSERT_TRUE(pacer.BeginRound(true));
    EXPECT_EQ(pacer.Count(), 1);
    pacer.EndRound(false);
    EXPECT_EQ(pacer.OnQueueEmpty(), -1); // satisfied: nothing until activity
    pacer.NoteActivity();
    EXPECT_EQ(pacer.OnQueueEmpty(), 0);
    ASSERT_TRUE(pacer.BeginRound(true));
    EXPECT_EQ(pacer.Count(), 0);
}

TEST(IdlePacer, ActivityRestartsTheCount) {
    IdlePacer pacer(5);
    pacer.OnQueueEmpty();
    pacer.BeginRound(true);
    pacer.EndRound(true);
    pacer.OnQueueEmpty();
    pacer.BeginRound(true);
    pacer.EndRound(true);
    EXPECT_EQ(pacer.Count(), 2);
    pacer.NoteActivity();
    EXPECT_EQ(pacer.Count(), 0);
}

// What follows each round of a sequence: the short pace while rounds work and after a lone quiet
// one, a pause that doubles with each further quiet round up to the quiet pace, at once after real
// activity (which leaves the quiet run as it is), nothing once the handler is satisfied.
TEST(IdlePacer, QuietRoundsInARowBackOffToTheQuietPace) {
    struct Round {
        bool more, worked, activityAfter;
        int nextDelay;
    } const rounds[] = {
        {true, true, false, 5},   {true, false, false, 5},  {true, true, false, 5},
        {true, false, false, 5},  {true, false, false, 10}, {true, false, false, 20},
        {true, false, false, 40}, {true, false, false, 50}, {true, false, false, 50},
        {true, false, true, 0},   {true, false, false, 50}, {true, true, false, 5},
        {false, false, true, 0},  {true, true, false, 5},   {false, true, false, -1},
    };
    IdlePacer pacer(5, 50);
    ASSERT_EQ(pacer.OnQueueEmpty(), 0);
    int index = 0;
    for (const Round& round : rounds) {
        ASSERT_TRUE(pacer.BeginRound(true)) << index;
        pacer.EndRound(round.more, round.worked);
        if (round.activityAfter)
            pacer.NoteActivity();
        EXPECT_EQ(pacer.OnQueueEmpty(), round.nextDelay) << index;
        ++index;
    }
    // A pace set above the quiet one holds for quiet rounds too.
    pacer.NoteActivity();
    pacer.SetPace(80);
    for (int round = 0; round < 3; ++round) {
        pacer.OnQueueEmpty();
        pacer.BeginRound(true);
        pacer.EndRound(true, false);
    }
    EXPECT_EQ(pacer.OnQueueEmpty(), 80);
}

// The loop runs until an idle round calls Done(), however long a busy machine makes that take; the
// limit only keeps a broken loop from hanging the test. No polling timer: timers are activity.
class IdleLoop : public testing::Test {
protected:
    ~IdleLoop() override { TestApp().SetIdleHandler(nullptr); }
    bool RunUntilDone(int limitMs = 10000) {
        QEventLoop loop;
        m_loop = &loop;
        QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
        loop.exec();
        m_loop = nullptr;
        return m_done;
    }
    void Done() {
        m_done = true;
        if (m_loop)
            m_loop->quit();
    }

private:
    QEventLoop* m_loop = nullptr;
    bool m_done = false;
};

TEST_F(IdleLoop, IdleRunsWhileAskedAndAgainAfterActivity) {
    std::vector<long> counts;
    TestApp().SetIdlePace(2);
    TestApp().SetIdleHandler([&](long count) {
        counts.push_back(count);
        // Satisfied after the fourth round: some activity later on brings idle back.
        if (counts.size() == 4)
            QTimer::singleShot(20, [] {});
        if (counts.size() == 8)
            Done();
        return count < 3;
    });
    ASSERT_TRUE(RunUntilDone());
    EXPECT_EQ(counts, (std::vector<long>{0, 1, 2, 3, 0, 1, 2, 3}));
}

TEST_F(IdleLoop, IdleIsPacedNotSpun) {
    int calls = 0;
    QElapsedTimer clock;
    TestApp().SetIdlePace(10);
    TestApp().SetIdleHandler([&](long) {
        if (calls++ == 0)
            clock.start();
        if (calls == 6)
            Done();
        return true;
    });
    ASSERT_TRUE(RunUntilDone());
    // Paced: rounds come the pace apart (a timer's millisecond rounding aside), however fast the
    // machine; a slow one only spaces them further.
    EXPECT_GE(clock.elapsed(), 9 * (calls - 1));
}

TEST_F(IdleLoop, RoundsThatLeaveTheWorkCountAloneBackOff) {
    int calls = 0;
    QElapsedTimer clock;
    TestApp().SetIdlePace(10);
    TestApp().SetIdleHandler(
        [&](long) {
            if (calls++ == 0)
                clock.start();
            if (calls == 5)
                Done();
            return true;
        },
        [] { return 7ul; });
    ASSERT_TRUE(RunUntilDone());
    // Pauses of 10, 20, 40 and 50 ms; as with the short pace, a slow machine only spaces them
    // further.
    EXPECT_GE(clock.elapsed(), 9 + 19 + 39 + 49);
}

TEST_F(IdleLoop, NoIdleInsideNestedLoopsOrPumps) {
    bool nested = false, pumped = false;
    int insideCalls = 0, callsAfter = 0;
    TestApp().SetIdlePace(1);
    TestApp().SetIdleHandler([&](long) {
        if (nested || IsPumping())
            ++insideCalls;
        // Rounds go on once both are over.
        if (pumped && ++callsAfter == 3)
            Done();
        return true;
    });
    QTimer::singleShot(10, [&] {
        nested = true;
        QEventLoop inner; // as a modal dialog runs one
        QTimer::singleShot(40, &inner, &QEventLoop::quit);
        inner.exec();
        nested = false;
        QTimer::singleShot(20, [&] {
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < 30)
                PumpEvents();
            pumped = true;
        });
    });
    ASSERT_TRUE(RunUntilDone());
    EXPECT_EQ(insideCalls, 0);
}

TEST(PumpEvents, DoesNotNestAndHandlesQueuedWork) {
    TestApp();
    std::vector<int> order;
    bool innerResult = true;
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            order.push_back(1);
            innerResult = PumpEvents(); // from inside the pump: refused
        },
        Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        qApp, [&] { order.push_back(2); }, Qt::QueuedConnection);
    EXPECT_TRUE(PumpEvents(PumpMode::ExcludeUserInput));
    EXPECT_FALSE(innerResult);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FALSE(IsPumping());
}

// While an exchange waits on the line, what is pumped can never start another exchange: timers,
// posted work and input to ordinary windows wait, input to a window that lets the user stop the
// work gets through. Posted work goes once the line is free, in the order it came.
TEST(PumpWhileBusy, ServesStopButtonsButNoTimersPostedWorkOrOtherInput) {
    TestApp();
    QWidget frame;
    QPushButton stop("Stop");
    frame.show();
    stop.show();
    AllowInputWhileBusy(&stop, true);
    int stops = 0, timers = 0;
    std::vector<std::string> order;
    bool busyRan = false;
    PressCounter frameClicks;
    frame.installEventFilter(&frameClicks);
    QObject::connect(&stop, &QPushButton::clicked, [&] { ++stops; });
    // Work of every kind, posted as a window's handler does it (the deletion from inside an event,
    // so Qt itself would hand it to a pump further out).
    struct Noted : QObject {
        std::vector<std::string>* order;
        bool* busyRan;
        ~Noted() override {
            order->push_back("deleted");
            *busyRan = *busyRan || IsBusyPumping();
        }
        bool event(QEvent* event) override {
            if (event->type() != QEvent::User)
                return QObject::event(event);
            order->push_back("user event");
            *busyRan = *busyRan || IsBusyPumping();
            return true;
        }
    };
    auto* noted = new Noted;
    noted->order = &order;
    noted->busyRan = &busyRan;
    QPointer<QObject> alive(noted);
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            PostLater(&frame, [&] {
                order.push_back("later");
                busyRan = busyRan || IsBusyPumping();
            });
            QCoreApplication::postEvent(noted, new QEvent(QEvent::User));
            noted->deleteLater();
        },
        Qt::QueuedConnection);
    PumpEvents(PumpMode::ExcludeUserInput);
    ASSERT_TRUE(order.empty());
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++timers; });
    timer.start(1);
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 5) {
    }

    // As the system delivers a click: to the native window, which hands it to the widget.
    PostClick(stop.windowHandle());
    PostClick(frame.windowHandle());
    EXPECT_TRUE(PumpWhileBusy());
    EXPECT_TRUE(PumpWhileBusy());
    EXPECT_FALSE(IsBusyPumping());
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(frameClicks.presses, 0);
    EXPECT_EQ(timers, 0);
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(alive.isNull());

    // Once the line is free, the posted work goes, in order, and so do timers; a click given to
    // another window while the stop button was up stays dropped, as under a modal window.
    for (int i = 0; i < 200 && (order.size() < 3 || timers == 0); ++i) {
        PumpEvents();
        QThread::msleep(1);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"later", "user event", "deleted"}));
    EXPECT_FALSE(busyRan);
    EXPECT_TRUE(alive.isNull());
    EXPECT_GT(timers, 0);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(frameClicks.presses, 0);
    AllowInputWhileBusy(&stop, false);
}

void PostKeys(QWindow* window, std::initializer_list<std::pair<Qt::Key, QString>> keys) {
    // As the system delivers keys: to the native window, which hands them to the focus widget (or
    // to the open menu).
    for (const auto& [key, text] : keys)
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(window, new QKeyEvent(type, key, Qt::NoModifier, text));
}

template <class Done> bool RunEventsUntil(Done done, int limitMs = 2000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return done();
}

// One window with a text field and a button, active, as the user sees it.
struct Form {
    QWidget window;
    QLineEdit* edit = new QLineEdit(&window);
    QPushButton* button = new QPushButton("Apply", &window);
    int entered = 0;
    int applied = 0;
    Form() {
        button->move(0, 40);
        window.resize(200, 100);
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        edit->setFocus();
        QObject::connect(edit, &QLineEdit::returnPressed, [this] { ++entered; });
        QObject::connect(button, &QPushButton::clicked, [this] { ++applied; });
    }
};

// Runs what a field does when it loses the focus.
class FocusOuts : public QObject {
public:
    FocusOuts(QWidget* field, std::function<void()> out) : m_out(std::move(out)) {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusOut)
            m_out();
        return false;
    }

private:
    std::function<void()> m_out;
};

// A key or click given while the program waits on a silent line is not lost: it reaches the window
// it was aimed at, in order, once the line is free. A question the exchange asks changes what a
// click or a Return would do: only the characters typed into a text field outlive it.
TEST(PumpWhileBusy, InputGivenMeanwhileReachesItsWindowOnceTheLineIsFreeAndOnlyTypingOutlivesAQuestion) {
    TestApp();
    for (bool question : {false, true}) {
        Form form;
        PostKeys(form.window.windowHandle(), {{Qt::Key_7, "7"}, {Qt::Key_Return, "\r"}});
        PostClick(form.button);
        EXPECT_TRUE(PumpWhileBusy());
        EXPECT_EQ(form.edit->text(), QString());
        EXPECT_EQ(form.applied, 0);
        if (question) {
            ModalScope box;
            for (int i = 0; i < 20; ++i) {
                QCoreApplication::processEvents();
                QThread::msleep(1);
            }
            EXPECT_EQ(form.edit->text(), QString()) << "typing waits for the answer";
        }
        EXPECT_TRUE(RunEventsUntil([&] {
            return form.edit->text() == "7" && (question || form.applied == 1);
        })) << question;
        RunEventsUntil([] { return false; }, 30);
        EXPECT_EQ(form.entered, question ? 0 : 1) << question;
        EXPECT_EQ(form.applied, question ? 0 : 1) << question;
    }
}

// Kept input goes only to the window it was aimed at: not to one the program has hidden, and not
// while another window is active.
TEST(PumpWhileBusy, InputForAWindowThatIsGoneOrNoLongerActiveIsDropped) {
    TestApp();
    for (bool hide : {true, false}) {
        Form form;
        PostClick(form.button);
        EXPECT_TRUE(PumpWhileBusy());
        QWidget other;
        if (hide) {
            form.window.hide();
        } else {
            other.show();
            QApplication::setActiveWindow(&other);
        }
        RunEventsUntil([] { return false; }, 50);
        EXPECT_EQ(form.applied, 0) << hide;
    }
}

// A click that arrives while a kept click is handed over and talks to the drive is kept in turn:
// it never runs inside the first one's exchange.
TEST(PumpWhileBusy, InputWhileKeptInputIsHandedOverWaitsForItsExchange) {
    TestApp();
    Form form;
    int depth = 0, deepest = 0;
    QObject::connect(form.button, &QPushButton::clicked, [&] {
        deepest = std::max(deepest, ++depth);
        if (form.applied == 1)
            PostClick(form.button); // the user clicks again during the exchange
        PumpWhileBusy();
        --depth;
    });
    PostClick(form.button);
    EXPECT_TRUE(PumpWhileBusy());
    EXPECT_TRUE(RunEventsUntil([&] { return form.applied == 2; }));
    EXPECT_EQ(deepest, 1);
}

// A menu always takes its own input: one the program opens while input is kept gets its keys, and
// the kept input, aimed at what the menu now covers, is dropped rather than held behind it.
TEST(PumpWhileBusy, AMenuOpenedWhileInputIsKeptTakesItsOwnKeysAndNothingWaitsBehindIt) {
    TestApp();
    Form form;
    PostKeys(form.window.windowHandle(), {{Qt::Key_7, "7"}});
    EXPECT_TRUE(PumpWhileBusy());

    QMenu menu;
    menu.addAction("Delete");
    bool escaped = false, forced = false;
    QTimer::singleShot(50, &menu, [&] {
        // Another exchange while the menu is up: the menu's Escape closes it at once. As the
        // system routes them, the menu's keys arrive at the window that has the focus.
        PostKeys(form.window.windowHandle(), {{Qt::Key_Escape, {}}});
        PumpWhileBusy();
    });
    QObject::connect(&menu, &QMenu::aboutToHide, [&] { escaped = !forced; });
    QTimer::singleShot(5000, &menu, [&] {
        forced = true;
        menu.close();
    });
    {
        ModalScope popup(true);
        menu.exec(QPoint(10, 10));
    }
    EXPECT_TRUE(escaped) << "the menu never got its Escape";
    RunEventsUntil([] { return false; }, 30);
    EXPECT_EQ(form.edit->text(), QString());
    // Nothing is kept any more: the next key goes straight to the field.
    QTest::keyClick(form.edit, Qt::Key_8);
    EXPECT_EQ(form.edit->text(), QStringLiteral("8"));
}

// Keys typed ahead while the line was busy go to the menu that the first of them opened: the menu
// key, Down to its item, Return. The command runs once the line is free, never inside an exchange.
TEST(PumpWhileBusy, KeysTypedAheadIntoAMenuTheyOpenReachIt) {
    TestApp();
    struct Opener : QWidget {
        QMenu menu;
        int chosen = 0;
        bool chosenWhileBusy = false;
        Opener() {
            setFocusPolicy(Qt::StrongFocus);
            QObject::connect(menu.addAction("Velocity Control Panel..."), &QAction::triggered, [this] {
                ++chosen;
                chosenWhileBusy = IsBusyPumping();
            });
        }
        void keyPressEvent(QKeyEvent* event) override {
            if (event->key() != Qt::Key_Menu)
                return QWidget::keyPressEvent(event);
            ModalScope popup(true);
            QTimer::singleShot(5000, &menu, [this] { menu.close(); });
            menu.exec(mapToGlobal(QPoint(5, 5)));
        }
    } opener;
    opener.resize(100, 100);
    opener.show();
    QApplication::setActiveWindow(&opener);
    opener.setFocus();
    PostKeys(opener.windowHandle(), {{Qt::Key_Menu, {}}, {Qt::Key_Down, {}}, {Qt::Key_Return, "\r"}});
    EXPECT_TRUE(PumpWhileBusy());
    EXPECT_TRUE(RunEventsUntil([&] { return opener.chosen == 1 && !opener.menu.isVisible(); }));
    EXPECT_FALSE(opener.chosenWhileBusy);
}

// A shortcut pressed while the line is busy (Alt+W, F7) runs once the line is free.
TEST(PumpWhileBusy, AShortcutPressedMeanwhileRunsOnceTheLineIsFree) {
    TestApp();
    Form form;
    QAction close(&form.window);
    close.setShortcut(QKeySequence(Qt::Key_F7));
    form.window.addAction(&close);
    int closed = 0;
    bool closedWhileBusy = false;
    QObject::connect(&close, &QAction::triggered, [&] {
        ++closed;
        closedWhileBusy = IsBusyPumping();
    });
    // The system's road for a key, shortcuts included.
    QMetaObject::invokeMethod(
        qApp, [&] { QTest::keyClick(form.window.windowHandle(), Qt::Key_F7); }, Qt::QueuedConnection);
    EXPECT_TRUE(PumpWhileBusy());
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(RunEventsUntil([&] { return closed == 1; }));
    EXPECT_FALSE(closedWhileBusy);
}

// A Stop given while the line is busy is never dropped: a click on a stop button or a stop
// action's shortcut outlives the question the exchange asks and then goes before what was typed,
// and presses its control once, also when the click's release only came during the question.
TEST(PumpWhileBusy, AStopOutlivesAQuestionAndGoesBeforeEverythingElse) {
    TestApp();
    enum class Case { NoQuestion, Question, ReleaseDuringQuestion };
    for (Case c : {Case::NoQuestion, Case::Question, Case::ReleaseDuringQuestion}) {
        SCOPED_TRACE(static_cast<int>(c));
        Form form;
        // A grid cell's editor, whose Return outlives a question.
        MarkCellEditor(form.edit);
        auto* stop = new QPushButton("Stop", &form.window);
        stop->setGeometry(100, 0, 60, 30);
        stop->show();
        MarkStopControl(stop);
        QAction closeAll(&form.window);
        closeAll.setShortcut(QKeySequence(Qt::Key_F8));
        form.window.addAction(&closeAll);
        MarkStopControl(&closeAll);
        std::vector<std::string> order;
        QObject::connect(form.edit, &QLineEdit::returnPressed, [&] { order.push_back("enter"); });
        QObject::connect(stop, &QPushButton::clicked, [&] { order.push_back("stop"); });
        QObject::connect(&closeAll, &QAction::triggered, [&] { order.push_back("close all"); });

        // As the system delivers them: to the native window.
        QWindow* native = form.window.windowHandle();
        const QPointF at = stop->geometry().center();
        auto post = [&](QEvent::Type type) {
            QCoreApplication::postEvent(
                native, new QMouseEvent(type, at, form.window.mapToGlobal(at), Qt::LeftButton,
                                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                        Qt::NoModifier));
        };
        PostKeys(native, {{Qt::Key_7, "7"}, {Qt::Key_Return, "\r"}});
        post(QEvent::MouseButtonPress);
        if (c != Case::ReleaseDuringQuestion)
            post(QEvent::MouseButtonRelease);
        PostClick(form.button);
        QMetaObject::invokeMethod(
            qApp, [&] { QTest::keyClick(native, Qt::Key_F8); }, Qt::QueuedConnection);
        EXPECT_TRUE(PumpWhileBusy());
        EXPECT_TRUE(order.empty());
        if (c != Case::NoQuestion) {
            ModalScope box;
            if (c == Case::ReleaseDuringQuestion)
                post(QEvent::MouseButtonRelease);
            RunEventsUntil([] { return false; }, 20);
            EXPECT_TRUE(order.empty()) << "nothing acts while the question is up";
        }
        EXPECT_TRUE(RunEventsUntil([&] { return order.size() >= 3; }));
        RunEventsUntil([] { return false; }, 30);
        const std::vector<std::string> expected =
            c == Case::NoQuestion ? std::vector<std::string>{"enter", "stop", "close all"}
                                  : std::vector<std::string>{"stop", "close all", "enter"};
        EXPECT_EQ(order, expected);
        EXPECT_EQ(form.applied, c == Case::NoQuestion ? 1 : 0)
            << "a plain button's click does not outlive a question";
    }
}

// A stop's press kept and handed over presses it once: its release, arriving during a later
// exchange, is no second press.
TEST(PumpWhileBusy, AStopsReleaseAfterItsPressWasHandedOverIsNoSecondPress) {
    TestApp();
    Form form;
    auto* stop = new QPushButton("Stop", &form.window);
    stop->setGeometry(100, 0, 60, 30);
    stop->show();
    MarkStopControl(stop);
    int stops = 0;
    QObject::connect(stop, &QPushButton::clicked, [&] { ++stops; });
    const QPointF at(5, 5);
    QCoreApplication::postEvent(stop, new QMouseEvent(QEvent::MouseButtonPress, at, stop->mapToGlobal(at),
                                                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    EXPECT_TRUE(PumpWhileBusy());
    EXPECT_TRUE(RunEventsUntil([&] { return stops == 1 && !HasKeptInput(); }));
    QCoreApplication::postEvent(stop, new QMouseEvent(QEvent::MouseButtonRelease, at, stop->mapToGlobal(at),
                                                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    EXPECT_TRUE(PumpWhileBusy());
    RunEventsUntil([] { return false; }, 30);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(HasKeptInput());
}

// A hold-to-run button that Space or the pointer holds down, focused in its active window. The
// release lets go of it: at once on a calm line, kept as a stop while the line is busy.
struct KeyHoldButton : QWidget, StopControlHost {
    QAction letGo;
    int presses = 0;
    KeyHoldButton() {
        MarkStopControl(&letGo);
        setFocusPolicy(Qt::StrongFocus);
        resize(100, 100);
        show();
        QApplication::setActiveWindow(this);
        setFocus();
        EXPECT_TRUE(RunEventsUntil([] { return !HasKeptInput(); }));
    }
    QObject* StopControlAt(const QPoint&, bool release) const override {
        return release ? const_cast<QAction*>(&letGo) : nullptr;
    }
    QObject* StopControlOfKey(int key, bool release) const override {
        return release && key == Qt::Key_Space ? const_cast<QAction*>(&letGo) : nullptr;
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->isAutoRepeat() || Hold::IsHeld(&letGo))
            return;
        ++presses;
        Hold::Begin(this, &letGo, event->key());
    }
    void mousePressEvent(QMouseEvent*) override {
        if (Hold::Begin(this, &letGo))
            ++presses;
    }
};

// A tap on a hold-to-run button given while the line is busy: its press and its release are one
// pair, so the press, which never reached the button, holds nothing, by the key or by the pointer.
// A press whose release comes only once it was handed over holds until then, and a repeat of the
// key (a release and a press with one time stamp) meanwhile lets go of nothing.
TEST(PumpWhileBusy, AHoldToRunPressLetGoOfWhileKeptHoldsNothing) {
    TestApp();
    KeyHoldButton hold;
    int letGo = 0;
    QObject::connect(&hold.letGo, &QAction::triggered, [&] { ++letGo; });
    const auto post = [&](bool byKey, QEvent::Type type, quint64 stamp) {
        if (byKey) {
            auto* key = new QKeyEvent(type, Qt::Key_Space, Qt::NoModifier, " ");
            key->setTimestamp(stamp);
            QCoreApplication::postEvent(hold.windowHandle(), key);
            return;
        }
        const QPointF at(5, 5);
        auto* mouse =
            new QMouseEvent(type, at, hold.mapToGlobal(at), Qt::LeftButton,
                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        mouse->setTimestamp(stamp);
        QCoreApplication::postEvent(&hold, mouse);
    };
    for (bool byKey : {true, false})
        for (bool releasedMeanwhile : {true, false}) {
            SCOPED_TRACE(std::string(byKey ? "Space" : "the pointer") +
                         (releasedMeanwhile ? ", released while kept" : ", released later"));
            letGo = hold.presses = 0;
            const QEvent::Type press = byKey ? QEvent::KeyPress : QEvent::MouseButtonPress;
            const QEvent::Type release = byKey ? QEvent::KeyRelease : QEvent::MouseButtonRelease;
            post(byKey, press, 1000);
            if (byKey) {
                post(byKey, release, 1600);
                post(byKey, press, 1600);
            }
            if (releasedMeanwhile)
                post(byKey, release, 1700);
            EXPECT_TRUE(PumpWhileBusy());
            EXPECT_TRUE(RunEventsUntil([] { return !HasKeptInput(); }));
            RunEventsUntil([] { return false; }, 50);
            EXPECT_EQ(hold.presses, releasedMeanwhile ? 0 : 1);
            if (releasedMeanwhile) {
                // Released as the line is freed: the release waits in the queue behind the work
                // that hands the press over.
                post(byKey, press, 2000);
                QMetaObject::invokeMethod(
                    &hold, [&] { post(byKey, release, 2100); }, Qt::QueuedConnection);
                EXPECT_TRUE(PumpWhileBusy());
                EXPECT_TRUE(RunEventsUntil([] { return !HasKeptInput(); }));
                RunEventsUntil([] { return false; }, 50);
                EXPECT_EQ(hold.presses, 0);
            }
            EXPECT_EQ(letGo, 0);
            if (!releasedMeanwhile) {
                post(byKey, release, 1800);
                EXPECT_TRUE(RunEventsUntil([&] { return letGo == 1 && !HasKeptInput(); }));
            }
            EXPECT_FALSE(Hold::IsHeld(&hold.letGo));
        }
}

// The ways the user answers a Retry or Cancel question, and the answer each gives.
enum class Answer { Return, Escape, Space, ClickRetry, Close };
const std::pair<Answer, int> kAnswers[] = {{Answer::Return, core::IDRETRY},
                                           {Answer::Escape, core::IDCANCEL},
                                           {Answer::Space, core::IDRETRY},
                                           {Answer::ClickRetry, core::IDRETRY},
                                           {Answer::Close, core::IDCANCEL}};

int AskRetry() {
    return core::UnaskedMessageBox("Communications have been lost with the drive, Retry?",
                                   core::MB_RETRYCANCEL);
}

// The user answers the box the program opens once it is on the screen, as the system delivers the
// input (Close: its frame's close button, Alt+F4). A box that still takes none of it a while later
// is hidden, so a fault fails the test instead of hanging it.
class BoxUser {
public:
    explicit BoxUser(Answer given) {
        QObject::connect(&m_poll, &QTimer::timeout, [this, given] { Poll(given); });
        m_poll.start(5);
    }
    bool forced = false;

private:
    void Poll(Answer given) {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !box->windowHandle()->isExposed())
            return;
        if (m_answered.isValid()) {
            if (m_answered.elapsed() > 2000) {
                forced = true;
                // Hidden, not closed: a close goes the system's road, as the user's does.
                box->hide();
            }
            return;
        }
        m_answered.start();
        QWindow* native = box->windowHandle();
        if (given == Answer::ClickRetry) {
            PostClick(box->button(QMessageBox::Retry));
        } else if (given == Answer::Close) {
            QCloseEvent close;
            QSpontaneKeyEvent::setSpontaneous(&close);
            QCoreApplication::instance()->notify(native, &close);
        } else {
            const int key = given == Answer::Return   ? Qt::Key_Return
                            : given == Answer::Escape ? Qt::Key_Escape
                                                      : Qt::Key_Space;
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(native, new QKeyEvent(type, key, Qt::NoModifier));
        }
    }

    QTimer m_poll;
    QElapsedTimer m_answered;
};

// Work that falls due while a kept hold-to-run press is handed over (a jog thread's report posted
// for the free line while the line was busy, a timer) runs once the input the system holds has been
// read, never inside that read, where every answer given to the box it opens would be kept for a
// hand-over that waits for the box. The press reaches its button first, the box lets go of it, and
// the box takes its own keys, clicks and window close.
TEST(PumpWhileBusy, ABoxDueWhileAKeptHoldPressIsHandedOverTakesItsOwnInput) {
    TestApp();
    core::ModalHook* previous = InstallQtModalHook();
    KeyHoldButton hold;
    int letGo = 0;
    QObject::connect(&hold.letGo, &QAction::triggered, [&] { ++letGo; });
    enum class Due { PostedForTheFreeLine, Timer };
    for (Due due : {Due::PostedForTheFreeLine, Due::Timer})
        for (const auto& [given, expected] : kAnswers) {
            SCOPED_TRACE(testing::Message()
                         << "due " << static_cast<int>(due) << ", answer " << static_cast<int>(given));
            QApplication::setActiveWindow(&hold);
            hold.setFocus();
            letGo = hold.presses = 0;
            int answer = 0;
            bool inRead = false;
            const auto ask = [&] {
                inRead = IsPumping();
                answer = AskRetry();
            };
            BoxUser user(given);
            QTimer timer;
            timer.setSingleShot(true);
            QObject::connect(&timer, &QTimer::timeout, ask);
            QCoreApplication::postEvent(hold.windowHandle(),
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
            if (due == Due::PostedForTheFreeLine)
                QMetaObject::invokeMethod(
                    &hold, [&] { PostLater(&hold, ask); }, Qt::QueuedConnection);
            EXPECT_TRUE(PumpWhileBusy());
            if (due == Due::Timer)
                timer.start(0);
            QThread::msleep(2);
            // The kept press is handed over first: its hand-over reads the input the system holds.
            QCoreApplication::sendPostedEvents();
            EXPECT_TRUE(RunEventsUntil([&] { return answer != 0 && !HasKeptInput(); }, 5000));
            RunEventsUntil([] { return false; }, 30);
            EXPECT_EQ(answer, expected);
            EXPECT_FALSE(user.forced) << "the box took none of its input";
            EXPECT_FALSE(inRead);
            EXPECT_EQ(hold.presses, 1);
            EXPECT_EQ(letGo, 1) << "the box lets go of the hold";
            Hold::LetGo(&hold.letGo);
        }
    SetModalHook(previous);
}

// A box that opens all the same while input is kept (from a queued call of the toolkit's own, in a
// read of waiting input) takes its own input while it is up; once it is answered, input is kept
// again until the read is over. In a busy line's pump no box opens: the question is refused, and
// input is kept as before.
TEST(PumpWhileBusy, ABoxOpenedWhileInputIsKeptTakesItsOwnInput) {
    TestApp();
    core::ModalHook* previous = InstallQtModalHook();
    constexpr int kRefused = -1;
    for (bool busy : {true, false})
        for (const auto& [given, expected] : kAnswers) {
            // No box to answer in the pump.
            if (busy && given != kAnswers[0].first)
                continue;
            SCOPED_TRACE(testing::Message()
                         << (busy ? "busy line" : "read") << ", answer " << static_cast<int>(given));
            Form form;
            int answer = 0;
            bool keptAfter = false;
            BoxUser user(given);
            const int unexpected = core::UnexpectedModal::Count();
            QMetaObject::invokeMethod(
                qApp,
                [&] {
                    try {
                        answer = AskRetry();
                    } catch (const core::UnexpectedModal&) {
                        answer = kRefused;
                    }
                    QTest::keyClick(form.edit, Qt::Key_7);
                    keptAfter = form.edit->text().isEmpty();
                },
                Qt::QueuedConnection);
            if (busy)
                EXPECT_TRUE(PumpWhileBusy());
            else
                KeepWaitingInput();
            EXPECT_EQ(answer, busy ? kRefused : expected);
            core::UnexpectedModal::Acknowledge(core::UnexpectedModal::Count() - unexpected);
            EXPECT_FALSE(user.forced) << "the box took none of its input";
            EXPECT_TRUE(keptAfter);
            EXPECT_TRUE(RunEventsUntil([&] { return form.edit->text() == "7" && !HasKeptInput(); }));
        }
    SetModalHook(previous);
}

// A box that opens all the same inside a read takes its own input, but the work that waits for the
// line (posted work, PostLater, a focus move) goes on waiting under it, until the read is over.
// Inside a busy line's pump no box opens, and that work waits for the line all the same.
TEST(PumpWhileBusy, ABoxOpenedWhileInputIsKeptRunsNoWorkUnderIt) {
    TestApp();
    core::ModalHook* previous = InstallQtModalHook();
    for (bool busy : {true, false}) {
        SCOPED_TRACE(busy ? "busy line" : "read");
        Form form;
        QWidget other;
        other.show();
        int outs = 0, later = 0;
        bool underBox = false;
        FocusOuts watch(form.edit, [&] {
            ++outs;
            underBox = underBox || InModal();
        });
        BoxUser user(Answer::Return);
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                PostLater(&form.window, [&] {
                    ++later;
                    underBox = underBox || InModal();
                });
                other.activateWindow();
                if (busy)
                    EXPECT_THROW(AskRetry(), core::UnexpectedModal);
                else
                    EXPECT_EQ(AskRetry(), core::IDRETRY);
            },
            Qt::QueuedConnection);
        const int unexpected = core::UnexpectedModal::Count();
        if (busy)
            EXPECT_TRUE(PumpWhileBusy());
        else
            KeepWaitingInput();
        core::UnexpectedModal::Acknowledge(core::UnexpectedModal::Count() - unexpected);
        EXPECT_FALSE(user.forced) << "the box took none of its input";
        EXPECT_TRUE(RunEventsUntil([&] { return outs > 0 && later == 1; }));
        EXPECT_FALSE(underBox);
    }
    SetModalHook(previous);
}

// Notes every box that shows: whether an exchange waited on the line under it, and the stops
// written before it showed.
class BoxesShown : public QObject {
public:
    struct Shown {
        bool insideExchange;
        int stopsBefore;
    };
    explicit BoxesShown(std::function<int()> stops) : m_stops(std::move(stops)) {
        qApp->installEventFilter(this);
    }
    ~BoxesShown() override { qApp->removeEventFilter(this); }
    std::vector<Shown> shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QDialog*>(watched);
        if (event->type() == QEvent::Show && box && box->isModal())
            shown.push_back({IsBusyPumping(), m_stops()});
        return false;
    }

private:
    std::function<int()> m_stops;
};

// A box shows only once what moves has been told to stop, and its stop can only go on the line
// once the exchange in progress has ended: work that runs inside an exchange's wait (a queued call
// of the toolkit's own) gets no box there. Its question is refused; nothing is written inside the
// exchange, the hold goes on until the user lets go, and a timer due meanwhile (a program node's
// tick, which talks to the drive) runs once the line is free, not under a box inside the exchange.
TEST(PumpWhileBusy, NoBoxOpensInsideAnExchangeWhereAHoldsStopCouldNotGoFirst) {
    TestApp();
    core::ModalHook* previous = InstallQtModalHook();
    Form form;
    ASSERT_TRUE(RunEventsUntil([&] { return form.edit->hasFocus(); }));
    MarkStopControl(form.button);
    int stoppedAtOnce = 0, motionStopped = 0;
    ASSERT_TRUE(Hold::Begin(form.edit, form.button, 0, 0, [&] { ++stoppedAtOnce; }));
    QObject motion;
    Hold::RunsUntilStopped(&motion, [&] { ++motionStopped; });
    BoxesShown boxes([&] { return stoppedAtOnce + motionStopped; });
    // Answers a box that shows all the same, so a fault fails the test instead of hanging it.
    BoxUser user(Answer::Return);
    int ticks = 0;
    bool tickedInsideExchange = false;
    QTimer tick;
    tick.setSingleShot(true);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++ticks;
        tickedInsideExchange = tickedInsideExchange || IsBusyPumping();
    });
    const int unexpected = core::UnexpectedModal::Count();
    bool refused = false;
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            tick.start(0);
            try {
                AskRetry();
            } catch (const core::UnexpectedModal&) {
                refused = true;
            }
        },
        Qt::QueuedConnection);
    EXPECT_TRUE(PumpWhileBusy());
    EXPECT_TRUE(refused);
    EXPECT_EQ(core::UnexpectedModal::Count() - unexpected, refused ? 1 : 0);
    core::UnexpectedModal::Acknowledge(core::UnexpectedModal::Count() - unexpected);
    for (const BoxesShown::Shown& shown : boxes.shown) {
        EXPECT_FALSE(shown.insideExchange) << "a box inside the exchange";
        EXPECT_EQ(shown.stopsBefore, 2) << "a box before the stops";
    }
    EXPECT_EQ(stoppedAtOnce + motionStopped, 0) << "written inside the exchange";
    EXPECT_TRUE(Hold::IsHeld(form.button)) << "no box took the user's release away";
    EXPECT_TRUE(RunEventsUntil([&] { return ticks == 1; }));
    EXPECT_FALSE(tickedInsideExchange);
    EXPECT_EQ(form.applied, 0);
    Hold::LetGo(form.button);
    EXPECT_TRUE(RunEventsUntil([&] { return form.applied == 1; })) << "let go of once the line is free";
    Hold::RunsUntilStopped(&motion, nullptr);
    SetModalHook(previous);
}

// A socket's message (a session manager's) waits while input is kept, its notifier quiet: no loop
// turns for it meanwhile, neither a box that opens in a read of waiting input nor the exchange's
// wait, where no box opens. The message is acted on once, once the read or the exchange is over.
TEST(PumpWhileBusy, ASocketMessageThatWaitsKeepsNoLoopTurning) {
    TestApp();
    core::ModalHook* previous = InstallQtModalHook();
    // Long enough for a loop that turns for the message to turn many times on any machine.
    constexpr int kBoxUpMs = 200;
    for (bool busy : {true, false}) {
        SCOPED_TRACE(busy ? "busy line" : "read");
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        QSocketNotifier session(pipe[0], QSocketNotifier::Read);
        int messages = 0;
        QObject::connect(&session, &QSocketNotifier::activated, [&] {
            char byte;
            ASSERT_EQ(::read(pipe[0], &byte, 1), 1);
            ++messages;
        });
        ASSERT_EQ(::write(pipe[1], "x", 1), 1);
        int turns = 0;
        const QMetaObject::Connection counting = QObject::connect(
            QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, [&] { ++turns; });
        const int unexpected = core::UnexpectedModal::Count();
        bool boxShown = false;
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                QTimer::singleShot(kBoxUpMs, [&] {
                    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                        boxShown = true;
                        box->button(QMessageBox::Ok)->click();
                    }
                });
                try {
                    core::MessageBox("The drive's program has ended.");
                } catch (const core::UnexpectedModal&) {
                }
            },
            Qt::QueuedConnection);
        if (busy)
            EXPECT_TRUE(PumpWhileBusy());
        else
            KeepWaitingInput();
        QObject::disconnect(counting);
        EXPECT_EQ(boxShown, !busy);
        EXPECT_LT(turns, 100);
        EXPECT_EQ(messages, 0);
        core::UnexpectedModal::Acknowledge(core::UnexpectedModal::Count() - unexpected);
        EXPECT_TRUE(RunEventsUntil([&] { return messages == 1; }));
        RunEventsUntil([] { return false; }, 30);
        EXPECT_EQ(messages, 1);
        ::close(pipe[0]);
        ::close(pipe[1]);
    }
    SetModalHook(previous);
}

// The system moves the focus (another of the program's windows is clicked) or a session manager
// writes to its socket while the line is busy: a field that takes its value when it loses the focus,
// and the session's end, run once the line is free, once each. A hold on the field is let go of
// all the same, as a stop once the line is free.
TEST(PumpWhileBusy, AFocusMoveOrASocketMessageMeanwhileIsActedOnOnceTheLineIsFree) {
    TestApp();
    Form form;
    QWidget other;
    other.show();
    ASSERT_TRUE(RunEventsUntil([&] { return form.edit->hasFocus(); }));
    int outs = 0, messages = 0;
    bool insidePump = false;
    FocusOuts watch(form.edit, [&] {
        ++outs;
        insidePump = insidePump || IsBusyPumping();
    });
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    QSocketNotifier session(pipe[0], QSocketNotifier::Read);
    QObject::connect(&session, &QSocketNotifier::activated, [&] {
        char byte;
        ASSERT_EQ(::read(pipe[0], &byte, 1), 1);
        ++messages;
        insidePump = insidePump || IsBusyPumping();
    });
    MarkStopControl(form.button);
    ASSERT_TRUE(Hold::Begin(form.edit, form.button, 0, 0));

    ASSERT_EQ(::write(pipe[1], "x", 1), 1);
    other.activateWindow();
    for (int round = 0; round < 20 && QApplication::activeWindow() != &other; ++round)
        EXPECT_TRUE(PumpWhileBusy());
    ASSERT_EQ(QApplication::activeWindow(), &other) << "the system's focus move never came";
    EXPECT_FALSE(Hold::IsHeld(form.button));
    EXPECT_EQ(outs + messages + form.applied, 0);
    EXPECT_TRUE(RunEventsUntil([&] { return outs == 1 && messages == 1 && form.applied == 1; }));
    RunEventsUntil([] { return false; }, 50);
    EXPECT_EQ(outs, 1);
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(form.applied, 1);
    EXPECT_FALSE(insidePump);
    ::close(pipe[0]);
    ::close(pipe[1]);
}

// The focus leaves a field, comes back and leaves again while the line is busy: the field has lost
// it once, so its commit (a refusal, say) runs once.
TEST(PumpWhileBusy, AFocusThatBouncesMeanwhileCommitsTheFieldOnce) {
    TestApp();
    Form form;
    QWidget other;
    other.show();
    ASSERT_TRUE(RunEventsUntil([&] { return form.edit->hasFocus(); }));
    int outs = 0;
    FocusOuts watch(form.edit, [&] { ++outs; });
    const auto activate = [](QWidget* window) {
        window->activateWindow();
        for (int round = 0; round < 20 && QApplication::activeWindow() != window; ++round)
            PumpWhileBusy();
        return QApplication::activeWindow() == window;
    };
    ASSERT_TRUE(activate(&other));
    ASSERT_TRUE(activate(form.edit->window()));
    ASSERT_TRUE(activate(&other));
    EXPECT_EQ(outs, 0);
    RunEventsUntil([] { return false; }, 100);
    EXPECT_EQ(outs, 1);
}

// A focus move kept for a field that is gone since (one leaving for a pop-up whose window closed
// before the kept moves were handed back) holds no later field's: that one commits as it loses the
// focus, not after moves that no longer go anywhere.
TEST(PumpWhileBusy, AFocusMoveKeptForAFieldGoneSinceHoldsNoOther) {
    TestApp();
    {
        QLineEdit gone;
        QFocusEvent toPopup(QEvent::FocusOut, Qt::PopupFocusReason);
        QCoreApplication::sendEvent(&gone, &toPopup);
    }
    QLineEdit field;
    int outs = 0;
    FocusOuts watch(&field, [&] { ++outs; });
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&field, &out);
    EXPECT_EQ(outs, 1);
    RunEventsUntil([] { return !HasKeptInput(); }, 1000);
}

// The system asks to close a window (its frame's close button, Alt+F4) while the line is busy: the
// request is kept and acted on once the line is free, once however often it was given, also for a
// window that is not the active one.
TEST(PumpWhileBusy, AWindowsCloseAskedForMeanwhileIsActedOnOnceTheLineIsFree) {
    TestApp();
    struct Window : QWidget {
        int closes = 0;
        void closeEvent(QCloseEvent* event) override {
            ++closes;
            QWidget::closeEvent(event);
        }
    };
    for (bool active : {true, false}) {
        SCOPED_TRACE(active ? "active" : "not active");
        Window window, other;
        window.resize(100, 100);
        other.resize(100, 100);
        other.show();
        window.show();
        QApplication::setActiveWindow(active ? &window : &other);
        RunEventsUntil([] { return !HasKeptInput(); }, 1000);
        // As the system delivers it: to the native window, marked as its own.
        const auto askToClose = [&] {
            QCloseEvent close;
            QSpontaneKeyEvent::setSpontaneous(&close);
            QCoreApplication::instance()->notify(window.windowHandle(), &close);
        };
        QMetaObject::invokeMethod(
            &window,
            [&] {
                askToClose();
                askToClose();
            },
            Qt::QueuedConnection);
        EXPECT_TRUE(PumpWhileBusy());
        EXPECT_EQ(window.closes, 0) << "not while the line is busy";
        EXPECT_TRUE(RunEventsUntil([&] { return window.closes > 0 && !HasKeptInput(); }));
        RunEventsUntil([] { return false; }, 30);
        EXPECT_EQ(window.closes, 1);
        EXPECT_FALSE(window.isVisible());
    }
}

// The release of a key holding a hold-to-run button waits a moment to be told from a repeat: no
// idle round (a drive's refresh, whose reads would keep the motor running) goes before its let-go.
TEST_F(IdleLoop, TheReleaseOfAKeyHoldingAButtonGoesBeforeTheIdleWork) {
    KeyHoldButton hold;
    int letGo = 0, roundsBefore = 0;
    QObject::connect(&hold.letGo, &QAction::triggered, [&] { ++letGo; });
    const auto post = [&](QEvent::Type type, quint64 stamp) {
        auto* key = new QKeyEvent(type, Qt::Key_Space, Qt::NoModifier, " ");
        key->setTimestamp(stamp);
        QCoreApplication::postEvent(hold.windowHandle(), key);
    };
    post(QEvent::KeyPress, 1000);
    ASSERT_TRUE(RunEventsUntil([&] { return hold.presses == 1; }));
    post(QEvent::KeyRelease, 1100);
    TestApp().SetIdlePace(1);
    TestApp().SetIdleHandler([&](long) {
        if (letGo == 0)
            ++roundsBefore;
        else
            Done();
        return true;
    });
    ASSERT_TRUE(RunUntilDone());
    EXPECT_EQ(letGo, 1);
    EXPECT_EQ(roundsBefore, 0);
}

// A hold-to-run button held down by Space: the key's repeats while the line is busy are no
// release, so they let go of nothing; a question lets go of it, and then the key's repeats and its
// release add nothing more. Without a question the release let go of while the line is busy is one.
TEST(PumpWhileBusy, AKeyHoldingAHoldToRunButtonRepeatsWithoutLettingGo) {
    TestApp();
    KeyHoldButton hold;
    int letGo = 0;
    QObject::connect(&hold.letGo, &QAction::triggered, [&] { ++letGo; });
    auto post = [&](QEvent::Type type, bool repeat) {
        QCoreApplication::postEvent(hold.windowHandle(),
                                    new QKeyEvent(type, Qt::Key_Space, Qt::NoModifier, " ", repeat));
    };
    for (bool question : {false, true}) {
        SCOPED_TRACE(question);
        letGo = 0;
        QTest::keyPress(&hold, Qt::Key_Space);
        for (int i = 0; i < 3; ++i) {
            post(QEvent::KeyRelease, true);
            post(QEvent::KeyPress, true);
        }
        EXPECT_TRUE(PumpWhileBusy());
        if (question) {
            ModalScope box;
            RunEventsUntil([] { return false; }, 20);
            EXPECT_EQ(letGo, 0);
        }
        EXPECT_TRUE(RunEventsUntil([] { return !HasKeptInput(); }));
        RunEventsUntil([] { return false; }, 20);
        EXPECT_EQ(letGo, question ? 1 : 0);
        post(QEvent::KeyRelease, true);
        post(QEvent::KeyPress, true);
        post(QEvent::KeyRelease, false);
        EXPECT_TRUE(PumpWhileBusy());
        EXPECT_TRUE(RunEventsUntil([] { return !HasKeptInput(); }));
        RunEventsUntil([] { return false; }, 20);
        EXPECT_EQ(letGo, 1) << "let go of once";
    }
}

// The system repeats a held key as a release and a press with one time stamp, and does not always
// mark the pair as a repeat: such a pair neither lets go of a hold-to-run button nor presses it
// again, on a calm line or a busy one; the key's own release lets go once.
TEST(PumpWhileBusy, AnUnmarkedRepeatOfAKeyHoldingAHoldToRunButtonIsNoRelease) {
    TestApp();
    KeyHoldButton hold;
    int letGo = 0;
    QObject::connect(&hold.letGo, &QAction::triggered, [&] { ++letGo; });
    auto post = [&](QEvent::Type type, quint64 stamp) {
        auto* key = new QKeyEvent(type, Qt::Key_Space, Qt::NoModifier, " ");
        key->setTimestamp(stamp);
        QCoreApplication::postEvent(hold.windowHandle(), key);
    };
    for (bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "busy line" : "calm line");
        letGo = hold.presses = 0;
        post(QEvent::KeyPress, 1000);
        EXPECT_TRUE(RunEventsUntil([&] { return hold.presses == 1; }));
        for (quint64 stamp : {1600, 1640, 1680}) {
            post(QEvent::KeyRelease, stamp);
            post(QEvent::KeyPress, stamp);
        }
        if (busy) {
            EXPECT_TRUE(PumpWhileBusy());
        }
        RunEventsUntil([] { return false; }, 100);
        EXPECT_EQ(letGo, 0);
        EXPECT_EQ(hold.presses, 1);
        post(QEvent::KeyRelease, 1700);
        EXPECT_TRUE(RunEventsUntil([&] { return letGo == 1 && !HasKeptInput(); }));
        RunEventsUntil([] { return false; }, 50);
        EXPECT_EQ(letGo, 1);
    }
}

// A stop kept for a control that is disabled or gone by the time the line is free presses nothing.
TEST(PumpWhileBusy, AKeptStopPressesNothingThatIsDisabledOrGone) {
    TestApp();
    for (bool gone : {false, true}) {
        Form form;
        auto* stop = new QPushButton("Stop", &form.window);
        stop->setGeometry(100, 0, 60, 30);
        stop->show();
        MarkStopControl(stop);
        int stops = 0;
        QObject::connect(stop, &QPushButton::clicked, [&] { ++stops; });
        PostClick(stop);
        EXPECT_TRUE(PumpWhileBusy());
        EXPECT_TRUE(HasKeptInput());
        if (gone)
            delete stop;
        else
            stop->setEnabled(false);
        EXPECT_TRUE(RunEventsUntil([] { return !HasKeptInput(); }));
        EXPECT_EQ(stops, 0);
    }
}

} // namespace

namespace {

TEST(EventBoundary, AnExceptionLeavingAHandlerIsReportedAndTheLoopGoesOn) {
    TestApp();
    std::vector<std::string> reported;
    ExceptionReporter previous = SetExceptionReporter([&](const std::string& where, std::exception_ptr e) {
        reported.push_back(where + ": " + DescribeException(e));
    });
    bool after = false;
    QMetaObject::invokeMethod(
        qApp, [] { throw std::runtime_error("lost link"); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        qApp, [&] { after = true; }, Qt::QueuedConnection);
    PumpEvents();
    SetExceptionReporter(previous);
    EXPECT_EQ(reported, (std::vector<std::string>{"event handler: lost link"}));
    EXPECT_TRUE(after);
}

} // namespace

} // namespace unit_IdleTest
