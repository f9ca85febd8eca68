/*
 * Checks the text helpers: formatting, trimming, case, line reading, and conversion between UTF-8
 * and code page 1252, the encoding texts have inside the program. Three conversions from UTF-8
 * differ in how they treat input that does not fit. Utf8ToCp1252 puts a question mark,
 * TryUtf8ToCp1252 refuses the whole text, and SystemTextDecoder passes bytes that are not UTF-8
 * through unchanged. The decoder also keeps state between calls, so Finish must follow the last
 * piece.
 */
#include "platform/core/Text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace unit_TextTest {

using namespace platform::core;

TEST(Text, FormatUsesPointAndGrowsPastSmallBuffer) {
    EXPECT_EQ(Format("%s (error #%d)", "Bad", 5), "Bad (error #5)");
    EXPECT_EQ(Format("%.3f", 1.5), "1.500");
    std::string long_text(1000, 'x');
    EXPECT_EQ(Format("<%s>", long_text.c_str()), "<" + long_text + ">");
}

TEST(Text, TrimAndCase) {
    EXPECT_EQ(Trim(" \t ab c\r\n"), "ab c");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a "), "  a");
    // Only ASCII letters change case; the accented byte stays as it is.
    EXPECT_EQ(ToUpper("com1\xE9"), "COM1\xE9");
    EXPECT_TRUE(EqualsNoCase("Motors.MDB", "motors.mdb"));
    // A text that is merely the beginning of the other is not equal to it.
    EXPECT_FALSE(EqualsNoCase("a", "ab"));
}

TEST(Text, Cp1252RoundTripsThroughUtf8) {
    std::string all;
    for (int c = 1; c < 256; ++c)
        all += static_cast<char>(c);
    // Covers the codes that 1252 leaves undefined as well, which must come back as the same bytes.
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
    EXPECT_EQ(Cp1252ToUtf8("\xB0"
                           "C"),
              "\xC2\xB0"
              "C");
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");
}

TEST(Text, HtmlEscapedWritesTheMarkupCharactersAsEntitiesAndDropsCarriageReturns) {
    EXPECT_EQ(HtmlEscaped("a<b> & \"c\"\r\n"), "a&lt;b&gt; &amp; &quot;c&quot;\n");
}

TEST(Text, Utf8WithoutCp1252CodeBecomesQuestionMark) {
    EXPECT_EQ(Utf8ToCp1252("a\xE2\x88\x9E"
                           "b"),
              "a?b"); // infinity sign
    EXPECT_EQ(Utf8ToCp1252("a\xFF"
                           "b"),
              "a?b");                       // invalid lead byte
    EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?"); // truncated sequence
}

TEST(Text, NamesConvertExactlyOrNotAtAll) {
    struct Case {
        const char* utf8;
        // Whether the name converts; when false, the third field is not used and the output must
        // stay untouched.
        bool held;
        const char* cp1252;
    };
    const Case cases[] = {
        {"M\xC3\xBCller/Pr\xC3\xBC"
         "fstand \xE2\x82\xAC.qdb",
         true,
         "M\xFCller/Pr\xFC"
         "fstand \x80.qdb"},
        {"plain.qdb", true, "plain.qdb"},
        {"\xC2\x81", true, "\x81"},                  // an undefined code keeps its byte
        {"\xE6\x97\xA5\xE6\x9C\xAC.qdb", false, ""}, // no 1252 code
        {"Pr\xFC"
         "fstand",
         false, ""},             // Latin-1 bytes are not UTF-8
        {"a\xC3", false, ""},    // truncated sequence
        {"\xC0\xAF", false, ""}, // overlong '/'
    };
    for (const Case& c : cases) {
        std::string out = "untouched";
        EXPECT_EQ(TryUtf8ToCp1252(c.utf8, out), c.held) << c.utf8;
        EXPECT_EQ(out, c.held ? c.cp1252 : "untouched") << c.utf8;
    }
}

// Pieces of a program's output, as read, and the model text handed on for each; the last element
// is what the end of the output gives.
TEST(Text, SystemTextDecoderKeepsSplitCharactersWholeAndOtherBytesAsTheyAre) {
    using Pieces = std::vector<std::string>;
    // `out` has one element more than `in`, for what Finish returns.
    const struct {
        const char* what;
        Pieces in;
        Pieces out;
    } cases[] = {
        {"whole",
         {"m\xC3\xBD"
          "f\xC3\xADl\xC3\xA9.c:2: error\n"},
         {"m\xFD"
          "f\xEDl\xE9.c:2: error\n",
          ""}},
        {"split after the first byte",
         {"m\xC3", "\xBD"
                   "f"},
         {"m",
          "\xFD"
          "f",
          ""}},
        {"three bytes in three reads", {"\xE2", "\x82", "\xAC!"}, {"", "", "\x80!", ""}},
        {"no 1252 code", {"\xE2\x88\x9E"}, {"?", ""}},
        // A tool echoing a line of a 1252 source.
        {"not UTF-8", {"caf\xE9 ", "\xE9t\xE9"}, {"caf\xE9 ", "\xE9t", "\xE9"}},
        {"cut off at the end", {"a\xC3"}, {"a", "\xC3"}},
    };
    for (const auto& c : cases) {
        // A new decoder for each case, because bytes held back from one text would otherwise run
        // into the next.
        platform::core::SystemTextDecoder decoder;
        Pieces out;
        for (const std::string& piece : c.in)
            out.push_back(decoder.Decode(piece));
        // Gives up the bytes still waiting for the rest of their character: after "a\xC3" the
        // first call returned "a", and the lone \xC3 comes out here.
        out.push_back(decoder.Finish());
        EXPECT_EQ(out, c.out) << c.what;
    }
}

TEST(Text, ReadLineAcceptsLfAndCrLf) {
    std::istringstream in("one\r\ntwo\nthree");
    std::string line;
    std::vector<std::string> lines;
    // The last line has no line end and is still delivered; only the call after it returns false.
    while (ReadLine(in, line))
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));
}

} // namespace unit_TextTest
