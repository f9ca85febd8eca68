/*
 * Drives a real main window with two dock bars and checks what a user would notice: bars kept or
 * hidden by a saved layout, a close that can be vetoed, commands that follow the keyboard focus,
 * and where a floated bar lands. Tests that depend on visibility, focus or geometry first show the
 * window through ShowActive. Focus and layout changes arrive through the event loop, so they are
 * polled with a time limit instead of being read straight after the call.
 */
#include "support/ui/UiTestApp.h"

#include "platform/ui/ChildFrame.h"
#include "platform/ui/DockBar.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/View.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace unit_MainWindowTest {

using namespace platform::ui;

namespace {

class Window : public MainWindow {
public:
    bool allowClose = true;
    // Counts the questions, so a test can tell that each close() asked exactly once.
    int asked = 0;

protected:
    bool CanClose() override {
        ++asked;
        return allowClose;
    }
};

// Being a line edit it can hold the keyboard focus, and being a View it can answer commands. It
// knows command 7 alone, so an enabled 7 points to this view.
class DockedView : public QLineEdit, public View {
public:
    bool OnCommand(unsigned id) override { return id == 7; }
    bool HasCommand(unsigned id) const override { return id == 7; }
};

struct Bars {
    Window main;
    DockBar* workspace = new DockBar("Workspace", "WorkspaceBar");
    DockBar* output = new DockBar("Output", "OutputBar");
    Bars() {
        TestApp();
        main.resize(800, 600);
        workspace->setWidget(new DockedView);
        output->setWidget(new QLineEdit);
        main.AddDockBar(workspace, Qt::LeftDockWidgetArea);
        main.AddDockBar(output, Qt::BottomDockWidgetArea);
    }
};

TEST(MainWindow, BarStateRoundTripsThroughText) {
    Bars a;
    ASSERT_TRUE(ShowActive(a.main));
    // Hiding one bar makes the saved layout differ from the one a new Bars starts with; otherwise
    // loading it would prove nothing.
    a.output->ShowBar(false);
    EXPECT_FALSE(a.output->IsBarShown());
    EXPECT_TRUE(a.workspace->IsBarShown());
    std::string saved = a.main.SaveBarState();
    ASSERT_FALSE(saved.empty());

    // A fresh window takes the saved layout; text that is no bar state changes nothing.
    Bars b;
    ASSERT_TRUE(ShowActive(b.main));
    EXPECT_FALSE(b.main.LoadBarState("not a bar state"));
    EXPECT_FALSE(b.main.LoadBarState(""));
    EXPECT_FALSE(b.main.LoadBarState(saved, 1)); // another version
    // Still shown after three refused loads, so the change seen after the next load comes from
    // that load.
    EXPECT_TRUE(b.output->IsBarShown());
    EXPECT_TRUE(b.main.LoadBarState(saved));
    EXPECT_FALSE(b.output->IsBarShown());
    EXPECT_TRUE(b.workspace->IsBarShown());

    b.output->ToggleBar();
    EXPECT_TRUE(b.output->IsBarShown());
}

TEST(MainWindow, ABarBehindAnotherStillCountsAsShownAndActivatesToTheFront) {
    Bars b;
    // Both bars now share one place as tabs, and raising the output bar covers the workspace bar
    // without closing it.
    b.main.tabifyDockWidget(b.workspace, b.output);
    ASSERT_TRUE(ShowActive(b.main));
    b.output->raise();
    EXPECT_TRUE(b.workspace->IsBarShown());
    // Hidden first, so that ActivateBar has to show the bar again as well as move the focus into
    // its widget.
    b.workspace->ShowBar(false);
    b.workspace->ActivateBar();
    EXPECT_TRUE(b.workspace->IsBarShown());
    EXPECT_TRUE(QTest::qWaitFor([&] { return b.workspace->widget()->hasFocus(); }, 2000));
}

TEST(MainWindow, WorkbookModeAndCloseVeto) {
    Window main;
    TestApp();
    main.SetWorkbookMode(true);
    EXPECT_TRUE(main.IsWorkbookMode());
    EXPECT_EQ(main.DocumentArea()->viewMode(), QMdiArea::TabbedView);
    main.SetWorkbookMode(false);
    EXPECT_FALSE(main.IsWorkbookMode());

    ASSERT_TRUE(ShowActive(main));
    main.allowClose = false;
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    main.allowClose = true;
    EXPECT_TRUE(main.close());
    // One vetoed and one permitted close make two questions.
    EXPECT_EQ(main.asked, 2);
}

TEST(MainWindow, ADockedViewWithTheFocusTakesCommandsBeforeTheChildFrames) {
    Bars b;
    ASSERT_TRUE(ShowActive(b.main));
    auto* frame = new ChildFrame;
    // A plain line edit is no View and has no answer for command 7, so the frame cannot enable it.
    frame->SetView(new QLineEdit);
    b.main.AddChildFrame(frame);
    frame->ActivateFrame();

    b.workspace->widget()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.workspace->widget()->hasFocus(); }, 2000));
    EXPECT_TRUE(b.main.Router().Query(7).enabled);
    frame->widget()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->widget()->hasFocus(); }, 2000));
    // The docked view still exists and still knows command 7, but without the focus it is not
    // consulted.
    EXPECT_FALSE(b.main.Router().Query(7).enabled);
}

// The float button floats a bar where it was docked, and the document area spreads under it: a
// window open there would lose its left columns (a property window's names) under the bar. The bar
// steps beside the main window where the screen has room, else to the documents' far side.
TEST(MainWindow, ABarFloatedByItsButtonLeavesTheDocumentsStartInSight) {
    TestApp();
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    for (bool roomBeside : {true, false}) {
        SCOPED_TRACE(roomBeside);
        Bars b;
        // A bar 120 wide fits into the 200 pixels that the first case leaves free to the left of
        // the main window.
        b.workspace->widget()->setFixedWidth(120);
        if (roomBeside)
            b.main.setGeometry(screen.left() + 200, screen.top() + 50, 500, 400);
        else
            b.main.setGeometry(screen);
        ASSERT_TRUE(ShowActive(b.main));
        // Qt gives the title bar's float button this object name. Clicking it takes the user's
        // path instead of calling setFloating directly.
        auto* button = b.workspace->findChild<QAbstractButton*>("qt_dockwidget_floatbutton");
        ASSERT_NE(button, nullptr);
        button->click();
        ASSERT_TRUE(b.workspace->isFloating());
        QWidget* documents = b.main.centralWidget();
        // Measured afresh on each call, because the layout changes during the wait, and in global
        // coordinates, so it can be compared with the floating bar's frame.
        const auto place = [&] { return QRect(documents->mapToGlobal(QPoint(0, 0)), documents->size()); };
        // The documents take the room the bar left.
        ASSERT_TRUE(QTest::qWaitFor([&] { return place().left() == b.main.geometry().left(); }, 2000));
        QApplication::processEvents();
        const QRect bar = b.workspace->frameGeometry();
        EXPECT_FALSE(bar.contains(place().topLeft())) << "the bar hides where the documents start";
        EXPECT_TRUE(screen.contains(bar));
        if (roomBeside) {
            // Asked for in this case alone: a main window that fills the screen leaves no place
            // beside it, so there the bar may cover documents, just not their top left corner.
            EXPECT_FALSE(bar.intersects(b.main.frameGeometry()));
        }
    }
}

} // namespace

} // namespace unit_MainWindowTest
