// The "Test" command's machinery: the catalogue and its factory, the selection dialog, the shared
// clean-up, the Help menu item, and the help test against the pages the build wrote.
#include "../shell/FrameFixture.h"

#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRBaseTest.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRTestEx.h"
#include "kitbase/model/ZRTestSuite.h"
#include "platform/core/Directories.h"
#include "platform/ui/Dialog.h"
#include "quorvance/selftest/ZRTestAutoRun.h"
#include "quorvance/selftest/ZRTestCatalogue.h"
#include "quorvance/selftest/ZRTestQuorvance.h"
#include "quorvance/selftest/ZRTestSetupDlg.h"
#include "quorvance/selftest/ZRTestVerifyHelp.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRHelpTags.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace unit_SelfTestRunnerTest {

namespace {

namespace fs = std::filesystem;
using platform::core::IDCANCEL;
using platform::core::IDNO;
using platform::core::IDOK;
using platform::core::IDYES;
using platform::core::ModalKind;

const fs::path& BuiltInstall() {
    static const fs::path built = platform::core::InstallDir();
    return built;
}

// A test that passes and says it ran.
class Probe : public ZRBaseTest {
public:
    explicit Probe(const std::string& name) : ZRBaseTest(name) {}
    bool Run(std::ostream& log) override {
        log << "ran " << GetName() << "\n";
        return true;
    }
    bool Init(std::ostream&) override { return true; }
    bool Cleanup(std::ostream&) override { return true; }
};

// Every number of the catalogue makes something named after it; the gaps make nothing.
std::unique_ptr<ZRBaseTest> EveryNumber(unsigned number) {
    static const std::set<unsigned> gaps{2, 5, 7, 9, 25, 29};
    if (number > 30 || gaps.contains(number))
        return nullptr;
    if (number == 27 || number == 28 || number == 30)
        return std::make_unique<ZRTestSuite>(std::to_string(number));
    return std::make_unique<Probe>(std::to_string(number));
}

std::vector<std::string> RegisteredNames() {
    std::vector<std::string> names;
    for (const auto& test : ZRTestEx::Instance()->GetTests())
        names.push_back(test->GetName());
    return names;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The lines of the text that begin with the head.
std::vector<std::string> LinesStarting(const std::string& text, const std::string& head) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(head))
            lines.push_back(line);
    return lines;
}

// Every dialog and message with OK: the drives of the help test's project are announced as they join.
class AgreeToAll : public platform::core::ModalHook {
public:
    AgreeToAll() : m_pPrevious(platform::core::SetModalHook(this)) {}
    ~AgreeToAll() override { platform::core::SetModalHook(m_pPrevious); }
    AgreeToAll(const AgreeToAll&) = delete;
    AgreeToAll& operator=(const AgreeToAll&) = delete;
    int Run(platform::core::ModalRequest& request) override {
        if (request.kind == ModalKind::Dialog)
            return platform::ui::PressDialogButton(IDOK)(request);
        return IDOK;
    }

private:
    platform::core::ModalHook* m_pPrevious;
};

class SelfTests : public FrameFixture {
protected:
    void SetUp() override {
        BuiltInstall();
        FrameFixture::SetUp();
        fs::copy(BuiltInstall(), Install(), fs::copy_options::recursive | fs::copy_options::skip_existing);
    }
    void TearDown() override {
        ZRTestEx::DestroyInstance();
        ZRTestSuite::SetFactory(nullptr);
        ZRTestQuorvance::SetWorkspaceTree(nullptr);
        FrameFixture::TearDown();
    }
    std::string TestLog() const { return ReadText(DataDir() / "Test.log"); }
};

} // namespace

