/*
 * Ties the menu ids of the analog offset commands to entries in a block's command list. One table
 * serves both uses: AnalogOffsetCommands lends it out for reading, and RunAnalogOffsetCommand
 * looks an id up in it and runs what it finds.
 */
#include "quorvance/fenwa/StxAnalogCommands.h"

#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRObject.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/tarvik/TarvikCommands.h"

namespace stx {

namespace {

// The last two columns are positions in the block's command list, so they must follow its order;
// -1 means no second command. Increase Velocity Input Offset, for example, runs entry 2 and then
// entry 6.
constexpr AnalogOffsetCommand kOffsetCommands[] = {
    {ID_REMOVE_VELOCITY_OFFSET, "Remove Velocity Input Offset", "Remove Velocity Input Offset", 0, -1},
    {ID_REMOVE_CURRENT_OFFSET, "Remove Current Input Offset", "Remove Current Input Offset", 1, -1},
    {ID_INCREASE_VELOCITY_OFFSET, "Increase Velocity Input Offset", "Increase Velocity Command Offset", 2, 6},
    {ID_DECREASE_VELOCITY_OFFSET, "Decrease Velocity Input Offset", "Decrease Velocity Command Offset", 3, 6},
    {ID_INCREASE_CURRENT_OFFSET, "Increase Current Input Offset", "Increase Current Command Offset", 4, 7},
    {ID_DECREASE_CURRENT_OFFSET, "Decrease Current Input Offset", "Decrease Current Command Offset", 5, 7},
};

} // namespace

// The span views a table with static lifetime, so callers may keep it.
std::span<const AnalogOffsetCommand> AnalogOffsetCommands() {
    return kOffsetCommands;
}

// The result says whether the id belongs to this table, not whether a command ran: a null block
// still gives true.
bool RunAnalogOffsetCommand(ZRObject* block, unsigned id) {
    for (const AnalogOffsetCommand& command : kOffsetCommands) {
        if (command.id != id)
            continue;
        if (!block)
            return true;
        const ZRObject::CommandList& list = block->GetCommands();
        // The order matters where there are two: the first has been executed before the second.
        // Positions outside the list are passed over.
        for (int index : {command.first, command.second})
            if (index >= 0 && static_cast<size_t>(index) < list.size())
                list[static_cast<size_t>(index)]->Execute(true);
        return true;
    }
    return false;
}

} // namespace stx
