/*
 * Drives a shown Grid with synthesised mouse and key events and checks which cell is current, what
 * its control holds, what is stored and which notifications come. TestGrid turns the grid's hooks
 * into a log and lets a test refuse a value or react to a change, while the GridTest fixture fills
 * the cells and finds the widget that keys should go to. An edit keeps its text in the cell's
 * control until the cell is left; then it is validated, stored and reported as ended, or refused
 * with the cell still current. The drop-down tests stamp keys with times of their own, as letters
 * join into a name by those stamps. A few tests call a control directly, without an edit in the
 * grid.
 */
#include "support/ui/UiTestApp.h"

#include "platform/core/Text.h"
#include "platform/ui/Events.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/StandardControls.h"
#include "support/ui/RunEvents.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <stdexcept>

namespace unit_GridTest {

using namespace platform::ui;
using platform::core::Format;

namespace {

// Validations, ends, clicks and button presses share one log, so a test can compare their order as
// well as their number. Modifications are only counted, which keeps keystrokes out of that log.
class TestGrid : public Grid {
public:
    std::vector<std::string> log;
    std::function<bool(const std::string&)> accept; // validation of the control's value
    // Tests that set this inside a loop put it back to null at the end of a round, because their
    // lambdas refer to locals of that round.
    std::function<void(int, int)> onModify;
    int modifies = 0;
    // What the click hook returns: true tells the grid the click is dealt with, so it opens no
    // edit.
    bool clickHandled = false;

protected:
    // Logs the control's text, as the cell still holds its old value at this point. With no accept
    // function set, any value passes.
    bool OnValidateCell(int row, int col) override {
        std::string value = ControlValue();
        log.push_back(Format("validate %d,%d %s", row, col, value.c_str()));
        return accept ? accept(value) : true;
    }
    // Logs the stored value, so an entry such as "end 2,1 42" also shows that the value was stored
    // before this call.
    bool OnEndEditing(int row, int col) override {
        log.push_back(Format("end %d,%d %s", row, col, Value(row, col).c_str()));
        return true;
    }
    void OnModifyCell(int row, int col) override {
        ++modifies;
        if (onModify)
            onModify(row, col);
    }
    bool OnLButtonClickedRowCol(int row, int col, Qt::KeyboardModifiers, const QPoint&) override {
        log.push_back(Format("click %d,%d", row, col));
        return clickHandled;
    }
    void OnClickedButtonRowCol(int row, int col) override { log.push_back(Format("button %d,%d", row, col)); }
};

class GridTest : public testing::Test {
protected:
    GridTest() {
        // Cells with data count from 1; row 0 and column 0 are the headings. The widths add up to
        // 20 + 3 * 110 = 350, which leaves the columns in view at a grid width of 420, so clicks
        // need no scrolling.
        grid.SetColCount(3);
        grid.SetRowCount(5);
        grid.SetColWidth(0, 20);
        for (int c = 1; c <= 3; ++c)
            grid.SetColWidth(c, 110);
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 3; ++c)
                grid.SetValue(r, c, Format("v%d%d", r, c));
        grid.resize(420, 220);
        // An ASSERT would not compile here, since it returns from the function and a constructor
        // cannot return a value.
        EXPECT_TRUE(ShowActive(grid));
    }

    // Prefers the focus widget if it is the grid or lies inside it, then the open editor or the
    // widget it passes its focus to, and last the grid itself. isAncestorOf does not look across
    // windows, so an open drop-down list is not found here; tests send keys to its view
    // themselves.
    QWidget* KeyTarget() {
        QWidget* focus = QApplication::focusWidget();
        if (focus && (focus == &grid || grid.isAncestorOf(focus)))
            return focus;
        if (QWidget* editor = grid.ActiveEditor())
            return editor->focusProxy() ? editor->focusProxy() : editor;
        return &grid;
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(KeyTarget(), key, mods);
    }
    // Looks up the target for each letter, because the first one may open an editor that has to
    // receive the rest.
    void Type(const char* text) {
        for (const char* p = text; *p; ++p)
            QTest::keyClick(KeyTarget(), *p);
    }
    // Cell and button rectangles are in the viewport's coordinates, so the click goes to the
    // viewport and not to the grid widget.
    void Click(const QPoint& pos) { QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, pos); }
    void ClickCell(int row, int col) { Click(grid.CellRect(row, col).center()); }
    std::pair<int, int> Current() {
        int r = 0, c = 0;
        grid.GetCurrentCell(r, c);
        return {r, c};
    }

    TestGrid grid;
};

TEST_F(GridTest, TypingIntoACellAndLeavingStoresValidatesAndNotifies) {
    ASSERT_TRUE(grid.SetCurrentCell(2, 1));
    Type("42");
    EXPECT_TRUE(grid.IsActive());
    EXPECT_TRUE(grid.IsModified());
    EXPECT_EQ(grid.ControlValue(), "42");
    EXPECT_EQ(grid.Value(2, 1), "v21"); // not stored before the cell is left
    // One notification for each letter typed, "4" and then "2".
    EXPECT_EQ(grid.modifies, 2);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Current(), std::make_pair(2, 2));
    EXPECT_FALSE(grid.IsActive());
    EXPECT_EQ(grid.Value(2, 1), "42");
    EXPECT_EQ(grid.log, (std::vector<std::string>{"validate 2,1 42", "end 2,1 42"}));
}

