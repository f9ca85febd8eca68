// The property-script self test types a script's values into the property sheets of the drive on
// line and reads each accepted value back over the family's terminal channel; every fault of the
// script, the sheet or the drive is a log line of its own.

#include "SelfTestFixture.h"

#include "kitbase/model/ZRBaseTest.h"
#include "kitbase/model/ZRTestEx.h"
#include "quorvance/selftest/ZRTestProperties.h"
#include "quorvance/selftest/ZRTestQuorvance.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MixedLineSim.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace unit_PropertyScriptTest {

namespace {

using selftests::Operator;
using selftests::Outcome;

// Each test lays a script into the install's "Databases", brings a simulated drive on line with a
// scan, runs the self test by its number and compares the log as a whole. The scan has to come
// before the run, because the self test looks for a drive that is already on line. The simulated
// line is a local of the test body, so it outlives the runs that talk to it.
class PropertyScripts : public selftests::Fixture {
protected:
    void SetUp() override {
        selftests::Fixture::SetUp();
        // WriteScript opens its file with an ofstream, which makes no directories, so the folder
        // has to be there first.
        std::filesystem::create_directories(Install() / "Databases");
    }

    // Replaces a script of the same name, so a test can run several in turn. The stream is a
    // temporary, closed at the end of the statement: the text is in the file before the self test
    // opens it.
    void WriteScript(const std::string& name, const std::string& text) {
        std::ofstream(Install() / "Databases" / name) << text;
    }

    // Expects the line to have a Tarvik drive at node 1. The input is cleared before the scan, so
    // the drive takes writes from the first run on.
    ZRObject* TarvikOnLine(wiresim::MixedLineSim& line) {
        // A Tarvik drive takes no writes while its enable input is on.
        line.SetValue(1, tarvik::param::kInputFunctionStates, 0, 0);
        // Lives until the scan has returned and is gone before the caller runs a self test.
        Operator setup;
        return ScanNode(line.Path(), 1, [](ZRScanSettings& s) {
            s.scanTarvik = 1;
            s.tarvikFrom = s.tarvikTo = 1;
        });
    }
    // From and to are the same node, so the scan asks for that one address only.
    ZRObject* FenwaOnLine(wiresim::MixedLineSim& line, uint8_t node) {
        Operator setup;
        return ScanNode(line.Path(), node, [node](ZRScanSettings& s) {
            s.scanFenwa = 1;
            s.fenwaFrom = s.fenwaTo = node;
        });
    }

