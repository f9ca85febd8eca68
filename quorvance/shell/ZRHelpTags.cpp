/*
 * Supplies the shell's own help pages as a constant table and answers look-ups from a help topic
 * number to a page. Each row joins a tag, a topic number, a title and an HTML body; many of the
 * topic numbers are menu command ids, so the id of a menu item leads straight to its page.
 * Look-ups do not read this table directly: they go through ZRFamilyRegistry, which hands out the
 * rows for the whole program, while ShellTags exposes the rows kept here. A topic is resolved by
 * Find, turned into a tag by MapHelpId, and the tag into a file name by PageFile. CommandNotes
 * separately gathers the command notes filed under the same topic. Nothing here changes state, and
 * rows are passed around as pointers or views, not copies.
 */
#include "quorvance/shell/ZRHelpTags.h"

#include "kitbase/ui/KitbaseIds.h"
#include "platform/ui/CommandIds.h"
#include "quorvance/online/OnlineCommands.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRDriveNodeCommands.h"
#include "quorvance/shell/ZRFamilyRegistry.h"

#include <algorithm>
#include <cctype>

namespace {

using namespace platform::ui::ids;

// Node pages say what the node stands for and what its commands do; property pages say how the
// sheet works, and the generator adds each row of the sheet with its units and range. Topics that
// two families share (a fault history) have one page that fits both.
constexpr ZRHelpTag kHelpTagsTags[] = {
    // ---- The program: its windows, dialogs and the workspace roots.
    {"IDH_DEFAULT", kHelpTopicDefault, "Quorvance Help",
     "<p>Quorvance sets up, commissions, monitors, tunes and programs the servo drives on one serial "
     "multidrop line, and keeps off-line projects of them in a project database. The contents page "
     "lists every page of this help.</p>"},
    {"IDH_VIEW_OUTPUT", kHelpTopicOutput, "Output Window",
     "<p>The output window shows the messages of the program's longer tasks, such as the build of a program "
     "project. A line of the form \"file:line:text\" opens that source file at its line on a double click. "
     "It opens from View &gt; Output.</p>"},
    {"IDH_NODE_OFFLINEROOT", kHelpTopicOffLineRoot, "Off-Line Project",
     "<p>The root of the open project database. Its children are the drives and program projects "
     "kept off line; insert new ones from the Insert menu or paste a copied drive here. Changes are "
     "kept in the project database when you save it with File &gt; Save.</p>"},
    {"IDH_NODE_ONLINEROOT", online::kHelpTopicRoot, "On-Line Drives",
     "<p>The root of the drives found on the serial line. Tools &gt; Rescan looks for drives again with the "
     "settings of Tools &gt; Rescan Options, and each drive found is listed here; a drive that stops "
     "answering is removed with a message.</p>"},
    {"IDH_VIEW_MONITOR", kHelpTopicMonitor, "Monitor",
     "<p>The monitor shows chosen values of a drive in a table that refreshes while it is open. The Setup... "
     "button of a property sheet chooses which of the sheet's values it shows.</p>"},
    {"IDH_PROPS_MONITOR", kHelpTopicMonitorProps, "Monitor Properties",
     "<p>The monitor has no fixed rows: it shows the values chosen with Setup..., each with its units, "
     "read only and refreshed while the window is open. A set-up is saved to a \".mnr\" file, and the "
     "one saved as the default fills a new monitor window.</p>"},
    {"IDH_TIPOFTHEDAY", kHelpTopicTipOfDay, "Tip of the Day",
     "<p>A short tip on using the program, shown at start-up unless you turn that off in the tip window. "
     "Next Tip shows another one.</p>"},
    {"IDH_OPENPROJECT", kHelpTopicOpenProject, "Opening a Project",
     "<p>At start-up the program asks whether to open the last project, open another project "
     "database or create a new one. Cancel starts without a project; File &gt; Open and File &gt; "
     "New do the same later.</p>"},
    {"IDH_COMMSETTINGS", online::kHelpTopicCommSetup, "Communications Settings",
     "<p>The serial line the drives are on: the serial port, its baud rate (1200 to 57600) and its "
     "format (data bits and parity). Merrix drives only take 8 data bits without parity. The "
     "settings are kept for the next start and used by every rescan.</p>"},
    {"IDH_RESCANOPTIONS", online::kHelpTopicRescanOptions, "Rescan Options",
     "<p>Chooses what a scan of the serial line looks for: tick each drive family to look for (Zelna, "
     "Fenwa, Tarvik, Merrix) and give its range of node addresses, From Node to To Node, each from 0 to "
     "254. The scan tries every node of a ticked family's range, one after the other, and skips the "
     "families left unticked. A new installation looks for all four. Ticking Zelna while Fenwa is ticked "
     "unticks Fenwa, and the other way round; a scan looks for both only while both stay ticked as they "
     "were kept. Fenwa drives answer only at 38400 baud and Tarvik drives not at 57600, so the Fenwa box "
     "is unticked and greyed at any other baud rate, and the Tarvik box at 57600 (see Communications "
     "Settings). OK keeps the choices, also for later starts; they take effect at the next Rescan, and the "
     "dialog itself starts no scan. Cancel keeps the settings as they were.</p>"},
    {"IDH_RELEASENOTES", kHelpTopicReleaseNotes, "Release Notes",
     "<p>What changed in this version of the program, and what it does not do yet.</p>"},
    {"IDH_RECOVERCOMM", online::kHelpTopicRecoverComm, "Recover Communications",
     "<p>A wizard that brings back a Tarvik drive that no longer answers on the line, for instance after a "
     "wrong baud rate or node address was written into it. Follow its pages; it tries the settings the drive "
     "may have been left with.</p>"},
    {"IDH_SAVECHANGES", kHelpTopicSaveChanges, "Saving Changes",
     "<p>The project database has changes that are not saved. Yes saves them, No drops them, "
     "Cancel keeps the project open.</p>"},

    // ---- Windows of more than one family.
    {"IDH_VIEW_FAULTHISTORY", kHelpTopicFaultHistory, "Fault History",
     "<p>The drive's last faults, newest first, each with the drive's time stamp. Print prints the "
     "list; Reset Fault History on the faults node empties it.</p>"},
    // ---- Menu commands: F1 on a menu item opens the page of its command.
    {"IDH_CMD_FILENEW", ID_FILE_NEW, "New",
     "<p>Closes the open project (asking to save its changes) and starts a new, empty project database. You "
     "name the file when you first save it.</p>"},
    {"IDH_CMD_FILEOPEN", ID_FILE_OPEN, "Open",
     "<p>Asks for a project database file (\".qdb\") and opens it in place of the open project, after asking "
     "to save the open project's changes.</p>"},
    {"IDH_CMD_PROJECTCLOSE", ID_PROJECT_CLOSE, "Close",
     "<p>Closes the open project and its windows; when it has changes, asks whether to save them.</p>"},
    {"IDH_CMD_PROJECTSAVE", ID_PROJECT_SAVE, "Save",
     "<p>Saves the open project database with all its drives, program projects and files. A project that "
     "was never saved asks for its file name first, as Save As does. When on-line drives were changed, "
     "it may first ask whether to copy their on-line data to the off-line project.</p>"},
    {"IDH_CMD_PROJECTSAVEAS", ID_PROJECT_SAVE_AS, "Save As",
     "<p>Asks for a new file name and saves the open project database under it; the project then stays open "
     "under the new name.</p>"},
    {"IDH_CMD_FILEPRINT", ID_FILE_PRINT, "Print",
     "<p>Prints the active window (a report, a chart, a program file). The print dialog asks for the printer "
     "and the pages.</p>"},
    {"IDH_CMD_FILEPRINTPREVIEW", ID_FILE_PRINT_PREVIEW, "Print Preview",
     "<p>Shows the pages that Print would print from the active window (a report, a chart or a program "
     "file), one page at a time; nothing is sent to the printer until you print from the preview.</p>"},
    {"IDH_CMD_FILEPRINTSETUP", ID_FILE_PRINT_SETUP, "Print Setup",
     "<p>Asks for the printer, the paper size and its orientation that Print uses next. Nothing is "
     "printed, and the drives and the project are not changed.</p>"},
    {"IDH_CMD_FILEPAGESETUP", ID_FILE_PRINT_SETUP, "Page Setup",
     "<p>Asks for the paper, its orientation and the margins that Print uses next. Nothing is printed, "
     "and the drives and the project are not changed.</p>"},
    {"IDH_CMD_FILEMRUFILE1", ID_FILE_MRU_FIRST, "Recent File 1",
     "<p>Opens the project database you opened last, after asking to save the open project's changes.</p>"},
    {"IDH_CMD_FILEMRUFILE2", ID_FILE_MRU_FIRST + 1, "Recent File 2",
     "<p>Opens the project database you opened before the last one, in place of the open project; a "
     "project with changes asks whether to save them first.</p>"},
    {"IDH_CMD_FILEMRUFILE3", ID_FILE_MRU_FIRST + 2, "Recent File 3",
     "<p>Opens the third of the project databases you opened last, in place of the open project; a "
     "project with changes asks whether to save them first.</p>"},
    {"IDH_CMD_FILEMRUFILE4", ID_FILE_MRU_FIRST + 3, "Recent File 4",
     "<p>Opens the fourth of the project databases you opened last, in place of the open project; a "
     "project with changes asks whether to save them first.</p>"},
    {"IDH_CMD_FILEEXIT", ID_APP_EXIT, "Exit",
     "<p>Ends the program. Open windows that move a motor stop it first; a project with changes asks whether "
     "to save them.</p>"},
    {"IDH_CMD_EDITUNDO", ID_EDIT_UNDO, "Undo",
     "<p>Takes back the last change made in the active program editor, one change at a time. It is "
     "greyed when the editor has nothing to take back; it does not undo changes written to a drive.</p>"},
    {"IDH_CMD_EDITREDO", ID_EDIT_REDO, "Redo",
     "<p>Makes again, in the active program editor, the change that Undo took back. It is greyed when "
     "nothing was taken back since the last edit.</p>"},
    {"IDH_CMD_EDITCUT", ID_EDIT_CUT, "Cut",
     "<p>Moves the selection to the clipboard: selected text in an editor, or the selected node of the "
     "workspace. Cutting a node asks first, since its files leave the project or the drive; Paste puts "
     "it elsewhere.</p>"},
    {"IDH_CMD_EDITCOPY", ID_EDIT_COPY, "Copy",
     "<p>Copies the selection to the clipboard: text in an editor, or the selected drive, block, project or "
     "file of the workspace, which Paste puts elsewhere.</p>"},
    {"IDH_CMD_EDITPASTE", ID_EDIT_PASTE, "Paste",
     "<p>Puts the clipboard's contents at the selection: text in an editor, or a copied node onto the "
     "selected node (a drive's settings onto another drive, a program onto a drive's programs).</p>"},
    {"IDH_CMD_EDITCLEAR", ID_EDIT_CLEAR, "Delete",
     "<p>Deletes the selection: text in an editor, or the selected node of the workspace. Deleting a "
     "drive, project or file asks first (\"Warning: This will permanently delete ... Continue?\"); nodes "
     "that cannot be deleted keep it greyed.</p>"},
    {"IDH_CMD_EDITFIND", ID_EDIT_FIND, "Find",
     "<p>Asks for a text and finds its next place in the active program editor. A text that is not found "
     "is reported and the editor stays where it was.</p>"},
    {"IDH_CMD_EDITFINDNEXT", ID_EDIT_FIND_NEXT, "Find Next",
     "<p>Finds the next place of the text that Find last looked for in the active program editor, "
     "without asking again. At the end of the file it reports that the text was not found.</p>"},
    {"IDH_CMD_EDITREPLACE", ID_EDIT_REPLACE, "Replace",
     "<p>Asks for a text and its replacement, and replaces it in the program editor one place at a time or "
     "everywhere.</p>"},
    {"IDH_CMD_BOOKMARKTOGGLE", ID_BOOKMARK_TOGGLE, "Toggle Bookmark",
     "<p>Sets a bookmark on the current line of the active program editor, or takes away the bookmark "
     "that is there. Bookmarks are not saved with the file.</p>"},
    {"IDH_CMD_BOOKMARKNEXT", ID_BOOKMARK_NEXT, "Next Bookmark",
     "<p>Moves the cursor of the active program editor to the next bookmarked line, starting again at "
     "the top after the last one. Without bookmarks it does nothing.</p>"},
    {"IDH_CMD_BOOKMARKPREVIOUS", ID_BOOKMARK_PREVIOUS, "Previous Bookmark",
     "<p>Moves the cursor of the active program editor to the previous bookmarked line, starting again "
     "at the bottom after the first one. Without bookmarks it does nothing.</p>"},
    {"IDH_CMD_BOOKMARKCLEAR", ID_BOOKMARK_CLEAR, "Clear All Bookmarks",
     "<p>Takes away every bookmark of the active program editor at once; the file's text is not "
     "changed.</p>"},
    {"IDH_CMD_TOOLBARS", ID_TOOLBARS, "Toolbars",
     "<p>Lists the tool bars; check the ones to show. Customize there changes which buttons a bar "
     "holds.</p>"},
    {"IDH_CMD_CUSTOMIZE", ID_CUSTOMIZE, "Customize",
     "<p>Opens the window that changes which buttons the tool bars hold. The layout of the bars is kept "
     "for the next start; the drives and the project are not changed.</p>"},
    {"IDH_CMD_VIEWWORKSPACE", ID_VIEW_WORKSPACE, "Workspace",
     "<p>Shows or hides the workspace bar with the trees of the on-line drives and of the open project.</p>"},
    {"IDH_CMD_VIEWOUTPUT", ID_VIEW_OUTPUT, "Output",
     "<p>Shows or hides the output window with the messages of scans, builds and tests. Hiding it keeps "
     "its messages; a double click on a \"file:line:\" message opens that file.</p>"},
    {"IDH_CMD_MOTIONLIBRARY", ID_MOTION_LIBRARY, "Motion Library",
     "<p>Shows or hides the motion-commands bar of the program editor, which inserts ready calls of the "
     "drive's motion library.</p>"},
    {"IDH_CMD_WORKBOOKMODE", ID_WORKBOOK_MODE, "Workbook Mode",
     "<p>Shows the open windows as tabs, one window at a time, instead of overlapping windows. Choose it "
     "again to go back; the windows themselves are not closed.</p>"},
    {"IDH_CMD_VIEWSTATUSBAR", 59393, "Status Bar",
     "<p>The status bar at the foot of the main window shows what a menu item does while you point at it, "
     "and the editor's line and column.</p>"},
    {"IDH_CMD_INSERTPROJECT", ID_INSERT_PROJECT, "Insert Project",
     "<p>Adds a new, empty program project for Merrix drives to the open project database, named so that "
     "no other project has its name. Add source and header files to it, then Build it.</p>"},
    {"IDH_CMD_RESCAN", ID_RESCAN, "Rescan",
     "<p>Looks for drives on the serial line again, with the settings of Rescan Options, and lists them "
     "under On-Line Drives.</p>"},
    {"IDH_CMD_RESCANOPTIONS", ID_RESCAN_OPTIONS, "Rescan Options",
     "<p>Asks which drive families a scan looks for, and for each family the range of node addresses (from "
     "node, to node, 0 to 254) it tries (see the Rescan Options dialog's page).</p>"},
    {"IDH_CMD_SERIALPORT", ID_SERIAL_PORT, "Serial Port",
     "<p>Asks for the serial port the drives are on, its baud rate and its format (see Communications "
     "Settings).</p>"},
    {"IDH_CMD_UPGRADEFIRMWARE", ID_UPGRADE_FIRMWARE, "Upgrade Firmware",
     "<p>Opens the Firmware Upgrade dialog: choose an on-line drive and a firmware file (\".hex\"), and "
     "Begin Load writes the file into the drive's flash memory with a progress bar; Cancel stops the load. "
     "It refuses to start without a drive (\"No drives to upgrade\", \"A drive must be selected\"), "
     "without a file name or with a file that does not exist, and a file that does not fit the drive's "
     "version; it asks to close the drive's open windows first. The whole file is checked before anything "
     "is written into the drive: a file that fails the check is refused with a message and the drive keeps "
     "the firmware it has. The drive must not lose power while it is written. Afterwards the drive is read "
     "again; when it does not answer, cycle its power and Rescan.</p>"},
    {"IDH_CMD_DISABLEALL", ID_DISABLE_ALL, "Disable All",
     "<p>Disables every drive on the line at once: their motors stop and lose torque. It asks nothing, "
     "so that it works as a quick stop.</p>"},
    {"IDH_CMD_RESTOREMESSAGES", ID_RESTORE_MESSAGES, "Restore All Hidden Messages",
     "<p>Shows again every message you asked not to be shown again (\"Don't show this message again\"). "
     "Their questions are asked again from now on; nothing else changes.</p>"},
    {"IDH_CMD_ONLINESELFTEST", ID_ONLINE_SELF_TEST, "Self Test",
     "<p>In test mode only: copies the objects of every on-line drive, checks the copies against them and "
     "writes what it finds to \"CopyTest.txt\".</p>"},
    {"IDH_CMD_BUILD", ID_BUILD, "Build",
     "<p>Builds the selected program project: writes its files into a working folder, runs the cross "
     "toolchain and keeps the linked program in the project. The output window shows the toolchain's "
     "messages.</p>"},
    {"IDH_CMD_RUN", ID_RUN, "Run",
     "<p>Starts the selected program in the Merrix drive; the program must have been built and "
     "downloaded into it first. Stop asks it to end, Kill ends it at once.</p>"},
    {"IDH_CMD_STOP", ID_STOP, "Stop",
     "<p>Asks the selected program in the Merrix drive to stop at its next stopping point; the program "
     "may finish what it is doing. Kill ends it at once.</p>"},
    {"IDH_CMD_KILL", ID_KILL, "Kill",
     "<p>Ends the selected program in the Merrix drive at once, wherever it is. Motion it started is not "
     "finished; use it when Stop does not stop the program.</p>"},
    {"IDH_CMD_PROPERTIES", ID_PROPERTIES, "Properties",
     "<p>Opens the property sheet of the selected node, with its settings and, with \"Show Status\", its "
     "readings. A node without settings keeps it greyed.</p>"},
    {"IDH_CMD_SHOWWORKSPACE", ID_SHOW_WORKSPACE, "Show Workspace",
     "<p>Brings the workspace bar forward and gives it the keyboard, so that the arrow keys move through "
     "the trees of the on-line drives and of the open project.</p>"},
    {"IDH_CMD_LOCATE", ID_LOCATE, "Locate",
     "<p>Selects, in the workspace, the node of the active window and shows it, opening its branches as "
     "needed. It is greyed when no window of a node is active.</p>"},
    {"IDH_CMD_WINDOWCASCADE", ID_WINDOW_CASCADE, "Cascade",
     "<p>Arranges the open windows so that they overlap from the top left, each title bar showing. The "
     "windows' contents are not changed.</p>"},
    {"IDH_CMD_WINDOWTILE", ID_WINDOW_TILE, "Tile",
     "<p>Arranges the open windows side by side so that each shows whole, sharing the main window's "
     "area. The windows' contents are not changed.</p>"},
    {"IDH_CMD_WINDOWSPLIT", ID_WINDOW_SPLIT, "Split",
     "<p>Splits the active window so that two parts of it show at once; drag the split to set its place, "
     "and drag it away to end it.</p>"},
    {"IDH_CMD_CLOSEALL", ID_CLOSE_ALL, "Close All",
     "<p>Closes every open window. Windows that move a motor stop it first, and an editor with unsaved "
     "changes asks whether to keep them.</p>"},
    {"IDH_CMD_HELPCONTENTS", ID_HELP_CONTENTS, "Contents and Index",
     "<p>Opens the contents of this help, which list every page by kind: the workspace nodes, the "
     "property sheets, the menu commands and the windows and dialogs.</p>"},
    {"IDH_CMD_RELEASENOTES", ID_RELEASE_NOTES, "Release Notes",
     "<p>Opens the release notes of this version: what changed since the last one and what the program "
     "does not do yet.</p>"},
    {"IDH_CMD_TIPOFTHEDAY", ID_TIP_OF_THE_DAY, "Tip of the Day",
     "<p>Shows a tip on using the program, the next one after the tip shown last. A check box there "
     "chooses whether a tip shows at every start.</p>"},
    {"IDH_CMD_SELFTEST", ID_SELF_TEST, "Test",
     "<p>Opens the list of the program's own regression tests and suites, and runs the chosen one "
     "against the drives on the line, writing its results to \"Test.log\". Shown only in test mode.</p>"},
    {"IDH_CMD_APPABOUT", ID_APP_ABOUT, "About Quorvance",
     "<p>Shows the program's name, version and copyright notice in the About box; OK closes it. Nothing "
     "in the drives or the project changes.</p>"},
    {"IDH_CMD_HELP", ID_HELP, "Help",
     "<p>Opens the help page of what has the focus: the selected node, the active window or the dialog.</p>"},
    {"IDH_CMD_ENABLEDRIVE", ID_ENABLE_DRIVE, "Enable Drive",
     "<p>Enables or disables the selected on-line drive: enabled, it holds its motor under control; "
     "disabled, the motor loses torque. A check mark shows that the drive is enabled.</p>"},
    {"IDH_CMD_EXPORT", ID_EXPORT, "Export",
     "<p>Writes the selected drive or project to an exchange file, which Import on another computer reads "
     "back.</p>"},
    {"IDH_CMD_IMPORT", ID_IMPORT, "Import",
     "<p>Asks for an exchange file (or a parameter file of an older program) and adds what it holds to the "
     "open project.</p>"},
    {"IDH_CMD_RESETDRIVE", ID_RESET_DRIVE, "Reset Drive",
     "<p>Restarts the selected on-line drive as a power cycle would, after asking \"Are you sure you "
     "want to RESET the Drive?\". The motor stops, and the drive's windows read it again when it "
     "answers.</p>"},
    {"IDH_CMD_FACTORYRESET", ID_FACTORY_RESET, "Factory Reset",
     "<p>Sets every setting of the selected on-line drive back to its factory value and restarts it, "
     "after a question. What you set up in the drive is lost; copy it off line first to keep it.</p>"},
    {"IDH_CMD_CLEARFAULT", ID_CLEAR_FAULTS, "Clear Faults",
     "<p>Clears the selected drive's faults whose cause is gone; a fault whose cause remains comes back "
     "at once. The drive may then be enabled again.</p>"},
    {"IDH_CMD_PANELENABLEDRIVE", ID_PANEL_ENABLE_DRIVE, "Enable",
     "<p>Enables the drive from a control window, so that the panel's command moves the motor. It is "
     "greyed while the drive is enabled.</p>"},
    {"IDH_CMD_PANELDISABLEDRIVE", ID_PANEL_DISABLE_DRIVE, "Disable",
     "<p>Disables the drive from a control window: the motor stops and loses torque. It is greyed while "
     "the drive is disabled.</p>"},
    {"IDH_CMD_DRIVEREPORT", ID_DRIVE_REPORT, "Drive Report",
     "<p>Opens a report window listing every setting and reading of the selected drive with its units, "
     "read from the drive on line or from the project off line. Print prints it.</p>"},
    {"IDH_CMD_COPYTOOFFLINE", ID_COPY_TO_OFFLINE, "Copy to Offline and Save",
     "<p>Copies the selected on-line drive, with all its settings, into the open project as a new "
     "off-line drive, and then saves the project to its file. Without an open project it first starts a "
     "new one; a project that was never saved asks for its file name (Save As), and cancelling that "
     "keeps the copy in the project unsaved. The drive itself is not changed. When the drive cannot be "
     "read whole, nothing is copied and nothing is saved.</p>"},
    {"IDH_CMD_INDEXINGPANEL", ID_INDEXING_PANEL, "Indexing Panel",
     "<p>Opens the panel that starts the drive's stored indexes and its homing from the computer and "
     "shows their progress. The drive must be on line and in indexing mode.</p>"},
    {"IDH_CMD_STOPHOMING", ID_STOP_HOMING, "Stop Homing",
     "<p>Stops a homing that runs: the motor decelerates and stops, and the home position is not set. It "
     "is greyed while no homing runs.</p>"},
    {"IDH_CMD_STARTHOMING", ID_START_HOMING, "Start Homing",
     "<p>Starts the drive's homing with the homing settings of its property sheet; the motor moves until "
     "it finds the home position. The drive must be enabled.</p>"},
    {"IDH_CMD_STARTINDEX", ID_START_INDEX, "Start Index",
     "<p>Starts the chosen stored index of the drive; the motor moves by the index's distance or to its "
     "position. The drive must be enabled and in indexing mode.</p>"},
    {"IDH_CMD_REMOVEVELOCITYOFFSET", ID_REMOVE_VELOCITY_OFFSET, "Remove Velocity Offset",
     "<p>Measures the analog command at rest and takes it as the zero of the velocity command.</p>"},
    {"IDH_CMD_REMOVECURRENTOFFSET", ID_REMOVE_CURRENT_OFFSET, "Remove Current Offset",
     "<p>Measures the analog current command while it should be zero and takes the reading as its "
     "offset, so that zero volts gives zero current. Keep the command at zero while it runs.</p>"},
    {"IDH_CMD_REFRESHMOTORDATA", ID_REFRESH_MOTOR_DATA, "Refresh Motor Data",
     "<p>Reads the motor's data again from the motor database by the motor model set in the drive, and "
     "writes it into the drive's motor settings. The motor settings in the sheet are replaced by the "
     "database's values.</p>"},
    {"IDH_CMD_PROGRAMENCODER", ID_PROGRAM_ENCODER, "Program Encoder",
     "<p>Opens the window that writes the encoder settings into the drive's feedback device. Follow its "
     "steps; the motor must be still while it writes.</p>"},
    {"IDH_CMD_FAULTHISTORY", ID_FAULT_HISTORY, "Fault History",
     "<p>Opens the list of the drive's last faults, newest first, each with the drive's time stamp. The "
     "list is read from the drive; Print prints it.</p>"},
    {"IDH_CMD_RESETFAULTHISTORY", ID_RESET_FAULT_HISTORY, "Reset Fault History",
     "<p>Empties the drive's fault history: the recorded faults are erased in the drive and cannot be "
     "read again. Active faults are not cleared by it.</p>"},
    {"IDH_CMD_RESETSERVICECLOCK", ID_RESET_SERVICE_CLOCK, "Reset Service Clock",
     "<p>Sets the drive's count of hours in service back to zero, in the drive itself. Use it after a "
     "service; the old count is not kept.</p>"},
    {"IDH_CMD_EDITSERVICEINFO", ID_EDIT_SERVICE_INFO, "Edit Service Info",
     "<p>Makes the drive's service data editable in its sheet, for the service engineer. Nothing is "
     "written to the drive until Apply Service Info.</p>"},
    {"IDH_CMD_APPLYSERVICEINFO", ID_APPLY_SERVICE_INFO, "Apply Service Info",
     "<p>Writes the edited service data into the drive after asking \"Are you sure you want to overwrite "
     "the service information?\". No keeps the drive's data as it was.</p>"},
    {"IDH_CMD_JOGFORWARD", ID_JOG_FORWARD, "Jog Forward",
     "<p>Turns the motor forward at the jog velocity for as long as the jog runs; Stop ends it. The "
     "drive must be enabled, and the motor moves.</p>"},
    {"IDH_CMD_JOGREVERSE", ID_JOG_REVERSE, "Jog Reverse",
     "<p>Turns the motor in reverse at the jog velocity for as long as the jog runs; Stop ends it. The "
     "drive must be enabled, and the motor moves.</p>"},
    {"IDH_CMD_TESTRUN", ID_TEST_RUN, "Test Run",
     "<p>Runs the selected block's motion once with its present settings, to try them; the motor moves. "
     "The drive must be on line and enabled.</p>"},
    {"IDH_CMD_BLOCKSTART", ID_BLOCK_START, "Start",
     "<p>Starts the selected motion block in the drive; the motor moves as the block's settings say. The "
     "drive must be on line and enabled.</p>"},
    {"IDH_CMD_TURNALLON", ID_TURN_ALL_ON, "Turn All On",
     "<p>Turns every digital output of the drive on at once, overriding what their functions say, to "
     "check the wiring. Their functions take over again when the override ends.</p>"},
    {"IDH_CMD_TURNALLOFF", ID_TURN_ALL_OFF, "Turn All Off",
     "<p>Turns every digital output of the drive off at once, overriding what their functions say, to "
     "check the wiring. Their functions take over again when the override ends.</p>"},
    {"IDH_CMD_STARTAUTOTUNE", ID_START_AUTOTUNE, "Start Autotune",
     "<p>Runs the drive's autotune after asking, since the motor moves: the drive measures the load and "
     "sets its loop gains. Cancel in its box stops the motor.</p>"},
    {"IDH_CMD_ARMTRIGGER", IDC_ARM_TRIGGER, "Arm Trigger",
     "<p>Arms the oscilloscope: it captures once when the trigger condition comes, then shows the "
     "capture.</p>"},
    {"IDH_CMD_RUNCONTINUOUS", IDC_RUN_CONTINUOUS, "Run Continuous",
     "<p>Lets the oscilloscope capture again and again, showing each capture as it comes, until Stop "
     "Triggering. The drive keeps running as it was.</p>"},
    {"IDH_CMD_STOPTRIGGERING", IDC_STOP_TRIGGERING, "Stop Triggering",
     "<p>Stops the oscilloscope from capturing; the last capture stays in the chart to be studied, saved "
     "or printed.</p>"},
    {"IDH_CMD_SNAPSHOT", IDC_SNAPSHOT, "Snap Shot",
     "<p>Keeps a copy of the present capture in the chart, to compare the next captures with it.</p>"},
    {"IDH_CMD_FENWASAVEPARAMETERS", ID_DISPLAY_ROWS, "Save Parameters",
     "<p>Makes the drive keep its present settings over a power cycle by writing them into its "
     "non-volatile memory. Without it, changes made on line are lost when the drive's power goes.</p>"},
};

} // namespace