// Each case types "7" over "old" and presses one key. At the edges the position stays but the edit
// still ends: Return in row 5 stores "7" and remains at 5,2, and Tab in column 3 does the same at
// 2,3.
TEST_F(GridTest, LeavingKeysMoveOrCommitInPlace) {
    struct Case {
        const char* name;
        int row, col;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int toRow, toCol;
        bool stored;
    };
    const Case cases[] = {
        {"tab", 2, 2, Qt::Key_Tab, Qt::NoModifier, 2, 3, true},
        {"shift tab", 2, 2, Qt::Key_Tab, Qt::ShiftModifier, 2, 1, true},
        {"enter", 2, 2, Qt::Key_Return, Qt::NoModifier, 3, 2, true},
        {"shift enter", 2, 2, Qt::Key_Return, Qt::ShiftModifier, 1, 2, true},
        {"enter on the last row", 5, 2, Qt::Key_Return, Qt::NoModifier, 5, 2, true},
        {"tab in the last column", 2, 3, Qt::Key_Tab, Qt::NoModifier, 2, 3, true},
        {"down arrow", 2, 2, Qt::Key_Down, Qt::NoModifier, 3, 2, true},
        {"escape", 2, 2, Qt::Key_Escape, Qt::NoModifier, 2, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases use cell 2,2, so the value and the log of the round before have to be
        // reset.
        grid.SetValue(c.row, c.col, "old");
        grid.log.clear();
        ASSERT_TRUE(grid.SetCurrentCell(c.row, c.col));
        Type("7");
        Key(c.key, c.mods);
        EXPECT_EQ(Current(), std::make_pair(c.toRow, c.toCol));
        EXPECT_FALSE(grid.IsActive());
        EXPECT_EQ(grid.Value(c.row, c.col), c.stored ? "7" : "old");
        // A stored edit logs two entries, "validate" and "end"; Escape logs neither.
        EXPECT_EQ(grid.log.size(), c.stored ? 2u : 0u);
    }
}

TEST_F(GridTest, ClickingAnotherCellLeavesTheEditedOne) {
    ClickCell(1, 1);
    EXPECT_TRUE(grid.IsActive()); // a click starts the edit
    Type("x");
    ClickCell(3, 2);
    EXPECT_EQ(Current(), std::make_pair(3, 2));
    // The letter replaced "v11" as a whole, although the edit was opened by a click and not by the
    // letter itself.
    EXPECT_EQ(grid.Value(1, 1), "x");
    // The edited cell is finished before the click on the new cell is reported, so a click handler
    // already finds the old cell stored.
    EXPECT_EQ(grid.log, (std::vector<std::string>{"click 1,1", "validate 1,1 x", "end 1,1 x", "click 3,2"}));
}

TEST_F(GridTest, RefusedValueKeepsTheCellCurrentWithTheTypedText) {
    grid.accept = [](const std::string& v) { return v != "bad"; };
    ASSERT_TRUE(grid.SetCurrentCell(2, 2));
    Type("bad");
    Key(Qt::Key_Tab);
    EXPECT_EQ(Current(), std::make_pair(2, 2));
    EXPECT_TRUE(grid.IsActive());
    EXPECT_EQ(grid.ControlValue(), "bad");
    EXPECT_EQ(grid.Value(2, 2), "v22");
    ClickCell(4, 1);
    EXPECT_EQ(Current(), std::make_pair(2, 2));
    EXPECT_FALSE(grid.SetCurrentCell(1, 1));
    Key(Qt::Key_Return);
    EXPECT_EQ(Current(), std::make_pair(2, 2));
    // The four attempts to leave, by Tab, click, call and Return, add one entry each: every one
    // asks for validation again, and the refused click is not reported as a click.
    EXPECT_EQ(grid.log.size(), 4u);
    EXPECT_EQ(std::count(grid.log.begin(), grid.log.end(), std::string("end 2,2 bad")), 0);

    // Corrected, the same key now leaves.
    grid.SetControlValue("");
    // The control was emptied first because letters join the text already there, as those of "bad"
    // did, and "ok" has to stand alone.
    Type("ok");
    Key(Qt::Key_Return);
    EXPECT_EQ(Current(), std::make_pair(3, 2));
    EXPECT_EQ(grid.Value(2, 2), "ok");
    EXPECT_EQ(grid.log.back(), "end 2,2 ok");
}

TEST_F(GridTest, UnchangedCellIsLeftWithoutValidation) {
    ClickCell(1, 1);
    ASSERT_TRUE(grid.IsActive());
    Key(Qt::Key_Tab);
    EXPECT_EQ(Current(), std::make_pair(1, 2));
    // Opening an edit is no change: leaving the cell logs neither a validation nor an end, so a
    // handler that relies on the end must not expect one here.
    EXPECT_EQ(grid.log, (std::vector<std::string>{"click 1,1"}));
}

TEST_F(GridTest, ReadOnlyCellsBecomeCurrentButDoNotEdit) {
    grid.SetReadOnly(2, 2, true);
    ASSERT_TRUE(grid.SetCurrentCell(2, 2));
    // Typing and F2 are both tried, since either would open an edit in a writable cell.
    Type("5");
    Key(Qt::Key_F2);
    EXPECT_FALSE(grid.IsActive());
    EXPECT_EQ(grid.Value(2, 2), "v22");
    EXPECT_EQ(grid.modifies, 0);
}

TEST_F(GridTest, HandledClickDoesNotStartAnEdit) {
    grid.clickHandled = true;
    ClickCell(2, 1);
    // Handling the click holds back the edit only; the cell still becomes the current one.
    EXPECT_EQ(Current(), std::make_pair(2, 1));
    EXPECT_FALSE(grid.IsActive());
    ClickCell(2, 0); // the leading column is clicked but never current
    EXPECT_EQ(Current(), std::make_pair(2, 1));
    EXPECT_EQ(grid.log.back(), "click 2,0");
}

TEST_F(GridTest, ExceptionInANotificationIsReportedAndRefuses) {
    std::vector<std::string> reported;
    // The reporter set here refers to locals of this test, so the previous one must be put back
    // before they go out of scope.
    ExceptionReporter previous = SetExceptionReporter([&](const std::string& where, std::exception_ptr e) {
        reported.push_back(where + ": " + DescribeException(e));
    });
    grid.accept = [](const std::string&) -> bool { throw std::runtime_error("boom"); };
    ASSERT_TRUE(grid.SetCurrentCell(1, 1));
    Type("1");
    Key(Qt::Key_Tab);
    SetExceptionReporter(previous);
    // The exception does not leave the key event. It is reported once under the name of the step,
    // and the validation counts as refused, which keeps cell 1,1 current.
    EXPECT_EQ(reported, (std::vector<std::string>{"validate cell: boom"}));
    EXPECT_EQ(Current(), std::make_pair(1, 1));
}

TEST_F(GridTest, IndexComboPickNotifiesAtOnceAndShowsTheEntryText) {
    grid.SetControl(2, 2, CellControlId::IndexTextList);
    // Entries are separated by line breaks and the cell stores an entry's index from 0 as text, so
    // "0" is shown as "Off" and "2" as "Auto".
    grid.SetChoiceList(2, 2, "Off\nOn\nAuto\n");
    grid.SetValue(2, 2, "0");
    // Model rows count from 0 but column 0 is the leading column, so cell 2,2 of the grid is index
    // 1,2 of the model.
    EXPECT_EQ(grid.model()->index(1, 2).data().toString(), "Off");
    std::vector<std::string> picked;
    grid.onModify = [&](int, int) { picked.push_back(grid.ControlValue()); };

    Click(grid.CellButtonRect(2, 2, 0).center());
    auto* combo = qobject_cast<QComboBox*>(grid.ActiveEditor());
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->view()->isVisible());
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    // Two steps down lead from entry 0 past 1 to 2, and just the picked entry is told, not the one
    // passed on the way.
    EXPECT_EQ(picked, (std::vector<std::string>{"2"}));
    EXPECT_EQ(grid.ControlText(), "Auto");
    Key(Qt::Key_Tab);
    EXPECT_EQ(grid.Value(2, 2), "2");
    EXPECT_EQ(grid.model()->index(1, 2).data().toString(), "Auto");
}

