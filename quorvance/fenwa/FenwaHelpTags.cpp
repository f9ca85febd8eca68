/*
 * Holds the help pages of the Fenwa drive as one constant table and hands it out as a span. Each
 * row joins a tag name, a numeric id, a title and an HTML body. The ids are the link to the rest
 * of the program: FenwaFaultsNodeMgr passes kHelpNodeFaults and kHelpPropsFaults to its base
 * class, and FenwaFollowerNodeMgr does the same with its own pair, while the rows here carry the
 * text for those ids. A new node or window therefore needs its id both in its own setup and in a
 * row here.
 */
#include "quorvance/fenwa/FenwaHelpTags.h"

#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/stx/StxHelpTags.h"
#include "quorvance/online/ZRBrokenNodeMgr.h"

namespace {

using namespace fenwa;

// The "IDH_CMD_" rows use menu command ids as their key, the others use help topic ids;
// ID_FENWA_FAULT_DETAIL, for example, is also the command in the faults node's spec. Two bodies,
// for the broken drive and the fault details, are shared constants, so editing them changes the
// text wherever else they are used. Adjacent string literals join with nothing between them, so a
// body split over lines needs its space before the closing quote: "the " and "tuning" give "the
// tuning". Bodies are HTML, so a literal ampersand or angle bracket must be escaped, and each
// paragraph needs its closing tag.
constexpr ZRHelpTag kFenwaHelpTagsTags[] = {
    {"IDH_NODE_FENWA_DRIVE", kHelpNodeDrive, "Fenwa Drive",
     "<p>A Fenwa drive. Below it are its blocks: the operation mode with its own settings, the motor, the "
     "tuning, the encoders, the inputs and outputs, the oscilloscope, the faults and the service "
     "information. On line its menu enables and disables the drive, clears faults and opens the drive's "
     "windows; off line it keeps the same settings in the project, ready to be downloaded.</p>"},
    {"IDH_PROPS_FENWA_DRIVE", kHelpPropsDrive, "Fenwa Drive Properties",
     "<p>The settings of the Fenwa drive itself: its name, node address, operation mode and units. Writable "
     "rows change the drive at once when it is on line, or the project when it is off line.</p>"},
    {"IDH_NODE_FENWA_ANALOG", kHelpNodeAnalog, "Fenwa Analog Mode",
     "<p>Analog mode: the drive follows an analog command voltage, as a velocity or a torque command.</p>"},
    {"IDH_PROPS_FENWA_ANALOG", kHelpPropsAnalog, "Fenwa Analog Mode Properties",
     "<p>The analog command's scale, offset, dead band and filter.</p>"},
    {"IDH_NODE_FENWA_ANALOGOUTPUTS", kHelpNodeAnalogOutputs, "Fenwa Analog Outputs",
     "<p>The drive's analog output and the value it shows.</p>"},
    {"IDH_PROPS_FENWA_ANALOGOUTPUTS", kHelpPropsAnalogOutputs, "Fenwa Analog Outputs Properties",
     "<p>The output's source, scale and offset.</p>"},
    {"IDH_NODE_FENWA_BROKEN", kHelpNodeBroken, "Fenwa Drive Without Usable Firmware",
     ZRBrokenNodeMgr::kHelpText},
    {"IDH_NODE_FENWA_DIGITALINPUTS", kHelpNodeDigitalInputs, "Fenwa Digital Inputs",
     "<p>The drive's digital inputs: their states and the function of each (enable, limits, home, mode "
     "selection).</p>"},
    {"IDH_PROPS_FENWA_DIGITALINPUTS", kHelpPropsDigitalInputs, "Fenwa Digital Inputs Properties",
     "<p>Each input's function and active level; its state shows with \"Show Status\".</p>"},
    {"IDH_NODE_FENWA_DIGITALOUTPUTS", kHelpNodeDigitalOutputs, "Fenwa Digital Outputs",
     "<p>The drive's digital outputs: their states and the function of each.</p>"},
    {"IDH_PROPS_FENWA_DIGITALOUTPUTS", kHelpPropsDigitalOutputs, "Fenwa Digital Outputs Properties",
     "<p>Each output's function and active level; its state shows with \"Show Status\".</p>"},
    {"IDH_NODE_FENWA_ENCODER", kEncoderHelpTopic, "Fenwa Encoder",
     "<p>The drive's encoder inputs and its encoder output: their positions and resolutions.</p>"},
    {"IDH_PROPS_FENWA_ENCODER", kEncoderPropsHelpTopic, "Fenwa Encoder Properties",
     "<p>The encoders' resolutions and directions and the encoder output's settings.</p>"},
    {"IDH_NODE_FENWA_FAULTS", kHelpNodeFaults, "Fenwa Faults",
     "<p>The drive's faults: which are active and its fault history. Clear Faults clears the faults that are "
     "gone.</p>"},
    {"IDH_PROPS_FENWA_FAULTS", kHelpPropsFaults, "Fenwa Faults Properties",
     "<p>How the drive reacts to each fault, and the active faults with \"Show Status\".</p>"},
    {"IDH_NODE_FENWA_FOLLOWER", kHelpNodeFollower, "Fenwa Follower Mode",
     "<p>Follower mode: the drive follows a master encoder or step and direction input at a set ratio.</p>"},
    {"IDH_PROPS_FENWA_FOLLOWER", kHelpPropsFollower, "Fenwa Follower Mode Properties",
     "<p>The master's source, the follower ratio and how the drive engages.</p>"},
    {"IDH_NODE_FENWA_MOTOR", kHelpNodeMotor, "Fenwa Motor",
     "<p>The motor connected to the drive. Choose it from the motor database by its model, or enter a custom "
     "motor's data.</p>"},
    {"IDH_PROPS_FENWA_MOTOR", kHelpPropsMotor, "Fenwa Motor Properties",
     "<p>The motor's model and its electrical and mechanical data: currents, poles, inertia, feedback "
     "resolution.</p>"},
    {"IDH_VIEW_FENWA_DRIVEREPORT", kHelpViewDriveReport, "Fenwa Drive Report",
     "<p>A text report of every setting and reading of the drive, to print or keep.</p>"},
    {"IDH_NODE_FENWA_OPERATIONMODES", kHelpNodeOperationModes, "Fenwa Operation Modes",
     "<p>The operation mode of the Fenwa drive: how it takes its commands (analog, preset, follower, "
     "indexing, homing). Its child is the block of the chosen mode; choosing another mode changes which "
     "block shows.</p>"},
    {"IDH_NODE_FENWA_PRESET", kHelpNodePreset, "Fenwa Preset Mode",
     "<p>Preset mode: the drive runs one of its stored preset velocities or torques, chosen by its digital "
     "inputs.</p>"},
    {"IDH_PROPS_FENWA_PRESET", kHelpPropsPreset, "Fenwa Preset Mode Properties",
     "<p>The preset values, and the accelerations and decelerations between them.</p>"},
    {"IDH_NODE_FENWA_OSCILLOSCOPE", kHelpNodeOscilloscope, "Fenwa Oscilloscope",
     "<p>The drive's oscilloscope: it samples chosen values at a fixed rate around a trigger and shows them "
     "in a chart. Open it with a double-click.</p>"},
    {"IDH_PROPS_FENWA_OSCILLOSCOPE", kHelpPropsOscilloscope, "Fenwa Oscilloscope Properties",
     "<p>The channels' sources, the trigger and the time base.</p>"},
    {"IDH_NODE_FENWA_SERVICEINFO", kHelpTopicServiceInfo, "Fenwa Service Information",
     "<p>What the drive knows of itself: its model, serial number, firmware and hours in service.</p>"},
    {"IDH_PROPS_FENWA_SERVICEINFO", kHelpTopicServiceInfoProps, "Fenwa Service Information Properties",
     "<p>The drive's model and service data, read only.</p>"},
    {"IDH_NODE_FENWA_TUNING", kHelpNodeTuning, "Fenwa Tuning",
     "<p>The drive's control loops: the velocity and position loop gains and filters. The tuning windows "
     "measure the response while you adjust them.</p>"},
    {"IDH_PROPS_FENWA_TUNING", kHelpPropsTuning, "Fenwa Tuning Properties",
     "<p>The loop gains, the integrators and the filters of the velocity and position loops.</p>"},
    {"IDH_VIEW_FENWA_FAULTHISTORY", kHelpViewFaultHistory, "Fenwa Fault History",
     "<p>The drive's last faults, newest first, with their times. Print prints the list.</p>"},
    {"IDH_VIEW_FENWA_FAULTDETAIL", kHelpViewFaultDetail, "Fenwa Fault Details",
     kStxFaultDetailPage},
    {"IDH_VIEW_FENWA_PROGRAMENCODER", kProgramEncoderHelpTopic, "Fenwa Program Encoder",
     "<p>Writes the motor's encoder settings into the drive's encoder memory. The drive must be disabled "
     "while it writes.</p>"},
    {"IDH_CMD_INSERTFENWA", ID_INSERT_FENWA, "Insert Fenwa Drive",
     "<p>Adds an off-line Fenwa drive to the open project, with its blocks at their defaults.</p>"},
    {"IDH_CMD_FENWAFAULTDETAIL", ID_FENWA_FAULT_DETAIL, "Fault Detail",
     "<p>Opens the fault-detail window of the Fenwa drive: it reads the capture the drive records around a "
     "fault (up to four channels of the signals chosen under Fault Detail Setup) and plots it; Save... "
     "writes the samples to a text file. It shows the recorded signals, not what the fault means. Opened "
     "again, the open window comes forward.</p>"},
    {"IDH_CMD_FENWAFACTORYRESET", ID_FENWA_FACTORY_RESET, "Reset to Factory Settings",
     "<p>Sets every setting of the Fenwa drive back to its factory value and restarts the drive, after "
     "asking \"Do you want to reset the drive parameters to factory settings and reset the drive?\".</p>"},
    {"IDH_CMD_FENWAVELOCITYPANEL", ID_FENWA_VELOCITY_PANEL, "Velocity Control Panel (Fenwa)",
     "<p>Opens the panel that commands a velocity of the Fenwa drive from the computer. The motor moves; "
     "closing the panel stops it.</p>"},
    {"IDH_CMD_FENWAABSOLUTEENCODERRESET", ID_FENWA_ABSOLUTE_ENCODER_RESET, "Absolute Encoder Reset",
     "<p>Resets the turn count of the Fenwa drive's absolute encoder; the axis loses its absolute "
     "position.</p>"},
    {"IDH_CMD_FENWASTARTAUTOTUNING", ID_FENWA_START_AUTOTUNING, "Start Autotuning",
     "<p>Starts the Fenwa drive's autotuning: the drive moves the motor to measure the load and sets its "
     "gains.</p>"},
    {"IDH_CMD_FENWACOPYMAINGAINS", ID_FENWA_COPY_MAIN_GAINS, "Save As Second Gain Group",
     "<p>Copies the Fenwa drive's main loop gains into its second gain group, in the drive, so that "
     "switching to the second group keeps the present tuning.</p>"},
};

} // namespace

// The span points straight at the static table and takes its length from the array, so a new row
// needs no count changed elsewhere. The caller owns nothing and may keep the span for as long as
// the program runs.
std::span<const ZRHelpTag> FenwaHelpTags() {
    return kFenwaHelpTagsTags;
}
