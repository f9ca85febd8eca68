// The workspace tree: what reaches the node managers, drag and drop, the refresh timer and the
// test harness's queries.
#include "TestNodes.h"

#include "support/ModalScript.h"
#include "support/ui/UiTestApp.h"

#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRTest.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/model/ZRValStringLength.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/SharedMemory.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/Command.h"
#include "platform/ui/Events.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Text.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace unit_ZRWorkspaceViewTest {

namespace {

using platform::ui::DragCursor;
using platform::ui::TreeExpand;

constexpr unsigned kEditClear = 57632;
constexpr unsigned kEditCopy = 57634;
constexpr unsigned kMenu = 40950;

// Records the commands that reach it and enables Edit Copy.
class RecordingNodeMgr : public TestNodeMgr {
public:
    using TestNodeMgr::TestNodeMgr;
    // Logged before the base class decides, so a command the node does not handle is recorded too.
    bool OnCommand(unsigned id) override {
        commands.push_back(id);
        return TestNodeMgr::OnCommand(id);
    }
    // Edit Copy is answered without touching state. This is what lets TestCopy report such a node
    // as enabled.
    bool OnUpdateCommand(unsigned id, platform::ui::CommandState& state) override {
        if (id == kEditCopy)
            return true;
        return TestNodeMgr::OnUpdateCommand(id, state);
    }
    std::vector<unsigned> commands;
};

class ZRWorkspaceViewTest : public testing::Test {
protected:
    // Builds Root with the children A, which holds Inner, and B. That makes four managers, the
    // number the tests of OnDestroy count on. Only Root is expanded, so A and B are displayed
    // while Inner stays hidden until a test expands A.
    ZRWorkspaceViewTest() {
        TestApp();
        a = tree.AddChild("A");
        tree.AddChild("Inner", a);
        tree.AddChild("B");
        b = Replace("Root?B");
        view.resize(300, 300);
        view.Expand(tree.rootNode->GetNode(), TreeExpand::Expand);
    }

    // The leaf's manager becomes a recording one.
    RecordingNodeMgr* Replace(const std::string& path) {
        ZRTreeItem* item = tree.Item(path);
        TestNodeMgr* old = tree.Node(path);
        // The model is fetched while the old manager still exists, because the new manager takes
        // over the same object.
        ZRObject* object = old->GetModel();
        // The item lets go of the old manager before it is deleted, so the view holds no pointer
        // to freed memory in between.
        view.SetItemData(item, nullptr);
        old->Cleanup();
        delete old;
        auto* node = new RecordingNodeMgr(item, object, &view);
        view.SetItemData(item, node);
        node->Initialize();
        return node;
    }
    // Worked out afresh on each call, since expanding or moving items shifts the rows below them.
    QPoint LabelCentre(const std::string& path) { return view.ItemRect(tree.Item(path), true).center(); }
    // Counts the refresh ticks among the update reasons the node has recorded, whatever else it
    // was told.
    int Ticks(const TestNodeMgr& node) const {
        return int(std::count(node.reasons.begin(), node.reasons.end(), int(ZRUpdate::RefreshTick)));
    }

