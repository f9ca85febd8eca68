/*
 * Drives node managers through a live tree of objects, items and windows: how nodes come and go
 * with their objects, answer commands, fill menus and look after property windows. Tests act on
 * the model, the node or a window and then check that the others followed. Three fixtures build on
 * each other: the first notes how many nodes are alive, the second adds a main window with a
 * Commands menu, and the third adds a child A whose node opens the sheets. Closed frames and views
 * are deleted later, so tests flush the deferred deletes before they delete the documents or check
 * that nothing is counted twice.
 */
#include "TestNodes.h"

#include "support/ModalScript.h"
#include "support/ui/UiTestApp.h"

#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/model/ZRValStringLength.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRGroupRow.h"
#include "kitbase/ui/ZRModelDoc.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Clock.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Events.h"
#include "platform/ui/HelpRequest.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Text.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPoint>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace unit_ZRNodeMgrTest {

using namespace platform::ui::ids;

namespace {

// Frames and views go after the current event; let them.
void FlushDeletes() {
    // A null receiver means every object, and the event type limits the call to pending
    // deleteLater requests; other posted events stay queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::vector<std::string> Texts(const QMenu& menu) {
    std::vector<std::string> texts;
    for (QAction* action : menu.actions())
        texts.push_back(platform::ui::FromQString(action->text()));
    return texts;
}

class ZRNodeMgrTest : public testing::Test {
protected:
    ZRNodeMgrTest() { TestApp(); }

