/*
 * Runs work in a forked child and brings its text back through a pipe. The child takes the user's
 * ids first, if any are given; the parent collects the text, then the exit status. RunAs is the
 * same with a user required.
 */
#include "support/OtherUser.h"

#include <cerrno>
#include <csignal>
#include <exception>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

bool CanRunAsOtherUsers() {
    return ::geteuid() == 0;
}

std::string RunAs(const OtherUser& user, const std::function<std::string()>& work) {
    return RunInChild(&user, work);
}

std::string RunInChild(const OtherUser* user, const std::function<std::string()>& work, bool* killed) {
    int channel[2];
    if (::pipe(channel) != 0)
        return "no pipe to the child";
    const pid_t pid = ::fork();
    if (pid < 0)
        return "no child";
    if (pid == 0) {
        ::close(channel[0]);
        std::string result;
        // Groups and gid come before setuid, because a process that has given up root may no
        // longer change them.
        if (user && (::setgroups(user->groups.size(), user->groups.data()) != 0 || ::setgid(user->gid) != 0 ||
                     ::setuid(user->uid) != 0)) {
            result = "the child cannot take the user's ids";
        } else {
            try {
                result = work();
            } catch (const std::exception& e) {
                result = std::string("threw: ") + e.what();
            } catch (...) {
                result = "threw";
            }
        }
        for (size_t done = 0; done < result.size();) {
            ssize_t n = ::write(channel[1], result.data() + done, result.size() - done);
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        // No exit handlers: they belong to the parent's test run.
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string result;
    char buffer[4096];
    // Reads to the end before waitpid: a child with more text than the pipe holds would block in
    // write while the parent waited for it.
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            result.append(buffer, static_cast<size_t>(n));
        else if (errno != EINTR)
            break;
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (killed)
        *killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    // Marks a signal or nonzero exit even when the text is empty.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        result += " (the child died)";
    return result;
}
