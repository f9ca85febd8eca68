/*
 * Exercises the properties grid with fake rows that record what the grid asks of them. Make builds
 * a grid and fills its row list, UpdateRows lays the rows out and initializes them, and Tick
 * stands in for the idle controller by calling OnUpdate directly. The rows write their events and
 * read passes into two shared vectors, which the fixture empties before each test, so order across
 * rows can be compared. The tests cover layout and column widths, refresh order, validation on
 * leaving a cell, keyboard moves, row moves and focus between panes.
 */
#include "support/ModalScript.h"
#include "support/ui/UiTestApp.h"

#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRIdleController.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/ZRGridRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "platform/ui/CellStyle.h"
#include "platform/ui/CommandIds.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace unit_ZRPropertiesGridTest {

using namespace platform::ui::ids;

namespace {

using platform::ui::CellControlId::Edit;
using platform::ui::CellControlId::Static;

// What the fake rows saw, shared by all rows of a test: "name:event".
std::vector<std::string> g_log;
// The read pass each row's set-up and refresh ran in.
std::vector<uint64_t> g_passes;

// A row with a name and an edit cell; validation refuses "bad"; counts what the grid asks of it.
class FakeRow : public ZRGridRow {
public:
    // The counter is optional and belongs to the test; it must outlive the row, whose destructor
    // adds one to it.
    explicit FakeRow(std::string name, int* deleted = nullptr)
        : m_name(std::move(name)), m_deleted(deleted) {}
    ~FakeRow() override {
        if (m_deleted)
            ++*m_deleted;
    }

    void Initialize(platform::ui::Grid* grid) override {
        // The base call comes first, as it ties the row to the grid that SetRow reaches later
        // through GetGrid.
        ZRGridRow::Initialize(grid);
        ++initializeCalls;
        g_passes.push_back(ZRStorage::CurrentReadPass());
    }
    void SetRow(int row) override {
        ZRGridRow::SetRow(row);
        // A row without a place in the grid has no cells to write.
        if (!IsPlaced())
            return;
        GetGrid()->SetControl(row, 1, Static);
        GetGrid()->SetValue(row, 1, m_name);
        GetGrid()->SetControl(row, 2, Edit);
        GetGrid()->SetValue(row, 2, value);
    }
    void Refresh(bool force) override {
        // Logged before the throw, so a refresh that fails still appears in the log. The "!" marks
        // a forced one.
        g_log.push_back(m_name + (force ? ":refresh!" : ":refresh"));
        g_passes.push_back(ZRStorage::CurrentReadPass());
        if (throwOnRefresh)
            throw ZRError(5, "link lost");
    }
    void Backup() override { g_log.push_back(m_name + ":backup"); }
    void Revert() override { g_log.push_back(m_name + ":revert"); }
    bool Validate(const std::string& text) override {
        validated.push_back(text);
        return text != "bad";
    }
    void OnEndEditing(int column) override {
        // Reads the cell when editing ends, so the log shows the text that was accepted:
        // "r1:end2=42" is row r1, column 2, text 42.
        g_log.push_back(m_name + ":end" + std::to_string(column) + "=" + GetCellValue(column));
    }
    void OnModifyCell(int column) override { g_log.push_back(m_name + ":modify" + std::to_string(column)); }

    std::string value = "1";
    bool throwOnRefresh = false;
    int initializeCalls = 0;
    std::vector<std::string> validated;

private:
    std::string m_name;
    int* m_deleted;
};

// One message serves all ticks; OnUpdate gets its address.
ZRUpdate g_tick(ZRUpdate::IdleTick);

class PropertiesGrid : public testing::Test {
protected:
    PropertiesGrid() {
        // Both vectors are global and would otherwise carry the events of the test before.
        g_log.clear();
        g_passes.clear();
    }