    // Set before the test, or a derived fixture, builds its tree. The counts are compared relative
    // to it, so nodes alive from elsewhere do not matter.
    const int live = TestNodeMgr::s_Live;
};

TEST_F(ZRNodeMgrTest, ChildNodesAreMadeOnAddedChildrenAndSetUp) {
    TestTree tree;
    EXPECT_TRUE(tree.view->Children(tree.rootNode->GetNode()).empty());

    TestObject* a = tree.AddChild("A");
    // A path is made of the item labels joined by '?', so it changes when an object is renamed.
    TestNodeMgr* nodeA = tree.Node("Root?A");
    ASSERT_NE(nodeA, nullptr);
    EXPECT_EQ(nodeA->GetModel(), a);
    EXPECT_EQ(nodeA->initializeCalls, 1);
    // The cast picks the overload that takes a model; others take a tree item, or a name with a
    // class.
    EXPECT_EQ(tree.rootNode->FindChild(static_cast<ZRMvcModel*>(a)), nodeA->GetNode());

    // A subtree made before it joins: its root's node appears on reason ChildAdded, the rest on set-up
    // (InitialUpdate).
    auto b = std::make_unique<TestObject>();
    b->Init();
    b->GetName().SetValue("B");
    auto b1 = std::make_unique<TestObject>();
    b1->Init();
    b1->GetName().SetValue("B1");
    // B has no node yet, so nothing can make one for B1 here; it has to come when B's node is set
    // up.
    b->AddChild(std::move(b1), false);
    tree.root->AddChild(std::move(b), true);
    ASSERT_NE(tree.Node("Root?B?B1"), nullptr);
    // Exactly one call: B1 must not be set up a second time when B joins the root.
    EXPECT_EQ(tree.Node("Root?B?B1")->initializeCalls, 1);

    // Another reason ChildAdded finds every child already shown.
    tree.root->Notify(ZRUpdate::ChildAdded);
    EXPECT_EQ(tree.view->Children(tree.rootNode->GetNode()).size(), 2u);
    EXPECT_EQ(TestNodeMgr::s_Live, live + 4);
}

TEST_F(ZRNodeMgrTest, RemovedChildTakesItsItemsAndNodesWithIt) {
    TestTree tree;
    TestObject* a = tree.AddChild("A");
    TestObject* b = tree.AddChild("B");
    tree.AddChild("B1", b);
    ASSERT_EQ(TestNodeMgr::s_Live, live + 4);

    // The returned pointer keeps B and B1 alive, which is what lets the observer lists be read
    // further down.
    std::unique_ptr<ZRObject> removed = tree.root->RemoveChild(b);
    EXPECT_EQ(tree.Node("Root?B"), nullptr);
    // Of the four nodes only Root and A are left.
    EXPECT_EQ(TestNodeMgr::s_Live, live + 2);
    EXPECT_NE(tree.Node("Root?A"), nullptr);
    // Nobody below is left listening to the removed objects.
    EXPECT_TRUE(b->GetObservers().empty());
    EXPECT_TRUE(b->GetChildren()[0]->GetObservers().empty());
    EXPECT_TRUE(b->GetName().GetObservers().empty());
    EXPECT_FALSE(a->GetObservers().empty());
}

TEST_F(ZRNodeMgrTest, TreeAndCleanupDeleteTheNodesBelow) {
    {
        TestTree tree;
        tree.AddChild("B1", tree.AddChild("B"));
        EXPECT_EQ(TestNodeMgr::s_Live, live + 3);

        // Clean-up deletes the managers below; the items stay for the caller.
        tree.rootNode->Cleanup();
        // Three nodes less B and B1: clean-up leaves the node it is called on.
        EXPECT_EQ(TestNodeMgr::s_Live, live + 1);
        ZRTreeItem* b = tree.view->Children(tree.rootNode->GetNode()).at(0);
        // The item data led to the manager, so it has to be null once the manager is gone while
        // the item remains.
        EXPECT_EQ(tree.view->ItemData(b), nullptr);
        EXPECT_EQ(tree.view->ItemData(tree.view->Children(b).at(0)), nullptr);
    }
    EXPECT_EQ(TestNodeMgr::s_Live, live);

    TestTree other;
    other.AddChild("A");
    // Here the view goes first and the objects are still alive; its end alone has to delete the
    // nodes.
    other.view.reset();
    EXPECT_EQ(TestNodeMgr::s_Live, live);
}

TEST_F(ZRNodeMgrTest, LabelFollowsTheNameAndAcceptedEdits) {
    TestTree tree;
    TestObject* a = tree.AddChild("A");
    ZRTreeItem* item = tree.Item("Root?A");
    // The change starts at the model. The item stays the same one and only its text follows, which
    // is why the pointer taken before is still used.
    a->GetName().SetValue("Axis");
    EXPECT_EQ(tree.view->ItemText(item), "Axis");

    TestNodeMgr* node = tree.Node("Root?Axis");
    std::string name = "Motor";
    EXPECT_TRUE(node->EditName(name));
    EXPECT_EQ(a->GetName().GetValue(), "Motor");
    EXPECT_EQ(tree.view->ItemText(item), "Motor");

    // Motor has exactly five characters and still fits; Spindle has seven and is refused.
    a->GetName().SetLengthValidation(std::make_unique<ZRValStringLength>(5, 1));
    ModalScript script;
    // The refusal shows a message, so its text and the answer must be scripted before the edit
    // that raises it.
    script.ExpectMessage("Name: Cannot be more than 5 characters", platform::core::IDOK);
    name = "Spindle";
    EXPECT_FALSE(node->EditName(name));
    EXPECT_EQ(a->GetName().GetValue(), "Motor");
}

// A node class whose map has no entries of its own and no Properties command.
class BareNodeMgr : public ZRNodeMgr {
public:
    using ZRNodeMgr::ZRNodeMgr;
    // Left empty so that the class adds nothing of its own to what the base does.
    void Initialize() override {}
};

TEST_F(ZRNodeMgrTest, CommandsMeetTheOwnIdsThenTheTail) {
    TestTree tree;
    tree.device.SetOffLine(false);
    TestNodeMgr& node = *tree.rootNode;
    // With this set the Properties command is still handled and counted in propsDocs, but no sheet
    // opens.
    node.noPropsDoc = true;
    node.SetHelpTopic(77);
    std::vector<std::pair<unsigned long, unsigned>> help;
    // The handler is global and this one captures a local vector, so the previous handler has to
    // be put back before the test ends.
    auto previous = platform::ui::SetHelpHandler(
        [&](unsigned long topic, unsigned command) { help.emplace_back(topic, command); });

    EXPECT_TRUE(node.OnCommand(TestNodeMgr::kOwnCommand));
    EXPECT_EQ(node.ownCommands, 1);
    EXPECT_TRUE(node.OnCommand(ID_ENABLE_DRIVE));
    EXPECT_EQ(tree.device.toggleCalls, 1);
    EXPECT_TRUE(node.OnCommand(ID_HELP));
    // With a topic, help opens at that topic; zero stands for none and leads to the contents
    // instead.
    node.SetHelpTopic(0);
    EXPECT_TRUE(node.OnCommand(ID_HELP));
    EXPECT_EQ(help, (std::vector<std::pair<unsigned long, unsigned>>{{77, platform::ui::HELP_CONTEXT},
                                                                     {0, platform::ui::HELP_CONTENTS}}));
    EXPECT_TRUE(node.OnCommand(ID_PROPERTIES));
    EXPECT_EQ(node.propsDocs, 1);
    EXPECT_FALSE(node.OnCommand(12345));
    // HasCommand has to agree with OnCommand without running anything: the toggle count checked at
    // the end of the test would show an extra call.
    for (unsigned id : {TestNodeMgr::kOwnCommand, ID_ENABLE_DRIVE, ID_HELP, ID_PROPERTIES})
        EXPECT_TRUE(node.HasCommand(id)) << id;
    EXPECT_FALSE(node.HasCommand(12345));

    BareNodeMgr bare(nullptr, tree.root.get(), nullptr);
    EXPECT_FALSE(bare.OnCommand(ID_PROPERTIES));
    EXPECT_FALSE(bare.HasCommand(ID_PROPERTIES));
    EXPECT_FALSE(bare.HasCommand(TestNodeMgr::kOwnCommand));
    // Enable works without a map entry of the class's own, unlike Properties. The count of two is
    // one toggle from each node.
    EXPECT_TRUE(bare.OnCommand(ID_ENABLE_DRIVE));
    EXPECT_EQ(tree.device.toggleCalls, 2);
    platform::ui::SetHelpHandler(previous);
}

TEST_F(ZRNodeMgrTest, EnableDriveFollowsTheDevice) {
    FakeStorage storage;
    // The first three flags set the scene, and the last two are the expected menu state.
    struct Case {
        const char* what;
        bool hasDevice, offLine, driveEnabled;
        bool enabled, checked;
    } cases[] = {
        {"no device", false, false, false, false, false},
        {"off line", true, true, true, false, false},
        {"on line, enabled", true, false, true, true, true},
        {"on line, disabled", true, false, false, true, false},
    };
    for (const Case& c : cases) {
        // A fresh device for each case starts its toggle count at zero. In the first case it
        // exists but is not given to the object.
        TestDevice device(&storage, c.offLine);
        device.enabled = c.driveEnabled;
        TestObject object;
        object.Init();
        object.SetDevice(c.hasDevice ? &device : nullptr);
        BareNodeMgr node(nullptr, &object, nullptr);
        platform::ui::CommandState state;
        // Starting from the opposite of the expected mark makes an update that leaves it alone
        // fail.
        state.checked = !c.checked;
        // The command counts as handled even without a device; it is only greyed.
        EXPECT_TRUE(node.OnUpdateCommand(ID_ENABLE_DRIVE, state)) << c.what;
        EXPECT_EQ(state.enabled, c.enabled) << c.what;
        EXPECT_EQ(state.checked, c.checked) << c.what;
        node.OnCommand(ID_ENABLE_DRIVE);
        // OnCommand does not look at the greyed state: off line it still reaches the device, and
        // only a missing device stops it.
        EXPECT_EQ(device.toggleCalls, c.hasDevice ? 1 : 0) << c.what;
    }
}

TEST_F(ZRNodeMgrTest, TheEnableCheckMarkAsksTheDriveOnceASecondAndWhenAMenuOpens) {
    FakeStorage storage;
    TestDevice device(&storage, false);
    device.enabled = true;
    TestObject object;
    object.Init();
    object.SetDevice(&device);
    BareNodeMgr node(nullptr, &object, nullptr);
    auto update = [&node](bool opening) {
        platform::ui::CommandState state;
        state.opening = opening;
        node.OnUpdateCommand(ID_ENABLE_DRIVE, state);
        return state.checked;
    };

    // Toolbar and shortcut updates come many times a second: they take the kept state.
    const uint32_t start = platform::core::TickCount();
    for (int tick = 0; tick < 40; ++tick)
        EXPECT_TRUE(update(false));
    const int seconds = int((platform::core::TickCount() - start) / 1000);
    EXPECT_GE(device.enabledReads, 1);
    // One read at the start and one for each full second allows for a slow machine. A run shorter
    // than a second permits a single read for all 40 updates.
    EXPECT_LE(device.enabledReads, seconds + 1);

    // An opening menu asks the drive.
    device.enabled = false;
    int reads = device.enabledReads;
    EXPECT_FALSE(update(true));
    EXPECT_EQ(device.enabledReads, reads + 1);

    // After the command the next update asks too.
    node.OnCommand(ID_ENABLE_DRIVE);
    // Counted again after the command, so a read made by the command itself is not taken for the
    // update's.
    reads = device.enabledReads;
    // The command has turned the drive back on, so the kept false would now show the wrong mark.
    EXPECT_TRUE(update(false));
    EXPECT_EQ(device.enabledReads, reads + 1);
}

TEST_F(ZRNodeMgrTest, EnterAndDoubleClickRunTheDefaultAction) {
    TestTree tree;
    tree.AddChild("A");
    TestNodeMgr& node = *tree.rootNode;
    ZRTreeItem* item = node.GetNode();
    // The starting state is not assumed; each default action has to flip it, so two bring it back.
    const bool expanded = tree.view->IsExpanded(item);

    EXPECT_FALSE(node.OnChar('a', 1, 0));
    EXPECT_EQ(node.defaultActions, 0);
    // 13 is the carriage return that Enter sends.
    EXPECT_TRUE(node.OnChar(13, 1, 0));
    EXPECT_EQ(tree.view->IsExpanded(item), !expanded);
    EXPECT_TRUE(node.OnLButtonDblClk(0, QPoint(1, 1)));
    EXPECT_EQ(tree.view->IsExpanded(item), expanded);
    EXPECT_EQ(node.defaultActions, 2);
}

TEST_F(ZRNodeMgrTest, MonitorTreeComesFromTheNearestAncestorThatHasOne) {
    TestTree tree;
    TestObject* a = tree.AddChild("A");
    tree.AddChild("A1", a);
    TestNodeMgr* a1 = tree.Node("Root?A?A1");
    EXPECT_EQ(a1->GetMonitorTree(), nullptr);
    // Put in place directly, since only the pointer's identity matters. A has no group yet, so the
    // search from A1 must go past it to the root.
    tree.rootNode->m_pMonitorGroup = std::make_unique<ZRPropertyGroup>();
    EXPECT_EQ(a1->GetMonitorTree(), tree.rootNode->m_pMonitorGroup.get());
    // Now A is nearer than the root, and its group takes over.
    tree.Node("Root?A")->m_pMonitorGroup = std::make_unique<ZRPropertyGroup>();
    EXPECT_EQ(a1->GetMonitorTree(), tree.Node("Root?A")->m_pMonitorGroup.get());
}

TEST_F(ZRNodeMgrTest, TreeQueriesFindChildrenAndAncestors) {
    TestTree tree;
    TestObject* a = tree.AddChild("A");
    tree.AddChild("A1", a);
    // The class differs from the other children's, so a lookup by the right name but the wrong
    // class must find nothing.
    tree.AddChild("Other", nullptr, 101);
    TestNodeMgr& root = *tree.rootNode;
    EXPECT_EQ(root.FindChild("A", TestObject::kClass), tree.Item("Root?A"));
    EXPECT_EQ(root.FindChild("a", TestObject::kClass), nullptr);
    EXPECT_EQ(root.FindChild("Other", TestObject::kClass), nullptr);
    EXPECT_EQ(root.FindChild("Other", 101), tree.Item("Root?Other"));
    EXPECT_TRUE(root.FindChild(tree.Item("Root?A")));
    // Only direct children count; A1 is a grandchild.
    EXPECT_FALSE(root.FindChild(tree.Item("Root?A?A1")));
    TestNodeMgr* a1 = tree.Node("Root?A?A1");
    EXPECT_TRUE(a1->FindAncestor(root.GetNode()));
    // A node is not its own ancestor.
    EXPECT_FALSE(a1->FindAncestor(a1->GetNode()));
    EXPECT_FALSE(root.FindAncestor(a1->GetNode()));
}

// ---- Menus

class ZRNodeMgrMenuTest : public ZRNodeMgrTest {
protected:
    static constexpr unsigned kMenu = 40900;

