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