    void Make(int rows, bool offLine = true) {
        // Replaces a grid left from an earlier call. Rows added here are only in the list; they
        // get their numbers and cells with the next UpdateRows. Off line is the default, so the
        // idle controller does not add refreshes to those a test asks for with Tick.
        grid = std::make_unique<ZRPropertiesGrid>();
        grid->SetOffLine(offLine);
        grid->SetTitle("Parameter");
        grid->OnInitialUpdate();
        for (int i = 1; i <= rows; ++i)
            Add(new FakeRow("r" + std::to_string(i)));
    }
    FakeRow* Add(FakeRow* row) {
        // The list takes ownership; the pointer returned is good for as long as the grid keeps the
        // row.
        grid->GetRows().emplace_back(row);
        return row;
    }
    // Counts from 1, as row 0 is the header.
    FakeRow* Row(int n) { return static_cast<FakeRow*>(grid->RowAt(n)); }
    void Show(int height = 300) {
        grid->resize(400, height);
        ASSERT_TRUE(ShowActive(*grid));
    }
    // Picks the entries that contain the text, in the order they were logged. "refresh" matches
    // plain and forced refreshes alike.
    std::vector<std::string> Log(const std::string& event) {
        std::vector<std::string> out;
        for (const std::string& e : g_log)
            if (e.find(event) != std::string::npos)
                out.push_back(e);
        return out;
    }
    void Tick() { grid->OnUpdate(ZRIdleController::Instance(), &g_tick); }
    // Keys must go to the widget that really takes the focus; an editor that wraps a line edit
    // names it as its focus proxy. Null while no cell is being edited.
    QWidget* Editor() {
        QWidget* editor = grid->ActiveEditor();
        return editor && editor->focusProxy() ? editor->focusProxy() : editor;
    }
    // Types over the value cell of a row.
    void Type(int row, const char* text) {
        // A failed assertion in this helper leaves the helper, not the test that called it.
        ASSERT_TRUE(grid->SetCurrentCell(row, 2));
        ASSERT_TRUE(grid->ActivateCurrentCell());
        auto* line = qobject_cast<QLineEdit*>(Editor());
        ASSERT_TRUE(line);
        line->selectAll();
        QTest::keyClicks(line, text);
    }

    std::unique_ptr<ZRPropertiesGrid> grid;
};

} // namespace

TEST_F(PropertiesGrid, LayoutWritesTheHeaderNumbersTheRowsAndInitializesEachOnce) {
    Make(3);
    // Laid out twice on purpose: the second pass must renumber the same rows without initializing
    // them again.
    grid->UpdateRows();
    grid->UpdateRows();
    EXPECT_EQ(grid->ColCount(), 3);
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->Value(0, 1), "Parameter");
    EXPECT_EQ(grid->Value(0, 2), "Value");
    EXPECT_EQ(grid->Value(0, 3), "Units");
    for (int c = 0; c <= 3; ++c)
        EXPECT_TRUE(grid->IsReadOnly(0, c));
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(Row(n)->GetRow(), n);
        EXPECT_EQ(Row(n)->initializeCalls, 1);
        EXPECT_EQ(grid->Value(n, 1), "r" + std::to_string(n));
    }
    EXPECT_GE(grid->ColWidth(2), 72);
    EXPECT_EQ(grid->DefaultRowHeight(), 18);
}

// A wide window is filled by the name and value columns on the screen, while the widths the
// contents need (which the window's panes share out by) stay as fitted.
TEST_F(PropertiesGrid, ColumnsFillTheWidthButNeverShrinkBelowTheirContents) {
    Make(3);
    grid->resize(120, 300);
    grid->UpdateRows();
    ASSERT_TRUE(ShowActive(*grid));
    // The widths the contents need, taken while the window is narrow; the checks below compare
    // against them.
    std::array<int, 4> fitted{};
    for (int c = 0; c <= 3; ++c)
        fitted[size_t(c)] = grid->ColWidth(c);
    auto shown = [&] {
        int sum = 0;
        for (int c = 0; c <= 3; ++c)
            sum += grid->ShownColWidth(c);
        return sum;
    };
    // Without this the last check would prove nothing: the columns must overflow at 120 for them
    // to show their fitted widths there again.
    ASSERT_GT(shown(), grid->viewport()->width()) << "the narrow window must be too narrow";

    for (int width : {900, 1400}) {
        grid->resize(width, 300);
        QApplication::processEvents();
        // The shown widths add up to the viewport exactly. Columns 1 and 2 share the surplus,
        // column 3 keeps its fitted width, and ColWidth does not follow the stretching.
        EXPECT_EQ(shown(), grid->viewport()->width()) << width;
        EXPECT_GT(grid->ShownColWidth(1), fitted[1]) << width;
        EXPECT_GT(grid->ShownColWidth(2), fitted[2]) << width;
        EXPECT_EQ(grid->ShownColWidth(3), fitted[3]) << width;
        for (int c = 0; c <= 3; ++c)
            EXPECT_EQ(grid->ColWidth(c), fitted[size_t(c)]) << width << " column " << c;
    }
    // Rows laid out again in a wide window fill it at once.
    grid->UpdateRows();
    EXPECT_EQ(shown(), grid->viewport()->width());
    grid->resize(120, 300);
    QApplication::processEvents();
    for (int c = 0; c <= 3; ++c)
        EXPECT_EQ(grid->ShownColWidth(c), fitted[size_t(c)]) << c;
}