    ZRNodeMgrMenuTest() {
        using platform::ui::MenuItem;
        // The menu index counts from zero, so 1 picks Node. Inside it the text Commands appears
        // twice, first as a plain item and then as a popup; filling the main window's menu has to
        // use the popup.
        platform::ui::RegisterMenu(
            kMenu,
            {MenuItem("Other", {MenuItem(1, "X")}),
             MenuItem("Node", {MenuItem(2, "Open"), MenuItem(3, "Commands"),
                               MenuItem("Commands", {MenuItem(501, "Do A"), MenuItem::Stop(502, "Do B")})})});
        // The first two entries belong to the menu itself and stay. Whatever follows them is a
        // node's and gets replaced, which the third entry is there to show.
        commands = main.menuBar()->addMenu("&Commands");
        commands->addAction("First");
        commands->addAction("Second");
        commands->addAction("Left over");
        platform::ui::SetMainWindow(&main);
    }
    // A destructor body runs before the members go, so the global pointer is cleared while the
    // window still exists.
    ~ZRNodeMgrMenuTest() override { platform::ui::SetMainWindow(nullptr); }

    // Declared above tree, which takes its address and is therefore destroyed first.
    platform::ui::MainWindow main;
    QMenu* commands;
    TestTree tree{&main};
};

TEST_F(ZRNodeMgrMenuTest, FocusFillsTheCommandsMenuAndLosingItEmptiesIt) {
    TestNodeMgr& node = *tree.rootNode;
    node.GettingFocus(true); // no menu id: only the first two stay
    EXPECT_EQ(Texts(*commands), (std::vector<std::string>{"First", "Second"}));

    node.SetMenu(kMenu, 1);
    node.GettingFocus(true);
    EXPECT_EQ(Texts(*commands), (std::vector<std::string>{"First", "Second", "Do A", "Do B"}));
    // The command id has to be carried over with the text, or the item would have nothing to run.
    EXPECT_EQ(platform::ui::CommandId(*commands->actions()[3]), 502u);
    // The table's stop stays one in the main window's menu: chosen while the line is busy, it is kept.
    EXPECT_FALSE(platform::ui::IsStopControl(commands->actions()[2]));
    EXPECT_TRUE(platform::ui::IsStopControl(commands->actions()[3]));
    // Getting the focus twice must replace the items, not append them again: two fixed and two of
    // the node's make four.
    node.GettingFocus(true);
    EXPECT_EQ(commands->actions().size(), 4);
    node.GettingFocus(false);
    EXPECT_EQ(Texts(*commands), (std::vector<std::string>{"First", "Second"}));
}

TEST_F(ZRNodeMgrMenuTest, TheCommandsMenuRunsItsItemsOnTheNodeWhereverTheFocusIs) {
    using platform::ui::MenuItem;
    constexpr unsigned kOwnMenu = 40901;
    // The ids are ones the node really handles, so triggering an item can be seen in its counters.
    platform::ui::RegisterMenu(
        kOwnMenu, {MenuItem("Node", {MenuItem("Commands", {MenuItem(TestNodeMgr::kOwnCommand, "Own"),
                                                           MenuItem(ID_ENABLE_DRIVE, "Enable")})})});
    TestObject* a = tree.AddChild("A");
    ASSERT_NE(a, nullptr);
    TestNodeMgr* node = tree.Node("Root?A");
    ASSERT_NE(node, nullptr);
    node->SetMenu(kOwnMenu, 0);
    node->GettingFocus(true);
    ASSERT_EQ(commands->actions().size(), 4);
    QAction* own = commands->actions()[2];
    QAction* enable = commands->actions()[3];

    // Nothing in the main window's road knows the node: the item still reaches it.
    // Its items are updated once it is open.
    commands->popup(QPoint(0, 0));
    // The update of the items is queued when the menu opens, and has to run before their state is
    // read.
    QCoreApplication::processEvents();
    commands->close();
    EXPECT_TRUE(own->isEnabled());
    EXPECT_FALSE(enable->isEnabled()) << "the drive is off line";
    own->trigger();
    EXPECT_EQ(node->ownCommands, 1);
    // The root's node knows the same id, so this shows the command went to the node that filled
    // the menu.
    EXPECT_EQ(tree.rootNode->ownCommands, 0);

    // Another node taking the menu takes its items along.
    tree.rootNode->SetMenu(kOwnMenu, 0);
    tree.rootNode->GettingFocus(true);
    // Fetched from the menu again, because the actions kept from the first fill were replaced by
    // this one.
    commands->actions()[2]->trigger();
    EXPECT_EQ(tree.rootNode->ownCommands, 1);
    EXPECT_EQ(node->ownCommands, 1);

    // A node that goes leaves no items behind that would lead to it.
    node->GettingFocus(true);
    // The object lives on in the returned pointer; only its node is deleted.
    std::unique_ptr<ZRObject> removed = tree.root->RemoveChild(a);
    ASSERT_EQ(tree.Node("Root?A"), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(commands->actions().size(), 2);
}

TEST_F(ZRNodeMgrMenuTest, ContextMenuIsTheSubMenuOfTheResource) {
    TestNodeMgr& node = *tree.rootNode;
    std::unique_ptr<QMenu> holder;
    EXPECT_EQ(node.CreateContextMenu(holder), nullptr);
    node.SetMenu(kMenu, 1);
    // Ownership goes to holder and the returned pointer is a plain one, so holder has to outlive
    // its use.
    QMenu* menu = node.CreateContextMenu(holder);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(holder, nullptr);
    // The context menu shows the whole Node popup, with both the item and the popup called
    // Commands.
    EXPECT_EQ(Texts(*menu), (std::vector<std::string>{"Open", "Commands", "Commands"}));
    EXPECT_EQ(platform::ui::CommandId(*menu->actions()[0]), 2u);
}

// ---- Property windows

class ZRNodeMgrWindowTest : public ZRNodeMgrMenuTest {
protected:
    // AddChild returns the object; its node was made by the tree on the way and is looked up by
    // path.
    ZRNodeMgrWindowTest() {
        a = tree.AddChild("A");
        node = tree.Node("Root?A");
        main.show();
    }

    TestObject* a;
    TestNodeMgr* node;
};

TEST_F(ZRNodeMgrWindowTest, ShowPropertiesOpensOneSheetWithRowsAndBringsItBack) {
    // Set before the sheet is opened, and expected to be on the frame afterwards.
    node->SetPropsHelpTopic(55);
    node->ShowProperties();
    ZRPropertiesView* view = node->GetPropsView();
    ASSERT_NE(view, nullptr);
    CSizableChildFrame* frame = node->GetPropsFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsPrimary());
    EXPECT_EQ(frame->GetController(), node);
    EXPECT_EQ(frame->GetHelpTopic(), 55u);
    EXPECT_EQ(view->GetObject(), a);
    ASSERT_NE(view->m_pPropertiesGrid, nullptr);
    // Name, Text and two longs; the status attribute in the status pane; no services.
    EXPECT_EQ(view->m_pPropertiesGrid->GetRows().size(), 4u);
    EXPECT_TRUE(view->m_pPropertiesGrid->IsOffLine());
    ASSERT_NE(view->m_pStatusGrid, nullptr);
    EXPECT_EQ(view->m_pStatusGrid->GetRows().size(), 1u);
    EXPECT_EQ(view->m_pServicesGrid, nullptr);
    // These flags are static and shared by all property views. They have to be true again after
    // opening, even though this sheet got no services pane.
    EXPECT_TRUE(ZRPropertiesView::s_bCreateStatusPane);
    EXPECT_TRUE(ZRPropertiesView::s_bCreateServicesPane);
    EXPECT_TRUE(node->IsWindowOpen());
    // IsWindowOpen asks about the node's own windows, while AreWindowsOpen on the root finds one
    // further down.
    EXPECT_TRUE(tree.rootNode->AreWindowsOpen());

    // A second request has to restore the existing frame: propsDocs stays at one because no
    // further document is asked for.
    frame->showMinimized();
    node->ShowProperties();
    EXPECT_EQ(node->propsDocs, 1);
    EXPECT_FALSE(frame->isMinimized());
}

TEST_F(ZRNodeMgrWindowTest, GroupsMarkedCollapsedOpenFolded) {
    auto madeFolded = std::make_unique<ZRPropertyGroup>();
    ZRPropertyGroup* folded = madeFolded.get();
    folded->SetName("Folded");
    folded->AddProperty(&a->Long(0));
    // Marked before the sheet opens, because folding happens while its rows are being set up.
    folded->SetCollapsed(true);
    node->m_Properties.AddGroup(std::move(madeFolded));
    auto madeOpen = std::make_unique<ZRPropertyGroup>();
    ZRPropertyGroup* open = madeOpen.get();
    open->SetName("Open");
    open->AddProperty(&a->Long(1));
    node->m_Properties.AddGroup(std::move(madeOpen));
    node->ShowProperties();
    // A group has no row until the sheet has built one, so this is checked before the row is used.
    ASSERT_NE(folded->GetGroupRow(), nullptr);
    ASSERT_NE(open->GetGroupRow(), nullptr);
    EXPECT_TRUE(folded->GetGroupRow()->IsCollapsed());
    // Folding shows in the members as well: their rows are hidden, while those of the open group
    // are not.
    EXPECT_TRUE(folded->GetGroupRow()->GetRows().at(0)->IsHidden());
    EXPECT_FALSE(open->GetGroupRow()->IsCollapsed());
    EXPECT_FALSE(open->GetGroupRow()->GetRows().at(0)->IsHidden());
}

TEST_F(ZRNodeMgrWindowTest, PanesFollowTheStatusGroupAndTheCommands) {
    // An empty status group leaves nothing for a status pane, so none may be made.
    node->m_Statuses.GetProperties().clear();
    node->SetHasCommands(true);
    // Each pair is a label and a command id, and gives one row in the services grid.
    node->commandRows = {{"Home", 9001}, {"Stop", 9002}};
    node->ShowProperties();
    ZRPropertiesView* view = node->GetPropsView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_pStatusGrid, nullptr);
    ASSERT_NE(view->m_pServicesGrid, nullptr);
    EXPECT_EQ(view->m_pServicesGrid->GetRows().size(), 2u);
    EXPECT_TRUE(ZRPropertiesView::s_bCreateStatusPane);
}