// A name typed into a drop-down list chooses the entry it begins with; its letters join while each
// was typed within the search interval of the one before, by the time it was typed: letters kept
// while the line was busy, handed over after the interval, still join the letter typed before them,
// and letters typed apart start a new name however they are handed over. Closed or open alike; the
// entry is told as Return picks it in the open list, or stores the closed one.
TEST_F(GridTest, ANameTypedIntoADropDownJoinsItsLettersByWhenTheyWereTyped) {
    // The interval belongs to the whole application, so it is saved here and put back at the end.
    // At 150 ms, the gap of 40 lies within it and the one of 400 outside.
    const int interval = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(150);
    struct Case {
        const char* name;
        bool open;
        quint64 gapMs; // between the first letter and the kept ones, as typed
        std::vector<std::string> picked;
    };
    // With a gap of 40 the letters make "Inv" and find Inverted, entry 1. With a gap of 400 "nv"
    // is a new name: n finds Normal, entry 0, and v fits nothing further, so Normal stays.
    const Case cases[] = {
        {"typed together", false, 40, {"1"}},
        {"typed together, open list", true, 40, {"1"}},
        {"typed apart", false, 400, {"0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.SetControl(2, 2, CellControlId::IndexTextList);
        grid.SetChoiceList(2, 2, "Normal\nInverted\nOff\n");
        // Starting from Off, entry 2, makes either expected result a change that is told.
        grid.SetValue(2, 2, "2");
        ASSERT_TRUE(grid.SetCurrentCell(2, 2));
        Key(c.open ? Qt::Key_F4 : Qt::Key_F2);
        auto* combo = qobject_cast<QComboBox*>(grid.ActiveEditor());
        ASSERT_NE(combo, nullptr);
        ASSERT_EQ(combo->view()->isVisible(), c.open);
        QWidget* typedInto = c.open ? combo->view() : KeyTarget();
        std::vector<std::string> picked;
        grid.onModify = [&](int, int) { picked.push_back(grid.ControlValue()); };
        // Builds a key with a stamp of its own, which QTest's key functions do not take here. The
        // events go to postEvent, which takes ownership, so they are created with new and not
        // deleted.
        const auto key = [&](QEvent::Type type, char letter, quint64 stamp) {
            auto* event = new QKeyEvent(type, Qt::Key_A + (std::toupper(letter) - 'A'), Qt::NoModifier,
                                        QString(QChar(letter)));
            event->setTimestamp(stamp);
            return event;
        };
        // The start is arbitrary, only differences count: a gap of 40 stamps the three letters
        // 100000, 100040 and 100070, and one of 400 stamps them 100000, 100400 and 100430.
        const quint64 typed = 100000;
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(typedInto, key(type, 'I', typed));
        // The first letter has to be delivered before the others are posted, or it would be kept
        // along with them.
        QCoreApplication::processEvents();
        // The next letters come while the line is busy, and are handed over after the interval.
        for (char letter : {'n', 'v'})
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(typedInto,
                                            key(type, letter, typed + c.gapMs + (letter == 'v') * 30));
        EXPECT_TRUE(PumpWhileBusy());
        EXPECT_TRUE(HasKeptInput());
        // Sleeps well past the 150 ms interval, so letters joined by the time of delivery would
        // fall apart and only their stamps can hold the name together.
        QThread::msleep(250);
        // Waits about a second at most, so input that is never handed over fails the checks below
        // instead of hanging the test.
        for (int i = 0; i < 200 && HasKeptInput(); ++i)
            QTest::qWait(5);
        if (c.open) {
            // In the open list the letters move just the highlight; the entry is taken by the
            // Return sent to the list.
            EXPECT_EQ(combo->view()->currentIndex().row(), 1);
            QTest::keyClick(combo->view(), Qt::Key_Return);
        } else {
            Key(Qt::Key_Return);
        }
        EXPECT_EQ(picked, c.picked);
        grid.onModify = nullptr;
        // Ends an edit the round may have left open, so the next one starts from a plain cell.
        Key(Qt::Key_Escape);
    }
    QApplication::setKeyboardInputInterval(interval);
}

TEST_F(GridTest, TabAndEscapeInAnOpenDropDown) {
    grid.SetControl(2, 2, CellControlId::IndexTextList);
    grid.SetChoiceList(2, 2, "Off\nOn\nAuto\n");
    grid.SetValue(2, 2, "0");
    ASSERT_TRUE(grid.SetCurrentCell(2, 2));

    Key(Qt::Key_F4);
    auto* combo = qobject_cast<QComboBox*>(grid.ActiveEditor());
    ASSERT_TRUE(combo && combo->view()->isVisible());
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_EQ(grid.ControlValue(), "0"); // not taken

    // Escape closed the list but not the edit, so the same combo is still the active editor and
    // Alt+Down opens its list again.
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(combo->view()->isVisible());
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Tab);
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_EQ(Current(), std::make_pair(2, 3)); // taken, and the Tab moved on
    EXPECT_EQ(grid.Value(2, 2), "1");
}

namespace {

// Lists whose entries share their first letters, as the drives' option lists do.
const char* const kModes = "Analog Current Input\nAnalog Velocity Input\nPreset Current\nPreset Velocity\n"
                           "Follower: Auxiliary Encoder\nFollower: Step/Direction\n";
// The first two entries differ only after the slash, so the search has to treat the slash as part
// of the name and read on.
const char* const kPairedModes = "Preset Velocity/None\nPreset Velocity/Follower\nAnalog Velocity/None\n";

// A key as the system gives it, typed at a time of its own.
QKeyEvent* StampedKey(QEvent::Type type, QChar letter, quint64 stamp) {
    // Qt's key codes for these characters equal their upper-case Latin codes, so 'p' becomes
    // Key_P, and a space or a colon stands for itself. The caller owns the event until it is
    // posted.
    auto* key = new QKeyEvent(type, letter.toUpper().unicode(), Qt::NoModifier, QString(letter));
    key->setTimestamp(stamp);
    return key;
}

} // namespace

// A whole entry name typed into a list cell chooses that entry, spaces and all, and Return writes
// it: from a cell not yet edited (its first key opens the edit), into the closed list, and into the
// open one. The closed list tells the grid once, as Return stores it, so none of the entries the
// name passed on its way is written, nor the entry the cell already holds.
TEST_F(GridTest, AWholeNameTypedIntoAListCellIsTheEntryReturnWrites) {
    // start and entry are indices as the cell stores them, and typed is the text sent letter by
    // letter.
    struct Case {
        const char* choices;
        const char* start;
        const char* typed;
        const char* entry;
    };
    // Most cases begin on an entry that shares its first word with the target or lies apart from
    // it, so partial matches are passed on the way. For "pp" from entry 0, the first p finds entry
    // 2 and the second goes on to 3. The lower-case name shows that case does not matter.
    const Case cases[] = {
        {kModes, "0", "Analog Velocity Input", "1"},
        {kModes, "1", "Analog Current Input", "0"},
        {kModes, "2", "Preset Velocity", "3"},
        {kModes, "3", "Preset Current", "2"},
        {kModes, "0", "Follower: Step/Direction", "5"},
        {kModes, "5", "follower: auxiliary encoder", "4"},
        {kModes, "1", "Analog Velocity Input", "1"},
        {kModes, "0", "pp", "3"}, // the same letter again steps to the next entry with it
        {kPairedModes, "0", "Preset Velocity/Follower", "1"},
        {kPairedModes, "1", "Preset Velocity/None", "0"},
    };
    enum class Road { FromTheCell, Closed, Open };
    for (Road road : {Road::FromTheCell, Road::Closed, Road::Open}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(Format("road %d, from %s typed \"%s\"", static_cast<int>(road), c.start, c.typed));
            grid.SetControl(2, 2, CellControlId::IndexTextList);
            grid.SetChoiceList(2, 2, c.choices);
            grid.SetValue(2, 2, c.start);
            ASSERT_TRUE(grid.SetCurrentCell(2, 2));
            if (road != Road::FromTheCell)
                Key(road == Road::Open ? Qt::Key_F4 : Qt::Key_F2);
            std::vector<std::string> told;
            grid.onModify = [&](int, int) { told.push_back(grid.ControlValue()); };
            if (road == Road::Open) {
                auto* combo = qobject_cast<QComboBox*>(grid.ActiveEditor());
                ASSERT_TRUE(combo && combo->view()->isVisible());
                QTest::keyClicks(combo->view(), c.typed);
                EXPECT_TRUE(told.empty());
                QTest::keyClick(combo->view(), Qt::Key_Return);
                EXPECT_FALSE(combo->view()->isVisible());
                EXPECT_EQ(told, std::vector<std::string>{c.entry}); // a pick is told at once
                // Emptied so that the check at the end of the round sees only what the Return in
                // the cell adds, which should be nothing.
                told.clear();
            } else {
                Type(c.typed);
                EXPECT_TRUE(grid.IsActive());
                // The closed list already shows the matching entry here, but the grid has not been
                // told of it.
                EXPECT_TRUE(told.empty());
            }
            // Turns the index back into its text: entry "3" of kModes is "Preset Velocity".
            EXPECT_EQ(grid.ControlText(), ComboControl::SplitChoices(c.choices)[std::stoul(c.entry)]);
            Key(Qt::Key_Return);
            EXPECT_EQ(Current(), std::make_pair(3, 2));
            EXPECT_EQ(grid.Value(2, 2), c.entry);
            const bool changed = std::string(c.start) != c.entry;
            // Nothing is expected after an open list, whose pick was checked above, nor when the
            // name is that of the starting entry. Going from "0" to "1" in a closed list expects a
            // single "1".
            EXPECT_EQ(told, road == Road::Open || !changed ? std::vector<std::string>{}
                                                           : std::vector<std::string>{c.entry});
            grid.onModify = nullptr;
        }
    }
}

