// The Merrix family's commands. MerrixFamily.cpp registers their menu entries with the shell; a
// command stays disabled until the family registers what runs it.
#pragma once

inline constexpr unsigned ID_INSERT_MERRIX = 32773;

namespace merrix {
// The node of a drive placeholder: its help topic.
inline constexpr unsigned long kHelpTopicBrokenDrive = 1015;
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
// The nodes of a source and of a header file.
inline constexpr unsigned long kHelpTopicSourceFile = 1037;
inline constexpr unsigned long kHelpTopicHeaderFile = 1026;
} // namespace merrix
