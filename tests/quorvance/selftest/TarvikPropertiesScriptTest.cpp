// The shipped Tarvik property script run by its self test against a simulated drive on line: every
// row it names takes or refuses its values as the script says and the drive holds what was taken.
// A script that expects another value than the drive holds fails on that line alone.

#include "SelfTestFixture.h"

#include "kitbase/model/ZRBaseTest.h"
#include "kitbase/model/ZRTestEx.h"
#include "quorvance/selftest/ZRTestQuorvance.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MixedLineSim.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace unit_TarvikPropertiesScriptTest {

namespace {

using selftests::Operator;
using selftests::Outcome;

constexpr int kVerifyProperties = 26;
// A factory-reset drive answers at address 0, where the script's terminal reads go.
constexpr uint8_t kNode = 0;

// The log's error lines; the clean-up's notes go.
std::string Errors(const std::string& log) {
    std::istringstream lines(log);
    std::string errors;
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("Error"))
            errors += line + "\n";
    return errors;
}

class TarvikPropertiesScript : public selftests::Fixture {
protected:
    void SetUp() override {
        selftests::Fixture::SetUp();
        std::ifstream shipped(m_Built / "Databases" / "PropertiesTarvik.txt");
        m_Script.assign(std::istreambuf_iterator<char>(shipped), {});
    }

    // Runs the test with the script as the install directory's, against a drive on a simulated line;
    // every box it provokes must be answered from its queue.
    Outcome RunWithScript(const std::string& script, bool enableInputOn = false) {
        std::filesystem::create_directories(Install() / "Databases");
        std::ofstream(Install() / "Databases" / "PropertiesTarvik.txt") << script;
        wiresim::Started<wiresim::MixedLineSim> line(std::set<uint8_t>{kNode}, std::set<uint8_t>{});
        // The drive takes no set-up writes while its enable input is on.
        if (!enableInputOn)
            line.SetValue(kNode, tarvik::param::kInputFunctionStates, 0, 0);
        // The scan's time-outs run on line time, so a machine that holds the simulator back cannot
        // make the drive look absent.
        FakeClock lineTime{1};
        {
            Operator setup;
            if (!ScanNode(line.Path(), kNode, [](ZRScanSettings& s) {
                    s.scanTarvik = 1;
                    s.tarvikFrom = s.tarvikTo = kNode;
                })) {
                ADD_FAILURE() << "no drive on line";
                return {false, {}};
            }
        }
        // Each block's reset waits seconds of line time for the drive to restart.
        FakeClock fast{50};
        return RunSelfTest(kVerifyProperties);
    }

    std::string m_Script;
};

TEST_F(TarvikPropertiesScript, ShippedScriptPassesOnTheDriveOnLine) {
    ASSERT_NE(m_Script.find("EndB"), std::string::npos) << "no shipped script";
    Outcome outcome = RunWithScript(m_Script);
    EXPECT_TRUE(outcome.passed) << outcome.log;
    EXPECT_EQ(Errors(outcome.log), "");
    EXPECT_EQ(outcome.log.find("Warning"), std::string::npos) << outcome.log;
}

// With its enable input on the drive refuses every reset: each block then runs on what the last one
// left, and the log says so once per block.
TEST_F(TarvikPropertiesScript, ABlockWhoseResetTheDriveRefusedIsLogged) {
    const std::string block = "On-Line Drives?Drive\nEndP\n";
    Outcome outcome = RunWithScript(block + block + "EndB\n", true);
    std::istringstream lines(outcome.log);
    int warnings = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("Warning")) {
            ++warnings;
            EXPECT_EQ(line, "Warning: The drive was not reset to its factory settings before block "
                            "On-Line Drives?Drive.");
        }
    EXPECT_EQ(warnings, 2) << outcome.log;
    EXPECT_EQ(Errors(outcome.log), "");
}

// One expected answer that the drive does not give: that line fails, and every other line of its
// block (the drive's own sheet) still passes.
TEST_F(TarvikPropertiesScript, AnswerTheDriveDoesNotGiveFailsOnItsLineAlone) {
    const std::string property = "Position Functions?In Position Time?017\n";
    const std::string line = "80?50\n";
    const size_t at = m_Script.find(property);
    ASSERT_NE(at, std::string::npos);
    const size_t previous = m_Script.rfind("EndP\n", at);
    const size_t begin = previous == std::string::npos ? 0 : previous + 5;
    const size_t end = m_Script.find("EndP\n", at);
    ASSERT_NE(end, std::string::npos);
    std::string block = m_Script.substr(begin, end + 5 - begin);
    const size_t wrong = block.find(line, at - begin);
    ASSERT_NE(wrong, std::string::npos);
    block.replace(wrong, line.size(), "80?51\n");
    Outcome outcome = RunWithScript(block + "EndB\n");
    EXPECT_FALSE(outcome.passed);
    EXPECT_EQ(Errors(outcome.log), "Error 2: Property: In Position Time failed test for value 80.\n");
}

} // namespace

} // namespace unit_TarvikPropertiesScriptTest
