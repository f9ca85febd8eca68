// The prompts of the commands that every node has, and of the frames' Locate.
#pragma once

#include "kitbase/ui/KitbaseIds.h"
#include "platform/ui/CommandPrompt.h"

inline constexpr platform::ui::CommandPrompt kKitbasePrompts[] = {
    {ID_PROPERTIES, "Display the property editing window"},
    {ID_ENABLE_DRIVE, "Enable/Disable the current drive"},
    {ID_LOCATE, "Locate the workspace item for the current window\nLocate"},
};