// A key typed longer than the search interval after the one before starts a new name; one within
// it goes on with the name, by when the keys were typed. Escape leaves the cell as it was.
TEST_F(GridTest, APauseLongerThanTheSearchIntervalStartsANewName) {
    // The pauses are set relative to the interval in force, so the test does not depend on the
    // platform's setting: an interval of 400 gives pauses of 450 and 350.
    const quint64 interval = static_cast<quint64>(QApplication::keyboardInputInterval());
    struct Case {
        const char* name;
        quint64 pause;
        const char* entry; // after "Pre", the pause, "Fol"
    };
    // After the long pause "Fol" is searched alone and finds Follower: Auxiliary Encoder, entry 4.
    // After the short one the search stays on Preset Current, entry 2, where "Pre" had led.
    const Case cases[] = {
        {"a pause past the interval", interval + 50, "4"},
        {"a pause within the interval", interval - 50, "2"}, // "PreFol" begins no entry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.SetControl(2, 2, CellControlId::IndexTextList);
        grid.SetChoiceList(2, 2, kModes);
        grid.SetValue(2, 2, "0");
        ASSERT_TRUE(grid.SetCurrentCell(2, 2));
        quint64 stamp = 500000;
        for (const char* part : {"Pre", "Fol"}) {
            for (const char* p = part; *p; ++p, stamp += 20)
                for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                    // sendEvent delivers at once and does not take ownership, hence the
                    // unique_ptr. No real time needs to pass, since the stamp alone decides.
                    std::unique_ptr<QKeyEvent> key(StampedKey(type, QChar(*p), stamp));
                    QApplication::sendEvent(KeyTarget(), key.get());
                }
            if (std::string(part) == "Pre") {
                EXPECT_EQ(grid.ControlText(), "Preset Current");
            }
            // The letter loop has already added 20 after the last letter, so it is taken off
            // again. With a pause of 450, "e" is stamped 500040 and "F" 500490, exactly the pause
            // later.
            stamp += c.pause - 20;
        }
        Key(Qt::Key_Return);
        EXPECT_EQ(grid.Value(2, 2), c.entry);
    }
    grid.SetValue(2, 2, "0");
    ASSERT_TRUE(grid.SetCurrentCell(2, 2));
    // These letters move the control to a Preset entry, and Escape has to drop that again.
    Type("Preset");
    Key(Qt::Key_Escape);
    EXPECT_FALSE(grid.IsActive());
    EXPECT_EQ(grid.Value(2, 2), "0");
}

