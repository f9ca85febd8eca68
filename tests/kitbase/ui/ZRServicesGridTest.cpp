/*
 * Sends mouse, key and focus events to a grid of command buttons and compares the exact sequence
 * of calls that reaches the command owner. The fixture puts the grid's view in a frame of a main
 * window and gives its rows a log as owner, which turns the calls into strings. A clicked plain
 * row gives down, up and run, while a hold-to-run row gives down and up, with a stop between them
 * when a box opens. The pressed look is checked by comparing viewport grabs with one taken while
 * the button was up. Rows are changed through GetRows and then laid out with UpdateRows.
 */
#include "support/ui/RunEvents.h"
#include "support/ui/UiTestApp.h"

#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "kitbase/ui/ZRServicesView.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Events.h"
#include "platform/ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace unit_ZRServicesGridTest {

using namespace platform::ui::ids;
using namespace std::chrono_literals;

namespace {

// Writes commands down instead of carrying them out, so one comparison of a vector checks which
// calls came, how many and in what order.
class CommandLog : public ZRNodeMgr {
public:
    CommandLog() : ZRNodeMgr(nullptr, nullptr, nullptr) {}
    void Initialize() override {}
    void DoCommand(unsigned int id) override { calls.push_back("run " + std::to_string(id)); }
    void DoCommand2(unsigned int id, unsigned int extra) override {
        // The stop value is tested first because it is non-zero too and would otherwise be logged
        // as an up. Zero is the press, so DoCommand2(1004, 0) logs "down 1004".
        const char* phase = extra == ZRCommandRow::kStopAtOnce ? "stop " : extra ? "up " : "down ";
        calls.push_back(phase + std::to_string(id));
    }
    std::vector<std::string> calls;
};

// A services view in a node frame of a main window, with command rows 1001, 1002, 1003.
class ZRServicesGridInFrame : public testing::Test {
protected:
    // Builds from the inside out: view into frame, frame into window, then the initial update, and
    // last the rows. The window has to end up active, because the key and focus tests depend on
    // it.
    void SetUp() override {
        frame = new CSizableChildFrame;
        view = new ZRServicesView;
        frame->SetView(view);
        window.AddChildFrame(frame);
        window.resize(600, 400);
        frame->resize(300, 300);
        view->OnInitialUpdate();
        grid = view->GetGrid();
        for (unsigned id : {1001u, 1002u, 1003u})
            grid->GetRows().emplace_back(new ZRCommandRow("Command " + std::to_string(id), id, &owner));
        // Numbers the new rows from 1, so command 1001 sits in row 1 and 1003 in row 3.
        grid->UpdateRows();
        ASSERT_TRUE(ShowActive(window));
    }

