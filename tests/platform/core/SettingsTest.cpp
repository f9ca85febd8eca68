/*
 * Checks that named values in sections survive the trip through an ini file, and that damaged,
 * linked or unwritable files are handled without losing data. Most tests write through one
 * Settings object and read through a second one after Load, so that the values must come from disk
 * and not from memory. The writing methods save at once, merging with what the file already holds.
 * Settings::User and Settings::Machine find and load their own files through environment
 * variables, which ScopedEnv points into a temporary directory.
 */
#include "platform/core/Settings.h"
#include "platform/core/FileSystem.h"
#include "platform/core/SystemError.h"

#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace unit_SettingsTest {

using platform::core::FileSystem;
using platform::core::Settings;
using platform::core::SystemError;

namespace {
// Reads the bytes unchanged, so line ends and encoding can be compared exactly. A file that cannot
// be opened gives an empty string.
std::string ReadSettingsText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(Settings, ValuesKeepNamesTypesAndBytesThroughTheFile) {
    TempDir dir;
    std::string path = dir.File("cfg/Quorvance.ini"); // directory made on first write
    const std::string tricky = "a \"quoted\" \\path\\ = x\n\tnext \xB0"
                               "C ";
    {
        Settings s(path);
        s.WriteString("", "LastOpenFile", "/home/u/My Project.qdb");
        s.WriteString("Serial Port", "Baud Rate", "38400");
        // Brackets, a leading space, a semicolon, an equals sign and a quote all have a meaning in
        // the file's syntax, so the names need escaping as much as the value does.
        s.WriteString("Odd [Section]", " ;name=with\"all ", tricky);
        s.WriteDword("Message3", "ShowMessage", 0);
        s.WriteDword("Window Placement", "ptMinPosition.x", 0xFFFFFFFFu);
        // A section without values must be written too, or HasSection would lose it on reading.
        s.CreateSection("ScanInfo");
    }
    EXPECT_NE(ReadSettingsText(path).find("\xC2\xB0"
                                  "C"),
              std::string::npos); // UTF-8 on disk

    Settings r(path);
    r.Load();
    EXPECT_EQ(r.ReadString("", "LastOpenFile"), "/home/u/My Project.qdb");
    EXPECT_EQ(r.ReadString("Serial Port", "Baud Rate"), "38400");
    EXPECT_EQ(r.ReadString("Odd [Section]", " ;name=with\"all "), tricky);
    EXPECT_EQ(r.ReadDword("Message3", "ShowMessage", 1), 0u);
    EXPECT_EQ(r.ReadDword("Window Placement", "ptMinPosition.x"), 0xFFFFFFFFu);
    EXPECT_TRUE(r.HasSection("ScanInfo"));
    // The unnamed section counts as present because LastOpenFile was written into it.
    EXPECT_TRUE(r.HasSection(""));
    EXPECT_FALSE(r.HasSection("Tip Of Day"));

    // Missing values and values of the other type give the default.
    EXPECT_EQ(r.ReadDword("Tip Of Day", "ShowAtStartup", 1), 1u);
    // The baud rate was written as the text "38400"; a number is not made out of it, even though
    // it is all digits.
    EXPECT_EQ(r.ReadDword("Serial Port", "Baud Rate", 7), 7u);
    EXPECT_EQ(r.ReadString("Message3", "ShowMessage", "dflt"), "dflt");
    std::string out = "kept";
    // A failed GetString must leave the caller's variable alone, which lets callers preset a
    // default.
    EXPECT_FALSE(r.GetString("Nope", "x", out));
    EXPECT_EQ(out, "kept");
}

TEST(Settings, ReadsHandWrittenFiles) {
    TempDir dir;
    // Mixes CRLF and LF line ends, both comment signs, indentation and spaces around the equals
    // sign.
    std::ofstream(dir.File("k.ini")) << "; comment\r\nTop = \"v\"\r\n\r\n# other comment\n[Line Numbers]\n  "
                                        "Show = 0x10\nNeg=-1\nEsc=\"x\\q\"\n";
    Settings s(dir.File("k.ini"));
    s.Load();
    EXPECT_EQ(s.ReadString("", "Top"), "v");
    EXPECT_EQ(s.ReadDword("Line Numbers", "Show"), 16u);
    // A negative number wraps to 32 bits: -1 becomes 0xFFFFFFFF.
    EXPECT_EQ(s.ReadDword("Line Numbers", "Neg"), 0xFFFFFFFFu);
    EXPECT_EQ(s.ReadString("Line Numbers", "Esc"), "xq"); // an unknown escape stands for its character
}

TEST(Settings, LinesThatCannotBeReadAreSkippedAndGoneAfterTheNextSave) {
    TempDir dir;
    // Each text breaks one rule: no equals sign, an open quote, letters after digits, a number
    // above 4294967295, an empty name, text without quotes, bytes that are not UTF-8, a header
    // without its bracket. In the last case A=2 is dropped as well; otherwise it would slip into
    // the section before the broken header.
    const char* cases[] = {"NoEquals\n",   "A=\"open\n",      "A=12abc\n",  "A=99999999999\n", "=\"x\"\n",
                           "A=unquoted\n", "A=\"caf\xE9\"\n", "\xFF\xFE\n", "[Unclosed\nA=2\n"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        std::string path = dir.File("bad.ini");
        // A byte-order mark as some editors write it; a bad line between good ones.
        std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBFGood=1\n" << text << "[S]\nAfter=\"b\"\n";
        Settings s(path);
        ASSERT_NO_THROW(s.Load());
        EXPECT_EQ(s.ReadDword("", "Good"), 1u);
        EXPECT_EQ(s.ReadString("S", "After"), "b");
        // Asked for as text and as a number, because a value of the other type would also give the
        // default and hide that the line was taken.
        EXPECT_EQ(s.ReadString("", "A", "none"), "none");
        EXPECT_EQ(s.ReadDword("", "A", 7), 7u);
        EXPECT_FALSE(s.HasSection("Unclosed"));
        s.WriteDword("", "Other", 2);
        // One write rebuilds the whole file from what was understood: the byte-order mark and the
        // bad line go, and the heading comment comes in.
        EXPECT_EQ(ReadSettingsText(path), "; Quorvance settings\nGood=1\nOther=2\n[S]\nAfter=\"b\"\n");
    }
}

TEST(Settings, AFileThatCannotBeReadIsReportedButTheUserKeyStillStarts) {
    TempDir dir;
    ScopedEnv config("QUORVANCE_CONFIG_DIR", dir.Path().string());
    FileSystem::MakeDirectories(dir.File("Quorvance.ini")); // a directory where the file should be
    Settings s(dir.File("Quorvance.ini"));
    EXPECT_THROW(s.Load(), SystemError);
    // The same unreadable path as above, but here the load error does not reach the caller and the
    // settings start empty. Writing still throws, so nobody believes a value was saved.
    Settings u = Settings::User();
    EXPECT_EQ(u.ReadDword("Tip Of Day", "ShowAtStartup", 1), 1u);
    EXPECT_THROW(u.WriteDword("", "A", 1), SystemError);
    EXPECT_TRUE(FileSystem::IsDirectory(dir.File("Quorvance.ini")));
}

TEST(Settings, EveryCodePage1252ByteRoundTripsThroughTheFile) {
    TempDir dir;
    std::string all;
    // The counter is an int because an 8-bit one could never reach 256 and end the loop. Zero is
    // added afterwards, in the last place, making 256 bytes in all.
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    all += '\0';
    Settings s(dir.File("k.ini"));
    // The bytes go into the section name, the value name and the value, since each has its own
    // place in the syntax.
    s.WriteString("Files " + all, "Name " + all, all);
    Settings r(dir.File("k.ini"));
    r.Load();
    EXPECT_EQ(r.ReadString("Files " + all, "Name " + all), all);
}

TEST(Settings, ALinkToTheFileStaysALinkAndTheTargetIsWritten) {
    TempDir dir;
    FileSystem::MakeDirectories(dir.File("real"));
    std::ofstream(dir.File("real/Quorvance.ini")) << "Old=1\n";
    std::filesystem::create_symlink("real/Quorvance.ini", dir.File("link.ini"));
    std::filesystem::create_symlink(dir.File("link.ini"), dir.File("chain.ini"));
    // Two links deep: chain.ini leads to link.ini, which leads to real/Quorvance.ini. Renaming a
    // new file over either link would replace the link and leave the real file stale.
    Settings s(dir.File("chain.ini"));
    s.WriteString("", "New", "x");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("chain.ini")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.ini")));
    // Old=1 is kept although this object never called Load, and New is placed before it.
    EXPECT_EQ(ReadSettingsText(dir.File("real/Quorvance.ini")), "; Quorvance settings\nNew=\"x\"\nOld=1\n");
    EXPECT_EQ(FileSystem::List(dir.File("real")).size(), 1u); // the temporary went beside the target

    // A link to a file not yet there: the file is made where the link points.
    std::filesystem::create_symlink("real/Later.ini", dir.File("later.ini"));
    Settings later(dir.File("later.ini"));
    later.WriteDword("", "A", 1);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("later.ini")));
    EXPECT_EQ(ReadSettingsText(dir.File("real/Later.ini")), "; Quorvance settings\nA=1\n");
}

