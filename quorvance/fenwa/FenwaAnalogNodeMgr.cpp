/*
 * Presents the analog input block as a tree node with a menu, a property group, status readings
 * and command rows. Initialize fills the menu from the same offset command table that
 * BuildCommandRows uses, so menu items and rows carry the same ids, and DoCommand serves both. The
 * status group mixes the block's own two readings with two that belong to the drive's tuning
 * block.
 */
#include "quorvance/fenwa/FenwaAnalogNodeMgr.h"

#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "platform/ui/Menu.h"
#include "quorvance/fenwa/FenwaAnalog.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/fenwa/FenwaTuning.h"
#include "quorvance/stx/StxAnalogCommands.h"

#include <string>
#include <vector>

namespace {

// The object's attribute with that id, or else that name, from any of its lists; null when none.
ZRAttribute* FindAttribute(ZRObject* object, int32_t id, const std::string& name) {
    // Lets Initialize pass the tuning block unchecked when there is no drive. The lists are
    // searched in the order properties, status, others, and the first match wins; the name counts
    // only when the id is kNone.
    if (!object)
        return nullptr;
    for (const ZRObject::AttributeList* list :
         {&object->GetProperties(), &object->GetStatus(), &object->GetMiscAttributes()})
        for (ZRAttribute* a : *list)
            if (id != fenwa::attr::kNone ? a->GetAttribute() == id : a->GetName() == name)
                return a;
    return nullptr;
}

} // namespace

FenwaAnalogNodeMgr::FenwaAnalogNodeMgr(FenwaAnalog* block, ZRTreeItem* item, ZRWorkspaceView* view)
    : FenwaOperModeBlockNodeMgr(block, item, view), m_pBlock(block) {}

void FenwaAnalogNodeMgr::Initialize() {
    using platform::ui::MenuItem;
    std::vector<MenuItem> commands;
    for (const stx::AnalogOffsetCommand& command : stx::AnalogOffsetCommands())
        commands.emplace_back(command.id, command.menuText);
    SetUp({IDR_FENWA_NODE_MENU, kFenwaAnalogMenu, "%s - Analog", 19724, fenwa::kHelpNodeAnalog,
           fenwa::kHelpPropsAnalog},
          MenuItem("Analog",
                   {MenuItem(ID_PROPERTIES, "Properties..."), MenuItem("Commands", std::move(commands))}));
    // The menu is set up even without a block; the property and status groups then stay empty.
    if (!m_pBlock)
        return;
    m_Properties.SetName("Analog");
    // The block lists the four settings in the group's order, after its name.
    for (ZRAttribute* setting : m_pBlock->GetProperties())
        if (setting != &m_pBlock->GetName())
            m_Properties.AddProperty(setting);
    FenwaDrive* drive = DriveOf(m_pBlock);
    // Found by name below, so renaming these two tuning attributes would silently drop them from
    // the status group.
    ZRObject* tuning = drive ? drive->GetTuning() : nullptr;
    // The two readings are in none of the block's lists.
    for (ZRAttribute* reading : {static_cast<ZRAttribute*>(m_pBlock->GetAnalogCommandVelocity()),
                                 static_cast<ZRAttribute*>(m_pBlock->GetAnalogCommandCurrent()),
                                 FindAttribute(tuning, fenwa::attr::kNone, "Command Velocity"),
                                 FindAttribute(tuning, fenwa::attr::kNone, "Command Current")})
        if (reading)
            m_Statuses.AddProperty(reading);
}

void FenwaAnalogNodeMgr::BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    for (const stx::AnalogOffsetCommand& command : stx::AnalogOffsetCommands())
        rows.push_back(std::make_unique<ZRCommandRow>(command.rowText, command.id, this));
    // The base class adds its rows last, which keeps the offset commands at the top.
    FenwaOperModeBlockNodeMgr::BuildCommandRows(rows);
}

const platform::ui::CommandTable* FenwaAnalogNodeMgr::Commands() const {
    // Takes the address of a table returned by reference, so that table has to outlive this call.
    return &stx::AnalogNodeCommands(TailCommands());
}

void FenwaAnalogNodeMgr::DoCommand(unsigned int id) {
    // Only ids that are not offset commands reach the base class.
    if (!stx::RunAnalogOffsetCommand(m_pBlock, id))
        FenwaOperModeBlockNodeMgr::DoCommand(id);
}