    // Runs the test of the number as the program's runner does, in an emptied "Work"; `expect` names
    // the boxes shown to the operator.
    Outcome RunSelfTest(int number, const std::function<void(ModalScript&)>& expect = {}) {
        // Declared outside the block so that the fast clock ends with the run, before the sheets
        // are closed.
        Outcome outcome;
        {
            // The drives' resets wait seconds of line time.
            FakeClock fast{50};
            // The qualified name is needed: this method hides the fixture's own, and a plain call
            // would recurse without end.
            outcome = selftests::Fixture::RunSelfTest(number, expect);
        }
        // No sheet the test opened reads the drive once the line is gone.
        App().OnCloseAll();
        return outcome;
    }
};

// The line that opens a block: the path to the drive, its pieces parted by "?". A longer path,
// such as one ending in "?Tuning", leads to a sheet below the drive.
constexpr const char* kDrive = "On-Line Drives?Drive\n";
// A property line ends with the command that reads the value back, and the piece before it is the
// property's name. A further piece in front names the group the property is looked for in.
constexpr const char* kInPositionTime = "In Position Time?017\n";
const std::string kInfo = "Info: No database changes to save in cleanup.\n";

// The log without the clean-up's note that there was no project to save.
std::string TestLines(std::string log) {
    // Only a note at the very end is cut; one anywhere else stays and fails the comparison. The
    // log is a copy, so the caller can still print the full text.
    if (log.ends_with(kInfo))
        log.erase(log.size() - kInfo.size());
    return log;
}

TEST(PropertyScriptNumbers, EachFamilyMakesItsTestWithItsScript) {
    const struct {
        int number;
        const char* name;
        const char* script;
    } cases[] = {{24, "Fenwa Verify Properties", "FenwaProperties.txt"},
                 {26, "Tarvik Verify Properties", "PropertiesTarvik.txt"}};
    for (const auto& c : cases) {
        ZRSelfTestMaker make = ZRFamilyRegistry::Instance().FindSelfTest(c.number);
        ASSERT_NE(make, nullptr) << c.number;
        std::unique_ptr<ZRBaseTest> test = make();
        EXPECT_EQ(test->GetName(), c.name);
        auto* properties = dynamic_cast<ZRTestProperties*>(test.get());
        ASSERT_NE(properties, nullptr) << c.number;
        EXPECT_EQ(properties->GetScript(), c.script);
    }
}

TEST(PropertyScriptAnswers, OnlyOneCharacterPiecesAreQueuedInTheirOrder) {
    const struct {
        const char* answers;
        std::vector<unsigned> queued;
    } cases[] = {
        {"12", {}}, {"6?1", {6, 1}}, {"", {}}, {"7", {7}}, {"x?6", {0, 6}}, {"6??12?1?", {6, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers);
        // Made and destroyed once per case, so no queued answer reaches the next one.
        ZRTestEx* tests = ZRTestEx::Instance();
        ZRTestProperties::QueueResponses(c.answers);
        std::vector<unsigned> queued;
        while (!tests->IsRespQueEmpty()) {
            unsigned type = 1;
            queued.push_back(tests->GetResponseFromQue(type));
            EXPECT_EQ(type, ZRTestEx::NumberResponse);
        }
        EXPECT_EQ(queued, c.queued);
        ZRTestEx::DestroyInstance();
    }
}

TEST_F(PropertyScripts, WithoutADriveOnLineBothFailInInitAndReadNoScript) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(false, true));
    for (int number : {24, 26}) {
        SCOPED_TRACE(number);
        // No script is there: reading it would show "Programming Error?", which nobody expects here.
        Outcome outcome = RunSelfTest(number);
        EXPECT_FALSE(outcome.passed);
        EXPECT_EQ(TestLines(outcome.log), "Error: Online drive is not found\n");
    }
}

// The drive is on line and "Databases" exists but is empty, so the run gets past the search for a
// drive and stops at the script.
TEST_F(PropertyScripts, AMissingScriptIsAProgrammingError) {
    wiresim::Started<wiresim::MixedLineSim> line(std::set<uint8_t>{1}, std::set<uint8_t>{});
    ASSERT_NE(TarvikOnLine(line), nullptr);
    Outcome outcome = RunSelfTest(
        26, [](ModalScript& boxes) { boxes.ExpectMessage("Programming Error?", platform::core::IDOK); });
    EXPECT_FALSE(outcome.passed);
}

struct ScriptCase {
    const char* what;
    std::string script;
    bool passes;
    // Compared whole, so the order and the number of the lines count as well as their text.
    std::string log;
};

