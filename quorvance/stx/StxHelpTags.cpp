/*
 * Holds the help page texts for the windows and commands that Fenwa and Zelna drives share, as two
 * constant tables built at compile time. One table carries whole pages, each with its tag, its
 * topic or command number, its title and its HTML body; the other carries only a drive-specific
 * paragraph for commands whose page is shared. Callers get views of the tables, never copies.
 */
#include "quorvance/stx/StxHelpTags.h"

#include "quorvance/shell/ZRDriveNodeCommands.h"
#include "quorvance/stx/StxCommands.h"

namespace {

// The "IDH_" text and the number beside it name the same page, so both must change together. The
// wizard has two rows: one for its window, one for the command that opens it.
constexpr ZRHelpTag kStxHelpTagsTags[] = {
    {"IDH_VIEW_FENWA_SETUPWIZARD", kHelpTopicFenwaWizard, "Fenwa Setup Wizard",
     "<p>Sets up a new drive step by step: the motor, the operation mode and its settings, the inputs and "
     "outputs. Back and Next move between the pages; Finish writes the settings into the drive, Cancel "
     "leaves it as it was.</p>"},
    {"IDH_CMD_INCREASEVELOCITYOFFSET", ID_INCREASE_VELOCITY_OFFSET, "Increase Velocity Command Offset",
     "<p>Raises the offset of the analog velocity command by one step, to stop a slow creep of the motor at "
     "zero command.</p>"},
    {"IDH_CMD_DECREASEVELOCITYOFFSET", ID_DECREASE_VELOCITY_OFFSET, "Decrease Velocity Command Offset",
     "<p>Lowers the offset of the analog velocity command by one step, to stop a slow creep of the motor at "
     "zero command.</p>"},
    {"IDH_CMD_INCREASECURRENTOFFSET", ID_INCREASE_CURRENT_OFFSET, "Increase Current Command Offset",
     "<p>Raises the offset of the drive's analog current command by one step, written at once, to null a "
     "current the motor draws at zero command.</p>"},
    {"IDH_CMD_DECREASECURRENTOFFSET", ID_DECREASE_CURRENT_OFFSET, "Decrease Current Command Offset",
     "<p>Lowers the offset of the drive's analog current command by one step, written at once, to null a "
     "current the motor draws at zero command.</p>"},
    {"IDH_CMD_SETUPWIZARD", ID_FENWA_SETUP_WIZARD, "Setup Wizard",
     "<p>Opens the wizard that sets up the drive step by step: motor, operation mode, inputs and "
     "outputs.</p>"},
};

// What the shared drive commands do on these drives, for the commands' pages.
constexpr ZRCommandHelp kStxHelpTagsCommands[] = {
    {ID_RESET_DRIVE, "Fenwa and Zelna drives",
     "<p>Asks \"Are you sure you want to RESET the Drive?\" and restarts the drive; No leaves it running as "
     "it is.</p>"},
    {ID_APPLY_SERVICE_INFO, "Fenwa and Zelna drives",
     "<p>Asks \"Are you sure you want to overwrite the service information?\" before the edited service data "
     "is written into the drive.</p>"},
};

} // namespace

// The span takes its length from the array, so a new row needs no count. The table is static, so
// the view stays valid while the program runs.
std::span<const ZRHelpTag> StxHelpTags() {
    return kStxHelpTagsTags;
}

// Also a view of a static table; each row is matched to its command by the number alone.
std::span<const ZRCommandHelp> StxCommandHelp() {
    return kStxHelpTagsCommands;
}
