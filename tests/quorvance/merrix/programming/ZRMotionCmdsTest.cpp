// The motion library: reading "MotionCmds.dat" (well-formed and damaged files), the file we ship,
// the bar's lists and its paste into the program editor.
#include "quorvance/merrix/programming/ZRMotionCmds.h"
#include "quorvance/merrix/programming/ZREditFrame.h"
#include "quorvance/merrix/programming/ZREditView.h"
#include "quorvance/merrix/programming/ZRMotionCmdsDlgBar.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"
#include "support/ui/UiTestApp.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace unit_ZRMotionCmdsTest {

namespace {

using platform::core::IDOK;

// "Group[Command|Command]" per group, for comparing what was read.
std::string Summary(const ZRMotionCmdGroups& groups) {
    // Groups follow each other with no separator, and a group without commands still shows its
    // brackets. "Moves[Move]Io[]" is therefore told apart from "Moves[Move]", where the second
    // group was not kept.
    std::string out;
    for (const auto& group : groups) {
        out += group->name + "[";
        for (size_t i = 0; i < group->commands.size(); ++i)
            out += (i ? "|" : "") + group->commands[i]->name;
        out += "]";
    }
    return out;
}

// The count includes the first line: Lines("Text:l0", 29) gives "Text:l0" and then "line1" to
// "line28". A count of 0 or 1 gives the first line alone.
std::string Lines(const std::string& first, int count) {
    std::string text = first + "\n";
    for (int i = 1; i < count; ++i)
        text += "line" + std::to_string(i) + "\n";
    return text;
}

// A complete command with its closing line, so cases can set it between other lines of a group.
const std::string kMove = "Command:Move\nText:mxMOVD(1, 0);\nEnd Text\nHelp:Moves.\nEnd Command\n";

} // namespace

TEST(ZRMotionCmds, ReadsGroupsAndStopsAtTheFirstFormatErrorKeepingWhatCameBefore) {
    // Whole message lists are compared, so {} also proves that nothing was reported. The two long
    // texts pin the limit: 29 lines are kept, 30 are refused. A text or help that is never closed
    // swallows the lines after it, "End Group" included, and gives the same message as one too
    // long. Keywords are matched by case, so "end group" is passed over like a note and the group
    // then lacks its end. A missing help is milder: it is reported, but the Move after it is still
    // read, hence "Moves[Move|Move]".
    const struct {
        const char* name;
        std::string file;
        std::string groups;
        std::vector<std::string> messages;
    } cases[] = {
        {"one group", "Group:Moves\n" + kMove + "End Group\n", "Moves[Move]", {}},
        {"blank lines anywhere",
         "\n\nGroup:Moves\n\n" + std::string("Command:Move\n\nText:x\nEnd Text\n\nHelp:h\nEnd Command\n") +
             "\nEnd Group\n\n\nGroup:Io\nEnd Group\n\n\n",
         "Moves[Move]Io[]",
         {}},
        {"windows line ends",
         "Group:Moves\r\nCommand:Move\r\nText:x\r\nEnd Text\r\nHelp:h\r\nEnd Command\r\nEnd Group\r\n",
         "Moves[Move]",
         {}},
        {"other lines in a group are passed over",
         "Group:Moves\nnote\n" + kMove + "End Group\n",
         "Moves[Move]",
         {}},
        {"empty file", "", "", {"MotionCmds.dat file does not exist or corrupted."}},
        {"group without colon", "Group Moves\n", "", {"Error reading MotionCmds.dat, expecting Group:name"}},
        {"lower-case end group",
         "Group:Moves\n" + kMove + "end group\n",
         "Moves[Move]",
         {"Error reading MotionCmds.dat file, End Group expected for Moves group."}},
        {"command without text",
         "Group:Moves\nCommand:Move\nEnd Group\n",
         "Moves[]",
         {"Error reading MotionCmds.dat file. Text is not found for Move command Moves group."}},
        {"text of 29 lines",
         "Group:Moves\nCommand:Long\n" + Lines("Text:l0", 29) + "End Text\nHelp:h\nEnd Command\nEnd Group\n",
         "Moves[Long]",
         {}},
        {"text of 30 lines",
         "Group:Moves\nCommand:Long\n" + Lines("Text:l0", 30) + "End Text\nHelp:h\nEnd Command\nEnd Group\n",
         "Moves[]",
         {"Error reading MotionCmds.dat. Text for command Long group Moves contains 30 or more lines "}},
        {"text without end",
         "Group:Moves\nCommand:Move\nText:x\nEnd Group\n",
         "Moves[]",
         {"Error reading MotionCmds.dat. Text for command Move group Moves contains 30 or more lines "}},
        {"help without end",
         "Group:Moves\nCommand:Move\nText:x\nEnd Text\nHelp:h\n",
         "Moves[]",
         {"Error reading MotionCmds.dat. Help for command Move group Moves contains 30 or more lines "}},
        {"command without help is kept",
         "Group:Moves\nCommand:Move\nText:x\nEnd Text\nnot help\n" + kMove + "End Group\n",
         "Moves[Move|Move]",
         {"Error reading MotionCmds.dat file. Help is not found for Move command Moves group."}},
        {"error in the second group",
         "Group:Moves\n" + kMove + "End Group\nStray\n",
         "Moves[Move]",
         {"Error reading MotionCmds.dat, expecting Group:name"}},
    };
    for (const auto& c : cases) {
        // Fresh groups for each case, because reading fills the list passed in and Summary shows
        // whatever it holds afterwards.
        std::istringstream in(c.file);
        ZRMotionCmdGroups groups;
        EXPECT_EQ(ReadMotionCmds(in, groups), c.messages) << c.name;
        EXPECT_EQ(Summary(groups), c.groups) << c.name;
    }
}

