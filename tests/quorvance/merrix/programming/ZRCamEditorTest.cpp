// The cam editor on a cam file of a project database: the form, the table of points and the charts
// show the file and follow its changes; edits in the grid, drags in the charts and the chart's
// context menu go through the file's operations; the grid's and the form's refusals; the layout's
// widths and shares; Save; and the window's end with its file.
#include "quorvance/merrix/programming/ZRCamEditor.h"

#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "platform/core/Text.h"
#include "platform/ui/Command.h"
#include "platform/ui/CommandIds.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/programming/ZRCamAccelView.h"
#include "quorvance/merrix/programming/ZRCamFile.h"
#include "quorvance/merrix/programming/ZRCamPositionView.h"
#include "quorvance/merrix/programming/ZRCamPropsView.h"
#include "quorvance/merrix/programming/ZRCamTableView.h"
#include "quorvance/merrix/programming/ZRCamUpdate.h"
#include "quorvance/merrix/programming/ZRCamVelocityView.h"
#include "quorvance/merrix/programming/ZRCamView.h"
#include "quorvance/merrix/programming/ZRFolder.h"
#include "support/ModalScript.h"
#include "support/model/ProjectDb.h"
#include "support/ui/GridTyping.h"
#include "support/ui/RunEvents.h"
#include "support/ui/ShownMainWindow.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QSplitter>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace unit_ZRCamEditorTest {

namespace {

using platform::core::IDOK;
using platform::core::ModalKind;
using platform::core::ModalRequest;

// Counts the view's end notices.
class EndWatcher : public platform::core::Observer {
public:
    // Counts just the updates whose reason is Destroying, so a test can tell one end notice from
    // two and ignore everything else the view reports.
    void OnUpdate(platform::core::Subject*, platform::core::Message* message) override {
        if (ReasonOf(message) == ZRUpdate::Destroying)
            ++ends;
    }
    int ends = 0;
};

// A polynomial cam file "PROFILE.cam" stored in a cam folder of a fresh project database, its points
// at the inputs given (positions 10 times the input), and its editor in a shown main window.
class CamEditor : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterCamEditor();
        folder = std::make_unique<ZRFolder>();
        folder->SetClass(merrix::kCamType);
        // Name and extension together make "Cam.dir", the directory that messages name, as in
        // "Cam.dir/PROFILE.cam".
        folder->SetExtension("dir");
        folder->Init();
        folder->GetName().SetValue("Cam");
        folder->Create(&db.device);
        auto made = std::make_unique<ZRCamFile>();
        made->Init();
        made->GetName().SetValue("PROFILE.cam");
        // The plain pointer is taken before ownership moves to the folder. It is valid until the
        // file is removed and destroyed.
        file = made.get();
        // Adding it to the stored folder creates it and stores the link (a second Create would leave
        // an unlinked copy that cannot be removed).
        folder->AddChild(std::move(made), false);
    }
    // Closes the window while the file is still there. No event loop runs between tests, so the
    // deferred deletion is carried out by hand; otherwise the widgets would outlive the fixture's
    // members.
    void TearDown() override {
        if (frame)
            frame->Destroy();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A new table already has its two end points, so the inputs 250 and 500 make four points,
    // numbered 0 to 3.
    void AddPoints(const std::vector<int>& inputs) {
        for (int input : inputs)
            file->AddPoint(input, 10.0 * input);
        // Cleared so that a later IsModified tells of the test's own edits and not of this
        // preparation.
        file->SetModified(false);
    }
    ZRCamView* Open() {
        ZRCamEditorWindow window = OpenCamEditor(*file);
        frame = window.frame;
        view = dynamic_cast<ZRCamView*>(static_cast<ZRMvcModel*>(window.view));
        // The frame is null when no window came up; the view is then returned as it is, for the
        // caller to assert on.
        if (frame) {
            frame->showMaximized();
            // A replot after maximizing lays out the axes at their final size, which PixelOf
            // depends on when a test turns chart values into mouse positions.
            for (ZRCamChart* chart : Charts())
                chart->replot();
        }
        return view;
    }
    std::vector<ZRCamChart*> Charts() const {
        return {view->GetPositionView(), view->GetVelocityView(), view->GetAccelView()};
    }
    ZRCamTableView& Grid() { return *view->GetTableView(); }
    // The left column's width: the classic one, or what the table's columns need in this font.
    static int LeftWidth(const ZRCamTableView& table, int classic) {
        // The font decides how wide the columns are, so tests compare with this maximum and not
        // with the classic width alone.
        return std::max(classic, table.NeededWidth());
    }
    ZRCamPropsView& Form() { return *view->GetPropsView(); }
    // Gives null when the id belongs to a control that is not a line edit.
    QLineEdit* Edit(int id) { return dynamic_cast<QLineEdit*>(Form().Item(id)); }

    // "button" is the one that changed and "held" the ones down afterwards, so a move has no
    // button and a release holds none. The event is sent, not posted, so its effects are there on
    // return.
    static void Mouse(QWidget* widget, QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
                      Qt::MouseButtons held) {
        QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }
    // Presses at one chart position, moves to the next ones with the button held, releases at the last.
    static void Drag(ZRCamChart* chart, const std::vector<QPoint>& path) {
        // Needs at least one position in the path; with just one it is a click without a move.
        Mouse(chart, QEvent::MouseButtonPress, path.front(), Qt::LeftButton, Qt::LeftButton);
        for (size_t i = 1; i < path.size(); ++i)
            Mouse(chart, QEvent::MouseMove, path[i], Qt::NoButton, Qt::LeftButton);
        Mouse(chart, QEvent::MouseButtonRelease, path.back(), Qt::LeftButton, Qt::NoButton);
    }
    static void RightClick(ZRCamChart* chart, const QPoint& pos) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, chart->mapToGlobal(pos));
        // Returns after the menu has been dealt with, so a script that answers the menu must be in
        // place before the call.
        QCoreApplication::sendEvent(chart, &event);
    }

    ProjectDb db;
    ShownMainWindow main;
    // Declared after the database and the main window, so the folder with its file is destroyed
    // before them.
    std::unique_ptr<ZRFolder> folder;
    ZRCamFile* file = nullptr;
    // Becomes null by itself when the window is deleted. The plain view pointer does not, and must
    // not be used after the window has closed.
    QPointer<CSizableChildFrame> frame;
    ZRCamView* view = nullptr;
};

