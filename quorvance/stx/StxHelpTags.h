#pragma once

#include "quorvance/shell/ZRHelpTags.h"

#include <span>

// The help pages of The windows and commands Fenwa and Zelna drives share.
std::span<const ZRHelpTag> StxHelpTags();
// The fault detail window's page, the same window on both families.
inline constexpr char kStxFaultDetailPage[] =
    "<p>The chart of the capture the drive records around a fault: up to four channels (A to D), "
    "each a signal chosen under Fault Detail Setup in the faults properties. The window reads the "
    "capture from the drive when it opens; Refresh Data reads it again. Its rows set the samples per "
    "division and, per channel, whether it shows, the signal of a digital channel, and its scale and "
    "offset. Save... writes the captured samples, one column a channel, to a text file. The window shows "
    "what the drive recorded; it does not say what the fault means or what caused it.</p>";
// What the shared drive commands do on these drives.
std::span<const ZRCommandHelp> StxCommandHelp();
