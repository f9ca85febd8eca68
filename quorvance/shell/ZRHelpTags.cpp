#include "quorvance/shell/ZRHelpTags.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace {

// Node pages say what the node stands for and what its commands do; property pages say how the
// sheet works, and the generator adds each row of the sheet with its units and range. Topics that
// two families share (a fault history) have one page that fits both.
constexpr ZRHelpTag kTags[] = {
    // ---- The program: its windows, dialogs and the workspace roots.
    {"IDH_DEFAULT", 1008, "Quorvance Help",
     "<p>Quorvance sets up, commissions, monitors, tunes and programs the servo drives on one serial "
     "multidrop line, and keeps off-line projects of them in a project database. The contents page "
     "lists every page of this help.</p>"},
    {"IDH_VIEW_OUTPUT", 1039, "Output Window",
     "<p>The output window shows the messages of the program's longer tasks, such as the build of a program "
     "project. A line of the form \"file:line:text\" opens that source file at its line on a double click. "
     "It opens from View &gt; Output.</p>"},
    {"IDH_NODE_OFFLINEROOT", 1063, "Off-Line Project",
     "<p>The root of the open project database. Its children are the drives and program projects "
     "kept off line; insert new ones from the Insert menu or paste a copied drive here. Changes are "
     "kept in the project database when you save it with File &gt; Save.</p>"},
    {"IDH_NODE_ONLINEROOT", 1031, "On-Line Drives",
     "<p>The root of the drives found on the serial line. Tools &gt; Rescan looks for drives again with the "
     "settings of Tools &gt; Rescan Options, and each drive found is listed here; a drive that stops "
     "answering is removed with a message.</p>"},
    {"IDH_VIEW_MONITOR", 1079, "Monitor",
     "<p>The monitor shows chosen values of a drive in a table that refreshes while it is open. The Setup... "
     "button of a property sheet chooses which of the sheet's values it shows.</p>"},
    {"IDH_PROPS_MONITOR", 1095, "Monitor Properties",
     "<p>The values the monitor shows, each with its units.</p>"},
    {"IDH_TIPOFTHEDAY", 1109, "Tip of the Day",
     "<p>A short tip on using the program, shown at start-up unless you turn that off in the tip window. "
     "Next Tip shows another one.</p>"},
    {"IDH_OPENPROJECT", 1110, "Opening a Project",
     "<p>At start-up the program asks whether to open the last project, open another project "
     "database or create a new one. Cancel starts without a project; File &gt; Open and File &gt; "
     "New do the same later.</p>"},
    {"IDH_COMMSETTINGS", 1111, "Communications Settings",
     "<p>The serial line the drives are on: the serial port, its baud rate (1200 to 57600) and its "
     "format (data bits and parity). Merrix drives only take 8 data bits without parity. The "
     "settings are kept for the next start and used by every rescan.</p>"},
    {"IDH_RELEASENOTES", 1131, "Release Notes",
     "<p>What changed in this version of the program, and what it does not do yet.</p>"},
    {"IDH_RECOVERCOMM", 32887, "Recover Communications",
     "<p>A wizard that brings back a Tarvik drive that no longer answers on the line, for instance after a "
     "wrong baud rate or node address was written into it. Follow its pages; it tries the settings the drive "
     "may have been left with.</p>"},
    {"IDH_SAVECHANGES", 61699, "Saving Changes",
     "<p>The project database has changes that are not saved. Yes saves them, No drops them, "
     "Cancel keeps the project open.</p>"},

    // ---- Merrix drives: the drive, its function objects, programs, projects and files.
    {"IDH_NODE_MERRIXDRIVE", 1017, "Merrix Drive",
     "<p>A programmable Merrix drive. Below it are its function objects (motion, inputs and outputs, "
     "encoders, oscilloscope, faults, service information), the programs and files kept in the drive, "
     "and its global variables. On line, \"Save Power Up Values\" makes the drive keep its present "
     "settings over a power cycle; the drive's property sheet holds its name, node address and "
     "firmware version.</p>"},
    {"IDH_PROPS_MERRIXDRIVE", 1044, "Merrix Drive Properties",
     "<p>The settings of the drive itself. Writable rows change the drive at once when it is on line "
     "(or the project when it is off line); read-only rows show with \"Show Status\".</p>"},
    {"IDH_NODE_MERRIXBROKEN", 1015, "Merrix Drive Not Answering",
     "<p>A placeholder for a Merrix drive that was found on the line but could not be read. Tools &gt; "
     "Rescan tries it again.</p>"},
    {"IDH_NODE_PROJECT", 1034, "Program Project",
     "<p>A C program project for a Merrix drive: its source and header files, its settings and the "
     "program its build made. Build compiles and links it with the cross toolchain; the built program "
     "can then be pasted or dropped onto a drive's Programs node. Insert adds a new source or header "
     "file.</p>"},
    {"IDH_PROPS_PROJECT", 1057, "Program Project Properties",
     "<p>The project's name, the firmware version it is built for and its compile options.</p>"},
    {"IDH_NODE_ARCHIVES", 1014, "Projects in the Drive",
     "<p>The program projects kept in the drive's own file system, so that the drive carries the "
     "sources of its programs. Copy a project from here into the open project database to edit it.</p>"},
    {"IDH_VIEW_SOURCEEDITOR", 1010, "Source File Editor",
     "<p>The program editor on a C source file: syntax colouring, line numbers (View &gt; Line "
     "Numbers), bookmarks, find and replace, Go To Line, and the motion-commands bar that inserts "
     "ready calls of the drive's motion library. Save keeps the text in the project database.</p>"},
    {"IDH_VIEW_HEADEREDITOR", 1009, "Header File Editor",
     "<p>The program editor on a header file or any other text file of a project; it works as the "
     "source file editor does.</p>"},
    {"IDH_NODE_SOURCEFILE", 1037, "Source File",
     "<p>A C source file of a program project. Double-click or Edit opens it in the program editor; "
     "Build on its menu builds its project.</p>"},
    {"IDH_NODE_HEADERFILE", 1026, "Header File",
     "<p>A header file of a program project. Double-click or Edit opens it in the program editor.</p>"},
    {"IDH_PROPS_SOURCEFILE", 1059, "Source File Properties",
     "<p>Properties of a source file asks for the file's name. \".c\" is added when the name lacks it, and "
     "a name that another file of the project has is refused with a message.</p>"},
    {"IDH_PROPS_HEADERFILE", 1052, "Header File Properties",
     "<p>Properties of a header file asks for the file's name. \".h\" is added when the name lacks it, and "
     "a name that another file of the project has is refused with a message.</p>"},
    {"IDH_NODE_GENERICFOLDER", 1123, "Files in the Drive",
     "<p>A folder of the drive's file system. Add New File copies a file from the computer into the "
     "drive; each file below can be exported back to the computer or deleted.</p>"},
    {"IDH_NODE_GENERICFILE", 1124, "File in the Drive",
     "<p>A file kept in the drive's file system. Export writes a copy to the computer; Delete removes "
     "it from the drive.</p>"},
    {"IDH_NODE_PROGRAM", 1032, "Program",
     "<p>A built program, in the drive or in a project. In the drive, Run starts it, Stop stops it "
     "and Kill ends it at once; its icon shows when it runs. Its power-up mode decides whether the "
     "drive starts it by itself after a power cycle.</p>"},
    {"IDH_NODE_PROGRAMS", 1033, "Programs",
     "<p>The programs in the drive. Paste or drop a built program here to download it: the program "
     "is written into the drive's file system and the drive keeps it over a power cycle.</p>"},
    {"IDH_PROPS_PROGRAM", 1056, "Program Properties",
     "<p>The program's name, its power-up mode and, in the drive, its state.</p>"},
    {"IDH_NODE_MOTION", 1028, "Motion",
     "<p>The drive's motion objects: jog, move, gear, ratchet and cam. Each runs one kind of motion "
     "of the axis; only one of them moves the motor at a time.</p>"},
    {"IDH_NODE_JOG", 1027, "Jog",
     "<p>Jogging turns the motor at a set velocity for as long as you ask: Jog Forward and Jog "
     "Reverse start it, Stop ramps it down with the jog's deceleration and Abort stops it at once. "
     "Every window that jogs the motor stops it when it closes.</p>"},
    {"IDH_PROPS_JOG", 1053, "Jog Properties",
     "<p>The jog's program velocity, acceleration and deceleration in encoder counts, and with \"Show "
     "Status\" its state and the axis's present position, velocity and acceleration.</p>"},
    {"IDH_NODE_MERRIXTUNING", 1038, "Merrix Tuning",
     "<p>The drive's three control loops. Its window shows the velocity and position regulator gains and "
     "the step profiles of the drive's own tuning runs; Start/Stop Velocity Tuning and Start/Stop Position "
     "Tuning run them on line (closing the window while one runs asks whether to stop it). "
     "Autotuning... opens the Autotuning window. Excessive step profile values may cause uncontrolled "
     "motion.</p>"},
    {"IDH_PROPS_MERRIXTUNING", 1060, "Merrix Tuning Properties",
     "<p>The velocity regulator's P, I, FF, bandwidth and current limits, the position regulator's Kp, Kpz, "
     "Ki, their zones and Kff, and the tuning set-ups (direction, period, step size). With \"Show Status\" "
     "the velocity and position loops' live values and tuning states.</p>"},
    {"IDH_VIEW_MERRIXAUTOTUNING", 1136, "Merrix Autotuning",
     "<p>The drive measures its load and sets its gains itself. Set the direction, maximum distance "
     "(counts), maximum velocity and step current (percent), the bandwidth filter, the velocity integral "
     "gain and the response (0 to 2), then Start Autotune: it asks first, because the motor moves, enables "
     "the drive and runs behind a box whose Cancel stops the motor. The results are the state, the total "
     "inertia and the new gains. A faulted drive must have its faults cleared first.</p>"},
    {"IDH_NODE_MERRIXMOTOR", 1029, "Merrix Motor",
     "<p>The motor on the drive. Pick its model from the motor catalogue and its data (electrical, "
     "ratings, feedback, thermal) fill in; with Auto Motor Iden enabled on line the drive reads the motor "
     "from its intelligent encoder instead. Refresh Data takes the catalogue's values of the model "
     "again.</p>"},
    {"IDH_PROPS_MERRIXMOTOR", 1054, "Merrix Motor Properties",
     "<p>Auto Motor Iden, the motor model, the total inertia or moving mass, and the self-sensing start-up "
     "settings; with \"Show Status\" the motor's data from the catalogue or the encoder.</p>"},
    {"IDH_VIEW_SCRIPTCONVERSION", 1141, "Script Conversion Results",
     "<p>The log of a program script (\".qps\") imported on the off-line root: every error and warning "
     "with its line number, then \"Conversion completed successfully.\" or \"Conversion failed.\". A "
     "conversion that succeeds adds the script's projects (the main program, \"XKeys\" and "
     "\"ScanEvts\", each with one \"Source.c\"); a failed one adds none. Statements copied with a "
     "warning have no counterpart in the motion library and need editing before the project builds.</p>"},
    {"IDH_NODE_MOVE", 1030, "Move",
     "<p>A move takes the axis by a profile distance, in counts, at a set velocity, acceleration and "
     "deceleration. Start runs it, Stop ramps it down, Abort stops it at once and Reset clears a finished or "
     "stopped move. Its state shows whether it is idle, calculating, profiling or correcting.</p>"},
    {"IDH_PROPS_MOVE", 1055, "Move Properties",
     "<p>The move's profile distance, velocity, acceleration and deceleration, and with \"Show Status\" its "
     "state and the axis's present position, velocity, acceleration and jerk.</p>"},
    {"IDH_NODE_GEAR", 1024, "Gear",
     "<p>Electronic gearing: the motor follows a master at a gear ratio, in motor counts per master count, "
     "and changes ratio at a set slew. Enable and Disable switch the gearing on and off; its state shows "
     "whether it is seeking or locked.</p>"},
    {"IDH_PROPS_GEAR", 1050, "Gear Properties",
     "<p>The gear ratio, the offset, the gear slew with its acceleration and deceleration (change in ratio "
     "per second), and with \"Show Status\" the present ratio, position and velocity.</p>"},
    {"IDH_NODE_DIGITALINPUTS", 1021, "Digital Inputs",
     "<p>The drive's digital inputs: their states, and what each input does (enable, limits, home, "
     "a program's own use).</p>"},
    {"IDH_PROPS_DIGITALINPUTS", 1047, "Digital Inputs Properties",
     "<p>Each input's function, its active level and its debounce time; its state shows with "
     "\"Show Status\".</p>"},
    {"IDH_NODE_DIGITALOUTPUTS", 1022, "Digital Outputs",
     "<p>The drive's digital outputs: their states and what drives each one. On line the menu can "
     "turn each output, or all of them, on and off.</p>"},
    {"IDH_PROPS_DIGITALOUTPUTS", 1048, "Digital Outputs Properties",
     "<p>Each output's function and its active level; its state shows with \"Show Status\".</p>"},
    {"IDH_NODE_ANALOGINPUTS", 1011, "Analog Inputs",
     "<p>The drive's analog inputs: their readings and how each is scaled and filtered.</p>"},
    {"IDH_PROPS_ANALOGINPUTS", 1040, "Analog Inputs Properties",
     "<p>Each input's offset, dead band, scale and filter; its reading shows with \"Show "
     "Status\".</p>"},
    {"IDH_NODE_ANALOGOUTPUTS", 1012, "Analog Outputs",
     "<p>The drive's analog outputs and the value each one shows.</p>"},
    {"IDH_PROPS_ANALOGOUTPUTS", 1041, "Analog Outputs Properties",
     "<p>Each output's source, scale and offset.</p>"},
    {"IDH_NODE_ENCODERS", 1023, "Encoders",
     "<p>The drive's encoder inputs and its encoder output: their positions, counts and how the "
     "output repeats an input.</p>"},
    {"IDH_PROPS_ENCODERS", 1049, "Encoders Properties",
     "<p>The encoders' resolutions, directions and the encoder output's source and ratio.</p>"},
    {"IDH_NODE_FAULTS", 1115, "Faults",
     "<p>The drive's faults: which are active, which stop the drive, and its fault history. Clear "
     "Faults clears the faults that are gone; Fault History lists the last faults with their "
     "times.</p>"},
    {"IDH_PROPS_FAULTS", 1116, "Faults Properties",
     "<p>Which faults the drive reports and how it reacts to each; the active faults show with "
     "\"Show Status\".</p>"},
    {"IDH_VIEW_FAULTHISTORY", 1108, "Fault History",
     "<p>The drive's last faults, newest first, each with the drive's time stamp. Print prints the "
     "list; Reset Fault History on the faults node empties it.</p>"},
    {"IDH_NODE_DEVICENET", 1138, "DeviceNet",
     "<p>The drive's DeviceNet fieldbus settings: its node address and data rate, what it does on a module, "
     "idle or communication fault, and which data it sends and receives.</p>"},
    {"IDH_PROPS_DEVICENET", 1137, "DeviceNet Properties",
     "<p>The node address, the data rate (or autobaud), the fault actions and the I/O transmit and receive "
     "selections; with \"Show Status\" the fault status and the loader and server versions.</p>"},
    {"IDH_NODE_OSCILLOSCOPE", 1140, "Oscilloscope",
     "<p>The drive's own oscilloscope: it samples chosen values of the drive at a fixed rate around "
     "a trigger and uploads them into a chart. Open it with a double-click; its property sheet sets "
     "the channels, the trigger and the time base.</p>"},
    {"IDH_PROPS_OSCILLOSCOPE", 1139, "Oscilloscope Properties",
     "<p>The channels' sources, the trigger source, level and position, and the sample time.</p>"},
    {"IDH_NODE_SERVICEINFO", 1117, "Service Information",
     "<p>What the drive knows of itself: its model, serial number, firmware, hours in service and "
     "peak loads. Reset Peak Loads sets the peaks back to zero.</p>"},
    {"IDH_PROPS_SERVICEINFO", 1118, "Service Information Properties",
     "<p>The drive's model and service data, read only; the service engineer edits them with Edit "
     "Service Info.</p>"},
    {"IDH_NODE_CAM", 1016, "Cam",
     "<p>The cam motion object: the axis follows a master position through a cam table. Insert Cam "
     "Table adds a table; Load and Unload put a table into the drive's cam memory; Enable and Disable "
     "switch the cam on and off.</p>"},
    {"IDH_PROPS_CAM", 1043, "Cam Properties",
     "<p>The cam's cycle limit and offset, and with \"Show Status\" its state, cycle count, the table index "
     "it runs and the input and present positions and velocities.</p>"},
    {"IDH_NODE_CAMTABLE", 1120, "Cam Table",
     "<p>A cam table: segments from point to point, each a line, a dwell or a polynomial. "
     "Double-click opens the cam editor with its charts of position, velocity and acceleration. "
     "Import and Export read and write \".cam\" files; Import CSV reads a table of points.</p>"},
    {"IDH_PROPS_CAMTABLE", 1121, "Cam Table Properties",
     "<p>The table's file name, its point count, length, offset, order and mode, and whether the file is "
     "loaded in the drive.</p>"},
    {"IDH_NODE_VARIABLES", 1025, "Variables",
     "<p>The global variables of the drive's programs. Insert Variable adds one; Save Descriptions "
     "writes their descriptions into the drive so that they show again after a power cycle.</p>"},
    {"IDH_NODE_VARIABLE", 1061, "Variable",
     "<p>One global variable of a drive program, with its value. An array shows one row per "
     "element.</p>"},
    {"IDH_PROPS_VARIABLE", 1051, "Variable Properties",
     "<p>The variable's name, type, size and description, and its value or its elements' "
     "values.</p>"},
    // ---- Tarvik drives.
    {"IDH_NODE_TARVIK_BROKEN", 1064, "Tarvik Drive Not Answering",
     "<p>A placeholder for a Tarvik drive that was found on the line but could not be read. Tools &gt; "
     "Rescan tries it again; Tools &gt; Recover Communications helps when it stays silent.</p>"},
    {"IDH_NODE_TARVIK_DRIVE", 1065, "Tarvik Drive",
     "<p>A Tarvik drive. Below it are its blocks: the operation mode with its own settings, the motor, the "
     "tuning, the encoders, the inputs and outputs, the oscilloscope, the faults and the service "
     "information. On line its menu enables and disables the drive, clears faults and opens the drive's "
     "windows; off line it keeps the same settings in the project, ready to be downloaded.</p>"},
    {"IDH_PROPS_TARVIK_DRIVE", 1082, "Tarvik Drive Properties",
     "<p>The settings of the Tarvik drive itself: its name, node address, operation mode and units. Writable "
     "rows change the drive at once when it is on line, or the project when it is off line.</p>"},
    {"IDH_NODE_TARVIK_SERVICEINFO", 1066, "Tarvik Service Information",
     "<p>What the drive knows of itself: its model, serial number, firmware and hours in service.</p>"},
    {"IDH_PROPS_TARVIK_SERVICEINFO", 1112, "Tarvik Service Information Properties",
     "<p>The drive's model and service data, read only.</p>"},
    {"IDH_NODE_TARVIK_OPERATIONMODES", 1067, "Tarvik Operation Modes",
     "<p>The operation mode of the Tarvik drive: how it takes its commands (analog, preset, follower, "
     "indexing, homing). Its child is the block of the chosen mode; choosing another mode changes which "
     "block shows.</p>"},
    {"IDH_NODE_TARVIK_ANALOG", 1068, "Tarvik Analog Mode",
     "<p>Analog mode: the drive follows an analog command voltage, as a velocity or a torque command.</p>"},
    {"IDH_PROPS_TARVIK_ANALOG", 1084, "Tarvik Analog Mode Properties",
     "<p>The analog command's scale, offset, dead band and filter.</p>"},
    {"IDH_NODE_TARVIK_PRESET", 1069, "Tarvik Preset Mode",
     "<p>Preset mode: the drive runs one of its stored preset velocities or torques, chosen by its digital "
     "inputs.</p>"},
    {"IDH_PROPS_TARVIK_PRESET", 1085, "Tarvik Preset Mode Properties",
     "<p>The preset values, and the accelerations and decelerations between them.</p>"},
    {"IDH_NODE_TARVIK_FOLLOWER", 1070, "Tarvik Follower Mode",
     "<p>Follower mode: the drive follows a master encoder or step and direction input at a set ratio.</p>"},
    {"IDH_PROPS_TARVIK_FOLLOWER", 1086, "Tarvik Follower Mode Properties",
     "<p>The master's source, the follower ratio and how the drive engages.</p>"},
    {"IDH_NODE_TARVIK_INDEXING", 1071, "Tarvik Indexing Mode",
     "<p>Indexing mode: the drive runs stored moves (indexes), each started by an input or a command. The "
     "indexing panel runs them from the computer.</p>"},
    {"IDH_PROPS_TARVIK_INDEXING", 1087, "Tarvik Indexing Mode Properties",
     "<p>Each index's distance or position, velocity, acceleration, deceleration, dwell and what follows "
     "it.</p>"},
    {"IDH_NODE_TARVIK_HOMING", 1072, "Tarvik Homing",
     "<p>Homing: how the drive finds its home position, by a home switch, a marker or a hard stop.</p>"},
    {"IDH_PROPS_TARVIK_HOMING", 1088, "Tarvik Homing Properties",
     "<p>The homing method, velocities, acceleration and home offset.</p>"},
    {"IDH_NODE_TARVIK_MOTOR", 1073, "Tarvik Motor",
     "<p>The motor connected to the drive. Choose it from the motor database by its model, or enter a custom "
     "motor's data.</p>"},
    {"IDH_PROPS_TARVIK_MOTOR", 1089, "Tarvik Motor Properties",
     "<p>The motor's model and its electrical and mechanical data: currents, poles, inertia, feedback "
     "resolution.</p>"},
    {"IDH_NODE_TARVIK_TUNING", 1074, "Tarvik Tuning",
     "<p>The drive's control loops: the velocity and position loop gains and filters. The tuning windows "
     "measure the response while you adjust them.</p>"},
    {"IDH_PROPS_TARVIK_TUNING", 1090, "Tarvik Tuning Properties",
     "<p>The loop gains, the integrators and the filters of the velocity and position loops.</p>"},
    {"IDH_NODE_TARVIK_ENCODERS", 1075, "Tarvik Encoders",
     "<p>The drive's encoder inputs and its encoder output: their positions and resolutions.</p>"},
    {"IDH_PROPS_TARVIK_ENCODERS", 1091, "Tarvik Encoders Properties",
     "<p>The encoders' resolutions and directions and the encoder output's settings.</p>"},
    {"IDH_NODE_TARVIK_DIGITALINPUTS", 1076, "Tarvik Digital Inputs",
     "<p>The drive's digital inputs: their states and the function of each (enable, limits, home, mode "
     "selection).</p>"},
    {"IDH_PROPS_TARVIK_DIGITALINPUTS", 1092, "Tarvik Digital Inputs Properties",
     "<p>Each input's function and active level; its state shows with \"Show Status\".</p>"},
    {"IDH_NODE_TARVIK_DIGITALOUTPUTS", 1077, "Tarvik Digital Outputs",
     "<p>The drive's digital outputs: their states and the function of each.</p>"},
    {"IDH_PROPS_TARVIK_DIGITALOUTPUTS", 1093, "Tarvik Digital Outputs Properties",
     "<p>Each output's function and active level; its state shows with \"Show Status\".</p>"},
    {"IDH_NODE_TARVIK_ANALOGOUTPUTS", 1078, "Tarvik Analog Outputs",
     "<p>The drive's analog output and the value it shows.</p>"},
    {"IDH_PROPS_TARVIK_ANALOGOUTPUTS", 1094, "Tarvik Analog Outputs Properties",
     "<p>The output's source, scale and offset.</p>"},
    {"IDH_NODE_TARVIK_OSCILLOSCOPE", 1080, "Tarvik Oscilloscope",
     "<p>The drive's oscilloscope: it samples chosen values at a fixed rate around a trigger and shows them "
     "in a chart. Open it with a double-click.</p>"},
    {"IDH_PROPS_TARVIK_OSCILLOSCOPE", 1096, "Tarvik Oscilloscope Properties",
     "<p>The channels' sources, the trigger and the time base.</p>"},
    {"IDH_NODE_TARVIK_FAULTS", 1081, "Tarvik Faults",
     "<p>The drive's faults: which are active and its fault history. Clear Faults clears the faults that are "
     "gone.</p>"},
    {"IDH_PROPS_TARVIK_FAULTS", 1097, "Tarvik Faults Properties",
     "<p>How the drive reacts to each fault, and the active faults with \"Show Status\".</p>"},
    {"IDH_NODE_TARVIK_DEVICENET", 1122, "Tarvik DeviceNet",
     "<p>The drive's DeviceNet fieldbus settings.</p>"},
    {"IDH_PROPS_TARVIK_DEVICENET", 1125, "Tarvik DeviceNet Properties",
     "<p>The drive's DeviceNet address, baud rate and exchanged data.</p>"},
    {"IDH_VIEW_TARVIK_INDEXINGPANEL", 1100, "Tarvik Indexing Panel",
     "<p>Runs the drive's indexes from the computer: choose an index, start it, stop it, and watch the "
     "position and the index that runs. Closing the panel stops the motion it started.</p>"},
    {"IDH_VIEW_TARVIK_AUTOTUNING", 1102, "Tarvik Autotuning",
     "<p>Lets the drive measure the load and set its loop gains itself. The motor moves while it measures: "
     "make sure the axis is free to turn. Closing the window stops the measurement.</p>"},
    {"IDH_VIEW_TARVIK_MANUALVELOCITYTUNING", 1103, "Tarvik Manual Velocity Tuning",
     "<p>Runs the motor back and forth with a velocity step and charts the response while you adjust the "
     "velocity loop's gains. Closing the window stops the motion.</p>"},
    {"IDH_VIEW_TARVIK_MANUALPOSITIONTUNING", 1104, "Tarvik Manual Position Tuning",
     "<p>Runs position moves and charts the following error while you adjust the position loop's gains. "
     "Closing the window stops the motion.</p>"},
    {"IDH_VIEW_TARVIK_OVERRIDEOUTPUTS", 1105, "Tarvik Override Outputs",
     "<p>Sets the drive's digital outputs by hand, whatever their functions say, to check the wiring. "
     "Closing the window gives the outputs back to their functions.</p>"},
    {"IDH_VIEW_TARVIK_ANALOGOUTPUTCONTROL", 1106, "Tarvik Analog Output Control",
     "<p>Sets the drive's analog output to a chosen voltage to check the wiring. Closing the window gives "
     "the output back to its source.</p>"},
    {"IDH_VIEW_TARVIK_DRIVEREPORT", 1114, "Tarvik Drive Report",
     "<p>A text report of every setting and reading of the drive, to print or keep.</p>"},
    {"IDH_VIEW_TARVIK_COMMUTATIONDIAGNOSTICS", 1126, "Tarvik Commutation Diagnostics",
     "<p>Checks the motor's commutation signals while you turn the motor shaft by hand, and shows each "
     "signal's state.</p>"},
    {"IDH_VIEW_TARVIK_MOTORFEEDBACKDIAGNOSTICS", 1127, "Tarvik Motor Feedback Diagnostics",
     "<p>Checks the motor encoder while you turn the motor shaft by hand: the count should change smoothly "
     "in both directions.</p>"},
    {"IDH_VIEW_TARVIK_MOTORMARKERDIAGNOSTICS", 1128, "Tarvik Motor Marker Diagnostics",
     "<p>Checks the motor encoder's marker pulse: turn the shaft by hand and watch for one marker per "
     "turn.</p>"},
    {"IDH_VIEW_TARVIK_AUXFEEDBACKDIAGNOSTICS", 1129, "Tarvik Auxiliary Feedback Diagnostics",
     "<p>Checks the auxiliary encoder input while its encoder turns.</p>"},
    {"IDH_VIEW_TARVIK_AUXMARKERDIAGNOSTICS", 1130, "Tarvik Auxiliary Marker Diagnostics",
     "<p>Checks the auxiliary encoder's marker pulse while its encoder turns.</p>"},
    {"IDH_VIEW_TARVIK_PROGRAMENCODER", 1135, "Tarvik Program Encoder",
     "<p>Writes the motor's encoder settings into the drive's encoder memory. The drive must be disabled "
     "while it writes.</p>"},
    // ---- Fenwa drives.
    {"IDH_NODE_FENWA_DRIVE", 1143, "Fenwa Drive",
     "<p>A Fenwa drive. Below it are its blocks: the operation mode with its own settings, the motor, the "
     "tuning, the encoders, the inputs and outputs, the oscilloscope, the faults and the service "
     "information. On line its menu enables and disables the drive, clears faults and opens the drive's "
     "windows; off line it keeps the same settings in the project, ready to be downloaded.</p>"},
    {"IDH_PROPS_FENWA_DRIVE", 1175, "Fenwa Drive Properties",
     "<p>The settings of the Fenwa drive itself: its name, node address, operation mode and units. Writable "
     "rows change the drive at once when it is on line, or the project when it is off line.</p>"},
    {"IDH_NODE_FENWA_ANALOG", 1144, "Fenwa Analog Mode",
     "<p>Analog mode: the drive follows an analog command voltage, as a velocity or a torque command.</p>"},
    {"IDH_PROPS_FENWA_ANALOG", 1145, "Fenwa Analog Mode Properties",
     "<p>The analog command's scale, offset, dead band and filter.</p>"},
    {"IDH_NODE_FENWA_ANALOGOUTPUTS", 1146, "Fenwa Analog Outputs",
     "<p>The drive's analog output and the value it shows.</p>"},
    {"IDH_PROPS_FENWA_ANALOGOUTPUTS", 1147, "Fenwa Analog Outputs Properties",
     "<p>The output's source, scale and offset.</p>"},
    {"IDH_NODE_FENWA_BROKEN", 1148, "Fenwa Drive Not Answering",
     "<p>A placeholder for a Fenwa drive that was found on the line but could not be read. Tools &gt; Rescan "
     "tries it again.</p>"},
    {"IDH_NODE_FENWA_DIGITALINPUTS", 1149, "Fenwa Digital Inputs",
     "<p>The drive's digital inputs: their states and the function of each (enable, limits, home, mode "
     "selection).</p>"},
    {"IDH_PROPS_FENWA_DIGITALINPUTS", 1150, "Fenwa Digital Inputs Properties",
     "<p>Each input's function and active level; its state shows with \"Show Status\".</p>"},
    {"IDH_NODE_FENWA_DIGITALOUTPUTS", 1151, "Fenwa Digital Outputs",
     "<p>The drive's digital outputs: their states and the function of each.</p>"},
    {"IDH_PROPS_FENWA_DIGITALOUTPUTS", 1152, "Fenwa Digital Outputs Properties",
     "<p>Each output's function and active level; its state shows with \"Show Status\".</p>"},
    {"IDH_NODE_FENWA_ENCODER", 1153, "Fenwa Encoder",
     "<p>The drive's encoder inputs and its encoder output: their positions and resolutions.</p>"},
    {"IDH_PROPS_FENWA_ENCODER", 1154, "Fenwa Encoder Properties",
     "<p>The encoders' resolutions and directions and the encoder output's settings.</p>"},
    {"IDH_NODE_FENWA_FAULTS", 1155, "Fenwa Faults",
     "<p>The drive's faults: which are active and its fault history. Clear Faults clears the faults that are "
     "gone.</p>"},
    {"IDH_PROPS_FENWA_FAULTS", 1156, "Fenwa Faults Properties",
     "<p>How the drive reacts to each fault, and the active faults with \"Show Status\".</p>"},
    {"IDH_NODE_FENWA_FOLLOWER", 1157, "Fenwa Follower Mode",
     "<p>Follower mode: the drive follows a master encoder or step and direction input at a set ratio.</p>"},
    {"IDH_PROPS_FENWA_FOLLOWER", 1158, "Fenwa Follower Mode Properties",
     "<p>The master's source, the follower ratio and how the drive engages.</p>"},
    {"IDH_NODE_FENWA_MOTOR", 1159, "Fenwa Motor",
     "<p>The motor connected to the drive. Choose it from the motor database by its model, or enter a custom "
     "motor's data.</p>"},
    {"IDH_PROPS_FENWA_MOTOR", 1160, "Fenwa Motor Properties",
     "<p>The motor's model and its electrical and mechanical data: currents, poles, inertia, feedback "
     "resolution.</p>"},
    {"IDH_VIEW_FENWA_DRIVEREPORT", 1161, "Fenwa Drive Report",
     "<p>A text report of every setting and reading of the drive, to print or keep.</p>"},
    {"IDH_NODE_FENWA_OPERATIONMODES", 1163, "Fenwa Operation Modes",
     "<p>The operation mode of the Fenwa drive: how it takes its commands (analog, preset, follower, "
     "indexing, homing). Its child is the block of the chosen mode; choosing another mode changes which "
     "block shows.</p>"},
    {"IDH_NODE_FENWA_PRESET", 1164, "Fenwa Preset Mode",
     "<p>Preset mode: the drive runs one of its stored preset velocities or torques, chosen by its digital "
     "inputs.</p>"},
    {"IDH_PROPS_FENWA_PRESET", 1165, "Fenwa Preset Mode Properties",
     "<p>The preset values, and the accelerations and decelerations between them.</p>"},
    {"IDH_NODE_FENWA_OSCILLOSCOPE", 1166, "Fenwa Oscilloscope",
     "<p>The drive's oscilloscope: it samples chosen values at a fixed rate around a trigger and shows them "
     "in a chart. Open it with a double-click.</p>"},
    {"IDH_PROPS_FENWA_OSCILLOSCOPE", 1167, "Fenwa Oscilloscope Properties",
     "<p>The channels' sources, the trigger and the time base.</p>"},
    {"IDH_NODE_FENWA_SERVICEINFO", 1168, "Fenwa Service Information",
     "<p>What the drive knows of itself: its model, serial number, firmware and hours in service.</p>"},
    {"IDH_PROPS_FENWA_SERVICEINFO", 1169, "Fenwa Service Information Properties",
     "<p>The drive's model and service data, read only.</p>"},
    {"IDH_NODE_FENWA_TUNING", 1170, "Fenwa Tuning",
     "<p>The drive's control loops: the velocity and position loop gains and filters. The tuning windows "
     "measure the response while you adjust them.</p>"},
    {"IDH_PROPS_FENWA_TUNING", 1171, "Fenwa Tuning Properties",
     "<p>The loop gains, the integrators and the filters of the velocity and position loops.</p>"},
    {"IDH_VIEW_FENWA_FAULTHISTORY", 1172, "Fenwa Fault History",
     "<p>The drive's last faults, newest first, with their times. Print prints the list.</p>"},
    {"IDH_VIEW_FENWA_FAULTDETAIL", 1173, "Fenwa Fault Details",
     "<p>What one fault of the history means, and what to check before clearing it.</p>"},
    {"IDH_VIEW_FENWA_PROGRAMENCODER", 1174, "Fenwa Program Encoder",
     "<p>Writes the motor's encoder settings into the drive's encoder memory. The drive must be disabled "
     "while it writes.</p>"},
    {"IDH_VIEW_FENWA_SETUPWIZARD", 1176, "Fenwa Setup Wizard",
     "<p>Sets up a new drive step by step: the motor, the operation mode and its settings, the inputs and "
     "outputs. Back and Next move between the pages; Finish writes the settings into the drive, Cancel "
     "leaves it as it was.</p>"},
    // ---- Zelna drives.
    {"IDH_NODE_ZELNA_DRIVE", 1177, "Zelna Drive",
     "<p>A Zelna drive. Below it are its blocks: the operation mode with its own settings, the motor, the "
     "tuning, the encoders, the inputs and outputs, the oscilloscope, the faults and the service "
     "information. On line its menu enables and disables the drive, clears faults and opens the drive's "
     "windows; off line it keeps the same settings in the project, ready to be downloaded.</p>"},
    {"IDH_PROPS_ZELNA_DRIVE", 1211, "Zelna Drive Properties",
     "<p>The settings of the Zelna drive itself: its name, node address, operation mode and units. Writable "
     "rows change the drive at once when it is on line, or the project when it is off line.</p>"},
    {"IDH_NODE_ZELNA_ANALOG", 1178, "Zelna Analog Mode",
     "<p>Analog mode: the drive follows an analog command voltage, as a velocity or a torque command.</p>"},
    {"IDH_PROPS_ZELNA_ANALOG", 1179, "Zelna Analog Mode Properties",
     "<p>The analog command's scale, offset, dead band and filter.</p>"},
    {"IDH_NODE_ZELNA_ANALOGOUTPUTS", 1180, "Zelna Analog Outputs",
     "<p>The drive's analog output and the value it shows.</p>"},
    {"IDH_PROPS_ZELNA_ANALOGOUTPUTS", 1181, "Zelna Analog Outputs Properties",
     "<p>The output's source, scale and offset.</p>"},
    {"IDH_NODE_ZELNA_DIGITALINPUTS", 1183, "Zelna Digital Inputs",
     "<p>The drive's digital inputs: their states and the function of each (enable, limits, home, mode "
     "selection).</p>"},
    {"IDH_PROPS_ZELNA_DIGITALINPUTS", 1184, "Zelna Digital Inputs Properties",
     "<p>Each input's function and active level; its state shows with \"Show Status\".</p>"},
    {"IDH_NODE_ZELNA_DIGITALOUTPUTS", 1185, "Zelna Digital Outputs",
     "<p>The drive's digital outputs: their states and the function of each.</p>"},
    {"IDH_PROPS_ZELNA_DIGITALOUTPUTS", 1186, "Zelna Digital Outputs Properties",
     "<p>Each output's function and active level; its state shows with \"Show Status\".</p>"},
    {"IDH_NODE_ZELNA_ENCODERS", 1187, "Zelna Encoders",
     "<p>The drive's encoder inputs and its encoder output: their positions and resolutions.</p>"},
    {"IDH_PROPS_ZELNA_ENCODERS", 1188, "Zelna Encoders Properties",
     "<p>The encoders' resolutions and directions and the encoder output's settings.</p>"},
    {"IDH_NODE_ZELNA_FAULTS", 1189, "Zelna Faults",
     "<p>The drive's faults: which are active and its fault history. Clear Faults clears the faults that are "
     "gone.</p>"},
    {"IDH_PROPS_ZELNA_FAULTS", 1190, "Zelna Faults Properties",
     "<p>How the drive reacts to each fault, and the active faults with \"Show Status\".</p>"},
    {"IDH_NODE_ZELNA_FOLLOWER", 1191, "Zelna Follower Mode",
     "<p>Follower mode: the drive follows a master encoder or step and direction input at a set ratio.</p>"},
    {"IDH_PROPS_ZELNA_FOLLOWER", 1192, "Zelna Follower Mode Properties",
     "<p>The master's source, the follower ratio and how the drive engages.</p>"},
    {"IDH_NODE_ZELNA_MOTOR", 1193, "Zelna Motor",
     "<p>The motor connected to the drive. Choose it from the motor database by its model, or enter a custom "
     "motor's data.</p>"},
    {"IDH_PROPS_ZELNA_MOTOR", 1194, "Zelna Motor Properties",
     "<p>The motor's model and its electrical and mechanical data: currents, poles, inertia, feedback "
     "resolution.</p>"},
    {"IDH_VIEW_ZELNA_DRIVEREPORT", 1195, "Zelna Drive Report",
     "<p>A text report of every setting and reading of the drive, to print or keep.</p>"},
    {"IDH_NODE_ZELNA_OPERATIONMODES", 1197, "Zelna Operation Modes",
     "<p>The operation mode of the Zelna drive: how it takes its commands (analog, preset, follower, "
     "indexing, homing). Its child is the block of the chosen mode; choosing another mode changes which "
     "block shows.</p>"},
    {"IDH_NODE_ZELNA_PRESET", 1198, "Zelna Preset Mode",
     "<p>Preset mode: the drive runs one of its stored preset velocities or torques, chosen by its digital "
     "inputs.</p>"},
    {"IDH_PROPS_ZELNA_PRESET", 1199, "Zelna Preset Mode Properties",
     "<p>The preset values, and the accelerations and decelerations between them.</p>"},
    {"IDH_NODE_ZELNA_INDEXING", 1200, "Zelna Indexing Mode",
     "<p>Indexing mode: the drive runs stored moves (indexes), each started by an input or a command. The "
     "indexing panel runs them from the computer.</p>"},
    {"IDH_PROPS_ZELNA_INDEXING", 1201, "Zelna Indexing Mode Properties",
     "<p>Each index's distance or position, velocity, acceleration, deceleration, dwell and what follows "
     "it.</p>"},
    {"IDH_NODE_ZELNA_OSCILLOSCOPE", 1202, "Zelna Oscilloscope",
     "<p>The drive's oscilloscope: it samples chosen values at a fixed rate around a trigger and shows them "
     "in a chart. Open it with a double-click.</p>"},
    {"IDH_PROPS_ZELNA_OSCILLOSCOPE", 1203, "Zelna Oscilloscope Properties",
     "<p>The channels' sources, the trigger and the time base.</p>"},
    {"IDH_NODE_ZELNA_SERVICEINFO", 1204, "Zelna Service Information",
     "<p>What the drive knows of itself: its model, serial number, firmware and hours in service.</p>"},
    {"IDH_PROPS_ZELNA_SERVICEINFO", 1205, "Zelna Service Information Properties",
     "<p>The drive's model and service data, read only.</p>"},
    {"IDH_NODE_ZELNA_TUNING", 1206, "Zelna Tuning",
     "<p>The drive's control loops: the velocity and position loop gains and filters. The tuning windows "
     "measure the response while you adjust them.</p>"},
    {"IDH_PROPS_ZELNA_TUNING", 1207, "Zelna Tuning Properties",
     "<p>The loop gains, the integrators and the filters of the velocity and position loops.</p>"},
    {"IDH_VIEW_ZELNA_FAULTHISTORY", 1208, "Zelna Fault History",
     "<p>The drive's last faults, newest first, with their times. Print prints the list.</p>"},
    {"IDH_VIEW_ZELNA_FAULTDETAIL", 1209, "Zelna Fault Details",
     "<p>What one fault of the history means, and what to check before clearing it.</p>"},
    {"IDH_VIEW_ZELNA_PROGRAMENCODER", 1210, "Zelna Program Encoder",
     "<p>Writes the motor's encoder settings into the drive's encoder memory. The drive must be disabled "
     "while it writes.</p>"},
    {"IDH_VIEW_ZELNA_SETUPWIZARD", 1212, "Zelna Setup Wizard",
     "<p>Sets up a new drive step by step: the motor, the operation mode and its settings, the inputs and "
     "outputs. Back and Next move between the pages; Finish writes the settings into the drive, Cancel "
     "leaves it as it was.</p>"},
    {"IDH_NODE_ZELNA_HOMING", 1213, "Zelna Homing",
     "<p>Homing: how the drive finds its home position, by a home switch, a marker or a hard stop.</p>"},
    {"IDH_PROPS_ZELNA_HOMING", 1214, "Zelna Homing Properties",
     "<p>The homing method, velocities, acceleration and home offset.</p>"},
    {"IDH_VIEW_ZELNA_INDEXINGPANEL", 1216, "Zelna Indexing Panel",
     "<p>Runs the drive's indexes from the computer: choose an index, start it, stop it, and watch the "
     "position and the index that runs. Closing the panel stops the motion it started.</p>"},
    // ---- Menu commands: F1 on a menu item opens the page of its command.
    {"IDH_CMD_FILENEW", 57600, "New",
     "<p>Closes the open project (asking to save its changes) and starts a new, empty project database. You "
     "name the file when you first save it.</p>"},
    {"IDH_CMD_FILEOPEN", 57601, "Open",
     "<p>Asks for a project database file (\".qdb\") and opens it in place of the open project, after asking "
     "to save the open project's changes.</p>"},
    {"IDH_CMD_PROJECTCLOSE", 32781, "Close",
     "<p>Closes the open project and its windows; when it has changes, asks whether to save them.</p>"},
    {"IDH_CMD_PROJECTSAVE", 32821, "Save",
     "<p>Saves the open project database; a new project asks for its file name first.</p>"},
    {"IDH_CMD_PROJECTSAVEAS", 32780, "Save As",
     "<p>Asks for a new file name and saves the open project database under it; the project then stays open "
     "under the new name.</p>"},
    {"IDH_CMD_FILEPRINT", 57607, "Print",
     "<p>Prints the active window (a report, a chart, a program file). The print dialog asks for the printer "
     "and the pages.</p>"},
    {"IDH_CMD_FILEPRINTPREVIEW", 57609, "Print Preview", "<p>Shows the pages that Print would print.</p>"},
    {"IDH_CMD_FILEPRINTSETUP", 57606, "Print Setup",
     "<p>Asks for the printer, the paper and its orientation used by Print.</p>"},
    {"IDH_CMD_FILEPAGESETUP", 57606, "Page Setup",
     "<p>Asks for the paper, its orientation and the margins used by Print.</p>"},
    {"IDH_CMD_FILEMRUFILE1", 57616, "Recent File 1",
     "<p>Opens the project database you opened last, after asking to save the open project's changes.</p>"},
    {"IDH_CMD_FILEMRUFILE2", 57617, "Recent File 2",
     "<p>Opens the project database you opened before the last one.</p>"},
    {"IDH_CMD_FILEMRUFILE3", 57618, "Recent File 3",
     "<p>Opens the third of the project databases you opened last.</p>"},
    {"IDH_CMD_FILEMRUFILE4", 57619, "Recent File 4",
     "<p>Opens the fourth of the project databases you opened last.</p>"},
    {"IDH_CMD_FILEEXIT", 57665, "Exit",
     "<p>Ends the program. Open windows that move a motor stop it first; a project with changes asks whether "
     "to save them.</p>"},
    {"IDH_CMD_EDITUNDO", 57643, "Undo", "<p>Takes back the last change in the program editor.</p>"},
    {"IDH_CMD_EDITREDO", 57644, "Redo", "<p>Makes again the change that Undo took back.</p>"},
    {"IDH_CMD_EDITCUT", 57635, "Cut",
     "<p>Moves the selection (text, or the selected node of the workspace) to the clipboard.</p>"},
    {"IDH_CMD_EDITCOPY", 57634, "Copy",
     "<p>Copies the selection to the clipboard: text in an editor, or the selected drive, block, project or "
     "file of the workspace, which Paste puts elsewhere.</p>"},
    {"IDH_CMD_EDITPASTE", 57637, "Paste",
     "<p>Puts the clipboard's contents at the selection: text in an editor, or a copied node onto the "
     "selected node (a drive's settings onto another drive, a program onto a drive's programs).</p>"},
    {"IDH_CMD_EDITCLEAR", 57632, "Delete", "<p>Deletes the selection; deleting a node asks first.</p>"},
    {"IDH_CMD_EDITFIND", 57636, "Find", "<p>Asks for a text and finds it in the program editor.</p>"},
    {"IDH_CMD_EDITFINDNEXT", 45041, "Find Next",
     "<p>Finds the next place of the text that Find looked for.</p>"},
    {"IDH_CMD_EDITREPLACE", 57641, "Replace",
     "<p>Asks for a text and its replacement, and replaces it in the program editor one place at a time or "
     "everywhere.</p>"},
    {"IDH_CMD_BOOKMARKTOGGLE", 45267, "Toggle Bookmark",
     "<p>Sets a bookmark on the editor's current line, or takes it away.</p>"},
    {"IDH_CMD_BOOKMARKNEXT", 45300, "Next Bookmark",
     "<p>Goes to the next bookmarked line of the editor.</p>"},
    {"IDH_CMD_BOOKMARKPREVIOUS", 45333, "Previous Bookmark",
     "<p>Goes to the previous bookmarked line of the editor.</p>"},
    {"IDH_CMD_BOOKMARKCLEAR", 45366, "Clear All Bookmarks",
     "<p>Takes away every bookmark of the editor.</p>"},
    {"IDH_CMD_TOOLBARS", 32783, "Toolbars",
     "<p>Lists the tool bars; check the ones to show. Customize there changes which buttons a bar "
     "holds.</p>"},
    {"IDH_CMD_CUSTOMIZE", 200, "Customize", "<p>Changes which buttons the tool bars hold.</p>"},
    {"IDH_CMD_VIEWWORKSPACE", 32784, "Workspace",
     "<p>Shows or hides the workspace bar with the trees of the on-line drives and of the open project.</p>"},
    {"IDH_CMD_VIEWOUTPUT", 32785, "Output",
     "<p>Shows or hides the output window with the messages of scans, builds and tests.</p>"},
    {"IDH_CMD_MOTIONLIBRARY", 32943, "Motion Library",
     "<p>Shows or hides the motion-commands bar of the program editor, which inserts ready calls of the "
     "drive's motion library.</p>"},
    {"IDH_CMD_WORKBOOKMODE", 32786, "Workbook Mode",
     "<p>Shows the open windows as tabs, one at a time, instead of overlapping windows.</p>"},
    {"IDH_CMD_VIEWSTATUSBAR", 59393, "Status Bar",
     "<p>The status bar at the foot of the main window shows what a menu item does while you point at it, "
     "and the editor's line and column.</p>"},
    {"IDH_CMD_INSERTPROJECT", 32774, "Insert Project",
     "<p>Adds a new, empty program project for Merrix drives to the open project database.</p>"},
    {"IDH_CMD_INSERTTARVIK", 32772, "Insert Tarvik Drive",
     "<p>Adds an off-line Tarvik drive to the open project. It asks for the drive's model; its settings "
     "start at the model's defaults.</p>"},
    {"IDH_CMD_INSERTMERRIX", 32773, "Insert Merrix Drive",
     "<p>Adds an off-line Merrix drive to the open project, with all its function objects at their "
     "defaults.</p>"},
    {"IDH_CMD_INSERTFENWA", 32947, "Insert Fenwa Drive",
     "<p>Adds an off-line Fenwa drive to the open project, with its blocks at their defaults.</p>"},
    {"IDH_CMD_INSERTZELNA", 33117, "Insert Zelna Drive",
     "<p>Adds an off-line Zelna drive to the open project, with its blocks at their defaults.</p>"},
    {"IDH_CMD_RESCAN", 32793, "Rescan",
     "<p>Looks for drives on the serial line again, with the settings of Rescan Options, and lists them "
     "under On-Line Drives.</p>"},
    {"IDH_CMD_RESCANOPTIONS", 33114, "Rescan Options",
     "<p>Asks which drive families a scan looks for, and for each family the range of node addresses (from "
     "node, to node) it tries.</p>"},
    {"IDH_CMD_SERIALPORT", 32794, "Serial Port",
     "<p>Asks for the serial port the drives are on, its baud rate and its format (see Communications "
     "Settings).</p>"},
    {"IDH_CMD_UPGRADEFIRMWARE", 32848, "Upgrade Firmware",
     "<p>Writes new firmware into a drive. The drive must not lose power while it is written.</p>"},
    {"IDH_CMD_DISABLEALL", 32850, "Disable All",
     "<p>Disables every drive on the line at once: their motors stop and lose torque.</p>"},
    {"IDH_CMD_RESTOREMESSAGES", 304, "Restore All Hidden Messages",
     "<p>Shows again every message you asked not to be shown again.</p>"},
    {"IDH_CMD_ONLINESELFTEST", 32852, "Self Test",
     "<p>In test mode only: copies the objects of every on-line drive, checks the copies against them and "
     "writes what it finds to \"CopyTest.txt\".</p>"},
    {"IDH_CMD_BUILD", 32788, "Build",
     "<p>Builds the selected program project: writes its files into a working folder, runs the cross "
     "toolchain and keeps the linked program in the project. The output window shows the toolchain's "
     "messages.</p>"},
    {"IDH_CMD_RUN", 32789, "Run", "<p>Starts the selected program in the drive.</p>"},
    {"IDH_CMD_STOP", 32790, "Stop", "<p>Asks the selected program in the drive to stop.</p>"},
    {"IDH_CMD_KILL", 32791, "Kill", "<p>Ends the selected program in the drive at once.</p>"},
    {"IDH_CMD_PROPERTIES", 32782, "Properties", "<p>Opens the property sheet of the selected node.</p>"},
    {"IDH_CMD_SHOWWORKSPACE", 32884, "Show Workspace",
     "<p>Brings the workspace bar forward and gives it the keyboard.</p>"},
    {"IDH_CMD_LOCATE", 42501, "Locate", "<p>Selects, in the workspace, the node of the active window.</p>"},
    {"IDH_CMD_WINDOWCASCADE", 57650, "Cascade",
     "<p>Arranges the open windows so that they overlap, each title bar showing.</p>"},
    {"IDH_CMD_WINDOWTILE", 57651, "Tile", "<p>Arranges the open windows side by side.</p>"},
    {"IDH_CMD_WINDOWSPLIT", 57653, "Split",
     "<p>Splits the active window so that two parts of it show at once.</p>"},
    {"IDH_CMD_CLOSEALL", 32922, "Close All",
     "<p>Closes every open window; windows that move a motor stop it first.</p>"},
    {"IDH_CMD_HELPCONTENTS", 32795, "Contents and Index",
     "<p>Opens the contents of this help, which list every page by kind.</p>"},
    {"IDH_CMD_RELEASENOTES", 32935, "Release Notes", "<p>Opens the release notes of this version.</p>"},
    {"IDH_CMD_TIPOFTHEDAY", 32883, "Tip of the Day", "<p>Shows a tip on using the program.</p>"},
    {"IDH_CMD_SELFTEST", 33113, "Test", "<p>Runs the program's own regression tests, in test mode only.</p>"},
    {"IDH_CMD_APPABOUT", 57664, "About Quorvance", "<p>Shows the program's version.</p>"},
    {"IDH_CMD_HELP", 57670, "Help",
     "<p>Opens the help page of what has the focus: the selected node, the active window or the dialog.</p>"},
    {"IDH_CMD_ENABLEDRIVE", 42500, "Enable Drive",
     "<p>Enables or disables the selected drive: enabled, it holds its motor under control.</p>"},
    {"IDH_CMD_EXPORT", 32779, "Export",
     "<p>Writes the selected drive or project to an exchange file, which Import on another computer reads "
     "back.</p>"},
    {"IDH_CMD_IMPORT", 32778, "Import",
     "<p>Asks for an exchange file (or a parameter file of an older program) and adds what it holds to the "
     "open project.</p>"},
    {"IDH_CMD_RESETDRIVE", 32844, "Reset Drive", "<p>Restarts the drive as a power cycle would.</p>"},
    {"IDH_CMD_FACTORYRESET", 32845, "Factory Reset",
     "<p>Sets every setting of the drive back to its factory value.</p>"},
    {"IDH_CMD_CLEARFAULT", 32855, "Clear Faults", "<p>Clears the drive's faults whose cause is gone.</p>"},
    {"IDH_CMD_PANELENABLEDRIVE", 32858, "Enable", "<p>Enables the drive from a control window.</p>"},
    {"IDH_CMD_PANELDISABLEDRIVE", 32859, "Disable", "<p>Disables the drive from a control window.</p>"},
    {"IDH_CMD_DRIVEREPORT", 32888, "Drive Report",
     "<p>Opens a report of every setting and reading of the drive.</p>"},
    {"IDH_CMD_COPYTOOFFLINE", 32946, "Copy to Off-Line",
     "<p>Copies the on-line drive with all its settings into the open project.</p>"},
    {"IDH_CMD_INDEXINGPANEL", 32825, "Indexing Panel",
     "<p>Opens the panel that runs the drive's indexes from the computer.</p>"},
    {"IDH_CMD_STOPHOMING", 32871, "Stop Homing", "<p>Stops a homing that runs.</p>"},
    {"IDH_CMD_STARTHOMING", 32879, "Start Homing",
     "<p>Starts the drive's homing; the motor moves to find the home position.</p>"},
    {"IDH_CMD_STARTINDEX", 32881, "Start Index", "<p>Starts the chosen index; the motor moves.</p>"},
    {"IDH_CMD_REMOVEVELOCITYOFFSET", 32822, "Remove Velocity Offset",
     "<p>Measures the analog command at rest and takes it as the zero of the velocity command.</p>"},
    {"IDH_CMD_REMOVECURRENTOFFSET", 32823, "Remove Current Offset",
     "<p>Measures the current sensors at rest and takes their readings as zero.</p>"},
    {"IDH_CMD_REFRESHMOTORDATA", 32929, "Refresh Motor Data",
     "<p>Reads the motor's data again from the motor database by its model.</p>"},
    {"IDH_CMD_PROGRAMENCODER", 32941, "Program Encoder",
     "<p>Opens the window that writes the encoder settings into the drive.</p>"},
    {"IDH_CMD_FAULTHISTORY", 32837, "Fault History", "<p>Opens the list of the drive's last faults.</p>"},
    {"IDH_CMD_RESETFAULTHISTORY", 32841, "Reset Fault History", "<p>Empties the drive's fault history.</p>"},
    {"IDH_CMD_RESETSERVICECLOCK", 32840, "Reset Service Clock",
     "<p>Sets the drive's hours in service back to zero.</p>"},
    {"IDH_CMD_EDITSERVICEINFO", 32906, "Edit Service Info",
     "<p>Lets the service engineer change the drive's service data.</p>"},
    {"IDH_CMD_APPLYSERVICEINFO", 32907, "Apply Service Info",
     "<p>Writes the edited service data into the drive.</p>"},
    {"IDH_CMD_JOGFORWARD", 32812, "Jog Forward",
     "<p>Turns the motor forward at the jog velocity until you stop it.</p>"},
    {"IDH_CMD_JOGREVERSE", 32813, "Jog Reverse",
     "<p>Turns the motor in reverse at the jog velocity until you stop it.</p>"},
    {"IDH_CMD_TESTRUN", 42516, "Test Run", "<p>Runs the block's motion once, to try its settings.</p>"},
    {"IDH_CMD_BLOCKSTART", 32796, "Start", "<p>Starts the selected motion.</p>"},
    {"IDH_CMD_TURNALLON", 32865, "Turn All On", "<p>Turns every digital output on.</p>"},
    {"IDH_CMD_TURNALLOFF", 32867, "Turn All Off", "<p>Turns every digital output off.</p>"},
    {"IDH_CMD_SAVEPOWERUPVALUES", 32854, "Save Power Up Values",
     "<p>Makes the Merrix drive keep its present settings, programs and files over a power cycle.</p>"},
    {"IDH_CMD_MERRIXFACTORYRESET", 32936, "Factory Reset",
     "<p>Sets every setting of the Merrix drive back to its factory value.</p>"},
    {"IDH_CMD_ENABLEPOSITIONLIMITS", 32926, "Enable Position Limits",
     "<p>Makes the axis stop at its software position limits.</p>"},
    {"IDH_CMD_DISABLEPOSITIONLIMITS", 32927, "Disable Position Limits",
     "<p>Lets the axis move past its software position limits.</p>"},
    {"IDH_CMD_RESETPOSITIONLIMITS", 32902, "Reset Position Limits",
     "<p>Clears a stop at a software position limit, so that the axis can move back.</p>"},
    {"IDH_CMD_MERRIXDRIVERS", 32903, "Drivers",
     "<p>Opens the list of the Merrix drive's driver programs.</p>"},
    {"IDH_CMD_INSERTSOURCEFILE", 32775, "Insert Source File",
     "<p>Adds a new C source file to the program project; it asks for the file's name.</p>"},
    {"IDH_CMD_INSERTHEADERFILE", 32776, "Insert Header File",
     "<p>Adds a new header file to the program project; it asks for the file's name.</p>"},
    {"IDH_CMD_EDITFILE", 32820, "Edit", "<p>Opens the selected file in the program editor.</p>"},
    {"IDH_CMD_EDITCORRESPONDING", 32938, "Open Corresponding File",
     "<p>Opens the header of the source file in the editor, or the source of the header.</p>"},
    {"IDH_CMD_GOTOLINE", 32939, "Go To Line", "<p>Asks for a line number and moves the editor there.</p>"},
    {"IDH_CMD_SHOWLINENUMBERS", 32944, "Line Numbers",
     "<p>Shows or hides the line numbers of the program editor.</p>"},
    {"IDH_CMD_EXPORTGENERICFILE", 32898, "Export File",
     "<p>Asks where to write the selected file of the drive, and copies it there.</p>"},
    {"IDH_CMD_ADDNEWFILE", 32899, "Add New File",
     "<p>Asks for a file on the computer and copies it into the drive's folder.</p>"},
    {"IDH_CMD_STARTPOSITIONTUNING", 32808, "Start Position Tuning",
     "<p>Starts the drive's position tuning run with the position tuning set-up.</p>"},
    {"IDH_CMD_STOPPOSITIONTUNING", 32809, "Stop Position Tuning", "<p>Stops the position tuning run.</p>"},
    {"IDH_CMD_STARTVELOCITYTUNING", 32810, "Start Velocity Tuning",
     "<p>Starts the drive's velocity tuning run with the velocity tuning set-up.</p>"},
    {"IDH_CMD_STOPVELOCITYTUNING", 32811, "Stop Velocity Tuning", "<p>Stops the velocity tuning run.</p>"},
    {"IDH_CMD_MERRIXAUTOTUNING", 32942, "Autotuning", "<p>Opens the drive's Autotuning window.</p>"},
    {"IDH_CMD_STARTAUTOTUNE", 32892, "Start Autotune",
     "<p>Asks first, then runs the drive's autotune; Cancel in its box stops the motor.</p>"},
    {"IDH_CMD_JOGSTOP", 32814, "Stop Jog", "<p>Ramps the jog down with its deceleration.</p>"},
    {"IDH_CMD_JOGABORT", 32815, "Abort Jog", "<p>Stops the jog at once.</p>"},
    {"IDH_CMD_MOVESTOP", 32797, "Stop Move", "<p>Ramps the move down with its deceleration.</p>"},
    {"IDH_CMD_MOVEABORT", 32798, "Abort Move", "<p>Stops the move at once.</p>"},
    {"IDH_CMD_MOVERESET", 32799, "Reset Move",
     "<p>Clears a finished or stopped move so that it can start again.</p>"},
    {"IDH_CMD_GEARENABLE", 32816, "Enable Gear",
     "<p>Engages the electronic gearing: the axis follows its master.</p>"},
    {"IDH_CMD_GEARDISABLE", 32817, "Disable Gear", "<p>Disengages the electronic gearing.</p>"},
    {"IDH_CMD_TOGGLEOUTPUT1", 32800, "Toggle Output 1", "<p>Turns digital output 1 on or off.</p>"},
    {"IDH_CMD_TOGGLEOUTPUT2", 32801, "Toggle Output 2", "<p>Turns digital output 2 on or off.</p>"},
    {"IDH_CMD_TOGGLEOUTPUT3", 32802, "Toggle Output 3", "<p>Turns digital output 3 on or off.</p>"},
    {"IDH_CMD_TOGGLEOUTPUT4", 32803, "Toggle Output 4", "<p>Turns digital output 4 on or off.</p>"},
    {"IDH_CMD_TOGGLEOUTPUT5", 32804, "Toggle Output 5", "<p>Turns digital output 5 on or off.</p>"},
    {"IDH_CMD_TOGGLEOUTPUT6", 32805, "Toggle Output 6", "<p>Turns digital output 6 on or off.</p>"},
    {"IDH_CMD_TOGGLEOUTPUT7", 32806, "Toggle Output 7", "<p>Turns digital output 7 on or off.</p>"},
    {"IDH_CMD_TOGGLEOUTPUT8", 32807, "Toggle Output 8", "<p>Turns digital output 8 on or off.</p>"},
    {"IDH_CMD_RESETPEAKLOADS", 32930, "Reset Peak Loads",
     "<p>Sets the drive's recorded peak loads back to zero.</p>"},
    {"IDH_CMD_INSERTCAMTABLE", 32908, "Insert Cam Table",
     "<p>Adds a new cam table to the cam; it asks for the table's name.</p>"},
    {"IDH_CMD_ENABLECAM", 32909, "Enable Cam",
     "<p>Engages the cam: the axis follows its master through the loaded table.</p>"},
    {"IDH_CMD_DISABLECAM", 32910, "Disable Cam", "<p>Disengages the cam.</p>"},
    {"IDH_CMD_LOADCAMTABLE", 32911, "Load Cam Table",
     "<p>Loads the selected table into the drive's cam memory.</p>"},
    {"IDH_CMD_UNLOADCAMTABLE", 32912, "Unload Cam Table",
     "<p>Takes the selected table out of the drive's cam memory.</p>"},
    {"IDH_CMD_IMPORTCAMFILE", 32913, "Import Cam File",
     "<p>Asks for a \".cam\" file and reads its table.</p>"},
    {"IDH_CMD_EXPORTCAMFILE", 32915, "Export Cam File",
     "<p>Asks where to write the table as a \".cam\" file.</p>"},
    {"IDH_CMD_IMPORTCSVFILE", 32920, "Import CSV File",
     "<p>Asks for a text file of points, one master and slave position a line, and makes a table of "
     "them.</p>"},
    {"IDH_CMD_LOADINMEMORY", 32921, "Load in Memory", "<p>Loads the table into the drive's cam memory.</p>"},
    {"IDH_CMD_INSERTVARIABLE", 32777, "Insert Variable",
     "<p>Adds a new global variable; it asks for its name, type and size.</p>"},
    {"IDH_CMD_SAVEDESCRIPTIONS", 32945, "Save Descriptions",
     "<p>Writes the variables' descriptions into the drive.</p>"},
    {"IDH_VIEW_TARVIK_PARCONVERSION", 1142, "Parameter File Conversion",
     "<p>The results of importing a parameter file of an older program: which parameters were taken "
     "over into the new drive, and which could not be and why.</p>"},
    {"IDH_CMD_INCREASEVELOCITYOFFSET", 307, "Increase Velocity Command Offset",
     "<p>Raises the offset of the analog velocity command by one step, to stop a slow creep of the motor at "
     "zero command.</p>"},
    {"IDH_CMD_DECREASEVELOCITYOFFSET", 308, "Decrease Velocity Command Offset",
     "<p>Lowers the offset of the analog velocity command by one step, to stop a slow creep of the motor at "
     "zero command.</p>"},
    {"IDH_CMD_INCREASECURRENTOFFSET", 309, "Increase Current Command Offset",
     "<p>Raises the offset of the analog current command by one step.</p>"},
    {"IDH_CMD_DECREASECURRENTOFFSET", 310, "Decrease Current Command Offset",
     "<p>Lowers the offset of the analog current command by one step.</p>"},
    {"IDH_CMD_FENWAFAULTDETAIL", 311, "Fault Detail",
     "<p>Opens the window that explains the selected fault of the drive and what to check before clearing "
     "it.</p>"},
    {"IDH_CMD_SETUPWIZARD", 325, "Setup Wizard",
     "<p>Opens the wizard that sets up the drive step by step: motor, operation mode, inputs and "
     "outputs.</p>"},
    {"IDH_CMD_ARMTRIGGER", 19826, "Arm Trigger",
     "<p>Arms the oscilloscope: it captures once when the trigger condition comes, then shows the "
     "capture.</p>"},
    {"IDH_CMD_RUNCONTINUOUS", 19827, "Run Continuous",
     "<p>Lets the oscilloscope capture again and again, showing each capture as it comes.</p>"},
    {"IDH_CMD_STOPTRIGGERING", 19828, "Stop Triggering",
     "<p>Stops the oscilloscope from capturing; the last capture stays in the chart.</p>"},
    {"IDH_CMD_SNAPSHOT", 19838, "Snap Shot",
     "<p>Keeps a copy of the present capture in the chart, to compare the next captures with it.</p>"},
    {"IDH_CMD_REMOVEPOSITIONINPUTOFFSET", 32824, "Remove Position Input Offset",
     "<p>Measures the analog position input at rest and takes it as the input's zero.</p>"},
    {"IDH_CMD_AUTOTUNE", 32826, "Autotune",
     "<p>Opens the autotuning window, in which the drive measures the load and sets its loop gains. The "
     "motor moves.</p>"},
    {"IDH_CMD_MANUALVELOCITYTUNE", 32827, "Manual Velocity Tune",
     "<p>Opens the window that runs velocity steps and charts the response while you adjust the velocity "
     "loop. The motor moves.</p>"},
    {"IDH_CMD_TARVIKHOSTCOMMANDS", 32828, "Tarvik Host Commands",
     "<p>Opens the window that sends typed host commands to a Tarvik drive and shows its answers, for "
     "service work.</p>"},
    {"IDH_CMD_MANUALPOSITIONTUNE", 32829, "Manual Position Tune",
     "<p>Opens the window that runs position moves and charts the following error while you adjust the "
     "position loop. The motor moves.</p>"},
    {"IDH_CMD_OVERRIDEOUTPUT", 32836, "Override Output",
     "<p>Sets one digital output by hand, whatever its function says.</p>"},
    {"IDH_CMD_CURRENTCONTROLPANEL", 32842, "Current Control Panel",
     "<p>Opens the panel that commands the motor current directly from the computer. The motor moves; "
     "closing the panel stops it.</p>"},
    {"IDH_CMD_VELOCITYCONTROLPANEL", 32843, "Velocity Control Panel",
     "<p>Opens the panel that commands a velocity directly from the computer. The motor moves; closing the "
     "panel stops it.</p>"},
    {"IDH_CMD_OVERRIDEOUTPUTS", 32886, "Override Outputs",
     "<p>Opens the window that sets the digital outputs by hand to check the wiring.</p>"},
    {"IDH_CMD_DEFINEHOME", 32890, "Define Home",
     "<p>Takes the axis's present position as its home position.</p>"},
    {"IDH_CMD_COMMUTATIONDIAGNOSTICS", 33093, "Commutation Diagnostics",
     "<p>Opens the window that checks the motor's commutation signals while you turn the shaft by hand.</p>"},
    {"IDH_CMD_MOTORFEEDBACKDIAGNOSTICS", 33094, "Motor Feedback Diagnostics",
     "<p>Opens the window that checks the motor encoder while you turn the shaft by hand.</p>"},
    {"IDH_CMD_MOTORMARKERDIAGNOSTICS", 33095, "Motor Marker Diagnostics",
     "<p>Opens the window that checks the motor encoder's marker pulse.</p>"},
    {"IDH_CMD_AUXFEEDBACKDIAGNOSTICS", 33096, "Auxiliary Feedback Diagnostics",
     "<p>Opens the window that checks the auxiliary encoder input.</p>"},
    {"IDH_CMD_AUXMARKERDIAGNOSTICS", 33097, "Auxiliary Marker Diagnostics",
     "<p>Opens the window that checks the auxiliary encoder's marker pulse.</p>"},
    {"IDH_CMD_ZELNAFAULTDETAIL", 33119, "Fault Detail (Zelna)",
     "<p>On a Zelna faults node: opens the window that explains the selected fault. Elsewhere Ctrl+Shift+F12 "
     "opens the Zelna host-command window with the same command.</p>"},
    {"IDH_CMD_FENWASAVEPARAMETERS", 42502, "Save Parameters",
     "<p>Makes the Fenwa drive keep its present settings over a power cycle.</p>"},
    {"IDH_CMD_FENWAFACTORYRESET", 42503, "Reset to Factory Settings",
     "<p>Sets every setting of the Fenwa drive back to its factory value.</p>"},
    {"IDH_CMD_FENWAVELOCITYPANEL", 42504, "Velocity Control Panel (Fenwa)",
     "<p>Opens the panel that commands a velocity of the Fenwa drive from the computer. The motor moves; "
     "closing the panel stops it.</p>"},
    {"IDH_CMD_FENWAABSOLUTEENCODERRESET", 42507, "Absolute Encoder Reset",
     "<p>Resets the turn count of the Fenwa drive's absolute encoder; the axis loses its absolute "
     "position.</p>"},
    {"IDH_CMD_FENWASTARTAUTOTUNING", 42508, "Start Autotuning",
     "<p>Starts the Fenwa drive's autotuning: the drive moves the motor to measure the load and sets its "
     "gains.</p>"},
    {"IDH_CMD_FENWACOPYMAINGAINS", 42509, "Save As Second Gain Group",
     "<p>Copies the Fenwa drive's main loop gains into its second gain group.</p>"},
    {"IDH_CMD_ZELNASAVEPARAMETERS", 42510, "Save Parameters (Zelna)",
     "<p>Makes the Zelna drive keep its present settings over a power cycle.</p>"},
    {"IDH_CMD_ZELNAABSOLUTEENCODERRESET", 42511, "Absolute Encoder Reset (Zelna)",
     "<p>Resets the turn count of the Zelna drive's absolute encoder; the axis loses its absolute "
     "position.</p>"},
    {"IDH_CMD_ZELNASTARTAUTOTUNING", 42512, "Start Autotuning (Zelna)",
     "<p>Starts the Zelna drive's autotuning: the drive moves the motor to measure the load and sets its "
     "gains.</p>"},
    {"IDH_CMD_ZELNAFACTORYRESET", 42514, "Reset to Factory Settings (Zelna)",
     "<p>Sets every setting of the Zelna drive back to its factory value.</p>"},
    {"IDH_CMD_ZELNAVELOCITYPANEL", 42515, "Velocity Control Panel (Zelna)",
     "<p>Opens the panel that commands a velocity of the Zelna drive from the computer. The motor moves; "
     "closing the panel stops it.</p>"},
    {"IDH_CMD_ZELNACOPYGAINSTO2ND", 42518, "Copy Main Gains To 2nd Gains",
     "<p>Copies the Zelna drive's main loop gains into its second gain group.</p>"},
    {"IDH_CMD_ZELNACOPYGAINSTO3RD", 42519, "Copy Main Gains To 3rd Gains",
     "<p>Copies the Zelna drive's main loop gains into its third gain group.</p>"},
    {"IDH_CMD_ZELNACOPYGAINSTO4TH", 42520, "Copy Main Gains To 4th Gains",
     "<p>Copies the Zelna drive's main loop gains into its fourth gain group.</p>"},
    {"IDH_CMD_ZELNACOPYGAINSTOALL", 42521, "Copy Main Gains To All Gains",
     "<p>Copies the Zelna drive's main loop gains into every other gain group.</p>"},
};

} // namespace

std::span<const ZRHelpTag> ZRHelpTags::Table() {
    return kTags;
}

const ZRHelpTag* ZRHelpTags::Find(unsigned long topic) {
    auto row = std::find_if(std::begin(kTags), std::end(kTags),
                            [topic](const ZRHelpTag& tag) { return tag.topic == topic; });
    return row == std::end(kTags) ? nullptr : &*row;
}

bool ZRHelpTags::MapHelpId(unsigned long topic, std::string& tag) {
    const ZRHelpTag* row = Find(topic);
    if (row)
        tag = row->tag;
    return row != nullptr;
}

std::string ZRHelpTags::PageFile(const std::string& tag) {
    std::string name = tag.starts_with("IDH_") ? tag.substr(4) : tag;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name + ".htm";
}