// Types the text into the cell as a user does (an empty text erases it) and presses Return.
void Type(platform::ui::Grid& grid, int row, int col, const std::string& text) {
    // TypeIntoCell handles a text with characters; an empty one needs the steps below, which
    // select all, delete it and press Return.
    if (!text.empty()) {
        TypeIntoCell(grid, row, col, text);
        return;
    }
    // A failed assertion leaves only this helper and not the calling test.
    ASSERT_TRUE(grid.SetCurrentCell(row, col));
    ASSERT_TRUE(grid.ActivateCurrentCell());
    QWidget* editor = grid.ActiveEditor();
    ASSERT_NE(editor, nullptr);
    // Keys must go to the widget that takes the focus, which may be an inner part of the cell's
    // editor.
    QWidget* keys = editor->focusProxy() ? editor->focusProxy() : editor;
    QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(keys, Qt::Key_Backspace);
    QTest::keyClick(keys, Qt::Key_Return);
}

// Picks "Linear" (0) or "Poly" (1) from the row's Type list.
void PickType(platform::ui::Grid& grid, int row, int index) {
    ASSERT_TRUE(grid.SetCurrentCell(row, ZRCamTableView::kTypeCol));
    ASSERT_TRUE(grid.ActivateCurrentCell());
    auto* combo = qobject_cast<QComboBox*>(grid.ActiveEditor());
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    // The list has two entries, so one Up ends at the first and one Down at the second, whichever
    // was current.
    QTest::keyClick(combo->view(), index == 0 ? Qt::Key_Up : Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    // Asserts that the choice is taken, so this helper does not suit a choice the file refuses.
    ASSERT_TRUE(grid.EndEditing());
}

// The states of the menu's commands as offered, by id.
std::map<unsigned, bool> Offered(ModalRequest& request) {
    // Read while the menu is up and copied out, since the request is gone later. Looking up an id
    // that is not in the map gives false, so an absent command reads like a disabled one.
    std::map<unsigned, bool> states;
    for (QAction* action : static_cast<QMenu*>(request.dialog)->actions())
        states[platform::ui::CommandId(*action)] = action->isEnabled();
    return states;
}

} // namespace

TEST_F(CamEditor, ShowsTheFileInTheFormTheGridAndTheCharts) {
    AddPoints({250, 500});
    // Set before the editor opens, so the panes must take the scale from the file and not from a
    // change notice.
    file->SetPositionScale(8000.0);
    ASSERT_NE(Open(), nullptr);

    EXPECT_EQ(Edit(merrix::IDC_CAM_NAME)->text().toStdString(), "PROFILE.cam");
    EXPECT_EQ(Edit(merrix::IDC_CAM_LENGTH)->text().toStdString(), "1000");
    EXPECT_EQ(Edit(merrix::IDC_CAM_POSITION_SCALE)->text().toStdString(), "8000");
    EXPECT_TRUE(dynamic_cast<QRadioButton*>(Form().Item(merrix::IDC_CAM_POLYNOMIAL))->isChecked());

    ZRCamTableView& grid = Grid();
    // Two ends and two added points. Row 0 is the heading, so point n is in row n + 1.
    ASSERT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.Value(0, 1), "  Input  ");
    EXPECT_EQ(grid.Value(0, 4), "Type");
    // The scale stretched the positions 8 times.
    EXPECT_EQ(grid.Value(2, 1), "250");
    // Point 1 lay at 2500 with the scale 1000; at 8000 it is 2500 x 8 = 20000.
    EXPECT_EQ(grid.Value(2, 2), "20000");
    EXPECT_EQ(grid.Value(2, 4), "1");
    EXPECT_EQ(grid.ColWidth(ZRCamTableView::kVelocityCol), ZRCamTableView::kVelocityWidth);
    // The first point's input and position, the last one's input and Type are fixed.
    EXPECT_TRUE(grid.IsReadOnly(1, 1));
    EXPECT_TRUE(grid.IsReadOnly(1, 2));
    EXPECT_FALSE(grid.IsReadOnly(1, 3));
    EXPECT_FALSE(grid.IsReadOnly(2, 1));
    EXPECT_TRUE(grid.IsReadOnly(4, 1));
    EXPECT_FALSE(grid.IsReadOnly(4, 2));
    EXPECT_TRUE(grid.IsReadOnly(4, 4));

    ZRCamChart* position = view->GetPositionView();
    EXPECT_EQ(position->yAxis->range().upper, 8000.0);
    EXPECT_EQ(position->xAxis->range().upper, 1000.0);
    EXPECT_EQ(position->GetPointGraph()->dataCount(), 4);
    // The chart shows as many samples as the file computed, without thinning them out.
    EXPECT_EQ(position->GetCurveGraph()->dataCount(),
              file->GetPositionData().GetCount(ZRCamFile::kSampleInputs));
    EXPECT_EQ(view->GetVelocityView()->yAxis->range().upper, 4.0);
    EXPECT_EQ(view->GetAccelView()->yAxis->range().lower, -0.1);
    // The acceleration chart has no handles, as there is no acceleration to drag.
    EXPECT_EQ(view->GetAccelView()->GetPointGraph(), nullptr);
    EXPECT_GT(view->GetAccelView()->GetCurveGraph()->dataCount(), 400);
    EXPECT_EQ(view->GetOuterSplitter()->sizes().value(0), LeftWidth(grid, ZRCamView::kPolyColumnWidth));
    // Every column shows whole, the segment type too, beside the scroll bar.
    QCoreApplication::processEvents();
    EXPECT_LE(grid.columnViewportPosition(ZRCamTableView::kTypeCol) +
                  grid.columnWidth(ZRCamTableView::kTypeCol),
              grid.viewport()->width());

    // A change elsewhere reaches every pane.
    file->SetPositionScale(1000.0);
    // Shown without reopening: the file's notice moves the axis, and the position goes back from
    // 20000 to 2500.
    EXPECT_EQ(position->yAxis->range().upper, 1000.0);
    EXPECT_EQ(grid.Value(2, 2), "2500");
    file->GetName().SetValue("OTHER.cam");
    EXPECT_EQ(Edit(merrix::IDC_CAM_NAME)->text().toStdString(), "OTHER.cam");
}