// The catalogue asks for the suites and their members in run order, then the single tests; a suite
// runs its members in that order.
TEST_F(SelfTests, TheCatalogueRegistersItsEntriesInOrderAndTheSuitesRunTheirMembersInOrder) {
    ASSERT_NO_FATAL_FAILURE(StartFrame());
    ZRTestCatalogue::Build(&EveryNumber);
    const std::vector<std::string> expected{"27", "3",  "0",  "10", "11", "26", "28", "1",  "4",
                                            "6",  "8",  "24", "30", "12", "13", "14", "15", "19",
                                            "20", "17", "18", "21", "16", "22", "23"};
    EXPECT_EQ(RegisteredNames(), expected);

    const std::vector<std::pair<std::string, std::vector<std::string>>> suites{
        {"27", {"3", "0", "10", "11", "26"}},
        {"28", {"1", "4", "6", "8", "24"}},
        {"30", {"12", "13", "14", "15", "19", "20"}},
    };
    for (const auto& [suite, members] : suites) {
        ModalScript script;
        script.ExpectMessage("Test(s) completed successfuly.", IDOK);
        ASSERT_TRUE(ZRTestEx::Instance()->SetSelection(suite));
        ASSERT_TRUE(ZRTestEx::Instance()->RunSelection());
        // The log is appended to: this run's lines follow its last "Starting" line.
        const std::string log = TestLog();
        const auto from = log.rfind("Starting " + suite + "\n");
        ASSERT_NE(from, std::string::npos);
        std::vector<std::string> ran;
        for (const std::string& line : LinesStarting(log.substr(from), "ran "))
            ran.push_back(line.substr(4));
        EXPECT_EQ(ran, members) << suite;
    }
}

// The shell's own numbers by the program's registry; the gaps and numbers past the end register nothing.
TEST_F(SelfTests, TheFactoryMakesTheShellsTestsByNumberAndNothingForTheGaps) {
    ASSERT_NO_FATAL_FAILURE(StartFrame());
    ZRTestSuite::SetFactory(&ZRTestCatalogue::Make);
    for (unsigned gap : {2u, 5u, 7u, 9u, 25u, 29u, 31u, 1000u})
        EXPECT_EQ(ZRTestSuite::CreateTest(gap), nullptr) << gap;
    EXPECT_TRUE(ZRTestEx::Instance()->GetTests().empty());

    const std::vector<std::pair<unsigned, std::string>> named{
        {16, "Verify Help"},
        {17, "Start Wrong DB"},
        {18, "Start Old DB"},
        {22, "Verify MotorDB Duplicate"},
        {23, "Verify MotorDB Export Import"},
        {27, "Tarvik Test Suite"},
        {28, "Fenwa Test Suite"},
        {30, "Merrix Test Suite"},
    };
    for (const auto& [number, name] : named) {
        ZRBaseTest* test = ZRTestSuite::CreateTest(number);
        ASSERT_NE(test, nullptr) << number;
        EXPECT_EQ(test->GetName(), name);
        EXPECT_EQ(ZRTestEx::Instance()->GetTests().back().get(), test);
        EXPECT_EQ(dynamic_cast<ZRTestSuite*>(test) != nullptr, number >= 27) << number;
    }
}

// The dialog lists the registered names with the first selected; Run selects by the exact text of
// the entry, so a name's trailing blank is part of it.
TEST_F(SelfTests, TheDialogRunsTheEntryPickedByItsExactName) {
    ASSERT_NO_FATAL_FAILURE(StartFrame());
    ZRTestEx* tests = ZRTestEx::Instance();
    tests->AddTest(new Probe("Fenwa Verify Copy Paste"));
    tests->AddTest(new Probe("Fenwa Verify Copy Paste "));
    {
        ModalScript script;
        script.Expect(
            ModalKind::Dialog, "Test Scripts and Suites",
            platform::ui::PressDialogButton(IDOK, [](platform::ui::Dialog& dialog) {
                EXPECT_EQ(dialog.GetItems(ZRTestSetupDlg::IDC_TESTS),
                          (std::vector<std::string>{"Fenwa Verify Copy Paste", "Fenwa Verify Copy Paste "}));
                EXPECT_EQ(dialog.GetSelection(ZRTestSetupDlg::IDC_TESTS), 0);
                dialog.SetSelection(ZRTestSetupDlg::IDC_TESTS, 1);
            }));
        script.ExpectMessage("Test(s) completed successfuly.", IDOK);
        ZRTestSetupDlg dialog;
        ASSERT_EQ(dialog.DoModal(), IDOK);
        ASSERT_TRUE(tests->RunSelection());
    }
    EXPECT_EQ(LinesStarting(TestLog(), "ran "), std::vector<std::string>{"ran Fenwa Verify Copy Paste "});
    EXPECT_FALSE(tests->SetSelection("Fenwa Verify Copy Paste  "));
}

