/*
 * Opens property sheets from a test tree's node and checks the view as a user or a harness would
 * work it. Open shows the node's sheet in a main window and gives its frame a fixed size; the
 * tests then click its buttons, drag its splitter bars, switch tabs and send harness messages, and
 * compare pane sizes, attribute values and focus. The outer splitter holds the status grid as its
 * second pane, the inner one the services grid, and the parameters take the first. Two tests build
 * views directly to try the switches that leave panes out.
 */
#include "TestNodes.h"
#include "support/ModalScript.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/model/ScopedPage.h"
#include "support/ui/UiTestApp.h"

#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRTest.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRAttributeHeader.h"
#include "kitbase/ui/ZRAttributeRow.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZREditRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/Splitter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QPointer>
#include <QSplitterHandle>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace unit_ZRPropertiesViewTest {

using namespace platform::ui::ids;

namespace {

// The empty space a user sees in the grid's window to the right of its last column and below its
// last row; negative where something is cut off.
QSize Slack(platform::ui::Grid& grid) {
    // Measured on the last cell of the table, header included: with a viewport 300 wide and a last
    // column at 200 that is 80 wide, 20 pixels are free.
    const int col = grid.model()->columnCount() - 1;
    const int row = grid.model()->rowCount() - 1;
    return {grid.viewport()->width() - grid.columnViewportPosition(col) - grid.columnWidth(col),
            grid.viewport()->height() - grid.rowViewportPosition(row) - grid.rowHeight(row)};
}

// Edit rows, so that the sheet's Revert has values to put back.
class EditRows : public ZRMonitorRowFactory {
public:
    std::unique_ptr<ZRGridRow> CreateRow(ZRAttribute* attribute, bool) override {
        // The row takes over both the header and the attribute pointer; the flag passed by the
        // caller makes no difference here.
        return std::make_unique<ZREditRow>(attribute, std::make_unique<ZRAttributeHeader>(attribute));
    }
};

// The root node of a test tree opens its sheet in a main window; it has two command rows.
class ZRPropertiesViewTest : public testing::Test {
protected:
    void SetUp() override {
        main.resize(1000, 800);
        // The main window is up and active before a sheet is opened in it.
        ASSERT_TRUE(ShowActive(main));
        node = tree.rootNode;
        node->SetHasCommands(true);
        // These become the two rows of the services grid, and their numbers the commands the frame
        // routes.
        node->commandRows = {{"Reset", 41000}, {"Home", 41001}};
    }

    // Opens the sheet, in the normal state at the given size.
    ZRPropertiesView* Open(int width = 800, int height = 600) {
        node->ShowProperties();
        ZRPropertiesView* view = node->GetPropsView();
        // Handed back to the test, whose assertion then stops it.
        if (!view)
            return nullptr;
        frame = node->GetPropsFrame();
        // The events of the opening run first, then the window is sized, then events run again, so
        // that the layout has settled before a test measures it.
        QCoreApplication::processEvents();
        frame->showNormal();
        frame->resize(width, height);
        QCoreApplication::processEvents();
        return view;
    }
    // Drags the bar of the splitter's second pane by dy, as the user does with the mouse.
    static void DragBar(QSplitter* splitter, int dy) {
        // Handle 0 of a Qt splitter is hidden; handle 1 is the bar between the first pane and the
        // second.
        QSplitterHandle* handle = splitter->handle(1);
        const QPoint start = handle->rect().center();
        // The events are sent straight to the handle and handled before the call returns. A mouse
        // event names the button that changed and the buttons held afterwards, so the move has no
        // changed button but the left one held, and the release has none held.
        const auto send = [handle](QEvent::Type type, QPoint at, Qt::MouseButton button,
                                   Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, handle->mapToGlobal(at), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(handle, &event);
        };
        send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, start + QPoint(0, dy), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, start + QPoint(0, dy), Qt::LeftButton, Qt::NoButton);
    }
    void Close(ZRPropertiesView* view) {
        // The view is gone when this returns, so the caller's pointer must not be used again.
        // Deletion is only posted by the click, and processEvents would leave it waiting; it has
        // to be sent by its event type.
        view->Item(ID_FILE_CLOSE)->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static int ScrollExtent(QWidget* w) {
        // Asked of the style, since the width of a scroll bar differs between styles.
        return w->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w);
    }