    // The buttons argument is the state after the event, as Qt defines it: left for a press, none
    // for a release.
    void Mouse(QEvent::Type type, int row, Qt::MouseButtons buttons) {
        QPoint pos = grid->CellRect(row, 1).center();
        QMouseEvent event(type, pos, grid->viewport()->mapToGlobal(pos), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        // sendEvent returns after the event was handled, so a test can look at the log straight
        // away.
        QApplication::sendEvent(grid->viewport(), &event);
    }
    void Press(int row) { Mouse(QEvent::MouseButtonPress, row, Qt::LeftButton); }
    // A move has no button that caused it, but the left one is still reported as held, which makes
    // this a drag and not a hover.
    void MoveTo(int row) {
        QPoint pos = grid->CellRect(row, 1).center();
        QMouseEvent event(QEvent::MouseMove, pos, grid->viewport()->mapToGlobal(pos), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &event);
    }
    void Release(int row) { Mouse(QEvent::MouseButtonRelease, row, Qt::NoButton); }

    // Declared before the window, so it is destroyed after it: the rows point to this log.
    CommandLog owner;
    platform::ui::MainWindow window;
    CSizableChildFrame* frame = nullptr;
    ZRServicesView* view = nullptr;
    ZRServicesGrid* grid = nullptr;
};

TEST_F(ZRServicesGridInFrame, RowsAreNumberedAndTheFrameRoutesTheirCommandsInRowOrder) {
    EXPECT_EQ(grid->RowCount(), 3);
    // Row 0 and column 0 are header positions outside the counts, so the cells start at (1, 1).
    EXPECT_EQ(grid->ColCount(), 1);
    EXPECT_EQ(grid->RowHeight(0), 0); // no headers
    EXPECT_EQ(grid->ColWidth(0), 0);
    EXPECT_EQ(grid->Value(2, 1), "Command 1002");

    // A row added after the first layout must get the next number and reach the frame's command
    // routing by the same UpdateRows call.
    grid->GetRows().emplace_back(new ZRCommandRow("Command 1004", 1004, &owner));
    grid->UpdateRows();
    std::vector<int> numbers;
    for (const std::unique_ptr<ZRGridRow>& row : grid->GetRows())
        numbers.push_back(row->GetRow());
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(frame->RoutedCommands(), (std::vector<unsigned>{1001, 1002, 1003, 1004}));
    EXPECT_EQ(grid->Value(4, 1), "Command 1004");
}

TEST_F(ZRServicesGridInFrame, ButtonsAreWideEnoughForTheLongestCaption) {
    // The width with short captions only, kept to compare with once the long caption is gone.
    const int classic = grid->ColWidth(1);
    const std::string caption = "Reset EEPROM to Factory Settings and Restart the Drive";
    grid->GetRows().emplace_back(new ZRCommandRow(caption, 1004, &owner));
    grid->UpdateRows();
    EXPECT_GT(grid->ColWidth(1), grid->fontMetrics().horizontalAdvance(QString::fromStdString(caption)));
    // Short captions keep the classic width.
    grid->GetRows().pop_back();
    // The column must shrink again, so its width has to follow the rows present now and not the
    // widest caption seen so far.
    grid->UpdateRows();
    EXPECT_EQ(grid->ColWidth(1), classic);
}

// The press sends down at once; the release sends up and then run, in that order.
TEST_F(ZRServicesGridInFrame, AClickHoldsTheCommandWhileDownThenRunsIt) {
    Press(2);
    EXPECT_TRUE(grid->IsPressed());
    Release(2);
    EXPECT_FALSE(grid->IsPressed());
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"down 1002", "up 1002", "run 1002"}));
}

TEST_F(ZRServicesGridInFrame, SlidingOffTheButtonReleasesTheCommandBeforeTheMouseComesUp) {
    Press(1);
    MoveTo(1); // staying on the cell keeps the press
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"down 1001"}));
    // Leaving row 1 with the button held sends its up and cancels the run. The release over row 3
    // then adds nothing, since row 3 was never pressed.
    MoveTo(3);
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"down 1001", "up 1001"}));
    EXPECT_FALSE(grid->IsPressed());
    Release(3);
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"down 1001", "up 1001"}));
}

// Enter gives run alone, without the down and up that a mouse click puts before it.
TEST_F(ZRServicesGridInFrame, EnterRunsTheCurrentRowsCommand) {
    grid->setFocus();
    ASSERT_TRUE(grid->SetCurrentCell(2, 1));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"run 1002"}));
}

