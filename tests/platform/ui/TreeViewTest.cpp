/*
 * Drives a tree widget through its own calls and through Qt mouse, key and menu events, then
 * checks its state and the handlers it called. A recording subclass keeps a text log and answers
 * from fields the test sets beforehand, so a test arranges the answers, acts, and compares the
 * log. A fixture gives each test the same small expanded tree, and helpers turn its items into
 * points to aim at. Tests that send input show the tree first, since focus and clicks depend on a
 * window that is up.
 */
#include "support/ui/UiTestApp.h"

#include "platform/ui/Guard.h"
#include "platform/ui/Resources.h"
#include "platform/ui/TreeView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace unit_TreeViewTest {

using namespace platform::ui;

namespace {

// A tree that records what it is told and answers as a test sets it up.
class Tree : public TreeView {
public:
    // EditLabel opens an editor only while label editing is on; the label test switches it off
    // again to see the refusal.
    Tree() {
        resize(300, 300);
        SetLabelEditing(true);
    }

    // The first word of a line tells its kind. Drops picks out lines by "copy " and "move ", and
    // the keyboard menu test removes those starting with "key ", so these prefixes must stay in
    // step with the handlers below.
    std::vector<std::string> log;
    bool allowEdit = true;
    bool acceptLabel = true;
    std::string rewrite; // a label the end-edit handler substitutes
    // While this is null no item can match in OnDragOver, so the tree is offered no target
    // anywhere.
    TreeItem offerer = nullptr;
    DropTarget offer;
    bool handleChar = false;
    bool handleDblClk = false;
    bool throwOnChar = false;

protected:
    // The first selection has nothing before it, and the log then ends in "from " with no name.
    void OnSelChanged(TreeItem selected, TreeItem previous) override {
        log.push_back("sel " + ItemText(selected) + " from " + ItemText(previous));
    }
    bool OnBeginLabelEdit(TreeItem item) override {
        log.push_back("begin " + ItemText(item));
        return allowEdit;
    }
    bool OnEndLabelEdit(TreeItem item, std::string& text) override {
        log.push_back("end " + ItemText(item) + " -> " + text);
        // The line above has already logged the text as typed, so the log can say "axis two" while
        // the item ends up as "Axis2". An empty rewrite keeps the typed text.
        if (!rewrite.empty())
            text = rewrite;
        return acceptLabel;
    }
    // Agrees to a drag of any item. The plain TreeView in the drag test has no such answer, and
    // its BeginDrag is refused.
    bool OnBeginDrag(TreeItem) override { return true; }
    // Like the workspace: the item under the cursor, then its ancestors, may offer a target.
    DropTarget OnDragOver(TreeItem, TreeItem under) override {
        // With Drives offering and the cursor over Axis, the walk goes Axis, Drives and stops
        // there with the offer. Over Root it goes Root, null, and the empty target below is
        // returned.
        for (TreeItem at = under; at; at = ParentItem(at))
            if (at == offerer)
                return offer;
        return {};
    }
    void OnDrop(TreeItem dragged, const DropTarget& target, bool copy) override {
        log.push_back(std::string(copy ? "copy " : "move ") + ItemText(dragged) + " to " +
                      ItemText(target.item));
    }
    void OnItemContextMenu(TreeItem item, const QPoint& at) override {
        log.push_back("menu " + ItemText(item));
        menuAt = at;
    }
    bool OnChar(unsigned ch, unsigned, unsigned) override {
        // Throws before logging, so a failed character leaves no "char" line behind.
        if (throwOnChar)
            throw std::runtime_error("node failed");
        log.push_back("char " + std::to_string(ch));
        return handleChar;
    }
    bool OnKeyDown(unsigned key, unsigned, unsigned) override {
        log.push_back("key " + std::to_string(key));
        return false;
    }
    bool OnLButtonDblClk(unsigned, const QPoint&) override {
        log.push_back("dblclk");
        return handleDblClk;
    }

public:
    // In screen coordinates, as the tree passed it to OnItemContextMenu.
    QPoint menuAt;
};

// Delivers one event at once, so its effect can be checked on the next line. The position is in
// the target's own coordinates and the screen position is worked out from it. "button" is the one
// that caused the event, none for a move; "held" is what is still down, so a release passes none
// there.
void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, modifiers);
    QApplication::sendEvent(target, &event);
}

