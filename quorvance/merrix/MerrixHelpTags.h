#pragma once

#include "quorvance/shell/ZRHelpTags.h"

#include <span>

// The help pages of Merrix drives: the drive, its function objects, programs, projects and files, and their
// commands.
std::span<const ZRHelpTag> MerrixHelpTags();
// What the shared drive commands do on these drives.
std::span<const ZRCommandHelp> MerrixCommandHelp();
// Adds a built program to each program project and the DeviceNet variable to each Merrix drive of
// the help pages' project.
void MerrixHelpSamples(ZRObject& offLineRoot);
