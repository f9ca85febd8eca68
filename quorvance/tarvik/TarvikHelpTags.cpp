/*
 * Supplies the help content of the Tarvik drives as two tables fixed at compile time, and hands
 * each one out as a read-only span. One table holds complete pages for the family's tree nodes,
 * property lists, windows and own commands. The other holds only what commands shared with
 * different drives do on a Tarvik drive, keyed by the command's id. Whoever asks gets a view of
 * the rows, never a copy, and does the lookup itself. Nothing here changes at run time, so the two
 * functions need no set-up, can be called in either order and give the same rows each time.
 */
#include "quorvance/tarvik/TarvikHelpTags.h"

#include "quorvance/online/OnlineCommands.h"
#include "quorvance/online/ZRBrokenNodeMgr.h"
#include "quorvance/shell/ZRDriveNodeCommands.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/TarvikIds.h"

namespace {

using namespace tarvik;

// A row is the help tag, the number the page belongs to, its title and its HTML body. Rows tagged
// IDH_NODE, IDH_PROPS and IDH_VIEW use kHelpTopic constants, while IDH_CMD rows use the command's
// own ID_ value. A window opened by a command can therefore have two pages: autotuning has one
// under kHelpTopicAutotuning and one under ID_AUTOTUNE_WINDOW, and a change in what the window
// does must be made in both. Long bodies are adjacent literals that the compiler joins, so a piece
// that breaks between words must end in a space, or the two words run together.
constexpr ZRHelpTag kTarvikHelpTagsTags[] = {
    {"IDH_NODE_TARVIK_BROKEN", kHelpTopicBrokenDrive, "Tarvik Drive Without Usable Firmware",
     ZRBrokenNodeMgr::kHelpText},
    {"IDH_NODE_TARVIK_DRIVE", kHelpTopicDrive, "Tarvik Drive",
     "<p>A Tarvik drive. Below it are its blocks: the operation mode with its own settings, the motor, the "
     "tuning, the encoders, the inputs and outputs, the oscilloscope, the faults and the service "
     "information. On line its menu enables and disables the drive, clears faults and opens the drive's "
     "windows; off line it keeps the same settings in the project, ready to be downloaded.</p>"},
    {"IDH_PROPS_TARVIK_DRIVE", kHelpTopicDriveProps, "Tarvik Drive Properties",
     "<p>The settings of the Tarvik drive itself: its name, node address, operation mode and units. Writable "
     "rows change the drive at once when it is on line, or the project when it is off line.</p>"},
    {"IDH_NODE_TARVIK_SERVICEINFO", kHelpTopicServiceInfo, "Tarvik Service Information",
     "<p>What the drive knows of itself: its model, serial number, firmware and hours in service.</p>"},
    {"IDH_PROPS_TARVIK_SERVICEINFO", kHelpTopicServiceInfoProps, "Tarvik Service Information Properties",
     "<p>The drive's model and service data, read only.</p>"},
    {"IDH_NODE_TARVIK_OPERATIONMODES", kHelpTopicOperModes, "Tarvik Operation Modes",
     "<p>The operation mode of the Tarvik drive: how it takes its commands (analog, preset, follower, "
     "indexing, homing). Its child is the block of the chosen mode; choosing another mode changes which "
     "block shows.</p>"},
    {"IDH_NODE_TARVIK_ANALOG", kHelpTopicAnalog, "Tarvik Analog Mode",
     "<p>Analog mode: the drive follows an analog command voltage, as a velocity or a torque command.</p>"},
    {"IDH_PROPS_TARVIK_ANALOG", kHelpTopicAnalogProps, "Tarvik Analog Mode Properties",
     "<p>The analog command's scale, offset, dead band and filter.</p>"},
    {"IDH_NODE_TARVIK_PRESET", kHelpTopicPreset, "Tarvik Preset Mode",
     "<p>Preset mode: the drive runs one of its stored preset velocities or torques, chosen by its digital "
     "inputs.</p>"},
    {"IDH_PROPS_TARVIK_PRESET", kHelpTopicPresetProps, "Tarvik Preset Mode Properties",
     "<p>The preset values, and the accelerations and decelerations between them.</p>"},
    {"IDH_NODE_TARVIK_FOLLOWER", kHelpTopicFollower, "Tarvik Follower Mode",
     "<p>Follower mode: the drive follows a master encoder or step and direction input at a set ratio.</p>"},
    {"IDH_PROPS_TARVIK_FOLLOWER", kHelpTopicFollowerProps, "Tarvik Follower Mode Properties",
     "<p>The master's source, the follower ratio and how the drive engages.</p>"},
    {"IDH_NODE_TARVIK_INDEXING", kHelpTopicIndexing, "Tarvik Indexing Mode",
     "<p>Indexing mode: the drive runs stored moves (indexes), each started by an input or a command. The "
     "indexing panel runs them from the computer.</p>"},
    {"IDH_PROPS_TARVIK_INDEXING", kHelpTopicIndexingProps, "Tarvik Indexing Mode Properties",
     "<p>Each index's distance or position, velocity, acceleration, deceleration, dwell and what follows "
     "it.</p>"},
    {"IDH_NODE_TARVIK_HOMING", kHelpTopicHoming, "Tarvik Homing",
     "<p>Homing: how the drive finds its home position, by a home switch, a marker or a hard stop.</p>"},
    {"IDH_PROPS_TARVIK_HOMING", kHelpTopicHomingProps, "Tarvik Homing Properties",
     "<p>The homing method, velocities, acceleration and home offset.</p>"},
    {"IDH_NODE_TARVIK_MOTOR", kHelpTopicMotor, "Tarvik Motor",
     "<p>The motor connected to the drive. Choose it from the motor database by its model, or enter a custom "
     "motor's data.</p>"},
    {"IDH_PROPS_TARVIK_MOTOR", kHelpTopicMotorProps, "Tarvik Motor Properties",
     "<p>The motor's model and its electrical and mechanical data: currents, poles, inertia, feedback "
     "resolution.</p>"},
    {"IDH_NODE_TARVIK_TUNING", kHelpTopicTuning, "Tarvik Tuning",
     "<p>The drive's control loops: the velocity and position loop gains and filters. The tuning windows "
     "measure the response while you adjust them.</p>"},
    {"IDH_PROPS_TARVIK_TUNING", kHelpTopicTuningProps, "Tarvik Tuning Properties",
     "<p>The loop gains, the integrators and the filters of the velocity and position loops.</p>"},
    {"IDH_NODE_TARVIK_ENCODERS", kHelpTopicEncoders, "Tarvik Encoders",
     "<p>The drive's encoder inputs and its encoder output: their positions and resolutions.</p>"},
    {"IDH_PROPS_TARVIK_ENCODERS", kHelpTopicEncodersProps, "Tarvik Encoders Properties",
     "<p>The encoders' resolutions and directions and the encoder output's settings.</p>"},
    {"IDH_NODE_TARVIK_DIGITALINPUTS", kHelpTopicDigIn, "Tarvik Digital Inputs",
     "<p>The drive's digital inputs: their states and the function of each (enable, limits, home, mode "
     "selection).</p>"},
    {"IDH_PROPS_TARVIK_DIGITALINPUTS", kHelpTopicDigInProps, "Tarvik Digital Inputs Properties",
     "<p>Each input's function and active level; its state shows with \"Show Status\".</p>"},
    {"IDH_NODE_TARVIK_DIGITALOUTPUTS", kHelpTopicDigOut, "Tarvik Digital Outputs",
     "<p>The drive's digital outputs: their states and the function of each.</p>"},
    {"IDH_PROPS_TARVIK_DIGITALOUTPUTS", kHelpTopicDigOutProps, "Tarvik Digital Outputs Properties",
     "<p>Each output's function and active level; its state shows with \"Show Status\".</p>"},
    {"IDH_NODE_TARVIK_ANALOGOUTPUTS", kHelpTopicAnalogOut, "Tarvik Analog Outputs",
     "<p>The drive's analog output and the value it shows.</p>"},
    {"IDH_PROPS_TARVIK_ANALOGOUTPUTS", kHelpTopicAnalogOutProps, "Tarvik Analog Outputs Properties",
     "<p>The output's source, scale and offset.</p>"},
    {"IDH_NODE_TARVIK_OSCILLOSCOPE", kHelpTopicScope, "Tarvik Oscilloscope",
     "<p>The drive's oscilloscope: it samples chosen values at a fixed rate around a trigger and shows them "
     "in a chart. Open it with a double-click.</p>"},
    {"IDH_PROPS_TARVIK_OSCILLOSCOPE", kHelpTopicScopeProps, "Tarvik Oscilloscope Properties",
     "<p>The channels' sources, the trigger and the time base.</p>"},
    {"IDH_NODE_TARVIK_FAULTS", kHelpTopicFaults, "Tarvik Faults",
     "<p>The drive's faults: which are active and its fault history. Clear Faults clears the faults that are "
     "gone.</p>"},
    {"IDH_PROPS_TARVIK_FAULTS", kHelpTopicFaultsProps, "Tarvik Faults Properties",
     "<p>How the drive reacts to each fault, and the active faults with \"Show Status\".</p>"},
    {"IDH_NODE_TARVIK_DEVICENET", kHelpTopicDeviceNet, "Tarvik DeviceNet",
     "<p>The drive's DeviceNet fieldbus settings.</p>"},
    {"IDH_PROPS_TARVIK_DEVICENET", kHelpTopicDeviceNetProps, "Tarvik DeviceNet Properties",
     "<p>The drive's DeviceNet address, baud rate and exchanged data.</p>"},
    {"IDH_VIEW_TARVIK_INDEXINGPANEL", kHelpTopicIndexingPanel, "Tarvik Indexing Panel",
     "<p>Runs the drive's indexes from the computer: choose an index, start it, stop it, and watch the "
     "position and the index that runs. Closing the panel stops the motion it started.</p>"},
    {"IDH_VIEW_TARVIK_AUTOTUNING", kHelpTopicAutotuning, "Tarvik Autotuning",
     "<p>Lets the drive measure the load and set its loop gains itself. The motor moves while it measures: "
     "make sure the axis is free to turn. Closing the window stops the measurement.</p>"},
    {"IDH_VIEW_TARVIK_MANUALVELOCITYTUNING", kHelpTopicManualVelocityTuning, "Tarvik Manual Velocity Tuning",
     "<p>Runs the motor back and forth with a velocity step and charts the response while you adjust the "
     "velocity loop's gains. Closing the window stops the motion.</p>"},
    {"IDH_VIEW_TARVIK_MANUALPOSITIONTUNING", kHelpTopicManualPositionTuning, "Tarvik Manual Position Tuning",
     "<p>Runs position moves and charts the following error while you adjust the position loop's gains. "
     "Closing the window stops the motion.</p>"},
    {"IDH_VIEW_TARVIK_OVERRIDEOUTPUTS", kHelpTopicOverrideOutputs, "Tarvik Override Outputs",
     "<p>Sets the drive's digital outputs by hand, whatever their functions say, to check the wiring. "
     "Closing the window gives the outputs back to their functions.</p>"},
    {"IDH_VIEW_TARVIK_ANALOGOUTPUTCONTROL", kHelpTopicAnalogOutputControl, "Tarvik Analog Output Control",
     "<p>Sets the drive's analog output to a chosen voltage to check the wiring. Closing the window gives "
     "the output back to its source.</p>"},
    {"IDH_VIEW_TARVIK_DRIVEREPORT", kHelpTopicDriveReport, "Tarvik Drive Report",
     "<p>A text report of every setting and reading of the drive, to print or keep.</p>"},
    {"IDH_VIEW_TARVIK_COMMUTATIONDIAGNOSTICS", kHelpTopicCommutationDiagnostics,
     "Tarvik Commutation Diagnostics",
     "<p>Checks the motor's commutation signals while you turn the motor shaft by hand, and shows each "
     "signal's state.</p>"},
    {"IDH_VIEW_TARVIK_MOTORFEEDBACKDIAGNOSTICS", kHelpTopicMotorFeedbackDiagnostics,
     "Tarvik Motor Feedback Diagnostics",
     "<p>Checks the motor encoder while you turn the motor shaft by hand: the count should change smoothly "
     "in both directions.</p>"},
    {"IDH_VIEW_TARVIK_MOTORMARKERDIAGNOSTICS", kHelpTopicMotorMarkerDiagnostics,
     "Tarvik Motor Marker Diagnostics",
     "<p>Checks the motor encoder's marker pulse: turn the shaft by hand and watch for one marker per "
     "turn.</p>"},
    {"IDH_VIEW_TARVIK_AUXFEEDBACKDIAGNOSTICS", kHelpTopicAuxFeedbackDiagnostics,
     "Tarvik Auxiliary Feedback Diagnostics",
     "<p>Checks the auxiliary encoder input while its encoder turns.</p>"},
    {"IDH_VIEW_TARVIK_AUXMARKERDIAGNOSTICS", kHelpTopicAuxMarkerDiagnostics,
     "Tarvik Auxiliary Marker Diagnostics",
     "<p>Checks the auxiliary encoder's marker pulse while its encoder turns.</p>"},
    {"IDH_VIEW_TARVIK_PROGRAMENCODER", kHelpTopicProgramEncoder, "Tarvik Program Encoder",
     "<p>Writes the motor's encoder settings into the drive's encoder memory. The drive must be disabled "
     "while it writes.</p>"},
    {"IDH_CMD_INSERTTARVIK", ID_INSERT_TARVIK, "Insert Tarvik Drive",
     "<p>Adds an off-line Tarvik drive to the open project. It asks for the drive's model; its settings "
     "start at the model's defaults.</p>"},
    {"IDH_VIEW_TARVIK_PARCONVERSION", kHelpTopicParConversion, "Parameter File Conversion",
     "<p>The results of importing a parameter file of an older program: which parameters were taken "
     "over into the new drive, and which could not be and why.</p>"},
    {"IDH_CMD_REMOVEPOSITIONINPUTOFFSET", ID_REMOVE_POSITION_OFFSET, "Remove Position Input Offset",
     "<p>Measures the drive's analog position input while it stands still and takes the reading as the "
     "input's zero, written into the drive. Keep the input at rest while it runs.</p>"},
    {"IDH_CMD_AUTOTUNE", ID_AUTOTUNE_WINDOW, "Autotune",
     "<p>Opens the autotuning window, in which the drive measures the load and sets its loop gains. The "
     "motor moves.</p>"},
    {"IDH_CMD_MANUALVELOCITYTUNE", ID_MANUAL_VELOCITY_TUNE, "Manual Velocity Tune",
     "<p>Opens the window that runs velocity steps and charts the response while you adjust the velocity "
     "loop. The motor moves.</p>"},
    {"IDH_CMD_TARVIKHOSTCOMMANDS", ID_TARVIK_HOST_COMMANDS, "Tarvik Host Commands",
     "<p>Opens the window that sends typed host commands to a Tarvik drive and shows its answers, for "
     "service work.</p>"},
    {"IDH_CMD_MANUALPOSITIONTUNE", ID_MANUAL_POSITION_TUNE, "Manual Position Tune",
     "<p>Opens the window that runs position moves and charts the following error while you adjust the "
     "position loop. The motor moves.</p>"},
    {"IDH_CMD_OVERRIDEOUTPUT", ID_OVERRIDE_OUTPUT, "Override Output",
     "<p>Sets one digital output of the Tarvik drive on or off by hand, whatever its function says, to "
     "check its wiring. Its function takes over again when the override ends.</p>"},
    {"IDH_CMD_CURRENTCONTROLPANEL", ID_CURRENT_PANEL, "Current Control Panel",
     "<p>Opens the panel that commands the motor current directly from the computer. The motor moves; "
     "closing the panel stops it.</p>"},
    {"IDH_CMD_VELOCITYCONTROLPANEL", ID_VELOCITY_PANEL, "Velocity Control Panel",
     "<p>Opens the panel that commands a velocity directly from the computer. The motor moves; closing the "
     "panel stops it.</p>"},
    {"IDH_CMD_OVERRIDEOUTPUTS", ID_OVERRIDE_OUTPUTS, "Override Outputs",
     "<p>Opens the window that sets the Tarvik drive's digital outputs on or off by hand, to check the "
     "wiring. Closing it gives the outputs back to their functions.</p>"},
    {"IDH_CMD_DEFINEHOME", ID_DEFINE_HOME, "Define Home",
     "<p>Takes the axis's present position as its home position, written into the drive; the motor does "
     "not move. Positions are counted from there afterwards.</p>"},
    {"IDH_CMD_COMMUTATIONDIAGNOSTICS", ID_COMMUTATION_DIAGNOSTICS, "Commutation Diagnostics",
     "<p>Opens the window that checks the motor's commutation signals while you turn the shaft by hand.</p>"},
    {"IDH_CMD_MOTORFEEDBACKDIAGNOSTICS", ID_MOTOR_FEEDBACK_DIAGNOSTICS, "Motor Feedback Diagnostics",
     "<p>Opens the window that checks the motor encoder while you turn the shaft by hand.</p>"},
    {"IDH_CMD_MOTORMARKERDIAGNOSTICS", ID_MOTOR_MARKER_DIAGNOSTICS, "Motor Marker Diagnostics",
     "<p>Opens the window that checks the motor encoder's marker pulse: turn the motor by hand or jog it "
     "and the window shows whether each marker arrives.</p>"},
    {"IDH_CMD_AUXFEEDBACKDIAGNOSTICS", ID_AUX_FEEDBACK_DIAGNOSTICS, "Auxiliary Feedback Diagnostics",
     "<p>Opens the window that checks the auxiliary encoder input: turn the auxiliary encoder and the "
     "window shows the counts the drive receives.</p>"},
    {"IDH_CMD_AUXMARKERDIAGNOSTICS", ID_AUX_MARKER_DIAGNOSTICS, "Auxiliary Marker Diagnostics",
     "<p>Opens the window that checks the auxiliary encoder's marker pulse: turn the encoder and the "
     "window shows whether each marker arrives.</p>"},
};

// What the shared drive commands do on these drives, for the commands' pages.
constexpr ZRCommandHelp kTarvikHelpTagsCommands[] = {
    {ID_UPGRADE_FIRMWARE, "Tarvik drives",
     "<p>Before anything is written into the drive the whole file is checked: it must start with a header "
     "record that names the product and the firmware version, hold valid records with data, and end with an "
     "end record. Otherwise the load is refused (\"is not a valid firmware file\", or \"is not compatible "
     "with this product.\" when the header does not name them) and the drive keeps its firmware. A drive "
     "that needs firmware 1.43 or later refuses an older file. Then the drive is put into its firmware "
     "upgrade mode and the records are written one by one; Cancel asks first, because a drive left part way "
     "is only minimally functional. At the end the drive leaves the upgrade mode and the program asks \"Do "
     "you want to Reset the drive now?\". A placeholder of a drive that reported itself as a SERCOS drive "
     "also offers Deactivate Sercos..., which asks first (the drive's enable input should be off) and resets "
     "the drive as a drive of the serial line.</p>"},
    {ID_RESET_DRIVE, "Tarvik drives",
     "<p>Asks \"Are you sure you want to RESET the Drive?\" and restarts the drive; its windows read it "
     "again once it answers on the line.</p>"},
    {ID_FACTORY_RESET, "Tarvik drives",
     "<p>The menu item reads \"Reset EEPROM to Factory Settings\". It asks \"Do you want to reset the drive "
     "parameters to factory settings and reset the drive?\"; Yes writes the factory values into the drive's "
     "EEPROM and restarts it, No leaves the drive as it is.</p>"},
};

} // namespace