// The point is in viewport coordinates. The item has to be displayed, as a folded or hidden one
// has no area to aim at.
QPoint LabelCentre(const TreeView& tree, TreeItem item) {
    return tree.ItemRect(item, true).center();
}

// Root
//   Drives
//     Axis
//     Bank
//   Projects
struct TreeFixture {
    Tree tree;
    // These handles are no longer usable once DeleteItem has taken the item or one of its
    // ancestors: deleting Drives ends drives, axis and bank together.
    TreeItem root, drives, axis, bank, projects;
    TreeFixture() {
        TestApp();
        root = tree.InsertItem("Root");
        drives = tree.InsertItem("Drives", root);
        axis = tree.InsertItem("Axis", drives);
        bank = tree.InsertItem("Bank", drives);
        projects = tree.InsertItem("Projects", root);
        // Both branches are opened so that all five rows are displayed. With either one closed,
        // Axis and Bank would have empty rectangles and the mouse tests could not hit them.
        tree.Expand(root, TreeExpand::Expand);
        tree.Expand(drives, TreeExpand::Expand);
    }
};

TEST(TreeView, ItemsKeepTheirStructureDataAndImages) {
    TreeFixture f;
    TreeView& tree = f.tree;
    // A null parent stands for the top level, so its first child is Root.
    EXPECT_EQ(tree.FirstChild(nullptr), f.root);
    EXPECT_EQ(tree.NextSibling(f.root), nullptr);
    EXPECT_EQ(tree.Children(f.drives), (std::vector<TreeItem>{f.axis, f.bank}));
    EXPECT_EQ(tree.NextSibling(f.drives), f.projects);
    EXPECT_EQ(tree.ParentItem(f.axis), f.drives);
    EXPECT_EQ(tree.ParentItem(f.root), nullptr);

    int node = 7;
    tree.SetItemData(f.axis, &node);
    // The tree gives back the very pointer it was given, and null for an item that never got one.
    EXPECT_EQ(tree.ItemDataAs<int>(f.axis), &node);
    EXPECT_EQ(tree.ItemData(f.bank), nullptr);

    tree.SetItemText(f.axis, "Axis \xB0"); // code page 1252 survives the round trip
    EXPECT_EQ(tree.ItemText(f.axis), "Axis \xB0");

    QPixmap square(16, 16);
    square.fill(Qt::blue);
    Resources::RegisterPixmap(30001, square);
    tree.SetItemImage(f.axis, 30001);
    // The widget holds labels as Unicode, so the single byte 0xB0 must be found there as U+00B0.
    // When nothing matches, value(0) is null, and the ASSERT stops the test before the pointer is
    // used.
    QTreeWidgetItem* shown = tree.findItems(QString::fromUtf8("Axis \u00B0"), Qt::MatchRecursive).value(0);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(tree.ItemImage(f.axis), 30001);
    EXPECT_FALSE(shown->icon(0).isNull());
    // An image id of -1 takes the icon away again.
    tree.SetItemImage(f.axis, -1);
    EXPECT_TRUE(shown->icon(0).isNull());

    for (int state : {STATE_UNCHECKED, STATE_CHECKED, STATE_PARTIAL, STATE_NONE}) {
        tree.SetItemState(f.bank, state);
        EXPECT_EQ(tree.ItemState(f.bank), state);
    }

    tree.DeleteItem(f.drives); // takes its subtree
    EXPECT_EQ(tree.Children(f.root), (std::vector<TreeItem>{f.projects}));
}

TEST(TreeView, DisplayedMeansNotHiddenAndEveryAncestorExpanded) {
    struct Case {
        const char* what;
        bool rootExpanded, drivesExpanded, drivesHidden, axisHidden;
        bool displayed;
    };
    // Each case after the first breaks one condition only. In "grandparent collapsed" Drives
    // itself stays expanded, yet Axis is not displayed because Root above it is closed.
    const Case cases[] = {
        {"all open", true, true, false, false, true},
        {"parent collapsed", true, false, false, false, false},
        {"grandparent collapsed", false, true, false, false, false},
        {"parent hidden", true, true, true, false, false},
        {"item hidden", true, true, false, true, false},
    };
    for (const Case& c : cases) {
        // A new tree for each case, so that nothing hidden or collapsed carries over to the next.
        TreeFixture f;
        f.tree.Expand(f.root, c.rootExpanded ? TreeExpand::Expand : TreeExpand::Collapse);
        f.tree.Expand(f.drives, c.drivesExpanded ? TreeExpand::Expand : TreeExpand::Collapse);
        f.tree.SetItemHidden(f.drives, c.drivesHidden);
        f.tree.SetItemHidden(f.axis, c.axisHidden);
        EXPECT_EQ(f.tree.IsItemDisplayed(f.axis), c.displayed) << c.what;
        // The row rectangle has to agree with IsItemDisplayed: it is empty exactly when the item
        // is not displayed.
        EXPECT_EQ(f.tree.ItemRect(f.axis, false).isEmpty(), !c.displayed) << c.what;
    }
    TreeFixture f;
    // The fixture left Drives expanded, so the first toggle closes it and the second opens it.
    f.tree.Expand(f.drives, TreeExpand::Toggle);
    EXPECT_FALSE(f.tree.IsExpanded(f.drives));
    f.tree.Expand(f.drives, TreeExpand::Toggle);
    EXPECT_TRUE(f.tree.IsExpanded(f.drives));
}

