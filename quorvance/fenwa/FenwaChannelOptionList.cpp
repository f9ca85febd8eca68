/*
 * Holds the table of signals a Fenwa drive offers and hands it to the base list. The table joins
 * the base class's motion signals with further entries, each made of two numbers, a name, a scale
 * and units, and some of them a kind. The sub-list entries refer to the two digital arrays, which
 * therefore come first.
 */
#include "quorvance/fenwa/FenwaChannelOptionList.h"

#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/stx/StxJoin.h"

namespace {

using Entry = StxChannelOptionList::Entry;
using Scale = StxChannelOptionList::Scale;
using Units = StxChannelOptionList::Units;
using Kind = StxChannelOptionList::Kind;

// The leading 20 matches the first number of the "Digital Inputs" entry below. The seven others
// are 257 plus the input's state bit in FenwaDigIn: Input 1 is bit 0 and 257, Input 7 is bit 6 and
// 263.
constexpr auto kFenwaChannelOptionListInputs =
    StxChannelOptionList::DigitalInputs(20, {257, 258, 259, 260, 261, 262, 263});
// The same pattern with the state bits of FenwaDigOut: Output 1 is bit 8, so 257 + 8 = 265. The
// skipped 264 would be bit 7, which neither block uses, and "Fault" at bit 11 gives 268.
constexpr auto kFenwaChannelOptionListOutputs = StxChannelOptionList::DigitalOutputs(21, {265, 266, 267});

// In the order the list offers them.
constexpr auto kFenwaChannelOptionListSignals = stx::Join(
    StxChannelOptionList::MotionSignals({.motorFeedback = {26, 24},
                                         .masterScale = Scale::None,
                                         .masterUnits = Units::Counts,
                                         .currentCommandScale = Scale::DriveCurrent,
                                         .currentFeedback = {25, 22},
                                         .shuntPower = {29, 27}}),
    std::to_array<Entry>({
        {28, 26, "Output Power Limit Ratio", Scale::None, Units::Percent},
        {30, 28, "Drive Utilization", Scale::None, Units::Percent},
        {27, 25, "Instantaneous Output Power", Scale::None, Units::Watts},
        {12, 12, "Absolute Rotations", Scale::None, Units::Revs},
        {11, 11, "Bus voltage", Scale::None, Units::Volts},
        {13, 13, "Velocity Command Offset", Scale::None, Units::MilliVolts},
        {14, 14, "Current Command Offset", Scale::None, Units::MilliVolts},
        {19, 19, "Motor Temperature", Scale::None, Units::Percent},
        {23, 20, "Analog Command - Velocity", Scale::Hundredths, Units::Volts},
        {24, 21, "Analog Command - Current", Scale::Hundredths, Units::Volts},
        {15, 15, "Digital I/O", Scale::None, Units::None, Kind::Digital},
        {20, 0, "Digital Inputs", Scale::None, Units::None, Kind::SubList, kFenwaChannelOptionListInputs},
        {21, 0, "Digital Outputs", Scale::None, Units::None, Kind::SubList, kFenwaChannelOptionListOutputs},
        {22, 268, "Fault", Scale::None, Units::None, Kind::Digital},
    }));

} // namespace

// One static table serves the lists of all owners; what varies is the drive and the mask, such as
// kScopeTriggerMask.
FenwaChannelOptionList::FenwaChannelOptionList(FenwaDrive* drive, uint32_t mask)
    : StxChannelOptionList(drive, mask, kFenwaChannelOptionListSignals) {}
