/*
 * Starts a child program with posix_spawn, streams its combined output to a callback and returns
 * its exit code; a second entry point searches PATH. Run builds the argument vector, ties both
 * output streams to one pipe and then alternates between reading that pipe and giving the wait
 * handler a turn until the pipe ends. Only then is the child reaped. Two small owner classes
 * release the spawn actions and the pipe descriptors on the way out, exceptions included.
 */
#include "platform/core/Process.h"

#include "platform/core/FileSystem.h"
#include "platform/core/SystemError.h"
#include "platform/core/Text.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform::core {

namespace {
// How long the output may stay quiet before the waiter gets a turn.
constexpr int kWaitSliceMs = 20;
constexpr size_t kReadBlock = 4096;

// Owns the action list, so it is destroyed also when Run throws. Copying is off because two owners
// would destroy one list twice.
class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&m_Actions); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&m_Actions); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    posix_spawn_file_actions_t* Get() { return &m_Actions; }

private:
    posix_spawn_file_actions_t m_Actions;
};

// Owns one descriptor, with -1 for none. Close resets the field, so the destructor cannot close
// the same number again after the system has given it to another file.
class PipeEnd {
public:
    explicit PipeEnd(int fd = -1) : m_Fd(fd) {}
    ~PipeEnd() { Close(); }
    PipeEnd(const PipeEnd&) = delete;
    PipeEnd& operator=(const PipeEnd&) = delete;
    int Get() const { return m_Fd; }
    void Close() {
        if (m_Fd >= 0)
            ::close(m_Fd);
        m_Fd = -1;
    }

private:
    int m_Fd;
};

// Reaps the child, trying again when a signal interrupts the wait. A normal exit gives the
// program's own code; SIGKILL (9) gives 128 + 9 = 137.
int WaitForExit(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            SystemError::ThrowErrno("waitpid");
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}
} // namespace

int Process::Run(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& directory, const OutputHandler& output, const WaitHandler& wait) {
    std::vector<std::string> argv{FileSystem::SystemName(program)};
    for (const std::string& a : arguments)
        argv.push_back(FileSystem::SystemName(a));
    // argv must be complete by now: these pointers lead into its strings, and a later push_back
    // could move them.
    std::vector<char*> pointers;
    for (std::string& a : argv)
        pointers.push_back(a.data());
    pointers.push_back(nullptr);

    int ends[2];
    // Close-on-exec keeps the two original descriptors out of the started program. The copies dup2
    // makes for its output do not carry the flag and stay open.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        SystemError::ThrowErrno("pipe");
    PipeEnd readEnd(ends[0]);
    PipeEnd writeEnd(ends[1]);

    SpawnActions actions;
    posix_spawn_file_actions_addopen(actions.Get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(actions.Get(), writeEnd.Get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(actions.Get(), writeEnd.Get(), STDERR_FILENO);
    const std::string dir = FileSystem::SystemName(directory);
    if (!dir.empty())
        posix_spawn_file_actions_addchdir_np(actions.Get(), dir.c_str());

    pid_t pid = 0;
    // posix_spawn reports a program that cannot be executed (and a directory that cannot be
    // entered) by its result, not by a child that exits.
    if (int code = ::posix_spawn(&pid, argv[0].c_str(), actions.Get(), nullptr, pointers.data(), environ))
        throw SystemError(code, ErrnoText(code));
    // Must happen before the loop: while this process holds a write end, read never reports the
    // end of output.
    writeEnd.Close();

    try {
        SystemTextDecoder decoder;
        std::string block(kReadBlock, '\0');
        for (;;) {
            pollfd p{readEnd.Get(), POLLIN, 0};
            int ready = ::poll(&p, 1, kWaitSliceMs);
            if (ready < 0 && errno != EINTR)
                break;
            // A timeout and an interrupted poll both count as a quiet slice, so a program silent
            // for one second gives the handler about 50 turns.
            if (ready <= 0) {
                if (wait)
                    wait();
                continue;
            }
            ssize_t n = ::read(readEnd.Get(), block.data(), block.size());
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            // End of output: every writer has gone (or the pipe failed; the program then sees a closed pipe).
            if (n <= 0)
                break;
            // Without a handler the pipe is still drained, or a talkative program would block once
            // it is full.
            if (!output)
                continue;
            const std::string text = decoder.Decode(std::string_view(block.data(), static_cast<size_t>(n)));
            if (!text.empty())
                output(text);
        }
        if (output)
            if (const std::string rest = decoder.Finish(); !rest.empty())
                output(rest);
    } catch (...) {
        // Nobody waits for the program any more: it must not run on unseen.
        ::kill(pid, SIGKILL);
        // Reaping after the kill leaves no zombie. An exception thrown by a handler therefore also
        // ends the program.
        WaitForExit(pid);
        throw;
    }
    // Comes before the wait: if the loop ended on an error, a program still writing into a full
    // pipe would block, and this call with it.
    readEnd.Close();
    return WaitForExit(pid);
}

// Splits PATH at its colons. For "/bin:" the first entry ends at 4, start becomes 5, which equals
// the size, and one last empty entry is visited before the loop ends.
std::string Process::FindInPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        // Empty entries, which a shell takes as the current directory, are passed over.
        if (!dir.empty()) {
            std::string candidate = dir + "/" + FileSystem::SystemName(name);
            if (::access(candidate.c_str(), X_OK) == 0) {
                std::string model;
                // A path that has no model text form cannot be returned, so the search goes on
                // with the next directory.
                if (FileSystem::ModelName(candidate, model))
                    return model;
            }
        }
        start = end + 1;
    }
    return {};
}

} // namespace platform::core