TEST_F(ZRNodeMgrWindowTest, NoDocumentOpensNothingAndLeavesThePanesForTheNext) {
    node->m_Statuses.GetProperties().clear();
    // The document is asked for once and does not come. The pane flags must be restored on this
    // path too, or the next sheet would lack its panes.
    node->noPropsDoc = true;
    node->ShowProperties();
    EXPECT_EQ(node->propsDocs, 1);
    EXPECT_FALSE(node->IsWindowOpen());
    EXPECT_TRUE(ZRPropertiesView::s_bCreateStatusPane);
    EXPECT_TRUE(ZRPropertiesView::s_bCreateServicesPane);
}

TEST_F(ZRNodeMgrWindowTest, TitlesFollowTheirAttributes) {
    // The attribute's value replaces %s, now and again after each change.
    node->SetViewTitle("Properties of %s", &a->GetName());
    node->ShowProperties();
    CSizableChildFrame* frame = node->GetPropsFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->windowTitle(), "Properties of A");

    // This document is made outside the node, which only gets its view. The test deletes it at the
    // end.
    ZRModelDoc* second = OpenPropsDocument(&main);
    auto* extra = dynamic_cast<ZRPropertiesView*>(second->GetViews().front());
    node->AddPropsView(extra, 0, "Extra %s", &a->Text());
    // Both attributes change, and each may touch only the title made from it.
    a->Text().SetValue("t1");
    a->GetName().SetValue("B");
    EXPECT_EQ(frame->windowTitle(), "Properties of B");
    // With an index, GetPropsFrame counts the added views from zero; without one it gives the main
    // sheet.
    EXPECT_EQ(node->GetPropsFrame(0)->windowTitle(), "Extra t1");
    EXPECT_EQ(tree.view->ItemText(node->GetNode()), "B");
    node->DoCloseWindows();
    // The closed view has to be really gone before its document is deleted.
    FlushDeletes();
    delete second;
}