TEST(TreeView, SelectionReportsTheNewAndThePreviousItem) {
    TreeFixture f;
    ASSERT_TRUE(ShowActive(f.tree));
    // A selection made by a call is reported just like the one made by the click below.
    f.tree.SelectItem(f.axis);
    QTest::mouseClick(f.tree.viewport(), Qt::LeftButton, {}, LabelCentre(f.tree, f.projects));
    EXPECT_EQ(f.tree.SelectedItem(), f.projects);
    ASSERT_EQ(f.tree.log.size(), 2u);
    EXPECT_EQ(f.tree.log, (std::vector<std::string>{"sel Axis from ", "sel Projects from Axis"}));
    f.tree.DeleteItem(f.projects); // the selected item goes: no later report names it
    // The deletion may bring further reports, as long as none gives Projects as the previous item.
    // The earlier "sel Projects from Axis" does not match, since the search is for "from
    // Projects".
    for (const std::string& line : f.tree.log)
        EXPECT_EQ(line.find("from Projects"), std::string::npos);
}

TEST(TreeView, HitTestTellsStateBoxIconAndLabelApart) {
    TreeFixture f;
    QPixmap square(16, 16);
    square.fill(Qt::red);
    Resources::RegisterPixmap(30002, square);
    // Bank needs both an icon and a state box, or there would be nothing to tell apart left of its
    // label.
    f.tree.SetItemImage(f.bank, 30002);
    f.tree.SetItemState(f.bank, STATE_UNCHECKED);
    ASSERT_TRUE(ShowActive(f.tree));

    QRect row = f.tree.ItemRect(f.bank, false);
    QRect label = f.tree.ItemRect(f.bank, true);
    ASSERT_FALSE(label.isEmpty());
    EXPECT_TRUE(row.contains(label));

    TreeHit hit;
    EXPECT_EQ(f.tree.HitTest(label.center(), &hit), f.bank);
    EXPECT_EQ(hit, TreeHit::Label);
    // The rest of the row, here 40 pixels past the label, still belongs to the item but counts as
    // Row.
    EXPECT_EQ(f.tree.HitTest(QPoint(label.right() + 40, label.center().y()), &hit), f.bank);
    EXPECT_EQ(hit, TreeHit::Row);
    // Well below the last row there is no item: the result is null and the hit is Nowhere.
    EXPECT_EQ(f.tree.HitTest(QPoint(5, row.bottom() + 200), &hit), nullptr);
    EXPECT_EQ(hit, TreeHit::Nowhere);

    // Left of the label: first the icon, then the state box.
    std::vector<TreeHit> seen;
    // Walks left one pixel at a time and notes a kind only when it changes, so the many pixels of
    // the icon make one entry. Gaps that report Row are skipped. The walk ends at the row's left
    // edge or where no item is hit.
    for (int x = label.left() - 1; x > row.left() && f.tree.HitTest(QPoint(x, label.center().y()), &hit); --x)
        if (hit != TreeHit::Row && (seen.empty() || seen.back() != hit))
            seen.push_back(hit);
    EXPECT_EQ(seen, (std::vector<TreeHit>{TreeHit::Icon, TreeHit::StateImage}));

    // Clicking the box does not tick it: whoever handles the click decides.
    for (int x = label.left(); x > 0; --x) {
        f.tree.HitTest(QPoint(x, label.center().y()), &hit);
        if (hit == TreeHit::StateImage) {
            QTest::mouseClick(f.tree.viewport(), Qt::LeftButton, {}, QPoint(x, label.center().y()));
            break;
        }
    }
    EXPECT_EQ(f.tree.ItemState(f.bank), STATE_UNCHECKED);
}

