// A project built with the stand-in cross toolchain: the steps and their argument vectors, the
// program stored back, a failing source, a tool that cannot start, the Output window and its
// double click, and windows that stay alive while a tool runs.
#include "quorvance/merrix/programming/ZRProjectBuild.h"

#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "platform/core/FileSystem.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/programming/ZRFile.h"
#include "quorvance/merrix/programming/ZRFolder.h"
#include "quorvance/merrix/programming/ZRProgram.h"
#include "quorvance/merrix/programming/ZRProjectBuilder.h"
#include "quorvance/shell/ZROutputView.h"
#include "quorvance/shell/ZRProgramEditorHooks.h"
#include "support/ModalScript.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/model/ProjectDb.h"
#include "support/toolchain/StandInInstall.h"
#include "support/ui/UiTestApp.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace unit_ZRProjectBuildTest {

namespace {

using Args = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

// Binary mode keeps line ends as they were written. A file that cannot be opened gives an empty
// string.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The argument vectors the stand-in tools were started with, in order, each led by the tool's name.
std::vector<Args> ToolRuns(const std::string& dir) {
    // The log holds one argument per line and "--" after each run, so an argument with spaces
    // stays whole. Each "--" opens a new run: "zrld", "-r", "--" gives one filled run and one
    // empty one.
    std::vector<Args> runs(1);
    std::istringstream log(ReadText(dir + "/tools.log"));
    for (std::string line; std::getline(log, line);) {
        if (line == "--")
            runs.emplace_back();
        else
            runs.back().push_back(line);
    }
    // Drops the run opened by the last "--", which nothing filled. With no log at all it drops the
    // initial run, and the result is empty.
    runs.pop_back();
    return runs;
}

// A project's node whose file nodes have an editor open: saving writes what the editor holds.
class EditingNode : public ZRNodeMgr {
public:
    EditingNode(ZRObject* project, std::function<void()> save)
        : ZRNodeMgr(nullptr, project, nullptr), m_Save(std::move(save)) {}
    void Initialize() override {}
    // Hands the save to the test's callback and reports success whatever the callback did.
    bool DoSave() override {
        m_Save();
        return true;
    }

private:
    std::function<void()> m_Save;
};

class ProjectBuild : public ::testing::Test {
protected:
    // Name and extension are set before Create; together they give the directory PROJ.prj, under
    // which the tests look for the stored program.
    ProjectBuild() {
        project = std::make_unique<ZRFolder>();
        project->SetClass(merrix::kProjectType);
        project->SetExtension("prj");
        project->Init();
        project->GetName().SetValue("PROJ");
        project->Create(&db.device);
        // Compiler "2.x" selects the tools in gcc_2_x, and firmware "1.2.x" selects Include_1_2_x
        // and Lib_1_2_x: dots become underscores in the directory names.
        settings = {install.Dir(), "", "2.x", "1.2.x", "PROJ.exe"};
    }

    // The contents are filled in before AddChild, whose true stores the file at once. The project
    // owns the file; the returned pointer is valid only as long as the project keeps it.
    ZRFile* AddFile(int32_t type, const std::string& name, const std::string& text) {
        auto file = std::make_unique<ZRFile>();
        file->SetClass(type);
        file->Init();
        file->GetName().SetValue(name);
        file->GetContents() = Bytes(text.begin(), text.end());
        ZRFile* kept = file.get();
        project->AddChild(std::move(file), true);
        return kept;
    }

    // The working directory is noted before Run so that a test can inspect it after a failed build
    // too. Text is appended to output, so a test that builds twice clears it in between.
    bool Build() {
        ZRProjectBuild build(*project, settings, [this](const std::string& t) { output += t; });
        workDir = build.GetWorkingDir();
        return build.Run();
    }

    // Picks the programs out from among the sources and headers. A build removes or replaces the
    // previous program, so pointers from here must not be used after another build.
    std::vector<ZRProgram*> Programs() const {
        std::vector<ZRProgram*> found;
        for (ZRObject* child : project->GetChildren())
            if (auto* p = dynamic_cast<ZRProgram*>(child))
                found.push_back(p);
        return found;
    }

    StandInInstall install;
    ProjectDb db;
    // Declared after db, so it is destroyed first, while the device it was created on still
    // exists.
    std::unique_ptr<ZRFolder> project;
    ZRProjectBuild::Settings settings;
    std::string output;
    std::string workDir;
};

} // namespace

