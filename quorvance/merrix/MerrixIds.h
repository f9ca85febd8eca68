#pragma once

#include <cstdint>

// The Merrix family's object type ids, those of its programming tree included.
namespace merrix {

inline constexpr int32_t kJogType = 1;
inline constexpr int32_t kDigInType = 2;
inline constexpr int32_t kDigOutType = 3;
inline constexpr int32_t kScopeType = 4;
inline constexpr int32_t kFileType = 5; // a file in the drive's file system
inline constexpr int32_t kMoveType = 7;
inline constexpr int32_t kProgramType = 8;
inline constexpr int32_t kPositionRegulatorType = 9;
inline constexpr int32_t kVelocityRegulatorType = 10;
inline constexpr int32_t kCurrentRegulatorType = 11;
inline constexpr int32_t kDriveSettingsType = 12;
inline constexpr int32_t kMotorType = 13;
inline constexpr int32_t kEncoderType = 14;
inline constexpr int32_t kAxisType = 15;
inline constexpr int32_t kDriveType = 16;
inline constexpr int32_t kGearType = 17;
inline constexpr int32_t kCamType = 18;
inline constexpr int32_t kGearRatchetType = 19;
inline constexpr int32_t kAnalogInType = 22;
inline constexpr int32_t kAnalogOutType = 23;
inline constexpr int32_t kVariableType = 24;
inline constexpr int32_t kSequencerFrameType = 25;
inline constexpr int32_t kScopeChannelType = 26;
inline constexpr int32_t kCamTableType = 27;
inline constexpr int32_t kEncoderOutputType = 28;
inline constexpr int32_t kProjectType = -199;
inline constexpr int32_t kSourceFileType = -198;
inline constexpr int32_t kHeaderFileType = -197;
inline constexpr int32_t kMotionType = -196;
inline constexpr int32_t kVariablesListType = -195;
inline constexpr int32_t kProjectsFolderBuildType = -194; // a projects folder as constructed
inline constexpr int32_t kProgramsFolderType = -193;
inline constexpr int32_t kAnaInBankType = -192;
inline constexpr int32_t kAnaOutBankType = -191;
inline constexpr int32_t kDigInBankType = -190;
inline constexpr int32_t kDigOutBankType = -189;
inline constexpr int32_t kEncodersType = -185;
inline constexpr int32_t kPlainFileType = -184;
inline constexpr int32_t kBrokenDriveType = -183;
inline constexpr int32_t kProjectsFolderType = -182;
inline constexpr int32_t kGenericFolderFileType = -159; // a file in a generic folder of the drive
inline constexpr int32_t kCamFileType = -155;
inline constexpr int32_t kFaultsType = -154;
inline constexpr int32_t kServiceInfoType = -153;
inline constexpr int32_t kDeviceNetType = -152;

// Attribute ids of the blocks, as the row rules use them. Each block numbers its own attributes,
// so the names live in one namespace per block.
namespace attr {
inline constexpr int32_t kNone = -1; // attributes without an id, told apart by name
inline constexpr int32_t kName = 2;
} // namespace attr

namespace jog {
inline constexpr int32_t kProgramVelocity = 130;
inline constexpr int32_t kProgramDeceleration = 132; // after the acceleration, 131
} // namespace jog

namespace move {
inline constexpr int32_t kProfileDistance = 128; // then velocity, acceleration
inline constexpr int32_t kDeceleration = 131;
} // namespace move

// digital inputs and outputs
namespace point {
inline constexpr int32_t kState = 128;
inline constexpr int32_t kPolarity = 129;
} // namespace point

namespace program {
inline constexpr int32_t kPowerUpMode = 131;
} // namespace program

namespace encoder {
inline constexpr int32_t kPolarity = 129;
inline constexpr int32_t kFilter = 130;
inline constexpr int32_t kFaultMode = 136;
} // namespace encoder

namespace drive {
inline constexpr int32_t kFirmwareVersion = 129;
inline constexpr int32_t kBootFirmwareVersion = 131;
inline constexpr int32_t kDriveTypeSelection = 133;
inline constexpr int32_t kDigitalIoType = 136;
inline constexpr int32_t kFpgaVersion = 137;
inline constexpr int32_t kFaultBits = 151;     // faults 1 to 32
inline constexpr int32_t kMoreFaultBits = 153; // faults 33 to 64
inline constexpr int32_t kEncoderSignals = 176;
} // namespace drive

namespace gear {
inline constexpr int32_t kGearEnabled = 128;
inline constexpr int32_t kGearRatio = 129;
inline constexpr int32_t kGearSlew = 136;
inline constexpr int32_t kAcceleration = 138;
inline constexpr int32_t kDeceleration = 139;
} // namespace gear

namespace cam {
inline constexpr int32_t kCycleLimit = 147;
} // namespace cam

// gear ratchet
namespace ratchet {
inline constexpr int32_t kRatchetEnabled = 128;
inline constexpr int32_t kNegativeInput = 129; // the four negative-input bits
inline constexpr int32_t kPositiveInput = 130;
} // namespace ratchet

// sequencer frame
namespace frame {
inline constexpr int32_t kLoad = 128;
} // namespace frame

// encoder output
namespace encout {
inline constexpr int32_t kMode = 128; // then limit, divider
inline constexpr int32_t kDivider = 130;
} // namespace encout

// object services and the drive's file system
inline constexpr int32_t kFileSystemClass = 6; // the drive's directory tree (no workspace object)
// The drive error of a request its file system refused.
inline constexpr int32_t kFileSystemRefused = 20;

namespace object {
inline constexpr int32_t kVersion = 1; // every drive object's version
} // namespace object

// services of the file class (kFileType), instance 0
namespace fileservice {
inline constexpr uint8_t kOpen = 0x80;
inline constexpr uint8_t kClose = 0x81;
inline constexpr uint8_t kRead = 0x82;
inline constexpr uint8_t kWrite = 0x83;
} // namespace fileservice

// services of kFileSystemClass, instance 0
namespace fsservice {
inline constexpr uint8_t kFreeSpace = 0x80;
inline constexpr uint8_t kDeleteFile = 0x81;
inline constexpr uint8_t kCreateDirectory = 0x82;
inline constexpr uint8_t kRemoveDirectory = 0x83;
inline constexpr uint8_t kRename = 0x84;
inline constexpr uint8_t kFindFirst = 0x85;
inline constexpr uint8_t kFindNext = 0x86;
inline constexpr uint8_t kFindClose = 0x87;
inline constexpr uint8_t kFormat = 0x88;
inline constexpr uint8_t kDirectoryBit = 0x10; // in a find record's attributes
} // namespace fsservice

// ---- Axis
namespace axis {
inline constexpr int32_t kEnabled = 128;
// services
inline constexpr int32_t kEnable = 128;
inline constexpr int32_t kDisable = 129;
inline constexpr int32_t kAutotune = 130; // a float response, then the flags word
inline constexpr uint32_t kAutotuneVersion = 3;
} // namespace axis

// ---- Motor
namespace motor {
inline constexpr int32_t kMotorModel = 129;
inline constexpr int32_t kMotorFlag = 130;
inline constexpr int32_t kMotorTypeSelection = 131; // rotary or linear
inline constexpr int32_t kTorqueConstant = 144;
inline constexpr int32_t kInertia = 145;
inline constexpr int32_t kPolesPerRevolution = 146;
inline constexpr int32_t kMaximumSpeedRpm = 147;
inline constexpr int32_t kLinesPerRevolution = 148;
inline constexpr int32_t kTotalInertia = 149;
inline constexpr int32_t kForceConstant = 152;
inline constexpr int32_t kMass = 153;
inline constexpr int32_t kElectricalCycle = 154;
inline constexpr int32_t kMaximumSpeedLinear = 155;
inline constexpr int32_t kLinesPerMeter = 156;
inline constexpr int32_t kTotalMovingMass = 157;
inline constexpr int32_t kResistance = 160;
inline constexpr int32_t kInductance = 161;
inline constexpr int32_t kIntermittentCurrent = 162;
inline constexpr int32_t kContinuousCurrent = 163;
inline constexpr int32_t kRatedVoltage = 164;
inline constexpr int32_t kFluxSaturation1 = 168; // to kFluxSaturation1 + 7
inline constexpr int32_t kEncoder = 176;
inline constexpr int32_t kCommutation = 177;
inline constexpr int32_t kSinusoidalStartup = 178;
inline constexpr int32_t kHallInputOffset = 179;
inline constexpr int32_t kIntegralLimits = 180;
inline constexpr int32_t kIntegralThermostat = 184;
inline constexpr int32_t kSoftwareProtection = 185;
inline constexpr int32_t kRthWE = 186;
inline constexpr int32_t kCthWE = 187;
inline constexpr int32_t kRthWA = 190;
inline constexpr int32_t kCthWA = 191;
inline constexpr int32_t kMotorEncoderInterpolation = 192;
inline constexpr int32_t kAutoMotorIden = 193;
// services
inline constexpr int32_t kReadEncoderData = 128; // auto identification switched on
inline constexpr int32_t kIdentificationOff = 129;
} // namespace motor

// ---- Regulators
// position regulator
namespace preg {
inline constexpr int32_t kKp = 128; // Kp, Kpz, Kpz Zone, Ki, Ki Zone, Kff
inline constexpr int32_t kKpz = 129;
inline constexpr int32_t kKpzZone = 130;
inline constexpr int32_t kKi = 131;
inline constexpr int32_t kKiZone = 132;
inline constexpr int32_t kKff = 133;
inline constexpr int32_t kFollowingErrorLimit = 136;
inline constexpr int32_t kFollowingErrorTime = 137;
inline constexpr int32_t kCommandPosition = 144;
inline constexpr int32_t kCommandVelocity = 145;
inline constexpr int32_t kCommandAcceleration = 146;
inline constexpr int32_t kFeedbackPosition = 147;
inline constexpr int32_t kError = 148;
inline constexpr int32_t kErrorSum = 149;
inline constexpr int32_t kOutput = 150;
inline constexpr int32_t kFeedbackOffset = 151;
inline constexpr int32_t kCommandOffset = 152;
inline constexpr int32_t kTuningState = 160;
inline constexpr int32_t kTuningDirection = 161;
inline constexpr int32_t kPeriod = 162;
inline constexpr int32_t kStepSize = 163;
inline constexpr int32_t kState = 176;
inline constexpr int32_t kLimitStates = 177; // one word, six bits shown
inline constexpr int32_t kMaxDecelDistance = 179;
inline constexpr int32_t kDecelerationRate = 180;
inline constexpr int32_t kPositiveSoftLimit = 184;
inline constexpr int32_t kNegativeSoftLimit = 185;
inline constexpr int32_t kPositiveHardLimit = 186;
inline constexpr int32_t kNegativeHardLimit = 187;
inline constexpr int32_t kSoftLimitsEnable = 188; // then hard and motor limits enable
inline constexpr int32_t kHardLimitsEnable = 189;
inline constexpr int32_t kMotorLimitsEnable = 190;
// services
inline constexpr int32_t kStartTuning = 128;
inline constexpr int32_t kStopTuning = 129;
inline constexpr int32_t kEnableLimits = 144;
inline constexpr int32_t kDisableLimits = 145;
inline constexpr int32_t kResetLimits = 146;
} // namespace preg

// velocity regulator
namespace vreg {
inline constexpr int32_t kP = 128; // P, I, FF, Bandwidth, Upper Limit, Lower Limit
inline constexpr int32_t kI = 129;
inline constexpr int32_t kFF = 130;
inline constexpr int32_t kBandwidth = 131;
inline constexpr int32_t kUpperLimit = 132;
inline constexpr int32_t kLowerLimit = 133;
inline constexpr int32_t kVelocityErrorLimit = 136; // then error time, user velocity fault
inline constexpr int32_t kVelocityErrorTime = 137;
inline constexpr int32_t kUserVelocityFault = 138;
inline constexpr int32_t kUserVelocityFaultEnable = 139;
inline constexpr int32_t kCommandVelocity = 144;
inline constexpr int32_t kCommandAcceleration = 145;
inline constexpr int32_t kFeedbackVelocity = 146;
inline constexpr int32_t kError = 147;
inline constexpr int32_t kErrorSum = 148;
inline constexpr int32_t kOutput = 149;
inline constexpr int32_t kTuningState = 160;
inline constexpr int32_t kTuningDirection = 161;
inline constexpr int32_t kPeriod = 162;
inline constexpr int32_t kStepSize = 163;
inline constexpr int32_t kAutotuningDirection = 192;
inline constexpr int32_t kMaximumDistance = 193; // then maximum velocity, step current
inline constexpr int32_t kMaximumVelocity = 194;
inline constexpr int32_t kStepCurrent = 195;
inline constexpr int32_t kAutotuningState = 200;
inline constexpr int32_t kTotalInertia = 202;
inline constexpr int32_t kTotalMotionMass = 203;
// services
inline constexpr int32_t kStartTuning = 128;
inline constexpr int32_t kStopTuning = 129;
inline constexpr int32_t kAutotuneStart = 144;  // after kAutotunePrepare
inline constexpr int32_t kAutotuneAbort = 145;  // the run is still going at the end
inline constexpr int32_t kAutotuneAccept = 146; // the run completed
inline constexpr int32_t kAutotunePrepare = 147;
} // namespace vreg

// current regulator
namespace creg {
inline constexpr int32_t kAverageCurrent = 133;
inline constexpr int32_t kTorqueCommand = 144;
inline constexpr int32_t kTorqueFeedback = 145;
inline constexpr int32_t kTorqueError = 146;
inline constexpr int32_t kTorqueOutput = 147;
inline constexpr int32_t kUserCurrentFault = 160;
inline constexpr int32_t kUserCurrentFaultEnable = 161;
inline constexpr int32_t kSelfSensingCurrent = 184; // then lock time, lock delay
inline constexpr int32_t kLockTime = 185;
inline constexpr int32_t kLockDelay = 186;
inline constexpr int32_t kMoveDirection = 187;
inline constexpr int32_t kMoveTime = 188;
inline constexpr int32_t kMoveDelay = 189;
// Older firmware has no current regulator object.
inline constexpr uint32_t kFirstFirmware = 0x00010106;
} // namespace creg

// ---- Analog inputs and outputs
// analog input
namespace anain {
inline constexpr int32_t kScale = 128;
inline constexpr int32_t kOffset = 129;
inline constexpr int32_t kOutput = 130;
inline constexpr int32_t kInput = 131;
inline constexpr int32_t kTrimGain = 144;
inline constexpr int32_t kTrimOffset = 145;
// The drive's two inputs are converter channels 6 and 7.
inline constexpr int32_t kFirstInstance = 6;
} // namespace anain

// analog output
namespace anaout {
inline constexpr int32_t kManualValue = 128; // then scale, offset
inline constexpr int32_t kScale = 129;
inline constexpr int32_t kOffset = 130;
inline constexpr int32_t kOutput = 131;
inline constexpr int32_t kMode = 132;
inline constexpr int32_t kSource = 133;
inline constexpr int32_t kTrimGain = 144;
inline constexpr int32_t kTrimOffset = 145;
inline constexpr int32_t kFirstInstance = 1;
} // namespace anaout

// ---- Service information and peak reset
namespace svcinfo {
// The service of each sequencer frame that clears its peak load.
inline constexpr int32_t kResetPeakLoad = 128;
} // namespace svcinfo

// ---- Oscilloscope
namespace scope {
inline constexpr int32_t kTriggerStatus = 128;
inline constexpr int32_t kSamplePeriod = 129;
inline constexpr int32_t kTriggerSource = 144;
inline constexpr int32_t kTriggerMode = 145;
inline constexpr int32_t kTriggerEdge = 146;
inline constexpr int32_t kTriggerThreshold = 147;
inline constexpr int32_t kSamplesPerDivision = 148;
// services
inline constexpr int32_t kArm = 128; // from idle
inline constexpr int32_t kStop = 129;
inline constexpr int32_t kRearm = 130;  // while not idle
inline constexpr int32_t kUpload = 144; // one block of a channel's samples
inline constexpr uint32_t kFirstFirmware = 0x10105;
} // namespace scope

// oscilloscope channel
namespace channel {
inline constexpr int32_t kInputSignal = 128;
inline constexpr int32_t kScaleType = 131;
inline constexpr int32_t kScale = 132;
inline constexpr int32_t kOffset = 133;
} // namespace channel

// Motion objects: jog, move, gearing and its ratchet, cam object and cam table. The ids the row
// rules use are declared with them above.
namespace jog {
inline constexpr int32_t kState = 128;
inline constexpr int32_t kMode = 129;
inline constexpr int32_t kProgramAcceleration = 131;
inline constexpr int32_t kCurrentPosition = 144;
inline constexpr int32_t kCurrentVelocity = 145;
inline constexpr int32_t kCurrentAcceleration = 146;
namespace svc {
inline constexpr int32_t kForward = 128;
inline constexpr int32_t kReverse = 129;
inline constexpr int32_t kStop = 130;
inline constexpr int32_t kAbort = 131;
} // namespace svc
} // namespace jog

namespace move {
inline constexpr int32_t kVelocity = 129;
inline constexpr int32_t kAcceleration = 130;
inline constexpr int32_t kState = 144;
inline constexpr int32_t kFloatingZero = 145;
inline constexpr int32_t kCurrentPosition = 146;
inline constexpr int32_t kCurrentVelocity = 147;
inline constexpr int32_t kCurrentAcceleration = 148;
inline constexpr int32_t kCurrentJerk = 149;
namespace svc {
inline constexpr int32_t kApply = 128; // "Start" runs apply, then start
inline constexpr int32_t kStart = 129;
inline constexpr int32_t kStop = 130;
inline constexpr int32_t kAbort = 131;
inline constexpr int32_t kReset = 132;
} // namespace svc
} // namespace move

namespace gear {
inline constexpr int32_t kOffset = 130;
inline constexpr int32_t kState = 137;
inline constexpr int32_t kCurrentGearRatio = 140;
inline constexpr int32_t kCurrentPosition = 144;
inline constexpr int32_t kCurrentVelocity = 145;
inline constexpr int32_t kCurrentAcceleration = 146;
namespace svc {
inline constexpr int32_t kEnable = 128;
inline constexpr int32_t kDisable = 129;
} // namespace svc
} // namespace gear

namespace ratchet {
inline constexpr int32_t kRatchetBuffer = 144;
inline constexpr int32_t kRatchetOutput = 145;
inline constexpr int32_t kCurrentPosition = 152;
inline constexpr int32_t kCurrentVelocity = 153;
// Bits of each input mode.
inline constexpr int kIgnoreBit = 0;
inline constexpr int kNegateBit = 1;
inline constexpr int kBufferBit = 2;
inline constexpr int kUnbufferBit = 3;
namespace svc {
inline constexpr int32_t kFirst = 128;
inline constexpr int32_t kSecond = 129;
} // namespace svc
} // namespace ratchet

namespace cam {
inline constexpr int32_t kState = 128;
inline constexpr int32_t kInputPosition = 129;
inline constexpr int32_t kInputVelocity = 130;
inline constexpr int32_t kCurrentPosition = 131;
inline constexpr int32_t kCurrentVelocity = 132;
inline constexpr int32_t kCurrentAccel = 133;
inline constexpr int32_t kIndex = 144;
inline constexpr int32_t kOffset = 145;
inline constexpr int32_t kCycleCount = 148;
namespace svc {
inline constexpr int32_t kEnable = 128;
inline constexpr int32_t kDisable = 129;
} // namespace svc
} // namespace cam

namespace camtable {
inline constexpr int32_t kFileLoaded = 128;
inline constexpr int32_t kMode = 129;
inline constexpr int32_t kFileName = 130;
inline constexpr int32_t kCount = 144;
inline constexpr int32_t kOrder = 145;
inline constexpr int32_t kLength = 146;
inline constexpr int32_t kOffset = 147;
namespace svc {
inline constexpr int32_t kLoad = 146;
inline constexpr int32_t kUnload = 147;
} // namespace svc
} // namespace camtable

// Digital inputs and outputs (the points' ids are declared above).
namespace point {
namespace svc {
inline constexpr int32_t kOn = 128;
inline constexpr int32_t kOff = 129;
} // namespace svc
} // namespace point

// What the banks and the encoders read of the drive object.
namespace drive {
inline constexpr int32_t kDigitalOutputState = 177;
} // namespace drive

// Encoders and the encoder output.
namespace encoder {
inline constexpr int32_t kOutput = 128;
inline constexpr int32_t kFaultState = 137;
} // namespace encoder

namespace encout {
inline constexpr int32_t kLimit = 129;
} // namespace encout

// The drive's device, its drive settings and sequencer frames.
// drive settings
namespace settings {
inline constexpr int32_t kSeries = 135;
} // namespace settings

namespace frame {
inline constexpr int32_t kPeakLoad = 129;
namespace svc {
inline constexpr int32_t kFrame = 128; // the frame's own service
} // namespace svc
} // namespace frame

// What the device runs to keep a drive's values (a service of the drive object), and the drive
// errors of a refused enable.
namespace device {
inline constexpr int32_t kSavePowerUpValues = 128;
inline constexpr int32_t kInvalidMotor = -43;
inline constexpr int32_t kInvalidDrive = -44;
} // namespace device

// The drive object, its folders and the program variables.
inline constexpr int32_t kDriversFolderType = -158;
// The files folder shares its id with the projects folder as its constructor makes it.
inline constexpr int32_t kFilesFolderType = kProjectsFolderBuildType;

namespace drive {
inline constexpr int32_t kState = 128;
inline constexpr int32_t kFault = 132;
inline constexpr int32_t kRatedCurrent = 134;
inline constexpr int32_t kPeakCurrent = 135;
inline constexpr int32_t kServiceInfoVersion = 144;
inline constexpr int32_t kDateCode = 145;
inline constexpr int32_t kCreateVersion = 146;
inline constexpr int32_t kAssemblyRev = 147;
inline constexpr int32_t kPicsNumber = 148;
inline constexpr int32_t kDriveModel = 149;
inline constexpr int32_t kServiceClock = 150;
inline constexpr int32_t kFaultCount = 152;
inline constexpr int32_t kAsaVendorId = 160;
inline constexpr int32_t kAsaSerialNumber = 161;
// services
namespace svc {
inline constexpr int32_t kSavePowerUpValues = device::kSavePowerUpValues;
inline constexpr int32_t kReset = 130;
inline constexpr int32_t kFactoryReset = 131;
inline constexpr int32_t kClearFaults = 134;
// Two drive commands the object lists but never enables.
inline constexpr int32_t kReservedA = 135;
inline constexpr int32_t kFaultLogEntry = 136;
inline constexpr int32_t kReservedB = 137;
} // namespace svc
inline constexpr int kFaultLogEntries = 32;
} // namespace drive

namespace program {
inline constexpr int32_t kState = 128;
inline constexpr int32_t kFault = 129;
inline constexpr int32_t kPath = 130;
namespace svc {
inline constexpr int32_t kRun = 128;
inline constexpr int32_t kStop = 129;
inline constexpr int32_t kKill = 130;
} // namespace svc
} // namespace program

// global variable (array)
namespace variable {
inline constexpr int32_t kElement = 1; // every element's id; stored as kElement * 65536 + index
inline constexpr int32_t kType = 128;
inline constexpr int32_t kSize = 129;
inline constexpr int32_t kLongType = 1;
inline constexpr int32_t kFloatType = 2;
namespace svc {
inline constexpr int32_t kAllocate = 128;
inline constexpr int32_t kReadElement = 130;
inline constexpr int32_t kWriteElement = 131;
} // namespace svc
} // namespace variable

// ---- Firmware: the flash of a drive, reached through the drive class (kDriveType), instance 1,
// whether the main firmware or only the boot code runs.
namespace flash {
inline constexpr int32_t kInstance = 1;
// What the information query (the generic get, service 3) reads, besides the firmware version
// (drive::kFirmwareVersion: minor in byte 1, major in byte 2) and the object's version, which the
// boot code answers with its own version.
inline constexpr int32_t kStatus = drive::kState; // 1 while the main firmware runs outside upgrade mode
inline constexpr int32_t kChecksum = 130;         // running sum of the words written
inline constexpr int32_t kQuery = 3;
// Erase and write services of older boot code, and of boot code from kNewServicesBoot on.
inline constexpr int32_t kEraseOld = 132;
inline constexpr int32_t kWriteOld = 133;
inline constexpr int32_t kEraseNew = 144;
inline constexpr int32_t kWriteNew = 145;
inline constexpr uint8_t kNewServicesBoot = 8;
// The drive's reset services, sent without waiting for a reply: the first leaves upgrade mode (the
// drive restarts), the second enters it.
inline constexpr int32_t kRestart = drive::svc::kReset;
inline constexpr int32_t kUpgradeMode = drive::svc::kFactoryReset;
// Flash states.
inline constexpr int32_t kReady = 0;
inline constexpr int32_t kNotInUpgradeMode = 1;
inline constexpr int32_t kBusy = 2;
inline constexpr int32_t kLocked = 3;
inline constexpr int32_t kFailed = 4;
// First word address of each flash block; block 0 holds the boot code.
inline constexpr uint32_t kBlockStarts[] = {0x0, 0x2000, 0x3000, 0x4000, 0x10000, 0x20000, 0x30000};
// Where a firmware image's checksum word goes.
inline constexpr uint32_t kChecksumAddress = 0x1FFFF;
// The drive settings tell the series from this version of their object on.
inline constexpr uint32_t kFirstSeriesVersion = 4;
} // namespace flash

} // namespace merrix

// Program projects.
namespace project {
inline constexpr int32_t kPowerUpMode = 131;
inline constexpr int32_t kTargetFirmware = -999;
inline constexpr int32_t kCompilerVersion = -998;
inline constexpr uint32_t kCompilerFirstVersion = 2;
} // namespace project