// The open editor is found by keyboard focus, so the tree's window must be active. The result is
// null when something other than a line edit has the focus.
QLineEdit* Editor() {
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

// Ends the open edit with a key; the editor hands its text over from the event loop.
void EndEdit(TreeView& tree, Qt::Key key) {
    QTest::keyClick(Editor(), key);
    // Closing is not immediate, so events are processed until the tree says the edit is over, for
    // at most three seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tree.IsEditingLabel(); }, 3000));
}

// The drops a tree was told of.
std::vector<std::string> Drops(const std::vector<std::string>& log) {
    // Other reports, such as selection changes caused by the press that starts a drag, are left
    // out, so a test can compare the drops alone.
    std::vector<std::string> drops;
    for (const std::string& line : log)
        if (line.rfind("copy ", 0) == 0 || line.rfind("move ", 0) == 0)
            drops.push_back(line);
    return drops;
}

TEST(TreeView, LabelEditAcceptedRefusedAndCancelled) {
    TreeFixture f;
    ASSERT_TRUE(ShowActive(f.tree));

    // Accepted, with the handler's own spelling shown.
    f.tree.rewrite = "Axis2";
    ASSERT_TRUE(f.tree.EditLabel(f.axis));
    ASSERT_NE(Editor(), nullptr);
    Editor()->setText("axis two");
    EndEdit(f.tree, Qt::Key_Return);
    EXPECT_EQ(f.tree.ItemText(f.axis), "Axis2");

    // Refused: the old label stays.
    f.tree.rewrite.clear();
    // The handler now refuses whatever was typed, but it is still asked, so "end Bank -> Bad/Name"
    // reaches the log.
    f.tree.acceptLabel = false;
    ASSERT_TRUE(f.tree.EditLabel(f.bank));
    Editor()->setText("Bad/Name");
    EndEdit(f.tree, Qt::Key_Return);
    EXPECT_EQ(f.tree.ItemText(f.bank), "Bank");

    // Escape sends nothing.
    ASSERT_TRUE(f.tree.EditLabel(f.bank));
    Editor()->setText("Other");
    EndEdit(f.tree, Qt::Key_Escape);
    EXPECT_EQ(f.tree.ItemText(f.bank), "Bank");

    // Vetoed at the start, or label editing off: no editor.
    f.tree.allowEdit = false;
    EXPECT_FALSE(f.tree.EditLabel(f.projects));
    EXPECT_FALSE(f.tree.IsEditingLabel());
    f.tree.allowEdit = true;
    // With label editing off the handler is not even asked. That is why the log below has "begin
    // Projects" once, from the vetoed try, and not twice.
    f.tree.SetLabelEditing(false);
    EXPECT_FALSE(f.tree.EditLabel(f.projects));

    // Bank begins twice but ends once: the refused edit logged its end, the one left with Escape
    // did not.
    EXPECT_EQ(f.tree.log, (std::vector<std::string>{"begin Axis", "end Axis -> axis two", "begin Bank",
                                                    "end Bank -> Bad/Name", "begin Bank", "begin Projects"}));
}

TEST(TreeView, SecondClickOnTheSelectedLabelSchedulesAnEditThatADoubleClickCancels) {
    TreeFixture f;
    ASSERT_TRUE(ShowActive(f.tree));
    f.tree.SelectItem(f.axis);
    // The double click counts as handled, so the tree does nothing of its own with it.
    f.tree.handleDblClk = true;

    // Axis is already selected, so this click on its label asks for an edit. The edit only waits
    // at first, which leaves time for a double click to call it off.
    QTest::mouseClick(f.tree.viewport(), Qt::LeftButton, {}, LabelCentre(f.tree, f.axis));
    EXPECT_TRUE(f.tree.IsEditPending());
    SendMouse(f.tree.viewport(), QEvent::MouseButtonDblClick, LabelCentre(f.tree, f.axis), Qt::LeftButton,
              Qt::LeftButton);
    EXPECT_FALSE(f.tree.IsEditPending());

    QTest::mouseClick(f.tree.viewport(), Qt::LeftButton, {}, LabelCentre(f.tree, f.axis));
    ASSERT_TRUE(f.tree.IsEditPending());
    // Left alone, the waiting edit opens by itself once the event loop has run for a while.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.tree.IsEditingLabel(); }, 3000));

    // A click on an item that was not selected only selects it.
    TreeFixture g;
    ASSERT_TRUE(ShowActive(g.tree));
    g.tree.SelectItem(g.axis);
    QTest::mouseClick(g.tree.viewport(), Qt::LeftButton, {}, LabelCentre(g.tree, g.bank));
    EXPECT_FALSE(g.tree.IsEditPending());
}

// Presses on the item, moves past the drag distance to the point, with or without Ctrl.
void StartDrag(Tree& tree, TreeItem item, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QPoint from = LabelCentre(tree, item);
    QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, from);
    // One small step comes before the jump to the target, both with the left button held. The
    // modifiers go with the last move only, the one that ends over the target.
    SendMouse(tree.viewport(), QEvent::MouseMove, from + QPoint(0, 1), Qt::NoButton, Qt::LeftButton);
    SendMouse(tree.viewport(), QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, mods);
}

