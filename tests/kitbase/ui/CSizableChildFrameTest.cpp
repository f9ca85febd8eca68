/*
 * Drives child frames inside a real main window and checks command routing, closing, the Commands
 * menu, the minimum width, the opening state, locating a node and help. The fixture builds the
 * window with a menu and the workspace tree in a docking bar, and OpenFrame adds a frame with a
 * node as its controller. The tests then act on the frame, directly or through a CommandRouter
 * over its command chain, and look at the effect on the node, the tree or the window.
 */
#include "TestNodes.h"
#include "support/ui/UiTestApp.h"

#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/DockBar.h"
#include "platform/ui/HelpRequest.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/Menu.h"

#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace unit_CSizableChildFrameTest {

using namespace platform::ui::ids;

namespace {

constexpr unsigned kNodeMenu = 39001;

// A main window with a "&Commands" menu of two fixed items and the workspace tree in a docking bar.
class CSizableChildFrameTest : public testing::Test {
protected:
    void SetUp() override {
        platform::ui::SetMainWindow(&main);
        QMenu* commands = main.menuBar()->addMenu(QStringLiteral("&Commands"));
        commands->addAction(QStringLiteral("Fixed 1"));
        commands->addAction(QStringLiteral("Fixed 2"));
        m_commands = commands;
        bar = new platform::ui::DockBar("Workspace", "WorkspaceBar", &main);
        bar->setWidget(tree.view.get());
        main.AddDockBar(bar, Qt::LeftDockWidgetArea);
        main.resize(900, 700);
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs against
        // a window that never became active.
        ASSERT_TRUE(ShowActive(main));
    }
    // The window is a member and outlives this call, so the global pointer is cleared before it
    // could dangle.
    void TearDown() override { platform::ui::SetMainWindow(nullptr); }

    // A frame of the node, primary or not, in the document area.
    CSizableChildFrame* OpenFrame(ZRNodeMgr* node, bool primary) {
        auto* frame = new CSizableChildFrame;
        frame->SetView(new QWidget);
        frame->SetPrimary(primary);
        main.AddChildFrame(frame);
        // The controller comes last, when the frame already has its view, its primary flag and its
        // place in the window.
        frame->SetController(node);
        return frame;
    }
    int CommandItems() const { return static_cast<int>(m_commands->actions().size()); }

