// A hold-to-run button held down by a key or by the pointer is let go of once, as soon as the user
// can no longer end the hold where it began; the key's repeats and release then add nothing, and
// the next press holds it again.
#include "support/ui/RunEvents.h"
#include "support/ui/UiTestApp.h"

#include "platform/ui/Events.h"
#include "platform/ui/Hold.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace unit_HoldTest {

using namespace platform::ui;
using namespace std::chrono_literals;

namespace {

// A button that Space or the pointer holds down through the hold, beside a text field, in its
// window; a second window to turn to.
struct HoldWindow {
    struct Button : QWidget {
        QAction letGo;
        int holds = 0;
        // The hold's stop written at once as a box opens.
        int stoppedAtOnce = 0;
        Button() {
            MarkStopControl(&letGo);
            setFocusPolicy(Qt::StrongFocus);
        }
        void keyPressEvent(QKeyEvent* event) override {
            if (event->key() == Qt::Key_Space && !event->isAutoRepeat() &&
                Hold::Begin(this, &letGo, event->key(), 0, [this] { ++stoppedAtOnce; }))
                ++holds;
        }
        void mousePressEvent(QMouseEvent*) override {
            if (Hold::Begin(this, &letGo, 0, 0, [this] { ++stoppedAtOnce; }))
                ++holds;
        }
    };

    QWidget window;
    Button* button = new Button;
    QLineEdit* field = new QLineEdit;
    QWidget elsewhere;
    int letGo = 0;

