// The Merrix family's commands. MerrixFamily.cpp registers their menu entries with the shell; a
// command stays disabled until the family registers what runs it.
#pragma once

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
} // namespace merrix
// Programs in the drive: the program and programs-folder nodes' help topics.
namespace merrix {
inline constexpr unsigned long kHelpTopicProgram = 1032;
inline constexpr unsigned long kHelpTopicPrograms = 1033;
inline constexpr unsigned long kHelpTopicProgramProperties = 1056;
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
