/*
 * Defines the position regulator block almost entirely as data: gains, tuning settings, limits,
 * live values and the commands that go with them. The constructor passes these tables to
 * MerrixBlock together with the block's type and version, and the two accessors find the tuning
 * commands by id. Several rows and commands carry a first version, so an entry added for a newer
 * block version should state its own.
 */
#include "quorvance/merrix/ZRPRegMerrix.h"

#include "quorvance/merrix/MerrixIds.h"

namespace {

using namespace merrix;
using namespace merrix::preg;
using K = AttrKind;
constexpr auto Status = AttrList::Status;

// The highest first version named in the tables below is 5, so no row or command is specific to
// version 6.
constexpr uint32_t kObjectVersion = 6;

// Choices for the tuning direction, a setting; the two state lists that follow belong to read-only
// values.
constexpr AttrOption kDirections[] = {{0, "Bi-Directional"}, {1, "Forward Only"}, {2, "Reverse Only"}};
// Progress of tuning alone. The regulator has its own state list below, in which the same number
// can mean something else: 1 is Running here but Enabling there.
constexpr AttrOption kTuningStates[] = {{0, "Idle"}, {1, "Running"}, {2, "Stopping"}};
constexpr AttrOption kStates[] = {{0, "Disabled"}, {1, "Enabling"}, {2, "Running"},
                                  {3, "Stopping"}, {4, "Stopped"},  {5, "Resetting"}};
// The digital input that acts as the limit switch.
constexpr AttrOption kLimitInputs[] = {
    {0, "Unassigned"}, {1, "Input 1"},   {2, "Input 2"},   {3, "Input 3"},   {4, "Input 4"},
    {5, "Input 5"},    {6, "Input 6"},   {7, "Input 7"},   {8, "Input 8"},   {9, "Input 9"},
    {10, "Input 10"},  {11, "Input 11"}, {12, "Input 12"}, {13, "Input 13"}, {14, "Input 14"},
    {15, "Input 15"},  {16, "Input 16"}};

constexpr unsigned kRO = kReadOnly;

// Rows on the status list are all read-only; the others are settings. Six Bool rows share the id
// kLimitStates and differ only in their bit: soft 0, hard 4 and motor 8 for the positive side, and
// 16 more for the negative side. A value of 0x00100001 has bits 0 and 20 set, so the positive soft
// and the negative hard limit are on. Names repeat as well: "Positive Soft Limit" is both a status
// bit and a position in counts, so a name alone does not identify a row. Period excludes its
// minimum of 0, while Kp may be 0.
constexpr AttrRow kRows[] = {
    {.name = "Kp", .kind = K::Float, .id = kKp, .units = "1/sec", .initial = 20, .min = 0},
    {.name = "Kpz", .kind = K::Float, .id = kKpz, .units = "1/sec", .min = 0},
    {.name = "Kpz Zone", .kind = K::Long, .id = kKpzZone, .units = "Counts", .min = 0},
    {.name = "Ki", .kind = K::Float, .id = kKi, .units = "1/sec", .min = 0},
    {.name = "Ki Zone", .kind = K::Long, .id = kKiZone, .units = "Counts", .min = 0},
    {.name = "Kff", .kind = K::Float, .id = kKff, .units = "", .initial = 1, .min = 0},
    {.name = "Tuning Direction",
     .kind = K::Selection,
     .id = kTuningDirection,
     .units = "",
     .options = kDirections},
    {.name = "Period", .kind = K::Float, .id = kPeriod, .units = "seconds", .flags = kExclusiveMin, .min = 0},
    {.name = "Step Size", .kind = K::Long, .id = kStepSize, .units = "counts"},
    {.name = "Command Position",
     .kind = K::Long,
     .id = kCommandPosition,
     .list = Status,
     .units = "Counts",
     .flags = kRO},
    {.name = "Command Velocity",
     .kind = K::Float,
     .id = kCommandVelocity,
     .list = Status,
     .units = "Counts/sec",
     .flags = kRO},
    {.name = "Command Acceleration",
     .kind = K::Float,
     .id = kCommandAcceleration,
     .list = Status,
     .units = "Counts/sec^2",
     .flags = kRO},
    {.name = "Feedback Position",
     .kind = K::Long,
     .id = kFeedbackPosition,
     .list = Status,
     .units = "Counts",
     .flags = kRO},
    {.name = "Error", .kind = K::Long, .id = kError, .list = Status, .units = "Counts", .flags = kRO},
    {.name = "Error Sum", .kind = K::Long, .id = kErrorSum, .list = Status, .units = "Counts", .flags = kRO},
    {.name = "Output", .kind = K::Float, .id = kOutput, .list = Status, .units = "Counts/sec", .flags = kRO},
    {.name = "Tuning State",
     .kind = K::Selection,
     .id = kTuningState,
     .list = Status,
     .units = "",
     .flags = kRO,
     .options = kTuningStates},
    {.name = "Command Offset",
     .kind = K::Long,
     .id = kCommandOffset,
     .list = Status,
     .units = "Counts",
     .flags = kRO},
    {.name = "Feedback Offset",
     .kind = K::Long,
     .id = kFeedbackOffset,
     .list = Status,
     .units = "Counts",
     .flags = kRO},
    {.name = "Deceleration Rate",
     .kind = K::Float,
     .id = kDecelerationRate,
     .units = "Counts/sec^2",
     .firstVersion = 3},
    {.name = "Max Decel Distance",
     .kind = K::Long,
     .id = kMaxDecelDistance,
     .units = "counts",
     .firstVersion = 3},
    {.name = "State",
     .kind = K::Selection,
     .id = kState,
     .list = Status,
     .units = "",
     .firstVersion = 3,
     .flags = kRO,
     .options = kStates},
    {.name = "Soft Limits Enable", .kind = K::Bool, .id = kSoftLimitsEnable, .units = "", .firstVersion = 5},
    {.name = "Motor Limits Enable",
     .kind = K::Bool,
     .id = kMotorLimitsEnable,
     .units = "",
     .firstVersion = 5},
    {.name = "Hard Limits Enable", .kind = K::Bool, .id = kHardLimitsEnable, .units = "", .firstVersion = 5},
    {.name = "Positive Soft Limit",
     .kind = K::Bool,
     .id = kLimitStates,
     .list = Status,
     .units = "",
     .firstVersion = 3,
     .flags = kRO,
     .bit = 0},
    {.name = "Negative Soft Limit",
     .kind = K::Bool,
     .id = kLimitStates,
     .list = Status,
     .units = "",
     .firstVersion = 3,
     .flags = kRO,
     .bit = 16},
    {.name = "Positive Motor Limit",
     .kind = K::Bool,
     .id = kLimitStates,
     .list = Status,
     .units = "",
     .firstVersion = 3,
     .flags = kRO,
     .bit = 8},
    {.name = "Negative Motor Limit",
     .kind = K::Bool,
     .id = kLimitStates,
     .list = Status,
     .units = "",
     .firstVersion = 3,
     .flags = kRO,
     .bit = 24},
    {.name = "Positive Hard Limit",
     .kind = K::Bool,
     .id = kLimitStates,
     .list = Status,
     .units = "",
     .firstVersion = 3,
     .flags = kRO,
     .bit = 4},
    {.name = "Negative Hard Limit",
     .kind = K::Bool,
     .id = kLimitStates,
     .list = Status,
     .units = "",
     .firstVersion = 3,
     .flags = kRO,
     .bit = 20},
    {.name = "Positive Soft Limit",
     .kind = K::Long,
     .id = kPositiveSoftLimit,
     .units = "counts",
     .firstVersion = 3},
    {.name = "Negative Soft Limit",
     .kind = K::Long,
     .id = kNegativeSoftLimit,
     .units = "counts",
     .firstVersion = 3},
    {.name = "Positive Hard Limit",
     .kind = K::Selection,
     .id = kPositiveHardLimit,
     .units = "",
     .firstVersion = 3,
     .options = kLimitInputs},
    {.name = "Negative Hard Limit",
     .kind = K::Selection,
     .id = kNegativeHardLimit,
     .units = "",
     .firstVersion = 3,
     .options = kLimitInputs},
    {.name = "Following Error Limit",
     .kind = K::Long,
     .id = kFollowingErrorLimit,
     .units = "counts",
     .initial = 8000,
     .firstVersion = 4},
    {.name = "Following Error Time",
     .kind = K::Float,
     .id = kFollowingErrorTime,
     .units = "msec",
     .initial = 100,
     .firstVersion = 4},
};

// The three limit commands start at version 3, like the limit states and limit positions, whereas
// the rows that enable the single kinds of limit start at version 5. The tuning commands name no
// first version.
constexpr CommandRow kCommands[] = {
    {kStartTuning}, {kStopTuning}, {kEnableLimits, 3}, {kDisableLimits, 3}, {kResetLimits, 3},
};

} // namespace

// The tables are constants with static storage, so they stay valid for the whole life of the
// block.
ZRPRegMerrix::ZRPRegMerrix()
    : MerrixBlock(kPositionRegulatorType, kObjectVersion, "PReg", kRows, kCommands) {}

ZRPRegMerrix::~ZRPRegMerrix() = default;

// Looks the command up in the block on each call and keeps no pointer of its own. Test the result
// for null before executing it, as ZRMoveMerrix::Start does with its commands.
ZRCommand* ZRPRegMerrix::GetStartTuning() const {
    return FindCommand(kStartTuning);
}

// The counterpart that ends tuning, found the same way; the tuning state row shows whether tuning
// is idle, running or stopping.
ZRCommand* ZRPRegMerrix::GetStopTuning() const {
    return FindCommand(kStopTuning);
}
