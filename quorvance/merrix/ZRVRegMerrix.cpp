/*
 * Describes the drive's "VReg" block as tables and hands them to MerrixBlock, which does the work.
 * Each row of kRows gives one attribute's name, kind, id, limits and the version that introduced
 * it, while kCommands lists the ids of the block's commands. The class itself adds only lookups
 * for two of those commands, so most changes to the block are changes to the tables.
 */
#include "quorvance/merrix/ZRVRegMerrix.h"

#include "quorvance/merrix/MerrixIds.h"

namespace {

using namespace merrix;
using namespace merrix::vreg;
using K = AttrKind;
using L = AttrList;
// Equal to the highest firstVersion in kRows; a row with a higher one would be newer than the
// block's own version.
constexpr uint32_t kObjectVersion = 4;

// Shared by "Tuning Direction" and "Autotuning Direction", so a change here alters both.
constexpr AttrOption kDirections[] = {{0, "Bi-Directional"}, {1, "Forward Only"}, {2, "Reverse Only"}};
constexpr AttrOption kTuningStates[] = {{0, "Idle"}, {1, "Running"}, {2, "Stopping"}};
// Not interchangeable with kTuningStates: the value 2 reads "Stopping" there and "Complete" here.
constexpr AttrOption kAutotuningStates[] = {{0, "Idle"}, {1, "Running"}, {2, "Complete"}, {3, "Failed"}};

// The designated initializers must follow the order in which AttrRow declares its fields, or the
// table does not compile. Rows in the Status list are the read-only ones; the others can be set.
// Limits may be one-sided: "Upper Limit" starts at 30 with a minimum of 0 and "Lower Limit" at -30
// with a maximum of 0, so zero current lies within both ranges. "Period" also has a minimum of 0,
// but kExclusiveMin shuts out zero itself.
constexpr AttrRow kRows[] = {
    {.name = "P", .kind = K::Float, .id = kP, .units = "1/sec", .initial = 200, .min = 0},
    {.name = "I", .kind = K::Float, .id = kI, .units = "1/sec", .min = 0},
    {.name = "FF", .kind = K::Float, .id = kFF, .initial = 1, .min = 0},
    {.name = "Bandwidth", .kind = K::Float, .id = kBandwidth, .units = "hertz", .min = 0, .max = 2000},
    {.name = "Upper Limit", .kind = K::Float, .id = kUpperLimit, .units = "amps", .initial = 30, .min = 0},
    {.name = "Lower Limit", .kind = K::Float, .id = kLowerLimit, .units = "amps", .initial = -30, .max = 0},
    {.name = "Tuning Direction", .kind = K::Selection, .id = kTuningDirection, .options = kDirections},
    {.name = "Period", .kind = K::Float, .id = kPeriod, .units = "seconds", .flags = kExclusiveMin, .min = 0},
    {.name = "Step Size", .kind = K::Float, .id = kStepSize, .units = "counts/sec"},
    {.name = "Velocity Error Limit",
     .kind = K::Float,
     .id = kVelocityErrorLimit,
     .units = "counts/sec",
     .initial = 80000,
     .firstVersion = 2},
    {.name = "Velocity Error Time",
     .kind = K::Float,
     .id = kVelocityErrorTime,
     .units = "msec",
     .initial = 1000,
     .firstVersion = 2},
    {.name = "User Velocity Fault",
     .kind = K::Float,
     .id = kUserVelocityFault,
     .units = "counts/sec",
     .firstVersion = 2},
    {.name = "User Velocity Fault Enable",
     .kind = K::Bool,
     .id = kUserVelocityFaultEnable,
     .firstVersion = 2,
     .falseText = "Disabled",
     .trueText = "Enabled"},
    {.name = "Command Velocity",
     .kind = K::Float,
     .id = kCommandVelocity,
     .list = L::Status,
     .units = "Counts/sec",
     .flags = kReadOnly},
    {.name = "Command Acceleration",
     .kind = K::Float,
     .id = kCommandAcceleration,
     .list = L::Status,
     .units = "Counts/sec^2",
     .flags = kReadOnly},
    {.name = "Feedback Velocity",
     .kind = K::Float,
     .id = kFeedbackVelocity,
     .list = L::Status,
     .units = "Counts/sec",
     .flags = kReadOnly},
    {.name = "Error",
     .kind = K::Float,
     .id = kError,
     .list = L::Status,
     .units = "Counts/sec",
     .flags = kReadOnly},
    {.name = "Error Sum",
     .kind = K::Float,
     .id = kErrorSum,
     .list = L::Status,
     .units = "Counts/sec",
     .flags = kReadOnly},
    {.name = "Output",
     .kind = K::Float,
     .id = kOutput,
     .list = L::Status,
     .units = "amps",
     .flags = kReadOnly},
    {.name = "Tuning State",
     .kind = K::Selection,
     .id = kTuningState,
     .list = L::Status,
     .flags = kReadOnly,
     .options = kTuningStates},
    {.name = "Autotuning Direction",
     .kind = K::Selection,
     .id = kAutotuningDirection,
     .firstVersion = 4,
     .options = kDirections},
    {.name = "Maximum Distance",
     .kind = K::Long,
     .id = kMaximumDistance,
     .units = "counts",
     .initial = 1000000,
     .firstVersion = 4,
     .min = 0},
    {.name = "Maximum Velocity",
     .kind = K::Float,
     .id = kMaximumVelocity,
     .units = "%",
     .initial = 33,
     .firstVersion = 4,
     .min = 0,
     .max = 100},
    {.name = "Step Current",
     .kind = K::Float,
     .id = kStepCurrent,
     .units = "%",
     .initial = 10,
     .firstVersion = 4,
     .min = 0,
     .max = 100},
    {.name = "Autotuning State",
     .kind = K::Selection,
     .id = kAutotuningState,
     .list = L::Status,
     .firstVersion = 4,
     .flags = kReadOnly,
     .options = kAutotuningStates},
    {.name = "Total Inertia",
     .kind = K::Float,
     .id = kTotalInertia,
     .list = L::Status,
     .units = "kg*cm*cm",
     .firstVersion = 4,
     .flags = kReadOnly},
    {.name = "Total Motion Mass",
     .kind = K::Float,
     .id = kTotalMotionMass,
     .list = L::Status,
     .units = "kg",
     .firstVersion = 4,
     .flags = kReadOnly},
};

// The two tuning ids must stay in this table, since the getters below look them up.
constexpr CommandRow kCommands[] = {
    {kStartTuning}, {kStopTuning}, {kAutotuneStart}, {kAutotuneAbort}, {kAutotuneAccept}, {kAutotunePrepare},
};

} // namespace

// The tables have static storage, so they outlive every block built from them.
ZRVRegMerrix::ZRVRegMerrix()
    : MerrixBlock(kVelocityRegulatorType, kObjectVersion, "VReg", kRows, kCommands) {}

ZRVRegMerrix::~ZRVRegMerrix() = default;

// Searches by id rather than by position, so rows of kCommands can be reordered without touching
// this.
ZRCommand* ZRVRegMerrix::GetStartTuning() const {
    return FindCommand(kStartTuning);
}

ZRCommand* ZRVRegMerrix::GetStopTuning() const {
    return FindCommand(kStopTuning);
}