// A fault skips no more than its own part: an unknown node skips to EndP, a bad property line to
// EndT, a bad value line only itself. A script that ends inside a property logs the missing EndT
// and no missing EndP.
TEST_F(PropertyScripts, TarvikScriptsLogEachFaultAndGoOn) {
    const std::string drive = kDrive;
    const std::string time = kInPositionTime;
    // 50 is read back in hexadecimal as 32, and 300 must be refused by the sheet. The blanks
    // around the second line are dropped. Whatever follows EndB is not read, which is why
    // "No?Such" after it logs nothing.
    const std::string good = drive + time + "50?32\n  300?Error  \nEndT\nEndP\n";
    // In the last case "50?Error" gives Error 1, as the sheet takes a value the script wants
    // refused. "58?3a" gives Error 2: the drive answers 3A and case counts, so the next line,
    // "58?3A", passes. "300?12C?1" and "0?00?1" give Error 3, refused where an answer was
    // expected. "Broadcast Address" is found under "Communications" but not under "Current
    // Limits", so the group narrows the search.
    const ScriptCase cases[] = {
        {"an empty script", "", true, ""},
        {"the end alone", "EndB\n", true, ""},
        {"values taken and refused as the script says", good + "EndB\nNo?Such\n", true, ""},
        {"a check list takes what its attribute takes",
         "On-Line Drives?Drive?Digital Inputs\nInput 1?069\n4?00000004?1\nEndT\nEndP\n", true, ""},
        {"an unknown node without its end", "No?Such\nX?1\n", false,
         "Error: Couldn't find NodeMgr: No?Such\nError: Failed to find EndP.\n"},
        {"every fault is logged and the script goes on",
         "No?Such\nX?1\n1?1\nEndT\nEndP\n" + drive +
             "In Position Time\n1?1\nEndT\nNo Such Thing?017\n1?1\nEndT\n" +
             "Current Limits?Broadcast Address?053\n7?07\nEndT\nCommunications?Broadcast "
             "Address?053\n7?07\nEndT\n" +
             time + "50\n\n50?Error\n58?3a\n58?3A\n300?12C?1\n0?00?1\n50?32?6?6\nEndT\nEndP\n" + drive +
             "In Position Time\n1?1\n",
         false,
         "Error: Couldn't find NodeMgr: No?Such\n"
         "Error: Syntax error parsing property: In Position Time\n"
         "Error: Unable to find property: No Such Thing?017\n"
         "Error: Unable to find property: Current Limits?Broadcast Address?053\n"
         "Error: Syntax error parsing property In Position Time, test values 50.\n"
         "Error: Syntax error parsing property In Position Time, test values .\n"
         "Error 1: Property: In Position Time failed test for value 50.\n"
         "Error 2: Property: In Position Time failed test for value 58.\n"
         "Error 3: Property: In Position Time failed test for value 300.\n"
         "Error 3: Property: In Position Time failed test for value 0.\n"
         "Error: Syntax error parsing property: In Position Time\n"
         "Error: Failed to find EndT.\n"},
    };
    wiresim::Started<wiresim::MixedLineSim> line(std::set<uint8_t>{1}, std::set<uint8_t>{});
    ASSERT_NE(TarvikOnLine(line), nullptr);
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteScript("PropertiesTarvik.txt", c.script);
        Outcome outcome = RunSelfTest(26);
        EXPECT_EQ(outcome.passed, c.passes);
        EXPECT_EQ(TestLines(outcome.log), c.log);
    }
}

// Each block starts from the factory settings, the reset's questions answered from the queue (two for a
// Tarvik drive, one for a Fenwa drive: any other count leaves an answer over or a box unanswered); the
// end of the script alone resets nothing.
TEST_F(PropertyScripts, EachBlockResetsTheDriveAndNamesIt) {
    wiresim::Started<wiresim::MixedLineSim> line(std::set<uint8_t>{1}, std::set<uint8_t>{2});
    ASSERT_NE(TarvikOnLine(line), nullptr);
    // The same pointer is read after both runs: the reset and the naming act on this object.
    ZRObject* drive = App().GetOnLine()->FindDrive(1);
    ASSERT_NE(drive, nullptr);
    // 23 is hexadecimal 17, the digits of the command in kInPositionTime.
    constexpr int kInPositionTimeParam = 23;
    // Set in the simulator, past the program, to something other than the factory value of 20, so
    // that a reset shows.
    line.SetValue(1, kInPositionTimeParam, 0, 40);
    WriteScript("PropertiesTarvik.txt", "EndB\n");
    Outcome outcome = RunSelfTest(26);
    EXPECT_TRUE(outcome.passed) << outcome.log;
    EXPECT_EQ(line.Value(1, kInPositionTimeParam), 40u);
    EXPECT_NE(drive->GetName().GetValue(), "Drive");

    // A block without properties: its opening line alone brings the reset and the name.
    WriteScript("PropertiesTarvik.txt", std::string(kDrive) + "EndP\n");
    outcome = RunSelfTest(26);
    EXPECT_TRUE(outcome.passed) << outcome.log;
    EXPECT_EQ(TestLines(outcome.log), "");
    EXPECT_EQ(line.Value(1, kInPositionTimeParam), 20u);
    EXPECT_EQ(drive->GetName().GetValue(), "Drive");
}

