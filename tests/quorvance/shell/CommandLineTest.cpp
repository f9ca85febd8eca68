/*
 * Runs argument lists through ZRCommandLineInfo and compares what it holds afterwards with
 * expected text. Describe flattens the switches, port, file name and shell command into one
 * string, so a table row also fails when something is set that should not be. A separate test
 * covers the earlier step, in which the system's argv becomes the argument list that
 * ParseCommandLine takes, or is refused with the offending argument handed back.
 */
#include "quorvance/shell/ZRCommandLineInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace unit_CommandLineTest {

namespace {

struct Case {
    std::vector<std::string> args;
    std::string expect; // the switches set, in field order, then "port=", "file=" and "open" when set
};

std::string Describe(const ZRCommandLineInfo& c) {
    std::string s;
    // The separator goes in front of a word only when text is already there, so an empty result
    // stays "" and can be compared with the rows that expect nothing.
    auto add = [&](bool on, const char* name) {
        if (on)
            s += std::string(s.empty() ? "" : " ") + name;
    };
    add(c.m_bTestMode, "test");
    add(c.m_bEngineeringMode, "eng");
    add(c.m_bManufacturingMode, "mfg");
    add(c.m_bTarvikDrive, "TarvikDrive");
    add(c.m_bTarvikFW, "TarvikFW");
    add(c.m_bMerrixFW, "MerrixFW");
    add(c.m_bSercos, "Sercos");
    add(c.m_bQuiet, "Quiet");
    add(c.m_bDriver, "Driver");
    add(c.m_bFile, "File");
    add(c.m_bBlob, "Blob");
    add(c.m_bKvlMode, "kvl");
    if (c.m_bPortGiven)
        s += (s.empty() ? "" : " ") + std::string("port=") + c.m_PortName;
    if (!c.m_strFileName.empty())
        s += (s.empty() ? "" : " ") + std::string("file=") + c.m_strFileName;
    if (c.m_nShellCommand == ZRCommandLineInfo::FileOpen)
        s += " open";
    return s;
}

} // namespace

TEST(ZRCommandLineInfo, ParsesSwitchesExactlyAndTheFirstPlainArgument) {
    // Switches match by exact case after either "/" or "-". COM numbers run from 1 to 128 and map
    // to the device one lower, so /COM7 gives /dev/ttyS6; 0, 129 and the padded 07 set no port.
    // The last port given wins, but the first plain argument stays the file. A leading slash alone
    // does not make a switch: a full path is still taken as the file.
    const Case cases[] = {
        {{}, ""},
        {{"/Test", "-eng", "/mfg"}, "test eng mfg"},
        {{"/test", "/ENG", "/Mfg", "/kVl"}, ""},
        {{"/KVL"}, "kvl"},
        {{"-kvl"}, "kvl"},
        {{"/TarvikDrive", "/TarvikFW", "/MerrixFW", "/Sercos", "/Quiet", "/Driver", "/File", "/Blob"},
         "TarvikDrive TarvikFW MerrixFW Sercos Quiet Driver File Blob"},
        {{"/COM7"}, "port=/dev/ttyS6"},
        {{"/COM1"}, "port=/dev/ttyS0"},
        {{"-COM128"}, "port=/dev/ttyS127"},
        {{"/com7"}, ""},
        {{"/COM129"}, ""},
        {{"/COM0"}, ""},
        {{"/COM07"}, ""},
        {{"/COM3", "/COM5"}, "port=/dev/ttyS4"},
        {{"-COM=/dev/ttyUSB0", "plant"}, "port=/dev/ttyUSB0 file=plant open"},
        {{"/COM=/dev/pts/3"}, "port=/dev/pts/3"},
        {{"/COM="}, ""},
        {{"plant"}, "file=plant open"},
        {{"plant", "other", "/Test"}, "test file=plant open"},
        {{"/home/user/plant.qdb"}, "file=/home/user/plant.qdb open"},
        // As a file manager hands over a project: one argument, spaces and all.
        {{"/home/user/My Plants/line 2.qdb"}, "file=/home/user/My Plants/line 2.qdb open"},
        {{"/Unknown", "-x"}, ""},
    };
    for (const Case& c : cases) {
        // A new object for each row, so no switch carries over from the row before.
        ZRCommandLineInfo info;
        info.ParseCommandLine(c.args);
        std::string joined;
        for (const auto& a : c.args)
            joined += a + " ";
        EXPECT_EQ(Describe(info), c.expect) << "arguments: " << joined;
    }
}

TEST(CommandLine, SystemArgumentsBecomeModelTextOrAreRefusedByName) {
    std::vector<std::string> args;
    std::string refused;
    // The first entry is the program name and is absent from the result. UTF-8 input becomes one
    // byte per character: C3 BC turns into FC, and E2 82 AC into 80. The literal is split before
    // "fstand" because the hex escape would otherwise swallow the "f" as another digit.
    const char* const good[] = {"quorvance", "/eng",
                                "/tmp/M\xC3\xBCller/Pr\xC3\xBC"
                                "fstand \xE2\x82\xAC.qdb"};
    ASSERT_TRUE(ZRCommandLineInfo::ArgumentsFromSystem(3, good, args, refused));
    EXPECT_EQ(args, (std::vector<std::string>{"/eng", "/tmp/M\xFCller/Pr\xFC"
                                                      "fstand \x80.qdb"}));

    // The two characters in the third argument have no single-byte form, so the whole call fails
    // even though the other arguments are plain.
    const char* const bad[] = {"quorvance", "/eng", "/tmp/\xE6\x97\xA5\xE6\x9C\xAC.qdb", "x.qdb"};
    EXPECT_FALSE(ZRCommandLineInfo::ArgumentsFromSystem(4, bad, args, refused));
    // The refused argument comes back in its original bytes; the text made from it shows one "?"
    // for each character that could not be converted.
    EXPECT_EQ(refused, bad[2]);
    // rfind with position 0 can match only at the start, so this checks the first line of the
    // message and leaves the wording after it free.
    EXPECT_EQ(ZRCommandLineInfo::RefusedArgumentText(refused).rfind("/tmp/??.qdb\n", 0), 0u);
}

} // namespace unit_CommandLineTest