TEST_F(ProjectBuild, RunsTheFourToolsWithTheirArgumentVectorsAndStoresTheProgram) {
    // The space in the library's name shows that the name reaches the linker as one argument. The
    // file must exist, since the build asks about a listed library that is missing.
    install.Write("Lib_1_2_x/extra lib.a", "x");
    install.Write("Lib_1_2_x/Libs.dat", "extra lib.a\n");
    // The quotes group the second option and are removed: the tool receives -DB=two words as a
    // single argument.
    settings.compileOptions = "-DA=1 \"-DB=two words\"";
    AddFile(merrix::kSourceFileType, "MAIN.c", "int main;");
    // Placed between the two sources to show that a header gets no compile step of its own.
    AddFile(merrix::kHeaderFileType, "DEFS.h", "#define X");
    AddFile(merrix::kSourceFileType, "Util.C", "int util;");

    ASSERT_TRUE(Build());
    // The build's own messages end in a carriage return and line feed, while tool output is passed
    // on with its plain line feed.
    EXPECT_EQ(output, "Compiling MAIN.c...\r\nCompiling Util.C...\r\n"
                      "Linking for target firmware version 1.2.x...\r\nlinked PROJ.exe\n"
                      "Build completed successfully!\r\n");

    const std::string inc = install.File("Include_1_2_x");
    const std::string lib = install.File("Lib_1_2_x");
    const Args defines{"-D__GNUC__=2", "-D__GNUC_MINOR__=93", "-Wall",  "-D_TMS320C3x",
                       "-D_C3x",       "-D_TMS320C32",        "-D_C32", "-U_REGPARM",
                       "-D_BIGMODEL"};
    // Gives the expected preprocessor call: include directory, the project's own options, the
    // fixed defines, then source and result.
    auto preprocess = [&](const std::string& source, const std::string& i) {
        Args a{"zrcpp", "-I", inc, "-DA=1", "-DB=two words"};
        a.insert(a.end(), defines.begin(), defines.end());
        a.insert(a.end(), {source, i});
        return a;
    };
    const std::vector<Args> runs = ToolRuns(workDir);
    // Each source passes through preprocessor, compiler and assembler before the next one starts,
    // and the linker runs once at the end. Its objects come in source order, followed by Motion.a
    // and then the listed libraries.
    EXPECT_EQ(runs, (std::vector<Args>{
                        preprocess("MAIN.c", "MAIN.i"),
                        {"zrcc1", "MAIN.i", "-quiet", "-dumpbase", "MAIN.c", "-m32", "-mmemparm", "-Wall",
                         "-Werror", "-o", "MAIN.s"},
                        {"zras", "-m40", "-m32", "-p", "-b", "-o", "MAIN.o", "MAIN.s"},
                        preprocess("Util.C", "Util.i"),
                        {"zrcc1", "Util.i", "-quiet", "-dumpbase", "Util.C", "-m32", "-mmemparm", "-Wall",
                         "-Werror", "-o", "Util.s"},
                        {"zras", "-m40", "-m32", "-p", "-b", "-o", "Util.o", "Util.s"},
                        {"zrld", "-r", "-o", "PROJ.exe", "MAIN.o", "Util.o", lib + "/Motion.a",
                         lib + "/extra lib.a"},
                    }));

    // The header went to the working directory with the sources; the intermediate files stay.
    EXPECT_EQ(ReadText(workDir + "/DEFS.h"), "#define X\n");
    for (const char* kept : {"MAIN.i", "MAIN.s", "MAIN.o", "Util.i", "Util.s", "Util.o"})
        EXPECT_TRUE(std::filesystem::exists(workDir + "/" + kept)) << kept;

    const std::vector<ZRProgram*> programs = Programs();
    ASSERT_EQ(programs.size(), 1u);
    EXPECT_EQ(programs[0]->GetName().GetValue(), "PROJ.exe");
    // The program must hold the linker's result byte for byte. The LIB text searched for below
    // shows that the listed library took part in the link.
    const std::string built = ReadText(workDir + "/PROJ.exe");
    EXPECT_EQ(std::string(programs[0]->GetContents().begin(), programs[0]->GetContents().end()), built);
    EXPECT_NE(built.find("LIB extra lib.a"), std::string::npos);
    EXPECT_TRUE(db.db->FileExists("PROJ.prj/PROJ.exe"));

    // A second build replaces the program rather than adding one.
    output.clear();
    ASSERT_TRUE(Build());
    EXPECT_EQ(Programs().size(), 1u);
}