    // Declared before the tree, which keeps its address, and so destroyed after it.
    platform::ui::MainWindow main;
    TestTree tree{&main};
    TestNodeMgr* node = nullptr;
    CSizableChildFrame* frame = nullptr;
};

TEST_F(ZRPropertiesViewTest, OpensWithThreeTitledPanesSizesAndClosesAsTheNodeAllows) {
    ZRPropertiesView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(frame->GetController(), node);
    ASSERT_NE(view->m_pStatusGrid, nullptr);
    ASSERT_NE(view->m_pServicesGrid, nullptr);
    EXPECT_EQ(view->m_pPropertiesGrid->GetTitle(), "Parameter");
    EXPECT_EQ(view->m_pStatusGrid->GetTitle(), "Status");
    // The status grid is the one that reads a row even while it is being edited.
    EXPECT_TRUE(view->m_pStatusGrid->IsAlwaysRefresh());
    EXPECT_FALSE(view->m_pPropertiesGrid->IsAlwaysRefresh());
    EXPECT_EQ(view->m_pServicesGrid->RowCount(), 2);
    // The numbers of the node's command rows, in their order.
    EXPECT_EQ(frame->RoutedCommands(), (std::vector<unsigned>{41000, 41001}));
    EXPECT_TRUE(view->Item(IDC_SETUP_MONITOR)->isEnabled());
    EXPECT_TRUE(view->Item(IDC_SHOW_STATUS)->isChecked());
    EXPECT_TRUE(view->Item(IDC_SHOW_COMMANDS)->isChecked());

    // The panes fill the view above the buttons, which follow its lower right corner.
    const QSize size = view->size();
    // A margin of 2 at the left, top and right, and 40 below for the buttons. A view of 780 by 560
    // gives panes of 776 by 518, which end at 520.
    EXPECT_EQ(view->GetMainPane()->geometry(), QRect(2, 2, size.width() - 4, size.height() - 42));
    EXPECT_EQ(view->Item(ID_HELP)->geometry(), QRect(size.width() - 65, size.height() - 30, 60, 25));
    // Three buttons' worth further left than Help, on the same line and of the same size.
    EXPECT_EQ(view->Item(IDC_SETUP_MONITOR)->geometry(),
              QRect(size.width() - 260, size.height() - 30, 60, 25));
    QWidget* showCommands = view->Item(IDC_SHOW_COMMANDS);
    // At least 108 wide, more where the font makes the caption longer. Its lower edge is 2 above
    // that of the view.
    EXPECT_EQ(showCommands->geometry(),
              QRect(2, size.height() - 19, std::max(108, showCommands->sizeHint().width()), 17));

    // A node that refuses keeps its sheet; its device hears nothing.
    QPointer<ZRPropertiesView> alive(view);
    node->canClose = false;
    view->Item(ID_FILE_CLOSE)->click();
    // A deletion that had been posted would take place here, so the view's survival is not just a
    // delay.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(alive);
    EXPECT_EQ(node->GetPropsView(), view);
    EXPECT_EQ(tree.device.savePowerUpCalls, 0);

    node->canClose = true;
    view->Item(ID_FILE_CLOSE)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closing clears the node's pointer to the view as well as deleting it, and the device is told
    // to save once.
    EXPECT_FALSE(alive);
    EXPECT_EQ(node->GetPropsView(), nullptr);
    EXPECT_FALSE(node->IsWindowOpen());
    EXPECT_EQ(tree.device.savePowerUpCalls, 1);
}