// Space held on a hold-to-run button holds it down as the pointer does: the command runs from the
// press to the release, and the key's repeats (release and press pairs) are neither.
TEST_F(ZRServicesGridInFrame, SpaceHoldsAHoldToRunButtonDownUntilTheKeyIsLetGo) {
    // Three rows are there already, so this one becomes row 4.
    grid->GetRows().emplace_back(new ZRCommandRow("Jog", 1004, &owner, ZRCommandRow::Kind::HoldToRun));
    grid->UpdateRows();
    grid->setFocus();
    ASSERT_TRUE(grid->SetCurrentCell(4, 1));
    const QRect cell = grid->CellRect(4, 1);
    // Taken after the cell became current and focused, so that a later difference comes from the
    // pressed look and not from the focus.
    const QImage up = grid->viewport()->grab(cell).toImage();
    // The event is built by hand to set its auto-repeat flag, for which QTest::keyClick has no
    // parameter.
    auto key = [&](QEvent::Type type, bool repeat) {
        QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, " ", repeat);
        QApplication::sendEvent(grid, &event);
    };
    key(QEvent::KeyPress, false);
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"down 1004"}));
    EXPECT_NE(grid->viewport()->grab(cell).toImage(), up) << "the button shows held down";
    // Were the repeats taken for real keys, these passes would add three pairs of up and down to
    // the log.
    for (int i = 0; i < 3; ++i) {
        key(QEvent::KeyRelease, true);
        key(QEvent::KeyPress, true);
    }
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"down 1004"}));
    key(QEvent::KeyRelease, false);
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"down 1004", "up 1004"}));
    EXPECT_EQ(grid->viewport()->grab(cell).toImage(), up);
    // A plain row's Space still clicks it.
    ASSERT_TRUE(grid->SetCurrentCell(1, 1));
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"down 1004", "up 1004", "run 1001"}));
}

// A hold-to-run button let go of by a release the grid never saw (its stop control pressed for a
// release kept while the line was busy, or for a question) shows and counts as let go: a later
// release of the pointer or the key runs nothing more.
TEST_F(ZRServicesGridInFrame, ALetGoHandedOverByItsStopEndsTheHeldButton) {
    // The vector owns the row; this pointer is kept to reach its stop control later.
    auto* hold = new ZRCommandRow("Jog", 1004, &owner, ZRCommandRow::Kind::HoldToRun);
    grid->GetRows().emplace_back(hold);
    grid->UpdateRows();
    ASSERT_NE(hold->GetStopControl(true), nullptr);
    EXPECT_EQ(hold->GetStopControl(false), nullptr);
    grid->setFocus();
    ASSERT_TRUE(grid->SetCurrentCell(4, 1));
    const QRect cell = grid->CellRect(4, 1);
    const QImage up = grid->viewport()->grab(cell).toImage();
    // The second round, by key, also shows that a button let go of by its stop can be held again.
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey);
        owner.calls.clear();
        if (byKey)
            QTest::keyPress(grid, Qt::Key_Space);
        else
            Press(4);
        ASSERT_NE(grid->viewport()->grab(cell).toImage(), up);
        // Stands in for the release: it sends the up while the key or mouse button is still down.
        // The real release below then finds no hold to end.
        hold->GetStopControl(true)->trigger();
        EXPECT_FALSE(grid->IsPressed());
        EXPECT_EQ(grid->viewport()->grab(cell).toImage(), up) << "the button no longer looks pressed";
        if (byKey)
            QTest::keyRelease(grid, Qt::Key_Space);
        else
            Release(4);
        EXPECT_EQ(owner.calls, (std::vector<std::string>{"down 1004", "up 1004"}));
    }
}

