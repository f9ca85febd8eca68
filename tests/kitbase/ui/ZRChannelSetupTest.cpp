// The channel chooser: its tree of signal lists, ticking one signal, the answer on OK, the item
// rectangles and the include files it gives the test harness.
#include "support/ModalScript.h"
#include "support/model/ScopedPage.h"
#include "support/TempDir.h"
#include "support/ui/TreeClicks.h"
#include "support/ui/UiTestApp.h"

#include "kitbase/model/ZRChannelOption.h"
#include "kitbase/model/ZRChannelOptionList.h"
#include "kitbase/model/ZRTest.h"
#include "kitbase/ui/ZRChannelSetup.h"
#include "platform/ui/TreeView.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

namespace unit_ZRChannelSetupTest {

using platform::core::IDCANCEL;
using platform::core::IDOK;
using platform::core::ModalKind;
using platform::ui::Dialog;
using platform::ui::PressDialogButton;
using platform::ui::TreeHit;
using platform::ui::TreeItem;
using platform::ui::TreeView;

namespace {

// Signals: Motor (Velocity, Current), Drive (Velocity), an empty list, then Time and two Spares.
struct Signals {
    // The lists refer to these options by address, so they are declared before top and outlive it.
    // Two names occur twice on purpose: Velocity in different lists, Spare within the same one.
    ZRChannelOption velocity{10, nullptr, nullptr, true, false};
    ZRChannelOption current{11, nullptr, nullptr, true, false};
    ZRChannelOption driveVelocity{20, nullptr, nullptr, true, false};
    ZRChannelOption time{1, nullptr, nullptr, false, false};
    ZRChannelOption spare1{40, nullptr, nullptr, false, false};
    ZRChannelOption spare2{41, nullptr, nullptr, false, false};
    ZRChannelOptionList top;

