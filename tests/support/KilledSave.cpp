#include "support/KilledSave.h"

#include "platform/core/FileSave.h"

#include <cerrno>
#include <csignal>
#include <exception>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

std::string SaveInChild(const std::function<void()>& save, int killAt, const OtherUser* user) {
    int channel[2];
    if (::pipe(channel) != 0)
        return "no pipe to the child";
    const pid_t pid = ::fork();
    if (pid < 0)
        return "no child";
    if (pid == 0) {
        ::close(channel[0]);
        std::string result;
        if (user && (::setgroups(user->groups.size(), user->groups.data()) != 0 || ::setgid(user->gid) != 0 ||
                     ::setuid(user->uid) != 0)) {
            result = "the child cannot take the user's ids";
        } else {
            int steps = 0;
            if (killAt > 0)
                platform::core::SetSaveStepHook([&] {
                    if (++steps == killAt)
                        ::kill(::getpid(), SIGKILL);
                });
            try {
                save();
            } catch (const std::exception& e) {
                result = std::string("threw: ") + e.what();
            } catch (...) {
                result = "threw";
            }
        }
        (void)!::write(channel[1], result.data(), result.size());
        // No exit handlers: they belong to the parent's test run.
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            result.append(buffer, static_cast<size_t>(n));
        else if (errno != EINTR)
            break;
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return kKilled;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        result += " (the child died)";
    return result;
}