// However a hold of a hold-to-run button ends, by the key or by the pointer, the drive is told once
// as soon as the user can no longer end it where it began; the button then looks released, what is
// left of the hold (the key's repeats and release, the pointer's release) adds nothing, and the
// next press holds it again.
TEST_F(ZRServicesGridInFrame, AHeldButtonIsLetGoOfOnceHoweverItsHoldEnds) {
    grid->GetRows().emplace_back(new ZRCommandRow("Jog", 1004, &owner, ZRCommandRow::Kind::HoldToRun));
    grid->UpdateRows();
    // Sits in a dock of the same window, outside the grid, to take the focus or a stray release.
    auto* field = new QLineEdit;
    auto* dock = new QDockWidget;
    dock->setWidget(field);
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    // A second top-level window that can take the activation away from the main one.
    QWidget otherWindow;
    otherWindow.resize(100, 100);
    otherWindow.show();
    // The window active, the button current and focused, and the line free.
    const auto ready = [&] {
        // Needed after the ending that closes the window; the lines below bring back the
        // activation and focus that other endings took away.
        window.show();
        QApplication::setActiveWindow(&window);
        grid->setFocus();
        ASSERT_TRUE(grid->SetCurrentCell(4, 1));
        // The condition is never true, so events run for the whole 10 ms.
        RunEventsUntil([] { return false; }, 10ms);
    };
    ready();
    const QRect cell = grid->CellRect(4, 1);
    const QImage up = grid->viewport()->grab(cell).toImage();
    const auto key = [&](QObject* to, QEvent::Type type, bool repeat = false) {
        QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, " ", repeat);
        QApplication::sendEvent(to, &event);
    };
    const auto press = [&](bool byKey) {
        if (byKey)
            key(grid, QEvent::KeyPress);
        else
            Press(4);
    };
    // On the button, or elsewhere.
    const auto release = [&](bool byKey, QWidget* elsewhere = nullptr) {
        // Without another widget the release goes to the grid, where the hold began.
        if (!elsewhere) {
            if (byKey)
                key(grid, QEvent::KeyRelease);
            else
                Release(4);
        } else if (byKey) {
            key(elsewhere, QEvent::KeyRelease);
        } else {
            QMouseEvent event(QEvent::MouseButtonRelease, QPointF(5, 5),
                              elsewhere->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(elsewhere, &event);
        }
    };
    // Counts the let-go calls in the log as it stands at the moment of the call; a stop is not
    // counted.
    const auto ups = [&] { return std::count(owner.calls.begin(), owner.calls.end(), "up 1004"); };
    // One way for a hold to end: the name for the trace, and the action that ends it without a
    // normal release on the button.
    struct End {
        const char* name;
        std::function<void(bool byKey)> end;
        // True when the up does not come during the action but is sent later, while events run.
        bool keptForTheLine = false;
    };
    const End ends[] = {
        {"released elsewhere", [&](bool byKey) { release(byKey, field); }},
        {"focus moves to another pane", [&](bool) { field->setFocus(); }},
        {"window no longer active", [&](bool) { QApplication::setActiveWindow(&otherWindow); }},
        {"pane hidden",
         [&](bool) {
             // Hiding has to end the hold; showing the view again makes it usable for the rest of
             // the round.
             view->hide();
             view->show();
         }},
        {"window closed", [&](bool) { window.close(); }},
        {"a box opens on a free line",
         [&](bool) {
             // The up is counted while the scope still lives, so it must not wait for the box to
             // close.
             platform::ui::ModalScope box;
             EXPECT_EQ(ups(), 1) << "let go of as the box opens";
         }},
        {"a box opens while the line is busy",
         [&](bool) {
             // Has to come before the scope: without it this would be the case above, where the up
             // goes out at once.
             EXPECT_TRUE(platform::ui::PumpWhileBusy());
             platform::ui::ModalScope box;
             EXPECT_EQ(owner.calls.back(), "stop 1004") << "stopped at once before the box shows";
             // Gives a kept up 20 ms of events in which it could wrongly slip out while the box is
             // open.
             RunEventsUntil([] { return false; }, 20ms);
             EXPECT_EQ(ups(), 0) << "kept for the line, a stop outliving the question";
         },
         true},
    };
    // Two inputs by seven endings make 14 rounds on one grid, so each round relies on ready()
    // having undone the one before.
    for (bool byKey : {true, false})
        for (const End& end : ends) {
            SCOPED_TRACE(std::string(end.name) + (byKey ? ", by the key" : ", by the pointer"));
            owner.calls.clear();
            press(byKey);
            ASSERT_EQ(owner.calls, (std::vector<std::string>{"down 1004"}));
            // Makes sure the press changed the picture, or the later check for a released look
            // would prove nothing.
            ASSERT_NE(grid->viewport()->grab(cell).toImage(), up);
            end.end(byKey);
            if (end.keptForTheLine) {
                EXPECT_TRUE(RunEventsUntil([&] { return ups() == 1; }, 2s));
            }
            // Only a box stops the hold at once, before its let-go.
            const bool box = std::string(end.name).find("box") != std::string::npos;
            // The expected calls follow from the word "box" in the ending's name, so a renamed or
            // new entry in the table must keep to that.
            const std::vector<std::string> ended =
                box ? std::vector<std::string>{"down 1004", "stop 1004", "up 1004"}
                    : std::vector<std::string>{"down 1004", "up 1004"};
            EXPECT_EQ(owner.calls, ended);
            // The reference picture was taken with the window active and the button focused, so
            // both are restored before comparing.
            ready();
            EXPECT_FALSE(grid->IsPressed());
            EXPECT_EQ(grid->viewport()->grab(cell).toImage(), up) << "the button looks released";
            // A key still held goes on repeating after its hold has ended; a repeated press must
            // not start a new hold.
            if (byKey) {
                key(grid, QEvent::KeyRelease, true);
                key(grid, QEvent::KeyPress, true);
            }
            release(byKey);
            EXPECT_EQ(owner.calls, ended);
            press(byKey);
            release(byKey);
            // A fresh press and release must add one pair: four entries after a plain ending, five
            // after one with a stop.
            std::vector<std::string> again = ended;
            again.insert(again.end(), {"down 1004", "up 1004"});
            EXPECT_EQ(owner.calls, again);
        }
}