// Keys typed while the line is busy are kept and handed over in order once it is free, the
// name's letters, the space between its words and Return alike: the name chooses its entry, and
// only then Return writes it. Into a cell not yet edited (the first kept key opens the edit) and
// into an open list, whose frame is asked for Return as a shortcut at once, before the kept letters.
TEST_F(GridTest, ANameAndReturnKeptWhileTheLineIsBusyWriteTheNamedEntry) {
    const int interval = QApplication::keyboardInputInterval();
    for (bool open : {false, true}) {
        SCOPED_TRACE(open ? "open list" : "cell not yet edited");
        grid.SetControl(2, 2, CellControlId::IndexTextList);
        grid.SetChoiceList(2, 2, kModes);
        grid.SetValue(2, 2, "3");
        ASSERT_TRUE(grid.SetCurrentCell(2, 2));
        QComboBox* combo = nullptr;
        if (open) {
            Key(Qt::Key_F4);
            combo = qobject_cast<QComboBox*>(grid.ActiveEditor());
            ASSERT_TRUE(combo && combo->view()->isVisible());
        }
        std::vector<std::string> told;
        grid.onModify = [&](int, int) { told.push_back(grid.ControlValue()); };
        // Keys go to the native window, as those of the system do, and Qt finds the widget for
        // them. An open list is a window of its own, so it needs its own handle.
        QWindow* native = open ? combo->view()->window()->windowHandle() : grid.windowHandle();
        ASSERT_NE(native, nullptr);
        // Press and release each add 30, so two letters are pressed 60 ms apart. That has to stay
        // within the search interval for them to join into one name.
        quint64 stamp = 700000;
        for (QChar letter : QStringLiteral("Preset Current"))
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(native, StampedKey(type, letter, stamp += 30));
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            auto* key = new QKeyEvent(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            key->setTimestamp(stamp += 30);
            QCoreApplication::postEvent(native, key);
        }
        EXPECT_TRUE(PumpWhileBusy());
        EXPECT_TRUE(HasKeptInput());
        if (open) {
            // Asks the list's frame about Return while the letters are still kept. If the frame
            // took it now, the list would close before the name had chosen its entry.
            QKeyEvent shortcut(QEvent::ShortcutOverride, Qt::Key_Return, Qt::NoModifier,
                               QStringLiteral("\r"));
            QApplication::sendEvent(combo->view(), &shortcut);
            EXPECT_TRUE(combo->view()->isVisible());
        }
        EXPECT_TRUE(told.empty());
        // Handed over later than the interval: the letters still join by when they were typed.
        QThread::msleep(static_cast<unsigned long>(interval) + 100);
        EXPECT_TRUE(RunEventsUntil([] { return !HasKeptInput(); }, std::chrono::seconds(5)));
        // One more round for events that handling the last kept key may have posted.
        QCoreApplication::processEvents();
        EXPECT_EQ(told, std::vector<std::string>{"2"});
        if (open) {
            EXPECT_FALSE(combo->view()->isVisible());
            // In the open list the kept Return only picked the entry, so a second one is needed to
            // store it and move on. For the closed cell the kept Return did both.
            Key(Qt::Key_Return);
        }
        EXPECT_EQ(grid.Value(2, 2), "2");
        EXPECT_EQ(Current(), std::make_pair(3, 2));
        grid.onModify = nullptr;
    }
}

