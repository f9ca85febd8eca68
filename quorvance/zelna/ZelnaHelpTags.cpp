/*
 * Holds the help pages of the Zelna family as one constant table and hands it out as a span. A
 * page ties a textual tag and a numeric id to a title and a short HTML body. The ids come from two
 * sources: the zelna constants for nodes, property lists and views, and the ID_ command numbers
 * for the menu commands. A node, view or command that names one of these ids therefore shares it
 * with its page, and a new topic needs both the id and a row here.
 */
#include "quorvance/zelna/ZelnaHelpTags.h"

#include "quorvance/zelna/ZelnaCommands.h"
#include "quorvance/zelna/ZelnaIds.h"
#include "quorvance/stx/StxHelpTags.h"

namespace {

using namespace zelna;

// The tag prefix tells what a page belongs to: IDH_NODE, IDH_PROPS, IDH_VIEW or IDH_CMD. Bodies
// are adjacent string literals that the compiler joins without a separator, so each piece but the
// last must end with its own space. The fault-detail view takes its body from the shared Stx page,
// while the command of that name has its own text because the same command opens the host-command
// window elsewhere. Several bodies quote on-screen wording, such as "Show Status" or the factory
// reset question, and must be changed together with it.
constexpr ZRHelpTag kZelnaHelpTagsTags[] = {
    {"IDH_NODE_ZELNA_DRIVE", kHelpNodeDrive, "Zelna Drive",
     "<p>A Zelna drive. Below it are its blocks: the operation mode with its own settings, the motor, the "
     "tuning, the encoders, the inputs and outputs, the oscilloscope, the faults and the service "
     "information. On line its menu enables and disables the drive, clears faults and opens the drive's "
     "windows; off line it keeps the same settings in the project, ready to be downloaded.</p>"},
    {"IDH_PROPS_ZELNA_DRIVE", kHelpPropsDrive, "Zelna Drive Properties",
     "<p>The settings of the Zelna drive itself: its name, node address, operation mode and units. Writable "
     "rows change the drive at once when it is on line, or the project when it is off line.</p>"},
    {"IDH_NODE_ZELNA_ANALOG", kHelpNodeAnalog, "Zelna Analog Mode",
     "<p>Analog mode: the drive follows an analog command voltage, as a velocity or a torque command.</p>"},
    {"IDH_PROPS_ZELNA_ANALOG", kHelpPropsAnalog, "Zelna Analog Mode Properties",
     "<p>The analog command's scale, offset, dead band and filter.</p>"},
    {"IDH_NODE_ZELNA_ANALOGOUTPUTS", kHelpNodeAnalogOutputs, "Zelna Analog Outputs",
     "<p>The drive's analog output and the value it shows.</p>"},
    {"IDH_PROPS_ZELNA_ANALOGOUTPUTS", kHelpPropsAnalogOutputs, "Zelna Analog Outputs Properties",
     "<p>The output's source, scale and offset.</p>"},
    {"IDH_NODE_ZELNA_DIGITALINPUTS", kHelpNodeDigitalInputs, "Zelna Digital Inputs",
     "<p>The drive's digital inputs: their states and the function of each (enable, limits, home, mode "
     "selection).</p>"},
    {"IDH_PROPS_ZELNA_DIGITALINPUTS", kHelpPropsDigitalInputs, "Zelna Digital Inputs Properties",
     "<p>Each input's function and active level; its state shows with \"Show Status\".</p>"},
    {"IDH_NODE_ZELNA_DIGITALOUTPUTS", kHelpNodeDigitalOutputs, "Zelna Digital Outputs",
     "<p>The drive's digital outputs: their states and the function of each.</p>"},
    {"IDH_PROPS_ZELNA_DIGITALOUTPUTS", kHelpPropsDigitalOutputs, "Zelna Digital Outputs Properties",
     "<p>Each output's function and active level; its state shows with \"Show Status\".</p>"},
    {"IDH_NODE_ZELNA_ENCODERS", kHelpNodeEncoders, "Zelna Encoders",
     "<p>The drive's encoder inputs and its encoder output: their positions and resolutions.</p>"},
    {"IDH_PROPS_ZELNA_ENCODERS", kHelpPropsEncoders, "Zelna Encoders Properties",
     "<p>The encoders' resolutions and directions and the encoder output's settings.</p>"},
    {"IDH_NODE_ZELNA_FAULTS", kHelpNodeFaults, "Zelna Faults",
     "<p>The drive's faults: which are active and its fault history. Clear Faults clears the faults that are "
     "gone.</p>"},
    {"IDH_PROPS_ZELNA_FAULTS", kHelpPropsFaults, "Zelna Faults Properties",
     "<p>How the drive reacts to each fault, and the active faults with \"Show Status\".</p>"},
    {"IDH_NODE_ZELNA_FOLLOWER", kHelpNodeFollower, "Zelna Follower Mode",
     "<p>Follower mode: the drive follows a master encoder or step and direction input at a set ratio.</p>"},
    {"IDH_PROPS_ZELNA_FOLLOWER", kHelpPropsFollower, "Zelna Follower Mode Properties",
     "<p>The master's source, the follower ratio and how the drive engages.</p>"},
    {"IDH_NODE_ZELNA_MOTOR", kHelpNodeMotor, "Zelna Motor",
     "<p>The motor connected to the drive. Choose it from the motor database by its model, or enter a custom "
     "motor's data.</p>"},
    {"IDH_PROPS_ZELNA_MOTOR", kHelpPropsMotor, "Zelna Motor Properties",
     "<p>The motor's model and its electrical and mechanical data: currents, poles, inertia, feedback "
     "resolution.</p>"},
    {"IDH_VIEW_ZELNA_DRIVEREPORT", kHelpViewDriveReport, "Zelna Drive Report",
     "<p>A text report of every setting and reading of the drive, to print or keep.</p>"},
    {"IDH_NODE_ZELNA_OPERATIONMODES", kHelpNodeOperationModes, "Zelna Operation Modes",
     "<p>The operation mode of the Zelna drive: how it takes its commands (analog, preset, follower, "
     "indexing, homing). Its child is the block of the chosen mode; choosing another mode changes which "
     "block shows.</p>"},
    {"IDH_NODE_ZELNA_PRESET", kHelpNodePreset, "Zelna Preset Mode",
     "<p>Preset mode: the drive runs one of its stored preset velocities or torques, chosen by its digital "
     "inputs.</p>"},
    {"IDH_PROPS_ZELNA_PRESET", kHelpPropsPreset, "Zelna Preset Mode Properties",
     "<p>The preset values, and the accelerations and decelerations between them.</p>"},
    {"IDH_NODE_ZELNA_INDEXING", kHelpNodeIndexing, "Zelna Indexing Mode",
     "<p>Indexing mode: the drive runs stored moves (indexes), each started by an input or a command. The "
     "indexing panel runs them from the computer.</p>"},
    {"IDH_PROPS_ZELNA_INDEXING", kHelpPropsIndexing, "Zelna Indexing Mode Properties",
     "<p>Each index's distance or position, velocity, acceleration, deceleration, dwell and what follows "
     "it.</p>"},
    {"IDH_NODE_ZELNA_OSCILLOSCOPE", kHelpNodeOscilloscope, "Zelna Oscilloscope",
     "<p>The drive's oscilloscope: it samples chosen values at a fixed rate around a trigger and shows them "
     "in a chart. Open it with a double-click.</p>"},
    {"IDH_PROPS_ZELNA_OSCILLOSCOPE", kHelpPropsOscilloscope, "Zelna Oscilloscope Properties",
     "<p>The channels' sources, the trigger and the time base.</p>"},
    {"IDH_NODE_ZELNA_SERVICEINFO", kHelpNodeServiceInfo, "Zelna Service Information",
     "<p>What the drive knows of itself: its model, serial number, firmware and hours in service.</p>"},
    {"IDH_PROPS_ZELNA_SERVICEINFO", kHelpPropsServiceInfo, "Zelna Service Information Properties",
     "<p>The drive's model and service data, read only.</p>"},
    {"IDH_NODE_ZELNA_TUNING", kHelpNodeTuning, "Zelna Tuning",
     "<p>The drive's control loops: the velocity and position loop gains and filters. The tuning windows "
     "measure the response while you adjust them.</p>"},
    {"IDH_PROPS_ZELNA_TUNING", kHelpPropsTuning, "Zelna Tuning Properties",
     "<p>The loop gains, the integrators and the filters of the velocity and position loops.</p>"},
    {"IDH_VIEW_ZELNA_FAULTHISTORY", kHelpViewFaultHistory, "Zelna Fault History",
     "<p>The drive's last faults, newest first, with their times. Print prints the list.</p>"},
    {"IDH_VIEW_ZELNA_FAULTDETAIL", kHelpViewFaultDetail, "Zelna Fault Details",
     kStxFaultDetailPage},
    {"IDH_VIEW_ZELNA_PROGRAMENCODER", kHelpViewProgramEncoder, "Zelna Program Encoder",
     "<p>Writes the motor's encoder settings into the drive's encoder memory. The drive must be disabled "
     "while it writes.</p>"},
    {"IDH_VIEW_ZELNA_SETUPWIZARD", kHelpTopicZelnaWizard, "Zelna Setup Wizard",
     "<p>Sets up a new drive step by step: the motor, the operation mode and its settings, the inputs and "
     "outputs. Back and Next move between the pages; Finish writes the settings into the drive, Cancel "
     "leaves it as it was.</p>"},
    {"IDH_NODE_ZELNA_HOMING", kHelpNodeHoming, "Zelna Homing",
     "<p>Homing: how the drive finds its home position, by a home switch, a marker or a hard stop.</p>"},
    {"IDH_PROPS_ZELNA_HOMING", kHelpPropsHoming, "Zelna Homing Properties",
     "<p>The homing method, velocities, acceleration and home offset.</p>"},
    {"IDH_VIEW_ZELNA_INDEXINGPANEL", kHelpViewIndexingPanel, "Zelna Indexing Panel",
     "<p>Runs the drive's indexes from the computer: choose an index, start it, stop it, and watch the "
     "position and the index that runs. Closing the panel stops the motion it started.</p>"},
    {"IDH_CMD_INSERTZELNA", ID_INSERT_ZELNA, "Insert Zelna Drive",
     "<p>Adds an off-line Zelna drive to the open project, with its blocks at their defaults.</p>"},
    {"IDH_CMD_ZELNAFAULTDETAIL", ID_ZELNA_HOST_COMMANDS, "Fault Detail (Zelna)",
     "<p>On a Zelna faults node: opens the fault-detail window, which reads the capture the drive records "
     "around a fault (up to four channels of the signals chosen under Fault Detail Setup) and plots it; "
     "Save... writes the samples to a text file. It shows the recorded signals, not what the fault means. "
     "Elsewhere Ctrl+Shift+F12 opens the Zelna host-command window with the same command.</p>"},
    {"IDH_CMD_ZELNASAVEPARAMETERS", ID_ZELNA_SAVE_PARAMETERS, "Save Parameters (Zelna)",
     "<p>Makes the Zelna drive keep its present settings over a power cycle by writing them into its "
     "non-volatile memory; without it, changes made on line are lost at power off.</p>"},
    {"IDH_CMD_ZELNAABSOLUTEENCODERRESET", ID_ZELNA_ABSOLUTE_ENCODER_RESET, "Absolute Encoder Reset (Zelna)",
     "<p>Resets the turn count of the Zelna drive's absolute encoder; the axis loses its absolute "
     "position.</p>"},
    {"IDH_CMD_ZELNASTARTAUTOTUNING", ID_ZELNA_START_AUTOTUNING, "Start Autotuning (Zelna)",
     "<p>Starts the Zelna drive's autotuning: the drive moves the motor to measure the load and sets its "
     "gains.</p>"},
    {"IDH_CMD_ZELNAFACTORYRESET", ID_ZELNA_FACTORY_RESET, "Reset to Factory Settings (Zelna)",
     "<p>Sets every setting of the Zelna drive back to its factory value and restarts the drive, after "
     "asking \"Do you want to reset the drive parameters to factory settings and reset the drive?\".</p>"},
    {"IDH_CMD_ZELNAVELOCITYPANEL", ID_ZELNA_VELOCITY_PANEL, "Velocity Control Panel (Zelna)",
     "<p>Opens the panel that commands a velocity of the Zelna drive from the computer. The motor moves; "
     "closing the panel stops it.</p>"},
    {"IDH_CMD_ZELNACOPYGAINSTO2ND", ID_ZELNA_COPY_GAINS_TO_2ND, "Copy Main Gains To 2nd Gains",
     "<p>Copies the Zelna drive's main loop gains into its second gain group, in the drive, so that "
     "switching to that group keeps the present tuning.</p>"},
    {"IDH_CMD_ZELNACOPYGAINSTO3RD", ID_ZELNA_COPY_GAINS_TO_3RD, "Copy Main Gains To 3rd Gains",
     "<p>Copies the Zelna drive's main loop gains into its third gain group, in the drive, so that "
     "switching to that group keeps the present tuning.</p>"},
    {"IDH_CMD_ZELNACOPYGAINSTO4TH", ID_ZELNA_COPY_GAINS_TO_4TH, "Copy Main Gains To 4th Gains",
     "<p>Copies the Zelna drive's main loop gains into its fourth gain group, in the drive, so that "
     "switching to that group keeps the present tuning.</p>"},
    {"IDH_CMD_ZELNACOPYGAINSTOALL", ID_ZELNA_COPY_GAINS_TO_ALL, "Copy Main Gains To All Gains",
     "<p>Copies the Zelna drive's main loop gains into every other gain group at once, in the drive, so "
     "that each group starts from the present tuning.</p>"},
};

} // namespace

// The span refers to the table itself and copies nothing. The table has static storage, so the
// caller may keep the span for as long as the program runs, and its length follows the number of
// rows without a separate count to maintain.
std::span<const ZRHelpTag> ZelnaHelpTags() {
    return kZelnaHelpTagsTags;
}