// Gives the complete pages, in table order. A new node, window or command of this family gets its
// page by adding a row to the table; this function needs no change, since it names no row and no
// count. The tag of a new row has to differ from the others, as OVERRIDEOUTPUT and OVERRIDEOUTPUTS
// do: the first is the page for setting one output, the second the page for the window that sets
// them all. The row for a drive without usable firmware takes its body from
// ZRBrokenNodeMgr::kHelpText, so that wording is edited there and not in this table.
std::span<const ZRHelpTag> TarvikHelpTags() {
    // The array converts to a span that carries its address and its length, and the length comes
    // from the array type, so it follows the table when rows are added or removed. The table has
    // static storage, which is why the span, and the rows reached through it, stay valid after the
    // return and until the program ends. A table local to this function and not static would leave
    // the caller with a dangling span. The elements are const, so a caller that wants to sort or
    // change rows has to copy them first.
    return kTarvikHelpTagsTags;
}

// Gives the Tarvik part of pages whose commands belong to other drives too. A row holds the
// command id, the heading "Tarvik drives" and the text under it, but no help tag and no page
// title, which is why these rows cannot stand in the first table. Commands described only for this
// family, such as ID_DEFINE_HOME, have full pages there instead. The texts quote questions and
// refusals word for word, for example "Are you sure you want to RESET the Drive?", so rewording
// such a message in the program means changing the quotation here as well.
std::span<const ZRCommandHelp> TarvikCommandHelp() {
    // The same conversion from array to span, with the same lifetime, now over the rows for
    // firmware upgrade, drive reset and factory reset. These texts describe behaviour step by
    // step, such as the checks on a firmware file, the 1.43 limit and the question asked on
    // Cancel, and nothing in the compiler ties them to the code that does the work. When one of
    // those steps changes, its paragraph has to be changed by hand.
    return kTarvikHelpTagsCommands;
}
