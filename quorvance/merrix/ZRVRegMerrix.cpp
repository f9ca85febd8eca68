#include "quorvance/merrix/ZRVRegMerrix.h"

#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRRangeValidation.h"
#include "quorvance/merrix/MerrixIds.h"

namespace {

using namespace merrix;
using namespace merrix::vreg;
using K = AttrKind;
using L = AttrList;
constexpr uint32_t kObjectVersion = 4;

constexpr AttrOption kDirections[] = {{0, "Bi-Directional"}, {1, "Forward Only"}, {2, "Reverse Only"}};
constexpr AttrOption kTuningStates[] = {{0, "Idle"}, {1, "Running"}, {2, "Stopping"}};
constexpr AttrOption kAutotuningStates[] = {{0, "Idle"}, {1, "Running"}, {2, "Complete"}, {3, "Failed"}};

constexpr AttrRow kRows[] = {
    {.id = kP,
     .name = "P",
     .kind = K::Float,
     .list = L::Property,
     .units = "1/sec",
     .initial = "200",
     .ranged = true,
     .min = 0},
    {.id = kI,
     .name = "I",
     .kind = K::Float,
     .list = L::Property,
     .units = "1/sec",
     .ranged = true,
     .min = 0},
    {.id = kFF,
     .name = "FF",
     .kind = K::Float,
     .list = L::Property,
     .initial = "1",
     .ranged = true,
     .min = 0},
    {.id = kBandwidth,
     .name = "Bandwidth",
     .kind = K::Float,
     .list = L::Property,
     .units = "hertz",
     .ranged = true,
     .min = 0,
     .max = 2000},
    {.id = kUpperLimit,
     .name = "Upper Limit",
     .kind = K::Float,
     .list = L::Property,
     .units = "amps",
     .initial = "30",
     .ranged = true,
     .min = 0},
    {.id = kLowerLimit,
     .name = "Lower Limit",
     .kind = K::Float,
     .list = L::Property,
     .units = "amps",
     .initial = "-30",
     .ranged = true,
     .max = 0},
    {.id = kTuningDirection,
     .name = "Tuning Direction",
     .kind = K::Selection,
     .list = L::Property,
     .options = kDirections},
    {.id = kPeriod,
     .name = "Period",
     .kind = K::Float,
     .list = L::Property,
     .units = "seconds",
     .ranged = true,
     .min = 0},
    {.id = kStepSize, .name = "Step Size", .kind = K::Float, .list = L::Property, .units = "counts/sec"},
    {.id = kVelocityErrorLimit,
     .name = "Velocity Error Limit",
     .kind = K::Float,
     .list = L::Property,
     .units = "counts/sec",
     .firstVersion = 2,
     .initial = "80000"},
    {.id = kVelocityErrorTime,
     .name = "Velocity Error Time",
     .kind = K::Float,
     .list = L::Property,
     .units = "msec",
     .firstVersion = 2,
     .initial = "1000"},
    {.id = kUserVelocityFault,
     .name = "User Velocity Fault",
     .kind = K::Float,
     .list = L::Property,
     .units = "counts/sec",
     .firstVersion = 2},
    {.id = kUserVelocityFaultEnable,
     .name = "User Velocity Fault Enable",
     .kind = K::Bool,
     .list = L::Property,
     .firstVersion = 2,
     .falseText = "Disabled",
     .trueText = "Enabled"},
    {.id = kCommandVelocity,
     .name = "Command Velocity",
     .kind = K::Float,
     .list = L::Status,
     .units = "Counts/sec"},
    {.id = kCommandAcceleration,
     .name = "Command Acceleration",
     .kind = K::Float,
     .list = L::Status,
     .units = "Counts/sec^2"},
    {.id = kFeedbackVelocity,
     .name = "Feedback Velocity",
     .kind = K::Float,
     .list = L::Status,
     .units = "Counts/sec"},
    {.id = kError, .name = "Error", .kind = K::Float, .list = L::Status, .units = "Counts/sec"},
    {.id = kErrorSum, .name = "Error Sum", .kind = K::Float, .list = L::Status, .units = "Counts/sec"},
    {.id = kOutput, .name = "Output", .kind = K::Float, .list = L::Status, .units = "amps"},
    {.id = kTuningState,
     .name = "Tuning State",
     .kind = K::Selection,
     .list = L::Status,
     .options = kTuningStates},
    {.id = kAutotuningDirection,
     .name = "Autotuning Direction",
     .kind = K::Selection,
     .list = L::Property,
     .firstVersion = 4,
     .options = kDirections},
    {.id = kMaximumDistance,
     .name = "Maximum Distance",
     .kind = K::Long,
     .list = L::Property,
     .units = "counts",
     .firstVersion = 4,
     .initial = "1000000",
     .ranged = true,
     .min = 0},
    {.id = kMaximumVelocity,
     .name = "Maximum Velocity",
     .kind = K::Float,
     .list = L::Property,
     .units = "%",
     .firstVersion = 4,
     .initial = "33",
     .ranged = true,
     .min = 0,
     .max = 100},
    {.id = kStepCurrent,
     .name = "Step Current",
     .kind = K::Float,
     .list = L::Property,
     .units = "%",
     .firstVersion = 4,
     .initial = "10",
     .ranged = true,
     .min = 0,
     .max = 100},
    {.id = kAutotuningState,
     .name = "Autotuning State",
     .kind = K::Selection,
     .list = L::Status,
     .firstVersion = 4,
     .options = kAutotuningStates},
    {.id = kTotalInertia,
     .name = "Total Inertia",
     .kind = K::Float,
     .list = L::Status,
     .units = "kg*cm*cm",
     .firstVersion = 4},
    {.id = kTotalMotionMass,
     .name = "Total Motion Mass",
     .kind = K::Float,
     .list = L::Status,
     .units = "kg",
     .firstVersion = 4},
};

constexpr CommandRow kCommands[] = {
    {kStartTuning}, {kStopTuning}, {kAutotuneStart}, {kAutotuneAbort}, {kAutotuneAccept}, {kAutotunePrepare},
};

} // namespace

ZRVRegMerrix::ZRVRegMerrix()
    : MerrixTableObject(kVelocityRegulatorType, kObjectVersion, "VReg", kRows, kCommands) {}

ZRVRegMerrix::~ZRVRegMerrix() = default;

void ZRVRegMerrix::Init() {
    MerrixTableObject::Init();
    // A period must be more than zero.
    GetAttribute(kPeriod)->GetRangeValidation()->SetInclusiveMin(false);
}

ZRCommand* ZRVRegMerrix::GetStartTuning() const {
    return GetCommand(kStartTuning);
}

ZRCommand* ZRVRegMerrix::GetStopTuning() const {
    return GetCommand(kStopTuning);
}