// Goes from row 1 to row 2 and back. Moving the current cell must run no command, hence the empty
// log at the end.
TEST_F(ZRServicesGridInFrame, TabMovesDownAndShiftTabUp) {
    grid->setFocus();
    ASSERT_TRUE(grid->SetCurrentCell(1, 1));
    QTest::keyClick(grid, Qt::Key_Tab);
    int row = 0, col = 0;
    ASSERT_TRUE(grid->GetCurrentCell(row, col));
    EXPECT_EQ(row, 2);
    // Qt reports Shift+Tab as a key of its own, Key_Backtab, with Shift as the modifier.
    QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(grid->GetCurrentCell(row, col));
    EXPECT_EQ(row, 1);
    EXPECT_TRUE(owner.calls.empty());
}

TEST(ZRServicesGrid, WithoutRowsOrCollapsedItPassesTheFocusOn) {
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* previous = new QLineEdit(&host);
    auto* grid = new ZRServicesGrid(&host);
    auto* next = new QLineEdit(&host);
    layout->addWidget(previous);
    layout->addWidget(grid);
    layout->addWidget(next);
    grid->OnInitialUpdate();
    // The next pane is the first argument and the previous one the second.
    grid->SetPanes(next, previous);
    ASSERT_TRUE(ShowActive(host));

    // Where the focus comes from matters: an empty grid passes it on in the same direction, here
    // from previous to next.
    previous->setFocus();
    grid->setFocus();
    EXPECT_TRUE(next->hasFocus());
    // Coming back from the next pane it goes on to the previous one.
    grid->setFocus();
    EXPECT_TRUE(previous->hasFocus());

    // With rows it keeps the focus, unless its pane is collapsed.
    CommandLog owner;
    grid->GetRows().emplace_back(new ZRCommandRow("Run", 5, &owner));
    grid->UpdateRows();
    grid->setFocus();
    EXPECT_TRUE(grid->hasFocus());
    // Takes the focus off the grid first, so that the collapsed grid gets it anew, from the
    // previous side, and hands it to next.
    previous->setFocus();
    grid->SetCollapsed(true);
    grid->setFocus();
    EXPECT_TRUE(next->hasFocus());

    // The pane commands follow the links.
    EXPECT_TRUE(grid->OnCommand(ID_PREV_PANE));
    EXPECT_TRUE(previous->hasFocus());
}

} // namespace

} // namespace unit_ZRServicesGridTest