TEST_F(ZRPropertiesViewTest, FirstLayoutFromTheContentsThenGrowthGoesToTheParameters) {
    ZRPropertiesView* view = Open(900, 700);
    ASSERT_NE(view, nullptr);
    platform::ui::Splitter* inner = view->GetInnerSplitter();
    platform::ui::Splitter* outer = view->GetOuterSplitter();
    // Pane 0 of the inner splitter gives the width of the parameters, pane 0 of the outer one the
    // height of the row they share with the services.
    const int column = inner->PaneSize(0);
    const int row = outer->PaneSize(0);
    // The services column shows its buttons whole and the status row its rows, with little to spare;
    // the parameters get the rest.
    const QSize services = Slack(*view->m_pServicesGrid);
    const QSize status = Slack(*view->m_pStatusGrid);
    EXPECT_GE(services.width(), 0);
    // Zero or more means nothing is cut off; the upper limit allows the room of a scroll bar and a
    // few pixels of border.
    EXPECT_LE(services.width(), ScrollExtent(view) + 4);
    EXPECT_GE(status.height(), 0);
    EXPECT_LE(status.height(), ScrollExtent(view) + 13);
    EXPECT_GT(column, inner->width() / 2);
    EXPECT_GT(row, outer->height() / 2);

    frame->resize(frame->width() + 120, frame->height() + 80);
    QCoreApplication::processEvents();
    // All of the growth goes to the first pane of both splitters; the services keep their width
    // and the status its height.
    EXPECT_EQ(inner->PaneSize(0), column + 120);
    EXPECT_EQ(outer->PaneSize(0), row + 80);
}

TEST_F(ZRPropertiesViewTest, RowsThatArriveWhileTheWindowOpensAreAllShownAndCaptionsAreWhole) {
    // Values read from a drive pump the events after the window is up and before its rows are in.
    node->whileReading = [this] {
        // Called by the node during the opening, when the frame exists already but Open has not
        // yet returned. The frame member is still unset then, so the node is asked.
        CSizableChildFrame* opening = node->GetPropsFrame();
        ASSERT_NE(opening, nullptr);
        opening->showNormal();
        opening->resize(900, 700);
        QCoreApplication::processEvents();
    };
    // Puts the root's properties into the status pane too, so that it has enough rows for a wrong
    // height to cut some off.
    for (ZRAttribute* attribute : tree.root->GetProperties())
        node->m_Statuses.AddProperty(attribute);
    // Captions longer than those from SetUp, set before the sheet is opened since the column is
    // fitted to them.
    node->commandRows = {{"Reset EEPROM to Factory Settings", 41000}, {"Velocity Control Panel...", 41001}};
    ZRPropertiesView* view = Open(900, 700);
    ASSERT_NE(view, nullptr);
    ASSERT_GE(view->m_pStatusGrid->RowCount(), 4);
    EXPECT_GE(Slack(*view->m_pStatusGrid).height(), 0);
    EXPECT_GE(Slack(*view->m_pServicesGrid).width(), 0);
    const QFontMetrics metrics(view->m_pServicesGrid->font());
    for (const auto& [caption, id] : node->commandRows)
        EXPECT_LT(metrics.horizontalAdvance(QString::fromLatin1(caption.c_str())),
                  view->m_pServicesGrid->ColWidth(1))
            << caption;
}

