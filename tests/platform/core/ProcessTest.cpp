/*
 * Starts real programs through Process and checks what reaches them and what comes back:
 * arguments, directory, output, exit code and start errors. Output arrives piece by piece through
 * a handler, which RunProgram simply collects. Two tests let the handler create a file that the
 * program waits for, so they pass only if output is handed on while the program runs.
 */
#include "platform/core/Process.h"
#include "platform/core/FileSystem.h"
#include "platform/core/SystemError.h"

#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <stdexcept>

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace unit_ProcessTest {

using platform::core::Process;
using platform::core::SystemError;

namespace {
struct Captured {
    std::string text;
    // No exit code a program can give, so it cannot be mistaken for a result.
    int exitCode = -1;
};

Captured RunProgram(const std::string& program, const std::vector<std::string>& args,
                    const std::string& dir = {}) {
    Captured c;
    c.exitCode = Process::Run(program, args, dir, [&c](const std::string& t) { c.text += t; });
    return c;
}
} // namespace

TEST(Process, PassesEveryArgumentWholeWithoutAShell) {
    // The printf program repeats its format for each remaining argument, so every argument gets a
    // line of its own. The empty one at the end gives the empty last line, and $HOME or the star
    // would be changed if a shell came between.
    const std::vector<std::string> args{"%s\n", "two words", "$HOME", "a;b", "\"quoted\"", "*", ""};
    Captured c = RunProgram("/usr/bin/printf", args);
    EXPECT_EQ(c.exitCode, 0);
    EXPECT_EQ(c.text, "two words\n$HOME\na;b\n\"quoted\"\n*\n\n");
}

TEST(Process, RunsInTheGivenDirectoryAndAnswersTheExitCode) {
    TempDir tmp;
    // The byte E4 is ä in the model's form, so the directory name has to be converted both on the
    // way in and in the output of pwd.
    const std::string dir = tmp.File("with blank \xE4");
    platform::core::FileSystem::MakeDirectories(dir);
    // The word oops goes to the error stream and is still expected in the same text.
    Captured c = RunProgram("/bin/sh", {"-c", "pwd; echo oops >&2; exit 3"}, dir);
    EXPECT_EQ(c.exitCode, 3);
    // The system's name comes back as the model names it.
    EXPECT_EQ(c.text, dir + "\noops\n");
}

TEST(Process, HandsOutputOnWhileTheProgramStillRuns) {
    TempDir tmp;
    // The program prints its second line only after the handler has seen the first; a runner that
    // gave the output at the end would leave it waiting until it gives up.
    const std::string script = "echo first; i=0; while [ ! -e go ] && [ $i -lt 2000 ]; do sleep 0.01; "
                               "i=$((i+1)); done; [ -e go ] && echo second";
    std::string text;
    // The wait ends after 2000 rounds of 0.01 seconds, at least 20 seconds, and the program then
    // exits with a failure instead of hanging.
    int code = Process::Run("/bin/sh", {"-c", script}, tmp.Path().string(), [&](const std::string& t) {
        text += t;
        if (text.find("first") != std::string::npos)
            std::ofstream(tmp.File("go")) << "";
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(text, "first\nsecond\n");
}

// The program prints "ý" in two writes, its first byte before the handler lets it go on: the
// character reaches the handler whole, in model text, after what came before it.
TEST(Process, HandsOnACharacterSplitBetweenTwoReadsWhole) {
    TempDir tmp;
    // The octal bytes 303 and 275 are C3 BD, the UTF-8 form of ý, which is FD in the model's code
    // page.
    const std::string script = "printf 'm\\303'; i=0; while [ ! -e go ] && [ $i -lt 2000 ]; do sleep 0.01; "
                               "i=$((i+1)); done; [ -e go ] && printf '\\275f.c:2: error\\n'";
    std::vector<std::string> pieces;
    int code = Process::Run("/bin/sh", {"-c", script}, tmp.Path().string(), [&](const std::string& t) {
        pieces.push_back(t);
        std::ofstream(tmp.File("go")) << "";
    });
    EXPECT_EQ(code, 0);
    // The first piece is only m, because the lone byte C3 is held back until its second half
    // arrives.
    EXPECT_EQ(pieces, (std::vector<std::string>{"m", "\xFD"
                                                     "f.c:2: error\n"}));
}

TEST(Process, AProgramWhoseOutputIsRefusedDoesNotRunOn) {
    TempDir tmp;
    // The shell writes its own process number, and exec keeps that number for sleep, so the file
    // names the program that must be gone.
    EXPECT_THROW(Process::Run("/bin/sh", {"-c", "echo $$ > pid; echo ready; exec sleep 60"},
                              tmp.Path().string(),
                              [](const std::string&) { throw std::runtime_error("stop"); }),
                 std::runtime_error);
    int pid = 0;
    std::ifstream(tmp.File("pid")) >> pid;
    ASSERT_GT(pid, 0);
    // Signal 0 only asks whether the process exists. One that has ended but was not waited for
    // would still be found, so ESRCH also shows that Run has collected it.
    EXPECT_NE(::kill(pid, 0), 0) << "the program still runs";
    EXPECT_EQ(errno, ESRCH);
}

TEST(Process, AProgramThatCannotStartIsAnErrorWithItsReason) {
    TempDir tmp;
    std::ofstream(tmp.File("plain")) << "not a program";
    // The file plain exists but has no execute permission, hence EACCES. A missing working
    // directory is reported like a missing program.
    struct Case {
        std::string program;
        std::string dir;
        int code;
    } cases[] = {
        {tmp.File("missing"), {}, ENOENT},
        {tmp.File("plain"), {}, EACCES},
        {"/bin/true", tmp.File("no such dir"), ENOENT},
    };
    for (const Case& c : cases) {
        try {
            RunProgram(c.program, {}, c.dir);
            ADD_FAILURE() << c.program << " started";
        } catch (const SystemError& e) {
            EXPECT_EQ(e.Code(), c.code) << c.program;
            EXPECT_EQ(e.what(), platform::core::ErrnoText(c.code));
        }
    }
}

TEST(Process, FindsProgramsOnThePath) {
    TempDir tmp;
    const std::string tool = tmp.File("tool");
    std::ofstream(tool) << "#!/bin/sh\n";
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    std::ofstream(tmp.File("data")) << "";
    // The first folder does not exist and must not stop the search.
    ScopedEnv path("PATH", "/nonexistent:" + tmp.Path().string());
    EXPECT_EQ(Process::FindInPath("tool"), tool);
    // The file data is on the path but not executable, so it does not count as a program.
    EXPECT_EQ(Process::FindInPath("data"), "");
    EXPECT_EQ(Process::FindInPath("absent"), "");
}

} // namespace unit_ProcessTest
