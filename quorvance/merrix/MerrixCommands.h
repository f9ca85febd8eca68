// The Merrix family's commands. MerrixFamily.cpp registers their menu entries with the shell; a
// command stays disabled until the family registers what runs it.
#pragma once

inline constexpr unsigned ID_INSERT_MERRIX = 32773;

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

// The drive archive's nodes: their help topics.
namespace merrix {
inline constexpr unsigned long kHelpTopicArchives = 1014;
inline constexpr unsigned long kHelpTopicArchivedSource = 1037;
inline constexpr unsigned long kHelpTopicArchivedHeader = 1026;
} // namespace merrix