TEST_F(ZRPropertiesViewTest, AStatusHeightTheUserDragsOpensTheNextWindowOfItsKind) {
    TempDir config;
    // Sends the kept heights to an empty directory, away from the user's own settings. The
    // variable is put back before the directory goes, as locals are destroyed in reverse order.
    ScopedEnv configEnv("QUORVANCE_CONFIG_DIR", config.Path().string());
    for (ZRAttribute* attribute : tree.root->GetProperties())
        node->m_Statuses.AddProperty(attribute);
    // Each window first laid out at one size.
    const auto open = [this] { return Open(700, 500); };
    ZRPropertiesView* view = open();
    ASSERT_NE(view, nullptr);
    // The height fitted to the contents, with nothing kept yet.
    const int opened = view->GetOuterSplitter()->PaneSize(1);
    // Laid out again by the program, the window keeps the height of its contents.
    Close(view);
    view = open();
    ASSERT_NE(view, nullptr);
    // Had the plain close stored the height, this alone would not show it; the next part proves
    // that a drag does.
    EXPECT_EQ(view->GetOuterSplitter()->PaneSize(1), opened);

    DragBar(view->GetOuterSplitter(), -40);
    const int dragged = view->GetOuterSplitter()->PaneSize(1);
    // Pane 1 lies below the bar, so moving the bar up by 40 makes it 40 higher.
    EXPECT_EQ(dragged, opened + 40);
    Close(view);
    view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetOuterSplitter()->PaneSize(1), dragged);
    int kept = 0;
    // Heights are kept by the kind of layout; a kind that nobody has dragged reports false.
    EXPECT_TRUE(ZRPropertiesView::KeptStatusHeight(view->GetLayoutKind(), kept));
    EXPECT_FALSE(ZRPropertiesView::KeptStatusHeight(view->GetLayoutKind() + " Other", kept));
}

TEST_F(ZRPropertiesViewTest, ShowBoxesCollapseAndRestoreTheirPanes) {
    ZRPropertiesView* view = Open();
    ASSERT_NE(view, nullptr);
    platform::ui::Splitter* outer = view->GetOuterSplitter();
    platform::ui::Splitter* inner = view->GetInnerSplitter();
    QAbstractButton* showStatus = view->Item(IDC_SHOW_STATUS);
    QAbstractButton* showCommands = view->Item(IDC_SHOW_COMMANDS);
    // Taken before any click, as the sizes the boxes have to bring back.
    const int row = outer->PaneSize(0);
    const int column = inner->PaneSize(0);

    showStatus->click();
    // Hidden means a pane of size zero, not a pane removed from the splitter.
    EXPECT_EQ(outer->PaneSize(1), 0);
    EXPECT_FALSE(showStatus->isChecked());
    showStatus->click();
    // Shown again, the pane is as its contents laid it out first.
    EXPECT_EQ(outer->PaneSize(0), row);
    EXPECT_TRUE(showStatus->isChecked());

    // Dragging the bar down to nothing unchecks the box.
    outer->SetPaneSize(0, outer->height());
    EXPECT_EQ(outer->PaneSize(1), 0);
    EXPECT_FALSE(showStatus->isChecked());

    // The status pane is still collapsed from the step before; the commands box works on the inner
    // splitter and must not depend on it.
    showCommands->click();
    EXPECT_EQ(inner->PaneSize(1), 0);
    EXPECT_FALSE(showCommands->isChecked());
    showCommands->click();
    EXPECT_EQ(inner->PaneSize(0), column);
    EXPECT_TRUE(showCommands->isChecked());
}