    Signals() {
        velocity.SetName("Velocity");
        current.SetName("Current");
        driveVelocity.SetName("Velocity");
        time.SetName("Time");
        spare1.SetName("Spare");
        spare2.SetName("Spare");
        top.SetName("Signals");
        auto motor = std::make_unique<ZRChannelOptionList>();
        motor->SetName("Motor");
        motor->AddOption(&velocity);
        motor->AddOption(&current);
        auto drive = std::make_unique<ZRChannelOptionList>();
        drive->SetName("Drive");
        drive->AddOption(&driveVelocity);
        auto empty = std::make_unique<ZRChannelOptionList>();
        empty->SetName("Empty");
        top.AddChild(std::move(motor));
        top.AddChild(std::move(drive));
        top.AddChild(std::move(empty));
        top.AddOption(&time);
        top.AddOption(&spare1);
        top.AddOption(&spare2);
    }
};

// The modal script passes the base type. The cast is unchecked, so this may be called only while
// the open dialog is a ZRChannelSetup.
TreeView& TreeOf(Dialog& d) {
    return *static_cast<ZRChannelSetup&>(d).GetTree();
}

TreeItem At(TreeView& tree, std::initializer_list<const char*> path) {
    return TreeItemAt(tree, path);
}

void ClickBox(TreeView& tree, TreeItem item) {
    ClickTreeBox(tree, item);
}

// Mouse clicks and item positions need a window that is really on screen. A failed ASSERT leaves
// only this helper, not the lambda that called it, so the caller's next steps still run.
void Show(Dialog& d) {
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
}

std::vector<std::string> Texts(TreeView& tree, TreeItem parent) {
    std::vector<std::string> texts;
    // Goes one level deep: the texts of grandchildren are not included.
    for (TreeItem item : tree.Children(parent))
        texts.push_back(tree.ItemText(item));
    return texts;
}

TEST(ZRChannelSetup, ShowsEachListBeforeItsOwnSignalsAllUnticked) {
    TestApp();
    Signals s;
    ZRChannelSetup setup(&s.top);
    ModalScript script;
    script.Expect(ModalKind::Dialog, "Channel Setup", PressDialogButton(IDCANCEL, [&](Dialog& d) {
                      TreeView& tree = TreeOf(d);
                      // The list handed to the dialog is itself the single root item, so each path
                      // in these tests starts with "Signals".
                      EXPECT_EQ(Texts(tree, nullptr), std::vector<std::string>{"Signals"});
                      TreeItem top = tree.FirstChild(nullptr);
                      EXPECT_TRUE(tree.IsExpanded(top));
                      EXPECT_EQ(Texts(tree, top), (std::vector<std::string>{"Motor", "Drive", "Empty", "Time",
                                                                            "Spare", "Spare"}));
                      // Branches carry their list as item data and leaves carry their option, so
                      // the type to ask for depends on the kind of item.
                      EXPECT_EQ(tree.ItemDataAs<ZRChannelOptionList>(top), &s.top);
                      TreeItem motor = At(tree, {"Signals", "Motor"});
                      EXPECT_TRUE(tree.IsExpanded(motor));
                      EXPECT_EQ(tree.ItemImage(motor), ZRChannelSetup::kBranchImage);
                      // A list has no box at all, which differs from an unticked one: only signals
                      // can be chosen.
                      EXPECT_EQ(tree.ItemState(motor), platform::ui::STATE_NONE);
                      TreeItem velocity = At(tree, {"Signals", "Motor", "Velocity"});
                      EXPECT_EQ(tree.ItemDataAs<ZRChannelOption>(velocity), &s.velocity);
                      EXPECT_EQ(tree.ItemImage(velocity), ZRChannelSetup::kLeafImage);
                      // This visits the direct children of the root only. The image sorts out the
                      // lists, which leaves Time and the two Spares to be checked.
                      for (TreeItem leaf : tree.Children(top)) {
                          if (tree.ItemImage(leaf) == ZRChannelSetup::kLeafImage) {
                              EXPECT_EQ(tree.ItemState(leaf), platform::ui::STATE_UNCHECKED);
                          }
                      }
                  }));
    EXPECT_EQ(setup.DoModal(), IDCANCEL);
    EXPECT_EQ(setup.GetOption(), nullptr);
}

TEST(ZRChannelSetup, AtMostOneSignalIsTickedAndOkAnswersIt) {
    TestApp();
    Signals s;
    ModalScript script;
    ZRChannelSetup setup(&s.top);
    // The expectation is set before DoModal, since that call returns only when the dialog has
    // closed. The lambda works on the open dialog first, and then the button is pressed.
    script.Expect(ModalKind::Dialog, "Channel Setup", PressDialogButton(IDOK, [&](Dialog& d) {
                      Show(d);
                      TreeView& tree = TreeOf(d);
                      TreeItem velocity = At(tree, {"Signals", "Motor", "Velocity"});
                      TreeItem time = At(tree, {"Signals", "Time"});
                      TreeItem drive = At(tree, {"Signals", "Drive", "Velocity"});
                      // The box states go through velocity ticked, time ticked in its place, and
                      // nothing ticked, before the last click ticks the signal that OK answers.
                      ClickBox(tree, velocity);
                      EXPECT_EQ(tree.ItemState(velocity), platform::ui::STATE_CHECKED);
                      // A second tick takes the first one's place.
                      ClickBox(tree, time);
                      EXPECT_EQ(tree.ItemState(velocity), platform::ui::STATE_UNCHECKED);
                      EXPECT_EQ(tree.ItemState(time), platform::ui::STATE_CHECKED);
                      // Ticked again, it unticks.
                      ClickBox(tree, time);
                      EXPECT_EQ(tree.ItemState(time), platform::ui::STATE_UNCHECKED);
                      // A click beside the box changes nothing.
                      QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                                        tree.ItemRect(drive, true).center());
                      EXPECT_EQ(tree.ItemState(drive), platform::ui::STATE_UNCHECKED);
                      // Ends on Drive's Velocity, whose name also exists under Motor. The answer
                      // is compared by address, so picking the wrong one of the two would show.
                      ClickBox(tree, drive);
                  }));
    EXPECT_EQ(setup.DoModal(), IDOK);
    EXPECT_EQ(setup.GetOption(), &s.driveVelocity);