// Help > Test exists only with the "Test" switch, and runs the catalogue until the dialog is closed.
TEST_F(SelfTests, HelpTestIsThereOnlyInTestModeAndRunsUntilClosed) {
    for (bool testMode : {false, true}) {
        SCOPED_TRACE(testMode);
        auto app = std::make_unique<FrameApp>();
        m_pApp = std::move(app);
        {
            ModalScript script;
            ExpectStartDialog(script, IDCANCEL);
            ASSERT_TRUE(m_pApp->InitInstance(testMode ? std::vector<std::string>{"-Test"}
                                                      : std::vector<std::string>{}));
        }
        QCoreApplication::processEvents();
        QAction* item = MenuAction(ID_SELF_TEST);
        ASSERT_NE(item, nullptr);
        Frame()->Router().UpdateAction(*item);
        EXPECT_EQ(item->isVisible(), testMode);
        if (testMode) {
            ModalScript script;
            script.Expect(ModalKind::Dialog, "Test Scripts and Suites",
                          platform::ui::PressDialogButton(IDCANCEL, [](platform::ui::Dialog& dialog) {
                              const auto names = dialog.GetItems(ZRTestSetupDlg::IDC_TESTS);
                              ASSERT_FALSE(names.empty());
                              EXPECT_EQ(names.front(), "Tarvik Test Suite");
                              EXPECT_EQ(names.back(), "Verify MotorDB Export Import");
                          }));
            item->trigger();
            // The registry goes with the command.
            EXPECT_FALSE(ZRTestEx::s_bRunningTests);
        }
        m_pApp->ExitInstance();
        m_pApp.reset();
    }
}

// The clean-up closes the project unsaved: the "Info" line when nothing asked, the "Error" line for
// answers a test left, and a leftover answer is the one that meets the save question.
TEST_F(SelfTests, CleanupClosesUnsavedAndReportsLeftoverAnswers) {
    struct Case {
        const char* name;
        bool modified;
        std::vector<unsigned> leftover;
        bool passes;
        bool info;
        bool saves;
    };
    const Case cases[] = {
        {"unchanged, nothing left", false, {}, true, true, false},
        {"changed, nothing left: No meets the question", true, {}, true, false, false},
        {"unchanged, an answer left", false, {IDOK}, false, true, false},
        {"changed, Yes left: it saves", true, {IDYES}, false, true, true},
    };
    constexpr int32_t kRoot = -181, kProbe = 999;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(StartFrame(true));
        const std::string project = WorkFile(std::string("cleanup") + c.name[0] + ".qdb");
        {
            ModalScript script;
            script.ExpectFile(ModalKind::SaveFile, project);
            ASSERT_TRUE(App().SaveAsDatabase());
        }
        ASSERT_FALSE(App().GetProjectStorage()->IsModified());
        if (c.modified)
            App().GetProjectStorage()->WriteString(kRoot, 1, kProbe, "changed");
        ZRTestEx* tests = ZRTestEx::Instance();
        for (unsigned answer : c.leftover)
            tests->AddResponseToQue(ZRTestEx::NumberResponse, answer);
        auto* test = new ZRTestVerifyHelp("probe");
        tests->AddTest(test);
        std::ostringstream log;
        EXPECT_EQ(test->Cleanup(log), c.passes);
        std::string expected;
        if (!c.leftover.empty())
            expected += "Error: Unused responses left in response queue.\n";
        if (c.info)
            expected += "Info: No database changes to save in cleanup.\n";
        EXPECT_EQ(log.str(), expected);
        EXPECT_FALSE(App().IsDatabaseOpen());
        EXPECT_TRUE(tests->IsRespQueEmpty());
        ZRTestEx::DestroyInstance();
        // What the file kept.
        ASSERT_TRUE(App().OpenProjectFile(project));
        // A missing attribute throws.
        std::string value;
        try {
            App().GetProjectStorage()->ReadString(kRoot, 1, kProbe, value);
        } catch (...) {
        }
        EXPECT_EQ(value == "changed", c.saves);
        m_pApp->ExitInstance();
        m_pApp.reset();
    }
}

