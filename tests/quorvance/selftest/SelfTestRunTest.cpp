// The program's own regression tests run as a service engineer runs them, without the engineer: the
// real program, without a screen, in test mode, with drives simulated on a pseudo-terminal, picks
// each test of the table in the "Test" command's dialog; "Test.log" and the exit code tell the result.
#include "quorvance/shell/AppFixture.h"

#include "platform/core/Directories.h"
#include "quorvance/selftest/ZRTestAutoRun.h"
#include "quorvance/shell/ZRHelpTags.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "support/toolchain/StandInInstall.h"
#include "tests/support/wire/MixedLineSim.h"
#include "tests/support/wire/SharedLineTime.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace unit_SelfTestRunTest {

namespace {

namespace fs = std::filesystem;
using wiresim::MixedLineSim;
using wiresim::Started;

// The on-line tests take the line's first drive as their family's: each runs on a line that its
// family's drive leads (at the address a factory reset gives it: Tarvik 0, the others 1), the other
// families' drives after it. The off-line tests run on the Tarvik-led line.
enum Lead { kTarvik, kFenwa, kMerrix };
struct LineNodes {
    const char* lead;
    uint8_t tarvik, fenwa, merrix;
};
constexpr LineNodes kLines[] = {{"Tarvik", 0, 1, 2}, {"Fenwa", 2, 1, 3}, {"Merrix", 2, 3, 1}};

// What runs unattended, and what is left out with the reason.
struct Row {
    const char* name;
    Lead lead;
    const char* skipped; // null: run
};
// CTest lists a line by its test's name.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}
constexpr const char* kOperator = "needs an operator: its boxes are plain ones that no queued answer meets";
constexpr const char* kInSuite = "runs as a member of the Fenwa Test Suite on the Fenwa-led line";
const Row kTable[] = {
    {"Tarvik Verify Copy Paste", kTarvik, nullptr},
    {"Tarvik Verify Export Import", kTarvik, nullptr},
    {"Fenwa Verify Copy Paste ", kTarvik, nullptr},
    {"Fenwa Verify Export Import", kTarvik, nullptr},
    {"Merrix Verify Copy Paste", kTarvik, nullptr},
    {"Merrix Verify Export Import", kTarvik, nullptr},
    {"Merrix Verify Device Net", kTarvik, nullptr},
    {"Start Wrong DB", kTarvik, nullptr},
    {"Start Old DB", kTarvik, nullptr},
    {"Verify Help", kTarvik, nullptr},
    {"Tarvik Verify Copy To Online", kTarvik, nullptr},
    {"Fenwa Verify Copy To Online", kFenwa, nullptr},
    {"Merrix Verify Copy To Online", kMerrix, nullptr},
    {"Tarvik Verify Defaults", kTarvik, nullptr},
    {"Fenwa Verify Defaults", kFenwa, nullptr},
    {"Merrix Verify Defaults", kMerrix, nullptr},
    {"Tarvik Test Suite", kTarvik, nullptr},
    {"Fenwa Test Suite", kFenwa, nullptr},
    {"Merrix Test Suite", kMerrix, nullptr},
    {"Verify MotorDB Duplicate", kTarvik, kOperator},
    {"Verify MotorDB Export Import", kTarvik, kOperator},
    {"Tarvik Verify Properties", kTarvik, nullptr},
    {"Fenwa Verify Properties", kFenwa, kInSuite},
    {"Merrix Verify Project", kTarvik, nullptr},
    {"Merrix Verify Line Num Start with 1", kTarvik, kOperator},
};

const fs::path& BuiltInstall() {
    static const fs::path built = platform::core::InstallDir();
    return built;
}

struct Outcome {
    int code = -1;
    std::string log;
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool HasLineStarting(const std::string& text, const std::string& head) {
    for (const std::string& line : Lines(text))
        if (line.starts_with(head))
            return true;
    return false;
}

class SelfTestRun : public AppFixture {
protected:
    void SetUp() override {
        BuiltInstall();
        AppFixture::SetUp();
        fs::copy(BuiltInstall(), Install(), fs::copy_options::recursive | fs::copy_options::skip_existing);
        // The drive maker's toolchain is not shipped: the project test builds with the stand-in tools.
        StandInInstall::AddTools(Install());
        // As a service engineer's machine is set up: no tip, no setup wizard, no notice for each drive
        // that joins the workspace, a save that does not offer to copy the on-line drives first, and
        // the model a Tarvik test inserts (the simulated drive's).
        WriteSettings("[Tip Of Day]\nShowAtStartup=0\n[Message4]\nShowMessage=0\n[Message1]\nShowMessage=0\n"
                      "[Message3]\nShowMessage=0\n[Test]\nModelTarvik=\"QT2S-003\"\n");
    }
    // Runs the program in test mode on the line, picking the named tests in turn.
    Outcome Run(const std::vector<std::string>& names) { return Run(names, m_Line.Path()); }
    Outcome Run(const std::vector<std::string>& names, const std::string& port) {
        fs::remove(DataDir() / "Test.log");
        std::string list;
        for (const std::string& name : names)
            list += (list.empty() ? "" : ";") + name;
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QString::fromLatin1(ZRTestAutoRun::kVariable), QString::fromStdString(list));
        for (const auto& [name, value] : m_LineTime.Environment())
            env.insert(QString::fromStdString(name), QString::fromStdString(value));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(QString::fromStdString(Work().string()));
        program.start(QStringLiteral(QV_QUORVANCE_BINARY),
                      {QStringLiteral("-Test"), QString::fromStdString("-COM=" + port)});
        Outcome outcome;
        if (!program.waitForFinished(600000)) {
            program.kill();
            program.waitForFinished();
            ADD_FAILURE() << "the program did not end";
        } else if (program.exitStatus() == QProcess::NormalExit) {
            outcome.code = program.exitCode();
        }
        std::ifstream log(DataDir() / "Test.log");
        outcome.log.assign(std::istreambuf_iterator<char>(log), {});
        // A program that failed shows why: its own words, a sanitizer's report or the signal.
        if (outcome.code != 0) {
            outcome.log += "\n--- the program's error output";
            if (program.exitStatus() == QProcess::CrashExit)
                outcome.log += " (it crashed)";
            outcome.log += ":\n" + program.readAllStandardError().right(8000).toStdString();
        }
        return outcome;
    }

