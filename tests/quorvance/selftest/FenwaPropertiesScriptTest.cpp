// The shipped Fenwa property script against a simulated Fenwa drive on line: every property of the
// drive's sheets takes its values and the drive answers them back, and a drive that does not keep a
// value fails the property with its line.

#include "SelfTestFixture.h"

#include "kitbase/model/ZRBaseTest.h"
#include "kitbase/model/ZRTestEx.h"
#include "quorvance/selftest/ZRTestQuorvance.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "tests/support/wire/MixedLineSim.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>

namespace unit_FenwaPropertiesScriptTest {

namespace {

using selftests::Operator;
using selftests::Outcome;

constexpr int kVerifyProperties = 24;
constexpr const char* kScript = "FenwaProperties.txt";
constexpr int kKp = 0x067;
const std::string kInfo = "Info: No database changes to save in cleanup.\n";

class FenwaPropertiesScript : public selftests::Fixture {
protected:
    void SetUp() override {
        selftests::Fixture::SetUp();
        std::filesystem::create_directories(Install() / "Databases");
        std::filesystem::copy_file(m_Built / "Databases" / kScript, Install() / "Databases" / kScript);
        Operator setup;
        ASSERT_NE(ScanNode(m_Line.Path(), 1,
                           [](ZRScanSettings& s) {
                               s.scanFenwa = 1;
                               s.fenwaFrom = s.fenwaTo = 1;
                           }),
                  nullptr);
    }

    // Runs the test as the program's runner does; every box it provokes must be answered from the
    // script's queue.
    Outcome RunVerifyProperties() {
        Outcome outcome = RunSelfTest(kVerifyProperties);
        std::string& lines = outcome.log;
        if (lines.ends_with(kInfo))
            lines.erase(lines.size() - kInfo.size());
        return outcome;
    }

    wiresim::Started<wiresim::MixedLineSim> m_Line{std::set<uint8_t>{}, std::set<uint8_t>{1}};
};

TEST_F(FenwaPropertiesScript, ShippedScriptPassesOnTheDriveOnLine) {
    const Outcome outcome = RunVerifyProperties();
    EXPECT_TRUE(outcome.passed) << outcome.log;
    EXPECT_EQ(outcome.log, "");
}

// The drive acknowledges every write of "Kp" but keeps a value of its own: each value the script
// types there fails when read back, and nothing else does.
TEST_F(FenwaPropertiesScript, DriveThatDropsAValueFailsThatPropertyOnly) {
    wiresim::FenwaDriveSim& fenwa = m_Line.Fenwa();
    fenwa.SetHandler([&fenwa](const wiresim::CommandRequest& r) -> std::optional<wiresim::CommandAnswer> {
        if (r.terminal || r.command.rfind("CHP067", 0) != 0)
            return std::nullopt;
        fenwa.SetParameter(1, kKp, "0001");
        return wiresim::CommandAnswer::Status(ascii::ACK);
    });
    const Outcome outcome = RunVerifyProperties();
    EXPECT_FALSE(outcome.passed);
    EXPECT_EQ(outcome.log, "Error 2: Property: Kp failed test for value 233.\n"
                           "Error 2: Property: Kp failed test for value 0.\n"
                           "Error 2: Property: Kp failed test for value 700.\n");
}

} // namespace

} // namespace unit_FenwaPropertiesScriptTest
