/*
 * Checks the three steps of turning text into a printable page: numbering its lines, replacing the
 * title in HTML and writing the page to disk. The first two are table-driven and work on strings
 * alone; the last reads the written files back and compares them byte for byte where it matters.
 */
#include "quorvance/shell/ZRHtmlPrint.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace unit_ZRHtmlPrintTest {

namespace {

std::string Repeat(const std::string& line, int n) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += line;
    return text;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ZRHtmlPrint, NumbersLinesInTheWidthOfTheLineCount) {
    struct Case {
        std::string text, numbered;
    };
    // The number column is as wide as the line count: 9 lines need one digit, 10 lines need two,
    // so 1 gets an extra space. A final newline starts no further line, yet empty text still gets
    // a 1.
    const Case cases[] = {
        {"", "1 "},
        {"one", "1 one"},
        {"a\nb", "1 a\n2 b"},
        {Repeat("x\n", 9), "1 x\n2 x\n3 x\n4 x\n5 x\n6 x\n7 x\n8 x\n9 x\n"},
        {Repeat("x\n", 10), "1  x\n2  x\n3  x\n4  x\n5  x\n6  x\n7  x\n8  x\n9  x\n10 x\n"},
    };
    for (const Case& c : cases) {
        ZRHtmlPrint print;
        print.SetText(c.text);
        print.AddLineNumbers();
        EXPECT_EQ(print.GetText(), c.numbered) << c.text;
    }
}

TEST(ZRHtmlPrint, TitleReplacesWhatLiesBetweenTheTags) {
    struct Case {
        std::string html, title, result;
        bool replaced;
    };
    // Both tags must be present, or the HTML stays as it was. The title is escaped on its way in.
    const Case cases[] = {
        {"<TITLE>editor.html</TITLE><PRE>x</PRE>", "Report", "<TITLE>Report</TITLE><PRE>x</PRE>", true},
        {"<TITLE></TITLE>", "A & B", "<TITLE>A &amp; B</TITLE>", true},
        {"<TITLE>open only", "Report", "<TITLE>open only", false},
        {"no tags </TITLE>", "Report", "no tags </TITLE>", false},
    };
    for (const Case& c : cases) {
        std::string html = c.html;
        EXPECT_EQ(ZRHtmlPrint::ReplaceTitle(html, c.title), c.replaced) << c.html;
        EXPECT_EQ(html, c.result);
    }
}

TEST(ZRHtmlPrint, WriteHtmlReplacesTheWholeFile) {
    TempDir dir;
    const std::string path = dir.File("editor.html");
    ZRHtmlPrint print;
    print.SetFileName(path);
    print.SetText(Repeat("a long line of the first report <1>\n", 50));
    ASSERT_TRUE(print.WriteHtml("A rather long title of the first page"));
    const std::string first = ReadFile(path);

    // The single byte B0 must come out as the two UTF-8 bytes C2 B0.
    print.SetText("short\xB0");
    ASSERT_TRUE(print.WriteHtml("T"));
    const std::string second = ReadFile(path);
    EXPECT_LT(second.size(), first.size());
    EXPECT_NE(second.find("<TITLE>T</TITLE>"), std::string::npos);
    EXPECT_NE(second.find("short\xC2\xB0"), std::string::npos);
    // Nothing of the longer page is left after the end of the new one.
    EXPECT_EQ(second.find("first"), std::string::npos);
    // Eight characters: seven for the closing tag and one for the newline.
    EXPECT_EQ(second.substr(second.size() - 8), "</HTML>\n");
    EXPECT_NE(first.find("&lt;1&gt;"), std::string::npos);

    print.SetFileName(dir.File("missing/dir/is/made/editor.html"));
    EXPECT_TRUE(print.WriteHtml("T"));
    // A directory cannot be written as a file, so this must fail.
    print.SetFileName(dir.Path().string());
    EXPECT_FALSE(print.WriteHtml("T"));
}

} // namespace

} // namespace unit_ZRHtmlPrintTest