    platform::ui::MainWindow main;
    // Declared after the window whose address it takes, and so destroyed before it. The docked
    // view is then deleted by its owner and not first by the window that shows it.
    TestTree tree{&main};
    platform::ui::DockBar* bar = nullptr;

private:
    QMenu* m_commands = nullptr;
};

TEST_F(CSizableChildFrameTest, WithoutControllerNoNodeCommandsNoLocateAndAlwaysClosable) {
    CSizableChildFrame* frame = OpenFrame(nullptr, true);
    EXPECT_EQ(frame->OkToClose(), 1);
    platform::ui::CommandRouter router([frame] { return frame->CommandChain(); });
    EXPECT_FALSE(router.Execute(ID_ENABLE_DRIVE));
    EXPECT_FALSE(router.Query(ID_LOCATE).enabled);
    EXPECT_FALSE(router.Query(ID_FILE_SAVE).enabled);
    EXPECT_TRUE(router.Execute(ID_LOCATE)); // handled, does nothing
}

TEST_F(CSizableChildFrameTest, NodeCommandsReachTheControllerOnlyForRoutedIds) {
    tree.device.SetOffLine(false);
    CSizableChildFrame* frame = OpenFrame(tree.rootNode, true);
    platform::ui::CommandRouter router([frame] { return frame->CommandChain(); });

    EXPECT_TRUE(router.Execute(ID_ENABLE_DRIVE));
    // One Execute must toggle the device exactly once, and the command shows as checked
    // afterwards.
    EXPECT_EQ(tree.device.toggleCalls, 1);
    EXPECT_TRUE(router.Query(ID_ENABLE_DRIVE).checked);
    EXPECT_TRUE(router.Query(ID_LOCATE).enabled);

    // The node's own command needs its id in the routed list, as a command row puts it there.
    EXPECT_FALSE(router.Execute(TestNodeMgr::kOwnCommand));
    frame->RoutedCommands().push_back(TestNodeMgr::kOwnCommand);
    EXPECT_TRUE(router.Execute(TestNodeMgr::kOwnCommand));
    EXPECT_EQ(tree.rootNode->ownCommands, 1);
}

TEST_F(CSizableChildFrameTest, ARefusingNodeKeepsItsWindowOpen) {
    CSizableChildFrame* frame = OpenFrame(tree.rootNode, true);
    // Turns null when the frame is deleted, so the test can ask about the frame without touching
    // freed memory.
    QPointer<CSizableChildFrame> alive(frame);
    tree.rootNode->canClose = false;
    frame->close();
    // Deferred deletes wait for an event loop, which the test does not run. Without this call a
    // frame that had wrongly closed would still look alive below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(alive);
    EXPECT_TRUE(frame->isVisible());
    // A refused close leaves the grids validating again.
    EXPECT_FALSE(frame->IsSystemClosing());

    tree.rootNode->canClose = true;
    frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
}

TEST_F(CSizableChildFrameTest, ActivationFillsOrEmptiesTheCommandsMenu) {
    platform::ui::RegisterMenu(
        kNodeMenu, {platform::ui::MenuItem(
                       "Node", {platform::ui::MenuItem("Commands", {{40010, "Run"}, {40011, "Stop"}})})});
    tree.rootNode->SetMenu(kNodeMenu, 0);
    CSizableChildFrame* primary = OpenFrame(tree.rootNode, true);
    CSizableChildFrame* secondary = OpenFrame(tree.rootNode, false);

    main.DocumentArea()->setActiveSubWindow(primary);
    // Two fixed items plus Run and Stop from the node's menu.
    EXPECT_EQ(CommandItems(), 4);
    main.DocumentArea()->setActiveSubWindow(secondary);
    EXPECT_EQ(CommandItems(), 2);
    main.DocumentArea()->setActiveSubWindow(primary);
    // Four again and not six: the node's items were taken out in between and are not added twice.
    EXPECT_EQ(CommandItems(), 4);
}

TEST_F(CSizableChildFrameTest, MinimumWidthLimitsOnlyTheWidth) {
    CSizableChildFrame* frame = OpenFrame(nullptr, true);
    // A maximized frame gets its size from the document area, so it is restored first for the
    // resizing to count.
    frame->showNormal();
    frame->SetMinWidth(320);
    frame->resize(100, 120);
    // The width of 100 is raised to the minimum, while the height stays as asked.
    EXPECT_EQ(frame->width(), 320);
    EXPECT_EQ(frame->height(), 120);
    // A negative minimum lifts the limit, so 200 is accepted although it is below the former 320.
    frame->SetMinWidth(-1);
    frame->resize(200, 120);
    EXPECT_EQ(frame->width(), 200);
}

TEST_F(CSizableChildFrameTest, TheFirstFrameOpensMaximizedLaterOnesAsAsked) {
    auto* first = new CSizableChildFrame;
    first->SetView(new QWidget);
    main.DocumentArea()->addSubWindow(first);
    // The frame was added without OpenFrame and is not yet active, so ActivateFrame finds no
    // current window and maximizes although a normal one is asked for.
    ASSERT_EQ(main.DocumentArea()->currentSubWindow(), nullptr);
    first->ActivateFrame(CSizableChildFrame::ShowNormal);
    EXPECT_TRUE(first->isMaximized());

    // Qt by default maximizes the next activated subwindow when the active one is maximized, which
    // would hide what the second call does by itself.
    first->showNormal();
    auto* second = new CSizableChildFrame;
    second->SetView(new QWidget);
    main.DocumentArea()->addSubWindow(second);
    second->ActivateFrame(CSizableChildFrame::ShowNormal);
    EXPECT_FALSE(second->isMaximized());
    EXPECT_EQ(main.DocumentArea()->activeSubWindow(), second);
}

TEST_F(CSizableChildFrameTest, LocateShowsTheHiddenTreeSelectsTheNodeAndFocusesTheTree) {
    tree.AddChild("Axis");
    TestNodeMgr* node = tree.Node("Root?Axis");
    ASSERT_NE(node, nullptr);
    CSizableChildFrame* frame = OpenFrame(node, true);
    // Hiding the bar hides the tree inside it, so the visibility checked below can only come from
    // the command.
    bar->ShowBar(false);
    ASSERT_FALSE(tree.view->isVisible());

    EXPECT_TRUE(frame->OnCommand(ID_LOCATE));
    EXPECT_TRUE(tree.view->isVisible());
    EXPECT_EQ(tree.view->SelectedItem(), node->GetNode());
    EXPECT_TRUE(tree.view->hasFocus());
}

TEST_F(CSizableChildFrameTest, HelpUsesTheFrameTopicOrTheContents) {
    std::vector<std::pair<unsigned long, unsigned>> asked;
    platform::ui::HelpHandler previous = platform::ui::SetHelpHandler(
        [&](unsigned long topic, unsigned command) { asked.emplace_back(topic, command); });
    CSizableChildFrame* frame = OpenFrame(tree.rootNode, true);
    // Without a topic the frame asks for the contents with topic 0; once 812 is set it asks for
    // that topic in context.
    frame->OnCommand(ID_HELP);
    frame->SetHelpTopic(812);
    frame->OnCommand(ID_HELP);
    // The handler captures a local vector by reference, so the previous one is put back before the
    // test returns.
    platform::ui::SetHelpHandler(previous);
    EXPECT_EQ(asked, (std::vector<std::pair<unsigned long, unsigned>>{{0, platform::ui::HELP_CONTENTS},
                                                                      {812, platform::ui::HELP_CONTEXT}}));
}

} // namespace

} // namespace unit_CSizableChildFrameTest