TEST_F(CamEditor, GridEditsGoThroughTheFileAndItsRefusalsKeepTheCellEditing) {
    AddPoints({10, 15, 20});
    ASSERT_NE(Open(), nullptr);
    ZRCamTableView& grid = Grid();
    int curves = 0;
    // Counts the updates with m_Change 7. One arrives for each edit the file takes and none for a
    // refused one, so the total shows that an edit recomputes the curves once.
    struct CurveCount : platform::core::Observer {
        int& count;
        explicit CurveCount(int& c) : count(c) {}
        void OnUpdate(platform::core::Subject*, platform::core::Message* message) override {
            if (const ZRCamUpdate* change = CamUpdateOf(message); change && change->m_Change == 7)
                ++count;
        }
    } counter(curves);
    file->AddObserver(&counter);

    // Point 2 lies between the inputs 10 and 20.
    ASSERT_NO_FATAL_FAILURE(TypeIntoCell(grid, 3, ZRCamTableView::kInputCol, "12.6"));
    // Inputs are whole counts: 12.6 rounds to 13, still between the neighbours 10 and 20.
    EXPECT_EQ(file->GetInput(2), 13.0);
    EXPECT_EQ(grid.Value(3, 1), "13");
    EXPECT_EQ(curves, 1);
    EXPECT_TRUE(file->IsModified());

    // The column, the text typed into it and the message it must bring.
    struct Refusal {
        int col;
        const char* text;
        const char* message;
    };
    // The neighbours' own inputs 10 and 20 are refused, so both bounds are exclusive. 3e9 is
    // beyond 2147483647, the largest 32-bit count, and 1e45 is beyond the largest float, about
    // 3.4e38.
    for (const Refusal& refusal :
         {Refusal{1, "20", "Value must be greater than previous and less than next input"},
          Refusal{1, "10", "Value must be greater than previous and less than next input"},
          Refusal{2, "", "Value cannot be blank"}, Refusal{3, "fast", "Invalid Entry"},
          // Values the file could not hold.
          Refusal{2, "3e9", "Invalid Entry"}, Refusal{3, "1e45", "Invalid Entry"}}) {
        SCOPED_TRACE(refusal.text);
        {
            ModalScript script;
            script.ExpectMessage(refusal.message, IDOK);
            Type(grid, 3, refusal.col, refusal.text);
        }
        // A refused entry keeps the cell open for correction, so the test has to cancel it before
        // the next case can start.
        EXPECT_TRUE(grid.IsActive());
        grid.CancelEditing();
    }
    EXPECT_EQ(file->GetInput(2), 13.0);

    ASSERT_NO_FATAL_FAILURE(TypeIntoCell(grid, 3, ZRCamTableView::kPositionCol, "-41.5"));
    // Halves go upwards, not away from zero: -41.5 becomes -41, where std::round would give -42.
    EXPECT_EQ(file->GetPosition(2), -41.0);
    EXPECT_EQ(grid.Value(3, 2), "-41");
    ASSERT_NO_FATAL_FAILURE(TypeIntoCell(grid, 3, ZRCamTableView::kVelocityCol, "2.25"));
    EXPECT_EQ(file->GetVelocity(2), 2.25);
    // One for the input, one for the position and one for the velocity; the six refusals added
    // none.
    EXPECT_EQ(curves, 3);
    // The counter is a local object and the file lives on, so it must be taken off before the test
    // returns.
    file->RemoveObserver(&counter);
}

TEST_F(CamEditor, TheTypeColumnMakesSegmentsLinearOrPolyAndPolyTakesTheSlopeBefore) {
    AddPoints({250, 500});
    ASSERT_NE(Open(), nullptr);
    ZRCamTableView& grid = Grid();
    // Segments 0 and 1 linear: point 1 (250, 2500) then has the slope of the segment after it.
    for (int row : {1, 2})
        ASSERT_NO_FATAL_FAILURE(PickType(grid, row, 0));
    // A row's type belongs to the segment that starts at its point, so rows 1 and 2 stand for
    // segments 0 and 1.
    EXPECT_EQ(file->GetSegmentType(0), ZRCamFile::kLinearSegment);
    EXPECT_EQ(file->GetSegmentType(1), ZRCamFile::kLinearSegment);
    EXPECT_EQ(grid.Value(1, 4), "0");
    // From (250, 2500) to (500, 5000) the slope is 2500 / 250 = 10.
    EXPECT_DOUBLE_EQ(file->GetVelocity(1), 10.0);

    file->SetPoint(2, 500, 3500); // the segment after point 1 gets the slope 4
    // (3500 - 2500) / 250 = 4. Moving the far end of a linear segment changes the velocity at its
    // start as well.
    EXPECT_DOUBLE_EQ(file->GetVelocity(1), 4.0);
    ASSERT_NO_FATAL_FAILURE(PickType(grid, 2, 1));
    EXPECT_EQ(file->GetSegmentType(1), ZRCamFile::kPolySegment);
    // With segment 1 curved again, only segment 0 before the point is straight, and its slope is
    // 2500 / 250 = 10.
    EXPECT_DOUBLE_EQ(file->GetVelocity(1), 10.0);
    EXPECT_EQ(grid.Value(2, 3), "10");
    EXPECT_EQ(grid.Value(2, 4), "1");
}

