/*
 * Builds the tree node of an analog block: its menu, its property and status grids and its command
 * rows. Initialize fills the menu and both grids from the block and from the drive's tuning
 * object. Menu and command rows take the same leading part of the shared offset command list, so
 * they offer the same entries. A chosen command is tried as an offset command first and goes to
 * the base node when it isn't one.
 */
#include "quorvance/zelna/ZelnaAnalogNodeMgr.h"

#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "platform/ui/Menu.h"
#include "quorvance/stx/StxAnalogCommands.h"
#include "quorvance/zelna/ZelnaAnalog.h"
#include "quorvance/zelna/ZelnaBlockSetup.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "quorvance/zelna/ZelnaIds.h"
#include "quorvance/zelna/ZelnaTuning.h"

#include <string>
#include <vector>

namespace {

// The node offers the two offset removals only.
constexpr size_t kOffered = 2;

// The object's attribute of the name, from any of its lists; null when none.
ZRAttribute* ZelnaAnalogNodeMgrNamed(ZRObject* object, const std::string& name) {
    // A null object is accepted so that the caller can pass on a missing tuning object unchecked.
    // Properties are searched before status and miscellaneous attributes, and the first exact
    // match wins.
    if (!object)
        return nullptr;
    for (const ZRObject::AttributeList* list :
         {&object->GetProperties(), &object->GetStatus(), &object->GetMiscAttributes()})
        for (ZRAttribute* a : *list)
            if (a->GetName() == name)
                return a;
    return nullptr;
}

} // namespace

// The kind is dereferenced unchecked here and in Initialize, so KindOf must have an entry for the
// analog type.
ZelnaAnalogNodeMgr::ZelnaAnalogNodeMgr(ZRObject* block, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZelnaBlockNodeMgr(block, item, view, *KindOf(zelna::kAnalogInType)) {}

std::unique_ptr<ZRNodeMgr> ZelnaAnalogNodeMgr::Make(ZRObject* object, ZRTreeItem* item,
                                                    ZRWorkspaceView* view) {
    // The class is compared before anything is built, so a caller can offer any object and take
    // null as "not mine".
    if (!object || object->GetClass() != zelna::kAnalogInType)
        return nullptr;
    return std::make_unique<ZelnaAnalogNodeMgr>(object, item, view);
}

void ZelnaAnalogNodeMgr::Initialize() {
    using platform::ui::MenuItem;
    const Kind& kind = *KindOf(zelna::kAnalogInType);
    std::vector<MenuItem> commands;
    for (const stx::AnalogOffsetCommand& command : stx::AnalogOffsetCommands().first(kOffered))
        commands.emplace_back(command.id, command.menuText);
    SetUp({kind.menuId, kind.position, kind.titleFormat, kind.icon, kind.helpTopic, kind.propsHelpTopic},
          MenuItem(kind.popup,
                   {MenuItem(ID_PROPERTIES, "Properties..."), MenuItem("Commands", std::move(commands))}));
    // With a model of another type the node keeps its menu, but both grids stay without the
    // entries below.
    auto* block = dynamic_cast<ZelnaAnalog*>(GetModel());
    if (!block)
        return;
    m_Properties.SetName(kind.label);
    // The block's name is itself among its properties and is left out of the grid.
    for (ZRAttribute* setting : block->GetProperties())
        if (setting != &block->GetName())
            m_Properties.AddProperty(setting);
    ZelnaDrive* drive = zelna::DriveOf(block);
    // Without a drive or a tuning object the two tuning readings come back null and are skipped,
    // while the block's own two are still shown.
    ZRObject* tuning = drive ? drive->GetTuning() : nullptr;
    for (ZRAttribute* reading : {block->GetVelocityCommand(), block->GetCurrentCommand(),
                                 ZelnaAnalogNodeMgrNamed(tuning, "Command Velocity"),
                                 ZelnaAnalogNodeMgrNamed(tuning, "Command Current")})
        if (reading)
            m_Statuses.AddProperty(reading);
}

void ZelnaAnalogNodeMgr::BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    // These rows go in before the base class adds its own, which puts the offset removals ahead of
    // them.
    for (const stx::AnalogOffsetCommand& command : stx::AnalogOffsetCommands().first(kOffered))
        rows.push_back(std::make_unique<ZRCommandRow>(command.rowText, command.id, this));
    ZelnaBlockNodeMgr::BuildCommandRows(rows);
}

const platform::ui::CommandTable* ZelnaAnalogNodeMgr::Commands() const {
    return &stx::AnalogNodeCommands(TailCommands());
}

void ZelnaAnalogNodeMgr::DoCommand(unsigned int id) {
    // The id isn't checked against kOffered, so offset commands missing from the menu are still
    // run here.
    if (!stx::RunAnalogOffsetCommand(GetModel(), id))
        ZelnaBlockNodeMgr::DoCommand(id);
}
