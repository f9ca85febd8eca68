// The prompts of the node managers' commands that every node has.
#pragma once

#include "kitbase/ui/KitbaseIds.h"
#include "platform/ui/CommandPrompt.h"

inline constexpr platform::ui::CommandPrompt kKitbasePrompts[] = {
    {ID_PROPERTIES, "Display the property editing window"},
    {ID_ENABLE_DRIVE, "Enable/Disable the current drive"},
};