TEST_F(GridTest, TextComboSelectsTheEntryThatBeginsWithTheText) {
    ComboControl combo(ComboControl::Plain);
    ComboControl byIndex(ComboControl::ZeroBased | ComboControl::ShowText);
    std::vector<std::string> entries{"Alpha", "Beta", "Bravo"};
    EXPECT_EQ(combo.EntryToSelect(entries, "Bravo", true), 2);
    // Beta and Bravo both begin with "B"; the first in the list wins. Text that begins no entry
    // gives -1.
    EXPECT_EQ(combo.EntryToSelect(entries, "B", true), 1);
    EXPECT_EQ(combo.EntryToSelect(entries, "X", true), -1);
    // For a control that stores indices, the last argument tells how to read the text: false takes
    // "2" as an index, true looks "Beta" up among the entries.
    EXPECT_EQ(byIndex.EntryToSelect(entries, "2", false), 2);
    EXPECT_EQ(byIndex.EntryToSelect(entries, "Beta", true), 1);
}

TEST_F(GridTest, CheckListTickWritesTheCellAtOnce) {
    grid.SetControl(3, 2, CellControlId::CheckList);
    grid.SetChoiceList(3, 2, "Unassigned\nA\nB\nC\n");
    grid.SetValue(3, 2, "0");
    EXPECT_EQ(grid.model()->index(2, 2).data().toString(), "Unassigned");
    std::vector<std::string> seen;
    grid.onModify = [&](int r, int c) {
        // Reads the cell and not the control, which shows that a tick is stored before the
        // notification comes. The choices are then replaced while the list is open, and the list
        // has to survive that.
        seen.push_back(grid.Value(r, c));
        grid.SetChoiceList(r, c, grid.Value(r, c) == "0" ? "Unassigned\nA\nB\nC\n" : "Some\nA\nB\nC\n");
    };

    Click(grid.CellButtonRect(3, 2, 0).center());
    ASSERT_TRUE(grid.IsActive());
    auto* control = static_cast<CheckListControl*>(grid.Control(CellControlId::CheckList));
    QListWidget* list = control->Popup();
    ASSERT_TRUE(list && list->isVisible());
    // The first choice is just the text shown in the cell, so four choices give three items to
    // tick.
    ASSERT_EQ(list->count(), 3);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    // The value is a sum of bits, one for each item from the first: B is the second item and gives
    // 2, and C then adds 4, which makes 6.
    EXPECT_EQ(grid.Value(3, 2), "2");
    EXPECT_EQ(grid.ControlText(), "Some");
    list->setCurrentRow(2);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(grid.Value(3, 2), "6");
    EXPECT_EQ(list->item(2)->checkState(), Qt::Checked);
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(Current(), std::make_pair(3, 3));
    EXPECT_EQ(seen, (std::vector<std::string>{"2", "6"}));
    EXPECT_EQ(grid.Value(3, 2), "6");
    // The ticks were stored without validation. Leaving the cell validates and ends once, with the
    // final value.
    EXPECT_EQ(grid.log, (std::vector<std::string>{"click 3,2", "validate 3,2 6", "end 3,2 6"}));
}

TEST_F(GridTest, SpinArrowStartsTheEditStepsAndNotifies) {
    // The grid takes over the control here, and the number becomes the id that cells use to refer
    // to it.
    grid.RegisterControl(19700, std::make_unique<SpinEditControl>());
    grid.SetControl(4, 2, 19700);
    grid.SetValue(4, 2, "9");
    grid.SetUserAttribute(4, 2, CellAttribute::SpinMinimum, "0");
    grid.SetUserAttribute(4, 2, CellAttribute::SpinMaximum, "10");

    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, grid.CellButtonRect(4, 2, 0).center());
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, grid.CellButtonRect(4, 2, 0).center());
    EXPECT_EQ(Current(), std::make_pair(4, 2));
    ASSERT_TRUE(grid.IsActive());
    EXPECT_TRUE(grid.IsModified());
    // The press on the painted arrow both opened the edit and made the first step, from 9 to 10.
    EXPECT_EQ(grid.ControlValue(), "10");
    EXPECT_EQ(grid.log, (std::vector<std::string>{"button 4,2", "click 4,2"}));

    // Once the edit is open, the arrow is a real button inside the editor and no longer just
    // painted on the grid, so it is looked up by its object name.
    auto* up = grid.ActiveEditor()->findChild<QToolButton*>("up");
    ASSERT_NE(up, nullptr);
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(grid.ControlValue(), "10"); // stays at the maximum
    // Set while the edit is open, and it takes effect on the very next step: up from the maximum
    // of 10 goes round to 0.
    grid.SetUserAttribute(4, 2, CellAttribute::SpinWrap, "1");
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(grid.ControlValue(), "0");
    Key(Qt::Key_Return);
    EXPECT_EQ(grid.Value(4, 2), "0");
}