TEST_F(ZRNodeMgrWindowTest, ClosingWindowsTellsTheDeviceOncePerPropertyView) {
    node->ShowProperties();
    ZRModelDoc* second = OpenPropsDocument(&main);
    auto* extra = dynamic_cast<ZRPropertiesView*>(second->GetViews().front());
    // With the main sheet this makes two property views; the plain widget added below is not one
    // and must not be counted by the device.
    node->AddPropsView(extra, 0, "", nullptr);
    ZRMvcModel plainModel;
    auto* plain = new QWidget;
    node->AddSimpleView(plain, &plainModel);

    // The user closes the main sheet.
    node->GetPropsFrame()->close();
    FlushDeletes();
    EXPECT_EQ(node->GetPropsView(), nullptr);
    EXPECT_EQ(node->GetPropsFrame(), nullptr);
    EXPECT_EQ(tree.device.savePowerUpCalls, 1);
    // The added sheet and the plain view are still open.
    EXPECT_TRUE(node->IsWindowOpen());

    // The plain view's model goes first: its entry goes with it.
    plainModel.Notify(ZRUpdate::Destroying);
    // The added sheet alone now keeps the node's windows open.
    EXPECT_TRUE(node->IsWindowOpen());

    // Called on the root to show that closing goes down to the windows of child nodes.
    EXPECT_TRUE(tree.rootNode->DoCloseWindows());
    EXPECT_FALSE(node->IsWindowOpen());
    EXPECT_FALSE(tree.rootNode->AreWindowsOpen());
    // One call for the main sheet and one for the added one.
    EXPECT_EQ(tree.device.savePowerUpCalls, 2);
    FlushDeletes();
    // The views were reported when they closed; their later deletion must not report them again.
    EXPECT_EQ(tree.device.savePowerUpCalls, 2);
    delete second;
    delete plain;
}

