#include "quorvance/zelna/ZelnaChannelOptionList.h"

#include "quorvance/zelna/ZelnaDrive.h"

namespace {

using Entry = StxChannelOptionList::Entry;
using Scale = StxChannelOptionList::Scale;
using Units = StxChannelOptionList::Units;
constexpr auto kZelnaChannelOptionListAnalog = StxChannelOptionList::Kind::Analog;
constexpr auto kZelnaChannelOptionListDigital = StxChannelOptionList::Kind::Digital;
constexpr auto kZelnaChannelOptionListSubList = StxChannelOptionList::Kind::SubList;

constexpr Entry kZelnaChannelOptionListInputs[] = {
    {15, 257, "Digital Input #1", Scale::None, Units::None, kZelnaChannelOptionListDigital},
    {15, 258, "Digital Input #2", Scale::None, Units::None, kZelnaChannelOptionListDigital},
    {15, 259, "Digital Input #3", Scale::None, Units::None, kZelnaChannelOptionListDigital},
    {15, 260, "Digital Input #4", Scale::None, Units::None, kZelnaChannelOptionListDigital},
    {15, 261, "Digital Input #5", Scale::None, Units::None, kZelnaChannelOptionListDigital},
    {15, 262, "Digital Input #6", Scale::None, Units::None, kZelnaChannelOptionListDigital},
    {15, 263, "Digital Input #7", Scale::None, Units::None, kZelnaChannelOptionListDigital},
    {15, 264, "Digital Input #8", Scale::None, Units::None, kZelnaChannelOptionListDigital},
    {15, 265, "Digital Input #9", Scale::None, Units::None, kZelnaChannelOptionListDigital},
    {15, 266, "Digital Input #10", Scale::None, Units::None, kZelnaChannelOptionListDigital},
    {15, 267, "Emergency Stop Input", Scale::None, Units::None, kZelnaChannelOptionListDigital},
};
constexpr Entry kZelnaChannelOptionListOutputs[] = {
    {15, 268, "Digital Output #1", Scale::None, Units::None, kZelnaChannelOptionListDigital},
    {15, 269, "Digital Output #2", Scale::None, Units::None, kZelnaChannelOptionListDigital},
    {15, 270, "Digital Output #3", Scale::None, Units::None, kZelnaChannelOptionListDigital},
    {15, 272, "Digital Output #4", Scale::None, Units::None, kZelnaChannelOptionListDigital},
    {15, 273, "Digital Output #5", Scale::None, Units::None, kZelnaChannelOptionListDigital},
    {15, 274, "Digital Output #6", Scale::None, Units::None, kZelnaChannelOptionListDigital},
    {15, 271, "Alram Output", Scale::None, Units::None, kZelnaChannelOptionListDigital},
};

// In the order the list offers them; the function states are analog signals without units.
constexpr Entry kZelnaChannelOptionListSignals[] = {
    {24, 24, "Motor Feedback Position", Scale::DrivePosition, Units::DrivePosition},
    {5, 5, "Master Position", Scale::DrivePosition, Units::DrivePosition},
    {4, 4, "Follower Position", Scale::DrivePosition, Units::DrivePosition},
    {6, 6, "Position Error", Scale::DrivePosition, Units::DrivePosition},
    {7, 7, "Position Command Count Frequency", Scale::Tenths, Units::Kilocounts},
    {1, 1, "Velocity Command", Scale::DriveVelocity, Units::DriveVelocity},
    {0, 0, "Velocity Feedback", Scale::DriveVelocity, Units::DriveVelocity},
    {2, 2, "Velocity Error", Scale::DriveVelocity, Units::DriveVelocity},
    {3, 3, "Current Command", Scale::Thousandths, Units::CommandAmps},
    {22, 22, "Current Feedback", Scale::Thousandths, Units::Amps},
    {16, 16, "U Phase Current", Scale::Thousandths, Units::Amps},
    {17, 17, "V Phase Current", Scale::Thousandths, Units::Amps},
    {18, 18, "W Phase Current", Scale::Thousandths, Units::Amps},
    {8, 8, "Commutation Angle", Scale::Tenths, Units::Degrees},
    {9, 9, "Mechanical Angle", Scale::Tenths, Units::Degrees},
    {10, 10, "Shunt Power Limit Ratio", Scale::None, Units::Percent},
    {27, 27, "Instantaneous Shunt Power", Scale::None, Units::Watts},
    {28, 28, "Drive Utilization", Scale::None, Units::Percent},
    {25, 25, "Digital Input Function State", Scale::None, Units::None, kZelnaChannelOptionListAnalog},
    {29, 29, "Indexing Input Function State", Scale::None, Units::None, kZelnaChannelOptionListAnalog},
    {30, 30, "Indexing Output Function State", Scale::None, Units::None, kZelnaChannelOptionListAnalog},
    {12, 12, "Absolute Rotations", Scale::None, Units::Revs},
    {11, 11, "Bus Voltage", Scale::None, Units::Volts},
    {13, 13, "Velocity Command Offset", Scale::Tenths, Units::MilliVolts},
    {14, 14, "Current Command Offset", Scale::Tenths, Units::MilliVolts},
    {19, 19, "Motor Temperature", Scale::None, Units::Percent},
    {20, 20, "Analog Command - Velocity", Scale::Hundredths, Units::Volts},
    {21, 21, "Analog Command - Current", Scale::Hundredths, Units::Volts},
    {15, 15, "Digital I/O", Scale::None, Units::None, kZelnaChannelOptionListDigital},
    {15, 0, "Digital Inputs", Scale::None, Units::None, kZelnaChannelOptionListSubList,
     kZelnaChannelOptionListInputs, true},
    {15, 0, "Digital Outputs", Scale::None, Units::None, kZelnaChannelOptionListSubList,
     kZelnaChannelOptionListOutputs, true},
    {15, 271, "Fault", Scale::None, Units::None, kZelnaChannelOptionListDigital, {}, true},
};

} // namespace

ZelnaChannelOptionList::ZelnaChannelOptionList(ZelnaDrive* drive, uint32_t mask)
    : StxChannelOptionList(drive, mask, kZelnaChannelOptionListSignals) {}
