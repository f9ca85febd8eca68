// The self-test registry: selection, runs and their log lines, suites and their fail counts,
// and the queue of scripted answers.
#include "kitbase/model/ZRTestEx.h"
#include "kitbase/model/ZRBaseTest.h"
#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRTestSuite.h"
#include "platform/core/Directories.h"

#include "support/ModalScript.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>

namespace unit_ZRTestExTest {

namespace fs = std::filesystem;
using platform::core::IDNO;
using platform::core::IDOK;
using platform::core::IDYES;
using testing::ElementsAre;
using testing::StartsWith;

namespace {

// The answers of the three steps. All default to true, so a row such as {.run = false} names just
// the step that fails.
struct Outcome {
    bool init = true;
    bool run = true;
    bool cleanup = true;
};

// A test whose steps answer as told and record that they ran.
class ScriptedTest : public ZRBaseTest {
public:
    // The calls list is held by reference and must outlive the test object. A body, when given,
    // replaces the fixed answer of Run; it is called while the test runs, so it sees the directory
    // the runner has prepared.
    ScriptedTest(const std::string& name, std::vector<std::string>& calls, Outcome outcome = {},
                 std::function<bool()> body = {})
        : ZRBaseTest(name), m_calls(calls), m_outcome(outcome), m_body(std::move(body)) {}
    // Counts destructions so that a test can tell which objects the registry deletes. The counter
    // is static and runs on across tests, so set it to 0 before relying on it.
    ~ScriptedTest() override { ++s_deleted; }

    bool Init(std::ostream&) override { return Step("Init", m_outcome.init); }
    bool Run(std::ostream&) override { return Step("Run", m_body ? m_body() : m_outcome.run); }
    bool Cleanup(std::ostream&) override { return Step("Cleanup", m_outcome.cleanup); }

    static inline int s_deleted = 0;

private:
    // The call is recorded before the answer is returned, so a failing step appears in the list as
    // well.
    bool Step(const char* step, bool answer) {
        m_calls.push_back(GetName() + "." + step);
        return answer;
    }
    std::vector<std::string>& m_calls;
    Outcome m_outcome;
    std::function<bool()> m_body;
};

// Each test gets its own user data and install directories and keeps the current directory.
class ZRTestExTest : public testing::Test {
protected:
    // The data directory is moved by way of the environment, so the log and the Work directory
    // land in the temporary directory. The current directory is saved first because a run changes
    // it.
    void SetUp() override {
        m_cwd = fs::current_path();
        m_dataHome.emplace("XDG_DATA_HOME", m_temp.File("data"));
        ZRTestEx::SetInstallPath(m_temp.File("install"));
    }
    // The registry goes first, since it deletes tests that refer to m_calls. The current directory
    // is then moved out of the temporary tree, which is removed later, when m_temp is destroyed.
    void TearDown() override {
        ZRTestEx::DestroyInstance();
        fs::current_path(m_cwd);
        m_dataHome.reset();
        ZRTestEx::SetInstallPath({});
    }

