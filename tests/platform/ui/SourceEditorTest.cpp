// The source editor: the caret's line and column, the corresponding bracket, the line-number margin's
// widths, going to a line, find and replace, and the print lines with their numbers.
#include "support/ui/UiTestApp.h"

#include "platform/ui/SourceEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace unit_SourceEditorTest {

using platform::ui::SourceEditor;

TEST(SourceEditor, CaretTextCountsTabsToTheNextStopAndGivesUpPastLine9999) {
    const struct {
        int line;
        int column;
        std::string text;
        std::string expected;
    } cases[] = {
        {11, 3, "a\tb", "Ln 12 Col 6"}, {0, 0, "", "Ln 1 Col 1"},    {0, 2, "\t\tx", "Ln 1 Col 9"},
        {4, 7, "ab", "Ln 5 Col 8"}, // a caret beyond the line's text is taken as it is
        {9998, 0, "", "Ln 9999 Col 1"}, {9999, 0, "", "Ln ? Col ?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SourceEditor::CaretText(c.line, c.column, c.text, 4), c.expected) << c.text;
}

TEST(SourceEditor, MatchBracketCountsOnlyBracketsOfTheSameKind) {
    const std::u16string text = u"f(a, (b)) { if (x) { y(); } }";
    const struct {
        int caret;
        int anchor;
        int expected;
    } cases[] = {
        {1, 1, 8},    // "(" right of the caret, forwards past the inner pair
        {9, 9, 1},    // after ")", backwards
        {10, 10, 28}, // "{" right of the caret
        {29, 29, 10}, // after the last "}"
        {2, 1, 8},    // the selected "("
        {1, 2, 8},    // selected from right to left
        {3, 3, -1},   // no bracket at either side
        {1, 3, -1},   // a selection of more than the bracket
    };
    for (const auto& c : cases)
        EXPECT_EQ(SourceEditor::MatchBracket(text, c.caret, c.anchor), c.expected)
            << c.caret << "," << c.anchor;
    // With "}" left of the caret and "(" right of it, the "(" is matched forwards.
    EXPECT_EQ(SourceEditor::MatchBracket(u"{}(x)", 2, 2), 4);
    // An unmatched bracket has no partner.
    EXPECT_EQ(SourceEditor::MatchBracket(u"((x)", 0, 0), -1);
}

TEST(SourceEditor, LineNumberMarginFollowsTheDigitsOfTheLineCount) {
    EXPECT_EQ(SourceEditor::NumberAreaWidth(12345), 45);
    EXPECT_EQ(SourceEditor::NumberMarginWidth(12345), 55);
    EXPECT_EQ(SourceEditor::NumberAreaWidth(7), 18);
    EXPECT_EQ(SourceEditor::NumberMarginWidth(7), 28);

    TestApp();
    SourceEditor editor;
    const int plain = editor.MarginTotalWidth();
    editor.SetText(std::string(120, '\n'));
    editor.ShowLineNumbers(true);
    EXPECT_EQ(editor.MarginTotalWidth(), SourceEditor::NumberMarginWidth(editor.lines()));
    editor.ShowLineNumbers(false);
    EXPECT_EQ(editor.MarginTotalWidth(), plain);
}

TEST(SourceEditor, GoToLineClampsToTheFirstAndLastLines) {
    TestApp();
    SourceEditor editor;
    editor.SetText("one\ntwo\nthree\nfour");
    const struct {
        int line;
        int index;
    } cases[] = {{0, 0}, {-5, 0}, {1, 0}, {3, 2}, {4, 3}, {99, 3}};
    for (const auto& c : cases) {
        editor.GoToLine(c.line);
        int line = -1, index = -1;
        editor.getCursorPosition(&line, &index);
        EXPECT_EQ(line, c.index) << c.line;
        EXPECT_EQ(index, 0);
    }
}

TEST(SourceEditor, FindWrapsAndReplaceAllReplacesEveryMatchOnce) {
    TestApp();
    SourceEditor editor;
    editor.SetText("int a;\nint ab;\nINT a;\n");
    editor.setCursorPosition(2, 0);
    ASSERT_TRUE(editor.FindText("int", true, false));
    int line = -1, index = -1;
    editor.getCursorPosition(&line, &index);
    EXPECT_EQ(line, 0); // wrapped round from the last line
    EXPECT_FALSE(editor.FindText("missing", false, false));

    EXPECT_EQ(editor.ReplaceAll("a", "aa", true, true), 2);
    EXPECT_EQ(editor.Text(), "int aa;\nint ab;\nINT aa;\n");
    EXPECT_EQ(editor.ReplaceAll("int", "long", false, false), 3);
    EXPECT_EQ(editor.Text(), "long aa;\nlong ab;\nlong aa;\n");
}

TEST(SourceEditor, InsertAtCaretReplacesTheSelectionOrGoesInAtTheCaret) {
    TestApp();
    SourceEditor editor;
    editor.SetText("abc");
    editor.setCursorPosition(0, 1);
    editor.InsertAtCaret("XY");
    EXPECT_EQ(editor.Text(), "aXYbc");
    editor.setSelection(0, 0, 0, 3);
    editor.InsertAtCaret("-");
    EXPECT_EQ(editor.Text(), "-bc");
}

TEST(SourceEditor, BookmarksAreToggledAndVisitedInBothDirectionsWrappingRound) {
    TestApp();
    SourceEditor editor;
    editor.SetText("0\n1\n2\n3\n4\n5\n");
    for (int line : {1, 4}) {
        editor.setCursorPosition(line, 0);
        editor.ToggleBookmark();
    }
    EXPECT_TRUE(editor.HasBookmark(1));
    EXPECT_FALSE(editor.HasBookmark(2));
    editor.setCursorPosition(2, 0);
    const auto caretLine = [&] {
        int line = -1, index = -1;
        editor.getCursorPosition(&line, &index);
        return line;
    };
    const struct {
        bool forward;
        int line;
    } visits[] = {{true, 4}, {true, 1}, {false, 4}, {false, 1}};
    for (const auto& v : visits) {
        ASSERT_TRUE(editor.NextBookmark(v.forward));
        EXPECT_EQ(caretLine(), v.line);
    }
    editor.ToggleBookmark(); // off again on line 1
    EXPECT_FALSE(editor.HasBookmark(1));
    editor.ClearBookmarks();
    EXPECT_FALSE(editor.NextBookmark(true));
}

TEST(SourceEditor, PrintLinesAreCutToTheWidthAndNumberedOnTheirFirstPiece) {
    const QString text = QString("abcdefgh\n\tx\n") + QString("l\n").repeated(8);
    const auto lines = SourceEditor::Paginate(text, 5, true);
    std::vector<QString> texts;
    for (const auto& l : lines)
        texts.push_back(l.text);
    // 10 lines: two digits and a blank before each first piece, three blanks before a continuation.
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[0], "1  abcde");
    EXPECT_EQ(texts[1], "   fgh");
    EXPECT_EQ(texts[2], "2      x"); // the tab stands for four blanks
    EXPECT_EQ(texts.back(), "10 l");
    EXPECT_EQ(lines[1].line, 0);
    EXPECT_EQ(lines[1].column, 5);
    EXPECT_EQ(texts.size(), 11u);

    const auto plain = SourceEditor::Paginate("ab\n", 80, false);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].text, "ab");
}

} // namespace unit_SourceEditorTest