Qt::CursorShape OverrideShape() {
    // Without an override the application has no such cursor, and the arrow stands for that case.
    return QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
}

TEST(TreeView, DragFollowsTheTargetAndCtrlBetweenMoveAndCopy) {
    TreeFixture f;
    ASSERT_TRUE(ShowActive(f.tree));
    // The parent offers itself when the cursor is over its child; plain drops move, Ctrl copies.
    f.tree.offerer = f.drives;
    // The two flags say whether a drop copies without Ctrl and whether it copies with it; here
    // only Ctrl copies.
    f.tree.offer = {f.drives, false, true};

    StartDrag(f.tree, f.projects, LabelCentre(f.tree, f.axis));
    ASSERT_TRUE(f.tree.IsDragging());
    EXPECT_EQ(f.tree.DraggedItem(), f.projects);
    EXPECT_EQ(f.tree.CurrentDropTarget().item, f.drives); // highlighted: the parent it named
    EXPECT_EQ(f.tree.CurrentDragCursor(), DragCursor::Move);
    EXPECT_EQ(OverrideShape(), Qt::DragMoveCursor);

    // The mouse stays still here: pressing or releasing Ctrl alone must change the decision and
    // the cursor.
    QTest::keyPress(&f.tree, Qt::Key_Control);
    EXPECT_EQ(f.tree.CurrentDragCursor(), DragCursor::Copy);
    EXPECT_EQ(OverrideShape(), Qt::DragCopyCursor);
    QTest::keyRelease(&f.tree, Qt::Key_Control);
    EXPECT_EQ(f.tree.CurrentDragCursor(), DragCursor::Move);

    // Off any target: the no-drop cursor, no highlight.
    SendMouse(f.tree.viewport(), QEvent::MouseMove, LabelCentre(f.tree, f.root), Qt::NoButton,
              Qt::LeftButton);
    EXPECT_EQ(f.tree.CurrentDropTarget().item, nullptr);
    EXPECT_EQ(f.tree.CurrentDragCursor(), DragCursor::NoDrop);
    EXPECT_EQ(OverrideShape(), Qt::ForbiddenCursor);

    // Back over the child, dropped with Ctrl held: a copy onto the parent.
    SendMouse(f.tree.viewport(), QEvent::MouseMove, LabelCentre(f.tree, f.bank), Qt::NoButton, Qt::LeftButton,
              Qt::ControlModifier);
    SendMouse(f.tree.viewport(), QEvent::MouseButtonRelease, LabelCentre(f.tree, f.bank), Qt::LeftButton,
              Qt::NoButton, Qt::ControlModifier);
    EXPECT_FALSE(f.tree.IsDragging());
    // The override cursor applies to the whole application, so one left behind would also show in
    // later tests.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Drops(f.tree.log), (std::vector<std::string>{"copy Projects to Drives"}));
}

