/*
 * Maps six node commands to entries of the analog block's command list and runs them. The command
 * table passes an id to the node's DoCommand, while RunAnalogOffsetCommand looks the id up and
 * executes the matching entries on the block. The lookup depends on the block's list keeping the
 * order of kAnalogCommandTexts.
 */
#include "quorvance/stx/StxAnalogCommands.h"

#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "platform/ui/Command.h"
#include "quorvance/shell/ZRDriveNodeCommands.h"
#include "quorvance/stx/StxCommands.h"

namespace stx {

namespace {

// The table's rows are two ranges of ids.
static_assert(ID_REMOVE_CURRENT_OFFSET == ID_REMOVE_VELOCITY_OFFSET + 1);
// AnalogNodeCommands gives each range by its first and last id, so renumbering that breaks a range
// must stop the build.
static_assert(ID_DECREASE_VELOCITY_OFFSET == ID_INCREASE_VELOCITY_OFFSET + 1 &&
              ID_INCREASE_CURRENT_OFFSET == ID_INCREASE_VELOCITY_OFFSET + 2 &&
              ID_DECREASE_CURRENT_OFFSET == ID_INCREASE_VELOCITY_OFFSET + 3);

// The last two numbers are places in the block's list: increasing the velocity offset runs entry
// 2, then entry 6, which ends the velocity trim.
constexpr AnalogOffsetCommand kOffsetCommands[] = {
    {ID_REMOVE_VELOCITY_OFFSET, "Remove Velocity Input Offset", "Remove Velocity Input Offset", 0, -1},
    {ID_REMOVE_CURRENT_OFFSET, "Remove Current Input Offset", "Remove Current Input Offset", 1, -1},
    {ID_INCREASE_VELOCITY_OFFSET, "Increase Velocity Input Offset", "Increase Velocity Command Offset", 2, 6},
    {ID_DECREASE_VELOCITY_OFFSET, "Decrease Velocity Input Offset", "Decrease Velocity Command Offset", 3, 6},
    {ID_INCREASE_CURRENT_OFFSET, "Increase Current Input Offset", "Increase Current Command Offset", 4, 7},
    {ID_DECREASE_CURRENT_OFFSET, "Decrease Current Input Offset", "Decrease Current Command Offset", 5, 7},
};

} // namespace

std::span<const AnalogOffsetCommand> AnalogOffsetCommands() {
    return kOffsetCommands;
}

bool RunAnalogOffsetCommand(ZRObject* block, unsigned id) {
    for (const AnalogOffsetCommand& command : kOffsetCommands) {
        if (command.id != id)
            continue;
        // The id is known, so it counts as handled even with no block to run it on.
        if (!block)
            return true;
        const ZRObject::CommandList& list = block->GetCommands();
        for (int index : {command.first, command.second})
            if (index >= 0 && static_cast<size_t>(index) < list.size())
                list[static_cast<size_t>(index)]->Execute(true);
        return true;
    }
    return false;
}

const platform::ui::CommandTable& AnalogNodeCommands(const platform::ui::CommandTable& tail) {
    using platform::ui::CommandState;
    using platform::ui::CommandTarget;
    const auto run = [](CommandTarget& target, unsigned id) {
        if (auto* node = dynamic_cast<ZRNodeMgr*>(&target))
            node->DoCommand(id);
    };
    const auto onLine = [](CommandTarget& target, unsigned, CommandState& state) {
        auto* node = dynamic_cast<ZRNodeMgr*>(&target);
        // Without a node, model or device the command is disabled.
        ZRDevice* device = node && node->GetModel() ? node->GetModel()->GetDevice() : nullptr;
        state.enabled = device && !device->IsOffLine();
    };
    // Built once, on the first call: later calls get the same table whatever tail they pass. The
    // tail goes in by address, so it should outlive the table.
    static const platform::ui::CommandTable table(
        std::vector<platform::ui::CommandTable::Row>{
            {ID_REMOVE_VELOCITY_OFFSET, ID_REMOVE_CURRENT_OFFSET, run, onLine},
            {ID_INCREASE_VELOCITY_OFFSET, ID_DECREASE_CURRENT_OFFSET, run, onLine}},
        &tail);
    return table;
}

} // namespace stx
