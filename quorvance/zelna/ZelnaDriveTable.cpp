/*
 * Describes the drive's parameters as constant data: a row table, the option lists those rows
 * choose from, and lists that pick rows out by name. Rows are written with small builders, some
 * local and some shared from the stx headers, and joined into one array whose order is the order
 * in which the drive defines its attributes. Property, status and refresh lists refer to rows by
 * their exact name text, so renaming a row means changing the lists that mention it too.
 * Everything is gathered at the end in kDriveTable, the single object through which a drive gets
 * its rows and lists.
 */
#include "quorvance/zelna/ZelnaDriveTable.h"

#include "quorvance/stx/StxDriveOptions.h"
#include "quorvance/stx/StxIds.h"
#include "quorvance/stx/StxParamBuilders.h"
#include "quorvance/zelna/ZelnaFaultTable.h"
#include "quorvance/zelna/ZelnaIds.h"
#include "quorvance/zelna/ZelnaMotorCodes.h"

#include <vector>

namespace zelna {

using namespace stx;
using namespace stx::rows;
using K = ParamKind;
using S = ParamScale;
using R = ParamRange;
using L = ParamList;
// The parameters both families number alike.
namespace f = stx::attr;
using namespace zelna::attr;

namespace {

// Here 0 means "Enable" and 1 means "Disable", the reverse of kEnableOptions below, so the two
// lists cannot be swapped for each other.
constexpr ParamOption kAcLineLossOptions[] = {{0, "Enable"}, {1, "Disable"}, {2, "Single phase input"}};
constexpr ParamOption kEnableOptions[] = {{0, "Disable"}, {1, "Enable"}};
// The codes are positions, not rates. The Baudrate row gives its default as the text "57600 bps",
// which is code 5 here, so that text has to stay identical in both places.
constexpr ParamOption kBaudrateOptions[] = {{0, "9600 bps"},  {1, "14400 bps"}, {2, "19200 bps"},
                                            {3, "38400 bps"}, {4, "56000 bps"}, {5, "57600 bps"}};
// The codes run through the parities none, even, odd, first with one stop bit and then with two.
// Code 4, for example, is 4 % 3 = 1 for even parity and 4 / 3 = 1 for the second group: even
// parity with two stop bits.
constexpr ParamOption kFrameFormatOptions[] = {
    {0, "8 Data, No Parity, 1 Stop bit"},   {1, "8 Data, Even Parity, 1 Stop bit"},
    {2, "8 Data, Odd Parity, 1 Stop bit"},  {3, "8 Data, No Parity, 2 Stop bit"},
    {4, "8 Data, Even Parity, 2 Stop bit"}, {5, "8 Data, Odd Parity, 2 Stop bit"}};
// As with the other serial fields, the row's default is the option text ("ASCII"), not the code 0,
// so an edited text must be changed in the row as well.
constexpr ParamOption kProtocolOptions[] = {{0, "ASCII"}, {1, "MODBUS-RTU"}};
constexpr ParamOption kCommunicationMethodOptions[] = {{0, "RS232"}, {1, "RS485"}};

// A stored acceleration: no units of its own, 1 up to the no-limit value.
constexpr DriveParam Acceleration(const char* name, int32_t id, L list, S scale) {
    // Used four times in the table: twice with a real id, the property list and no scale, and
    // twice as a mirror with kNone, no list and the acceleration scale. The limits and the initial
    // value are the same in all four, so a change here moves the stored values and their mirrors
    // together. Designated initializers must follow the member order of DriveParam, and members
    // left out keep their defaults.
    return {.name = name,
            .kind = K::Ulong,
            .id = id,
            .scale = scale,
            .range = R::Scaled,
            .min = 1,
            .max = kMaxLong,
            .initial = 41667,
            .list = list,
            .flags = kObserved | kStored};
}

// The ramp time has no drive parameter behind it (kNone) and is not flagged as stored, unlike the
// accelerations it accompanies. It starts disabled, and it is refreshed by name along with the
// accelerations.
constexpr DriveParam ZelnaDriveTableRampTime(const char* name) {
    return {.name = name,
            .kind = K::Ulong,
            .id = kNone,
            .units = "ms",
            .range = R::Scaled,
            .min = 1,
            .max = kMaxLong,
            .initial = 200,
            .list = L::Property,
            .flags = kDisabled};
}

} // namespace

// The shared list is completed with this family's own mode, code 12. The constinit row table below
// can hold only a reference to this array, not read its values while compiling, so the array must
// remain a namespace-scope object that lives as long as the table.
const std::array<ParamOption, 11> kOperationModeOptions = OperationModes({12, "Indexing/None"});

// These options are keyed by text rather than by number. The key " I" begins with a space, and
// that space is part of it: "I" alone would be a different key.
const std::array<ParamTextOption, 11> kControlModeOptions = ControlModes({" I", "Indexing/None"});

// Five modes, one for each entry of kSpeedWindowNames; the two arrays must keep the same length
// and order.
const std::array<ParamOption, 5> kOperatingModeOptions = OperatingModes("Indexing");

// The list is built on the first call and kept in a function-local static, so the returned span
// stays valid afterwards and later calls cost nothing. A filled vector cannot be a compile-time
// constant, which keeps these options out of the constinit tables.
std::span<const ParamTextOption> FaultWarningOptions() {
    static const std::vector<ParamTextOption> options = stx::FaultWarningOptions(kZelnaFaults);
    return options;
}

// The joined parts must add up to kDriveParamCount, so a new row also needs that count raised in
// the header. In the Bit rows the last number is the bit: kInputStatus goes up to bit 18 and
// passes 4, while the other words stop at bit 11 and pass 2. A Field names its composite by text,
// such as "Serial Port Cfg", followed by its place in it, here 0 to 3. "Acceleration" and
// "Deceleration" each appear twice, once with the drive's id and once as the id-less mirror.
// constinit makes the compiler refuse any row that would need code at start-up.
constinit const std::array<DriveParam, kDriveParamCount> kDriveParams = Join(
    std::to_array<DriveParam>({
        // Status bits of the monitor words.
        Bit("Brake State", kOutputStatus, 2, 0),
        Bit("Absolute Position Valid", kOutputStatus, 2, 1),
        Bit("Current Limited", kOutputStatus, 2, 2),
        Bit("Velocity Limited", kOutputStatus, 2, 3),
        Bit("Within Near Window", kOutputStatus, 2, 4),
        Bit("Current Limit: Negative", kInputStatus, 4, 0),
        Bit("Current Limit: Positive", kInputStatus, 4, 1),
        Bit("Preset Direction", kInputStatus, 4, 3),
        Bit("Integrator Inhibit", kInputStatus, 4, 11),
        Bit("Preset Select 0", kInputStatus, 4, 16),
        Bit("Preset Select 1", kInputStatus, 4, 17),
        Bit("Preset Select 2", kInputStatus, 4, 18),
        Bit("Home Sensor", kIndexInputs, 2, 0),
        Bit("Start Homing", kIndexInputs, 2, 1),
        Bit("Stop Homing", kIndexInputs, 2, 11),
        Bit("Start", kIndexInputs, 2, 2),
        Bit("Stop", kIndexInputs, 2, 3),
        Bit("Pause", kIndexInputs, 2, 4),
        Bit("Index Select 0 Input", kIndexInputs, 2, 5),
        Bit("Index Select 1 Input", kIndexInputs, 2, 6),
        Bit("Index Select 2 Input", kIndexInputs, 2, 7),
        Bit("Index Select 3 Input", kIndexInputs, 2, 8),
        Bit("Index Select 4 Input", kIndexInputs, 2, 9),
        Bit("Index Select 5 Input", kIndexInputs, 2, 10),
        Bit("In Motion", kMotionStatus, 2, 0),
        Bit("In Dwell", kMotionStatus, 2, 1),
        Bit("Axis Homed", kMotionStatus, 2, 2),
        Bit("End of Sequence", kMotionStatus, 2, 3),
        Bit("Index Select 0 Output", kMotionStatus, 2, 4),
        Bit("Index Select 1 Output", kMotionStatus, 2, 5),
        Bit("Index Select 2 Output", kMotionStatus, 2, 6),
        Bit("Index Select 3 Output", kMotionStatus, 2, 7),
        Bit("Index Select 4 Output", kMotionStatus, 2, 8),
        Bit("Index Select 5 Output", kMotionStatus, 2, 9),
        // Software limits.
        {.name = "Enable Software Limits",
         .kind = K::Bool,
         .id = kEnableSoftwareLimits,
         .list = L::Property,
         .falseText = "off",
         .trueText = "on"},
        Limit("Positive Software Limit", kPositiveSoftwareLimit, -kMaxLong, kMaxLong),
        Limit("Negative Software Limit", kNegativeSoftwareLimit, -kMaxLong, -kMaxLong),
        Limit("Positive Decel Distance", kPositiveDecelDistance, 0, 0),
        Limit("Negative Decel Distance", kNegativeDecelDistance, 0, 0),
    }),
    // The parameters the Fenwa drive has too, in its order.
    std::to_array<DriveParam>({
        OperationModesRow("Follower/None", kOperationModeOptions),
        DriveAddress(kDriveAddress, 247),
        SavePowerup(kSavePowerup),
        Scaled("Manual Velocity limit", f::kManualVelocityLimit, S::Velocity, 1, 6000, 5000),
        kVelocityLimitModeRow,
        SCurveTime(f::kSCurveTime, "ms", 0),
        // The acceleration group: the drive's values, their ramp times, the limits switch and the
        // user-facing mirrors in acceleration units.
        Acceleration("Acceleration", kAcceleration, L::Property, S::None),
        ZelnaDriveTableRampTime("Acceleration Time to Max Speed"),
        Acceleration("Deceleration", kDeceleration, L::Property, S::None),
        ZelnaDriveTableRampTime("Deceleration Time to Max Speed"),
        AccelerationLimits(1),
        Acceleration("Acceleration", kNone, L::None, S::Acceleration),
        Acceleration("Deceleration", kNone, L::None, S::Acceleration),
    }),
    FunctionRows({kSpeedWindow, kUpToSpeed, kZeroClamp, kNearPositionSize, kBrakingApplicationSpeed}, 300,
                 DisableDelay(kDisableDelay, "ms", 1, 10000)),
    std::to_array<DriveParam>({
        // Communications.
        Packed("Io Control Authority", kIoControlAuthority),
        Field("MODBUS Run Function Control", "Io Control Authority", 2, "Disable", kEnableOptions),
        Field("MODBUS Input Function Control", "Io Control Authority", 3, "Disable", kEnableOptions),
        Packed("Serial Port Cfg", kSerialPortCfg),
        Field("Communication Method", "Serial Port Cfg", 0, "RS232", kCommunicationMethodOptions),
        Field("Protocol", "Serial Port Cfg", 1, "ASCII", kProtocolOptions),
        Field("Frame Format", "Serial Port Cfg", 2, "8 Data, No Parity, 1 Stop bit", kFrameFormatOptions),
        Field("Baudrate", "Serial Port Cfg", 3, "57600 bps", kBaudrateOptions),
        Scaled("Velocity Command", f::kVelocityCommand, S::Velocity, 0, 6000, 50),
    }),
    kUnitsRows,
    BasicModeRows("Selection of 4 Basic Modes", kObserved, "Brake and hold",
                  Field("AC Line Loss Check", "Selection of 4 Basic Modes", 0, "Enable", kAcLineLossOptions)),
    StatusRows(kControlModeOptions, "Within Speed Window", "000000000000000000"),
    std::to_array<DriveParam>({
        Packed("Pr-3.00", f::kPr300),
        // A write of the first asks for a reset; its fields follow it.
        Packed("Auxiliary Funcion Selection 1", kAuxiliaryFunctions1, kObserved),
        Field("Velocity Observer", "Auxiliary Funcion Selection 1", 2, "Disable", kEnableOptions),
        Field("Emergency Stop Input", "Auxiliary Funcion Selection 1", 0, "Disable", kEnableOptions),
        Packed("Auxiliary Funcion Selection 2", kAuxiliaryFunctions2),
        {.name = "KVZ Motor Model",
         .kind = K::Selection,
         .id = kKvzMotorModel,
         .dataSize = 4,
         .signedOptions = true,
         .initial = 1,
         .list = L::Property,
         .options = kMotorCodes},
    }),
    kMonitorRows,
    std::to_array<DriveParam>(
        {kShuntPowerRow, kDriveUtilizationRow, CurrentOperatingMode(kOperatingModeOptions, 0)}));

// The 21 names here and those of the two shared lists must total 42. Each text has to equal a
// row's name letter for letter, including the spelling "Auxiliary Funcion Selection 1". Composites
// are listed whole; fields such as "Baudrate" are not named here.
const std::array<const char*, 42> kDrivePropertyList =
    Join(std::to_array<const char*>({"Serial Port Cfg",
                                     "Io Control Authority",
                                     "KVZ Motor Model",
                                     "Enable Software Limits",
                                     "Positive Software Limit",
                                     "Negative Software Limit",
                                     "Positive Decel Distance",
                                     "Negative Decel Distance",
                                     "Operation Modes (Main/Override)",
                                     "Selection of 4 Basic Modes",
                                     "Manual Velocity limit",
                                     "Velocity Limit Mode",
                                     "Displayed Units",
                                     "Drive Address",
                                     "Auxiliary Funcion Selection 1",
                                     "Auxiliary Funcion Selection 2",
                                     "Acceleration",
                                     "Acceleration Time to Max Speed",
                                     "Deceleration",
                                     "Deceleration Time to Max Speed",
                                     "S-Curve Time"}),
         kFunctionProperties, kUnitsProperties);

// Nine shared monitor names plus the two added here give the 11 entries, so a change in the length
// of the shared list has to be matched in this size and in the header.
const std::array<const char*, 11> kDriveStatusList =
    Join(kMonitorStatuses, std::to_array<const char*>({"Instantaneous shunt power", "Drive Utilization"}));

// Indexed by the selected operating mode: index 1 gives "Within Speed Window", index 2 gives
// "Within Position Window". The names repeat because several modes share one meaning of the flag.
const std::array<const char*, 5> kSpeedWindowNames = {
    "Within Position Window", "Within Speed Window",    "Within Position Window",
    "Within Speed Window",    "Within Position Window",
};

// Each entry pairs an attribute with the names to refresh on its account. The limits switch brings
// in both accelerations and both ramp times, so that the four are never shown half updated.
const std::array<ParamRefresh, 2> kDriveRefreshLists = {{
    {"Acceleration Limits",
     {"Acceleration", "Acceleration Time to Max Speed", "Deceleration", "Deceleration Time to Max Speed"}},
    // The second is the digital-input block's.
    {"Current Operating Mode", {"IO Status", "AllocInputSignal02"}},
}};

namespace {
// Refreshed after the base attach, in order.
constexpr const char* kZelnaDriveTableAttachRefreshes[] = {
    "Acceleration",      "Acceleration Time to Max Speed",
    "Deceleration",      "Deceleration Time to Max Speed",
    "Displayed Units",   "Position Label",
    "Position Scale",    "Velocity Label",
    "Velocity Scale",    "Acceleration Label",
    "Acceleration Scale"};
} // namespace

// Ties the arrays above together without copying their meaning elsewhere. renamedFlag and
// flagNames belong together: the first is the row's name as defined in the table, the second its
// name in each operating mode. overrideLink repeats the digital-input name used in
// kDriveRefreshLists, so both must change together if that block's attribute is renamed.
constinit const stx::DriveTable kDriveTable = {.rows = kDriveParams,
                                               .properties = kDrivePropertyList,
                                               .statuses = kDriveStatusList,
                                               .refreshes = kDriveRefreshLists,
                                               .renamedFlag = "Within Speed Window",
                                               .flagNames = kSpeedWindowNames,
                                               .attachRefreshes = kZelnaDriveTableAttachRefreshes,
                                               .overrideLink = "AllocInputSignal02"};

} // namespace zelna