// A help-list line: the node path, the branch title and the optional property-sheet title.
TEST(SelfTestHelpLines, ParseSplitsAtTheFirstTwoCommasAndRefusesLinesWithoutAPath) {
    struct Case {
        std::string line;
        bool parses;
        std::string path, branch, props;
    };
    const Case cases[] = {
        {"Off-Line?Drive,Drive", true, "Off-Line?Drive", "Drive", ""},
        {" Drive ? Motor , Motor , Motor Properties ", true, "Drive ? Motor", "Motor", "Motor Properties"},
        {"Drive,Motor,Props,More", true, "Drive", "Motor", "Props,More"},
        // Two commas in a row: the second does not split; the whole rest is the branch title.
        {"Drive,,Props", true, "Drive", ",Props", ""},
        {",Drive", false, "", "", ""},
        {"", false, "", "", ""},
        {"Drive", false, "", "", ""},
    };
    for (const Case& c : cases) {
        std::string path, branch, props;
        ASSERT_EQ(ZRTestVerifyHelp::ParseHelpLine(c.line, path, branch, props), c.parses) << c.line;
        if (!c.parses)
            continue;
        EXPECT_EQ(path, c.path) << c.line;
        EXPECT_EQ(branch, c.branch) << c.line;
        EXPECT_EQ(props, c.props) << c.line;
    }
    std::string tag;
    ASSERT_TRUE(ZRTestVerifyHelp::MapHelpId(57606, tag));
    EXPECT_EQ(tag, "IDH_CMD_FILEPRINTSETUP");
    EXPECT_FALSE(ZRTestVerifyHelp::MapHelpId(0, tag));
}

// The title check reads the first line that begins "<h3>" and nothing after it.
TEST_F(SelfTests, TheTitleCheckTakesTheFirstHeadingLineOnly) {
    struct Case {
        const char* page;
        bool matches;
    };
    const Case cases[] = {
        {"<html>\n<h3>Motor</h3>\n", true},     {"<h3>  Motor \t</h3> more\n", true},
        {"<h3>Motor Properties</h3>\n", false}, {"<h3>Motor\n<h3>Motor</h3>\n", false},
        {" <h3>Motor</h3>\n", false},           {"<h2>Motor</h2>\n", false},
    };
    ZRTestEx::SetInstallPath(Install().string());
    const fs::path folder = Install() / ZRHelpTags::kFolder;
    fs::create_directories(folder);
    for (const Case& c : cases) {
        std::ofstream(folder / "probe.htm") << c.page;
        EXPECT_EQ(ZRTestVerifyHelp::CheckHelpTitle("probe.htm", "Motor"), c.matches) << c.page;
    }
    EXPECT_FALSE(ZRTestVerifyHelp::CheckHelpTitle("missing.htm", "Motor"));
}