    TestTree tree;
    // Refers into tree, so tree has to stay declared before it.
    ZRWorkspaceView& view = *tree.view;
    TestObject* a;
    // The manager that Replace put on B. It goes with the view's nodes in OnDestroy, so a test
    // deletes it itself only after taking it out of the tree.
    RecordingNodeMgr* b;
};

TEST_F(ZRWorkspaceViewTest, SelectionTakesTheCommandsAndFillsTheCommandsMenu) {
    using platform::ui::MenuItem;
    // Each test that registers a menu takes an id of its own, kMenu to kMenu + 2, so that one
    // test's menu cannot stand in for another's.
    platform::ui::RegisterMenu(kMenu, {MenuItem("Node", {MenuItem("Commands", {MenuItem(501, "Do A")})})});
    platform::ui::MainWindow main;
    QMenu* commands = main.menuBar()->addMenu("&Commands");
    commands->addAction("First");
    commands->addAction("Second");
    platform::ui::SetMainWindow(&main);
    tree.Node("Root?A")->SetMenu(kMenu, 0);

    EXPECT_FALSE(view.OnCommand(TestNodeMgr::kOwnCommand)) << "no selection";
    view.SelectItem(tree.Item("Root?A"));
    // The two fixed entries plus "Do A" from the selected node's menu.
    EXPECT_EQ(commands->actions().size(), 3);
    EXPECT_TRUE(view.OnCommand(TestNodeMgr::kOwnCommand));
    EXPECT_EQ(tree.Node("Root?A")->ownCommands, 1);

    view.SelectItem(tree.Item("Root?B"));
    // B has no menu, so A's entry is taken out again and the two fixed ones remain.
    EXPECT_EQ(commands->actions().size(), 2);
    EXPECT_TRUE(view.OnCommand(TestNodeMgr::kOwnCommand));
    EXPECT_EQ(b->ownCommands, 1);
    EXPECT_TRUE(view.HasCommand(TestNodeMgr::kOwnCommand));

    // The view's own answer for what the node leaves.
    platform::ui::CommandState state;
    EXPECT_TRUE(view.OnUpdateCommand(57603, state));
    EXPECT_FALSE(state.enabled);
    // main is a local variable, so the global pointer to it is cleared before it goes out of
    // scope.
    platform::ui::SetMainWindow(nullptr);
}

TEST_F(ZRWorkspaceViewTest, KeysAndDoubleClickReachTheNode) {
    ASSERT_TRUE(ShowActive(view));
    QTest::keyClick(&view, Qt::Key_Delete);
    EXPECT_TRUE(b->commands.empty()) << "nothing selected";

    view.SelectItem(tree.Item("Root?B"));
    QTest::keyClick(&view, Qt::Key_Delete);
    EXPECT_EQ(b->commands, std::vector<unsigned>{kEditClear});
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(b->defaultActions, 1);

    // A double click goes to the node under the mouse, not the selected one.
    const bool expanded = view.IsExpanded(tree.Item("Root?A"));
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, LabelCentre("Root?A"));
    EXPECT_EQ(tree.Node("Root?A")->defaultActions, 1);
    // The double click does two things: it runs the node's default action and it toggles the
    // item's expansion.
    EXPECT_EQ(view.IsExpanded(tree.Item("Root?A")), !expanded);
    EXPECT_EQ(b->defaultActions, 1);
    EXPECT_FALSE(view.IsEditPending());
}

TEST_F(ZRWorkspaceViewTest, ContextMenuCommandsReachTheSelectedNode) {
    using platform::ui::MenuItem;
    platform::ui::RegisterMenu(kMenu + 1, {MenuItem("Node", {MenuItem(TestNodeMgr::kOwnCommand, "Own")})});
    tree.Node("Root?A")->SetMenu(kMenu + 1, 0);
    ASSERT_TRUE(ShowActive(view));
    view.SelectItem(tree.Item("Root?A"));
    {
        // The mouse names the item.
        ModalScript script;
        // The answer is scripted before the event is sent, because the menu is modal and sendEvent
        // returns only after it has closed.
        script.ExpectMenu(TestNodeMgr::kOwnCommand);
        const QPoint at = LabelCentre("Root?A");
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
        QApplication::sendEvent(view.viewport(), &event);
        EXPECT_NE(script.Seen().front().find("Own"), std::string::npos);
    }
    EXPECT_EQ(tree.Node("Root?A")->ownCommands, 1);
    {
        // The keyboard's menu key opens it for the selected item.
        ModalScript script;
        script.ExpectMenu(TestNodeMgr::kOwnCommand);
        view.OnContextMenu(QPoint(-1, -1));
    }
    EXPECT_EQ(tree.Node("Root?A")->ownCommands, 2);
    {
        // A node without a menu shows none: the script has nothing to answer.
        view.SelectItem(tree.Item("Root?B"));
        ModalScript script;
        view.OnContextMenu(QPoint(-1, -1));
    }
    EXPECT_EQ(b->ownCommands, 0);
}

// A question that came while the menu waited took its node away: the stop chosen in it is not run
// on the node selected in its place, and the user is told.
TEST_F(ZRWorkspaceViewTest, AStopChosenForANodeGoneMeanwhileRunsNowhereAndIsTold) {
    using platform::ui::MenuItem;
    platform::ui::RegisterMenu(kMenu + 2,
                               {MenuItem("Node", {MenuItem::Stop(TestNodeMgr::kOwnCommand, "&Stop")})});
    tree.Node("Root?A")->SetMenu(kMenu + 2, 0);
    // B offers the same stop as A, so a command wrongly sent to the new selection would show up in
    // b->ownCommands.
    b->SetMenu(kMenu + 2, 0);
    ASSERT_TRUE(ShowActive(view));
    view.SelectItem(tree.Item("Root?A"));
    std::vector<std::string> told;
    // The hook captures the local list told, so the previous hook is put back before the test
    // ends.
    const auto previous = platform::ui::SetStopNotPressedHook([&](const QString& what, const QString& row) {
        told.push_back(platform::ui::FromQString(what) + "|" + platform::ui::FromQString(row));
    });
    {
        ModalScript script;
        // Runs while the menu is open: it moves the selection to B and then returns the stop as
        // the user's choice.
        script.Expect(platform::core::ModalKind::PopupMenu, {}, [&](platform::core::ModalRequest&) {
            view.SelectItem(tree.Item("Root?B"));
            return int(TestNodeMgr::kOwnCommand);
        });
        view.OnContextMenu(QPoint(-1, -1));
    }
    platform::ui::SetStopNotPressedHook(previous);
    EXPECT_EQ(tree.Node("Root?A")->ownCommands, 0);
    EXPECT_EQ(b->ownCommands, 0);
    // The row named is A, for which the menu was opened, not B, which is selected by then. The
    // label comes without its "&" mnemonic mark.
    EXPECT_EQ(told, std::vector<std::string>{"Stop|A"});
}

