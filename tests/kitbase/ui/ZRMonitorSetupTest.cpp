/*
 * Drives the dialog in which a user ticks the parameters a monitor shows, and checks the rows and
 * files that result. RunSetup scripts the modal dialog, lets the view open it and hands the dialog
 * and its tree to a callback, which uses Find to reach items and ClickBox to click them. Once the
 * dialog has closed, the tests compare the grid with the ticks that were left. The harness test
 * builds the dialog directly instead, and checks the include files it writes and the item
 * rectangles it puts into a shared page.
 */
#include "ZRMonitorFixture.h"

#include "platform/ui/TreeView.h"

#include <QTest>

#include <algorithm>
#include <functional>
#include <list>
#include <unistd.h>

namespace unit_ZRMonitorSetupTest {

using platform::core::IDCANCEL;
using platform::core::IDOK;
using platform::core::ModalKind;
using platform::ui::Dialog;
using platform::ui::PressDialogButton;
using platform::ui::TreeHit;
using platform::ui::TreeItem;
using platform::ui::TreeView;
using Names = std::vector<std::string>;

namespace {

// The item at a "?"-path of labels from the top.
TreeItem Find(TreeView& tree, const std::string& path) {
    // A null parent stands for the top level.
    TreeItem parent = nullptr;
    size_t start = 0;
    for (;;) {
        // For "Drive1?Loop" the first pass finds the separator at 6, looks up "Drive1" and moves
        // the start to 7; the second finds no separator, so "Loop" is the last label.
        const size_t end = path.find('?', start);
        const std::string label = path.substr(start, end == std::string::npos ? end : end - start);
        TreeItem match = nullptr;
        // The loop does not stop at a match, so among siblings with equal labels the last one
        // wins.
        for (TreeItem item : tree.Children(parent))
            if (tree.ItemText(item) == label)
                match = item;
        // A label missing at some level ends the search with null. Tests use this to show that an
        // item is absent, and ClickBox refuses a null item.
        if (!match || end == std::string::npos)
            return match;
        parent = match;
        start = end + 1;
    }
}

// Clicks the item's tick box as the user would.
void ClickBox(TreeView& tree, TreeItem item) {
    ASSERT_NE(item, nullptr);
    // The ancestors are opened first, so that the item is laid out and has a label rectangle to
    // start from.
    for (TreeItem up = tree.ParentItem(item); up; up = tree.ParentItem(up))
        tree.Expand(up, platform::ui::TreeExpand::Expand);
    const QRect label = tree.ItemRect(item, true);
    ASSERT_FALSE(label.isEmpty());
    TreeHit hit = TreeHit::Nowhere;
    // Walks left from the label one pixel at a time until the hit test names this item's state
    // image, so the test needs no knowledge of the indentation or box size.
    for (int x = label.left(); x >= 0; --x) {
        const QPoint at(x, label.center().y());
        if (tree.HitTest(at, &hit) == item && hit == TreeHit::StateImage) {
            // The click goes to the viewport, in the same coordinates as the hit test.
            QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
            return;
        }
    }
    FAIL() << "no tick box for " << tree.ItemText(item);
}

class ZRMonitorSetupTest : public MonitorTest {
protected:
    // Runs the set-up dialog of the view; fill sees the shown dialog and its tree.
    void RunSetup(ZRMonitorView& view, int button, std::function<void(ZRMonitorSetup&, TreeView&)> fill) {
        // The button is pressed after the callback has run. Capturing fill by reference works
        // because OnSetup runs the whole dialog before this function returns.
        ModalScript script;
        script.Expect(ModalKind::Dialog, "Monitor Setup", PressDialogButton(button, [&](Dialog& d) {
                          auto& setup = static_cast<ZRMonitorSetup&>(d);
                          // Shown and exposed before fill runs, since clicking a tick box needs
                          // real item rectangles. A failed assertion here leaves only the
                          // callback.
                          d.show();
                          ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
                          fill(setup, *setup.GetTree());
                      }));
        view.OnSetup();
    }
};

TEST_F(ZRMonitorSetupTest, TicksPickTheAttributesAndOkRewritesTheRowsDepthFirst) {
    ZRMonitorView* view = Open();
    // The line starts with "X" although the drive is called Drive1; it still selects Current, so
    // the first part of a line need not match.
    WriteSetup("A", "MonitorFileVersion:1\nFormat:0\nX*Motor*Current\n");
    StoreDefault("A");
    view->OnDisplayRows();
    using platform::ui::STATE_CHECKED;
    using platform::ui::STATE_PARTIAL;
    using platform::ui::STATE_UNCHECKED;

    RunSetup(*view, IDOK, [](ZRMonitorSetup&, TreeView& tree) {
        auto state = [&](const char* path) { return tree.ItemState(Find(tree, path)); };
        // What the grid shows is ticked; its groups are partly ticked; hidden attributes are left out.
        EXPECT_EQ(state("Drive1?Motor?Current"), STATE_CHECKED);
        EXPECT_EQ(state("Drive1?Motor?Speed"), STATE_UNCHECKED);
        EXPECT_EQ(state("Drive1?Motor"), STATE_PARTIAL);
        EXPECT_EQ(state("Drive1"), STATE_PARTIAL);
        EXPECT_EQ(state("Drive1?Loop"), STATE_UNCHECKED);
        EXPECT_EQ(Find(tree, "Drive1?Motor?Secret"), nullptr);
        EXPECT_TRUE(tree.IsExpanded(Find(tree, "Drive1")));

        // A partly ticked group clears everything below it.
        ClickBox(tree, Find(tree, "Drive1"));
        EXPECT_EQ(state("Drive1?Motor?Current"), STATE_UNCHECKED);
        EXPECT_EQ(state("Drive1"), STATE_UNCHECKED);
        // Ticking a group ticks everything below it; the ancestors agree or show partly ticked.
        ClickBox(tree, Find(tree, "Drive1?Loop"));
        EXPECT_EQ(state("Drive1?Loop?Gain"), STATE_CHECKED);
        EXPECT_EQ(state("Drive1?Loop?Inner"), STATE_CHECKED);
        EXPECT_EQ(state("Drive1?Loop?Inner?Peak"), STATE_CHECKED);
        // Loop is fully ticked, but Motor and Empty are not, so the top is only partly ticked.
        EXPECT_EQ(state("Drive1"), STATE_PARTIAL);
        ClickBox(tree, Find(tree, "Drive1?Motor?Speed"));
        EXPECT_EQ(state("Drive1?Motor"), STATE_PARTIAL);
        // Peak is the only child of Inner, so Inner becomes unticked with it, while Loop still has
        // Gain and becomes partly ticked.
        ClickBox(tree, Find(tree, "Drive1?Loop?Inner?Peak"));
        EXPECT_EQ(state("Drive1?Loop?Inner"), STATE_UNCHECKED);
        EXPECT_EQ(state("Drive1?Loop"), STATE_PARTIAL);
        ClickBox(tree, Find(tree, "Drive1?Loop?Inner?Peak"));
        EXPECT_EQ(state("Drive1?Loop"), STATE_CHECKED);
    });
    // Each group's own attributes before its sub-groups.
    const Names picked{"[Motor]", "Speed", "[Loop]", "Gain", "[Inner]", "Peak"};
    EXPECT_EQ(Shown(*view), picked);

    // Cancel leaves the rows as they are.
    RunSetup(*view, IDCANCEL, [](ZRMonitorSetup&, TreeView& tree) { ClickBox(tree, Find(tree, "Drive1")); });
    EXPECT_EQ(Shown(*view), picked);

    // Everything ticked and saved: the file lists the picked attributes in grid order.
    RunSetup(*view, IDOK, [](ZRMonitorSetup&, TreeView& tree) {
        ClickBox(tree, Find(tree, "Drive1?Motor")); // partly ticked: cleared
        EXPECT_EQ(tree.ItemState(Find(tree, "Drive1?Motor?Speed")), STATE_UNCHECKED);
        // It takes two clicks to fill a partly ticked group: the first cleared Speed, this one
        // ticks Current and Speed together.
        ClickBox(tree, Find(tree, "Drive1?Motor"));
        EXPECT_EQ(tree.ItemState(Find(tree, "Drive1?Motor?Current")), STATE_CHECKED);
        EXPECT_EQ(tree.ItemState(Find(tree, "Drive1")), STATE_PARTIAL); // "Empty" is not ticked
    });
    EXPECT_EQ(Shown(*view), (Names{"[Motor]", "Current", "Speed", "[Loop]", "Gain", "[Inner]", "Peak"}));
    ModalScript script;
    ExpectSave(script, "All");
    view->OnSave();
    // Each line starts with the name of the tree's top group, not with the "X" that was loaded.
    // Headers get no line of their own; they are part of the path.
    EXPECT_EQ(ReadSetup("All"), "MonitorFileVersion:1\nFormat:0\nDrive1*Motor*Current\nDrive1*Motor*Speed\n"
                                "Drive1*Loop*Gain\nDrive1*Loop*Inner*Peak\n");
}

TEST_F(ZRMonitorSetupTest, WithoutAMonitorTreeTheProgrammerIsTold) {
    ZRMonitorView* view = Open();
    // The tree is taken away after the window has opened, so it is OnSetup that has to notice.
    node->SetTree(nullptr);
    ModalScript script;
    script.ExpectMessage("Programmer's Error: No Setup tree defined", IDOK);
    view->OnSetup();
}

TEST_F(ZRMonitorSetupTest, HarnessWritesIncludeFilesAndItemRectangles) {
    // The include files go to the current directory.
    const std::string before = platform::core::FileSystem::CurrentDirectory();
    ASSERT_EQ(::chdir(temp.Path().c_str()), 0);
    // The current directory belongs to the whole process, so the destructor puts it back on every
    // way out, a failed assertion included; otherwise later tests would run in a directory that is
    // being removed.
    struct Back {
        std::string dir;
        ~Back() { (void)::chdir(dir.c_str()); }
    } back{before};
    auto read = [&](const char* name) {
        std::ifstream in(temp.File(name), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };

    // A tree of 200 leaves numbers them all, past the declared size.
    ZRPropertyGroup big;
    big.SetName("Big");
    // Four groups of 50 make 200 leaves. The same attribute is added each time, so the last leaf,
    // number 199, is "Big?G3?Current".
    for (int g = 0; g < 4; ++g) {
        ZRPropertyGroup* group = Group(&big, ("G" + std::to_string(g)).c_str());
        for (int i = 0; i < 50; ++i)
            group->AddProperty(&object.Long(0));
    }
    // No rows are passed in, so the dialog starts from an empty selection.
    std::list<std::unique_ptr<ZRGridRow>> none;
    {
        ModalScript script;
        script.Expect(ModalKind::Dialog, "Monitor Setup", PressDialogButton(IDCANCEL, [](Dialog& d) {
                          static_cast<ZRMonitorSetup&>(d).OnVtMessage(ZRMonitorSetup::kWriteMerrixStrings, 0);
                      }));
        // The process id keeps test programs that run side by side off each other's page. The
        // block ends this page before the same name is used again below.
        ScopedPage page("/qv-monitor-setup-" + std::to_string(getpid()));
        ZRMonitorSetup(&big, none).DoModal();
    }
    const std::string merrix = read("MonitorMerrixStrings.inc");
    // Searching backwards from position 0 can only match at the very start, so this is a test of
    // the prefix.
    EXPECT_EQ(merrix.rfind("' This is a generated file. \n\nGLOBAL MonitorMerrixStrings(150) AS STRING\n", 0),
              0u);
    // Three line ends belong to the heading (the remark, the blank line and the declaration), and
    // each leaf adds one more.
    EXPECT_EQ(std::count(merrix.begin(), merrix.end(), '\n'), 3 + 200);
    EXPECT_NE(merrix.find("MonitorMerrixStrings(199) = \"Big?G3?Current\"\n"), std::string::npos);

    ModalScript script;
    ScopedPage page("/qv-monitor-setup-" + std::to_string(getpid()));
    script.Expect(ModalKind::Dialog, "Monitor Setup", PressDialogButton(IDCANCEL, [&](Dialog& d) {
                      auto& setup = static_cast<ZRMonitorSetup&>(d);
                      setup.OnVtMessage(ZRMonitorSetup::kWriteTarvikStrings, 0);

                      d.show();
                      ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
                      TreeView& tree = *setup.GetTree();
                      ASSERT_TRUE(page.Page().WriteText("Drive1?Loop?Gain"));
                      // The group has to be open, or Gain would have no rectangle to compare with.
                      tree.Expand(Find(tree, "Drive1?Loop"), platform::ui::TreeExpand::Expand);
                      EXPECT_EQ(setup.OnVtMessage(ZRMonitorSetup::kQueryItemRect, 0), 0);
                      const QRect r = tree.ItemRect(Find(tree, "Drive1?Loop?Gain"), true);
                      ASSERT_FALSE(r.isEmpty());
                      // The page holds left, right, top and bottom, 16 bytes apart. Right and
                      // bottom are position plus size, one more than QRect::right() and
                      // QRect::bottom() would give.
                      EXPECT_EQ(page.IntAt(0), r.left());
                      EXPECT_EQ(page.IntAt(16), r.left() + r.width());
                      EXPECT_EQ(page.IntAt(32), r.top());
                      EXPECT_EQ(page.IntAt(48), r.top() + r.height());
                      ASSERT_TRUE(page.Page().WriteText("Drive1?Nowhere"));
                      setup.OnVtMessage(ZRMonitorSetup::kQueryItemRect, 0);
                      // An unknown path has to give 0 here, not the right edge of the item queried
                      // before.
                      EXPECT_EQ(page.IntAt(16), 0);
                  }));
    ZRMonitorSetup(Tree(), none).DoModal();
    // Here a group's sub-groups come before its own attributes, the reverse of the grid: Peak has
    // number 2 and Gain number 3. A group without children gets a line itself, and the hidden
    // attribute gets none.
    EXPECT_EQ(read("MonitorTarvikStrings.inc"), "' This is a generated file. \n\n"
                                                "GLOBAL MonitorTarvikStrings(150) AS STRING\n"
                                                "MonitorTarvikStrings(0) = \"Drive1?Motor?Current\"\n"
                                                "MonitorTarvikStrings(1) = \"Drive1?Motor?Speed\"\n"
                                                "MonitorTarvikStrings(2) = \"Drive1?Loop?Inner?Peak\"\n"
                                                "MonitorTarvikStrings(3) = \"Drive1?Loop?Gain\"\n"
                                                "MonitorTarvikStrings(4) = \"Drive1?Empty\"\n");
}

} // namespace

} // namespace unit_ZRMonitorSetupTest