TEST(ZRMotionCmds, TextLinesAreJoinedAndHelpLinesEachEndInALineFeed) {
    // The text has two lines but a single line feed, between them, and keeps the tab of the
    // second. Without a final line feed it can be pasted into the middle of a line. The help keeps
    // one after "second" as well.
    std::istringstream in(
        "Group:G:one\nCommand:C:x\nText:if (a)\n\tb();\nEnd Text\nHelp:first\nsecond\nEnd Command\n"
        "End Group\n");
    ZRMotionCmdGroups groups;
    EXPECT_TRUE(ReadMotionCmds(in, groups).empty());
    ASSERT_EQ(Summary(groups), "G:one[C:x]"); // the name is all after the first ":"
    const ZRMotionCmd& command = *groups[0]->commands[0];
    EXPECT_EQ(command.text, "if (a)\n\tb();");
    EXPECT_EQ(command.help, "first\nsecond\n");
}

TEST(ZRMotionCmds, TheShippedLibraryReadsWithoutAMessage) {
    const char* install = std::getenv("QUORVANCE_INSTALL_DIR");
    // The test run has to set the variable. A fatal check is needed, since building a std::string
    // from a null pointer is undefined.
    ASSERT_NE(install, nullptr);
    ZRMotionCmdGroups groups;
    EXPECT_TRUE(ReadMotionCmdsFile(std::string(install) + "/MotionCmds.dat", groups).empty());
    ASSERT_GE(groups.size(), 3u);
    for (const auto& group : groups) {
        EXPECT_FALSE(group->commands.empty()) << group->name;
        for (const auto& command : group->commands) {
            EXPECT_FALSE(command->text.empty()) << command->name;
            EXPECT_FALSE(command->help.empty()) << command->name;
        }
    }
    // A file that cannot be found gives the same message as an empty one. The groups still hold
    // the shipped library here, so only the messages are compared.
    EXPECT_EQ(ReadMotionCmdsFile(std::string(install) + "/Missing.dat", groups),
              std::vector<std::string>{"MotionCmds.dat file does not exist or corrupted."});
}

TEST(ZRMotionCmdsDlgBar, ShowsADamagedLibraryOnceAndPastesIntoTheEditor) {
    // The application object has to exist before the first widget is made.
    TestApp();
    TempDir dir;
    const std::string path = dir.File("MotionCmds.dat");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the bar reads it. The last command has no Text, which leaves "Moves" with two
    // commands and "Io" with none.
    std::ofstream(path) << "Group:Moves\n"
                        << kMove
                        << "Command:Dwell\nText:mxDWELL(5);\nEnd Text\nHelp:Waits.\nEnd Command\nEnd Group\n"
                        << "Group:Io\nCommand:Out\n";
    ZRMotionCmdsDlgBar bar;
    {
        ModalScript script;
        // Only a part of the message is given; the full one begins with "Error reading
        // MotionCmds.dat file."
        script.ExpectMessage("Text is not found for Out command Io group.", IDOK);
        bar.LoadMotionCmds(path);
    }
    // What came before the error is offered: the first group and its first command are selected.
    ASSERT_EQ(bar.GroupBox()->count(), 2);
    EXPECT_EQ(bar.GroupBox()->currentText(), "Moves");
    ASSERT_EQ(bar.CommandList()->count(), 2);
    EXPECT_EQ(bar.GetHelp(), "Moves.\n");
    // The help follows the current row of the list, and so does the text that is pasted next.
    bar.CommandList()->setCurrentRow(1);
    EXPECT_EQ(bar.GetHelp(), "Waits.\n");

    // Nothing is pasted without an editor.
    EXPECT_FALSE(bar.Paste(nullptr));
    auto* frame = new ZREditFrame;
    ZREditView* view = frame->GetView();
    view->SetText("a\nb\n");
    // The caret stands before "b". The pasted text brings no line end, so "b" stays on the same
    // line behind it.
    view->setCursorPosition(1, 0);
    EXPECT_TRUE(bar.Paste(frame));
    EXPECT_EQ(view->Text(), "a\nmxDWELL(5);b\n");
    // Selects the "a" of the first line, to show that a paste replaces the selection instead of
    // going in beside it.
    view->setSelection(0, 0, 0, 1);
    bar.CommandList()->setCurrentRow(0);
    EXPECT_TRUE(bar.Paste(frame));
    EXPECT_EQ(view->Text(), "mxMOVD(1, 0);\nmxDWELL(5);b\n");
    view->setModified(false);
    frame->Destroy();
    // Deferred deletion waits for an event loop, which does not run here, so the posted events are
    // sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A group without commands leaves the list empty and pasting does nothing.
    bar.GroupBox()->setCurrentIndex(1);
    // Called directly so that the list is refilled for "Io" without relying on which signals the
    // combo box sends when its index is set from code.
    bar.OnSelEndOkGroup();
    EXPECT_EQ(bar.CommandList()->count(), 0);
}

} // namespace unit_ZRMotionCmdsTest