TEST_F(ZRWorkspaceViewTest, LabelEditsAreOfferedToTheNode) {
    view.OnInitialUpdate();
    ASSERT_TRUE(ShowActive(view));
    tree.Node("Root?A")->SetLabelEdit(true);
    // Allows 1 to 8 characters: "Alpha" has 5 and passes, "Much too long" has 13 and is refused.
    a->GetName().SetLengthValidation(std::make_unique<ZRValStringLength>(8, 1));

    EXPECT_FALSE(view.EditLabel(tree.Item("Root?B"))) << "the node does not allow it";
    EXPECT_EQ(view.findChild<QLineEdit*>(), nullptr);

    // A failed ASSERT in here leaves the lambda only; the test itself goes on with its next line.
    auto edit = [&](const char* path, const char* text) {
        ASSERT_TRUE(view.EditLabel(tree.Item(path)));
        auto* editor = view.findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor commits and closes through the event queue, and goes afterwards.
        QCoreApplication::processEvents();
        // processEvents does not deliver these deferred deletes. Without this line the next edit's
        // findChild could return the editor that has just closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    edit("Root?A", "Alpha");
    EXPECT_EQ(a->GetName().GetValue(), "Alpha");
    EXPECT_EQ(view.ItemText(tree.Item("Root?Alpha")), "Alpha");

    ModalScript script;
    // The refusal shows a modal message, so its answer has to be ready before the edit starts.
    script.ExpectMessage("", platform::core::IDOK);
    edit("Root?Alpha", "Much too long");
    EXPECT_EQ(a->GetName().GetValue(), "Alpha");
    // The item is still found under its old label, so the refused text did not stay in the tree.
    EXPECT_NE(tree.Item("Root?Alpha"), nullptr);
}

TEST_F(ZRWorkspaceViewTest, DragMovesOrCopiesWhereAnAncestorTakesTheDrop) {
    // The root accepts any drop and names itself as the target: a plain drop moves and a drop with
    // Ctrl copies.
    tree.rootNode->drop = [this](ZRTreeItem*, ZRTreeItem*& dropItem, bool& copyPlain, bool& copyWithCtrl) {
        dropItem = tree.rootNode->GetNode();
        copyPlain = false;
        copyWithCtrl = true;
    };
    view.Expand(tree.Item("Root?A"), TreeExpand::Expand);
    ASSERT_TRUE(ShowActive(view));

    // Over B, which takes nothing, the root offers itself; Ctrl switches move to copy and back.
    ASSERT_TRUE(view.BeginDrag(tree.Item("Root?A?Inner")));
    view.DragOver(LabelCentre("Root?B"), false);
    EXPECT_EQ(view.CurrentDropTarget().item, tree.rootNode->GetNode());
    EXPECT_EQ(view.CurrentDragCursor(), DragCursor::Move);
    // Same point as before, so the change of cursor can come from the Ctrl flag alone.
    view.DragOver(LabelCentre("Root?B"), true);
    EXPECT_EQ(view.CurrentDragCursor(), DragCursor::Copy);
    view.DragOver(LabelCentre("Root?B"), false);
    EXPECT_EQ(view.CurrentDragCursor(), DragCursor::Move);
    // Ctrl was released before the drop, so this is a move: Inner leaves A and becomes a child of
    // Root.
    view.Drop();
    EXPECT_TRUE(a->GetChildren().empty());
    EXPECT_NE(tree.Node("Root?Inner"), nullptr);

    ASSERT_TRUE(view.BeginDrag(tree.Item("Root?B")));
    view.DragOver(LabelCentre("Root?A"), true);
    view.Drop();
    // The copy lands beside its source under the same parent and gets the label "B1", while the
    // source keeps "B".
    EXPECT_NE(tree.Node("Root?B1"), nullptr);
    EXPECT_NE(tree.Node("Root?B"), nullptr);

    // Nowhere to drop: nothing happens.
    ASSERT_TRUE(view.BeginDrag(tree.Item("Root?B")));
    // Just above the lower edge of the viewport, in the empty space below the last item.
    view.DragOver(QPoint(5, view.viewport()->height() - 2), false);
    EXPECT_EQ(view.CurrentDragCursor(), DragCursor::NoDrop);
    view.Drop();
    // A, B, the moved Inner and the copy B1; the last drag added nothing.
    EXPECT_EQ(tree.root->GetChildren().size(), 4u);
}

TEST_F(ZRWorkspaceViewTest, TimerTicksOnlyRegisteredNodesThatAreDisplayedAndOnlyWhileThereAreAny) {
    TestNodeMgr* inner = tree.Node("Root?A?Inner");
    TestNodeMgr* unregistered = tree.Node("Root?A");
    view.OnInitialUpdate();
    EXPECT_FALSE(view.IsTicking()) << "nothing to tick: an idle workspace sleeps";
    view.AddTimerNode(b);
    view.AddTimerNode(inner);
    EXPECT_TRUE(view.IsTicking());

    // Inner sits in the collapsed A.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ticks(*b) >= 2; }, 5000));
    EXPECT_EQ(Ticks(*inner), 0);
    EXPECT_EQ(Ticks(*unregistered), 0);

    // Inner is not registered again: displaying it is enough for the ticks to start.
    view.Expand(tree.Item("Root?A"), TreeExpand::Expand);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Ticks(*inner) >= 1; }, 5000));
    view.RemoveTimerNode(inner);
    // B is still registered. The timer stops when the last node is removed.
    EXPECT_TRUE(view.IsTicking());
    view.RemoveTimerNode(b);
    EXPECT_FALSE(view.IsTicking());
}