TEST_F(ZRPropertiesViewTest, SwitchingWorkbookTabsKeepsEachWindowsPanes) {
    // In this mode the sheets are switched by tabs, which lays the windows out afresh on a change.
    main.SetWorkbookMode(true);
    ASSERT_NE(tree.AddChild("A"), nullptr);
    TestNodeMgr* other = tree.Node("Root?A");
    ASSERT_NE(other, nullptr);
    other->SetHasCommands(true);
    // A single command, so the two windows differ in their contents as well as in their panes.
    other->commandRows = {{"Stop", 41002}};
    node->ShowProperties();
    other->ShowProperties();
    std::vector<ZRPropertiesView*> views{node->GetPropsView(), other->GetPropsView()};
    ASSERT_NE(views[0], nullptr);
    ASSERT_NE(views[1], nullptr);
    QCoreApplication::processEvents();
    // The second window's status pane is hidden by the user; the first keeps all three.
    views[1]->Item(IDC_SHOW_STATUS)->click();
    QCoreApplication::processEvents();

    struct Panes {
        int row, status, column, commands;
        bool showStatus, showCommands;
        bool operator==(const Panes&) const = default;
    };
    const auto panes = [](ZRPropertiesView* view) {
        return Panes{view->GetOuterSplitter()->PaneSize(0),    view->GetOuterSplitter()->PaneSize(1),
                     view->GetInnerSplitter()->PaneSize(0),    view->GetInnerSplitter()->PaneSize(1),
                     view->Item(IDC_SHOW_STATUS)->isChecked(), view->Item(IDC_SHOW_COMMANDS)->isChecked()};
    };
    QMdiArea* area = main.findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    std::vector<Panes> before;
    for (ZRPropertiesView* view : views) {
        // Measured while its window is the active one, which is also how the later rounds look at
        // it.
        area->setActiveSubWindow(platform::ui::ChildFrame::FrameOf(view));
        QCoreApplication::processEvents();
        before.push_back(panes(view));
        EXPECT_GT(before.back().row, 0);
        EXPECT_GT(before.back().column, 0);
        EXPECT_TRUE(before.back().showCommands);
    }
    EXPECT_TRUE(before[0].showStatus);
    EXPECT_FALSE(before[1].showStatus);

    // Ctrl+Tab, and a click on the other tab, back and forth.
    for (int round = 0; round < 4; ++round) {
        // Odd rounds step to the next window as Ctrl+Tab does. Even rounds pick one by number:
        // round 0 takes window 0, round 2 window 1.
        if (round % 2)
            area->activateNextSubWindow();
        else
            area->setActiveSubWindow(area->subWindowList()[size_t(round / 2) % 2]);
        QCoreApplication::processEvents();
        for (size_t i = 0; i < views.size(); ++i) {
            // Only the window now in front is compared with its record.
            if (area->activeSubWindow() != platform::ui::ChildFrame::FrameOf(views[i]))
                continue;
            SCOPED_TRACE(testing::Message() << "round " << round << " window " << i);
            const Panes now = panes(views[i]);
            EXPECT_EQ(now.row, before[i].row);
            EXPECT_EQ(now.status, before[i].status);
            EXPECT_EQ(now.column, before[i].column);
            EXPECT_EQ(now.commands, before[i].commands);
            EXPECT_EQ(now.showStatus, before[i].showStatus);
            EXPECT_EQ(now.showCommands, before[i].showCommands);
        }
    }
}

TEST_F(ZRPropertiesViewTest, RevertPutsBackTheValuesOfTheOpening) {
    EditRows edits;
    // Declared after the factory it points to, so it is taken out before the factory dies. It must
    // be in place before Open, since the rows are made then.
    ScopedRowFactory installed(&edits);
    // Set before the opening, as this is the value Revert has to bring back.
    tree.root->Long(0).SetAsString("12");
    ZRPropertiesView* view = Open();
    ASSERT_NE(view, nullptr);

    // Changed behind the sheet's back, on the attribute itself and not through a cell.
    tree.root->Long(0).SetAsString("345");
    view->Item(IDC_REVERT)->click();
    EXPECT_EQ(tree.root->Long(0).GetAsString(), "12");
}

