// The prompts of the Merrix nodes' commands.
#pragma once

#include "platform/ui/CommandPrompt.h"
#include "quorvance/merrix/MerrixCommands.h"

// Pairs command ids with their prompt texts; in the two move entries a newline parts the sentence
// from a short label.
inline constexpr platform::ui::CommandPrompt kMerrixPrompts[] = {
    {ID_MERRIX_MOVE_START, "Apply the move profile and start\nStart Move"},
    {ID_MERRIX_MOVE_RESET, "Reset the drive's move function\nReset Move"},
    {ID_LOAD_CAM_TABLE, "Load the currently selected cam file into drive memory"},
};
