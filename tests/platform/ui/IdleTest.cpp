#include "support/ui/PostedClicks.h"
#include "support/ui/UiTestApp.h"

#include "platform/ui/Application.h"
#include "platform/ui/Events.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IdlePacer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace unit_IdleTest {

using namespace platform::ui;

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

// While an exchange waits on the line, what is pumped can never start another exchange: timers
// and input to ordinary windows wait, posted work and input to a window that lets the user stop
// the work get through, and PostLater work waits until the line is free.
TEST(PumpWhileBusy, ServesPostedWorkAndStopButtonsButNoTimersOrOtherInput) {
    TestApp();
    QWidget frame;
    QPushButton stop("Stop");
    frame.show();
    stop.show();
    AllowInputWhileBusy(&stop, true);
    int stops = 0, timers = 0, posted = 0;
    bool laterWasBusy = true;
    int later = 0;
    PressCounter frameClicks;
    frame.installEventFilter(&frameClicks);
    QObject::connect(&stop, &QPushButton::clicked, [&] { ++stops; });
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
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            ++posted;
            EXPECT_TRUE(IsBusyPumping());
            EXPECT_FALSE(PumpEvents()); // pumps never nest
        },
        Qt::QueuedConnection);
    PostLater(&frame, [&] {
        ++later;
        laterWasBusy = IsBusyPumping();
    });
    EXPECT_TRUE(PumpWhileBusy());
    EXPECT_FALSE(IsBusyPumping());
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(frameClicks.presses, 0);
    EXPECT_EQ(timers, 0);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(later, 0);

    // Once the line is free, the deferred work runs, and so do timers; a click given to another
    // window while the stop button was up stays dropped, as under a modal window.
    for (int i = 0; i < 200 && (later == 0 || timers == 0); ++i) {
        PumpEvents();
        QThread::msleep(1);
    }
    EXPECT_EQ(later, 1);
    EXPECT_FALSE(laterWasBusy);
    EXPECT_GT(timers, 0);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(frameClicks.presses, 0);
    AllowInputWhileBusy(&stop, false);
}

// A key the user presses while the program waits on a silent line is not lost: it reaches its
// window, in order, once the line is free and the question the exchange asked is answered.
TEST(PumpWhileBusy, KeysPressedMeanwhileReachTheirWindowOnceTheLineIsFreeAndNoModalIsUp) {
    TestApp();
    QLineEdit edit;
    edit.show();
    edit.activateWindow();
    edit.setFocus();
    int entered = 0;
    QObject::connect(&edit, &QLineEdit::returnPressed, [&] { ++entered; });
    // As the system delivers keys: to the native window, which hands them to the focus widget.
    for (auto [key, text] :
         {std::pair{Qt::Key_7, QStringLiteral("7")}, {Qt::Key_Return, QStringLiteral("\r")}})
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(edit.windowHandle(), new QKeyEvent(type, key, Qt::NoModifier, text));
    // A click on a button, a check box's or a command button's, is kept the same way.
    QPushButton button("Apply");
    button.show();
    int applied = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++applied; });
    PostClick(button.windowHandle());
    EXPECT_TRUE(PumpWhileBusy());
    EXPECT_EQ(edit.text(), QString());
    EXPECT_EQ(applied, 0);
    {
        // The lost-link question is up: the keys wait for it.
        ModalScope question;
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        EXPECT_EQ(edit.text(), QString());
    }
    for (int i = 0; i < 500 && (entered == 0 || applied == 0); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    EXPECT_EQ(edit.text(), QStringLiteral("7"));
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(applied, 1);
}

// A pop-up menu opened while kept input waits takes its own keys: kept input waits for the menu to
// close, so the menu must still be closable.
TEST(PumpWhileBusy, APopupMenuOpenWhileInputIsKeptTakesItsOwnKeys) {
    TestApp();
    QLineEdit edit;
    edit.show();
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QCoreApplication::postEvent(edit.windowHandle(),
                                    new QKeyEvent(type, Qt::Key_7, Qt::NoModifier, QStringLiteral("7")));
    EXPECT_TRUE(PumpWhileBusy());
    EXPECT_EQ(edit.text(), QString());

    QMenu menu;
    menu.addAction("Delete");
    bool escaped = false, forced = false;
    QTimer::singleShot(50, &menu, [&] {
        // Another exchange while the menu is up keeps what comes meanwhile; the Escape after it is
        // the menu's.
        PumpWhileBusy();
        QCoreApplication::postEvent(menu.windowHandle(),
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    });
    QObject::connect(&menu, &QMenu::aboutToHide, [&] { escaped = !forced; });
    QTimer::singleShot(5000, &menu, [&] {
        forced = true;
        menu.close();
    });
    {
        ModalScope popup;
        menu.exec(QPoint(10, 10));
    }
    EXPECT_TRUE(escaped) << "the menu never got its Escape";
    for (int i = 0; i < 500 && edit.text().isEmpty(); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    EXPECT_EQ(edit.text(), QStringLiteral("7"));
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