TEST_F(ZRPropertiesViewTest, CopyAndPasteOfTheParameterGridWriteThroughTheRows) {
    EditRows edits;
    ScopedRowFactory installed(&edits);
    tree.root->Long(0).SetAsString("12");
    ZRPropertiesView* view = Open();
    ASSERT_NE(view, nullptr);
    ZRPropertiesGrid& grid = *view->m_pPropertiesGrid;
    // Finds the row by the attribute it shows, since its number depends on the layout. Returns 0
    // for no match, which cannot be mistaken for a row because row 0 is the header.
    auto rowOf = [&grid](ZRAttribute* attribute) {
        for (const std::unique_ptr<ZRGridRow>& row : grid.GetRows())
            if (auto* attributeRow = dynamic_cast<ZRAttributeRow*>(row.get());
                attributeRow && attributeRow->GetAttribute() == attribute)
                return row->GetRow();
        return 0;
    };
    const int from = rowOf(&tree.root->Long(0));
    const int to = rowOf(&tree.root->Long(1));
    ASSERT_GT(from, 0);
    ASSERT_GT(to, 0);

    // The chain is fetched from the frame through a function, so commands take the same way as
    // from a menu: from the frame on to the grid with the current cell.
    platform::ui::CommandRouter router([this] { return frame->CommandChain(); });
    EXPECT_FALSE(router.Query(ID_EDIT_COPY).enabled); // no current cell
    ASSERT_TRUE(grid.SetCurrentCell(from, 2));
    EXPECT_TRUE(router.Execute(ID_EDIT_COPY));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("12"));
    ASSERT_TRUE(grid.SetCurrentCell(to, 2));
    EXPECT_TRUE(router.Query(ID_EDIT_PASTE).enabled);
    EXPECT_TRUE(router.Execute(ID_EDIT_PASTE));
    // The paste has to reach the attribute; the cell is checked as well, so that the two agree.
    EXPECT_EQ(tree.root->Long(1).GetAsString(), "12");
    EXPECT_EQ(grid.Value(to, 2), "12");
}

// Each row of the table opens a view with the switches set so, in a frame of its own.
TEST(ZRPropertiesView, PaneSwitchesAreOneShotAndShapeTheView) {
    struct Case {
        bool status, services;
    };
    // All four combinations of the two panes.
    for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(std::to_string(c.status) + std::to_string(c.services));
        ZRPropertiesView::s_bCreateStatusPane = c.status;
        ZRPropertiesView::s_bCreateServicesPane = c.services;
        // The constructor uses the switches up and sets both back to true. They must therefore be
        // set right before the view they are meant for, and the next view gets all its panes
        // again.
        ZRPropertiesView view;
        EXPECT_TRUE(ZRPropertiesView::s_bCreateStatusPane);
        EXPECT_TRUE(ZRPropertiesView::s_bCreateServicesPane);
        EXPECT_EQ(view.HasStatusPane(), c.status);
        EXPECT_EQ(view.m_pStatusGrid != nullptr, c.status);
        EXPECT_EQ(view.m_pServicesGrid != nullptr, c.services);
        ASSERT_NE(view.m_pPropertiesGrid, nullptr);
        // The outermost widget that is needed: the outer splitter with a status pane, else the
        // inner one with services, else the parameter grid by itself.
        QWidget* main = c.status     ? static_cast<QWidget*>(view.GetOuterSplitter())
                        : c.services ? static_cast<QWidget*>(view.GetInnerSplitter())
                                     : view.m_pPropertiesGrid;
        EXPECT_EQ(view.GetMainPane(), main);

        view.OnInitialUpdate();
        EXPECT_FALSE(view.Item(IDC_SETUP_MONITOR)->isEnabled()); // no object
        // A box whose pane was not created cannot be used.
        EXPECT_EQ(view.Item(IDC_SHOW_STATUS)->isEnabled(), c.status);
        EXPECT_EQ(view.Item(IDC_SHOW_COMMANDS)->isEnabled(), c.services);
        if (!c.services) {
            EXPECT_FALSE(view.Item(IDC_SHOW_COMMANDS)->isChecked());
        }
    }
}

