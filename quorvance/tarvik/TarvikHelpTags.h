#pragma once

#include "quorvance/shell/ZRHelpTags.h"

#include <span>

// The help pages of Tarvik drives: the drive, its blocks, windows and commands.
std::span<const ZRHelpTag> TarvikHelpTags();
// What the shared drive commands do on these drives.
std::span<const ZRCommandHelp> TarvikCommandHelp();