TEST_F(ZRWorkspaceViewTest, PathsAreLabelsFromTheTopLevel) {
    EXPECT_EQ(view.GetNodeMgr("Root?A?Inner"), tree.Node("Root?A?Inner"));
    EXPECT_EQ(view.GetNodeMgr("Root"), tree.rootNode);
    EXPECT_EQ(view.GetNodeMgr("A"), nullptr) << "only a deeper item has the label";
    // Labels are matched with their case, so "a" does not find "A".
    EXPECT_EQ(view.GetNodeMgr("Root?a"), nullptr);
    EXPECT_EQ(view.GetNodeMgr("Root?A?Inner?More"), nullptr);
    EXPECT_EQ(view.GetNodeMgr(""), nullptr);

    // A second top-level node whose manager enables Edit Copy.
    ZRTreeItem* other = view.InsertItem("Other");
    view.SetItemData(other, new RecordingNodeMgr(other, nullptr, &view));
    std::ostringstream survey;
    view.TestCopy(survey);
    // The survey covers the top-level items alone. B's manager would enable Edit Copy as well, yet
    // B is not listed, and Root's own manager does not enable it.
    EXPECT_EQ(survey.str(), "Root is not enabled\nOther is enabled\n");
}

// The harness page of this process, made afresh under a name of its own.
class HarnessPage {
public:
    // The process id in the name keeps test processes running side by side out of each other's
    // pages. Without a page, the constructor asks for a name that cannot be created. The global
    // instance is remembered first, so that the destructor can restore it.
    explicit HarnessPage(bool withPage = true)
        : m_name("/qv-ws-page-" + std::to_string(::getpid())), m_previous(ZRTest::_instance) {
        ZRTest::_instance = new ZRTest(withPage ? m_name : std::string("/no/such/page"));
    }
    ~HarnessPage() {
        delete ZRTest::_instance;
        ZRTest::_instance = m_previous;
        // Named shared memory outlives the objects that use it, so the name has to be removed
        // explicitly.
        platform::core::SharedMemory::Remove(m_name);
    }
    ZRTest& Page() { return *ZRTest::_instance; }
    // Reads an answer at a byte offset into the page. Copying the bytes avoids any demand on their
    // alignment.
    std::int32_t IntAt(std::size_t offset) {
        std::int32_t value = 0;
        std::memcpy(&value, Page().GetBaseFileAddress() + offset, sizeof value);
        return value;
    }

private:
    std::string m_name;
    ZRTest* m_previous;
};