TEST(ZRPropertiesView, PaneCommandsFollowTheLinks) {
    platform::ui::MainWindow main;
    // Grids with a row each: an empty grid would pass the focus on.
    auto open = [&main](bool status, bool services) {
        ZRPropertiesView::s_bCreateStatusPane = status;
        ZRPropertiesView::s_bCreateServicesPane = services;
        auto* frame = new CSizableChildFrame;
        auto* view = new ZRPropertiesView;
        frame->SetView(view);
        main.AddChildFrame(frame);
        // The view goes into the frame and the frame into the main window before the initial
        // update; the rows follow after it.
        frame->SendInitialUpdate();
        // The status grid is null when its switch was off.
        for (ZRPropertiesGrid* grid : {view->m_pPropertiesGrid, view->m_pStatusGrid})
            if (grid) {
                grid->GetRows().emplace_back(new ZRGridRow);
                grid->UpdateRows();
            }
        if (view->m_pServicesGrid) {
            view->m_pServicesGrid->GetRows().emplace_back(new ZRCommandRow("Reset", 41000, nullptr));
            view->m_pServicesGrid->UpdateRows();
        }
        frame->resize(700, 500);
        return view;
    };
    // Both switches off, so the links run between the one grid and the view's own controls.
    ZRPropertiesView* bare = open(false, false);
    ASSERT_TRUE(ShowActive(main));
    QCoreApplication::processEvents();

    // A view holding the parameter grid alone: the next pane is Revert, the previous one Help.
    bare->m_pPropertiesGrid->setFocus();
    // The command is given to the grid directly, so the links are tested without menu or keyboard.
    bare->m_pPropertiesGrid->OnCommand(ID_NEXT_PANE);
    EXPECT_TRUE(bare->Item(IDC_REVERT)->hasFocus());
    // From a control of the view the next pane is the parameter grid again.
    bare->OnCommand(ID_NEXT_PANE);
    EXPECT_TRUE(bare->m_pPropertiesGrid->hasFocus());
    bare->m_pPropertiesGrid->OnCommand(ID_PREV_PANE);
    EXPECT_TRUE(bare->Item(ID_HELP)->hasFocus());

    // With all panes: parameters, services, status, the "Show Status" box; its view becomes active.
    ZRPropertiesView* full = open(true, true);
    QCoreApplication::processEvents();
    auto* frame = platform::ui::ChildFrame::FrameOf(full);
    full->m_pPropertiesGrid->setFocus();
    full->m_pPropertiesGrid->OnCommand(ID_NEXT_PANE);
    EXPECT_TRUE(full->m_pServicesGrid->hasFocus());
    // The focus carries the active view with it: a grid makes itself the active view, while a
    // control such as the box makes it the whole properties view.
    EXPECT_EQ(frame->ActiveView(), platform::ui::ViewOf(full->m_pServicesGrid));
    full->m_pServicesGrid->OnCommand(ID_NEXT_PANE);
    EXPECT_TRUE(full->m_pStatusGrid->hasFocus());
    full->m_pStatusGrid->OnCommand(ID_NEXT_PANE);
    EXPECT_TRUE(full->Item(IDC_SHOW_STATUS)->hasFocus());
    EXPECT_EQ(frame->ActiveView(), full);
    // From one of its controls the view's previous pane is the status grid.
    full->OnCommand(ID_PREV_PANE);
    EXPECT_TRUE(full->m_pStatusGrid->hasFocus());
}