TEST_F(ProjectBuild, TheOlderCompilerLinksTheMotionObjectAndReadsNoLibraryList) {
    settings.compiler = "1.x";
    // Read, this list would ask about its missing library.
    install.Write("Lib_1_2_x/Libs.dat", "missing.a\n");
    // Nothing is scripted, because this build is meant to ask nothing.
    ModalScript none;
    ASSERT_TRUE(Build());
    // The project has no sources, so the linker is the only tool to run. The library directory
    // follows the firmware version and is unchanged by the other compiler.
    EXPECT_EQ(ToolRuns(workDir),
              (std::vector<Args>{{"zrld", "-r", "-o", "PROJ.exe", install.File("Lib_1_2_x") + "/motion.o"}}));
}

TEST_F(ProjectBuild, AFailingSourceStopsTheBuildButNotTheOtherSources) {
    AddFile(merrix::kSourceFileType, "GOOD.c", "int ok;");
    // This first build leaves a program behind, so that the failing build has one to remove.
    ASSERT_TRUE(Build());
    ASSERT_EQ(Programs().size(), 1u);

    // The faulty text is on the third line, which gives the 3 in the expected message.
    AddFile(merrix::kSourceFileType, "BAD.c", "int a;\nint b;\nSTANDIN_ERROR here\n");
    AddFile(merrix::kSourceFileType, "LAST.c", "int c;");
    output.clear();
    EXPECT_FALSE(Build());
    // There is no linking message: once a source has failed, the remaining ones are compiled but
    // the linker is not run.
    EXPECT_EQ(output, "Compiling GOOD.c...\r\nCompiling BAD.c...\r\nBAD.c:3: error: STANDIN_ERROR here\n"
                      "Compiling LAST.c...\r\nBuild failed.\r\n");
    // The previous program went too: a failed build leaves none.
    EXPECT_TRUE(Programs().empty());
    EXPECT_FALSE(db.db->FileExists("PROJ.prj/PROJ.exe"));
    EXPECT_TRUE(std::filesystem::exists(workDir + "/LAST.o"));
}

TEST_F(ProjectBuild, AToolThatCannotStartIsShownWithItsReason) {
    AddFile(merrix::kSourceFileType, "A.c", "int a;");
    AddFile(merrix::kSourceFileType, "B.c", "int b;");
    // The preprocessor is the first tool each source needs, so the build stops at A.c before
    // anything has been produced.
    const std::string tool = install.File("gcc_2_x/zrcpp.exe");
    std::filesystem::remove(tool);
    ModalScript modals;
    modals.ExpectMessage("Build Process creation failed with error code: \n" + tool +
                             ": No such file or directory (error #2)",
                         1);
    EXPECT_FALSE(Build());
    // The other sources are not tried once a tool cannot start.
    EXPECT_EQ(output, "Compiling A.c...\r\nBuild failed.\r\n");
    EXPECT_TRUE(Programs().empty());
}

TEST_F(ProjectBuild, AWindowsLinkerRunsThroughWineOrFailsTheBuildWithAClearMessage) {
    namespace fs = std::filesystem;
    // The linker becomes a Windows program; the "wine" of this test runs the stand-in kept beside it.
    const std::string linker = install.File("gcc_2_x/zrld.exe");
    // The working linker stays beside its replacement as zrld.exe.elf, where the script below
    // finds it.
    fs::rename(linker, linker + ".elf");
    // The two letters MZ that open a Windows executable are enough for the build to treat the file
    // as one. The temporary stream closes at the end of the statement, so the file is complete
    // before the build reads it.
    std::ofstream(linker, std::ios::binary) << "MZ";
    TempDir bin;
    // Called as "wine zrld.exe -r ...", the script takes the first argument as the tool, shifts it
    // away and runs zrld.exe.elf with the rest. The quoted "$@" keeps arguments with spaces whole.
    std::ofstream(bin.File("wine")) << "#!/bin/sh\ntool=\"$1\"\nshift\nexec \"$tool.elf\" \"$@\"\n";
    fs::permissions(bin.File("wine"), fs::perms::owner_all);

    {
        // With this search path no wine can be found, even on a machine that has one. The old path
        // returns at the end of the block.
        ScopedEnv path("PATH", "/nonexistent");
        ModalScript modals;
        modals.ExpectMessage(linker + " is a Windows program, and wine, which runs it, is not installed.", 1);
        EXPECT_FALSE(Build());
        // The comparison is exact: on this path the last message has neither full stop nor line
        // end.
        EXPECT_EQ(output, "Linking for target firmware version 1.2.x...\r\nBuild failed");
        EXPECT_TRUE(Programs().empty());
    }
    // The test's directory comes first, so its wine is taken before an installed one.
    ScopedEnv path("PATH", bin.Path().string() + ":/usr/bin:/bin");
    output.clear();
    EXPECT_TRUE(Build());
    EXPECT_EQ(
        output,
        "Linking for target firmware version 1.2.x...\r\nlinked PROJ.exe\nBuild completed successfully!\r\n");
    EXPECT_EQ(Programs().size(), 1u);
}

