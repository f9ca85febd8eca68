// The Merrix family's commands. MerrixFamily.cpp registers their menu entries with the shell; a
// command stays disabled until the family registers what runs it.
#pragma once

#include "quorvance/shell/ZRDriveNodeCommands.h"

inline constexpr unsigned ID_INSERT_MERRIX = 32773;

// ---- The drive node
// Its sub-menu of the on-line root's menu resource (online::kRootMenu), and its help topics.
inline constexpr int kMerrixDriveSubMenu = 1;
inline constexpr unsigned long kHelpTopicMerrixDrive = 1017;
inline constexpr unsigned long kHelpTopicMerrixDriveProps = 1044;
// The drive commands of its menu and its command rows; the others are the shared drive-node ids.
inline constexpr unsigned ID_SAVE_POWER_UP_VALUES = 32854;
inline constexpr unsigned ID_MERRIX_FACTORY_RESET = 32936;
inline constexpr unsigned ID_ENABLE_POSITION_LIMITS = 32926;
inline constexpr unsigned ID_DISABLE_POSITION_LIMITS = 32927;
inline constexpr unsigned ID_RESET_POSITION_LIMITS = 32902;
inline constexpr unsigned ID_MERRIX_DRIVERS = 32903;

namespace merrix {
// The node of a drive placeholder: its help topic.
inline constexpr unsigned long kHelpTopicBrokenDrive = 1015;
} // namespace merrix

// Program projects: the project node's commands and help topics.
inline constexpr unsigned ID_INSERT_SOURCE_FILE = 32775;
inline constexpr unsigned ID_INSERT_HEADER_FILE = 32776;
namespace merrix {
inline constexpr unsigned long kHelpTopicProject = 1034;
inline constexpr unsigned long kHelpTopicProjectProperties = 1057;
} // namespace merrix

// The drive archive's nodes: their help topics (an archived file's are a project file's, below).
namespace merrix {
inline constexpr unsigned long kHelpTopicArchives = 1014;
} // namespace merrix

// The program editor's commands, and the source file node's "Edit...".
inline constexpr unsigned ID_EDIT_FILE = 32820;
inline constexpr unsigned ID_EDIT_CORRESPONDING = 32938;
inline constexpr unsigned ID_GO_TO_LINE = 32939;
inline constexpr unsigned ID_SHOW_LINE_NUMBERS = 32944;

namespace merrix {
// The program editor's help topics: a source file's and any other file's.
inline constexpr unsigned long kHelpTopicSourceEditor = 1010;
inline constexpr unsigned long kHelpTopicHeaderEditor = 1009;
// The nodes of a source and of a header file, in a project or in a drive's archive.
inline constexpr unsigned long kHelpTopicSourceFile = 1037;
inline constexpr unsigned long kHelpTopicHeaderFile = 1026;
} // namespace merrix

// The drive's "Files" folder and its generic files: their commands and help topics.
inline constexpr unsigned ID_EXPORT_GENERIC_FILE = 32898;
inline constexpr unsigned ID_ADD_NEW_FILE = 32899;
namespace merrix {
inline constexpr unsigned long kHelpTopicGenericFolder = 1123;
inline constexpr unsigned long kHelpTopicGenericFile = 1124;
} // namespace merrix
// The name dialogs of a source and of a header file.
namespace merrix {
inline constexpr unsigned long kHelpTopicSourceFileProps = 1059;
inline constexpr unsigned long kHelpTopicHeaderFileProps = 1052;
// The question for a shorter name when a file brought into a drive has a name too long for it.
inline constexpr unsigned long kHelpTopicFileName = 1132;
} // namespace merrix
// Programs in the drive: the program and programs-folder nodes' help topics.
namespace merrix {
inline constexpr unsigned long kHelpTopicProgram = 1032;
inline constexpr unsigned long kHelpTopicPrograms = 1033;
inline constexpr unsigned long kHelpTopicProgramProperties = 1056;
} // namespace merrix

