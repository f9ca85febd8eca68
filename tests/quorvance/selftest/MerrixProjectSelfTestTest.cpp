// The Merrix program-project self tests run in the program: the project test builds a new project,
// the shipped project after a copy and paste and after an export and import, and fails the build of
// a source with unpaired braces; the line-number test shows a new source with its line numbers and
// takes the operator's word.

#include "SelfTestFixture.h"

#include "kitbase/model/ZRBaseTest.h"
#include "kitbase/model/ZRTestEx.h"
#include "platform/core/Directories.h"
#include "quorvance/merrix/programming/ZREditView.h"
#include "quorvance/selftest/ZRTestQuorvance.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZROutputView.h"
#include "support/toolchain/StandInInstall.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace unit_MerrixProjectSelfTestTest {

namespace {

namespace fs = std::filesystem;
using platform::core::IDNO;
using platform::core::IDOK;
using platform::core::IDYES;
using platform::core::ModalKind;
using platform::core::ModalRequest;

using selftests::Outcome;

constexpr int kProjectTest = 20;
constexpr int kLineNumbersTest = 21;

class MerrixProjectSelfTests : public selftests::Fixture {
protected:
    void SetUp() override {
        selftests::Fixture::SetUp();
        // What a build reads beside the tools: the firmware versions with their libraries and includes.
        for (const char* entry : {"Versions.dat", "Lib_1_2_x", "Lib_1_3_x", "Include_1_2_x", "Include_1_3_x"})
            fs::copy(m_Built / entry, Install() / entry, fs::copy_options::recursive);
        fs::create_directories(Install() / "Databases");
        fs::copy_file(m_Built / "Databases" / "TestEdited.qdb", Install() / "Databases" / "TestEdited.qdb");
    }
    std::string OutputText() {
        auto* output = dynamic_cast<ZROutputView*>(App().GetOutputView());
        return output ? output->GetText() : std::string();
    }
};

// The runner finds both by their numbers; the names are the texts of their log lines.
TEST(MerrixProjectSelfTestNumbers, EachNumberMakesItsNamedTest) {
    for (const auto& [number, name] : {std::pair<int, const char*>{kProjectTest, "Merrix Verify Project"},
                                       {kLineNumbersTest, "Merrix Verify Line Num Start with 1"}}) {
        ZRSelfTestMaker make = ZRFamilyRegistry::Instance().FindSelfTest(number);
        ASSERT_NE(make, nullptr) << number;
        EXPECT_EQ(make()->GetName(), name);
    }
}

TEST_F(MerrixProjectSelfTests, ProjectBuildsNewCopiedAndImportedAndItsSyntaxErrorFailsTheBuild) {
    StandInInstall::AddTools(Install());
    ASSERT_NO_FATAL_FAILURE(StartFrame(false, true));
    const Outcome outcome = RunSelfTest(kProjectTest);
    EXPECT_TRUE(outcome.passed) << outcome.log;
    EXPECT_EQ(outcome.log.find("Error"), std::string::npos) << outcome.log;
    EXPECT_TRUE(fs::exists(DataDir() / "Work" / "Project.uxf"));
    // The last build failed on the braces put in at the top of the source, left open at its end.
    EXPECT_EQ(OutputText(),
              "Compiling Source.c...\nSource.c:4: error: expected declaration or statement at end of input\n"
              "Build failed.\n");
}

TEST_F(MerrixProjectSelfTests, ProjectFailsAtTheFirstBuildWithoutTheToolchain) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(false, true));
    const Outcome outcome = RunSelfTest(kProjectTest, [](ModalScript& script) {
        script.ExpectMessage("Build Process creation failed", IDOK);
    });
    EXPECT_FALSE(outcome.passed);
    EXPECT_NE(outcome.log.find("Error: Project failed to compile.\n"), std::string::npos) << outcome.log;
    EXPECT_EQ(outcome.log.find("after"), std::string::npos) << outcome.log;
}

// The operator answers the plain box; a new source is shown with its line numbers whatever the
// setting was.
TEST_F(MerrixProjectSelfTests, LineNumbersTakeTheOperatorsAnswer) {
    const struct {
        bool numbersShown;
        int answer;
        bool passes;
    } cases[] = {{false, IDYES, true}, {true, IDNO, false}};
    ASSERT_NO_FATAL_FAILURE(StartFrame(false, true));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ZREditView::SetShowLineNumbers(c.numbersShown);
        bool shownAtTheQuestion = false;
        const Outcome outcome = RunSelfTest(kLineNumbersTest, [&](ModalScript& script) {
            script.Expect(ModalKind::MessageBox,
                          "If line numbers start with 1 press YES button, press NO otherwise. ",
                          [&](ModalRequest&) {
                              shownAtTheQuestion = ZREditView::GetShowLineNumbers();
                              return c.answer;
                          });
        });
        EXPECT_EQ(outcome.passed, c.passes) << outcome.log;
        EXPECT_TRUE(shownAtTheQuestion);
        // The new project is discarded through the close question, which takes the queued answer.
        EXPECT_EQ(outcome.log, c.passes ? "" : "Error: Line numbers do not start with 1.\n");
    }
}

} // namespace

} // namespace unit_MerrixProjectSelfTestTest
