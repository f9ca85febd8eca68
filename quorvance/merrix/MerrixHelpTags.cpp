/*
 * Holds the help pages of the Merrix part of the program as constant tables and adds example
 * objects to an off-line tree. One table ties a help name and a numeric id to a title and a piece
 * of HTML; the other adds text about Merrix drives to commands that other drives share. Both are
 * fixed at compile time, have internal linkage, and leave here only as spans, so callers read them
 * in place and share no changeable state. The sample step is independent of the tables: it changes
 * the object tree it is given and may run before or after the pages are read.
 */
#include "quorvance/merrix/MerrixHelpTags.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/merrix/programming/ZRProgram.h"
#include "quorvance/merrix/programming/ZRVariable.h"
#include "quorvance/merrix/programming/ZRVariablesList.h"
#include "quorvance/online/OnlineCommands.h"
#include "quorvance/online/ZRBrokenNodeMgr.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRDriveNodeCommands.h"

#include <memory>

namespace {

using namespace merrix;

// Each row holds the help name, the id, the page title and the HTML body. Rows named IDH_CMD_
// carry a command id, the others a help topic constant. The body is markup, so a literal ">" in
// the text is written "&gt;", and neighbouring literals join without a gap, so the space at a
// break must stay inside the quotes. Outputs 1 to 7 count up from the first toggle id: output 5 is
// ID_MERRIX_TOGGLE_OUTPUT_1 + 4. Those ids must therefore stay consecutive, or a page lands on
// another command. Quoted messages are copies and do not follow a change of the real ones.
constexpr ZRHelpTag kMerrixHelpTagsTags[] = {
    {"IDH_NODE_MERRIXDRIVE", kHelpTopicMerrixDrive, "Merrix Drive",
     "<p>A programmable Merrix drive. Below it are its function objects (motion, inputs and outputs, "
     "encoders, oscilloscope, faults, service information), the programs and files kept in the drive, "
     "and its global variables. On line, \"Save Power Up Values\" makes the drive keep its present "
     "settings over a power cycle; the drive's property sheet holds its name, node address and "
     "firmware version.</p>"},
    {"IDH_PROPS_MERRIXDRIVE", kHelpTopicMerrixDriveProps, "Merrix Drive Properties",
     "<p>The settings of the drive itself. Writable rows change the drive at once when it is on line "
     "(or the project when it is off line); read-only rows show with \"Show Status\".</p>"},
    {"IDH_NODE_MERRIXBROKEN", merrix::kHelpTopicBrokenDrive, "Merrix Drive Without Usable Firmware",
     ZRBrokenNodeMgr::kHelpText},
    {"IDH_NODE_PROJECT", merrix::kHelpTopicProject, "Program Project",
     "<p>A C program project for a Merrix drive: its source and header files, its settings and the "
     "program its build made. Build compiles and links it with the cross toolchain; the built program "
     "can then be pasted or dropped onto a drive's Programs node. Insert adds a new source or header "
     "file.</p>"},
    {"IDH_PROPS_PROJECT", merrix::kHelpTopicProjectProperties, "Program Project Properties",
     "<p>The project's name, the firmware version it is built for and its compile options.</p>"},
    {"IDH_NODE_ARCHIVES", merrix::kHelpTopicArchives, "Projects in the Drive",
     "<p>The program projects kept in the drive's own file system, so that the drive carries the "
     "sources of its programs. Copy a project from here into the open project database to edit it.</p>"},
    {"IDH_VIEW_SOURCEEDITOR", merrix::kHelpTopicSourceEditor, "Source File Editor",
     "<p>The program editor on a C source file: syntax colouring, line numbers (View &gt; Line "
     "Numbers), bookmarks, find and replace, Go To Line, and the motion-commands bar that inserts "
     "ready calls of the drive's motion library. Save keeps the text in the project database.</p>"},
    {"IDH_VIEW_HEADEREDITOR", merrix::kHelpTopicHeaderEditor, "Header File Editor",
     "<p>The program editor on a header file or any other text file of a project; it works as the "
     "source file editor does.</p>"},
    {"IDH_NODE_SOURCEFILE", merrix::kHelpTopicSourceFile, "Source File",
     "<p>A C source file of a program project. Double-click or Edit opens it in the program editor; "
     "Build on its menu builds its project.</p>"},
    {"IDH_NODE_HEADERFILE", merrix::kHelpTopicHeaderFile, "Header File",
     "<p>A header file of a program project. Double-click or Edit opens it in the program editor.</p>"},
    {"IDH_PROPS_SOURCEFILE", merrix::kHelpTopicSourceFileProps, "Source File Properties",
     "<p>Properties of a source file asks for the file's name. \".c\" is added when the name lacks it, and "
     "a name that another file of the project has is refused with a message.</p>"
     "<h4>Rows of the sheet</h4>\n<table border=\"1\" cellpadding=\"3\" cellspacing=\"0\">\n"
     "<tr><th>Row</th><th>Units</th><th>Range or choices</th><th>Kind</th></tr>\n"
     "<tr><td>Name</td><td></td><td>a file name of the project, ending in \".c\"</td><td>setting</td></tr>\n"
     "</table>\n"},
    {"IDH_FILENAME", merrix::kHelpTopicFileName, "File Name",
     "<p>A file brought into a Merrix drive (a driver added with Drivers... &gt; Add..., a file added to the "
     "drive's Files folder, a cam file) needs a name of at most 8 characters with an extension of at most "
     "3. When its name is longer the program says \"File name not valid.\" and asks for a new name in a "
     "\"File Properties\" box filled with the name it has. OK checks the new name and asks again while it is "
     "still too long; Cancel leaves the file out and nothing is written into the drive. A cam file always "
     "ends in \".cam\": another extension typed for it becomes part of its name.</p>"},
    {"IDH_PROPS_HEADERFILE", merrix::kHelpTopicHeaderFileProps, "Header File Properties",
     "<p>Properties of a header file asks for the file's name. \".h\" is added when the name lacks it, and "
     "a name that another file of the project has is refused with a message.</p>"
     "<h4>Rows of the sheet</h4>\n<table border=\"1\" cellpadding=\"3\" cellspacing=\"0\">\n"
     "<tr><th>Row</th><th>Units</th><th>Range or choices</th><th>Kind</th></tr>\n"
     "<tr><td>Name</td><td></td><td>a file name of the project, ending in \".h\"</td><td>setting</td></tr>\n"
     "</table>\n"},
    {"IDH_NODE_GENERICFOLDER", merrix::kHelpTopicGenericFolder, "Files in the Drive",
     "<p>A folder of the drive's file system. Add New File copies a file from the computer into the "
     "drive; each file below can be exported back to the computer or deleted.</p>"},
    {"IDH_NODE_GENERICFILE", merrix::kHelpTopicGenericFile, "File in the Drive",
     "<p>A file kept in the drive's file system. Export writes a copy to the computer; Delete removes "
     "it from the drive.</p>"},
    {"IDH_NODE_PROGRAM", merrix::kHelpTopicProgram, "Program",
     "<p>A built program, in the drive or in a project. In the drive, Run starts it, Stop stops it "
     "and Kill ends it at once; its icon shows when it runs. Its power-up mode decides whether the "
     "drive starts it by itself after a power cycle.</p>"},
    {"IDH_NODE_PROGRAMS", merrix::kHelpTopicPrograms, "Programs",
     "<p>The programs in the drive. Paste or drop a built program here to download it: the program "
     "is written into the drive's file system and the drive keeps it over a power cycle.</p>"},
    {"IDH_PROPS_PROGRAM", merrix::kHelpTopicProgramProperties, "Program Properties",
     "<p>The program's name, its power-up mode and, in the drive, its state.</p>"},
    {"IDH_NODE_MOTION", merrix::kHelpTopicMotion, "Motion",
     "<p>The drive's motion objects: jog, move, gear, ratchet and cam. Each runs one kind of motion "
     "of the axis; only one of them moves the motor at a time.</p>"},
    {"IDH_NODE_JOG", merrix::kHelpTopicJog, "Jog",
     "<p>Jogging turns the motor at a set velocity for as long as you ask: Jog Forward and Jog "
     "Reverse start it, Stop ramps it down with the jog's deceleration and Abort stops it at once. "
     "Every window that jogs the motor stops it when it closes.</p>"},
    {"IDH_PROPS_JOG", merrix::kHelpTopicJogProperties, "Jog Properties",
     "<p>The jog's program velocity, acceleration and deceleration in encoder counts, and with \"Show "
     "Status\" its state and the axis's present position, velocity and acceleration.</p>"},
    {"IDH_NODE_MERRIXTUNING", merrix::kHelpTopicMerrixTuning, "Merrix Tuning",
     "<p>The drive's three control loops. Its window shows the velocity and position regulator gains and "
     "the step profiles of the drive's own tuning runs; Start/Stop Velocity Tuning and Start/Stop Position "
     "Tuning run them on line (closing the window while one runs asks whether to stop it). "
     "Autotuning... opens the Autotuning window. Excessive step profile values may cause uncontrolled "
     "motion.</p>"},
    {"IDH_PROPS_MERRIXTUNING", merrix::kHelpTopicMerrixTuningProps, "Merrix Tuning Properties",
     "<p>The velocity regulator's P, I, FF, bandwidth and current limits, the position regulator's Kp, Kpz, "
     "Ki, their zones and Kff, and the tuning set-ups (direction, period, step size). With \"Show Status\" "
     "the velocity and position loops' live values and tuning states.</p>"},
    {"IDH_VIEW_MERRIXAUTOTUNING", merrix::kHelpTopicMerrixAutotuning, "Merrix Autotuning",
     "<p>The drive measures its load and sets its gains itself. Set the direction, maximum distance "
     "(counts), maximum velocity and step current (percent), the bandwidth filter, the velocity integral "
     "gain and the response (0 to 2), then Start Autotune: it asks first, because the motor moves, enables "
     "the drive and runs behind a box whose Cancel stops the motor. The results are the state, the total "
     "inertia and the new gains. A faulted drive must have its faults cleared first.</p>"},
    {"IDH_NODE_MERRIXMOTOR", merrix::kHelpTopicMerrixMotor, "Merrix Motor",
     "<p>The motor on the drive. Pick its model from the motor catalogue and its data (electrical, "
     "ratings, feedback, thermal) fill in; with Auto Motor Iden enabled on line the drive reads the motor "
     "from its intelligent encoder instead. Refresh Data takes the catalogue's values of the model "
     "again.</p>"},
    {"IDH_PROPS_MERRIXMOTOR", merrix::kHelpTopicMerrixMotorProps, "Merrix Motor Properties",
     "<p>Auto Motor Iden, the motor model, the total inertia or moving mass, and the self-sensing start-up "
     "settings; with \"Show Status\" the motor's data from the catalogue or the encoder.</p>"},
    {"IDH_VIEW_SCRIPTCONVERSION", merrix::kHelpTopicScriptConversion, "Script Conversion Results",
     "<p>The log of a program script (\".qps\") imported on the off-line root: every error and warning "
     "with its line number, then \"Conversion completed successfully.\" or \"Conversion failed.\". A "
     "conversion that succeeds adds the script's projects (the main program, \"XKeys\" and "
     "\"ScanEvts\", each with one \"Source.c\"); a failed one adds none. Statements copied with a "
     "warning have no counterpart in the motion library and need editing before the project builds.</p>"},
    {"IDH_NODE_MOVE", merrix::kHelpTopicMove, "Move",
     "<p>A move takes the axis by a profile distance, in counts, at a set velocity, acceleration and "
     "deceleration. Start runs it, Stop ramps it down, Abort stops it at once and Reset clears a finished or "
     "stopped move. Its state shows whether it is idle, calculating, profiling or correcting.</p>"},
    {"IDH_PROPS_MOVE", merrix::kHelpTopicMoveProperties, "Move Properties",
     "<p>The move's profile distance, velocity, acceleration and deceleration, and with \"Show Status\" its "
     "state and the axis's present position, velocity, acceleration and jerk.</p>"},
    {"IDH_NODE_GEAR", merrix::kHelpTopicGear, "Gear",
     "<p>Electronic gearing: the motor follows a master at a gear ratio, in motor counts per master count, "
     "and changes ratio at a set slew. Enable and Disable switch the gearing on and off; its state shows "
     "whether it is seeking or locked.</p>"},
    {"IDH_PROPS_GEAR", merrix::kHelpTopicGearProperties, "Gear Properties",
     "<p>The gear ratio, the offset, the gear slew with its acceleration and deceleration (change in ratio "
     "per second), and with \"Show Status\" the present ratio, position and velocity.</p>"},
    {"IDH_NODE_DIGITALINPUTS", merrix::kHelpTopicDigIn, "Digital Inputs",
     "<p>The drive's digital inputs: their states, and what each input does (enable, limits, home, "
     "a program's own use).</p>"},
    {"IDH_PROPS_DIGITALINPUTS", merrix::kHelpTopicDigInProps, "Digital Inputs Properties",
     "<p>Each input's function, its active level and its debounce time; its state shows with "
     "\"Show Status\".</p>"},
    {"IDH_NODE_DIGITALOUTPUTS", merrix::kHelpTopicDigOut, "Digital Outputs",
     "<p>The drive's digital outputs: their states and what drives each one. On line the menu can "
     "turn each output, or all of them, on and off.</p>"},
    {"IDH_PROPS_DIGITALOUTPUTS", merrix::kHelpTopicDigOutProps, "Digital Outputs Properties",
     "<p>Each output's function and its active level; its state shows with \"Show Status\".</p>"},
    {"IDH_NODE_ANALOGINPUTS", merrix::kHelpTopicAnaIn, "Analog Inputs",
     "<p>The drive's analog inputs: their readings and how each is scaled and filtered.</p>"},
    {"IDH_PROPS_ANALOGINPUTS", merrix::kHelpTopicAnaInProps, "Analog Inputs Properties",
     "<p>Each input's offset, dead band, scale and filter; its reading shows with \"Show "
     "Status\".</p>"},
    {"IDH_NODE_ANALOGOUTPUTS", merrix::kHelpTopicAnaOut, "Analog Outputs",
     "<p>The drive's analog outputs and the value each one shows.</p>"},
    {"IDH_PROPS_ANALOGOUTPUTS", merrix::kHelpTopicAnaOutProps, "Analog Outputs Properties",
     "<p>Each output's source, scale and offset.</p>"},
    {"IDH_NODE_ENCODERS", merrix::kHelpTopicEncoders, "Encoders",
     "<p>The drive's encoder inputs and its encoder output: their positions, counts and how the "
     "output repeats an input.</p>"},
    {"IDH_PROPS_ENCODERS", merrix::kHelpTopicEncodersProps, "Encoders Properties",
     "<p>The encoders' resolutions, directions and the encoder output's source and ratio.</p>"},
    {"IDH_NODE_FAULTS", merrix::kHelpTopicFaults, "Faults",
     "<p>The drive's faults: which are active, which stop the drive, and its fault history. Clear "
     "Faults clears the faults that are gone; Fault History lists the last faults with their "
     "times.</p>"},
    {"IDH_PROPS_FAULTS", merrix::kHelpTopicFaultsProps, "Faults Properties",
     "<p>Which faults the drive reports and how it reacts to each; the active faults show with "
     "\"Show Status\".</p>"},
    {"IDH_NODE_DEVICENET", merrix::kHelpTopicDeviceNet, "DeviceNet",
     "<p>The drive's DeviceNet fieldbus settings: its node address and data rate, what it does on a module, "
     "idle or communication fault, and which data it sends and receives.</p>"},
    {"IDH_PROPS_DEVICENET", merrix::kHelpTopicDeviceNetProps, "DeviceNet Properties",
     "<p>The node address, the data rate (or autobaud), the fault actions and the I/O transmit and receive "
     "selections; with \"Show Status\" the fault status and the loader and server versions.</p>"},
    {"IDH_NODE_OSCILLOSCOPE", merrix::kHelpTopicScope, "Oscilloscope",
     "<p>The drive's own oscilloscope: it samples chosen values of the drive at a fixed rate around "
     "a trigger and uploads them into a chart. Open it with a double-click; its property sheet sets "
     "the channels, the trigger and the time base.</p>"},
    {"IDH_PROPS_OSCILLOSCOPE", merrix::kHelpTopicScopeProps, "Oscilloscope Properties",
     "<p>The channels' sources, the trigger source, level and position, and the sample time.</p>"},
    {"IDH_NODE_SERVICEINFO", merrix::kHelpTopicServiceInfo, "Service Information",
     "<p>What the drive knows of itself: its model, serial number, firmware, hours in service and "
     "peak loads. Reset Peak Loads sets the peaks back to zero.</p>"},
    {"IDH_PROPS_SERVICEINFO", merrix::kHelpTopicServiceInfoProps, "Service Information Properties",
     "<p>The drive's model and service data, read only; the service engineer edits them with Edit "
     "Service Info.</p>"},
    {"IDH_NODE_CAM", merrix::kHelpTopicCam, "Cam",
     "<p>The cam motion object: the axis follows a master position through a cam table. Insert Cam "
     "Table adds a table; Load and Unload put a table into the drive's cam memory; Enable and Disable "
     "switch the cam on and off.</p>"},
    {"IDH_PROPS_CAM", merrix::kHelpTopicCamProps, "Cam Properties",
     "<p>The cam's cycle limit and offset, and with \"Show Status\" its state, cycle count, the table index "
     "it runs and the input and present positions and velocities.</p>"},
    {"IDH_NODE_CAMTABLE", merrix::kHelpTopicCamFile, "Cam Table",
     "<p>A cam table: segments from point to point, each a line, a dwell or a polynomial. "
     "Double-click opens the cam editor with its charts of position, velocity and acceleration. "
     "Import and Export read and write \".cam\" files; Import CSV reads a table of points.</p>"},
    {"IDH_PROPS_CAMTABLE", merrix::kHelpTopicCamFileProps, "Cam Table Properties",
     "<p>The cam editor opens on the table: its form holds the table's file name, length, position scale and "
     "mode, each taken when its field loses the focus; beside it the table of points and the charts of "
     "position, velocity and acceleration. A value out of its range is refused with a message and the "
     "field keeps the focus. Save writes the table into the project.</p>"
     "<h4>Rows of the sheet</h4>\n<table border=\"1\" cellpadding=\"3\" cellspacing=\"0\">\n"
     "<tr><th>Row</th><th>Units</th><th>Range or choices</th><th>Kind</th></tr>\n"
     "<tr><td>Name</td><td></td><td>up to 8 characters, then \".cam\"</td><td>setting</td></tr>\n"
     "<tr><td>Length</td><td>counts</td><td>1 to 2147483647</td><td>setting</td></tr>\n"
     "<tr><td>Position Scale</td><td>counts</td><td>1 to 1.7e+308</td><td>setting</td></tr>\n"
     "<tr><td>Mode</td><td></td><td>Linear, Polynomial</td><td>setting</td></tr>\n"
     "<tr><td>Input, Position, Velocity</td><td></td><td>one row of the table per point</td>"
     "<td>setting</td></tr>\n"
     "<tr><td>Type</td><td></td><td>the segment's kind: Linear, Polynomial</td><td>setting</td></tr>\n"
     "</table>\n"},
    {"IDH_NODE_VARIABLES", merrix::kHelpTopicVariables, "Variables",
     "<p>The global variables of the drive's programs. Insert Variable adds one; Save Descriptions "
     "writes their descriptions into the drive so that they show again after a power cycle.</p>"},
    {"IDH_NODE_VARIABLE", merrix::kHelpTopicVariable, "Variable",
     "<p>One global variable of a drive program, with its value. An array shows one row per "
     "element.</p>"},
    {"IDH_PROPS_VARIABLE", merrix::kHelpTopicVariableProperties, "Variable Properties",
     "<p>The variable's name, type, size and description, and its value or its elements' "
     "values.</p>"},
    {"IDH_CMD_INSERTMERRIX", ID_INSERT_MERRIX, "Insert Merrix Drive",
     "<p>Adds an off-line Merrix drive to the open project, with all its function objects at their "
     "defaults.</p>"},
    {"IDH_CMD_SAVEPOWERUPVALUES", ID_SAVE_POWER_UP_VALUES, "Save Power Up Values",
     "<p>Makes the Merrix drive keep its present settings, programs and files over a power cycle.</p>"},
    {"IDH_CMD_MERRIXFACTORYRESET", ID_MERRIX_FACTORY_RESET, "Factory Reset",
     "<p>Sets every setting of the Merrix drive back to its factory value and restarts it, after asking "
     "\"Are you sure you want to RESET the Drive to factory settings?\". No leaves the drive as it "
     "is.</p>"},
    {"IDH_CMD_ENABLEPOSITIONLIMITS", ID_ENABLE_POSITION_LIMITS, "Enable Position Limits",
     "<p>Makes the Merrix axis stop at its software position limits, written into the drive at once; a "
     "move past a limit is then refused by the drive.</p>"},
    {"IDH_CMD_DISABLEPOSITIONLIMITS", ID_DISABLE_POSITION_LIMITS, "Disable Position Limits",
     "<p>Lets the Merrix axis move past its software position limits, written into the drive at once. "
     "The hardware limit switches still stop it.</p>"},
    {"IDH_CMD_RESETPOSITIONLIMITS", ID_RESET_POSITION_LIMITS, "Reset Position Limits",
     "<p>Clears a stop at a software position limit, so that the axis can move back.</p>"},
    {"IDH_CMD_MERRIXDRIVERS", ID_MERRIX_DRIVERS, "Drivers",
     "<p>Opens the Drivers dialog of the Merrix drive: the driver programs in its memory and their "
     "power-up modes. From there Add... installs a driver file and Remove takes one out.</p>"},
    {"IDH_CMD_INSERTSOURCEFILE", ID_INSERT_SOURCE_FILE, "Insert Source File",
     "<p>Adds a new C source file to the program project; it asks for the file's name.</p>"},
    {"IDH_CMD_INSERTHEADERFILE", ID_INSERT_HEADER_FILE, "Insert Header File",
     "<p>Adds a new header file to the program project; it asks for the file's name.</p>"},
    {"IDH_CMD_EDITFILE", ID_EDIT_FILE, "Edit",
     "<p>Opens the selected source, header or text file in the program editor; a file already open is "
     "brought forward. Save in the editor writes it back to the project.</p>"},
    {"IDH_CMD_EDITCORRESPONDING", ID_EDIT_CORRESPONDING, "Open Corresponding File",
     "<p>Opens the header of the source file in the editor, or the source of the header.</p>"},
    {"IDH_CMD_GOTOLINE", ID_GO_TO_LINE, "Go To Line",
     "<p>Asks for a line number and moves the active editor's cursor to that line. A number past the end "
     "of the file goes to the last line.</p>"},
    {"IDH_CMD_SHOWLINENUMBERS", ID_SHOW_LINE_NUMBERS, "Line Numbers",
     "<p>Shows or hides the line numbers at the left of the program editors; the choice is kept for the "
     "next start.</p>"},
    {"IDH_CMD_EXPORTGENERICFILE", ID_EXPORT_GENERIC_FILE, "Export File",
     "<p>Asks where to write the selected file of the Merrix drive on the computer, reads it from the "
     "drive and writes it there. An existing file asks before it is overwritten.</p>"},
    {"IDH_CMD_ADDNEWFILE", ID_ADD_NEW_FILE, "Add New File",
     "<p>Asks for a file on the computer and copies it into the selected folder of the Merrix drive. A "
     "name already there asks \"Overwrite existing file?\".</p>"},
    {"IDH_CMD_STARTPOSITIONTUNING", ID_START_POSITION_TUNING, "Start Position Tuning",
     "<p>Starts the Merrix drive's position tuning run with the position tuning set-up; the motor moves. "
     "The drive must be on line and enabled.</p>"},
    {"IDH_CMD_STOPPOSITIONTUNING", ID_STOP_POSITION_TUNING, "Stop Position Tuning",
     "<p>Stops the Merrix drive's position tuning run; the motor stops and the gains found so far stay "
     "in the tuning sheet.</p>"},
    {"IDH_CMD_STARTVELOCITYTUNING", ID_START_VELOCITY_TUNING, "Start Velocity Tuning",
     "<p>Starts the Merrix drive's velocity tuning run with the velocity tuning set-up; the motor moves. "
     "The drive must be on line and enabled.</p>"},
    {"IDH_CMD_STOPVELOCITYTUNING", ID_STOP_VELOCITY_TUNING, "Stop Velocity Tuning",
     "<p>Stops the Merrix drive's velocity tuning run; the motor stops and the gains found so far stay "
     "in the tuning sheet.</p>"},
    {"IDH_CMD_MERRIXAUTOTUNING", ID_MERRIX_AUTOTUNING, "Autotuning",
     "<p>Opens the Merrix drive's Autotuning window. Starting there asks \"Autotuning process will move "
     "the motor. Are you sure you want to continue?\"; a drive still in a tuning state is asked to stop "
     "first.</p>"},
    {"IDH_CMD_JOGSTOP", ID_MERRIX_JOG_STOP, "Stop Jog",
     "<p>Ramps the Merrix axis's jog down with the jog's deceleration until the motor stands still. It "
     "is greyed while no jog runs.</p>"},
    {"IDH_CMD_JOGABORT", ID_MERRIX_JOG_ABORT, "Abort Jog",
     "<p>Stops the Merrix axis's jog at once, without its deceleration ramp. Use it when the motor must "
     "stop now; Stop Jog stops it gently.</p>"},
    {"IDH_CMD_MOVESTOP", ID_MERRIX_MOVE_STOP, "Stop Move",
     "<p>Ramps the Merrix axis's move down with the move's deceleration until the motor stands still; "
     "the move's target is not reached.</p>"},
    {"IDH_CMD_MOVEABORT", ID_MERRIX_MOVE_ABORT, "Abort Move",
     "<p>Stops the Merrix axis's move at once, without its deceleration ramp; the move's target is not "
     "reached.</p>"},
    {"IDH_CMD_MOVERESET", ID_MERRIX_MOVE_RESET, "Reset Move",
     "<p>Clears the state of a finished or stopped move of the Merrix axis, so that the move can be "
     "started again.</p>"},
    {"IDH_CMD_GEARENABLE", ID_MERRIX_GEAR_ENABLE, "Enable Gear",
     "<p>Engages the Merrix axis's electronic gearing: the axis follows its master at the gear ratio of "
     "the sheet; the motor moves with the master.</p>"},
    {"IDH_CMD_GEARDISABLE", ID_MERRIX_GEAR_DISABLE, "Disable Gear",
     "<p>Disengages the Merrix axis's electronic gearing: the axis stops following its master and holds "
     "its position.</p>"},
    {"IDH_CMD_TOGGLEOUTPUT1", ID_MERRIX_TOGGLE_OUTPUT_1, "Toggle Output 1",
     "<p>Turns digital output 1 of the Merrix drive on when it is off, and off when it is on, written to "
     "the drive at once.</p>"},
    {"IDH_CMD_TOGGLEOUTPUT2", ID_MERRIX_TOGGLE_OUTPUT_1 + 1, "Toggle Output 2",
     "<p>Turns digital output 2 of the Merrix drive on when it is off, and off when it is on, written to "
     "the drive at once.</p>"},
    {"IDH_CMD_TOGGLEOUTPUT3", ID_MERRIX_TOGGLE_OUTPUT_1 + 2, "Toggle Output 3",
     "<p>Turns digital output 3 of the Merrix drive on when it is off, and off when it is on, written to "
     "the drive at once.</p>"},
    {"IDH_CMD_TOGGLEOUTPUT4", ID_MERRIX_TOGGLE_OUTPUT_1 + 3, "Toggle Output 4",
     "<p>Turns digital output 4 of the Merrix drive on when it is off, and off when it is on, written to "
     "the drive at once.</p>"},
    {"IDH_CMD_TOGGLEOUTPUT5", ID_MERRIX_TOGGLE_OUTPUT_1 + 4, "Toggle Output 5",
     "<p>Turns digital output 5 of the Merrix drive on when it is off, and off when it is on, written to "
     "the drive at once.</p>"},
    {"IDH_CMD_TOGGLEOUTPUT6", ID_MERRIX_TOGGLE_OUTPUT_1 + 5, "Toggle Output 6",
     "<p>Turns digital output 6 of the Merrix drive on when it is off, and off when it is on, written to "
     "the drive at once.</p>"},
    {"IDH_CMD_TOGGLEOUTPUT7", ID_MERRIX_TOGGLE_OUTPUT_1 + 6, "Toggle Output 7",
     "<p>Turns digital output 7 of the Merrix drive on when it is off, and off when it is on, written to "
     "the drive at once.</p>"},
    {"IDH_CMD_TOGGLEOUTPUT8", ID_MERRIX_TOGGLE_OUTPUT_8, "Toggle Output 8",
     "<p>Turns digital output 8 of the Merrix drive on when it is off, and off when it is on, written to "
     "the drive at once.</p>"},
    {"IDH_CMD_RESETPEAKLOADS", ID_MERRIX_RESET_PEAK_LOADS, "Reset Peak Loads",
     "<p>Sets the Merrix drive's recorded peak loads back to zero, in the drive, so that the next "
     "readings show the peaks from now on.</p>"},
    {"IDH_CMD_INSERTCAMTABLE", ID_INSERT_CAM_TABLE, "Insert Cam Table",
     "<p>Adds a new cam table to the selected cam and asks for its name. Edit its segments in the cam "
     "editor.</p>"},
    {"IDH_CMD_ENABLECAM", ID_ENABLE_CAM, "Enable Cam",
     "<p>Engages the Merrix axis's cam: the axis follows its master through the table loaded in the "
     "drive's cam memory; the motor moves with the master.</p>"},
    {"IDH_CMD_DISABLECAM", ID_DISABLE_CAM, "Disable Cam",
     "<p>Disengages the Merrix axis's cam: the axis stops following its master through the table and "
     "holds its position.</p>"},
    {"IDH_CMD_LOADCAMTABLE", ID_LOAD_CAM_TABLE, "Load Cam Table",
     "<p>Loads the selected cam table into the Merrix drive's cam memory, so that Enable Cam can use it. "
     "The table stays in the project as well.</p>"},
    {"IDH_CMD_UNLOADCAMTABLE", ID_UNLOAD_CAM_TABLE, "Unload Cam Table",
     "<p>Takes the selected cam table out of the Merrix drive's cam memory, freeing its room; the table "
     "stays in the project.</p>"},
    {"IDH_CMD_IMPORTCAMFILE", ID_IMPORT_CAM_FILE, "Import Cam File",
     "<p>Asks for a \".cam\" file and reads its table into the selected cam table, replacing its "
     "segments. The project keeps the table once it is saved.</p>"},
    {"IDH_CMD_EXPORTCAMFILE", ID_EXPORT_CAM_FILE, "Export Cam File",
     "<p>Asks where to write the selected cam table as a \".cam\" file, and writes its segments there; "
     "an existing file asks before it is overwritten.</p>"},
    {"IDH_CMD_IMPORTCSVFILE", ID_IMPORT_CSV_FILE, "Import CSV File",
     "<p>Asks for a text file of points, one master and slave position a line, and makes a table of "
     "them.</p>"},
    {"IDH_CMD_LOADINMEMORY", ID_LOAD_IN_MEMORY, "Load in Memory",
     "<p>Loads the cam table of the open editor into the Merrix drive's cam memory, so that the cam can "
     "use it. The table stays in the project as well.</p>"},
    {"IDH_CMD_INSERTVARIABLE", ID_INSERT_VARIABLE, "Insert Variable",
     "<p>Adds a new global variable to the drive's Global Variables and asks for its name, its type "
     "(Long or Float) and its size. It refuses a size above 200 (\"Size must be 200 or less\"), a size "
     "below 1 (\"Size must be at least One\") and a name that another variable has (\"Name already in "
     "use\"), and asks again. A variable named \"DNetConfigData\" also adds the drive's DeviceNet "
     "node.</p>"},
    {"IDH_CMD_SAVEDESCRIPTIONS", ID_SAVE_DESCRIPTIONS, "Save Descriptions",
     "<p>Writes the descriptions of the program's variables into the Merrix drive, so that they show "
     "beside the variables when the drive is read again.</p>"},
};

// What the shared drive commands do on these drives, for the commands' pages.
constexpr ZRCommandHelp kMerrixHelpTagsCommands[] = {
    {ID_UPGRADE_FIRMWARE, "Merrix drives",
     "<p>Before anything is written into the drive the whole file is checked: every record up to its "
     "termination record must be valid, or the load is refused (\"is not a valid firmware file\", \"Invalid "
     "File\"). A file that would write the drive's boot block is refused (\"Programming of the Boot firmware "
     "is not available!\"). On a drive of series 2 or later the file must end with its version line, and a "
     "MAIN, BOOT or FPGA image must not be older than the series takes (\"is not compatible with this drive "
     "series.\"). In each case the drive keeps its firmware. Then the drive is put into its firmware upgrade "
     "mode (a drive that cannot enter it, or whose flash is busy, locked or failed, is refused with a "
     "message to contact support), each flash block is erased and written as its records come, and a "
     "checksum is written last; Cancel asks first, because a drive left part way is only minimally "
     "functional. At the end the drive restarts with its new firmware.</p>"},
    {ID_RESET_DRIVE, "Merrix drives",
     "<p>Asks \"Are you sure you want to RESET the Drive?\" and restarts the drive; a running program ends "
     "with the reset.</p>"},
    {ID_APPLY_SERVICE_INFO, "Merrix drives",
     "<p>Asks \"Are you sure you want to overwrite the service information?\" before the edited service data "
     "is written into the drive.</p>"},
};

} // namespace

