// A save that dies part way: runs it in a child process that is killed (SIGKILL) at a chosen step
// of a save written in place, as a crash or a kill -9 would stop the program there.
#pragma once

#include "support/OtherUser.h"

#include <functional>
#include <string>

inline constexpr char kKilled[] = "killed";

// Runs `save` in a child process, as `user` when one is given. With `killAt` above 0 the child dies
// at that step of a save written in place (platform::core::SetSaveStepHook). What came of it:
// kKilled, empty when the save ran to its end, else the text of what it threw.
std::string SaveInChild(const std::function<void()>& save, int killAt = 0, const OtherUser* user = nullptr);