    // Worked out at each call from the environment, so it gives the temporary log only between
    // SetUp and TearDown.
    std::string LogPath() const {
        return platform::core::JoinPath(platform::core::UserDataDir(), "Test.log");
    }
    // A log that does not exist gives an empty list, because reading from a stream that failed to
    // open ends at once.
    std::vector<std::string> LogLines() const {
        std::ifstream in(LogPath());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    TempDir m_temp;
    std::vector<std::string> m_calls;

private:
    fs::path m_cwd;
    std::optional<ScopedEnv> m_dataHome;
};

TEST_F(ZRTestExTest, SelectsTheFirstTestOfExactlyTheName) {
    ZRTestEx* registry = ZRTestEx::Instance();
    registry->AddTest(new ScriptedTest("Tarvik Verify Defaults", m_calls));
    registry->AddTest(new ScriptedTest("Fenwa Verify Copy Paste ", m_calls));
    // The second namesake is made to fail, so the passing run at the end proves that the first one
    // was chosen.
    registry->AddTest(new ScriptedTest("Fenwa Verify Copy Paste ", m_calls, {.run = false}));
    EXPECT_EQ(registry->GetTests().size(), 3u);

    // Names are compared with their case, and a trailing blank counts as part of the name.
    EXPECT_FALSE(registry->SetSelection("tarvik verify defaults"));
    EXPECT_FALSE(registry->RunSelection()) << "nothing is selected yet";
    EXPECT_TRUE(m_calls.empty());

    EXPECT_TRUE(registry->SetSelection("Fenwa Verify Copy Paste "));
    EXPECT_FALSE(registry->SetSelection("Fenwa Verify Copy Paste")); // keeps the selection
    ModalScript script;
    // The expected box is scripted before the run because RunSelection shows it before it returns.
    script.ExpectMessage("Test(s) completed successfuly.", IDOK);
    EXPECT_TRUE(registry->RunSelection()) << "the first of two namesakes runs, and it passes";
}

// Cleanup runs even when Init has failed, and only Run is skipped then. A failure in any one step
// fails the whole test, including a failure in Cleanup after a good Run.
TEST_F(ZRTestExTest, RunPassesOnlyWhenInitRunAndCleanupAllPass) {
    struct Case {
        Outcome outcome;
        std::vector<std::string> calls;
        bool passes;
    };
    const Case cases[] = {
        {{}, {"T.Init", "T.Run", "T.Cleanup"}, true},
        {{.cleanup = false}, {"T.Init", "T.Run", "T.Cleanup"}, false},
        {{.init = false}, {"T.Init", "T.Cleanup"}, false},
        {{.run = false}, {"T.Init", "T.Run", "T.Cleanup"}, false},
    };
    for (const Case& c : cases) {
        // Names the row by its index in the array when a check fails.
        SCOPED_TRACE(&c - cases);
        m_calls.clear();
        // The log is appended to, so it is removed before each row; otherwise the count of four
        // lines would hold for the first row only. Removing a file that is not there does no harm.
        fs::remove(LogPath());
        // Each row works with a new registry, which the end of the loop destroys. With a shared
        // one, SetSelection would find the "T" of the first row every time.
        ZRTestEx* registry = ZRTestEx::Instance();
        registry->AddTest(new ScriptedTest("T", m_calls, c.outcome));
        ASSERT_TRUE(registry->SetSelection("T"));
        {
            ModalScript script;
            script.ExpectMessage(c.passes ? "Test(s) completed successfuly."
                                          : "Test failed. See Test.log for more details.",
                                 IDOK);
            EXPECT_EQ(registry->RunSelection(), c.passes);
        }
        EXPECT_EQ(m_calls, c.calls);
        // The start time, the start line, the end line with its time, a blank line.
        std::vector<std::string> lines = LogLines();
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_FALSE(lines[0].empty());
        EXPECT_EQ(lines[1], "Starting T");
        std::string end = c.passes ? "Successful Completion T " : "Failed T ";
        EXPECT_THAT(lines[2], StartsWith(end));
        // The end line carries the time after the name. Its value changes from run to run, so the
        // test checks only that something follows.
        EXPECT_GT(lines[2].size(), end.size());
        EXPECT_EQ(lines[3], "");
        ZRTestEx::DestroyInstance();
    }
}

TEST_F(ZRTestExTest, SuiteCountsFailedMembersAndCleansWorkBeforeEach) {
    ZRTestEx* registry = ZRTestEx::Instance();
    auto* suite = new ZRTestSuite("Tarvik Test Suite");
    // A leaves a file in the current directory, and C passes only if that file is gone. C's
    // success therefore shows that the directory is emptied between members. The relative path
    // works because the runner makes Work the current directory.
    auto* first = new ScriptedTest("A", m_calls, {}, [] {
        std::ofstream("left.txt") << "written in Work";
        return fs::exists("left.txt");
    });
    // B fails in Init, which gives the suite exactly one failed member.
    auto* second = new ScriptedTest("B", m_calls, {.init = false});
    // Not registered: the registry does not delete it.
    auto third =
        std::make_unique<ScriptedTest>("C", m_calls, Outcome{}, [] { return !fs::exists("left.txt"); });
    registry->AddTest(suite);
    registry->AddTest(first);
    registry->AddTest(second);
    // The suite only refers to its members. A and B belong to the registry and C to this test, so
    // C must stay alive as long as the suite may run.
    suite->AddScript(first);
    suite->AddScript(second);
    suite->AddScript(third.get());

    ASSERT_TRUE(registry->SetSelection("Tarvik Test Suite"));
    const char* box =
        "Suite completed with errors. Number of failed tests is: 1.\n See Test.log for more details.";
    {
        ModalScript script;
        script.ExpectMessage(box, IDOK);
        EXPECT_FALSE(registry->RunSelection());
    }
    // B's failure does not stop the suite: C still runs after it, and the failures are added up
    // for the box and the result.
    EXPECT_EQ(suite->GetFailCount(), 1);
    EXPECT_EQ(m_calls, (std::vector<std::string>{"A.Init", "A.Run", "A.Cleanup", "B.Init", "B.Cleanup",
                                                 "C.Init", "C.Run", "C.Cleanup"}));
    std::vector<std::string> lines = LogLines();
    // One line for the start time, ten for the suite's start and its three members, then the end
    // line and a blank one: 1 + 10 + 2 = 13. The slice below takes the ten in the middle.
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end() - 2),
              (std::vector<std::string>{"Starting Tarvik Test Suite", "Starting A", "Successful Completion A",
                                        "", "Starting B", "***Failed B", "", "Starting C",
                                        "Successful Completion C", ""}));
    EXPECT_THAT(lines[11], StartsWith("Failed Tarvik Test Suite "));

    // A second run reports its own failures only.
    {
        ModalScript script;
        script.ExpectMessage(box, IDOK);
        EXPECT_FALSE(registry->RunSelection());
    }
    // The count starts again from 0 with each run; if it were carried over it would be 2 here.
    EXPECT_EQ(suite->GetFailCount(), 1);

