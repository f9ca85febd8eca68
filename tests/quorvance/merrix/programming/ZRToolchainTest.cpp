// The cross toolchain's argument lists, the "Compile Options" split, the library list and how a
// Windows tool is started.
#include "quorvance/merrix/programming/ZRToolchain.h"

#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRLongOptions.h"
#include "quorvance/merrix/programming/ZRProject.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "support/ModalScript.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace unit_ZRToolchainTest {

using Args = std::vector<std::string>;

// The split is not a shell's. Blanks and tabs part the arguments, and a double quote may open
// anywhere in a word to hold blanks together, then is dropped: -DNAME="a b"c gives the single
// argument -DNAME=a bc. An empty pair of quotes still makes an argument, and a quote left open
// runs to the end of the text. Semicolons, $HOME and * pass through as plain characters.
TEST(ZRToolchain, SplitsCompileOptionsByAFixedRule) {
    const struct {
        std::string options;
        Args args;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"-O2", {"-O2"}},
        {"  -O2\t-DX=1  ", {"-O2", "-DX=1"}},
        {"-I \"/my dir/inc\" -DY", {"-I", "/my dir/inc", "-DY"}},
        {"-DNAME=\"a b\"c", {"-DNAME=a bc"}},
        {"\"\" -DZ", {"", "-DZ"}},
        {"-D\"open to end", {"-Dopen to end"}},
        {"a;b $HOME *", {"a;b", "$HOME", "*"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZRToolchain::SplitOptions(c.options), c.args) << c.options;
}

TEST(ZRToolchain, ComposesEachStepsArgumentList) {
    // The blank in the install directory shows that paths stay whole, without quoting. Dots in the
    // versions become underscores in directory names, so 2.x leads to gcc_2_x and 1.2.x to
    // Include_1_2_x and Lib_1_2_x.
    ZRToolchain two("/opt/q dir", "2.x", "1.2.x");
    EXPECT_EQ(two.Preprocessor(), "/opt/q dir/gcc_2_x/zrcpp.exe");
    EXPECT_EQ(two.Compiler(), "/opt/q dir/gcc_2_x/zrcc1.exe");
    EXPECT_EQ(two.Assembler(), "/opt/q dir/gcc_2_x/zras.exe");
    EXPECT_EQ(two.Linker(), "/opt/q dir/gcc_2_x/zrld.exe");
    const Args defines{"-D__GNUC__=2", "-D__GNUC_MINOR__=93", "-Wall",  "-D_TMS320C3x",
                       "-D_C3x",       "-D_TMS320C32",        "-D_C32", "-U_REGPARM",
                       "-D_BIGMODEL"};
    // Builds the expected list in the order the tool gets it: include directory, the user's
    // options, the fixed defines, then source and output. The vectors are compared element by
    // element, so a changed order fails as a missing argument would.
    auto preprocess = [&](Args options, Args tail) {
        Args all{"-I", "/opt/q dir/Include_1_2_x"};
        all.insert(all.end(), options.begin(), options.end());
        all.insert(all.end(), defines.begin(), defines.end());
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    // The 1.x compiler links motion.o instead of Motion.a and leaves out the libraries handed to
    // it, which the "ignored" entry below shows.
    ZRToolchain one("/opt/q dir", "1.x", "1.3.x");
    const struct {
        Args got;
        Args want;
    } cases[] = {
        {two.PreprocessArguments("Main.c", ""), preprocess({}, {"Main.c", "Main.i"})},
        {two.PreprocessArguments("Up.C", "-O2 \"-DP=a b\""),
         preprocess({"-O2", "-DP=a b"}, {"Up.C", "Up.i"})},
        {two.CompileArguments("Up.C"),
         {"Up.i", "-quiet", "-dumpbase", "Up.C", "-m32", "-mmemparm", "-Wall", "-Werror", "-o", "Up.s"}},
        {two.AssembleArguments("Main.c"), {"-m40", "-m32", "-p", "-b", "-o", "Main.o", "Main.s"}},
        {two.LinkArguments("P.exe", {"A.o", "B.o"}, {"/opt/q dir/Lib_1_2_x/x.lib"}),
         {"-r", "-o", "P.exe", "A.o", "B.o", "/opt/q dir/Lib_1_2_x/Motion.a", "/opt/q dir/Lib_1_2_x/x.lib"}},
        {two.LinkArguments("P.exe", {}, {}), {"-r", "-o", "P.exe", "/opt/q dir/Lib_1_2_x/Motion.a"}},
        {one.LinkArguments("P.exe", {"A.o"}, {"ignored"}),
         {"-r", "-o", "P.exe", "A.o", "/opt/q dir/Lib_1_3_x/motion.o"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
    EXPECT_TRUE(two.TakesLibraryList());
    EXPECT_FALSE(one.TakesLibraryList());
    EXPECT_EQ(one.ToolDir(), "/opt/q dir/gcc_1_x");
    // The key keeps the case of the version, and so does the test for a library list: 2.X is not
    // taken for 2.x and gets no list.
    EXPECT_EQ(ZRToolchain("/i", "2.X", "1.2.x").GetCompilerKey(), "2_X");
    EXPECT_FALSE(ZRToolchain("/i", "2.X", "1.2.x").TakesLibraryList());
}

TEST(ZRToolchain, ReadsTheLibraryListWithItsMessages) {
    TempDir tmp;
    const std::string install = tmp.Path().string();
    const std::string lib = install + "/Lib_1_2_x";
    ZRToolchain tools(install, "2.x", "1.2.x");
    std::filesystem::create_directories(lib);
    // No list: no libraries and no message.
    EXPECT_TRUE(tools.ReadLibraries().empty());

    // Empty files will do here: both names come back from ReadLibraries although neither file
    // holds a library.
    std::ofstream(lib + "/a.lib") << "";
    std::ofstream(lib + "/b lib.a") << "";
    // The list mixes both line endings, has an empty line and a name with a blank in it. The
    // carriage return must not stay in the name, the empty line must bring no message, and the
    // missing entry must not stop the one after it from being read.
    std::ofstream(lib + "/Libs.dat") << "a.lib\r\n\r\nmissing.lib\nb lib.a\n";
    {
        ModalScript modals;
        modals.ExpectMessage("Library " + lib + "/missing.lib specified in Libs.dat is not valid.", 1);
        EXPECT_EQ(tools.ReadLibraries(), (Args{lib + "/a.lib", lib + "/b lib.a"}));
    }
    // A directory takes the place of the list, so the path exists but cannot be read as a file.
    // That is reported, unlike an absent list, which is silent.
    std::filesystem::remove(lib + "/Libs.dat");
    std::filesystem::create_directories(lib + "/Libs.dat");
    ModalScript modals;
    modals.ExpectMessage("Failed to open Libs.dat.", 1);
    EXPECT_TRUE(tools.ReadLibraries().empty());
}

TEST(ZRToolchain, AWindowsToolRunsThroughWineOrIsAClearError) {
    TempDir tmp;
    const std::string native = tmp.File("native.exe");
    const std::string windows = tmp.File("win tool.exe");
    // The first bytes tell the two programs apart, as both names end in .exe. The literal is split
    // because E is a hexadecimal digit and would otherwise be read as part of the \x7f escape.
    std::ofstream(native) << "\x7f"
                             "ELF";
    std::ofstream(windows) << "MZ\x90";
    const std::string bin = tmp.File("bin");
    std::filesystem::create_directories(bin);

    // With PATH cut down to the still empty bin, a wine installed on the test machine cannot be
    // found.
    ScopedEnv path("PATH", bin);
    ZRToolchain::Command direct = ZRToolchain::MakeCommand(native, {"-o", "x"});
    EXPECT_EQ(direct.program, native);
    EXPECT_EQ(direct.arguments, (Args{"-o", "x"}));
    try {
        ZRToolchain::MakeCommand(windows, {"-o", "x"});
        ADD_FAILURE() << "no error without wine";
    } catch (const ZRError& e) {
        EXPECT_EQ(e.GetMessage(),
                  windows + " is a Windows program, and wine, which runs it, is not installed.");
    }

    // The stub gets execute permission because a file written through a stream has none, and a
    // program looked up on PATH needs it.
    std::ofstream(bin + "/wine") << "#!/bin/sh\n";
    std::filesystem::permissions(bin + "/wine", std::filesystem::perms::owner_all);
    // The same call that failed above now succeeds, so the failed search for wine must not be
    // remembered. The tool's path becomes the first argument, still one argument despite its
    // blank.
    ZRToolchain::Command wine = ZRToolchain::MakeCommand(windows, {"-o", "x"});
    EXPECT_EQ(wine.program, bin + "/wine");
    EXPECT_EQ(wine.arguments, (Args{windows, "-o", "x"}));
}

TEST(ZRToolchain, TheShippedInstallDataOffersItsVersionsWithoutAMessage) {
    const char* shipped = std::getenv("QUORVANCE_INSTALL_DIR");
    ASSERT_NE(shipped, nullptr);
    ZRGlobalDataMgr* data = ZRGlobalDataMgr::Instance();
    // The manager is shared by the whole process, so its directory is put back at the end. The
    // checks in between are EXPECTs, which carry on after a failure and so still reach that line.
    const std::string previous = data->GetInstallDir();
    data->SetInstallDir(shipped);
    ModalScript none;
    ZRLongOptions options(nullptr, 4);
    ZRProject::LoadTargetVersions(options);
    std::vector<std::string> versions;
    for (int i = 0; i < options.GetCount(); ++i)
        versions.push_back(options.GetAsString(i));
    EXPECT_EQ(versions, (Args{"1.2.x", "1.3.x"}));
    for (const std::string& v : versions) {
        // The compiler stays 2.x, with which a 1.2.x toolchain reads the library list, as the
        // tests above show.
        ZRToolchain tools(shipped, "2.x", v);
        EXPECT_TRUE(std::filesystem::is_directory(tools.IncludeDir())) << v;
        EXPECT_TRUE(tools.ReadLibraries().empty()) << v;
    }
    data->SetInstallDir(previous);
}

} // namespace unit_ZRToolchainTest