    HoldWindow() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(button);
        layout->addWidget(field);
        window.resize(200, 200);
        elsewhere.resize(100, 100);
        elsewhere.show();
        QObject::connect(&button->letGo, &QAction::triggered, [this] { ++letGo; });
    }
    // The window shown and active, the button focused, and the thread waiting for events once, so
    // the line is free.
    void Ready() {
        window.show();
        QApplication::setActiveWindow(&window);
        button->setFocus();
        RunEventsUntil([] { return false; }, 10ms);
    }
    void Key(QObject* to, QEvent::Type type, bool repeat = false, unsigned long stamp = 0) {
        QKeyEvent key(type, Qt::Key_Space, Qt::NoModifier, " ", repeat);
        key.setTimestamp(stamp);
        QApplication::sendEvent(to, &key);
    }
    void Mouse(QWidget* to, QEvent::Type type) {
        const QPointF at(5, 5);
        QMouseEvent mouse(type, at, to->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(to, &mouse);
    }
    void Press(bool byKey) {
        if (byKey)
            Key(button, QEvent::KeyPress);
        else
            Mouse(button, QEvent::MouseButtonPress);
    }
    void Release(bool byKey, QWidget* where) {
        if (byKey)
            Key(where, QEvent::KeyRelease);
        else
            Mouse(where, QEvent::MouseButtonRelease);
    }
};

struct End {
    const char* name;
    // Ends the hold; false when the let-go was kept for the line and comes after it.
    std::function<bool(HoldWindow&, bool byKey)> end;
};

const End kEnds[] = {
    {"released elsewhere",
     [](HoldWindow& w, bool byKey) {
         w.Release(byKey, w.field);
         return true;
     }},
    {"focus moves to another widget",
     [](HoldWindow& w, bool) {
         w.field->setFocus();
         return true;
     }},
    {"window no longer active",
     [](HoldWindow& w, bool) {
         QApplication::setActiveWindow(&w.elsewhere);
         return true;
     }},
    {"hidden",
     [](HoldWindow& w, bool) {
         w.button->hide();
         w.button->show();
         return true;
     }},
    {"window closed",
     [](HoldWindow& w, bool) {
         w.window.close();
         return true;
     }},
    {"a box opens on a free line",
     [](HoldWindow& w, bool) {
         ModalScope box;
         EXPECT_EQ(w.button->stoppedAtOnce, 1) << "stopped before the box shows";
         EXPECT_EQ(w.letGo, 1) << "let go of as the box opens";
         return true;
     }},
    {"a box opens while the line is busy",
     [](HoldWindow& w, bool) {
         EXPECT_TRUE(PumpWhileBusy());
         ModalScope box;
         EXPECT_EQ(w.button->stoppedAtOnce, 1) << "stopped before the box shows";
         RunEventsUntil([] { return false; }, 20ms);
         EXPECT_EQ(w.letGo, 0) << "kept for the line, a stop outliving the question";
         return false;
     }},
    {"a box the line opens",
     [](HoldWindow& w, bool) {
         ModalScope box(false, true);
         EXPECT_EQ(w.button->stoppedAtOnce, 1) << "stopped before the box shows";
         RunEventsUntil([] { return false; }, 20ms);
         EXPECT_EQ(w.letGo, 0) << "let go of after the box, never from inside the line's error";
         return false;
     }},
};

TEST(Hold, EachEndLetsGoOnceAndTheNextPressHoldsAgain) {
    TestApp();
    for (bool byKey : {true, false})
        for (const End& end : kEnds) {
            SCOPED_TRACE(std::string(end.name) + (byKey ? ", by the key" : ", by the pointer"));
            HoldWindow w;
            w.Ready();
            w.Press(byKey);
            ASSERT_EQ(w.button->holds, 1);
            ASSERT_EQ(w.letGo, 0);
            const bool box = std::string(end.name).find("box") != std::string::npos;
            if (end.end(w, byKey))
                EXPECT_EQ(w.letGo, 1);
            else
                EXPECT_TRUE(RunEventsUntil([&] { return w.letGo == 1 && !HasKeptInput(); }, 2s));
            EXPECT_EQ(w.button->stoppedAtOnce, box ? 1 : 0) << "only a box stops it at once";
            // What the user still does with the key or the button lets go of nothing more.
            w.Ready();
            if (byKey) {
                w.Key(w.button, QEvent::KeyRelease, true);
                w.Key(w.button, QEvent::KeyPress, true);
            }
            w.Release(byKey, w.button);
            RunEventsUntil([] { return false; }, 10ms);
            EXPECT_EQ(w.letGo, 1);
            EXPECT_EQ(w.button->holds, 1) << "a repeat is no press";
            // A new press is a new hold.
            w.Press(byKey);
            EXPECT_EQ(w.button->holds, 2);
            w.Release(byKey, w.button);
            EXPECT_EQ(w.letGo, 2);
            EXPECT_EQ(w.button->stoppedAtOnce, box ? 1 : 0);
        }
}

// Motion that runs by itself is stopped at once by every box that opens, before it shows, for as
// long as its owner lives. Inside an exchange of this thread too: the line writes a stop between
// that exchange's frames, and the hold's let-go is kept and pressed after it.
TEST(Hold, ABoxStopsRunningMotionAtOnceAlsoInsideAnExchange) {
    TestApp();
    auto owner = std::make_unique<QObject>();
    int stops = 0;
    Hold::RunsUntilStopped(owner.get(), [&] { ++stops; });
    {
        ModalScope box;
        EXPECT_EQ(stops, 1);
    }
    {
        ModalScope menu(true);
        EXPECT_EQ(stops, 1) << "a menu is no box";
    }

    HoldWindow w;
    w.Ready();
    w.Press(true);
    ASSERT_EQ(w.button->holds, 1);
    // A box opened by work that runs inside the busy pump.
    QMetaObject::invokeMethod(
        &w.window, [&] { ModalScope box; }, Qt::QueuedConnection);
    EXPECT_TRUE(PumpWhileBusy());
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(w.button->stoppedAtOnce, 1);
    EXPECT_EQ(w.letGo, 0) << "kept for the line";
    EXPECT_TRUE(RunEventsUntil([&] { return w.letGo == 1 && !HasKeptInput(); }, 2s));

    owner.reset();
    { ModalScope box; }
    EXPECT_EQ(stops, 2) << "its owner is gone";
}

// A hold starts only from a press made while no hold is in progress: the other input pressed
// during a hold starts none, by its repeats (marked or, as a release and a press with one time
// stamp, not) or its state once the hold is over, until it is released and pressed again.
TEST(Hold, AnInputPressedDuringAHoldStartsNoneUntilPressedAgain) {
    TestApp();
    for (bool firstByKey : {false, true}) {
        SCOPED_TRACE(firstByKey ? "Space holds, the pointer pressed" : "the pointer holds, Space pressed");
        HoldWindow w;
        w.Ready();
        const bool otherByKey = !firstByKey;
        const auto repeats = [&] {
            if (!otherByKey)
                return;
            // The system hands each event to the window, then to its focus widget.
            for (unsigned long stamp : {500ul, 600ul}) {
                for (QWidget* to : {&w.window, static_cast<QWidget*>(w.button)})
                    w.Key(to, QEvent::KeyRelease, false, stamp);
                for (QWidget* to : {&w.window, static_cast<QWidget*>(w.button)})
                    w.Key(to, QEvent::KeyPress, false, stamp);
                w.Key(w.button, QEvent::KeyRelease, true, stamp + 50);
                w.Key(w.button, QEvent::KeyPress, true, stamp + 50);
            }
        };
        w.Press(firstByKey);
        w.Press(otherByKey);
        repeats();
        EXPECT_EQ(w.button->holds, 1);
        EXPECT_EQ(w.letGo, 0);
        w.Release(firstByKey, w.button);
        RunEventsUntil([] { return false; }, 50ms);
        EXPECT_EQ(w.letGo, 1);
        repeats();
        RunEventsUntil([] { return false; }, 50ms);
        EXPECT_EQ(w.button->holds, 1) << "no hold after the hold";
        w.Release(otherByKey, w.button);
        RunEventsUntil([] { return false; }, 50ms);
        w.Press(otherByKey);
        EXPECT_EQ(w.button->holds, 2) << "pressed again";
        w.Release(otherByKey, w.button);
        RunEventsUntil([] { return false; }, 50ms);
        EXPECT_EQ(w.letGo, 2);
    }
}

// Space held while another program's window is activated: that program takes the release, and the
// system marks the next press, here again, as a repeat. It is a press all the same, while repeats,
// which come as a release and a press, stay repeats.
TEST(Hold, APressAfterAReleaseAnotherProgramTookHoldsAgain) {
    TestApp();
    for (bool stillDown : {false, true}) {
        SCOPED_TRACE(stillDown ? "the key still down" : "the key let go of elsewhere");
        HoldWindow w;
        w.Ready();
        w.Press(true);
        QApplication::setActiveWindow(&w.elsewhere);
        ASSERT_EQ(w.letGo, 1);
        w.Ready();
        if (stillDown)
            w.Key(w.button, QEvent::KeyRelease, true);
        w.Key(w.button, QEvent::KeyPress, true);
        EXPECT_EQ(w.button->holds, stillDown ? 1 : 2);
        w.Key(w.button, QEvent::KeyRelease);
        RunEventsUntil([] { return false; }, 50ms);
        EXPECT_EQ(w.letGo, stillDown ? 1 : 2);
    }
}

} // namespace

} // namespace unit_HoldTest
