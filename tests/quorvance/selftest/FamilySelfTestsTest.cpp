// The families' self tests run in the program against a project of drives and against simulated
// drives on line: each passes where the drives keep their values, and fails with its log line where
// they do not.

#include "SelfTestFixture.h"

#include "kitbase/model/ZRBaseTest.h"
#include "kitbase/model/ZRTestEx.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/selftest/ZRTestQuorvance.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "tests/support/wire/MixedLineSim.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace unit_FamilySelfTestsTest {

namespace {

using selftests::Operator;
using selftests::Outcome;

struct OffLineCase {
    int number;
    const char* name;
};

const OffLineCase kOffLine[] = {
    {0, "Tarvik Verify Copy Paste"},   {1, "Fenwa Verify Copy Paste "},
    {12, "Merrix Verify Copy Paste"},  {11, "Tarvik Verify Export Import"},
    {8, "Fenwa Verify Export Import"}, {15, "Merrix Verify Export Import"},
};

const int kExportImport[] = {11, 8, 15};

struct OnLineCase {
    int number;
    const char* family;
    uint8_t node;
    void (*scan)(ZRScanSettings&);
};

const OnLineCase kOnLine[] = {
    {3, "Tarvik", 1,
     [](ZRScanSettings& s) {
         s.scanTarvik = 1;
         s.tarvikFrom = s.tarvikTo = 1;
     }},
    {4, "Fenwa", 2,
     [](ZRScanSettings& s) {
         s.scanFenwa = 1;
         s.fenwaFrom = s.fenwaTo = 2;
     }},
    {13, "Merrix", 3,
     [](ZRScanSettings& s) {
         s.scanMerrix = 1;
         s.merrixFrom = s.merrixTo = 3;
     }},
};

class FamilySelfTests : public selftests::Fixture {
protected:
    // The Tarvik model a self test inserts is the one the simulated drive reports.
    std::string MoreSettings() const override { return "[Test]\nModelTarvik=\"QT2S-003\"\n"; }

    // The build's "TestEdited.qdb" in the fixture's "Databases", with the firmware versions and their
    // directories that its program project reads.
    void UseShippedEditedDatabase() {
        for (const char* entry : {"Versions.dat", "Lib_1_2_x", "Lib_1_3_x", "Include_1_2_x", "Include_1_3_x"})
            std::filesystem::copy(m_Built / entry, Install() / entry,
                                  std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(Install() / "Databases");
        std::filesystem::copy_file(m_Built / "Databases" / "TestEdited.qdb",
                                   Install() / "Databases" / "TestEdited.qdb");
        ASSERT_NO_FATAL_FAILURE(StartFrame(false, true));
    }
    // "TestEdited.qdb" of the install directory: a drive of each family, Tarvik's first, named as
    // the program names a new one.
    void MakeEditedDatabase() {
        ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
        // In test mode the Tarvik model comes from the settings, not from the dialog.
        ZRTestEx::Instance();
        for (unsigned command : {ID_INSERT_TARVIK, ID_INSERT_FENWA, ID_INSERT_MERRIX})
            ASSERT_NE(InsertDrive(command), nullptr);
        ZRTestEx::DestroyInstance();
        ASSERT_NO_FATAL_FAILURE(SaveAs("edited"));
        std::filesystem::create_directories(Install() / "Databases");
        std::filesystem::copy_file(WorkFile("edited.qdb"), Install() / "Databases" / "TestEdited.qdb");
    }

    static std::string NotFound(const std::string& family) {
        return "Error: " + family + " online drive is not found\n";
    }
    static std::string WorkText(const std::filesystem::path& dir, const std::string& name) {
        std::ifstream in(dir / "Work" / name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// The runner finds each test by its number; its name is the text of its log lines.
TEST(FamilySelfTestNumbers, EachNumberMakesItsNamedTest) {
    const std::pair<int, const char*> numbered[] = {
        {0, "Tarvik Verify Copy Paste"},     {1, "Fenwa Verify Copy Paste "},
        {3, "Tarvik Verify Copy To Online"}, {4, "Fenwa Verify Copy To Online"},
        {6, "Fenwa Verify Defaults"},        {8, "Fenwa Verify Export Import"},
        {10, "Tarvik Verify Defaults"},      {11, "Tarvik Verify Export Import"},
        {12, "Merrix Verify Copy Paste"},    {13, "Merrix Verify Copy To Online"},
        {14, "Merrix Verify Defaults"},      {15, "Merrix Verify Export Import"},
        {19, "Merrix Verify Device Net"},
    };
    for (const auto& [number, name] : numbered) {
        ZRSelfTestMaker make = ZRFamilyRegistry::Instance().FindSelfTest(number);
        ASSERT_NE(make, nullptr) << number;
        EXPECT_EQ(make()->GetName(), name) << number;
    }
}

TEST_F(FamilySelfTests, OffLineTestsPassOnTheShippedDatabaseAndKeepTheirReports) {
    ASSERT_NO_FATAL_FAILURE(UseShippedEditedDatabase());
    for (const OffLineCase& c : kOffLine) {
        SCOPED_TRACE(c.name);
        Outcome outcome = RunSelfTest(c.number);
        EXPECT_TRUE(outcome.passed) << outcome.log;
        EXPECT_EQ(outcome.log.find("Error"), std::string::npos) << outcome.log;
        const std::string before = WorkText(DataDir(), "Before.txt");
        EXPECT_FALSE(before.empty());
        EXPECT_EQ(before, WorkText(DataDir(), "After.txt"));
    }
}

TEST_F(FamilySelfTests, ImportedDriveOfAnotherNameFailsWithTheLinesThatDiffer) {
    ASSERT_NO_FATAL_FAILURE(MakeEditedDatabase());
    for (int number : kExportImport) {
        SCOPED_TRACE(number);
        Outcome outcome = RunSelfTest(number);
        EXPECT_FALSE(outcome.passed);
        EXPECT_NE(outcome.log.find("< "), std::string::npos) << outcome.log;
        EXPECT_NE(outcome.log.find("> "), std::string::npos) << outcome.log;
    }
}

TEST_F(FamilySelfTests, WithoutTheEditedDatabaseOffLineTestsFail) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(false, true));
    for (const OffLineCase& c : kOffLine) {
        SCOPED_TRACE(c.name);
        Outcome outcome = RunSelfTest(c.number);
        EXPECT_FALSE(outcome.passed);
        EXPECT_NE(outcome.log.find("Error: Failed to copy TestEdited.qdb"), std::string::npos) << outcome.log;
    }
}

TEST_F(FamilySelfTests, OnLineTestsNeedTheirFamilyOnLine) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(false, true));
    const struct {
        int number;
        const char* family;
    } cases[] = {{3, "Tarvik"}, {4, "Fenwa"}, {13, "Merrix"}, {10, "Tarvik"}, {14, "Merrix"}, {6, "Fenwa"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        Outcome outcome = RunSelfTest(c.number);
        EXPECT_FALSE(outcome.passed);
        EXPECT_TRUE(outcome.log.starts_with(NotFound(c.family))) << outcome.log;
    }
}

TEST_F(FamilySelfTests, MerrixDeviceNetComesAndGoesWithItsConfigurationVariable) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(false, true));
    Outcome outcome = RunSelfTest(19);
    EXPECT_TRUE(outcome.passed) << outcome.log;
    EXPECT_EQ(outcome.log.find("Error"), std::string::npos) << outcome.log;
}