// A drive of a family that brings no reset or terminal channel is named, not reset, and answers nothing.
TEST_F(PropertyScripts, ADriveOfNoScriptFamilyIsNotResetAndAnswersEmpty) {
    // Test 26 runs with whatever drive it finds on line, here a Merrix one, and does not insist on
    // a Tarvik drive.
    wiresim::Started<wiresim::MixedLineSim> line(std::set<uint8_t>{}, std::set<uint8_t>{},
                                                 std::set<uint8_t>{}, std::set<uint8_t>{3});
    {
        Operator setup;
        ASSERT_NE(ScanNode(line.Path(), 3,
                           [](ZRScanSettings& s) {
                               s.scanMerrix = 1;
                               s.merrixFrom = s.merrixTo = 3;
                           }),
                  nullptr);
    }
    // With no terminal channel the answer read back is empty. "Axis?" expects just that and
    // passes, while "Axis?Axis" expects the name and gives Error 2. The missing reset is only a
    // warning, and the block still runs.
    WriteScript("PropertiesTarvik.txt", std::string(kDrive) + "Name?RD\nAxis?\nAxis?Axis\nEndT\nEndP\n");
    Outcome outcome = RunSelfTest(26);
    EXPECT_FALSE(outcome.passed);
    EXPECT_EQ(TestLines(outcome.log), "Warning: The drive was not reset to its factory settings before block "
                                      "On-Line Drives?Drive.\n"
                                      "Error 2: Property: Name failed test for value Axis.\n");
}

// The scripts the build lays into "Databases" pass on the simulated drives.
TEST_F(PropertyScripts, ShippedScriptsPassOnTheirDrives) {
    for (const char* name : {"PropertiesTarvik.txt", "FenwaProperties.txt"})
        std::filesystem::copy_file(m_Built / "Databases" / name, Install() / "Databases" / name,
                                   std::filesystem::copy_options::overwrite_existing);
    wiresim::Started<wiresim::MixedLineSim> tarvik(std::set<uint8_t>{1}, std::set<uint8_t>{});
    ASSERT_NE(TarvikOnLine(tarvik), nullptr);
    Outcome outcome = RunSelfTest(26);
    EXPECT_TRUE(outcome.passed) << outcome.log;
    EXPECT_EQ(TestLines(outcome.log), "");

    wiresim::Started<wiresim::MixedLineSim> fenwa(std::set<uint8_t>{}, std::set<uint8_t>{1});
    ASSERT_NE(FenwaOnLine(fenwa, 1), nullptr);
    outcome = RunSelfTest(24);
    EXPECT_TRUE(outcome.passed) << outcome.log;
    EXPECT_EQ(TestLines(outcome.log), "");
}

// The drive answers in four hexadecimal digits: 30 comes back as 001E and 20 as 0014. 800 is
// refused, and "001e" fails because case counts here too. The drive sits at node 2, so a read sent
// to a fixed address 1 would not reach it.
TEST_F(PropertyScripts, FenwaScriptsResetWithOneAnswerAndReadTheValueBack) {
    wiresim::Started<wiresim::MixedLineSim> line(std::set<uint8_t>{}, std::set<uint8_t>{2});
    ASSERT_NE(FenwaOnLine(line, 2), nullptr);
    const std::string kp = "On-Line Drives?Drive?Tuning\nMain Position Regulator Gains?Kp?#SET067\n";
    const ScriptCase cases[] = {
        {"a value read back at the drive's own address", kp + "30?001E\n800?Error\nEndT\nEndP\n", true, ""},
        {"the next block starts from the factory value",
         kp + "30?001E\nEndT\nEndP\n" + kp + "20?0014\nEndT\nEndP\n", true, ""},
        {"a wrong answer", kp + "30?001e\nEndT\nEndP\n", false,
         "Error 2: Property: Kp failed test for value 30.\n"},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteScript("FenwaProperties.txt", c.script);
        Outcome outcome = RunSelfTest(24);
        EXPECT_EQ(outcome.passed, c.passes);
        EXPECT_EQ(TestLines(outcome.log), c.log);
    }
}

} // namespace

} // namespace unit_PropertyScriptTest