    Started<MixedLineSim> m_Line{std::set<uint8_t>{1}, std::set<uint8_t>{2}, std::set<uint8_t>{},
                                 std::set<uint8_t>{3}};
    // The program counts the simulators' line time, as the tests in this process do.
    wiresim::SharedLineTime m_LineTime{QV_LINE_CLOCK_LIBRARY};
};

} // namespace

// Each line of the table is a test of its own, on a line of its own, so that CTest runs them side
// by side.
class SelfTestRunLine : public SelfTestRun, public testing::WithParamInterface<Row> {};

TEST_P(SelfTestRunLine, PassesUnattended) {
    const Row& row = GetParam();
    if (row.skipped)
        GTEST_SKIP() << row.name << ": " << row.skipped;
    const LineNodes& nodes = kLines[row.lead];
    SCOPED_TRACE(std::string("a line led by the ") + nodes.lead + " drive");
    Started<MixedLineSim> line{std::set<uint8_t>{nodes.tarvik}, std::set<uint8_t>{nodes.fenwa},
                               std::set<uint8_t>{}, std::set<uint8_t>{nodes.merrix}};
    // The Tarvik tests reset the drive, which it refuses while its enable input is on.
    line.SetValue(nodes.tarvik, tarvik::param::kInputFunctionStates, 0, 0);
    const Outcome run = Run({row.name}, line.Path());
    EXPECT_EQ(run.code, 0) << run.log;
    EXPECT_TRUE(HasLineStarting(run.log, std::string("Starting ") + row.name));
    EXPECT_TRUE(HasLineStarting(run.log, std::string("Successful Completion ") + row.name + " ")) << run.log;
    EXPECT_FALSE(HasLineStarting(run.log, "Unexpected MsgBox")) << run.log;
    EXPECT_FALSE(HasLineStarting(run.log, "Error")) << run.log;
    EXPECT_FALSE(HasLineStarting(run.log, "Warning")) << run.log;
}

// The test's name in letters and digits, as CTest lists it ("Tarvik Verify Copy Paste" is
// TarvikVerifyCopyPaste).
std::string LineName(const testing::TestParamInfo<Row>& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Table, SelfTestRunLine, testing::ValuesIn(kTable), LineName);

// Planted faults end the run with a failure and the line that names them; a box nobody answers is
// logged and fails its test instead of waiting.
TEST_F(SelfTestRun, APlantedFaultFailsItsTestWithItsLine) {
    struct Case {
        const char* fault;
        const char* test;
        void (*plant)(const fs::path& install);
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"the off-line root's page is missing",
         "Verify Help",
         [](const fs::path& install) {
             fs::remove(install / ZRHelpTags::kFolder / ZRHelpTags::PageFile("IDH_NODE_OFFLINEROOT"));
         },
         {"Error: Wrong Branch Help Topic for: "}},
        {"the old project is no project",
         "Start Old DB",
         [](const fs::path& install) {
             fs::copy_file(install / "Databases" / "WrongQuorvance.qdb",
                           install / "Databases" / "test_old_1.1.qdb", fs::copy_options::overwrite_existing);
         },
         {"Unexpected MsgBox: ", "Error: Nobody answered: ", "Error: Unable to open test_old_1.1.qdb.",
          "Error: A message box nobody answered was dismissed."}},
        // The fixture's line leaves the Tarvik drive's enable input on, as the simulator starts it.
        {"the Tarvik drive's enable input is on",
         "Tarvik Verify Defaults",
         [](const fs::path&) {},
         {"Error: The drive refused its factory reset (its enable input is on); its settings were not "
          "compared."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        fs::remove_all(Install());
        fs::copy(BuiltInstall(), Install(), fs::copy_options::recursive);
        c.plant(Install());
        const Outcome run = Run({c.test});
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(HasLineStarting(run.log, std::string("Failed ") + c.test + " ")) << run.log;
        for (const std::string& line : c.lines)
            EXPECT_TRUE(HasLineStarting(run.log, line)) << line << "\n" << run.log;
        // The cause is the line; no comparison follows it.
        EXPECT_FALSE(HasLineStarting(run.log, "< ")) << run.log;
    }
}

} // namespace unit_SelfTestRunTest
