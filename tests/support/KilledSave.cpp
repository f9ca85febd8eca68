/*
 * Runs a save through RunInChild and has the child kill itself at the chosen step.
 */
#include "support/KilledSave.h"

#include "platform/core/FileSave.h"

#include <csignal>
#include <unistd.h>

std::string SaveInChild(const std::function<void()>& save, int killAt, const OtherUser* user) {
    bool killed = false;
    std::string result = RunInChild(
        user,
        [&] {
            int steps = 0;
            if (killAt > 0)
                platform::core::SetSaveStepHook([&] {
                    // SIGKILL cannot be caught, so no cleanup runs: killAt 3 dies on the hook's
                    // third call.
                    if (++steps == killAt)
                        ::kill(::getpid(), SIGKILL);
                });
            save();
            return std::string();
        },
        &killed);
    return killed ? kKilled : result;
}
