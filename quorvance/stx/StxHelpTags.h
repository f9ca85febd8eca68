#pragma once

#include "quorvance/shell/ZRHelpTags.h"

#include <span>

// The help pages of The windows and commands Fenwa and Zelna drives share.
std::span<const ZRHelpTag> StxHelpTags();
// What the shared drive commands do on these drives.
std::span<const ZRCommandHelp> StxCommandHelp();