// The table has internal linkage, so this function is the way other source files reach it. The
// span it returns is a view and owns nothing: it points at an array with static storage, so it
// stays valid for the whole run, may be kept or copied freely, and must not be released. Its
// elements are const, and each call gives the same rows in the same order as they are written
// above.
std::span<const ZRHelpTag> MerrixHelpTags() {
    // The span takes its length from the array type, so a row added to or removed from the table
    // changes the size with no count to keep in step. Because the table is constexpr, each id and
    // text in it must be a constant expression; that includes the body of the broken-drive row,
    // which is taken from ZRBrokenNodeMgr and so follows any change made there.
    return kMerrixHelpTagsTags;
}

// These entries are keyed by command id alone and have no help name of their own, unlike the rows
// of MerrixHelpTags. The three commands they cover, firmware upgrade, drive reset and applying
// service information, have no row in the first table, so this text adds to pages that must come
// from elsewhere. A command that belongs to Merrix drives alone gets a full row in the first table
// instead, as Factory Reset does.
std::span<const ZRCommandHelp> MerrixCommandHelp() {
    // As with the tags, the span views a static constexpr array and takes its length from it. Each
    // entry carries the label "Merrix drives" beside its text, which tells the reader whose
    // behaviour a paragraph describes. The text is HTML as well, so the same rules for entities
    // and for spaces at literal breaks hold here.
    return kMerrixHelpTagsCommands;
}

