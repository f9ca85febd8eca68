#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

// One ready-made C fragment of the motion library: its name in the list, the text pasted into the
// program and its help.
struct ZRMotionCmd {
    std::string name;
    std::string text;
    std::string help;
};

struct ZRMotionCmdGroup {
    std::string name;
    std::vector<std::unique_ptr<ZRMotionCmd>> commands;
};

using ZRMotionCmdGroups = std::vector<std::unique_ptr<ZRMotionCmdGroup>>;

// Reads the motion library ("MotionCmds.dat": groups of commands, each with its text and help). A
// format error stops the reading with its message; what was read before it stays. A command
// without help is kept, with a message. Answers the messages in the order they came.
std::vector<std::string> ReadMotionCmds(std::istream& in, ZRMotionCmdGroups& groups);
// The file by its path; a file that cannot be opened or is empty gives the one message.
std::vector<std::string> ReadMotionCmdsFile(const std::string& path, ZRMotionCmdGroups& groups);