// Verify Help against the project, list, aliases and pages the build wrote: it passes as built, and
// each planted fault fails it with the line naming the node.
TEST_F(SelfTests, VerifyHelpPassesAsBuiltAndNamesTheNodeOfAPlantedFault) {
    const fs::path databases = Install() / "Databases";
    const fs::path folder = Install() / ZRHelpTags::kFolder;
    // The first node with a property sheet, and the pages of its two titles.
    std::string path, branch, props;
    {
        std::ifstream list(databases / "Propertieshelp.txt");
        for (std::string line; std::getline(list, line);)
            if (ZRTestVerifyHelp::ParseHelpLine(line, path, branch, props) && !props.empty())
                break;
    }
    ASSERT_FALSE(props.empty());
    const auto pageOf = [](const std::string& title) {
        for (const ZRHelpTag& row : ZRHelpTags::Table())
            if (title == row.title)
                return std::string(ZRHelpTags::PageFile(row.tag));
        return std::string();
    };
    const std::string branchPage = pageOf(branch), propsPage = pageOf(props);
    ASSERT_FALSE(branchPage.empty());
    ASSERT_FALSE(propsPage.empty());
    const std::string aliases = ReadText(databases / ZRHelpTags::kAliasFile);

    struct Case {
        const char* fault;
        std::function<void()> plant;
        std::string line;
    };
    const Case cases[] = {
        {"none", [] {}, ""},
        {"a missing page", [&] { fs::remove(folder / branchPage); },
         "Error: Wrong Branch Help Topic for: " + path},
        {"a wrong title",
         [&] { std::ofstream(folder / propsPage) << "<html>\n<h3>Something Else</h3>\n</html>\n"; },
         "Error: Wrong Props Help Topic for: " + path},
        {"a missing alias",
         [&] {
             std::string tag = "IDH_" + branchPage.substr(0, branchPage.size() - 4);
             for (char& ch : tag)
                 ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
             std::string text = aliases;
             const auto at = text.find(tag + "=");
             ASSERT_NE(at, std::string::npos);
             text.erase(at, text.find('\n', at) - at + 1);
             std::ofstream(databases / ZRHelpTags::kAliasFile) << text;
         },
         "Error: Couldn't find Branch topic alias for: " + path},
        {"an unknown node",
         [&] {
             std::ofstream(databases / "Propertieshelp.txt", std::ios::app) << "Nowhere?Nothing,Nothing\n";
         },
         "Error: Couldn't find NodeMgr: Nowhere?Nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Each case starts from the built files.
        fs::remove_all(Install());
        fs::copy(BuiltInstall(), Install(), fs::copy_options::recursive);
        ASSERT_NO_FATAL_FAILURE(c.plant());
        ASSERT_NO_FATAL_FAILURE(StartFrame(false, true));
        ZRTestQuorvance::SetWorkspaceTree(App().GetWorkspaceView());
        ZRTestSuite::SetFactory(&ZRTestCatalogue::Make);
        ZRBaseTest* test = ZRTestSuite::CreateTest(16);
        ASSERT_NE(test, nullptr);
        ASSERT_TRUE(test->CleanWorkDir());
        std::ostringstream log;
        bool passed = false;
        {
            AgreeToAll agree;
            passed = test->Init(log) && test->Run(log);
            passed = test->Cleanup(log) && passed;
        }
        const auto errors = LinesStarting(log.str(), "Error: ");
        if (c.line.empty()) {
            EXPECT_TRUE(passed) << log.str();
            EXPECT_TRUE(errors.empty()) << log.str();
        } else {
            EXPECT_FALSE(passed);
            // Other nodes of the project may share the planted page; the node it was planted for
            // comes first.
            ASSERT_FALSE(errors.empty()) << log.str();
            EXPECT_EQ(errors.front(), c.line) << log.str();
        }
        ZRTestEx::DestroyInstance();
        m_pApp->ExitInstance();
        m_pApp.reset();
        fs::current_path(Work());
    }
}

// The motor-database test with its operator played by the boxes' answers: either box cancels it; the
// second box is where the operator writes the two motor files (and here may change the drive).
TEST_F(SelfTests, MotorDBComparesTheReportsAndTheOperatorsMotorFiles) {
    struct Case {
        const char* name;
        int first, second;
        const char* file2; // the second motor file
        bool renameDrive;  // the drive changes while the operator works
        bool passes;
        std::vector<std::string> lines; // lines the log must hold
        bool projectLeft;
    };
    const Case cases[] = {
        {"cancel at the first box", IDCANCEL, 0, "", false, false, {"Error: Test has been canceled."}, false},
        {"cancel at the second box",
         IDOK,
         IDCANCEL,
         "",
         false,
         false,
         {"Error: Test has been canceled."},
         true},
        {"nothing changed", IDOK, IDOK, "motor 1111-A\n", false, true, {}, true},
        {"the motor files differ",
         IDOK,
         IDOK,
         "motor 1111-B\n",
         false,
         false,
         {"< File1.mtr", "> File2.mtr", "< motor 1111-A", "> motor 1111-B"},
         true},
        {"the reports and the motor files differ",
         IDOK,
         IDOK,
         "motor 1111-B\n",
         true,
         false,
         {"< Report1.txt", "> Report2.txt", "< File1.mtr"},
         true},
    };
    WriteSettings("[Tip Of Day]\nShowAtStartup=0\n[Message4]\nShowMessage=0\n[Message1]\nShowMessage=0\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(StartFrame(false, true));
        ZRTestQuorvance::SetWorkspaceTree(App().GetWorkspaceView());
        ZRTestSuite::SetFactory(&ZRTestCatalogue::Make);
        ZRBaseTest* test = ZRTestSuite::CreateTest(22);
        ASSERT_NE(test, nullptr);
        ASSERT_TRUE(test->CleanWorkDir());
        const fs::path work = fs::current_path();
        ModalScript script;
        script.ExpectMessage("Open Motors.mdb and create custom motor named 1111-A.", c.first);
        if (c.second)
            script.Expect(
                ModalKind::MessageBox, "Follow manual steps described in the ManualTest.txt", [&](auto&) {
                    if (c.second == IDOK) {
                        std::ofstream(work / "File1.mtr") << "motor 1111-A\n";
                        std::ofstream(work / "File2.mtr") << c.file2;
                        if (c.renameDrive)
                            App().GetOffLineRoot()->GetChildren()[0]->GetName().SetAsString("Renamed");
                    }
                    return c.second;
                });
        // The model is not in this catalogue, so the drive keeps identifying its motor itself and the
        // motor node's refresh says it has nothing to do.
        if (c.second == IDOK)
            script.ExpectMessage("Refresh is not valid when Auto Motor Identification is enabled", IDOK);
        std::ostringstream log;
        EXPECT_EQ(test->Init(log) && test->Run(log), c.passes);
        for (const std::string& line : c.lines)
            EXPECT_FALSE(LinesStarting(log.str(), line).empty()) << line << "\n" << log.str();
        if (c.lines.empty()) {
            EXPECT_EQ(log.str(), "");
        }
        EXPECT_EQ(App().IsDatabaseOpen(), c.projectLeft);
        if (c.projectLeft) {
            EXPECT_EQ(App().GetOffLineRoot()->GetChildren().size(), 1u);
        }
        // The clean-up closes what the test left, unsaved, without a question to the operator.
        std::ostringstream cleanup;
        EXPECT_TRUE(test->Cleanup(cleanup)) << cleanup.str();
        EXPECT_FALSE(App().IsDatabaseOpen());
        ZRTestEx::DestroyInstance();
        m_pApp->ExitInstance();
        m_pApp.reset();
        fs::current_path(Work());
    }
}

// The names of the unattended run: ';' between them, blanks kept.
TEST(SelfTestAutoRun, NamesSplitAtSemicolonsKeepingBlanks) {
    EXPECT_EQ(ZRTestAutoRun::SplitNames("Verify Help;Fenwa Verify Copy Paste ;;Start Old DB"),
              (std::vector<std::string>{"Verify Help", "Fenwa Verify Copy Paste ", "Start Old DB"}));
    EXPECT_TRUE(ZRTestAutoRun::SplitNames("").empty());
}

} // namespace unit_SelfTestRunnerTest