TEST_F(ZRNodeMgrWindowTest, ClosingTheNodesWindowsTellsTheControllerAndEndsEachViewAtOnce) {
    node->ShowProperties();
    CSizableChildFrame* frame = node->GetPropsFrame();
    ASSERT_NE(frame, nullptr);
    // The node's windows go with it: a refusal cannot keep them, but the controller is told.
    node->canClose = false;
    // Drops the reasons gathered while opening, so the count below covers the closing only.
    node->reasons.clear();
    EXPECT_TRUE(node->DoCloseWindows());
    EXPECT_EQ(node->closeAsked, std::vector<CSizableChildFrame*>{frame});
    EXPECT_FALSE(node->IsWindowOpen());
    // The view's end reached the node before the frame is deleted; the frame forgot the node.
    EXPECT_EQ(std::count(node->reasons.begin(), node->reasons.end(), int(ZRUpdate::Destroying)), 1);
    EXPECT_EQ(frame->GetController(), nullptr);
    EXPECT_EQ(tree.device.savePowerUpCalls, 1);
    FlushDeletes();
    EXPECT_EQ(tree.device.savePowerUpCalls, 1);
    // The deferred deletion must not ask the controller a second time.
    EXPECT_EQ(node->closeAsked.size(), 1u);
}

TEST_F(ZRNodeMgrWindowTest, IconsAreFoundFromTheLastView) {
    std::vector<ZRModelDoc*> documents;
    // Icon 5 is used at indexes 0 and 2 and icon 6 at 1, so a search from the end finds 5 at 2.
    for (unsigned short icon : {5, 6, 5}) {
        documents.push_back(OpenPropsDocument(&main));
        node->AddPropsView(dynamic_cast<ZRPropertiesView*>(documents.back()->GetViews().front()), icon, "",
                           nullptr);
    }
    // A start value that no search can return shows that each call sets the index, to -1 when
    // nothing is found.
    int index = 7;
    EXPECT_TRUE(node->FindIcon(5, index));
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(node->FindIcon(6, index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(node->FindIcon(9, index));
    EXPECT_EQ(index, -1);
    node->CloseWindows();
    // The views have to be gone before the documents they belong to are deleted.
    FlushDeletes();
    for (ZRModelDoc* document : documents)
        delete document;
}

} // namespace

} // namespace unit_ZRNodeMgrTest