TEST_F(PropertiesGrid, BackupRevertAndFormatBaseReachEveryRowInOrder) {
    Make(2);
    grid->UpdateRows();
    grid->Backup();
    grid->Revert();
    // A new base changes the text of the values, so it forces a refresh on the rows, logged as
    // ":refresh!".
    grid->SetFormatBase(2);
    EXPECT_EQ(grid->GetFormatBase(), 2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r1:backup", "r2:backup", "r1:revert", "r2:revert",
                                               "r1:refresh!", "r2:refresh!"}));
}

TEST_F(PropertiesGrid, OnlyOnLineGridsObserveTheIdleTickAndDestructionDeletesTheRows) {
    auto observes = [](ZRPropertiesGrid* g) {
        // Looks for the address only and does not touch the grid, so it can also be asked about
        // one already deleted.
        const auto& list = ZRIdleController::Instance()->GetObservers();
        return std::find(list.begin(), list.end(), g) != list.end();
    };
    int deleted = 0;
    Make(0, false);
    Add(new FakeRow("a", &deleted));
    Add(new FakeRow("b", &deleted));
    EXPECT_TRUE(observes(grid.get()));
    // Going off line takes the grid out of the observer list at once, not just at its destruction.
    grid->SetOffLine(true);
    EXPECT_FALSE(observes(grid.get()));
    grid->OnDestroy();
    EXPECT_EQ(deleted, 2);
    EXPECT_TRUE(grid->GetRows().empty());

    Make(0, true);
    EXPECT_FALSE(observes(grid.get()));
    // Kept for comparison after reset has deleted the grid.
    ZRPropertiesGrid* raw = grid.get();
    grid.reset();
    EXPECT_FALSE(observes(raw));
}

TEST_F(PropertiesGrid, IdleTicksReadVisibleRowsOneAtATimeAndSkipTheEditedRow) {
    Make(5);
    grid->UpdateRows();
    Row(2)->Hide();
    Show();
    for (int t = 0; t < 5; ++t)
        Tick();
    // Five ticks make five reads. Hidden row 2 uses up no tick, so the fifth is back at row 1.
    EXPECT_EQ(Log("refresh"), (std::vector<std::string>{"r1:refresh", "r3:refresh", "r4:refresh",
                                                        "r5:refresh", "r1:refresh"}));

    // While row 3 is edited its tick reads nothing; the status grid reads it anyway.
    g_log.clear();
    ASSERT_TRUE(grid->SetCurrentCell(3, 2));
    ASSERT_TRUE(grid->ActivateCurrentCell());
    for (int t = 0; t < 4; ++t)
        Tick();
    // The walk had stopped after row 1, so these four ticks fall on rows 3, 4, 5 and 1. The one
    // for row 3 is spent without a read.
    EXPECT_EQ(Log("refresh"), (std::vector<std::string>{"r4:refresh", "r5:refresh", "r1:refresh"}));
    g_log.clear();
    Tick(); // row 3
    EXPECT_TRUE(Log("refresh").empty());
    grid->SetAlwaysRefresh(true);
    for (int t = 0; t < 4; ++t)
        Tick();
    EXPECT_EQ(Log("refresh"),
              (std::vector<std::string>{"r4:refresh", "r5:refresh", "r1:refresh", "r3:refresh"}));
}