// Every look-up below starts here, so a row takes part in Find and MapHelpId only if the registry
// returns it. Adding a row to the array above has an effect on them only through the registry. The
// span is a view that owns nothing; the rows belong to the registry's side.
std::span<const ZRHelpTag> ZRHelpTags::Table() {
    return ZRFamilyRegistry::Instance().HelpTags();
}

// Returns the rows of this file alone, in the order they are written. The array is a
// namespace-scope constant, so the view and pointers into it stay valid for the whole run. The
// four recent-file rows take consecutive topics from ID_FILE_MRU_FIRST to ID_FILE_MRU_FIRST + 3,
// so they rely on those ids staying adjacent. The bodies are HTML, so a greater-than sign in a
// menu path has to be written as an entity, as the existing rows do.
std::span<const ZRHelpTag> ZRHelpTags::ShellTags() {
    return kHelpTagsTags;
}

// Gives the row itself and not only its tag, for callers that also want the title or the text. The
// result is null for a topic without a page, so it must be tested before use. The search is
// linear, which suits a single help request better than a call inside a long loop.
const ZRHelpTag* ZRHelpTags::Find(unsigned long topic) {
    const std::span<const ZRHelpTag> table = Table();
    // The first row with the topic wins, so the order of the table decides when two rows share a
    // number. In the shell's rows, Print Setup and Page Setup both carry ID_FILE_PRINT_SETUP and
    // Print Setup stands first; among those rows a search by that number gives Print Setup, and
    // Page Setup is told apart by its tag.
    auto row = std::find_if(table.begin(), table.end(),
                            [topic](const ZRHelpTag& tag) { return tag.topic == topic; });
    // The end iterator refers to no row and must not be dereferenced, hence the test first.
    // Otherwise the iterator is turned into a plain pointer to the row. It points at the table's
    // storage, not into the local span, so it remains usable after this function returns.
    return row == table.end() ? nullptr : &*row;
}

