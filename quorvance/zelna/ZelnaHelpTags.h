#pragma once

#include "quorvance/shell/ZRHelpTags.h"

#include <span>

// The help pages of Zelna drives: the drive, its blocks, windows and commands.
std::span<const ZRHelpTag> ZelnaHelpTags();