TEST_F(PropertiesGrid, TheSetUpAndEachWalkOfTheRowsAreOneReadPassEach) {
    Make(3);
    grid->UpdateRows();
    Show();
    for (int t = 0; t < 6; ++t)
        Tick();
    // Three entries from the set-up and six from the ticks. Indexes 0 to 2 are the set-up, 3 to 5
    // the first walk over the rows, 6 to 8 the second.
    ASSERT_EQ(g_passes.size(), 9u);
    EXPECT_NE(g_passes[0], 0u);
    for (size_t walk = 0; walk < 3; ++walk) {
        EXPECT_EQ(g_passes[3 * walk + 1], g_passes[3 * walk]) << walk;
        EXPECT_EQ(g_passes[3 * walk + 2], g_passes[3 * walk]) << walk;
        if (walk > 0) {
            // Compares the first entry of a walk with the last of the one before, for example
            // index 3 with index 2.
            EXPECT_NE(g_passes[3 * walk], g_passes[3 * walk - 1]) << walk;
        }
    }
    // Zero means that no pass is open; the numbers above were seen inside one.
    EXPECT_EQ(ZRStorage::CurrentReadPass(), 0u);
}

TEST_F(PropertiesGrid, RowsOutOfViewAreNeverRead) {
    Make(20);
    grid->UpdateRows();
    // Twenty rows of the default height 18 need 360 pixels, so a window 120 high scrolled to its
    // end has row 1 well out of view.
    Show(120);
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    QApplication::processEvents();
    for (int t = 0; t < 40; ++t)
        Tick();
    std::vector<std::string> refreshed = Log("refresh");
    ASSERT_FALSE(refreshed.empty());
    EXPECT_EQ(std::count(refreshed.begin(), refreshed.end(), "r1:refresh"), 0);
    // About seven rows fit, so 40 ticks go round them several times and reach the last row more
    // than once.
    EXPECT_GT(std::count(refreshed.begin(), refreshed.end(), "r20:refresh"), 1);
}

TEST_F(PropertiesGrid, RefreshErrorIsShownAndTheNextTickGoesOn) {
    Make(2);
    grid->UpdateRows();
    Show();
    Row(1)->throwOnRefresh = true;
    ModalScript script;
    // The grid puts "Refresh Error: " before the text of the error the row threw.
    script.ExpectMessage("Refresh Error: link lost", platform::core::IDOK);
    Tick();
    Tick();
    // Row 1 would throw again, but the second tick has moved on to row 2.
    EXPECT_EQ(Log("refresh"), (std::vector<std::string>{"r1:refresh", "r2:refresh"}));
}

TEST_F(PropertiesGrid, LeavingACellAsksTheRowAndARefusalKeepsItCurrent) {
    Make(3);
    grid->UpdateRows();
    Show();
    Type(1, "bad");
    // The refusal comes back as false. The cell stays current with its editor open, and the row
    // gets no end of editing.
    EXPECT_FALSE(grid->SetCurrentCell(2, 2));
    EXPECT_TRUE(grid->IsCurrentCell(1, 2));
    EXPECT_EQ(Row(1)->validated.back(), "bad");
    EXPECT_TRUE(Log(":end").empty());

    QLineEdit* line = qobject_cast<QLineEdit*>(Editor());
    line->selectAll();
    QTest::keyClicks(line, "42");
    // The same edit, now with a text the row accepts, ends once and the move goes through.
    EXPECT_TRUE(grid->SetCurrentCell(2, 2));
    EXPECT_EQ(Log(":end"), (std::vector<std::string>{"r1:end2=42"}));
    EXPECT_FALSE(Log("r1:modify2").empty());
}