TEST_F(ProjectBuild, AProgramFileMissingAfterTheLinkFailsTheBuild) {
    // A linker that exits with 0 but writes nothing.
    const std::string linker = install.File("gcc_2_x/zrld.exe");
    // The old linker has to go first, since copy_file without options fails when the target
    // already exists.
    std::filesystem::remove(linker);
    std::filesystem::copy_file("/bin/true", linker);
    EXPECT_FALSE(Build());
    // An exit code of 0 is not enough: the build also fails when the linked file is not there.
    EXPECT_EQ(output, "Linking for target firmware version 1.2.x...\r\nBuild failed.\r\n");
    EXPECT_TRUE(Programs().empty());
}

TEST_F(ProjectBuild, TheOutputWindowStreamsAndItsDoubleClickOpensTheSourceLine) {
    struct Opened {
        ZRObject* file = nullptr;
        int line = 0;
    };
    // Static so that the hook below can reach it without a capture. It outlives the test for that
    // reason, hence the reset on the next line.
    static Opened opened;
    opened = {};
    // The program's own hooks come back afterwards: later tests open real editors.
    const ZRProgramEditorHooks previous = ZRGetProgramEditorHooks();
    ZRProgramEditorHooks hooks;
    hooks.openSourceAt = [](ZRObject& file, ZRNodeMgr*, int line) {
        opened = {&file, line};
        return true;
    };
    ZRSetProgramEditorHooks(hooks);

    ZRFile* bad = AddFile(merrix::kSourceFileType, "Bad.c", "int a;\n");
    // The error is in the editor only until the build saves it.
    auto node = std::make_unique<EditingNode>(project.get(), [bad] {
        const std::string edited = "int a;\nSTANDIN_ERROR\n";
        bad->GetContents().assign(edited.begin(), edited.end());
        bad->SaveAll();
    });
    // The tool waits for a file that only a timer of this test makes, so the build can only end
    // well when events are handled while the tool runs.
    AddFile(merrix::kSourceFileType, "Wait.c", "STANDIN_WAIT go\n");
    ZROutputView view;
    // Missing from the text expected after the build, which shows that a build empties the window
    // first.
    view.AppendText("old output\n");
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // Only the third tick makes the file, so the build has to let the timer fire repeatedly
        // while the tool is waiting.
        if (++ticks == 3)
            std::ofstream(ProjectBuild::workDir + "/go") << "";
    });
    // This object is never run; it only tells the directory, which the timer needs before the
    // builder starts. The same project and settings lead to the same directory.
    workDir = ZRProjectBuild(*project, settings, {}).GetWorkingDir();
    timer.start(1);
    // The result is false because of Bad.c alone; Wait.c is still compiled to its end.
    EXPECT_FALSE(ZRProjectBuilder::Build(*project, node.get(), settings, &view));
    timer.stop();
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(view.GetText(), "Compiling Bad.c...\nBad.c:2: error: STANDIN_ERROR\nCompiling Wait.c...\n"
                              "waiting for go\nwaited for go\nBuild failed.\n");
    EXPECT_EQ(ZRProjectBuilder::GetLatestProject(), project.get());

    // File names are matched without regard to case: BAD.C finds Bad.c, and the 2 after the colon
    // becomes the line to open.
    EXPECT_TRUE(view.GoToSourceLine("BAD.C:2: error: STANDIN_ERROR"));
    EXPECT_EQ(opened.file, bad);
    EXPECT_EQ(opened.line, 2);
    opened = {};
    // A line of the right form gives true even when the project has no such file; the hook is then
    // not called.
    EXPECT_TRUE(view.GoToSourceLine("Other.c:7: error"));
    EXPECT_EQ(opened.file, nullptr);

    // Once the project has gone, a double click finds nothing to open.
    node.reset();
    project.reset();
    EXPECT_EQ(ZRProjectBuilder::GetLatestProject(), nullptr);
    EXPECT_FALSE(ZRProjectBuilder::GoToSourceLine("Bad.c", 2));
    ZRSetProgramEditorHooks(previous);
}

} // namespace unit_ZRProjectBuildTest
