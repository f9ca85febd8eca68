#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform::core {

// A program started with an argument vector (never through a shell) and waited for. Its standard
// output and error arrive through one pipe, handed on as they come, as model text (a character the
// system's text splits between two reads is handed on whole); standard input is empty.
class Process {
public:
    // A piece of output, as read (not split at lines), in model text.
    using OutputHandler = std::function<void(const std::string& text)>;
    // Called while the program runs and has printed nothing for a short while.
    using WaitHandler = std::function<void()>;

    // program: the program's path; arguments: one element per argument, the program's name not
    // among them; directory: the program's current directory (empty: this process's). Names are
    // model text (code page 1252). Answers the exit code (128 + the signal for a killed program).
    // SystemError (errno and its text) when the program cannot be started.
    static int Run(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& directory, const OutputHandler& output, const WaitHandler& wait = {});

    // The first executable file of that name in the directories of PATH; empty when there is none.
    static std::string FindInPath(const std::string& name);
};

} // namespace platform::core