TEST_F(PropertiesGrid, EnterMovesDownToTheValueColumnAndCommitsInPlaceOnTheLastRow) {
    Make(3);
    grid->UpdateRows();
    Show();
    ASSERT_TRUE(grid->SetCurrentCell(1, 1));
    QTest::keyClick(grid.get(), Qt::Key_Return);
    // Started in the name column, Enter still lands in the value column of the row below.
    EXPECT_TRUE(grid->IsCurrentCell(2, 2));

    Type(3, "7");
    // There is no row below row 3, so the text is committed where it is and the editor closes.
    QTest::keyClick(Editor(), Qt::Key_Tab);
    EXPECT_TRUE(grid->IsCurrentCell(3, 2));
    EXPECT_FALSE(grid->IsActive());
    EXPECT_EQ(Log(":end"), (std::vector<std::string>{"r3:end2=7"}));
    // One commit asks for one validation.
    EXPECT_EQ(Row(3)->validated, (std::vector<std::string>{"7"}));

    // A refused text on the last row stays in the edit; Shift+Enter goes up.
    Type(3, "bad");
    QTest::keyClick(Editor(), Qt::Key_Return);
    EXPECT_TRUE(grid->IsActive());
    // Still the single entry from the "7" above; the refused text added none.
    EXPECT_EQ(Log(":end").size(), 1u);
    qobject_cast<QLineEdit*>(Editor())->setText("8");
    QTest::keyClick(Editor(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(grid->IsCurrentCell(2, 2));
    EXPECT_EQ(Log(":end").back(), "r3:end2=8");
}

TEST_F(PropertiesGrid, AClosingFrameAcceptsEveryCellAndWritesNothing) {
    QWidget frame;
    Make(2);
    grid->setParent(&frame);
    grid->show();
    grid->UpdateRows();
    frame.resize(400, 300);
    ASSERT_TRUE(ShowActive(frame));
    Type(1, "bad");
    // Set on the parent, so the grid has to look for it there and not on itself.
    frame.setProperty(ZRPropertiesGrid::kClosingProperty, true);
    // Counted after the typing, so only a validation caused by leaving the cell would show.
    size_t validations = Row(1)->validated.size();
    EXPECT_TRUE(grid->SetCurrentCell(2, 2));
    EXPECT_EQ(Row(1)->validated.size(), validations);
    EXPECT_TRUE(Log(":end").empty());
    // Both the frame and the fixture would otherwise delete the grid.
    grid.release(); // the frame owns it now
}

TEST_F(PropertiesGrid, MovedRowsKeepTheListInGridOrder) {
    Make(6);
    grid->UpdateRows();
    // The arguments are the first row, the last row and the place the block has afterwards: r2
    // ends up as row 4, with r4 and r5 moved up to rows 2 and 3.
    ASSERT_TRUE(grid->MoveRows(2, 3, 4)); // rows 2 and 3 below row 5
    std::vector<std::string> names;
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(Row(n)->GetRow(), n);
        names.push_back(grid->Value(n, 1));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"r1", "r4", "r5", "r2", "r3", "r6"}));
    ASSERT_TRUE(grid->MoveRows(5, 6, 1));
    // Rows 5 and 6 held r3 and r6 after the first move; the block comes to the front in its own
    // order.
    EXPECT_EQ(grid->Value(1, 1), "r3");
    EXPECT_EQ(grid->Value(2, 1), "r6");
    EXPECT_EQ(Row(1)->GetRow(), 1);
    // Row 7 does not exist in a grid of six.
    EXPECT_FALSE(grid->MoveRows(5, 7, 1));
}

TEST_F(PropertiesGrid, AnEmptyGridPassesTheFocusToItsNeighbourPane) {
    QWidget window;
    auto* next = new QLineEdit(&window);
    auto* previous = new QLineEdit(&window);
    Make(0);
    grid->setParent(&window);
    grid->show();
    grid->SetPanes(next, previous);
    grid->UpdateRows();
    // Focus can be checked only in an active window.
    ASSERT_TRUE(ShowActive(window));
    previous->setFocus();
    grid->setFocus();
    // The grid has no row to put a cursor in and hands the focus on; which way depends on the pane
    // the focus came from.
    EXPECT_TRUE(next->hasFocus());
    grid->setFocus(); // from the next pane: back to the previous one
    EXPECT_TRUE(previous->hasFocus());
    EXPECT_TRUE(grid->OnCommand(ID_NEXT_PANE));
    EXPECT_TRUE(next->hasFocus());
    grid.release();
}

} // namespace unit_ZRPropertiesGridTest
