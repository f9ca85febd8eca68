/*
 * Describes the drive's own parameters as constant data that the drive object turns into
 * attributes. Shared row builders and rows written out here are joined into one array, whose order
 * is the order of the attributes. The lists after it refer to parameters by name and say which are
 * properties or statuses and what is refreshed with what. kDriveTable gathers these pieces for
 * FenwaDrive::Init; only the fault options stay apart, because they are built on first use.
 */
#include "quorvance/fenwa/FenwaDriveTable.h"

#include "quorvance/fenwa/FenwaFaultTable.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/stx/StxParamBuilders.h"

namespace fenwa {

using namespace attr;
using namespace stx::rows;
using stx::Join;
using K = ParamKind;
using S = ParamScale;
using R = ParamRange;
using L = ParamList;

namespace {

// A ramp time the drive keeps; the drive object follows its changes.
constexpr DriveParam FenwaDriveTableRampTime(const char* name, int32_t id) {
    // kObserved is what lets the drive react: without it a new ramp time would leave the limits
    // flag and the rates unchanged.
    return {.name = name, .kind = K::Ulong, .id = id, .list = L::Property, .flags = kObserved};
}

// The rate a ramp time stands for, in acceleration units; shown while the limits are active.
constexpr DriveParam UserAcceleration(const char* name) {
    // The bounds mirror ramp times through 600000 / value: 10 stands for 60000 ms and 600000 for 1
    // ms. The initial 150 stands for 4000 ms, the initial value of the two saved times, so these
    // defaults have to change together. With no id of its own, the rate is worked out from the
    // ramp time and not read from the drive.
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

// Control modes are keyed by text, not by number, so the blank in " D" is part of the key.
const std::array<ParamTextOption, 11> kControlModeOptions = ControlModes({" D", "Dual Current Control/None"});

const std::array<ParamOption, 5> kOperatingModeOptions = OperatingModes("Dual Current Control");

std::span<const ParamTextOption> FaultWarningOptions() {
    // Static, because the returned span points into this vector and has to stay valid after the
    // call; it is built once, on the first call.
    static const std::vector<ParamTextOption> options = stx::FaultWarningOptions(kFenwaFaults);
    return options;
}

// The pieces must add up to kDriveParamCount rows. Row order matters: FenwaDrive::Init walks rows
// and attributes side by side to find the two nameless ones, which no lookup by name can reach,
// and takes the first as acceleration. constinit makes the compiler refuse any initialiser that
// would need to run at start-up, so the rows are ready before other static objects are built.
constinit const std::array<DriveParam, kDriveParamCount> kDriveParams = Join(
    std::to_array<DriveParam>({
        OperationModesRow("Analog Velocity Input/None", kOperationModeOptions),
        DriveAddress(kDriveAddress, 255),
        SavePowerup(kSavePowerup),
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
        SCurveTime(kSCurveTime, "msec", kHidden),
        FenwaDriveTableRampTime("Acceleration Time", kAccelerationTime),
        FenwaDriveTableRampTime("Deceleration Time", kDecelerationTime),
        AccelerationLimits(0),
        UserAcceleration("Acceleration"),
        UserAcceleration("Deceleration"),
        {.name = nullptr, .kind = K::Ulong, .id = kNone, .initial = 4000}, // saved acceleration time
        {.name = nullptr, .kind = K::Ulong, .id = kNone, .initial = 4000}, // saved deceleration time
    }),
    FunctionRows({kSpeedWindow, kUpToSpeed, kZeroClamp, kNearPositionSize, kBrakingApplicationSpeed}, 500,
                 DisableDelay(kDisableDelay, "msec", 0.1, 1000)),
    std::to_array<DriveParam>({Scaled("Velocity Command", kVelocityCommand, S::Velocity, 0, 5000, 500)}),
    kUnitsRows,
    BasicModeRows("Pr-0.02", 0, "Brake and release", Switch("Power Input", "Pr-0.02", 0, "AC", "DC")),
    StatusRows(kControlModeOptions, "In Speed Window", "000000000000"),
    std::to_array<DriveParam>({Packed("Pr-3.00", kPr300, 0, "2000"), Packed("Prm-001", kPrm001, 0, "0001")}),
    kMonitorRows,
    std::to_array<DriveParam>({
        Monitor("Instantaneous output power", kOutputPower, "watt"),
        kShuntPowerRow,
        Monitor("Output power limit ratio", kOutputPowerLimitRatio, "%"),
        kDriveUtilizationRow,
        CurrentOperatingMode(kOperatingModeOptions, kReadOnly),
    }));

// The entries are plain names, so the compiler does not notice when a row is renamed and its entry
// here is not.
const std::array<const char*, 31> kDrivePropertyList =
    Join(std::to_array<const char*>({"Operation Modes (Main/Override)", "Manual Velocity limit",
                                     "Velocity Limit Mode", "Displayed Units", "Drive Address", "Pr-0.02",
                                     "Deceleration Time", "Acceleration Time", "S-Curve Time"}),
         kFunctionProperties, std::to_array<const char*>({"Prm-001"}), kUnitsProperties);

const std::array<const char*, 13> kDriveStatusList = Join(
    kMonitorStatuses, std::to_array<const char*>({"Instantaneous output power", "Instantaneous shunt power",
                                                  "Output power limit ratio", "Drive Utilization"}));

// Runs parallel to the five entries of kOperatingModeOptions; a mode added there needs a name at
// the same position here.
const std::array<const char*, 5> kInSpeedWindowNames = {
    "In Position", "In Speed Window", "In Position", "In Speed Window", "In Position",
};

// Each entry names a derived parameter and its sources: the limits flag follows from the two ramp
// times, and the operating mode from the input states and the assignment of the override input.
const std::array<ParamRefresh, 2> kDriveRefreshLists = {{
    {"Acceleration Limits", {"Acceleration Time", "Deceleration Time"}},
    // The second is the digital-input block's.
    {"Current Operating Mode", {"IO Status", "Pr-0.06"}},
}};

namespace {
// Refreshed after the base attach, in order.
constexpr const char* kFenwaDriveTableAttachRefreshes[] = {
    "Acceleration Time", "Deceleration Time", "Displayed Units",    "Position Label",    "Position Scale",
    "Velocity Label",    "Velocity Scale",    "Acceleration Label", "Acceleration Scale"};
} // namespace

// renamedFlag has to be the name the flag's row is created with, as flagNames only replaces what
// is shown later. overrideLink names the same digital-input parameter as the refresh list of
// "Current Operating Mode", so the two change together.
constinit const stx::DriveTable kDriveTable = {.rows = kDriveParams,
                                               .properties = kDrivePropertyList,
                                               .statuses = kDriveStatusList,
                                               .refreshes = kDriveRefreshLists,
                                               .renamedFlag = "In Speed Window",
                                               .flagNames = kInSpeedWindowNames,
                                               .attachRefreshes = kFenwaDriveTableAttachRefreshes,
                                               .overrideLink = "Pr-0.06"};

} // namespace fenwa