TEST_F(GridTest, SpinStepRules) {
    SpinEditControl spin;
    CellStyle style;
    EXPECT_EQ(spin.Step("2.5", true, style), "3.5");
    // Empty text counts as 0 when no start is set, so one step down gives -1.
    EXPECT_EQ(spin.Step("", false, style), "-1");
    style.attributes = {{CellAttribute::SpinMinimum, "0"},
                        {CellAttribute::SpinMaximum, "10"},
                        {CellAttribute::SpinStart, "5"}};
    // With a start of 5, empty text steps from there to 6.
    EXPECT_EQ(spin.Step("", true, style), "6");
    EXPECT_EQ(spin.Step("0", false, style), "0");
    // One step up from -3 would be -2, still below the minimum, so the result is raised to 0.
    EXPECT_EQ(spin.Step("-3", true, style), "0");
    style.attributes[CellAttribute::SpinWrap] = "1";
    EXPECT_EQ(spin.Step("0", false, style), "10");
}

TEST_F(GridTest, PushButtonCellNotifiesOnClickAndSpace) {
    grid.SetControl(5, 1, CellControlId::PushButton);
    grid.SetValue(5, 1, "Run");
    ClickCell(5, 1);
    EXPECT_FALSE(grid.IsActive());
    EXPECT_EQ(grid.log, (std::vector<std::string>{"click 5,1", "button 5,1"}));
    Key(Qt::Key_Space);
    EXPECT_EQ(grid.log.back(), "button 5,1");
    // The click logged two entries and Space one more, a "button" without a "click".
    EXPECT_EQ(grid.log.size(), 3u);
}