TEST_F(ZRPropertiesViewTest, HarnessQueriesGoThroughTheBoundedPage) {
    ZRPropertiesView* view = Open();
    ASSERT_NE(view, nullptr);
    ZRPropertiesGrid& grid = *view->m_pPropertiesGrid;
    ASSERT_GE(grid.RowCount(), 2);
    // The process number keeps test programs that run side by side from sharing a page.
    ScopedPage page("/qv-props-" + std::to_string(getpid()));
    ASSERT_TRUE(page.Page().HasPage());
    // Packs a cell as the messages expect it, row in the upper 16 bits and column in the lower.
    auto cell = [](int row, int col) { return static_cast<long>(row) << 16 | col; };

    // Type 1: the cell's text, cut to the page and terminated.
    grid.SetValue(1, 2, std::string(400, 'x'));
    EXPECT_EQ(view->OnVtMessage(1, cell(1, 2)), 0);
    std::string text;
    ASSERT_TRUE(page.Page().ReadText(text));
    // Of the 400 characters 254 are stored, and the terminating zero follows at index 254.
    EXPECT_EQ(text, std::string(254, 'x'));
    EXPECT_EQ(page.Page().GetBaseFileAddress()[254], 0);

    // Type 2: the page's text into the cell.
    ASSERT_TRUE(page.Page().WriteText("Motor 7"));
    view->OnVtMessage(2, cell(2, 2));
    EXPECT_EQ(grid.Value(2, 2), "Motor 7");

    // Type 3: row 2, column 1 is lParam 0x00020001; left, right, top, bottom at 0, 16, 32, 48.
    EXPECT_EQ(cell(2, 1), 0x00020001L);
    view->OnVtMessage(3, 0x00020001L);
    // CellRect counts from the viewport, the answer from the grid's own corner, so the viewport's
    // position is added.
    QRect r = grid.CellRect(2, 1).translated(grid.viewport()->pos());
    EXPECT_EQ(page.IntAt(0), r.left());
    // Left plus width, which is one more than QRect::right() returns.
    EXPECT_EQ(page.IntAt(16), r.left() + r.width());
    EXPECT_EQ(page.IntAt(32), r.top());
    EXPECT_EQ(page.IntAt(48), r.top() + r.height());

    // Type 4: the status grid's cell on the screen.
    view->OnVtMessage(4, cell(1, 1));
    ZRPropertiesGrid& status = *view->m_pStatusGrid;
    // Message 4 takes the same packed cell but looks it up in the status grid and answers in
    // screen coordinates.
    QPoint corner = status.viewport()->mapToGlobal(status.CellRect(1, 1).topLeft());
    EXPECT_EQ(page.IntAt(0), corner.x());
    EXPECT_EQ(page.IntAt(32), corner.y());
}

TEST_F(ZRPropertiesViewTest, HarnessQueriesWithoutAPageDoNothing) {
    ZRPropertiesView* view = Open();
    ASSERT_NE(view, nullptr);
    ModalScript script;
    // Scripted before the page is made, because the failure is reported while ScopedPage is being
    // constructed.
    script.ExpectMessage("Memory Mapped File could not be created.", platform::core::IDOK);
    ScopedPage page("/no/such/page");
    ASSERT_FALSE(page.Page().HasPage());
    view->m_pPropertiesGrid->SetValue(1, 2, "kept");
    // Row 1, column 2 is the cell holding "kept", which type 2 would overwrite if it went ahead.
    // Type 9 is none of the four used above.
    for (unsigned type : {1u, 2u, 3u, 4u, 9u})
        EXPECT_EQ(view->OnVtMessage(type, 0x00010002L), 0);
    EXPECT_EQ(view->m_pPropertiesGrid->Value(1, 2), "kept");
}

TEST_F(ZRPropertiesViewTest, SetupWithoutAMonitorTreeSaysSo) {
    ZRPropertiesView* view = Open();
    ASSERT_NE(view, nullptr);
    ModalScript script;
    // The node has no monitor group in this test, so the button ends in this message instead of
    // the dialog.
    script.ExpectMessage("Programmer's Error: No Setup tree defined", platform::core::IDOK);
    view->Item(IDC_SETUP_MONITOR)->click();
}

TEST_F(ZRPropertiesViewTest, SetupRunsTheMonitorSetupOverTheStatusRows) {
    // Given to the node before the sheet opens; with a group present the button brings up the
    // setup.
    node->m_pMonitorGroup = std::make_unique<ZRPropertyGroup>();
    node->m_pMonitorGroup->SetName("Monitor");
    ZRPropertiesView* view = Open();
    ASSERT_NE(view, nullptr);
    const size_t before = view->m_pStatusGrid->GetRows().size();
    ModalScript script;
    // Answers the dialog with Cancel, which must leave the status rows as many as before.
    script.Expect(platform::core::ModalKind::Dialog, {},
                  [](platform::core::ModalRequest&) { return platform::core::IDCANCEL; });
    view->Item(IDC_SETUP_MONITOR)->click();
    EXPECT_EQ(view->m_pStatusGrid->GetRows().size(), before);
}

} // namespace

} // namespace unit_ZRPropertiesViewTest
