/*
 * Ties test numbers to the code that makes the tests and fixes their order in the catalogue.
 * Register must have filled the family registry before Build runs, since Build creates tests by
 * number through the factory, by default Make, which looks the maker up there. A number without a
 * maker yields null, and Build passes over it.
 */
#include "quorvance/selftest/ZRTestCatalogue.h"

#include "quorvance/selftest/ZRTestAutoRun.h"
#include "quorvance/selftest/ZRTestMotorDB.h"
#include "quorvance/selftest/ZRTestSetupDlg.h"
#include "quorvance/selftest/ZRTestStartOldDB.h"
#include "quorvance/selftest/ZRTestStartWrongDB.h"
#include "quorvance/selftest/ZRTestVerifyHelp.h"
#include "quorvance/shell/ZRFamilyRegistry.h"

#include <initializer_list>

namespace {

// The name is a template argument, so each class and name pair becomes a plain function whose
// address fits the table. A string literal is not allowed there, which is why the names are
// separate arrays.
template <class Test, const char* Name> std::unique_ptr<ZRBaseTest> MakeTest() {
    return std::make_unique<Test>(Name);
}

constexpr char kVerifyHelp[] = "Verify Help";
constexpr char kStartWrongDB[] = "Start Wrong DB";
constexpr char kStartOldDB[] = "Start Old DB";
constexpr char kMotorDBDuplicate[] = "Verify MotorDB Duplicate";
constexpr char kMotorDBExportImport[] = "Verify MotorDB Export Import";
constexpr char kTarvikSuite[] = "Tarvik Test Suite";
constexpr char kFenwaSuite[] = "Fenwa Test Suite";
constexpr char kMerrixSuite[] = "Merrix Test Suite";

constexpr ZRSelfTestEntry kOwnTests[] = {
    {16, &MakeTest<ZRTestVerifyHelp, kVerifyHelp>},
    {17, &MakeTest<ZRTestStartWrongDB, kStartWrongDB>},
    {18, &MakeTest<ZRTestStartOldDB, kStartOldDB>},
    {22, &MakeTest<ZRTestMotorDB, kMotorDBDuplicate>},
    {23, &MakeTest<ZRTestMotorDB, kMotorDBExportImport>},
    {27, &MakeTest<ZRTestSuite, kTarvikSuite>},
    {28, &MakeTest<ZRTestSuite, kFenwaSuite>},
    {30, &MakeTest<ZRTestSuite, kMerrixSuite>},
};

// A suite and its members in run order. Suite 29 and its members name nothing today; they are
// still asked for, so that a family registering them joins the catalogue unchanged.
struct SuiteRow {
    // An initializer_list does not own its numbers; the rows stay valid because Build initialises
    // them in place in a static array.
    unsigned suite;
    std::initializer_list<unsigned> members;
};

} // namespace

std::unique_ptr<ZRBaseTest> ZRTestCatalogue::Make(unsigned number) {
    ZRSelfTestMaker make = ZRFamilyRegistry::Instance().FindSelfTest(static_cast<int>(number));
    return make ? make() : nullptr;
}

void ZRTestCatalogue::Register(ZRFamilyRegistry& registry) {
    registry.AddSelfTests(kOwnTests);
    registry.SetSelfTestCommand({&ZRTestSetupDlg::RunCommand, &ZRTestAutoRun::StartFromEnvironment});
}

void ZRTestCatalogue::Build(ZRTestSuite::Factory factory) {
    // Must precede the first CreateTest, which relies on this factory.
    ZRTestSuite::SetFactory(factory);
    static const SuiteRow suites[] = {
        {27, {3, 0, 10, 11, 26}},
        {28, {1, 4, 6, 8, 24}},
        {30, {12, 13, 14, 15, 19, 20}},
        {29, {2, 5, 7, 9, 25}},
    };
    for (const SuiteRow& row : suites) {
        auto* suite = dynamic_cast<ZRTestSuite*>(ZRTestSuite::CreateTest(row.suite));
        for (unsigned member : row.members) {
            // Members are created even when their suite is missing; they are then just not added
            // to one.
            ZRBaseTest* test = ZRTestSuite::CreateTest(member);
            if (suite && test)
                suite->AddScript(test);
        }
    }
    // This order is deliberate and not numeric. Number 21 is absent from kOwnTests, so it depends
    // on another registration.
    for (unsigned single : {17u, 18u, 21u, 16u, 22u, 23u})
        ZRTestSuite::CreateTest(single);
}