TEST(Settings, WritesAreAtomicAndKeepOtherWritersValues) {
    TempDir dir;
    std::string path = dir.File("Quorvance.ini");
    // Both objects exist before the file does, so neither can know what the other will write.
    Settings a(path), b(path);
    a.WriteString("", "LastOpenFile", "x.qdb");
    b.WriteDword("Line Numbers", "Show", 0); // b never loaded a's value, yet keeps it
    Settings c(path);
    c.Load();
    EXPECT_EQ(c.ReadString("", "LastOpenFile"), "x.qdb");
    EXPECT_EQ(c.ReadDword("Line Numbers", "Show", 1), 0u);
    EXPECT_EQ(FileSystem::List(dir.Path().string()).size(), 1u); // no temporary files left

    // A file that cannot be replaced: the old one stays whole.
    FileSystem::MakeDirectories(dir.File("blocked"));
    Settings d(dir.File("blocked"));
    EXPECT_THROW(d.Save(), SystemError);
    EXPECT_TRUE(FileSystem::IsDirectory(dir.File("blocked")));
    // Only Quorvance.ini and the blocked directory remain, so the failed Save cleaned up its
    // temporary file.
    EXPECT_EQ(FileSystem::List(dir.Path().string()).size(), 2u);
}

TEST(Settings, MachineKeyFallsBackToTheInstallDirectoryAndIsReadOnly) {
    TempDir dir;
    ScopedEnv install("QUORVANCE_INSTALL_DIR", dir.Path().string());
    // With no machine.ini yet, both values are derived from the install directory: INSTALL is the
    // directory itself and MotorDB is Motors.mdb inside it.
    Settings m = Settings::Machine();
    EXPECT_EQ(m.ReadString("", "INSTALL"), dir.Path().string());
    EXPECT_EQ(m.ReadString("", "MotorDB"), dir.File("Motors.mdb"));
    EXPECT_THROW(m.WriteString("", "INSTALL", "x"), SystemError);
    EXPECT_FALSE(FileSystem::Exists(dir.File("machine.ini")));

    std::ofstream(dir.File("machine.ini")) << "MotorDB=\"db/Other.mdb\"\n";
    // A relative MotorDB is taken from the install directory, not from the working directory.
    EXPECT_EQ(Settings::Machine().ReadString("", "MotorDB"), dir.File("db/Other.mdb"));
    std::ofstream(dir.File("machine.ini")) << "INSTALL=\"/opt/qv\"\nMotorDB=\"/data/M.mdb\"\n";
    Settings m2 = Settings::Machine();
    // Values in the file win over the environment variable, and an absolute MotorDB is used as it
    // stands.
    EXPECT_EQ(m2.ReadString("", "INSTALL"), "/opt/qv");
    EXPECT_EQ(m2.ReadString("", "MotorDB"), "/data/M.mdb");
}

TEST(Settings, UserKeyLivesInTheConfigDirectory) {
    TempDir dir;
    ScopedEnv config("QUORVANCE_CONFIG_DIR", dir.File("conf"));
    Settings u = Settings::User();
    EXPECT_EQ(u.Path(), dir.File("conf/Quorvance.ini"));
    // The conf directory does not exist until this write makes it.
    u.WriteString("Serial Port", "Port", "/dev/ttyS0");
    EXPECT_EQ(Settings::User().ReadString("Serial Port", "Port"), "/dev/ttyS0");
}

} // namespace unit_SettingsTest
