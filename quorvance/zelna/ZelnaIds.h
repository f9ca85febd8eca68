#pragma once

#include "quorvance/stx/StxIds.h"

#include <cstdint>

// The Zelna family's object type ids and the attribute ids its rules use. Attribute ids are
// class << 16 | parameter number; the blocks Zelna shares with Fenwa keep the shared ids
// (quorvance/stx/StxIds.h).
namespace zelna {

// Object type ids.
inline constexpr int32_t kDriveType = -136;
inline constexpr int32_t kOperModeType = -135;
inline constexpr int32_t kPresetType = -134;
inline constexpr int32_t kAnalogInType = -133;
inline constexpr int32_t kFollowerType = -132;
inline constexpr int32_t kIndexType = -131;
inline constexpr int32_t kDigInType = -130;
inline constexpr int32_t kDigOutType = -129;
inline constexpr int32_t kScopeType = -128;
inline constexpr int32_t kMotorType = -127;
inline constexpr int32_t kEncoderType = -126;
inline constexpr int32_t kTuningType = -125;
inline constexpr int32_t kAnalogOutType = -124;
inline constexpr int32_t kFaultsType = -123;
inline constexpr int32_t kServiceInfoType = -122;
inline constexpr int32_t kBrokenDriveType = -121;
inline constexpr int32_t kHomingType = -120;

// The tuning block's parameters (class 0); kIntegratorMode and kGain are with the other ids below.
namespace attr {
inline constexpr int32_t kOnlineTuning = 3;
inline constexpr int32_t kResponseLevel = 100;
inline constexpr int32_t kSystemGain = 101;
inline constexpr int32_t kTuningP = 102;
inline constexpr int32_t kIntegratorGain = 103;
inline constexpr int32_t kTuningD = 104;
inline constexpr int32_t kErrorFilter = 105;
inline constexpr int32_t kTuningKp = 106;
inline constexpr int32_t kCurrentLowPass = 107;
inline constexpr int32_t kVelocityLowPass = 108;
inline constexpr int32_t kPositionLowPass = 109;
inline constexpr int32_t kResonantFilter1 = 110;
inline constexpr int32_t kResonantWidth1 = 111;
inline constexpr int32_t kResonantFilter2 = 112;
inline constexpr int32_t kResonantWidth2 = 113;
inline constexpr int32_t kResonantDepth2 = 114;
inline constexpr int32_t kKff = 115;
inline constexpr int32_t kKffLowPass = 116;
inline constexpr int32_t kIGainDisableThreshold = 118;
inline constexpr int32_t kHighErrorOutputOffset = 119;
inline constexpr int32_t kHighErrorOutputThreshold = 120;
inline constexpr int32_t kOvsMode = 122;
inline constexpr int32_t kVelocityRegulatorConfig = 123;
inline constexpr int32_t kGainSwitchDelay = 124;
inline constexpr int32_t kGainSwitchLevel = 125;
inline constexpr int32_t kGainSwitchHysteresis = 126;
inline constexpr int32_t kPositionGainSwitchTime = 127;
// The 2nd, 3rd and 4th gain sets start here, five apart: P, Integrator Gain, Kp, IReg low pass,
// VReg low pass.
inline constexpr int32_t kGainSet2 = 128;
inline constexpr int32_t kGainSet3 = 133;
inline constexpr int32_t kGainSet4 = 138;
} // namespace attr

// Attribute ids.
namespace attr {
using stx::attr::kNone;
using stx::attr::kOperationModes;
inline constexpr int32_t kKvzMotorModel = 1;
inline constexpr int32_t kIntegratorMode = 117;
inline constexpr int32_t kGain = 121;
using stx::attr::kVelocityLimitMode;
inline constexpr int32_t kAqbSwap = 307;
inline constexpr int32_t kAnalogOutSignal1 = 513;
inline constexpr int32_t kAnalogOutSignal2 = 514;
inline constexpr int32_t kAnalogOutScale1 = 515;
inline constexpr int32_t kAnalogOutScale2 = 516;
inline constexpr int32_t kDynamicBrakeCircuitProtection = 605;
using stx::attr::kDriveModel;
inline constexpr int32_t kProductCode = 702;
using stx::attr::kDisplayedUnits;
using stx::attr::kMotorModel;
// Status-bit words.
inline constexpr int32_t kInputStatus = 0x40019;  // current limits, preset selects, ...
inline constexpr int32_t kOutputStatus = 0x4001A; // brake state, limited, near window, ...
inline constexpr int32_t kIndexInputs = 0x4001D;  // home sensor, start, stop, index selects
inline constexpr int32_t kMotionStatus = 0x4001E; // in motion, in dwell, axis homed, ...
inline constexpr int32_t kAutoStartIndexing = 0x60000;
inline constexpr int32_t kEnableSoftwareLimits = 0x60004;
inline constexpr int32_t kHomingTypeSelection = 0x60064;
inline constexpr int32_t kAutoStartHomingOnEnable = 0x60065;
inline constexpr int32_t kHomeSensorPolarity = 0x6006A;
} // namespace attr

// The drive's own parameters where they differ from the Fenwa drive's.
namespace attr {
inline constexpr int32_t kDriveAddress = 7;
inline constexpr int32_t kSavePowerup = 0x50007;
inline constexpr int32_t kAuxiliaryFunctions1 = 5;
inline constexpr int32_t kAuxiliaryFunctions2 = 6;
inline constexpr int32_t kSerialPortCfg = 9;
inline constexpr int32_t kIoControlAuthority = 32;
inline constexpr int32_t kAcceleration = 202;
inline constexpr int32_t kDeceleration = 203;
inline constexpr int32_t kNearPositionSize = 502;
inline constexpr int32_t kSpeedWindow = 503;
inline constexpr int32_t kUpToSpeed = 504;
inline constexpr int32_t kZeroClamp = 505;
inline constexpr int32_t kDisableDelay = 507;
inline constexpr int32_t kBrakingApplicationSpeed = 509;
inline constexpr int32_t kPositiveDecelDistance = 0x60002;
inline constexpr int32_t kNegativeDecelDistance = 0x60003;
inline constexpr int32_t kPositiveSoftwareLimit = 0x60005;
inline constexpr int32_t kNegativeSoftwareLimit = 0x60006;
} // namespace attr

// The faults, service-information and scope blocks.
namespace attr {
inline constexpr int32_t kFollowingErrorLimit = 510;
inline constexpr int32_t kAcLineLossFaultDelay = 512;
} // namespace attr

// The indexing block: the abort deceleration and the first of each per-index parameter (class 6;
// index i is the first + i).
namespace attr {
inline constexpr int kIndexCount = 64;
inline constexpr int32_t kAbortIndexDecel = 0x60001;
inline constexpr int32_t kIndexOptions = 0x60000 | 200;
inline constexpr int32_t kIndexDistance = 0x60000 | 400;
inline constexpr int32_t kIndexDwell = 0x60000 | 700;
inline constexpr int32_t kIndexVelocity = 0x60000 | 800;
inline constexpr int32_t kIndexAcceleration = 0x60000 | 1000;
inline constexpr int32_t kIndexDeceleration = 0x60000 | 1100;
inline constexpr int32_t kNextIndex = 0x60000 | 1200;
} // namespace attr

// Help topics of the nodes, their property sheets and their windows.
inline constexpr unsigned long kHelpNodeDrive = 1177;
inline constexpr unsigned long kHelpPropsDrive = 1211;
inline constexpr unsigned long kHelpNodeAnalog = 1178;
inline constexpr unsigned long kHelpPropsAnalog = 1179;
inline constexpr unsigned long kHelpNodeAnalogOutputs = 1180;
inline constexpr unsigned long kHelpPropsAnalogOutputs = 1181;
inline constexpr unsigned long kHelpNodeDigitalInputs = 1183;
inline constexpr unsigned long kHelpPropsDigitalInputs = 1184;
inline constexpr unsigned long kHelpNodeDigitalOutputs = 1185;
inline constexpr unsigned long kHelpPropsDigitalOutputs = 1186;
inline constexpr unsigned long kHelpNodeEncoders = 1187;
inline constexpr unsigned long kHelpPropsEncoders = 1188;
inline constexpr unsigned long kHelpNodeFaults = 1189;
inline constexpr unsigned long kHelpPropsFaults = 1190;
inline constexpr unsigned long kHelpNodeFollower = 1191;
inline constexpr unsigned long kHelpPropsFollower = 1192;
inline constexpr unsigned long kHelpNodeMotor = 1193;
inline constexpr unsigned long kHelpPropsMotor = 1194;
inline constexpr unsigned long kHelpViewDriveReport = 1195;
inline constexpr unsigned long kHelpNodeOperationModes = 1197;
inline constexpr unsigned long kHelpNodePreset = 1198;
inline constexpr unsigned long kHelpPropsPreset = 1199;
inline constexpr unsigned long kHelpNodeIndexing = 1200;
inline constexpr unsigned long kHelpPropsIndexing = 1201;
inline constexpr unsigned long kHelpNodeOscilloscope = 1202;
inline constexpr unsigned long kHelpPropsOscilloscope = 1203;
inline constexpr unsigned long kHelpNodeServiceInfo = 1204;
inline constexpr unsigned long kHelpPropsServiceInfo = 1205;
inline constexpr unsigned long kHelpNodeTuning = 1206;
inline constexpr unsigned long kHelpPropsTuning = 1207;
inline constexpr unsigned long kHelpViewFaultHistory = 1208;
inline constexpr unsigned long kHelpViewFaultDetail = 1209;
inline constexpr unsigned long kHelpViewProgramEncoder = 1210;
inline constexpr unsigned long kHelpNodeHoming = 1213;
inline constexpr unsigned long kHelpPropsHoming = 1214;
inline constexpr unsigned long kHelpViewIndexingPanel = 1216;

} // namespace zelna

// Attribute classes: what a storage call means on the wire (numbers in decimal).
namespace zelna::cls {
inline constexpr uint16_t kParameter = 0;      // "SET" / "CHP"
inline constexpr uint16_t kStatus = 1;         // "STS"
inline constexpr uint16_t kType = 2;           // "TYP"
inline constexpr uint16_t kVersion = 3;        // "VER"
inline constexpr uint16_t kMonitor = 4;        // "MDM"
inline constexpr uint16_t kStored = 5;         // "SET" / "STR" ... "TOK"
inline constexpr uint16_t kExtended = 6;       // "XET" / "XHP"
inline constexpr uint16_t kExtendedStored = 7; // "XET" / "XTR" ... "TOK"
} // namespace zelna::cls

// The follower's parameters (class 0).
namespace zelna::attr {
inline constexpr int32_t kGearRatioFollowerCounts = 301;
inline constexpr int32_t kGearRatioMasterCounts = 302;
inline constexpr int32_t kGearRatio2FollowerCounts = 305;
inline constexpr int32_t kGearRatio2MasterCounts = 306;
inline constexpr int32_t kDigitalFilter = 308;
} // namespace zelna::attr