TEST_F(CamEditor, APolyTypeTheFileCouldNotHoldIsRefusedLikeAValue) {
    // A straight last segment one count wide, ending with a velocity only a straight line may have
    // there: as a curve its derivatives would be beyond a float.
    std::vector<uint8_t> steep;
    // Appends a word with its lowest byte first, whatever the byte order of the machine running
    // the test.
    const auto word = [&steep](uint32_t w) {
        for (int i = 0; i < 4; ++i)
            steep.push_back(static_cast<uint8_t>(w >> (8 * i)));
    };
    const auto real = [&word](float f) { word(std::bit_cast<uint32_t>(f)); };
    // The table is written byte by byte, since it holds a case that edits in the grid would not
    // produce.
    for (uint32_t w : {1u, 1u, 2u, 5u, 1000u, 5u, 0u, 0u})
        word(w);
    for (float f : {0.0f, 1e-4f, 0.0f, 0.0f, 0.0f})
        real(f);
    word(999);
    word(5);
    for (int i = 0; i < 5; ++i)
        real(0.0f);
    // The low half goes first, so the eight bytes of each double also run from the lowest to the
    // highest.
    for (double d : {1000.0, 1e38}) {
        const auto bits = std::bit_cast<uint64_t>(d);
        word(static_cast<uint32_t>(bits));
        word(static_cast<uint32_t>(bits >> 32));
    }
    file->GetContents() = steep;
    // Storing and reading back makes the file parse these bytes as it would any stored table. The
    // assertion after it shows that the table as such is valid, so the later refusal is due to the
    // new type alone.
    file->SaveAll();
    file->Refresh();
    ASSERT_FALSE(file->IsRefused());
    ASSERT_NE(Open(), nullptr);
    ZRCamTableView& grid = Grid();
    ASSERT_EQ(grid.Value(2, ZRCamTableView::kTypeCol), "0");

    // Done step by step and not with PickType, which asserts that the edit ends well, while this
    // one must be refused.
    ASSERT_TRUE(grid.SetCurrentCell(2, ZRCamTableView::kTypeCol));
    ASSERT_TRUE(grid.ActivateCurrentCell());
    auto* combo = qobject_cast<QComboBox*>(grid.ActiveEditor());
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    {
        ModalScript script;
        script.ExpectMessage("Invalid Entry", IDOK);
        // Ending the edit fails and the cell stays open, as with a refused number.
        EXPECT_FALSE(grid.EndEditing());
    }
    grid.CancelEditing();
    EXPECT_EQ(file->GetSegmentType(1), ZRCamFile::kLinearSegment);
    EXPECT_EQ(grid.Value(2, ZRCamTableView::kTypeCol), "0");
    // A refused change must not make the file look edited.
    EXPECT_FALSE(file->IsModified());

    // The table takes other edits and saves them.
    ASSERT_NO_FATAL_FAILURE(TypeIntoCell(grid, 2, ZRCamTableView::kPositionCol, "7"));
    EXPECT_EQ(file->GetPosition(1), 7.0);
    QTest::mouseClick(Form().Item(merrix::IDC_CAM_SAVE), Qt::LeftButton);
    EXPECT_FALSE(file->IsModified());
}

TEST_F(CamEditor, AfterLengthAndScaleEditsTheEditorShowsWhatTheSaveStores) {
    AddPoints({333, 667});
    ASSERT_NE(Open(), nullptr);
    // The middle segment straight: its slope follows the rounded points.
    ASSERT_NO_FATAL_FAILURE(PickType(Grid(), 2, 0));
    // The three edits build on each other, each starting from what the one before saved. 333 x
    // 1015 / 1000 = 337.995 is no whole count, so rounding has to take place at once and not just
    // in the stored bytes.
    for (const auto& [id, text] :
         {std::pair{merrix::IDC_CAM_LENGTH, "1015"}, std::pair{merrix::IDC_CAM_POSITION_SCALE, "987.65"},
          std::pair{merrix::IDC_CAM_LENGTH, "7"}}) {
        SCOPED_TRACE(text);
        Edit(id)->setText(text);
        // Setting the text from code moves no focus, so the handler that runs on leaving the field
        // is called directly.
        if (id == merrix::IDC_CAM_LENGTH)
            Form().OnKillFocusLength();
        else
            Form().OnKillFocusPositionScale();
        QTest::mouseClick(Form().Item(merrix::IDC_CAM_SAVE), Qt::LeftButton);
        ASSERT_FALSE(file->IsModified());
        // A second file parses the saved bytes, which gives the values a later reader would see,
        // to compare with the grid and the file still open.
        ZRCamFile back;
        back.GetContents() = file->GetContents();
        ASSERT_NO_THROW(back.ParseContents());
        ASSERT_EQ(back.GetPointCount(), Grid().RowCount());
        for (int point = 0; point < back.GetPointCount(); ++point) {
            EXPECT_EQ(Grid().Value(point + 1, ZRCamTableView::kInputCol),
                      platform::core::Format("%.0f", back.GetInput(point)));
            EXPECT_EQ(Grid().Value(point + 1, ZRCamTableView::kPositionCol),
                      platform::core::Format("%.0f", back.GetPosition(point)));
            // The open file itself must hold the rounded values too, not just show them rounded.
            EXPECT_EQ(file->GetInput(point), back.GetInput(point));
            EXPECT_EQ(file->GetPosition(point), back.GetPosition(point));
        }
        // Saved again, the same bytes.
        const std::vector<uint8_t> first = file->GetContents();
        ASSERT_TRUE(back.BuildContents());
        EXPECT_EQ(back.GetContents(), first);
    }
}