// Translates a topic number into the tag that names its page, which PageFile can then turn into a
// file name. For example, ID_FILE_NEW belongs to the row tagged IDH_CMD_FILENEW, and that tag
// gives cmd_filenew.htm.
bool ZRHelpTags::MapHelpId(unsigned long topic, std::string& tag) {
    const ZRHelpTag* row = Find(topic);
    // On a miss the caller's string is left exactly as it was, not cleared. A caller that reuses
    // one string for several topics therefore has to go by the return value, since the string may
    // still hold the tag of an earlier topic.
    if (row)
        tag = row->tag;
    return row != nullptr;
}

// Unlike Find, which stops at the first match, this collects every note with the topic, because
// one page can describe several commands. An unknown topic simply gives an empty list. The vector
// holds pointers to the registry's notes and owns none of them, so they must not be deleted.
std::vector<const ZRCommandHelp*> ZRHelpTags::CommandNotes(unsigned long topic) {
    std::vector<const ZRCommandHelp*> notes;
    // The loop variable has to stay a reference: the address of each note is kept, and with a
    // by-value variable every stored pointer would refer to a loop copy that is gone by the next
    // turn. Matches are appended in the order the registry lists them, so that order is also the
    // order of the result.
    for (const ZRCommandHelp& note : ZRFamilyRegistry::Instance().CommandHelp())
        if (note.topic == topic)
            notes.push_back(&note);
    return notes;
}

// Derives the file name from the tag alone, without looking in the table, so it also gives a name
// for a tag that has no row. Whatever writes the pages and whatever opens them must both use this
// rule, or links would miss their files. Since case is dropped, two tags that differ only in case
// would share one file, so tags have to differ in more than that.
std::string ZRHelpTags::PageFile(const std::string& tag) {
    // Only the leading IDH_ goes, and the test is case-sensitive; a tag without it is used whole.
    // The CMD_ part stays on purpose of uniqueness: IDH_RESCANOPTIONS becomes rescanoptions.htm
    // for the dialog, while IDH_CMD_RESCANOPTIONS becomes cmd_rescanoptions.htm for the menu
    // command. Dropping CMD_ as well would make both pages claim the same file.
    std::string name = tag.starts_with("IDH_") ? tag.substr(4) : tag;
    // The parameter is unsigned char because tolower is undefined for negative values other than
    // EOF, which a plain char can hold for characters outside ASCII. The result comes back as int
    // and is narrowed to char again. Letters are changed in place; digits and underscores pass
    // through unchanged.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name + ".htm";
}