// The motion folder and its jog, move and gear nodes: their sub-menus of the on-line menu resource,
// commands and help topics. "Jog Forward", "Jog Reverse", "Test Run" and the move's "Start" are the
// shared ids of ZRDriveNodeCommands.h.
namespace merrix {
// Positions in the menu resource, a kind of their own.
enum MotionSubMenu : int { kMotionSubMenu = 2, kJogSubMenu = 8, kMoveSubMenu = 9, kGearSubMenu = 11 };
inline constexpr unsigned long kHelpTopicMotion = 1028;
inline constexpr unsigned long kHelpTopicJog = 1027;
inline constexpr unsigned long kHelpTopicJogProperties = 1053;
inline constexpr unsigned long kHelpTopicMove = 1030;
inline constexpr unsigned long kHelpTopicMoveProperties = 1055;
inline constexpr unsigned long kHelpTopicGear = 1024;
inline constexpr unsigned long kHelpTopicGearProperties = 1050;
} // namespace merrix
inline constexpr unsigned ID_MERRIX_JOG_FORWARD = ID_JOG_FORWARD;
inline constexpr unsigned ID_MERRIX_JOG_REVERSE = ID_JOG_REVERSE;
inline constexpr unsigned ID_MERRIX_JOG_TEST_RUN = ID_TEST_RUN; // listed, served by no Merrix node
inline constexpr unsigned ID_MERRIX_JOG_STOP = 32814;
inline constexpr unsigned ID_MERRIX_JOG_ABORT = 32815;
inline constexpr unsigned ID_MERRIX_MOVE_START = ID_BLOCK_START;
inline constexpr unsigned ID_MERRIX_MOVE_STOP = 32797;
inline constexpr unsigned ID_MERRIX_MOVE_ABORT = 32798;
inline constexpr unsigned ID_MERRIX_MOVE_RESET = 32799;
inline constexpr unsigned ID_MERRIX_GEAR_ENABLE = 32816;
inline constexpr unsigned ID_MERRIX_GEAR_DISABLE = 32817;

// The I/O, encoder, faults and DeviceNet nodes: their sub-menus of the on-line menu resource
// (online::kRootMenu), the output toggles and help topics. "Turn All On/Off", "Fault History..." and
// "Clear Faults" are the shared drive-node ids.
inline constexpr unsigned ID_MERRIX_TOGGLE_OUTPUT_1 = 32800; // output k + 1 is this + k
inline constexpr unsigned ID_MERRIX_TOGGLE_OUTPUT_8 = 32807;
namespace merrix {
// Positions in the menu resource, a kind of their own.
enum IoSubMenu : int {
    kDigInSubMenu = 3,
    kDigOutSubMenu = 4,
    kAnaInSubMenu = 5,
    kAnaOutSubMenu = 6,
    kEncoderSubMenu = 12,
    kFaultsSubMenu = 27,
    kDeviceNetSubMenu = 30,
};
inline constexpr unsigned long kHelpTopicDigIn = 1021;
inline constexpr unsigned long kHelpTopicDigInProps = 1047;
inline constexpr unsigned long kHelpTopicDigOut = 1022;
inline constexpr unsigned long kHelpTopicDigOutProps = 1048;
inline constexpr unsigned long kHelpTopicAnaIn = 1011;
inline constexpr unsigned long kHelpTopicAnaInProps = 1040;
inline constexpr unsigned long kHelpTopicAnaOut = 1012;
inline constexpr unsigned long kHelpTopicAnaOutProps = 1041;
inline constexpr unsigned long kHelpTopicEncoders = 1023;
inline constexpr unsigned long kHelpTopicEncodersProps = 1049;
inline constexpr unsigned long kHelpTopicFaults = 1115;
inline constexpr unsigned long kHelpTopicFaultsProps = 1116;
inline constexpr unsigned long kHelpTopicDeviceNet = 1138;
inline constexpr unsigned long kHelpTopicDeviceNetProps = 1137;
} // namespace merrix