TEST_F(CamEditor, DraggingAPointStopsBeforeItsNeighboursAndTheFirstPointStays) {
    AddPoints({250, 500});
    ASSERT_NE(Open(), nullptr);
    ZRCamChart* chart = view->GetPositionView();
    // Counts the updates with m_Change 7, to see at which moment of a drag they come.
    int shown = 0;
    struct Counter : platform::core::Observer {
        int& count;
        explicit Counter(int& c) : count(c) {}
        void OnUpdate(platform::core::Subject*, platform::core::Message* message) override {
            if (const ZRCamUpdate* change = CamUpdateOf(message); change && change->m_Change == 7)
                ++count;
        }
    } counter(shown);
    file->AddObserver(&counter);

    // Point 1 dragged beyond point 2 stops one count before it; the tip follows.
    const QPoint start = chart->PixelOf(250, 2500);
    // Makes sure the press lands on point 1; otherwise the checks below would say nothing about
    // dragging.
    ASSERT_EQ(chart->PointAt(start), 1);
    // The steps are sent one by one and not with Drag, so the state can be looked at in the middle
    // of the move.
    Mouse(chart, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(chart->IsDragging());
    Mouse(chart, QEvent::MouseMove, chart->PixelOf(800, 600), Qt::NoButton, Qt::LeftButton);
    // The mouse is at 800, but point 2 lies at 500, so the input stops at 499.
    EXPECT_EQ(file->GetInput(1), 499.0);
    const int position = static_cast<int>(file->GetPosition(1));
    // A pixel covers many position units, so the value is only near the 600 aimed at. The tip is
    // compared with the value the file really took.
    EXPECT_NEAR(position, 600, 40);
    EXPECT_EQ(chart->GetTipText(), "(499, " + std::to_string(position) + ")");
    // While the button is down the point moves without this update; the single one comes at the
    // release.
    EXPECT_EQ(shown, 0);
    Mouse(chart, QEvent::MouseButtonRelease, chart->PixelOf(800, 600), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(chart->IsDragging());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Grid().Value(2, 1), "499");

    // Back below point 0: one count after it.
    Drag(chart, {chart->PixelOf(499, position), chart->PixelOf(-100, 0)});
    // -100 lies left of point 0, so the input stops at 0 + 1.
    EXPECT_EQ(file->GetInput(1), 1.0);

    // The first point stays at (0, 0); the last keeps the length as its input.
    Drag(chart, {chart->PixelOf(0, 0), chart->PixelOf(100, 500)});
    EXPECT_EQ(file->GetInput(0), 0.0);
    EXPECT_EQ(file->GetPosition(0), 0.0);
    Drag(chart, {chart->PixelOf(1000, 0), chart->PixelOf(900, 300)});
    // Only the position of the last point follows the mouse: 900 is ignored and 300 is taken.
    EXPECT_EQ(file->GetInput(3), 1000.0);
    EXPECT_NEAR(file->GetPosition(3), 300.0, 40.0);
    file->RemoveObserver(&counter);
}

TEST_F(CamEditor, DraggingAVelocitySetsItUnroundedAndTipsIt) {
    AddPoints({500});
    ASSERT_NE(Open(), nullptr);
    ZRCamChart* chart = view->GetVelocityView();
    // Moves straight up at the point's own input, from velocity 0 to 1.5.
    Drag(chart, {chart->PixelOf(500, 0), chart->PixelOf(500, 1.5)});
    EXPECT_NEAR(file->GetVelocity(1), 1.5, 0.05);
    // A rounded velocity would equal its own floor, so a difference shows that the fraction was
    // kept.
    EXPECT_NE(file->GetVelocity(1), std::floor(file->GetVelocity(1)));
    // Only the start is compared, since the velocity after it depends on the size of a pixel.
    EXPECT_EQ(chart->GetTipText().substr(0, 6), "(500, ");
    // The velocity curve passes through the new velocity once the curves are computed.
    EXPECT_NEAR(file->GetVelocityData().GetValue(ZRCamFile::kSampleValues, 250), file->GetVelocity(1), 1e-3);
    // The chart's timer takes the tip down.
    chart->KillTimer(merrix::kCamChartTimer);
    EXPECT_TRUE(chart->IsTipShown());
    chart->SetTimer(merrix::kCamChartTimer, 1);
    EXPECT_TRUE(RunEventsUntil([&] { return !chart->IsTipShown(); }, std::chrono::seconds(5)));

    // A linear table's velocities follow its points: no handles to drag.
    file->SetLinear(true);
    // -1 means that no point is under the mouse, even exactly on its velocity.
    EXPECT_EQ(chart->PointAt(chart->PixelOf(500, file->GetVelocity(1))), -1);
}

TEST_F(CamEditor, TheContextMenuShowsOnlyBetweenTheEndsAndRunsItsCommands) {
    AddPoints({500});
    ASSERT_NE(Open(), nullptr);
    ZRCamPositionView* chart = view->GetPositionView();
    {
        // At the input 0 and at the length nothing is offered (a menu would be unexpected).
        ModalScript none;
        // Both clicks are on the chart but at inputs where no point could be put between two
        // others.
        RightClick(chart, chart->PixelOf(0, 300));
        RightClick(chart, chart->PixelOf(1000, 300));
    }
    std::map<unsigned, bool> offered;
    {
        ModalScript script;
        // The states are copied while the menu is open, and the returned id is the command that
        // the menu then runs.
        script.Expect(ModalKind::PopupMenu, "Add Point", [&](ModalRequest& request) {
            offered = Offered(request);
            return static_cast<int>(ID_CAM_ADD_POINT);
        });
        RightClick(chart, chart->PixelOf(250, 1200));
    }
    // The click is on no point, so there is nothing to delete.
    EXPECT_FALSE(offered[ID_CAM_DELETE_POINT]);
    EXPECT_TRUE(offered[ID_CAM_CONSTANT_VELOCITY]);
    ASSERT_EQ(file->GetPointCount(), 4);
    // One pixel covers several counts: the input is whole and within a pixel of the click.
    const double countsPerPixel = 1000.0 / (chart->PixelOf(1000, 300).x() - chart->PixelOf(0, 300).x());
    EXPECT_EQ(file->GetInput(1), std::round(file->GetInput(1)));
    EXPECT_NEAR(file->GetInput(1), 250.0, countsPerPixel);
    EXPECT_NEAR(file->GetPosition(1), 1200.0, 40.0);
    EXPECT_EQ(Grid().RowCount(), 4);
    EXPECT_EQ(chart->GetPointGraph()->dataCount(), 4);

    // Over an inner point Delete Point is offered and deletes it.
    {
        ModalScript script;
        script.Expect(ModalKind::PopupMenu, "", [&](ModalRequest& request) {
            offered = Offered(request);
            return static_cast<int>(ID_CAM_DELETE_POINT);
        });
        // Clicks at the values the file took, not at those aimed at, to be right over the point.
        RightClick(chart, chart->PixelOf(file->GetInput(1), file->GetPosition(1)));
    }
    EXPECT_TRUE(offered[ID_CAM_DELETE_POINT]);
    EXPECT_EQ(file->GetPointCount(), 3);
    EXPECT_EQ(Grid().RowCount(), 3);

    // A dwell segment ends where it starts; in linear mode constant velocity is not offered.
    {
        ModalScript script;
        script.ExpectMenu(ID_CAM_DWELL_SEGMENT);
        RightClick(chart, chart->PixelOf(750, 0));
    }
    // 750 lies in segment 1, between point 1 at 500 and the end point 2. The end takes over the
    // position of point 1.
    EXPECT_EQ(file->GetPosition(2), file->GetPosition(1));
    EXPECT_EQ(file->GetSegmentType(1), ZRCamFile::kLinearSegment);
    file->SetLinear(true);
    {
        ModalScript script;
        // Returning 0 closes the menu without a command, as only the offered states matter here.
        script.Expect(ModalKind::PopupMenu, "", [&](ModalRequest& request) {
            offered = Offered(request);
            return 0;
        });
        RightClick(chart, chart->PixelOf(300, 0));
    }
    EXPECT_FALSE(offered[ID_CAM_CONSTANT_VELOCITY]);
}

TEST_F(CamEditor, LinearModeHidesVelocityAndTypeAndNarrowsTheLeftColumn) {
    AddPoints({500});
    ASSERT_NE(Open(), nullptr);
    auto* linear = dynamic_cast<QRadioButton*>(Form().Item(merrix::IDC_CAM_LINEAR));
    QTest::mouseClick(linear, Qt::LeftButton);
    EXPECT_TRUE(file->IsLinear());
    // The columns stay in the grid with width 0, so the column numbers are the same in both modes.
    EXPECT_EQ(Grid().ColWidth(ZRCamTableView::kVelocityCol), 0);
    EXPECT_EQ(Grid().ColWidth(ZRCamTableView::kTypeCol), 0);
    EXPECT_EQ(view->GetOuterSplitter()->sizes().value(0), LeftWidth(Grid(), ZRCamView::kLinearColumnWidth));
    // The position chart joins the points; it has no sampled positions to show.
    EXPECT_FALSE(view->GetPositionView()->GetCurveGraph()->visible());
    EXPECT_EQ(view->GetPositionView()->GetPointGraph()->lineStyle(), QCPGraph::lsLine);

    QTest::mouseClick(Form().Item(merrix::IDC_CAM_POLYNOMIAL), Qt::LeftButton);
    // Going back must restore the widths and the sampled curve, so the first switch may not lose
    // them.
    EXPECT_FALSE(file->IsLinear());
    EXPECT_EQ(Grid().ColWidth(ZRCamTableView::kVelocityCol), ZRCamTableView::kVelocityWidth);
    EXPECT_GT(Grid().ColWidth(ZRCamTableView::kTypeCol), 0);
    EXPECT_EQ(view->GetOuterSplitter()->sizes().value(0), LeftWidth(Grid(), ZRCamView::kPolyColumnWidth));
    EXPECT_TRUE(view->GetPositionView()->GetCurveGraph()->visible());
}

TEST_F(CamEditor, ResizingKeepsTheChartsSharesInStepsOfTwoPercent) {
    // A view without a file or a window frame is enough, as only the splitters are looked at.
    ZRCamView standalone;
    standalone.resize(800, 600);
    standalone.show();
    QSplitter* rows = standalone.GetRightSplitter();
    // The first resize gave each chart a third.
    EXPECT_NEAR(rows->sizes().value(0), 200, 1);
    EXPECT_NEAR(rows->sizes().value(1), 200, 1);
    // The sum of the panes and not the height of 600, because the splitter's handles take a few
    // pixels.
    const int total = rows->sizes().value(0) + rows->sizes().value(1) + rows->sizes().value(2);
    // 40.5 % becomes 40 %, 21.8 % becomes 22 %.
    const int first = static_cast<int>(std::lround(0.405 * total));
    const int second = static_cast<int>(std::lround(0.218 * total));
    // Stands for a user who moved the splitters, leaving the third chart the rest.
    rows->setSizes({first, second, total - first - second});
    standalone.resize(800, 900);
    const QList<int> sizes = rows->sizes();
    const int now = sizes.value(0) + sizes.value(1) + sizes.value(2);
    EXPECT_GT(now, total);
    // The tolerance of one pixel tells rounded shares from kept ones: at nearly 900 pixels, 40.5 %
    // would be more than 4 pixels off 40 %, and 21.8 % nearly 2 pixels off 22 %.
    EXPECT_NEAR(sizes.value(0), 0.40 * now, 1.0);
    EXPECT_NEAR(sizes.value(1), 0.22 * now, 1.0);
    EXPECT_EQ(standalone.GetOuterSplitter()->sizes().value(0),
              LeftWidth(*standalone.GetTableView(), ZRCamView::kPolyColumnWidth));
}

TEST_F(CamEditor, TheFormTakesItsFieldsAndRefusesLengthsAndScalesOutOfRange) {
    AddPoints({500});
    ASSERT_NE(Open(), nullptr);
    Edit(merrix::IDC_CAM_LENGTH)->setText("2000");
    Form().OnKillFocusLength();
    EXPECT_EQ(file->GetLength(), 2000);
    // Points scale with the length: 500 x 2000 / 1000 = 1000.
    EXPECT_EQ(file->GetInput(1), 1000.0);
    EXPECT_EQ(Grid().Value(2, 1), "1000");
    EXPECT_EQ(view->GetPositionView()->xAxis->range().upper, 2000.0);

    struct Case {
        int id;
        const char* text;
        const char* message;
    };
    // Just below the lower limit, a number with a letter behind it, and an empty field; each must
    // bring a message that names the whole range.
    for (const Case& c : {Case{merrix::IDC_CAM_LENGTH, "0", "Enter a whole number from 1 to 2147483647."},
                          Case{merrix::IDC_CAM_LENGTH, "12x", "Enter a whole number from 1 to 2147483647."},
                          Case{merrix::IDC_CAM_POSITION_SCALE, "0.5", "Enter a number from 1 to 1.7e+308."},
                          Case{merrix::IDC_CAM_POSITION_SCALE, "", "Enter a number from 1 to 1.7e+308."}}) {
        SCOPED_TRACE(c.text);
        ModalScript script;
        script.ExpectMessage(c.message, IDOK);
        Edit(c.id)->setText(c.text);
        if (c.id == merrix::IDC_CAM_LENGTH)
            Form().OnKillFocusLength();
        else
            Form().OnKillFocusPositionScale();
    }
    // The refusals changed nothing: the length is still that of the accepted edit, and the scale
    // is the one the file began with.
    EXPECT_EQ(file->GetLength(), 2000);
    EXPECT_EQ(file->GetPositionScale(), 1000.0);
    Edit(merrix::IDC_CAM_POSITION_SCALE)->setText("2500");
    Form().OnKillFocusPositionScale();
    EXPECT_EQ(file->GetPositionScale(), 2500.0);

    // A name without ".cam" gets it; the file takes the new name.
    Edit(merrix::IDC_CAM_NAME)->setText("LIFT");
    Form().OnKillFocusName();
    // The field is written back too, so it shows the name the file really has.
    EXPECT_EQ(file->GetName().GetValue(), "LIFT.cam");
    EXPECT_EQ(Edit(merrix::IDC_CAM_NAME)->text().toStdString(), "LIFT.cam");
}

TEST_F(CamEditor, TheFormRefusesLengthsAndScalesTheTableCouldNotBeWrittenAt) {
    AddPoints({500});
    ASSERT_NE(Open(), nullptr);
    struct Case {
        int id;
        const char* text;
        const char* message;
    };
    // 0, 0.5, 1 would be written as 0, 0, 1; and 5000 x 1e6 is no whole count of the file.
    for (const Case& c :
         {Case{merrix::IDC_CAM_LENGTH, "1", "Enter a whole number from 2 to 2147483647."},
          Case{merrix::IDC_CAM_POSITION_SCALE, "1e9", "Enter a number from 1 to 4.29497e+08."}}) {
        // Here the limits come from the table and not from the field. The point at 5000 may grow
        // up to 2147483647, and 1000 x 2147483647 / 5000 is about 4.29497e+08, the limit the
        // message names.
        SCOPED_TRACE(c.text);
        ModalScript script;
        script.ExpectMessage(c.message, IDOK);
        Edit(c.id)->setText(c.text);
        if (c.id == merrix::IDC_CAM_LENGTH)
            Form().OnKillFocusLength();
        else
            Form().OnKillFocusPositionScale();
    }
    EXPECT_EQ(file->GetLength(), 1000);
    EXPECT_EQ(file->GetPositionScale(), 1000.0);
    EXPECT_FALSE(file->IsModified());
    // The smallest length allowed: 500 x 2 / 1000 = 1 keeps the point apart from both ends.
    Edit(merrix::IDC_CAM_LENGTH)->setText("2");
    Form().OnKillFocusLength();
    EXPECT_EQ(file->GetLength(), 2);
    QTest::mouseClick(Form().Item(merrix::IDC_CAM_SAVE), Qt::LeftButton);
    EXPECT_FALSE(file->IsModified());
    auto back = std::make_unique<ZRCamFile>();
    back->GetContents() = file->GetContents();
    // Reading the saved bytes back proves that a table at the limit can be stored and opened
    // again.
    EXPECT_NO_THROW(back->ParseContents());
    EXPECT_EQ(back->GetInput(1), 1.0);
}

TEST_F(CamEditor, SaveStoresTheTableAndRefreshDropsUnsavedEdits) {
    AddPoints({500});
    // The contents are built before they are stored, so there is a stored table with the point for
    // Refresh to return to.
    file->BuildContents();
    file->SaveAll();
    ASSERT_NE(Open(), nullptr);
    ASSERT_NO_FATAL_FAILURE(TypeIntoCell(Grid(), 2, ZRCamTableView::kPositionCol, "777"));
    EXPECT_TRUE(file->IsModified());
    QTest::mouseClick(Form().Item(merrix::IDC_CAM_SAVE), Qt::LeftButton);
    EXPECT_FALSE(file->IsModified());

    // Drops the edits after the save: the stored table comes back, and the panes show it.
    ASSERT_NO_FATAL_FAILURE(TypeIntoCell(Grid(), 2, ZRCamTableView::kPositionCol, "-50"));
    // Three kinds of unsaved change pile up, a position, a point and the length, and Refresh must
    // drop them all.
    ASSERT_TRUE(file->AddPoint(750, 100));
    ASSERT_TRUE(file->SetLength(2000));
    file->Refresh();
    EXPECT_EQ(file->GetPosition(1), 777.0);
    // The added point is gone from the grid too, and the last row is again the end at 1000.
    EXPECT_EQ(Grid().RowCount(), 3);
    EXPECT_EQ(Grid().Value(2, 2), "777");
    EXPECT_EQ(Grid().Value(3, 1), "1000");
    EXPECT_EQ(Edit(merrix::IDC_CAM_LENGTH)->text().toStdString(), "1000");
}

TEST_F(CamEditor, ALegacyTableIsShownButRefusesEveryEdit) {
    // Contents of one linear segment without the trailer: 24 + 4 x 1 x (1 + 2) bytes.
    std::vector<uint8_t> legacy;
    // Eight words and the slope after them make 32 + 4 = 36 bytes, as the formula above gives.
    for (int32_t word : {1, 1, 1, 1, 1000, 500, 0, 0}) {
        for (int i = 0; i < 4; ++i)
            legacy.push_back(static_cast<uint8_t>(static_cast<uint32_t>(word) >> (8 * i)));
    }
    // The slope fits its segment, which rises 500 over 1000 counts.
    const float slope = 0.5f;
    uint32_t bits = 0;
    std::memcpy(&bits, &slope, sizeof bits);
    for (int i = 0; i < 4; ++i)
        legacy.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    file->GetContents() = legacy;
    file->SaveAll();
    file->Refresh();
    // Makes sure the contents were taken as a legacy table, since the checks below are about that
    // state.
    ASSERT_TRUE(file->IsLegacy());
    ASSERT_NE(Open(), nullptr);
    for (int row = 1; row <= Grid().RowCount(); ++row)
        for (int col = 1; col <= 4; ++col)
            EXPECT_TRUE(Grid().IsReadOnly(row, col)) << row << ", " << col;
    for (int id : {merrix::IDC_CAM_SAVE, merrix::IDC_CAM_LENGTH, merrix::IDC_CAM_POSITION_SCALE,
                   merrix::IDC_CAM_LINEAR, merrix::IDC_CAM_POLYNOMIAL})
        EXPECT_FALSE(Form().Item(id)->isEnabled()) << id;
    ZRCamChart* chart = view->GetPositionView();
    // Pulls at the end point, which in an ordinary table does move up and down, so its staying
    // shows the refusal.
    Drag(chart, {chart->PixelOf(1000, 500), chart->PixelOf(900, 100)});
    RightClick(chart, chart->PixelOf(500, 0)); // no menu
    EXPECT_EQ(file->GetPosition(1), 500.0);
    EXPECT_FALSE(file->IsModified());
}

TEST_F(CamEditor, AnEditorOnATableThatBecameRefusedNeitherEditsNorSavesIt) {
    AddPoints({500});
    file->BuildContents();
    file->SaveAll();
    ASSERT_NE(Open(), nullptr);
    // The stored file is damaged behind the editor's back and read again.
    std::vector<uint8_t> damaged = file->GetContents();
    // Cut to 30 bytes, the contents end in the middle of the table.
    damaged.resize(30);
    file->GetContents() = damaged;
    file->SaveAll();
    {
        ModalScript script;
        // Reading again reports the damage once; the message gives the file's path within the
        // project.
        script.ExpectMessage("Unexpected end of file encountered while reading Cam.dir/PROFILE.cam.", IDOK);
        file->Refresh();
    }
    ASSERT_TRUE(file->IsRefused());
    // No script is set up for the steps below, as the editor ignores them without a message.
    Edit(merrix::IDC_CAM_LENGTH)->setText("2000");
    Form().OnKillFocusLength();
    ZRCamChart* chart = view->GetPositionView();
    Drag(chart, {chart->PixelOf(500, 5000), chart->PixelOf(400, 100)});
    QTest::mouseClick(Form().Item(merrix::IDC_CAM_SAVE), Qt::LeftButton);
    // The values from the last good reading stay in the object, and the edits did not reach them.
    EXPECT_EQ(file->GetLength(), 1000);
    EXPECT_EQ(file->GetPosition(1), 5000.0);
    // The Save button must not put the old table over the contents that were refused.
    EXPECT_EQ(file->GetContents(), damaged);
}

TEST_F(CamEditor, TheWindowTellsOfItsEndOnceAndNeverOutlivesItsFile) {
    ASSERT_NE(Open(), nullptr);
    EndWatcher watcher;
    view->AddObserver(&watcher);
    // The form's Close closes the window as the user would.
    QTest::mouseClick(Form().Item(platform::ui::ids::ID_FILE_CLOSE), Qt::LeftButton);
    // The notice comes at the close itself, before the window is deleted.
    EXPECT_EQ(watcher.ends, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    // The deletion must not send a second notice.
    EXPECT_EQ(watcher.ends, 1);

    // The file going closes its editor at once; nothing is left observing it.
    ASSERT_NE(Open(), nullptr);
    EndWatcher second;
    view->AddObserver(&second);
    // Remove hands over the ownership, so it is the reset after it that destroys the file, with
    // the editor still open.
    std::unique_ptr<ZRObject> gone = file->Remove();
    gone.reset();
    // The object is gone, so the fixture's plain pointer is cleared.
    file = nullptr;
    EXPECT_EQ(second.ends, 1);
    // Within the file's end the frame may be deleted already or just be on its way; after the
    // deferred deletions below it must be gone.
    EXPECT_TRUE(frame.isNull() || frame->IsDestroying());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
}

} // namespace unit_ZRCamEditorTest