TEST_F(ZRWorkspaceViewTest, HarnessFindsItemsAndTheirRectangles) {
    HarnessPage harness;
    ZRTest& page = harness.Page();
    ASSERT_TRUE(page.HasPage());
    ASSERT_TRUE(ShowActive(view));

    // Request and answer share the start of the page: the answer overwrites the path. The path is
    // therefore written again before each message.
    page.WriteText("Root?A");
    EXPECT_EQ(view.OnVtMessage(9, 0), 0);
    // Message 9 looks the path up and leaves 1 in the page when it is found, 0 when it is not. The
    // result is read from there, not from the return value.
    EXPECT_EQ(harness.IntAt(0), 1);
    page.WriteText("Root?Nope");
    view.OnVtMessage(9, 0);
    EXPECT_EQ(harness.IntAt(0), 0);

    page.WriteText("Root?B");
    view.OnVtMessage(3, 0);
    const QRect rect = view.ItemRect(tree.Item("Root?B"), true);
    // An empty rectangle would make the comparisons below prove little.
    ASSERT_FALSE(rect.isEmpty());
    EXPECT_EQ(harness.IntAt(0), rect.left());
    // The page holds left, right, top and bottom 16 bytes apart, with right and bottom exclusive.
    // QRect::right() is one less: with left 10 and width 20 it gives 29, while the page must hold
    // 30.
    EXPECT_EQ(harness.IntAt(16), rect.left() + rect.width());
    EXPECT_EQ(harness.IntAt(32), rect.top());
    EXPECT_EQ(harness.IntAt(48), rect.top() + rect.height());

    page.WriteText("Root?B");
    view.OnVtMessage(10, 0);
    EXPECT_EQ(view.SelectedItem(), tree.Item("Root?B"));

    // A page full of label text with no terminator is read no further than the page.
    std::memset(page.GetBaseFileAddress(), 'x', ZRTest::kPageSize);
    view.OnVtMessage(9, 0);
    EXPECT_EQ(harness.IntAt(0), 0);
}

TEST_F(ZRWorkspaceViewTest, HarnessWithoutAPageIsIgnored) {
    ModalScript script;
    // The message comes up while HarnessPage constructs its page, so the script has to exist
    // before it.
    script.ExpectMessage("Memory Mapped File could not be created.", platform::core::IDOK);
    HarnessPage harness(false);
    ASSERT_FALSE(harness.Page().HasPage());
    EXPECT_EQ(view.OnVtMessage(3, 0), 0);
    EXPECT_EQ(view.OnVtMessage(10, 0), 0);
    EXPECT_EQ(view.SelectedItem(), nullptr);
}

TEST_F(ZRWorkspaceViewTest, AfterDestroyNothingReachesTheNodes) {
    view.OnInitialUpdate();
    view.SelectItem(tree.Item("Root?B"));
    // The item pointer is taken now, because OnDestroy deletes the manager that rootNode points
    // to.
    ZRTreeItem* root = tree.rootNode->GetNode();
    const int live = TestNodeMgr::s_Live;
    view.OnDestroy();
    EXPECT_TRUE(view.IsClosing());
    // The managers of Root, A, Inner and B all go with the view.
    EXPECT_EQ(TestNodeMgr::s_Live, live - 4);
    EXPECT_EQ(view.NodeOf(root), nullptr);
    EXPECT_FALSE(view.OnCommand(TestNodeMgr::kOwnCommand));
    EXPECT_FALSE(view.OnChar(13, 1, 0));
    // The manager is gone, so the pointer is cleared before the fixture is torn down.
    tree.rootNode = nullptr;
}

TEST_F(ZRWorkspaceViewTest, DeletedNodeHandedOverGoesAfterTheCurrentEventOrWithTheView) {
    const int live = TestNodeMgr::s_Live;
    ASSERT_TRUE(b->Delete());
    // Delete has taken the node out of the tree, and the view now owns its manager until the event
    // loop runs.
    view.DisposeLater(std::unique_ptr<ZRNodeMgr>(b));
    // Still there for the rest of the command that deleted it.
    EXPECT_EQ(TestNodeMgr::s_Live, live);
    QCoreApplication::processEvents();
    EXPECT_EQ(TestNodeMgr::s_Live, live - 1);

    TestNodeMgr* inner = tree.Node("Root?A?Inner");
    ASSERT_TRUE(inner->Delete());
    // No events are processed after this, so OnDestroy itself has to free the waiting manager.
    view.DisposeLater(std::unique_ptr<ZRNodeMgr>(inner));
    view.OnDestroy();
    // B went earlier with the event loop; Inner, A and Root follow here, which makes four in all.
    EXPECT_EQ(TestNodeMgr::s_Live, live - 4);
    tree.rootNode = nullptr;
}

} // namespace

} // namespace unit_ZRWorkspaceViewTest
