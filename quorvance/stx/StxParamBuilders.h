/*
 * Describes drive parameters as rows that can be built at compile time, so a family's table can be
 * a constant. The small builders fill in one row each; FunctionRows, BasicModeRows and StatusRows
 * join such rows into runs that a table can take whole. A row that names a composite has no drive
 * id of its own: its value is the slice of the composite's text given by start and length.
 * Composites, their fields and the name lists at the end are tied together by name text alone, so
 * a renamed row has to be renamed in those places too.
 */
#pragma once

#include "quorvance/stx/StxDriveOptions.h"
#include "quorvance/stx/StxDriveParam.h"
#include "quorvance/stx/StxIds.h"
#include "quorvance/stx/StxJoin.h"

#include <array>
#include <span>

// One-line builders of drive-parameter rows, and the rows Fenwa and Zelna drives define alike, so
// that a family's table reads one row to a line and states only what is its own.
namespace stx::rows {

// Lowest user scale. Turning drive units back into user units means dividing by the scale, so 0
// has to stay out of range, and negative scales with it.
inline constexpr double kMinScale = 1.1920928955078125e-07; // 2^-23
// 2^31 - 1, the largest 32-bit signed number. A double holds it exactly, so nothing is lost by
// keeping the ranges as doubles.
inline constexpr double kMaxLong = 2147483647.0;
inline constexpr const char* kCurrent = "% rated motor current";

// The operation modes (main/override) both families offer, then the family's own dual mode; the
// same as the drive's two-character control modes, and the operating modes one by one.
constexpr std::array<ParamOption, 11> OperationModes(ParamOption own) {
    // The codes 1 to 10 are taken here, so the family's own mode needs another code to stay
    // distinguishable. The list is not in code order: code 3 comes first and code 6 tenth, so a
    // position in the array must not be used as a code. The first ten texts match those of
    // ControlModes entry for entry.
    return {{{3, "Analog Current Input/None"},
             {2, "Analog Velocity Input/None"},
             {1, "Follower/None"},
             {7, "Preset Velocity/None"},
             {8, "Preset Velocity/Follower"},
             {9, "Preset Velocity/Analog Velocity Input"},
             {10, "Preset Velocity/Analog Current Input"},
             {4, "Analog Velocity Input/Follower"},
             {5, "Analog Current Input/Follower"},
             {6, "Analog Current Input/Analog Velocity Input"},
             own}};
}
constexpr std::array<ParamTextOption, 11> ControlModes(ParamTextOption own) {
    // Two letters give the main mode and its override: "PS" is Preset Velocity with Analog
    // Velocity Input as override. A mode without an override has a leading space, so that " P"
    // still fills the two characters that ControlMode cuts out of the status word; "P" or "P "
    // would be a different code.
    return {{{" C", "Analog Current Input/None"},
             {" S", "Analog Velocity Input/None"},
             {" F", "Follower/None"},
             {" P", "Preset Velocity/None"},
             {"PF", "Preset Velocity/Follower"},
             {"PS", "Preset Velocity/Analog Velocity Input"},
             {"PC", "Preset Velocity/Analog Current Input"},
             {"SF", "Analog Velocity Input/Follower"},
             {"CF", "Analog Current Input/Follower"},
             {"CS", "Analog Current Input/Analog Velocity Input"},
             own}};
}
constexpr std::array<ParamOption, 5> OperatingModes(const char* fifth) {
    // Here the code equals the position, and the family supplies only the text of code 4. These
    // codes must not be mixed with those of OperationModes: Follower is 2 here, while
    // Follower/None is 1 there.
    return {{{0, "Analog Current Input"},
             {1, "Analog Velocity Input"},
             {2, "Follower"},
             {3, "Preset Velocity"},
             {4, fifth}}};
}

// A read-only status bit of a monitor word.
constexpr DriveParam Bit(const char* name, int32_t id, int size, int bit) {
    // Rows for several bits of one word share the id and the size and differ in name and bit. The
    // designated initialisers in these builders must keep the member order of DriveParam, or they
    // do not compile; members left out take their defaults.
    return {
        .name = name, .kind = ParamKind::Bool, .id = id, .dataSize = size, .flags = kReadOnly, .bit = bit};
}

// A one-character field of a composite, chosen from a list of 2-byte signed values.
constexpr DriveParam Field(const char* name, const char* composite, int start, const char* initial,
                           std::span<const ParamOption> options) {
    // The value is one character of the composite, with start counted from 0: BasicModeRows puts
    // the braking at 3, the last of four characters. The span in options owns nothing, so the
    // array behind it must outlive the row; a temporary array would leave it dangling.
    return {.name = name,
            .kind = ParamKind::Selection,
            .id = attr::kNone,
            .dataSize = 2,
            .signedOptions = true,
            .initialText = initial,
            .composite = composite,
            .start = start,
            .length = 1,
            .options = options};
}

// A one-character on/off field of a composite, with the texts of its two states.
constexpr DriveParam Switch(const char* name, const char* composite, int start, const char* falseText,
                            const char* trueText) {
    // Unlike Field, it sets no initial value, so that member keeps its default. The two state
    // texts take the place of an options list.
    return {.name = name,
            .kind = ParamKind::Bool,
            .id = attr::kNone,
            .composite = composite,
            .start = start,
            .length = 1,
            .falseText = falseText,
            .trueText = trueText};
}

// A four-character composite of single-character settings.
constexpr DriveParam Packed(const char* name, int32_t id, unsigned flags = 0, const char* initial = "0000") {
    // The length of 4 goes with the four-character initial text and leaves the fields the starts 0
    // to 3. A caller that passes its own initial text has to keep it four characters long.
    return {.name = name,
            .kind = ParamKind::Composite,
            .id = id,
            .initialText = initial,
            .list = ParamList::Property,
            .flags = flags,
            .length = 4};
}

// A limit is a magnitude, so it is unsigned for both directions: 100 is the rated motor current
// and the ceiling of 500 five times that. The caller keeps the initial value within 0 to 500.
constexpr DriveParam CurrentLimit(const char* name, int32_t id, double initial) {
    return {.name = name,
            .kind = ParamKind::Ulong,
            .id = id,
            .units = kCurrent,
            .range = ParamRange::Plain,
            .min = 0,
            .max = 500,
            .initial = initial,
            .list = ParamList::Property};
}

// A value in the units of a scale object, its range and initial value stored (unscaled) numbers.
constexpr DriveParam Scaled(const char* name, int32_t id, ParamScale scale, double min, double max,
                            double initial) {
    // The numbers are given as they are before the scale object is applied, so they do not depend
    // on the units the user has chosen: In Position Size goes from 0 to 2500 and starts at 10 in
    // stored numbers, whatever its displayed figures are.
    return {.name = name,
            .kind = ParamKind::Ulong,
            .id = id,
            .scale = scale,
            .range = ParamRange::Scaled,
            .min = min,
            .max = max,
            .initial = initial,
            .list = ParamList::Property,
            .flags = kStored};
}

// A signed limit in counts, up to the largest long.
constexpr DriveParam Limit(const char* name, int32_t id, double min, double initial) {
    // Only the lower end is the caller's: a negative min allows limits on both sides of zero, a
    // min of 0 rules out negative ones.
    return {.name = name,
            .kind = ParamKind::Long,
            .id = id,
            .units = "Counts",
            .range = ParamRange::Plain,
            .min = min,
            .max = kMaxLong,
            .initial = initial,
            .list = ParamList::Property};
}

// A read-only monitor value of the status list.
constexpr DriveParam Monitor(const char* name, int32_t id, const char* units, double factor = 1,
                             int precision = 0) {
    // The drive's number is divided by factor and shown with precision decimals: with factor 10
    // and precision 1, a stored 905 reads 90.5. The two belong together, since factor 10 with
    // precision 0 would drop the tenths. The defaults show the number unchanged.
    return {.name = name,
            .kind = ParamKind::Long,
            .id = id,
            .units = units,
            .factor = factor,
            .precision = precision,
            .list = ParamList::Status,
            .flags = kReadOnly};
}

// A one-character flag of "Statuses".
constexpr DriveParam StatusFlag(const char* name, int start) {
    // The start counts from 0 in the eleven characters of kStatusesRow. Characters 0 and 1 belong
    // to the control mode and 7 to 9 to the fault code, which leaves 2 to 6 and 10 for flags.
    return {.name = name,
            .kind = ParamKind::Bool,
            .id = attr::kNone,
            .composite = "Statuses",
            .start = start,
            .length = 1};
}

// The two-character control mode of "Statuses", by the family's codes.
constexpr DriveParam ControlMode(std::span<const ParamTextOption> codes) {
    // The codes are text, so they go into textOptions and dataSize is 0, where the selections with
    // numeric codes give the size of their number. Cutting two characters from the start of "
    // P00000RDY0" gives " P", which ControlModes lists as Preset Velocity/None. The array behind
    // codes must outlive the row.
    return {.name = "Control Mode",
            .kind = ParamKind::Selection,
            .id = attr::kNone,
            .dataSize = 0,
            .initialText = "Analog Velocity Input/None",
            .flags = kObserved,
            .composite = "Statuses",
            .start = 0,
            .length = 2,
            .textOptions = codes};
}

// The text has a fixed width of 16 characters: "Counts" takes 6 and leaves 10 for padding. An
// initial text should not be longer than that.
constexpr DriveParam Label(const char* name, int32_t id, const char* initial) {
    return {.name = name,
            .kind = ParamKind::String,
            .id = id,
            .initialText = initial,
            .list = ParamList::Property,
            .paddedLength = 16};
}

// A user scale: drive units per user unit, the user units taken from the scale of that kind.
constexpr DriveParam UserScale(const char* name, int32_t id, const char* units, ParamScale userUnits) {
    // The scale turns user units into drive units by multiplication: at 1000 Counts per User
    // Units, 2 user units are 2000 counts. The initial 1.0 makes the two equal until the user sets
    // a scale.
    return {.name = name,
            .kind = ParamKind::Float,
            .id = id,
            .units = units,
            .userUnits = userUnits,
            .range = ParamRange::Plain,
            .min = kMinScale,
            .max = 1e10,
            .initial = 1.0,
            .list = ParamList::Property};
}

// The rows both families define alike, in their tables' order.
inline constexpr DriveParam kVelocityLimitModeRow = {.name = "Velocity Limit Mode",
                                                     .kind = ParamKind::Selection,
                                                     .id = attr::kVelocityLimitMode,
                                                     .dataSize = 2,
                                                     .initialText = "Disabled",
                                                     .list = ParamList::Property,
                                                     .options = kVelocityLimitModeOptions};
// The external limits start at 100 percent in both families, while the internal ones start at the
// value given to FunctionRows.
inline constexpr DriveParam kPositiveExternalRow =
    CurrentLimit("Positive External", attr::kPositiveExternal, 100);
// Entered as a positive percentage like its counterpart: the direction lies in the row, not in a
// sign.
inline constexpr DriveParam kNegativeExternalRow =
    CurrentLimit("Negative External", attr::kNegativeExternal, 100);
inline constexpr DriveParam kInPositionSizeRow =
    Scaled("In Position Size", attr::kInPositionSize, ParamScale::Position, 0, 2500, 10);
// Written out rather than made by CurrentLimit because a bias has a direction: it needs the signed
// Long kind and a range from -100 to 100, which the unsigned 0 to 500 cannot give.
inline constexpr DriveParam kInitialCurrentBiasRow = {.name = "Initial Current Bias",
                                                      .kind = ParamKind::Long,
                                                      .id = attr::kInitialCurrentBias,
                                                      .units = kCurrent,
                                                      .range = ParamRange::Plain,
                                                      .min = -100,
                                                      .max = 100,
                                                      .initial = 0,
                                                      .list = ParamList::Property};
// The size is 1 here, against 2 for the other selections with numeric codes, and the initial
// choice is given as the code 0 rather than as an option's text.
inline constexpr DriveParam kDisplayedUnitsRow = {.name = "Displayed Units",
                                                  .kind = ParamKind::Selection,
                                                  .id = attr::kDisplayedUnits,
                                                  .dataSize = 1,
                                                  .signedOptions = true,
                                                  .initial = 0,
                                                  .list = ParamList::Property,
                                                  .options = kDisplayedUnitsOptions};
inline constexpr DriveParam kPositionLabelRow = Label("Position Label", attr::kPositionLabel, "Counts");
inline constexpr DriveParam kVelocityLabelRow = Label("Velocity Label", attr::kVelocityLabel, "RPM");
inline constexpr DriveParam kAccelerationLabelRow =
    Label("Acceleration Label", attr::kAccelerationLabel, "Revs/s/s");
// Position passes ParamScale::None, while the velocity and acceleration scales below name the
// scale of their own kind.
inline constexpr DriveParam kPositionScaleRow =
    UserScale("Position Scale", attr::kPositionScale, "Counts per User Units", ParamScale::None);
inline constexpr DriveParam kVelocityScaleRow =
    UserScale("Velocity Scale", attr::kVelocityScale, "RPM per User Units", ParamScale::Velocity);
inline constexpr DriveParam kAccelerationScaleRow = UserScale(
    "Acceleration Scale", attr::kAccelerationScale, "Revs/s^2 per User Units", ParamScale::Acceleration);
// The status word; its fields follow it in a table.
inline constexpr DriveParam kStatusesRow = {.name = "Statuses",
                                            .kind = ParamKind::Composite,
                                            .id = attr::kStatuses,
                                            .initialText = " P00000RDY0",
                                            .list = ParamList::Status,
                                            .flags = kReadOnly,
                                            .length = 11};
// Its options are the family's fault options, given when the rows are defined.
inline constexpr DriveParam kFaultWarningRow = {.name = "Fault/Warning",
                                                .kind = ParamKind::Selection,
                                                .id = attr::kNone,
                                                .dataSize = 0,
                                                .initial = 0,
                                                .composite = "Statuses",
                                                .start = 7,
                                                .length = 3};
inline constexpr DriveParam kPositionCommandFrequencyRow =
    Monitor("Position Command Count Frequency", attr::kPositionCommandFrequency, "killocounts/sec", 10, 1);
// The drive counts in tenths of a degree: 1800 reads 180.0.
inline constexpr DriveParam kCommutationAngleRow =
    Monitor("Commutation Angle", attr::kCommutationAngle, "degrees", 10, 1);
inline constexpr DriveParam kMechanicalAngleRow =
    Monitor("Mechanical Angle", attr::kMechanicalAngle, "degrees", 10, 1);
inline constexpr DriveParam kShuntPowerLimitRatioRow =
    Monitor("Shunt Power Limit Ratio", attr::kShuntPowerLimitRatio, "%");
inline constexpr DriveParam kBusVoltageRow = Monitor("Bus Voltage", attr::kBusVoltage, "Volts");
inline constexpr DriveParam kAbsoluteRotationsRow =
    Monitor("Absolute Rotations", attr::kAbsoluteRotations, "Revs");
// This row and the next are in neither kMonitorRows nor kMonitorStatuses, so a family that shows
// them adds both the row and its name.
inline constexpr DriveParam kShuntPowerRow = Monitor("Instantaneous shunt power", attr::kShuntPower, "watt");
inline constexpr DriveParam kDriveUtilizationRow = Monitor("Drive Utilization", attr::kDriveUtilization, "%");

// The initial value is an option's text, not its code, and has to agree with one of the options to
// the letter, for example "Follower/None" for code 1. A family keeps the array from OperationModes
// in a constant, since the row only refers to it.
constexpr DriveParam OperationModesRow(const char* initial, std::span<const ParamOption> options) {
    return {.name = "Operation Modes (Main/Override)",
            .kind = ParamKind::Selection,
            .id = attr::kOperationModes,
            .dataSize = 2,
            .initialText = initial,
            .list = ParamList::Property,
            .flags = kObserved,
            .options = options};
}

// Addresses begin at 1, so 0 is out of range; the highest one is the family's.
constexpr DriveParam DriveAddress(int32_t id, double max) {
    return {.name = "Drive Address",
            .kind = ParamKind::Ulong,
            .id = id,
            .range = ParamRange::Plain,
            .min = 1,
            .max = max,
            .initial = 1,
            .list = ParamList::Property};
}

// Sets neither a range nor a list, so unlike the rows around it this one is not put on the
// property list here.
constexpr DriveParam SavePowerup(int32_t id) {
    return {.name = "Save Powerup", .kind = ParamKind::Ulong, .id = id, .initial = 1};
}

// The range of 0 to 5000 counts in the units the family passes, so the same number can be a
// different time in each family. No initial value is set, which leaves the default of DriveParam.
constexpr DriveParam SCurveTime(int32_t id, const char* units, unsigned flags) {
    return {.name = "S-Curve Time",
            .kind = ParamKind::Ulong,
            .id = id,
            .units = units,
            .range = ParamRange::Plain,
            .min = 0,
            .max = 5000,
            .list = ParamList::Property,
            .flags = flags};
}

// Names neither a drive id nor a composite, so the row itself ties the flag to no drive parameter.
// The initial value is a truth value held as a double: 0 is Inactive, 1 is Active.
constexpr DriveParam AccelerationLimits(double initial) {
    return {.name = "Acceleration Limits",
            .kind = ParamKind::Bool,
            .id = attr::kNone,
            .initial = initial,
            .flags = kObserved,
            .falseText = "Inactive",
            .trueText = "Active"};
}

// The delay in its units; stored = shown * factor.
constexpr DriveParam DisableDelay(int32_t id, const char* units, double factor, double max) {
    // With a factor of 10, a delay shown as 50 is stored as 500. A family whose drive counts in
    // the shown units passes 1.
    return {.name = "Disable Delay",
            .kind = ParamKind::Ulong,
            .id = id,
            .units = units,
            .factor = factor,
            .range = ParamRange::Scaled,
            .min = 0,
            .max = max,
            .initial = 0,
            .list = ParamList::Property};
}

// Where a family numbers its speed and position functions.
struct FunctionIds {
    // Only these five rows of FunctionRows take their ids from the family; the others use ids from
    // attr or, for the disable delay, bring their own. The members are all int32_t, so two swapped
    // ids still compile: fill them in by member name.
    int32_t speedWindow, upToSpeed, zeroClamp, nearPositionSize, brakingApplicationSpeed;
};

// The current limits, the speed and position functions and the stopping values, with the family's
// ids, internal current limits and disable delay.
constexpr std::array<DriveParam, 12> FunctionRows(const FunctionIds& ids, double internalLimit,
                                                  const DriveParam& disableDelay) {
    // The internal limit starts three rows, both internal limits and the stopping current: with
    // 300 they begin at 300 percent while the external limits stay at 100. Up to Speed is the one
    // scaled row here whose range begins at 1 instead of 0. The disable delay is copied into the
    // array, so the result of DisableDelay can be passed directly. The count of 12 must follow a
    // change of rows, because std::array fills a missing one with a default row and reports no
    // error.
    return {{CurrentLimit("Positive Internal", attr::kPositiveInternal, internalLimit),
             CurrentLimit("Negative Internal", attr::kNegativeInternal, internalLimit), kPositiveExternalRow,
             kNegativeExternalRow,
             CurrentLimit("Maximum Stopping Current", attr::kMaximumStoppingCurrent, internalLimit),
             Scaled("Speed Window", ids.speedWindow, ParamScale::Velocity, 0, 1000, 10),
             Scaled("Up to Speed", ids.upToSpeed, ParamScale::Velocity, 1, 5000, 20),
             Scaled("Zero Clamp", ids.zeroClamp, ParamScale::Velocity, 0, 5000, 0), kInPositionSizeRow,
             Scaled("Near Position Size", ids.nearPositionSize, ParamScale::Position, 0, 2500, 20),
             disableDelay,
             Scaled("Braking Application Speed", ids.brakingApplicationSpeed, ParamScale::Velocity, 0, 1000,
                    100)}};
}

// The current bias, the displayed units and the user units' labels and scales.
inline constexpr std::array<DriveParam, 8> kUnitsRows = {
    {kInitialCurrentBiasRow, kDisplayedUnitsRow, kPositionLabelRow, kVelocityLabelRow, kAccelerationLabelRow,
     kPositionScaleRow, kVelocityScaleRow, kAccelerationScaleRow}};

// The composite of the four basic modes (the family's name and flags) and its fields: the braking
// (its initial text), the family's input supply field, the command polarity and the overtravel stop.
constexpr std::array<DriveParam, 5> BasicModeRows(const char* name, unsigned flags, const char* braking,
                                                  const DriveParam& supply) {
    // One name goes to the composite and to the fields built here, which keeps them together.
    // Those fields use the starts 1, 2 and 3, so 0 is left for the supply field, which arrives
    // ready made and must name the same composite itself. The braking text has to be one of
    // kBrakingOptions.
    return {{Packed(name, attr::kPr002, flags),
             Field("Fault and Disable Braking", name, 3, braking, kBrakingOptions), supply,
             Switch("Command Polarity", name, 1, "Normal", "Inverted"),
             Switch("Over Travel Stop Method", name, 2, "Current Control", "Dynamic Brake")}};
}

// The status word and its fields (the family's control-mode codes and name of the speed-window
// flag), then the I/O status with its initial text.
constexpr std::array<DriveParam, 10> StatusRows(std::span<const ParamTextOption> controlModes,
                                                const char* speedWindow, const char* ioStatus) {
    // The fields cover the eleven characters once: 0 and 1 control mode, 2 speed window, 3 up to
    // speed, 4 enabled, 5 and 6 overtravel, 7 to 9 fault or warning, 10 soft enabled. In "
    // P00000RDY0" the fault field thus reads RDY and the last 0 is Soft Enabled. Widening one
    // field moves the starts of those behind it and the length of the word. The rows are not in
    // character order, so go by start and not by place in the array.
    return {{kStatusesRow,
             ControlMode(controlModes),
             StatusFlag(speedWindow, 2),
             StatusFlag("Up to Speed", 3),
             kFaultWarningRow,
             StatusFlag("Positive Overtravel", 5),
             StatusFlag("Negative Overtravel", 6),
             StatusFlag("Enabled", 4),
             StatusFlag("Soft Enabled", 10),
             {.name = "IO Status",
              .kind = ParamKind::String,
              .id = attr::kIoStatus,
              .initialText = ioStatus,
              .list = ParamList::Status,
              .flags = kReadOnly | kObserved}}};
}

// kMonitorStatuses names these six in the same order, between Statuses and IO Status; a row added
// here needs its name there as well to be part of that run.
inline constexpr std::array<DriveParam, 6> kMonitorRows = {
    {kPositionCommandFrequencyRow, kCommutationAngleRow, kMechanicalAngleRow, kShuntPowerLimitRatioRow,
     kBusVoltageRow, kAbsoluteRotationsRow}};

// The initial 1 is a code: with the list from OperatingModes it is Analog Velocity Input. The
// flags are the family's, so the row is not read-only by itself as those of Monitor are.
constexpr DriveParam CurrentOperatingMode(std::span<const ParamOption> options, unsigned flags) {
    return {.name = "Current Operating Mode",
            .kind = ParamKind::Selection,
            .id = attr::kNone,
            .dataSize = 2,
            .signedOptions = true,
            .initial = 1,
            .list = ParamList::Status,
            .flags = flags,
            .options = options};
}

// Runs of the property and status lists both families have, by name.
inline constexpr std::array<const char*, 15> kFunctionProperties = {"Positive Internal",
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
                                                                    "Pr-3.00"};
// Pairs each label with its scale, where kUnitsRows defines the labels first and the scales after
// them. Of the other two rows there, Initial Current Bias is named in kFunctionProperties and
// Displayed Units in none of these lists.
inline constexpr std::array<const char*, 6> kUnitsProperties = {"Position Label",     "Position Scale",
                                                                "Velocity Label",     "Velocity Scale",
                                                                "Acceleration Label", "Acceleration Scale"};
// Names the status word but not the fields cut from it. Keep the size equal to the number of
// names: with too few, the array would end in null pointers.
inline constexpr std::array<const char*, 9> kMonitorStatuses = {"Statuses",
                                                                "Position Command Count Frequency",
                                                                "Commutation Angle",
                                                                "Mechanical Angle",
                                                                "Shunt Power Limit Ratio",
                                                                "Bus Voltage",
                                                                "Absolute Rotations",
                                                                "IO Status",
                                                                "Current Operating Mode"};

} // namespace stx::rows