TEST(TreeView, DropDecisionFollowsTheTargetsTwoFlags) {
    struct Case {
        bool copyPlain, copyWithCtrl, ctrl;
        DragCursor cursor;
        const char* drop;
    };
    // Without Ctrl the first flag decides and the second is ignored; with Ctrl it is the other way
    // round. In the last case the flags are true and false with Ctrl held, so the second one
    // counts and the drop is a move.
    const Case cases[] = {
        {false, true, false, DragCursor::Move, "move Projects to Drives"},
        {false, true, true, DragCursor::Copy, "copy Projects to Drives"},
        {true, true, false, DragCursor::Copy, "copy Projects to Drives"},
        {false, false, true, DragCursor::Move, "move Projects to Drives"},
        {true, false, true, DragCursor::Move, "move Projects to Drives"},
    };
    for (const Case& c : cases) {
        TreeFixture f;
        ASSERT_TRUE(ShowActive(f.tree));
        f.tree.offerer = f.drives;
        f.tree.offer = {f.drives, c.copyPlain, c.copyWithCtrl};
        // The drag is run by direct calls here, with no mouse events, so that only the flags and
        // Ctrl matter.
        ASSERT_TRUE(f.tree.BeginDrag(f.projects));
        f.tree.DragOver(LabelCentre(f.tree, f.drives), c.ctrl);
        EXPECT_EQ(f.tree.CurrentDragCursor(), c.cursor);
        f.tree.Drop();
        EXPECT_EQ(Drops(f.tree.log), (std::vector<std::string>{c.drop}));
    }
}

TEST(TreeView, DragWithoutTargetOrWithAVanishedItemDropsNothing) {
    TreeFixture f;
    ASSERT_TRUE(ShowActive(f.tree));
    // No offerer is set yet, so the walk from Projects up to Root finds nothing, and the release
    // ends the drag without a drop.
    StartDrag(f.tree, f.axis, LabelCentre(f.tree, f.projects)); // nobody offers a target
    SendMouse(f.tree.viewport(), QEvent::MouseButtonRelease, LabelCentre(f.tree, f.projects), Qt::LeftButton,
              Qt::NoButton);
    EXPECT_TRUE(Drops(f.tree.log).empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The dragged item's branch goes away in the middle of the drag: the drag ends with it.
    f.tree.offerer = f.projects;
    f.tree.offer = {f.projects, false, true};
    ASSERT_TRUE(f.tree.BeginDrag(f.axis));
    f.tree.DragOver(LabelCentre(f.tree, f.projects), false);
    // The dragged item is Axis, which goes because its parent does. The tree has to notice this
    // for the whole branch, or it would go on holding an item that is gone.
    f.tree.DeleteItem(f.drives);
    EXPECT_FALSE(f.tree.IsDragging());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // With the drag already over, a drop does nothing.
    f.tree.Drop();
    EXPECT_TRUE(Drops(f.tree.log).empty());

    // A plain tree never starts a drag.
    TreeView plain;
    TreeItem item = plain.InsertItem("Item");
    EXPECT_FALSE(plain.BeginDrag(item));
}

TEST(TreeView, ContextMenuGoesToTheItemUnderTheMouseOrTheSelectedOne) {
    TreeFixture f;
    ASSERT_TRUE(ShowActive(f.tree));
    f.tree.SelectItem(f.bank);
    // Selecting Bank logged a line of its own, which would upset the comparison at the end.
    f.tree.log.clear();

    QPoint local = LabelCentre(f.tree, f.projects);
    // The mouse request carries its own place, and the handler gets that place in screen
    // coordinates.
    QContextMenuEvent mouse(QContextMenuEvent::Mouse, local, f.tree.viewport()->mapToGlobal(local));
    QApplication::sendEvent(f.tree.viewport(), &mouse);
    EXPECT_EQ(f.tree.menuAt, f.tree.viewport()->mapToGlobal(local));

    // The keyboard's menu opens on the selected node, wherever the toolkit put its request.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(), f.tree.mapToGlobal(QPoint()));
    // This one goes to the tree itself, not the viewport, with the tree's corner as its position.
    // The menu must still open at the label of Bank, the selected item.
    QApplication::sendEvent(&f.tree, &key);
    EXPECT_EQ(f.tree.menuAt, f.tree.viewport()->mapToGlobal(LabelCentre(f.tree, f.bank)));

    // Just above the bottom edge, below the five rows. No item is there, so no third "menu" line
    // may appear.
    QPoint empty(5, f.tree.viewport()->height() - 2);
    QContextMenuEvent nowhere(QContextMenuEvent::Mouse, empty, f.tree.viewport()->mapToGlobal(empty));
    QApplication::sendEvent(f.tree.viewport(), &nowhere);

    EXPECT_EQ(f.tree.log, (std::vector<std::string>{"menu Projects", "menu Bank"}));
}

// Shift+F10 and the Menu key on a node out of view: the tree brings it into view and the menu opens
// on it, not at the tree's corner, for each node in turn.
TEST(TreeView, KeyboardContextMenuOpensOnTheSelectedNode) {
    TreeFixture f;
    TreeItem last = nullptr;
    // Forty more rows do not fit in a view 300 pixels high, so reaching the last one means
    // scrolling, and the nodes after it start from a scrolled tree.
    for (int i = 0; i < 40; ++i)
        last = f.tree.InsertItem("Drive " + std::to_string(i), f.projects);
    f.tree.Expand(f.projects, TreeExpand::Expand);
    ASSERT_TRUE(ShowActive(f.tree));
    f.tree.setFocus();
    const QPoint corner = f.tree.viewport()->mapToGlobal(QPoint(1, 1));
    for (TreeItem node : {f.axis, last, f.projects, f.root}) {
        const std::string name = f.tree.ItemText(node);
        f.tree.SelectItem(node);
        f.tree.log.clear();
        // Cleared each time, so that the position left by the previous node cannot pass for this
        // one's.
        f.tree.menuAt = {};
        // Two nodes use the real Shift+F10 and two the context menu event alone, as both ways must
        // lead to the same place.
        if (node == f.projects || node == f.root) {
            QTest::keyClick(&f.tree, Qt::Key_F10, Qt::ShiftModifier);
        } else {
            QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(), f.tree.mapToGlobal(QPoint()));
            QApplication::sendEvent(&f.tree, &key);
        }
        // Shift+F10 also passes through OnKeyDown and logs its keys. Without those lines both ways
        // leave the same log, exactly one menu.
        std::erase_if(f.tree.log, [](const std::string& line) { return line.rfind("key ", 0) == 0; });
        EXPECT_EQ(f.tree.log, std::vector<std::string>{"menu " + name});
        // Read after the menu was opened, because bringing the node into view may have moved its
        // row.
        const QRect label = f.tree.ItemRect(node, true);
        EXPECT_TRUE(f.tree.viewport()->rect().contains(label)) << name;
        EXPECT_EQ(f.tree.menuAt, f.tree.viewport()->mapToGlobal(label.center())) << name;
        EXPECT_NE(f.tree.menuAt, corner) << name;
    }
}

