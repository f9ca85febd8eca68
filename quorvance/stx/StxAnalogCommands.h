#pragma once

#include <span>

class ZRObject;

namespace platform::ui {
class CommandTable;
}

// The analog command input's drive commands (the block's command list, in this order) and the node
// commands that run them, alike for the STX families.
namespace stx {

struct AnalogCommandText {
    const char* command;
    const char* data;
};
// Remove velocity and current offset, the four offset steps, then the ends of a velocity and of a
// current trim.
inline constexpr AnalogCommandText kAnalogCommandTexts[] = {
    {"TAT", "03"}, {"TAT", "04"}, {"TMN", "02"}, {"TMN", "01"},
    {"TMN", "05"}, {"TMN", "04"}, {"TMN", "03"}, {"TMN", "06"},
};

// A node command: the block's commands it runs (by their place in its command list; a pair always
// runs in full) and its texts in the command rows and the context menu.
struct AnalogOffsetCommand {
    unsigned id;
    const char* rowText;
    const char* menuText;
    int first;
    int second; // -1: none
};
// The two offset removals first, then the four offset steps.
std::span<const AnalogOffsetCommand> AnalogOffsetCommands();

// Runs the node command on the block, each drive command with its errors shown; false for an id that
// is no offset command.
bool RunAnalogOffsetCommand(ZRObject* block, unsigned id);

// The analog node's command table: the six offset commands, run by the node's DoCommand and enabled
// while the node's block is on line, then the tail given (the same for every analog node).
const platform::ui::CommandTable& AnalogNodeCommands(const platform::ui::CommandTable& tail);

} // namespace stx