// The oscilloscope and service-information nodes: their sub-menus of the on-line root's menu
// resource, help topics and commands ("Reset Fault History" is the shell's ID_RESET_FAULT_HISTORY).
namespace merrix {
enum ScopeSubMenu : int { kScopeSubMenu = 24, kServiceInfoSubMenu = 28 };
inline constexpr unsigned long kHelpTopicScope = 1140;
inline constexpr unsigned long kHelpTopicScopeProps = 1139;
inline constexpr unsigned long kHelpTopicServiceInfo = 1117;
inline constexpr unsigned long kHelpTopicServiceInfoProps = 1118;
} // namespace merrix
inline constexpr unsigned ID_MERRIX_RESET_SERVICE_CLOCK = ID_RESET_SERVICE_CLOCK;
inline constexpr unsigned ID_MERRIX_EDIT_SERVICE_INFO = ID_EDIT_SERVICE_INFO;
inline constexpr unsigned ID_MERRIX_APPLY_SERVICE_INFO = ID_APPLY_SERVICE_INFO;
inline constexpr unsigned ID_MERRIX_RESET_PEAK_LOADS = 32930;
// The cam object's node and its cam file nodes: their commands and help topics.
inline constexpr unsigned ID_INSERT_CAM_TABLE = 32908;
inline constexpr unsigned ID_ENABLE_CAM = 32909;
inline constexpr unsigned ID_DISABLE_CAM = 32910;
inline constexpr unsigned ID_LOAD_CAM_TABLE = 32911;
inline constexpr unsigned ID_UNLOAD_CAM_TABLE = 32912;
inline constexpr unsigned ID_IMPORT_CAM_FILE = 32913;
inline constexpr unsigned ID_EXPORT_CAM_FILE = 32915;
inline constexpr unsigned ID_IMPORT_CSV_FILE = 32920;
inline constexpr unsigned ID_LOAD_IN_MEMORY = 32921;
namespace merrix {
inline constexpr unsigned long kHelpTopicCam = 1016;
inline constexpr unsigned long kHelpTopicCamProps = 1043;
inline constexpr unsigned long kHelpTopicCamFile = 1120;
inline constexpr unsigned long kHelpTopicCamFileProps = 1121;
} // namespace merrix
// The global variables: the list node's and a variable node's commands and help topics.
inline constexpr unsigned ID_INSERT_VARIABLE = 32777;
inline constexpr unsigned ID_SAVE_DESCRIPTIONS = 32945;
namespace merrix {
inline constexpr unsigned long kHelpTopicVariables = 1025;
inline constexpr unsigned long kHelpTopicVariable = 1061;
inline constexpr unsigned long kHelpTopicVariableProperties = 1051;
// The log window of an imported ".qps" script.
inline constexpr unsigned long kHelpTopicScriptConversion = 1141;
} // namespace merrix
// The cam editor: the position chart's context menu, the form's controls and the charts' timer.
inline constexpr unsigned ID_CAM_ADD_POINT = 32916;
inline constexpr unsigned ID_CAM_DELETE_POINT = 32917;
inline constexpr unsigned ID_CAM_DWELL_SEGMENT = 32918;
inline constexpr unsigned ID_CAM_CONSTANT_VELOCITY = 32919;
namespace merrix {
inline constexpr unsigned kCamChartMenu = 281; // its sub-menu 0
inline constexpr int IDC_CAM_LINEAR = 1066;
inline constexpr int IDC_CAM_POLYNOMIAL = 1067;
inline constexpr int IDC_CAM_LENGTH = 1068;
inline constexpr int IDC_CAM_POSITION_SCALE = 1069;
inline constexpr int IDC_CAM_SAVE = 1070;
inline constexpr int IDC_CAM_NAME = 1073;
inline constexpr int kCamChartTimer = 3860;
inline constexpr unsigned kCamChartTimerMs = 1500;
} // namespace merrix
// The "Tuning" node (the axis) and the "Motor" node: their commands and help topics. "Clear
// Faults", "Start Autotune" and "Refresh Data" are the shared ids.
inline constexpr unsigned ID_START_POSITION_TUNING = 32808;
inline constexpr unsigned ID_STOP_POSITION_TUNING = 32809;
inline constexpr unsigned ID_START_VELOCITY_TUNING = 32810;
inline constexpr unsigned ID_STOP_VELOCITY_TUNING = 32811;
inline constexpr unsigned ID_MERRIX_AUTOTUNING = 32942;
namespace merrix {
inline constexpr unsigned long kHelpTopicMerrixTuning = 1038;
inline constexpr unsigned long kHelpTopicMerrixTuningProps = 1060;
inline constexpr unsigned long kHelpTopicMerrixAutotuning = 1136;
inline constexpr unsigned long kHelpTopicMerrixMotor = 1029;
inline constexpr unsigned long kHelpTopicMerrixMotorProps = 1054;
} // namespace merrix