TEST_F(GridTest, PushButtonCaptionKeepsItsCellsTextColour) {
    // Counts the pixels of the caption's colour in a painted button.
    const auto captionPixels = [](const CellStyle& style) {
        QImage image(120, 24, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        const QPalette palette = QApplication::palette();
        QFont font = QApplication::font();
        font.setPixelSize(16);
        PushButtonControl().Paint({&painter, image.rect(), &style, &palette, font});
        // The painter has to finish before the image is read.
        painter.end();
        int count = 0;
        // Counts pure red only; the smoothed edges of letters blend with the background and are
        // not counted. Wide letters at 16 pixels leave enough solid pixels for the limit below.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) == qRgb(255, 0, 0);
        return count;
    };
    CellStyle style;
    style.value = "WWWW";
    // With the default colour the button has no red pixel at all, so those found afterwards must
    // come from the caption.
    EXPECT_EQ(captionPixels(style), 0);
    style.textColour = Colour::Rgb(255, 0, 0);
    EXPECT_GT(captionPixels(style), 10);
}

TEST_F(GridTest, NavigationSkipsHiddenRowsAndEntersCoveredCellsAtTheirStart) {
    grid.SetRowHeight(2, 0);
    grid.SetCovered(3, 1, 3, 3);
    int r = 1, c = 2;
    // From 1,2 the way down skips row 2, which has no height, and meets the covered range 3,1 to
    // 3,3. The position becomes the start of that range, so the column changes from 2 to 1.
    ASSERT_TRUE(grid.FindNextCell(Direction::Down, r, c));
    EXPECT_EQ(std::make_pair(r, c), std::make_pair(3, 1));
    // The range reaches the last column, so there is no cell to its right. The position stays as
    // it was, and the next step down goes on from 3,1.
    EXPECT_FALSE(grid.FindNextCell(Direction::Right, r, c));
    ASSERT_TRUE(grid.FindNextCell(Direction::Down, r, c));
    EXPECT_EQ(std::make_pair(r, c), std::make_pair(4, 1));
    EXPECT_TRUE(grid.CellRect(2, 1).isEmpty());
    EXPECT_EQ(grid.CellRect(3, 2), grid.CellRect(3, 1)); // one rectangle for the covered range
    int top, left, bottom, right;
    grid.CoveredRange(3, 3, top, left, bottom, right);
    EXPECT_EQ(std::vector<int>({top, left, bottom, right}), std::vector<int>({3, 1, 3, 3}));
    grid.SetRowHeight(2, 20);
    EXPECT_FALSE(grid.CellRect(2, 1).isEmpty());
}

// Covering changes only the spans it touches; what the view spans always matches the store, and a
// later change of the grid's size keeps the covers.
TEST_F(GridTest, CoversReplaceWhatTheyOverlapAndKeepTheViewsSpansInStep) {
    // Reads the spans from the table view itself, whose rows count from 0, and not from the grid's
    // own record of covers.
    const auto span = [&](int row, int col) {
        return std::make_pair(grid.rowSpan(row - 1, col), grid.columnSpan(row - 1, col));
    };
    // Covering must not cost a layout of the whole table, so the number of passes is noted here
    // and compared after the four calls.
    const int passes = grid.LayoutPasses();
    grid.SetCovered(2, 1, 3, 3);
    grid.SetCovered(5, 1, 5, 2);
    EXPECT_EQ(span(2, 1), std::make_pair(2, 3));
    EXPECT_EQ(span(5, 1), std::make_pair(1, 2));
    // Overlapping the first range drops it whole; the other stays.
    grid.SetCovered(3, 2, 4, 2);
    EXPECT_EQ(span(2, 1), std::make_pair(1, 1));
    EXPECT_EQ(span(3, 2), std::make_pair(2, 1));
    EXPECT_EQ(span(5, 1), std::make_pair(1, 2));
    int top, left, bottom, right;
    grid.CoveredRange(2, 3, top, left, bottom, right);
    // A cell outside any cover is reported as a range of just itself. The cell 2,3 was part of the
    // first range, which is now gone.
    EXPECT_EQ(std::vector<int>({top, left, bottom, right}), std::vector<int>({2, 3, 2, 3}));
    // The same cell twice uncovers.
    grid.SetCovered(3, 2, 3, 2);
    EXPECT_EQ(span(3, 2), std::make_pair(1, 1));
    EXPECT_EQ(grid.LayoutPasses(), passes);

    // After a change of size the view has to show the remaining cover again, and must not bring
    // back the one that was removed.
    grid.SetRowCount(grid.RowCount() + 1);
    EXPECT_EQ(span(5, 1), std::make_pair(1, 2));
    EXPECT_EQ(span(3, 2), std::make_pair(1, 1));
}

TEST_F(GridTest, MovedRowsTakeTheirCellsAndHeights) {
    grid.SetRowHeight(3, 33);
    ASSERT_TRUE(grid.SetCurrentCell(2, 1));
    // Moves rows 2 to 3 so that the first of them becomes row 4. Rows 4 and 5 close up to 2 and 3,
    // the height of 33 goes along from row 3 to 5, and the current cell from row 2 to 4.
    ASSERT_TRUE(grid.MoveRows(2, 3, 4));
    std::vector<std::string> order;
    for (int r = 1; r <= 5; ++r)
        order.push_back(grid.Value(r, 1));
    EXPECT_EQ(order, (std::vector<std::string>{"v11", "v41", "v51", "v21", "v31"}));
    EXPECT_EQ(grid.RowHeight(5), 33);
    EXPECT_EQ(Current(), std::make_pair(4, 1));
    // Refused, as two rows starting at 5 would need a row 6. The next call is refused because its
    // last row lies before its first.
    EXPECT_FALSE(grid.MoveRows(4, 5, 5));
    EXPECT_FALSE(grid.MoveRows(3, 2, 1));
}

TEST_F(GridTest, FittedRowHeightFollowsWrappedCoveredText) {
    grid.SetCovered(1, 1, 1, 3);
    grid.SetWordWrap(1, 1, true);
    // The spaces at 50, 100 and 150 replace letters and split the text into four words, which
    // gives it places to wrap.
    grid.SetValue(1, 1, std::string(200, 'w').replace(50, 1, " ").replace(100, 1, " ").replace(150, 1, " "));
    grid.FitRowHeight(1);
    int wrapped = grid.RowHeight(1);
    grid.SetValue(1, 1, "short");
    grid.FitRowHeight(1);
    // Compares two fitted heights of the same row, so the test does not depend on the size of the
    // font.
    EXPECT_GT(wrapped, grid.RowHeight(1));
    // Row 0 holds the column titles, and these count for the fitted width as well.
    grid.SetValue(0, 2, "A rather long column title");
    grid.FitColWidth(2);
    EXPECT_GT(grid.ColWidth(2), 110);
}

TEST_F(GridTest, FittedColumnOfAPushButtonFollowsItsCaption) {
    grid.SetControl(1, 1, CellControlId::PushButton);
    grid.SetValue(1, 1, "Reset");
    grid.SetValue(2, 1, "Position Gain");
    grid.FitColWidth(1);
    int width = grid.ColWidth(1);
    // The longest text of the column sets the lower limit, though it stands below the button. The
    // upper limit shows that the button cell does not widen the column much further.
    EXPECT_GE(width, QFontMetrics(grid.font()).horizontalAdvance("Position Gain"));
    EXPECT_LT(width, 200);
}

TEST_F(GridTest, EveryStandardControlDrawsAndTheBrowseButtonNotifies) {
    // Row r gets the id at r - 1, so row 4 holds the BrowseEdit and row 5 the IndexList checked
    // below. The eight ids need more rows than the fixture's five.
    const int ids[] = {CellControlId::Static,    CellControlId::PushButton,
                       CellControlId::TextCombo, CellControlId::BrowseEdit,
                       CellControlId::IndexList, CellControlId::Progress,
                       CellControlId::CheckList, 19700};
    grid.RegisterControl(19700, std::make_unique<SpinEditControl>());
    grid.SetRowCount(8);
    for (int r = 1; r <= 8; ++r) {
        grid.SetControl(r, 1, ids[r - 1]);
        grid.SetChoiceList(r, 1, "One\nTwo\n");
        grid.SetValue(r, 1, "1");
    }
    grid.SetUserAttribute(6, 1, CellAttribute::ProgressCaption, "%ld %%");
    grid.SetValue(7, 2, "#BMP(4711)"); // an unknown bitmap draws as text
    // Grabbing the grid makes it paint its cells, so a control that fails to draw would show up
    // here.
    EXPECT_FALSE(grid.grab().isNull());
    EXPECT_EQ(grid.model()->index(4, 1).data().toString(), "Two");

    ClickCell(4, 1);
    ASSERT_TRUE(grid.IsActive());
    auto* browse = grid.ActiveEditor()->findChild<QToolButton*>();
    ASSERT_NE(browse, nullptr);
    QTest::mouseClick(browse, Qt::LeftButton);
    EXPECT_EQ(grid.log.back(), "button 4,1");
    // Paints once more with an editor open.
    EXPECT_FALSE(grid.grab().isNull());
}

TEST_F(GridTest, TextComboTakesTypedText) {
    grid.SetControl(1, 2, CellControlId::TextCombo);
    grid.SetChoiceList(1, 2, "Normal\nFast\n");
    grid.SetValue(1, 2, "Normal");
    ASSERT_TRUE(grid.SetCurrentCell(1, 2));
    Type("Fa");
    EXPECT_EQ(grid.ControlValue(), "Fa");
    Key(Qt::Key_Return);
    // The text is stored as typed and not completed to "Fast", although that entry begins with it.
    EXPECT_EQ(grid.Value(1, 2), "Fa");
    EXPECT_EQ(grid.log.front(), "validate 1,2 Fa");
}

} // namespace

} // namespace unit_GridTest
