// The prompts of the on-line commands.
#pragma once

#include "platform/ui/CommandPrompt.h"
#include "quorvance/online/OnlineCommands.h"

inline constexpr platform::ui::CommandPrompt kOnlinePrompts[] = {
    {ID_RESCAN, "Rescan the serial port for attached devices"},
    {ID_DISABLE_ALL, "Disable all connected drives\nDisable All"},
};