TEST(TreeView, KeysAndDoubleClicksReachTheTypedHandlersFirst) {
    TreeFixture f;
    ASSERT_TRUE(ShowActive(f.tree));
    f.tree.SelectItem(f.drives);
    f.tree.log.clear();

    QTest::keyClick(&f.tree, Qt::Key_Return);
    QTest::keyClick(&f.tree, Qt::Key_Delete);
    // Return is reported as a key and then as a character; Delete gives a key but no character.
    EXPECT_EQ(f.tree.log, (std::vector<std::string>{"key 13", "char 13", "key 46"}));

    // Unhandled, the tree's own handling runs: Down moves the selection.
    QTest::keyClick(&f.tree, Qt::Key_Down);
    // Drives is expanded, so the row below it is its first child, Axis.
    EXPECT_EQ(f.tree.SelectedItem(), f.axis);

    // A handled double click keeps the tree from toggling the branch; an unhandled one toggles it.
    QPoint at = LabelCentre(f.tree, f.drives);
    f.tree.handleDblClk = true;
    // Each double click follows a press, as it would from a real mouse. The gesture is the same
    // both times, so only the handler's answer can explain why the branch stays open first and
    // closes later.
    SendMouse(f.tree.viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(f.tree.viewport(), QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(f.tree.IsExpanded(f.drives));
    f.tree.handleDblClk = false;
    SendMouse(f.tree.viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(f.tree.viewport(), QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(f.tree.IsExpanded(f.drives));
}

TEST(TreeView, AFailingHandlerIsReportedAndStaysInside) {
    TreeFixture f;
    ASSERT_TRUE(ShowActive(f.tree));
    std::vector<std::string> reports;
    ExceptionReporter previous =
        SetExceptionReporter([&](const std::string& where, std::exception_ptr error) {
            reports.push_back(where + ": " + DescribeException(error));
        });
    f.tree.throwOnChar = true;
    QTest::keyClick(&f.tree, Qt::Key_A);
    // Put back before the test ends, since the temporary reporter writes to a local list.
    SetExceptionReporter(previous);
    // The report names the handler and carries the text of the exception, which never reached the
    // code that sent the key.
    EXPECT_EQ(reports, (std::vector<std::string>{"OnChar: node failed"}));
}

} // namespace

} // namespace unit_TreeViewTest
