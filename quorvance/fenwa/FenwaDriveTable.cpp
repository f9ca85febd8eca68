#include "quorvance/fenwa/FenwaDriveTable.h"

#include "quorvance/fenwa/FenwaFaultTable.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/stx/StxParamBuilders.h"

namespace fenwa {

using namespace attr;
using namespace stx::rows;
using K = ParamKind;
using S = ParamScale;
using R = ParamRange;
using L = ParamList;

namespace {

// A ramp time the drive keeps; the drive object follows its changes.
constexpr DriveParam FenwaDriveTableRampTime(const char* name, int32_t id) {
    return {.name = name, .kind = K::Ulong, .id = id, .list = L::Property, .flags = kObserved};
}

// The rate a ramp time stands for, in acceleration units; shown while the limits are active.
constexpr DriveParam UserAcceleration(const char* name) {
    return {.name = name,
            .kind = K::Ulong,
            .id = kNone,
            .scale = S::Acceleration,
            .factor = 600,
            .range = R::Scaled,
            .min = 10,
            .max = 600000,
            .initial = 150,
            .flags = kHidden | kObserved | kStored};
}

} // namespace

const std::array<ParamOption, 11> kOperationModeOptions = OperationModes({11, "Dual Current Control/None"});

const std::array<ParamTextOption, 11> kControlModeOptions = ControlModes({" D", "Dual Current Control/None"});

const std::array<ParamOption, 5> kOperatingModeOptions = OperatingModes("Dual Current Control");

std::span<const ParamTextOption> FaultWarningOptions() {
    static const std::vector<ParamTextOption> options = stx::FaultWarningOptions(kFenwaFaults);
    return options;
}

const std::array<DriveParam, kDriveParamCount> kDriveParams = {{
    {.name = "Operation Modes (Main/Override)",
     .kind = K::Selection,
     .id = kOperationModes,
     .dataSize = 2,
     .initialText = "Analog Velocity Input/None",
     .list = L::Property,
     .flags = kObserved,
     .options = kOperationModeOptions},
    {.name = "Drive Address",
     .kind = K::Ulong,
     .id = kDriveAddress,
     .range = R::Plain,
     .min = 1,
     .max = 255,
     .initial = 1,
     .list = L::Property},
    {.name = "Save Powerup", .kind = K::Ulong, .id = kSavePowerup, .initial = 1},
    // Its initial value is a shown one, not a stored number.
    {.name = "Manual Velocity limit",
     .kind = K::Ulong,
     .id = kManualVelocityLimit,
     .scale = S::Velocity,
     .range = R::Scaled,
     .min = 1,
     .max = 10000,
     .initial = 10000,
     .list = L::Property},
    kVelocityLimitModeRow,
    {.name = "S-Curve Time",
     .kind = K::Ulong,
     .id = kSCurveTime,
     .units = "msec",
     .range = R::Plain,
     .min = 0,
     .max = 5000,
     .list = L::Property,
     .flags = kHidden},
    FenwaDriveTableRampTime("Acceleration Time", kAccelerationTime),
    FenwaDriveTableRampTime("Deceleration Time", kDecelerationTime),
    {.name = "Acceleration Limits",
     .kind = K::Bool,
     .id = kNone,
     .flags = kObserved,
     .falseText = "Inactive",
     .trueText = "Active"},
    UserAcceleration("Acceleration"),
    UserAcceleration("Deceleration"),
    {.name = nullptr, .kind = K::Ulong, .id = kNone, .initial = 4000}, // saved acceleration time
    {.name = nullptr, .kind = K::Ulong, .id = kNone, .initial = 4000}, // saved deceleration time
    CurrentLimit("Positive Internal", kPositiveInternal, 500),
    CurrentLimit("Negative Internal", kNegativeInternal, 500),
    kPositiveExternalRow,
    kNegativeExternalRow,
    CurrentLimit("Maximum Stopping Current", kMaximumStoppingCurrent, 500),
    Scaled("Speed Window", kSpeedWindow, S::Velocity, 0, 1000, 10),
    Scaled("Up to Speed", kUpToSpeed, S::Velocity, 1, 5000, 20),
    Scaled("Zero Clamp", kZeroClamp, S::Velocity, 0, 5000, 0),
    kInPositionSizeRow,
    Scaled("Near Position Size", kNearPositionSize, S::Position, 0, 2500, 20),
    {.name = "Disable Delay",
     .kind = K::Ulong,
     .id = kDisableDelay,
     .units = "msec",
     .factor = 0.1,
     .range = R::Scaled,
     .min = 0,
     .max = 1000,
     .initial = 0,
     .list = L::Property},
    Scaled("Braking Application Speed", kBrakingApplicationSpeed, S::Velocity, 0, 1000, 100),
    Scaled("Velocity Command", kVelocityCommand, S::Velocity, 0, 5000, 500),
    kInitialCurrentBiasRow,
    kDisplayedUnitsRow,
    kPositionLabelRow,
    kVelocityLabelRow,
    kAccelerationLabelRow,
    kPositionScaleRow,
    kVelocityScaleRow,
    kAccelerationScaleRow,
    Packed("Pr-0.02", kPr002),
    Field("Fault and Disable Braking", "Pr-0.02", 3, "Brake and release", kBrakingOptions),
    Switch("Power Input", "Pr-0.02", 0, "AC", "DC"),
    Switch("Command Polarity", "Pr-0.02", 1, "Normal", "Inverted"),
    Switch("Over Travel Stop Method", "Pr-0.02", 2, "Current Control", "Dynamic Brake"),
    kStatusesRow,
    ControlMode(kControlModeOptions),
    StatusFlag("In Speed Window", 2),
    StatusFlag("Up to Speed", 3),
    kFaultWarningRow,
    StatusFlag("Positive Overtravel", 5),
    StatusFlag("Negative Overtravel", 6),
    StatusFlag("Enabled", 4),
    StatusFlag("Soft Enabled", 10),
    {.name = "IO Status",
     .kind = K::String,
     .id = kIoStatus,
     .initialText = "000000000000",
     .list = L::Status,
     .flags = kReadOnly | kObserved},
    Packed("Pr-3.00", kPr300, 0, "2000"),
    Packed("Prm-001", kPrm001, 0, "0001"),
    kPositionCommandFrequencyRow,
    kCommutationAngleRow,
    kMechanicalAngleRow,
    kShuntPowerLimitRatioRow,
    kBusVoltageRow,
    kAbsoluteRotationsRow,
    Monitor("Instantaneous output power", kOutputPower, "watt"),
    kShuntPowerRow,
    Monitor("Output power limit ratio", kOutputPowerLimitRatio, "%"),
    kDriveUtilizationRow,
    {.name = "Current Operating Mode",
     .kind = K::Selection,
     .id = kNone,
     .dataSize = 2,
     .signedOptions = true,
     .initial = 1,
     .list = L::Status,
     .flags = kReadOnly,
     .options = kOperatingModeOptions},
}};

const std::array<const char*, 31> kDrivePropertyList = {
    "Operation Modes (Main/Override)",
    "Manual Velocity limit",
    "Velocity Limit Mode",
    "Displayed Units",
    "Drive Address",
    "Pr-0.02",
    "Deceleration Time",
    "Acceleration Time",
    "S-Curve Time",
    "Positive Internal",
    "Negative Internal",
    "Positive External",
    "Negative External",
    "Maximum Stopping Current",
    "Speed Window",
    "Up to Speed",
    "Zero Clamp",
    "Braking Application Speed",
    "In Position Size",
    "Near Position Size",
    "Disable Delay",
    "Velocity Command",
    "Initial Current Bias",
    "Pr-3.00",
    "Prm-001",
    "Position Label",
    "Position Scale",
    "Velocity Label",
    "Velocity Scale",
    "Acceleration Label",
    "Acceleration Scale",
};

const std::array<const char*, 13> kDriveStatusList = {
    "Statuses",
    "Position Command Count Frequency",
    "Commutation Angle",
    "Mechanical Angle",
    "Shunt Power Limit Ratio",
    "Bus Voltage",
    "Absolute Rotations",
    "IO Status",
    "Current Operating Mode",
    "Instantaneous output power",
    "Instantaneous shunt power",
    "Output power limit ratio",
    "Drive Utilization",
};

const std::array<const char*, 5> kInSpeedWindowNames = {
    "In Position", "In Speed Window", "In Position", "In Speed Window", "In Position",
};

const std::array<ParamRefresh, 2> kDriveRefreshLists = {{
    {"Acceleration Limits", {"Acceleration Time", "Deceleration Time"}},
    // The second is the digital-input block's.
    {"Current Operating Mode", {"IO Status", "Pr-0.06"}},
}};

} // namespace fenwa
