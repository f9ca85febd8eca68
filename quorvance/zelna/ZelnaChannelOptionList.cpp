/*
 * Lists the signals a Zelna drive can offer for its scope, analog outputs and fault capture. The
 * table joins the shared motion signals, given this drive's numbers and scales, with the signals
 * added here, and nests the digital inputs and outputs as sub-lists. It is constant and the same
 * for every list; what differs between owners is the mask passed to the constructor.
 */
#include "quorvance/zelna/ZelnaChannelOptionList.h"

#include "quorvance/stx/StxJoin.h"
#include "quorvance/zelna/ZelnaDrive.h"

namespace {

using Entry = StxChannelOptionList::Entry;
using Scale = StxChannelOptionList::Scale;
using Units = StxChannelOptionList::Units;
using Kind = StxChannelOptionList::Kind;

// Ids 257 to 266 are the ten numbered inputs, and 267 is appended with a name of its own. All
// eleven carry bit 15, the bit of "Digital I/O".
constexpr auto kZelnaChannelOptionListInputs = stx::Join(
    StxChannelOptionList::DigitalInputs(15, {257, 258, 259, 260, 261, 262, 263, 264, 265, 266}),
    std::to_array<Entry>({{15, 267, "Emergency Stop Input", Scale::None, Units::None, Kind::Digital}}));
// Id 271 is left out of the numbered outputs because the appended entry uses it. Like the inputs,
// this table must be declared before the signals table that names it.
constexpr auto kZelnaChannelOptionListOutputs =
    stx::Join(StxChannelOptionList::DigitalOutputs(15, {268, 269, 270, 272, 273, 274}),
              std::to_array<Entry>({{15, 271, "Alram Output", Scale::None, Units::None, Kind::Digital}}));

// In the order the list offers them; the function states are analog signals without units.
constexpr auto kZelnaChannelOptionListSignals =
    stx::Join(StxChannelOptionList::MotionSignals({.motorFeedback = {24, 24},
                                                   .masterScale = Scale::DrivePosition,
                                                   .masterUnits = Units::DrivePosition,
                                                   .currentCommandScale = Scale::Thousandths,
                                                   .currentFeedback = {22, 22},
                                                   .shuntPower = {27, 27}}),
              std::to_array<Entry>({
                  {28, 28, "Drive Utilization", Scale::None, Units::Percent},
                  {25, 25, "Digital Input Function State"},
                  {29, 29, "Indexing Input Function State"},
                  {30, 30, "Indexing Output Function State"},
                  {12, 12, "Absolute Rotations", Scale::None, Units::Revs},
                  {11, 11, "Bus Voltage", Scale::None, Units::Volts},
                  {13, 13, "Velocity Command Offset", Scale::Tenths, Units::MilliVolts},
                  {14, 14, "Current Command Offset", Scale::Tenths, Units::MilliVolts},
                  {19, 19, "Motor Temperature", Scale::None, Units::Percent},
                  {20, 20, "Analog Command - Velocity", Scale::Hundredths, Units::Volts},
                  {21, 21, "Analog Command - Current", Scale::Hundredths, Units::Volts},
                  {15, 15, "Digital I/O", Scale::None, Units::None, Kind::Digital},
                  {15, 0, "Digital Inputs", Scale::None, Units::None, Kind::SubList,
                   kZelnaChannelOptionListInputs, true},
                  {15, 0, "Digital Outputs", Scale::None, Units::None, Kind::SubList,
                   kZelnaChannelOptionListOutputs, true},
                  {15, 271, "Fault", Scale::None, Units::None, Kind::Digital, {}, true},
              }));

} // namespace

// The mask works on an entry's first number. Bit 15 is set in kScopeChannelMask (0x19FFFFFF) but
// clear in kAnalogOutputMask (0x997F7FFF), and bit 15 is the one the digital entries share.
ZelnaChannelOptionList::ZelnaChannelOptionList(ZelnaDrive* drive, uint32_t mask)
    : StxChannelOptionList(drive, mask, kZelnaChannelOptionListSignals) {}