// Walks the direct children of the given root once and puts one example under those that can hold
// it: a built program under a program project, a global variable under a Merrix drive. It creates
// neither projects nor drives, so the caller must have placed them under the root before the call;
// with an empty root, or one holding only other kinds of object, nothing is added. It does not
// look for examples from an earlier call, so each call asks the same parents to take another set.
// The root itself is not owned here.
void MerrixHelpSamples(ZRObject& offLineRoot) {
    // Only the first level is visited; a project or drive deeper in the tree is not found. The new
    // objects go under the child and not under the root, so this loop does not itself add to the
    // list it is walking. Keep it so: adding to the root here could upset the iteration if
    // GetChildren gives access to the live list. Entries must not be null, since the class test
    // uses the child at once. The two tests in the body are independent, so each child goes
    // through both.
    for (ZRObject* child : offLineRoot.GetChildren()) {
        // A program project holds what a build links.
        if (child->GetClass() == merrix::kProjectType) {
            // The program stands in for the result of a build, so the tree has a program object
            // without any compiling or linking being done. It is held by a unique_ptr until the
            // project takes it, so it is freed if one of the steps before that throws.
            auto program = std::make_unique<ZRProgram>();
            // Init runs on the fresh object before an attribute is set and before the object joins
            // the tree. The variable further down follows the same order: create, Init, set the
            // values, hand over.
            program->Init();
            // A fixed name is enough because each project gets its own program: with two projects
            // under the root, each receives one child called "Program", and the two have different
            // parents.
            program->GetName().SetValue("Program");
            // Ownership passes to the project here, so the local pointer must not be used after
            // this line. Anything else the sample needs has to be set above it, which also means
            // that the project receives the program already named.
            child->AddChild(std::move(program), true);
        }
        // The variable whose name gives the drive its DeviceNet block.
        auto* drive = dynamic_cast<ZRPyrra*>(child);
        // Two cases end in null and skip the block: the child is no ZRPyrra, so the cast gives
        // null and GetGlobalVariables is not called, or it is one but returns no variables list. A
        // program project that has just received its program normally leaves by the first case.
        // The list found here still belongs to the drive; it is only borrowed to take the new
        // variable.
        if (ZRVariablesList* globals = drive ? drive->GetGlobalVariables() : nullptr) {
            // One variable is made for each drive that has a list, never shared between drives,
            // since a child is handed over with its ownership. With two such drives under the
            // root, two separate variables are created.
            auto variable = std::make_unique<ZRVariable>();
            // Init comes first here too, so that the name, size and type set below are applied to
            // an initialised object and are the last values written before the list takes it.
            variable->Init();
            // The spelling matters: the help text of Insert Variable gives this exact name as the
            // one that also adds the drive's DeviceNet node. Another name would still give a valid
            // example of a variable but not of that case. The name is set before the variable is
            // handed over, so code that looks at the name while the child is being added already
            // finds it.
            variable->GetName().SetValue("DNetConfigData");
            // Ten elements make the sample an array and not a single value, so it can show the one
            // row per element that the Variable page describes. The number lies within the limits
            // given in the help text of Insert Variable, which refuses a size below 1 or above
            // 200. The value is set directly on the attribute, without the dialog that asks for
            // it, so a changed number should be kept within 1 to 200 by hand.
            variable->GetSizeAttribute()->SetValue(10);
            // The type is chosen by its text and not by its position, so this line does not depend
            // on the order of the choices. The text has to match one of them; the help page of
            // Insert Variable names two, Long and Float. Renaming the choice in the variable's
            // class means changing this string as well, because the compiler cannot notice a
            // mismatch.
            variable->GetTypeSelection()->SetAsString("Long");
            // The drive's list takes ownership, and the local pointer is finished with. This stays
            // the last step: name, size and type are then all in place when the list receives the
            // variable, and nothing after it needs the object again. The loop then goes on to the
            // next child, so several drives are each served in turn.
            globals->AddChild(std::move(variable), true);
        }
    }
}