    // Nothing ticked at OK answers null; so does Cancel whatever was ticked.
    ZRChannelSetup none(&s.top);
    // No lambda is given, so OK is pressed on an untouched tree. DoModal still returns IDOK, and a
    // caller therefore has to check GetOption() for null even after OK.
    script.Expect(ModalKind::Dialog, "Channel Setup", PressDialogButton(IDOK));
    EXPECT_EQ(none.DoModal(), IDOK);
    EXPECT_EQ(none.GetOption(), nullptr);
    ZRChannelSetup cancelled(&s.top);
    script.Expect(ModalKind::Dialog, "Channel Setup", PressDialogButton(IDCANCEL, [&](Dialog& d) {
                      Show(d);
                      ClickBox(TreeOf(d), At(TreeOf(d), {"Signals", "Time"}));
                  }));
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    // Time was ticked when Cancel was pressed, so the answer must not be taken over from the tree
    // on this way out.
    EXPECT_EQ(cancelled.GetOption(), nullptr);
}

// Long signal names show whole when the picker opens, and the tree takes what the dialog gains.
TEST(ZRChannelSetup, NamesShowWholeAndTheTreeGrowsWithTheDialog) {
    TestApp();
    Signals s;
    ZRChannelOption longName{50, nullptr, nullptr, true, false};
    longName.SetName("Position Feedback - Auxiliary Encoder After The Gear Ratio (User Units)");
    s.top.AddOption(&longName);
    ZRChannelSetup setup(&s.top);
    ModalScript script;
    script.Expect(ModalKind::Dialog, "Channel Setup", PressDialogButton(IDCANCEL, [&](Dialog& d) {
                      Show(d);
                      TreeView& tree = TreeOf(d);
                      TreeItem item = At(tree, {"Signals", longName.GetName().c_str()});
                      // This is the rectangle of the text alone. It must be at least as wide as
                      // the name in the tree's own font, and must end inside the viewport so that
                      // no sideways scrolling is needed.
                      const QRect text = tree.ItemRect(item, true);
                      const int needed =
                          tree.fontMetrics().horizontalAdvance(QString::fromStdString(longName.GetName()));
                      EXPECT_GE(text.width(), needed);
                      EXPECT_LE(text.right(), tree.viewport()->width());

                      const QSize before = tree.size();
                      d.resize(d.size() + QSize(200, 150));
                      // Lets the pending layout work run before the tree is measured again.
                      QApplication::processEvents();
                      // The dialog gained 200 by 150 pixels. The tree has to take nearly all of
                      // it, with 10 pixels of slack in each direction.
                      EXPECT_GE(tree.width(), before.width() + 190);
                      EXPECT_GE(tree.height(), before.height() + 140);
                  }));
    EXPECT_EQ(setup.DoModal(), IDCANCEL);
}

// ---- the test harness

TEST(ZRChannelSetup, HarnessFindsTheTextRectangleOfAPathFirstMatchWinning) {
    TestApp();
    Signals s;
    // The process id in the name keeps test runs at the same time from sharing one page.
    ScopedPage page("/qv-channels-" + std::to_string(getpid()));
    ASSERT_TRUE(page.Page().HasPage());
    ZRChannelSetup setup(&s.top);
    ModalScript script;
    script.Expect(
        ModalKind::Dialog, "Channel Setup", PressDialogButton(IDCANCEL, [&](Dialog& d) {
            Show(d);
            auto& chooser = static_cast<ZRChannelSetup&>(d);
            TreeView& tree = TreeOf(d);
            // One round trip: the path goes into the shared page, the message makes the dialog
            // look it up, and the rectangle is read back from the same page. The message's own
            // result is 0 even for a path that is not found.
            auto query = [&](const std::string& path) {
                EXPECT_TRUE(page.Page().WriteText(path));
                EXPECT_EQ(chooser.OnVtMessage(ZRChannelSetup::kQueryItemRect, 0), 0);
                return page.Rect();
            };
            // The order is left, right, top, bottom. The far edges are computed because
            // QRect::right() is left + width - 1: with left 10 and width 50 it gives 59, while 60
            // is expected here.
            auto rectOf = [&](TreeItem item) {
                QRect r = tree.ItemRect(item, true);
                return std::array<int32_t, 4>{r.left(), r.left() + r.width(), r.top(), r.top() + r.height()};
            };
            TreeItem drive = At(tree, {"Signals", "Drive", "Velocity"});
            TreeItem spare = At(tree, {"Signals", "Spare"});
            // A question mark separates the names of a path. The two Velocity items differ only in
            // the list before them, so the lookup has to follow the whole path and not just the
            // last name.
            EXPECT_EQ(query("Signals?Drive?Velocity"), rectOf(drive));
            EXPECT_EQ(query("Signals?Motor?Velocity"), rectOf(At(tree, {"Signals", "Motor", "Velocity"})));
            // Makes sure the two comparisons above can tell the items apart; with equal rectangles
            // they would prove nothing.
            EXPECT_NE(rectOf(drive), rectOf(At(tree, {"Signals", "Motor", "Velocity"})));
            EXPECT_EQ(query("Signals?Spare"), rectOf(spare));
            // A path that leads nowhere answers four zeros, not the rectangle of the query before.
            // It fails here below a list without children, and in the next line among the children
            // of the root.
            EXPECT_EQ(query("Signals?Empty?Nothing"), (std::array<int32_t, 4>{}));
            EXPECT_EQ(query("Signals?Nothing"), (std::array<int32_t, 4>{}));
        }));
    setup.DoModal();
}

// Binary mode keeps the carriage returns, which the comparison needs. A file that cannot be opened
// reads as an empty string, so a missing file shows up as a mismatch.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs in the directory and goes back afterwards.
class ScopedCurrentDir {
public:
    // The old directory is saved in the initializer list, before the body changes it. The current
    // directory belongs to the whole process, so it has to be put back for the tests that follow.
    explicit ScopedCurrentDir(const std::filesystem::path& dir) : m_saved(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~ScopedCurrentDir() { std::filesystem::current_path(m_saved); }

private:
    std::filesystem::path m_saved;
};

TEST(ZRChannelSetup, IncludeFilesNumberEveryLeafAndEmptyListDepthFirst) {
    TestApp();
    Signals s;
    TempDir dir;
    // Declared after dir and so destroyed first: the process has left the temporary directory by
    // the time that object goes.
    ScopedCurrentDir here(dir.Path());
    {
        // The inner block closes the stream, so the old text is in the file before the dialog
        // writes. It is longer than the new content, and a writer that did not truncate would
        // leave a tail of dots.
        std::ofstream old("ChannelTarvikStrings.inc");
        old << "left over from an earlier run, longer than the new file will be .................."
            << std::string(1000, '.');
    }
    ZRChannelSetup setup(&s.top);
    ModalScript script;
    script.Expect(ModalKind::Dialog, "Channel Setup", PressDialogButton(IDCANCEL, [&](Dialog& d) {
                      auto& chooser = static_cast<ZRChannelSetup&>(d);
                      // The message handler is called directly, and the dialog is not shown first:
                      // writing the files depends on the list and not on item positions.
                      chooser.OnVtMessage(ZRChannelSetup::kWriteTarvikStrings, 0);
                      chooser.OnVtMessage(ZRChannelSetup::kWriteMerrixStrings, 0);
                  }));
    setup.DoModal();

    // Numbers run through Motor, Drive, Empty and then the root's own signals. Empty has no leaf
    // to stand for it, so it takes number 3 itself, and the two Spares get 5 and 6 although their
    // paths are equal.
    const char* entries = "(0) = \"Signals?Motor?Velocity\"\r\n"
                          "(1) = \"Signals?Motor?Current\"\r\n"
                          "(2) = \"Signals?Drive?Velocity\"\r\n"
                          "(3) = \"Signals?Empty\"\r\n"
                          "(4) = \"Signals?Time\"\r\n"
                          "(5) = \"Signals?Spare\"\r\n"
                          "(6) = \"Signals?Spare\"\r\n";
    auto expected = [&](const std::string& first, const std::string& name) {
        // The declared size is 150 whatever the number of entries; only seven follow here.
        std::string text = first + "\r\n\r\nGLOBAL " + name + "(150) AS STRING\r\n";
        std::istringstream lines(entries);
        // Splitting at the line feed leaves the carriage return at the end of each line, so adding
        // "\n" restores the full line end. The first entry becomes the array name followed by (0)
        // = "Signals?Motor?Velocity".
        for (std::string line; std::getline(lines, line);)
            text += name + line + "\n";
        return text;
    };
    EXPECT_EQ(ReadFile("ChannelTarvikStrings.inc"),
              expected("' This is a generated file. ", "ChannelTarvikStrings"));
    // The two first lines differ only in their trailing blanks, one in the file above and two in
    // this one, and the comparison is exact.
    EXPECT_EQ(ReadFile("ChannelMerrixStrings.inc"),
              expected("' This is a generated file.  ", "ChannelMerrixStrings"));
}

} // namespace

} // namespace unit_ZRChannelSetupTest