    ScriptedTest::s_deleted = 0;
    ZRTestEx::DestroyInstance();
    // A and B are deleted once each by the registry, although the suite listed them too. C is not
    // registered, so it is not counted.
    EXPECT_EQ(ScriptedTest::s_deleted, 2);
}

TEST_F(ZRTestExTest, SuiteWithoutMembersPasses) {
    ZRTestEx* registry = ZRTestEx::Instance();
    // With no members the fail count stays 0, so the suite passes and the usual success box is
    // shown.
    registry->AddTest(new ZRTestSuite("Empty"));
    ASSERT_TRUE(registry->SetSelection("Empty"));
    ModalScript script;
    script.ExpectMessage("Test(s) completed successfuly.", IDOK);
    EXPECT_TRUE(registry->RunSelection());
}

TEST_F(ZRTestExTest, RunsNothingWhenTheWorkDirectoryCannotBeMade) {
    // A plain file named Work keeps a directory of that name from being made.
    std::ofstream(platform::core::JoinPath(platform::core::UserDataDir(), "Work")) << "a file in the way";
    ZRTestEx* registry = ZRTestEx::Instance();
    registry->AddTest(new ScriptedTest("T", m_calls));
    ASSERT_TRUE(registry->SetSelection("T"));
    // The run gives up before Init. No step is called and not even the start line reaches the log.
    EXPECT_FALSE(registry->RunSelection());
    EXPECT_TRUE(m_calls.empty());
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(ZRTestExTest, QueueHandsOutPairsInOrderAndTextsByValue) {
    ZRTestEx* registry = ZRTestEx::Instance();
    EXPECT_TRUE(registry->IsRespQueEmpty());
    EXPECT_EQ(registry->PeekRespTypeFromQue(), ZRTestEx::NoResponse);

    registry->AddResponseToQue(0, 6);
    EXPECT_EQ(registry->PeekRespTypeFromQue(), 0u);
    // Preset to a value the queue does not use here, so the 0 checked below must have been written
    // by the call.
    unsigned type = 99;
    EXPECT_EQ(registry->GetResponseFromQue(type), 6u);
    EXPECT_EQ(type, 0u);
    EXPECT_TRUE(registry->IsRespQueEmpty());
    // An empty queue answers 0 and sets the type to NoResponse. As 0 could also be a queued
    // answer, it is the type that tells the two apart.
    EXPECT_EQ(registry->GetResponseFromQue(type), 0u);
    EXPECT_EQ(type, ZRTestEx::NoResponse);

    {
        // The queue has to copy the text: the string is changed after queueing and then destroyed,
        // and the old name must still come out.
        std::string name = "Fenwa.uxf";
        registry->AddResponseToQue(name);
        name = "changed after queueing";
    }
    registry->AddResponseToQue(ZRTestEx::NumberResponse, 4);
    std::string text;
    EXPECT_EQ(registry->PeekRespTypeFromQue(), ZRTestEx::TextResponse);
    EXPECT_TRUE(registry->GetTextResponseFromQue(text));
    EXPECT_EQ(text, "Fenwa.uxf");
    // Asking for a text when a number is at the head fails and takes nothing, so the number can
    // still be fetched.
    EXPECT_FALSE(registry->GetTextResponseFromQue(text)) << "a number is at the head";
    EXPECT_EQ(registry->PeekRespTypeFromQue(), ZRTestEx::NumberResponse);

    registry->AddResponseToQue(0, 7);
    // Two entries are waiting here, the 4 that was never taken and the 7 just added, and both are
    // dropped.
    registry->EmptyRespQue();
    EXPECT_TRUE(registry->IsRespQueEmpty());
}

TEST_F(ZRTestExTest, MessageBoxesAnswerFromTheQueueWhileTheRegistryExists) {
    EXPECT_FALSE(ZRTestEx::s_bRunningTests);
    ZRTestEx* registry = ZRTestEx::Instance();
    EXPECT_TRUE(ZRTestEx::s_bRunningTests);
    registry->AddResponseToQue(0, IDYES);
    // Answered from the queue, so no dialog is scripted for this box.
    EXPECT_EQ(ZRMsgBox().Show("Save changes to Test.qdb?", platform::core::MB_YESNO), IDYES);
    {
        // The queue is empty by now, so the box is really shown and the script has to answer it.
        // It is also logged as unexpected.
        ModalScript script;
        script.ExpectMessage("Paste here?", IDNO);
        EXPECT_EQ(ZRMsgBox().Show("Paste here?", platform::core::MB_YESNO), IDNO);
    }
    ZRTestEx::DestroyInstance();
    EXPECT_FALSE(ZRTestEx::s_bRunningTests);
    EXPECT_EQ(ZRMsgBox::GetTestResponses(), nullptr);

    // The log is appended to by every registry.
    ZRTestEx::Instance()->WriteToLog("second run");
    ZRTestEx::DestroyInstance();
    // The box answered from the queue left no line. The first registry's line is still there after
    // the second one has written.
    EXPECT_THAT(LogLines(), ElementsAre("Unexpected MsgBox: Paste here?", "second run"));
}

} // namespace

} // namespace unit_ZRTestExTest
