/*
 * Feeds lines and raw chunks of build output to a ZROutputView and checks what comes out: its
 * text, the source position parsed from a line, and the commands it answers. A double click takes
 * a text block, parses it as file, colon, line number, colon, and passes the result to the handler
 * set with SetSourceLineHandler. The last test puts the view in a dock bar, because closing there
 * hides the bar while the view and its text live on.
 */
#include "quorvance/shell/ZROutputView.h"
#include "quorvance/shell/ZROutputDoc.h"

#include "platform/ui/Command.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/DockBar.h"
#include "platform/ui/HelpRequest.h"

#include <QMainWindow>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace unit_ZROutputViewTest {

using namespace platform::ui::ids;

namespace {

// Line number 0 is turned down like a missing number, so "main.c:0: note" does not count as a
// source line.
TEST(ZROutputView, NamesSourceLinesOnlyWithTwoColonsAndALine) {
    struct Case {
        const char* line;
        bool found;
        const char* file;
        int number;
    };
    const Case cases[] = {
        {"main.c:12: error: expected ';'", true, "main.c", 12},
        {"motion.c:7:warning", true, "motion.c", 7},
        {"main.c:0: note", false, "", 0},
        {"main.c:12 no second colon", false, "", 0},
        {"Build finished", false, "", 0},
        {"lib.c: x: text", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string file;
        int number = 0;
        EXPECT_EQ(ZROutputView::ParseSourceLine(c.line, file, number), c.found) << c.line;
        // The outputs are compared on success alone; after a false return the test expects nothing
        // of file or number.
        if (c.found) {
            EXPECT_EQ(file, c.file);
            EXPECT_EQ(number, c.number);
        }
    }
    // Only the first 100 characters of a line count.
    std::string file, longLine(100, 'x');
    // The colons land at indexes 100 and 102, just past the part that is searched.
    longLine.append(":5:");
    int number = 0;
    EXPECT_FALSE(ZROutputView::ParseSourceLine(longLine, file, number));
}

TEST(ZROutputView, DoubleClickOpensTheSourceLineOfTheMessage) {
    ZROutputView view;
    view.resize(400, 200);
    view.AppendLine("Building...");
    view.AppendLine("prog.c:42: error: undeclared");
    // AppendLine puts the break between lines and leaves none at the end, whereas AppendText keeps
    // a trailing break.
    EXPECT_EQ(view.GetText(), "Building...\nprog.c:42: error: undeclared");

    std::vector<std::pair<std::string, int>> opened;
    // Takes a zero-based block number. cursorRect answers in viewport coordinates, so the event
    // has to go to the viewport and not to the view itself.
    auto click = [&view](int block) {
        QTextCursor cursor(view.document()->findBlockByNumber(block));
        QPoint point = view.cursorRect(cursor).center();
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, point);
    };
    // The handler is set further down, so this click runs the path where there is nobody to tell.
    click(1);
    EXPECT_TRUE(opened.empty()) << "nobody owns the build output";
    view.SetSourceLineHandler([&opened](const std::string& f, int n) { opened.emplace_back(f, n); });
    // Block 0 holds "Building...", which has no colon and so adds no entry; the one expected pair
    // comes from block 1.
    click(0);
    click(1);
    EXPECT_EQ(opened, (std::vector<std::pair<std::string, int>>{{"prog.c", 42}}));
}

TEST(ZROutputView, OutputArrivingInPiecesKeepsItsLines) {
    const struct {
        std::vector<std::string> pieces;
        std::string text;
    } cases[] = {
        {{"Compiling A.c...\r\n", "A.c:3: error\n", "Build failed.\r\n"},
         "Compiling A.c...\nA.c:3: error\nBuild failed.\n"},
        // A line break cut between two reads.
        {{"one\r", "\ntwo\r\n"}, "one\ntwo\n"},
        {{"no brea", "k yet"}, "no break yet"},
        {{"old mac\rline\r\n"}, "old mac\nline\n"},
    };
    for (const auto& c : cases) {
        // A new view for each case, so a carriage return at the end of one case cannot join up
        // with the start of the next.
        ZROutputView view;
        for (const std::string& piece : c.pieces)
            view.AppendText(piece);
        EXPECT_EQ(view.GetText(), c.text) << c.text;
    }
}

TEST(ZROutputView, CommandsAndClosingItsBar) {
    QMainWindow main;
    auto* bar = new platform::ui::DockBar("Output", "Output", &main);
    auto* view = new ZROutputView;
    // setWidget hands the view to the bar, and the bar belongs to main, so neither is deleted
    // here.
    bar->setWidget(view);
    main.addDockWidget(Qt::BottomDockWidgetArea, bar);
    main.show();

    for (unsigned id : {ID_FILE_SAVE, ID_FILE_CLOSE, ID_EDIT_REPLACE, ID_EDIT_CUT}) {
        platform::ui::CommandState state;
        // True means the view answered for the command, even though the answer is that it is
        // disabled.
        EXPECT_TRUE(view->OnUpdateCommand(id, state));
        EXPECT_FALSE(state.enabled) << id;
    }
    view->AppendLine("kept");
    EXPECT_TRUE(view->OnCommand(ID_EDIT_CUT));
    EXPECT_EQ(view->GetText(), "kept");

    std::vector<unsigned long> topics;
    // The handler captures the local topics by reference, so the previous one must be back before
    // the test returns.
    auto previous =
        platform::ui::SetHelpHandler([&topics](unsigned long t, unsigned) { topics.push_back(t); });
    EXPECT_TRUE(view->OnCommand(ID_HELP));
    platform::ui::SetHelpHandler(previous);
    EXPECT_EQ(topics, std::vector<unsigned long>{1039});

    // Closing the window hides its bar and keeps the view and its text.
    EXPECT_TRUE(bar->IsBarShown());
    bar->close();
    EXPECT_FALSE(bar->IsBarShown());
    EXPECT_EQ(view->GetText(), "kept");
    // The bar was hidden just above; CanCloseFrame both refuses the close and brings the bar back
    // into sight.
    EXPECT_FALSE(view->GetDocument()->CanCloseFrame(view));
    EXPECT_TRUE(bar->IsBarShown());
}

} // namespace

} // namespace unit_ZROutputViewTest