class FamilyOnLine : public FamilySelfTests, public testing::WithParamInterface<OnLineCase> {};

TEST_P(FamilyOnLine, CopyToOnlinePassesOnItsDriveAndFailsOnAnother) {
    const OnLineCase& c = GetParam();
    auto nodes = [&](const char* family) {
        return std::string(family) == c.family ? std::set<uint8_t>{c.node} : std::set<uint8_t>{};
    };
    wiresim::Started<wiresim::MixedLineSim> line(nodes("Tarvik"), nodes("Fenwa"), std::set<uint8_t>{},
                                                 nodes("Merrix"));
    // A Tarvik drive takes no paste while its enable input is on.
    if (std::string(c.family) == "Tarvik")
        line.SetValue(c.node, tarvik::param::kInputFunctionStates, 0, 0);
    {
        Operator setup;
        ASSERT_NE(ScanNode(line.Path(), c.node, c.scan), nullptr);
    }
    Outcome outcome = RunSelfTest(c.number);
    EXPECT_TRUE(outcome.passed) << outcome.log;
    EXPECT_EQ(outcome.log.find("Error"), std::string::npos) << outcome.log;
    // Another family's test finds no drive of its own on line.
    for (const OnLineCase& other : kOnLine) {
        if (other.number != c.number) {
            const std::string log = RunSelfTest(other.number).log;
            EXPECT_TRUE(log.starts_with(NotFound(other.family))) << log;
        }
    }
}

// A simulated drive reset to its factory settings holds what a new drive of its model holds: each
// family's Defaults test, with its drive first on the line and the others after it, resets the drive
// through its queue and finds no line that differs.
TEST_F(FamilySelfTests, DefaultsPassOnTheSimulatedDriveResetToItsFactorySettings) {
    const struct {
        int number;
        const char* family;
        uint8_t tarvik, fenwa, merrix;
        void (*scan)(ZRScanSettings&);
    } cases[] = {
        // At its factory address: the reset drive reports that address.
        {10, "Tarvik", 0, 1, 2,
         [](ZRScanSettings& s) {
             s.scanTarvik = 1;
             s.tarvikFrom = s.tarvikTo = 0;
         }},
        {6, "Fenwa", 2, 1, 3,
         [](ZRScanSettings& s) {
             s.scanFenwa = 1;
             s.fenwaFrom = s.fenwaTo = 1;
         }},
        {14, "Merrix", 2, 3, 1,
         [](ZRScanSettings& s) {
             s.scanMerrix = 1;
             s.merrixFrom = s.merrixTo = 1;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        wiresim::Started<wiresim::MixedLineSim> line(std::set<uint8_t>{c.tarvik}, std::set<uint8_t>{c.fenwa},
                                                     std::set<uint8_t>{}, std::set<uint8_t>{c.merrix});
        // A Tarvik drive takes no reset while its enable input is on.
        line.SetValue(c.tarvik, tarvik::param::kInputFunctionStates, 0, 0);
        {
            Operator setup;
            ASSERT_NE(ScanNode(line.Path(), std::min({c.tarvik, c.fenwa, c.merrix}), c.scan), nullptr);
        }
        Outcome outcome = RunSelfTest(c.number);
        EXPECT_TRUE(outcome.passed) << outcome.log;
        EXPECT_EQ(outcome.log.find("Error"), std::string::npos) << outcome.log;
        EXPECT_EQ(outcome.log.find("Unused responses"), std::string::npos) << outcome.log;
        EXPECT_FALSE(WorkText(DataDir(), "Off.txt").empty());
        EXPECT_EQ(WorkText(DataDir(), "Off.txt"), WorkText(DataDir(), "On.txt"));
    }
}

INSTANTIATE_TEST_SUITE_P(Families, FamilyOnLine, testing::ValuesIn(kOnLine),
                         [](const testing::TestParamInfo<OnLineCase>& info) { return info.param.family; });

} // namespace

} // namespace unit_FamilySelfTestsTest
