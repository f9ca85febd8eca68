#pragma once

#include "quorvance/stx/StxIds.h"

#include <cstdint>

// The Fenwa family's object type ids, help topics and icons; its attribute ids are the shared ones
// of quorvance/stx.
namespace fenwa {

// Object type ids.
inline constexpr int32_t kDriveType = -151;
inline constexpr int32_t kOperModeType = -150;
inline constexpr int32_t kPresetType = -149;
inline constexpr int32_t kAnalogInType = -148;
inline constexpr int32_t kFollowerType = -147;
inline constexpr int32_t kDigInType = -146;
inline constexpr int32_t kDigOutType = -145;
inline constexpr int32_t kScopeType = -144;
inline constexpr int32_t kMotorType = -143;
inline constexpr int32_t kEncoderType = -142;
inline constexpr int32_t kTuningType = -141;
inline constexpr int32_t kAnalogOutType = -140;
inline constexpr int32_t kFaultsType = -139;
inline constexpr int32_t kServiceInfoType = -138;
inline constexpr int32_t kBrokenDriveType = -137;

// Help topics of the service information node and of its windows.
inline constexpr unsigned long kHelpTopicServiceInfo = 1168;
inline constexpr unsigned long kHelpTopicServiceInfoProps = 1169;

// The attribute ids are the Stx bases' (the two families number their parameters alike).
using stx::Id;
namespace cls = stx::cls;
namespace attr = stx::attr;

// The encoder node's icon (the icon set's picture 19724) and help topics, and its "Program Encoder"
// window's help topic.
inline constexpr unsigned short kEncoderIcon = 19724;
inline constexpr unsigned long kEncoderHelpTopic = 1153;
inline constexpr unsigned long kEncoderPropsHelpTopic = 1154;
inline constexpr unsigned long kProgramEncoderHelpTopic = 1174;

// Help topics of the nodes, their property sheets and their windows.
inline constexpr unsigned long kHelpNodeDrive = 1143;
inline constexpr unsigned long kHelpPropsDrive = 1175;
inline constexpr unsigned long kHelpNodeAnalog = 1144;
inline constexpr unsigned long kHelpPropsAnalog = 1145;
inline constexpr unsigned long kHelpNodeAnalogOutputs = 1146;
inline constexpr unsigned long kHelpPropsAnalogOutputs = 1147;
inline constexpr unsigned long kHelpNodeBroken = 1148;
inline constexpr unsigned long kHelpNodeDigitalInputs = 1149;
inline constexpr unsigned long kHelpPropsDigitalInputs = 1150;
inline constexpr unsigned long kHelpNodeDigitalOutputs = 1151;
inline constexpr unsigned long kHelpPropsDigitalOutputs = 1152;
inline constexpr unsigned long kHelpNodeFaults = 1155;
inline constexpr unsigned long kHelpPropsFaults = 1156;
inline constexpr unsigned long kHelpNodeFollower = 1157;
inline constexpr unsigned long kHelpPropsFollower = 1158;
inline constexpr unsigned long kHelpNodeMotor = 1159;
inline constexpr unsigned long kHelpPropsMotor = 1160;
inline constexpr unsigned long kHelpViewDriveReport = 1161;
inline constexpr unsigned long kHelpNodeOperationModes = 1163;
inline constexpr unsigned long kHelpNodePreset = 1164;
inline constexpr unsigned long kHelpPropsPreset = 1165;
inline constexpr unsigned long kHelpNodeOscilloscope = 1166;
inline constexpr unsigned long kHelpPropsOscilloscope = 1167;
inline constexpr unsigned long kHelpNodeTuning = 1170;
inline constexpr unsigned long kHelpPropsTuning = 1171;
inline constexpr unsigned long kHelpViewFaultHistory = 1172;
inline constexpr unsigned long kHelpViewFaultDetail = 1173;

} // namespace fenwa
