#include "quorvance/fenwa/FenwaChannelOptionList.h"

#include "quorvance/fenwa/FenwaDrive.h"

namespace {

using Entry = StxChannelOptionList::Entry;
using Scale = StxChannelOptionList::Scale;
using Units = StxChannelOptionList::Units;
constexpr auto kFenwaChannelOptionListDigital = StxChannelOptionList::Kind::Digital;
constexpr auto kFenwaChannelOptionListSubList = StxChannelOptionList::Kind::SubList;

constexpr Entry kFenwaChannelOptionListInputs[] = {
    {20, 257, "Digital Input #1", Scale::None, Units::None, kFenwaChannelOptionListDigital},
    {20, 258, "Digital Input #2", Scale::None, Units::None, kFenwaChannelOptionListDigital},
    {20, 259, "Digital Input #3", Scale::None, Units::None, kFenwaChannelOptionListDigital},
    {20, 260, "Digital Input #4", Scale::None, Units::None, kFenwaChannelOptionListDigital},
    {20, 261, "Digital Input #5", Scale::None, Units::None, kFenwaChannelOptionListDigital},
    {20, 262, "Digital Input #6", Scale::None, Units::None, kFenwaChannelOptionListDigital},
    {20, 263, "Digital Input #7", Scale::None, Units::None, kFenwaChannelOptionListDigital},
};
constexpr Entry kFenwaChannelOptionListOutputs[] = {
    {21, 265, "Digital Output #1", Scale::None, Units::None, kFenwaChannelOptionListDigital},
    {21, 266, "Digital Output #2", Scale::None, Units::None, kFenwaChannelOptionListDigital},
    {21, 267, "Digital Output #3", Scale::None, Units::None, kFenwaChannelOptionListDigital},
};

// In the order the list offers them.
constexpr Entry kFenwaChannelOptionListSignals[] = {
    {26, 24, "Motor Feedback Position", Scale::DrivePosition, Units::DrivePosition},
    {5, 5, "Master Position", Scale::None, Units::Counts},
    {4, 4, "Follower Position", Scale::DrivePosition, Units::DrivePosition},
    {6, 6, "Position Error", Scale::DrivePosition, Units::DrivePosition},
    {7, 7, "Position Command Count Frequency", Scale::Tenths, Units::Kilocounts},
    {1, 1, "Velocity Command", Scale::DriveVelocity, Units::DriveVelocity},
    {0, 0, "Velocity Feedback", Scale::DriveVelocity, Units::DriveVelocity},
    {2, 2, "Velocity Error", Scale::DriveVelocity, Units::DriveVelocity},
    {3, 3, "Current Command", Scale::DriveCurrent, Units::CommandAmps},
    {25, 22, "Current Feedback", Scale::Thousandths, Units::Amps},
    {16, 16, "U Phase Current", Scale::Thousandths, Units::Amps},
    {17, 17, "V Phase Current", Scale::Thousandths, Units::Amps},
    {18, 18, "W Phase Current", Scale::Thousandths, Units::Amps},
    {8, 8, "Commutation Angle", Scale::Tenths, Units::Degrees},
    {9, 9, "Mechanical Angle", Scale::Tenths, Units::Degrees},
    {10, 10, "Shunt Power Limit Ratio", Scale::None, Units::Percent},
    {29, 27, "Instantaneous Shunt Power", Scale::None, Units::Watts},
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
    {15, 15, "Digital I/O", Scale::None, Units::None, kFenwaChannelOptionListDigital},
    {20, 0, "Digital Inputs", Scale::None, Units::None, kFenwaChannelOptionListSubList,
     kFenwaChannelOptionListInputs},
    {21, 0, "Digital Outputs", Scale::None, Units::None, kFenwaChannelOptionListSubList,
     kFenwaChannelOptionListOutputs},
    {22, 268, "Fault", Scale::None, Units::None, kFenwaChannelOptionListDigital},
};

} // namespace

FenwaChannelOptionList::FenwaChannelOptionList(FenwaDrive* drive, uint32_t mask)
    : StxChannelOptionList(drive, mask, kFenwaChannelOptionListSignals) {}
