/*
 * Serves as the common base of tree nodes that stand for a block of a drive. SetUp takes the menu,
 * title, icon and help from a Shape; the other methods provide the properties and an optional save
 * command. A save command of 0 switches saving off throughout: no command flag, no row and no
 * response to an id. The drive is looked up through the block's parents whenever it is needed.
 */
#include "quorvance/fenwa/StxBlockNodeMgr.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "platform/ui/Menu.h"
#include "quorvance/tarvik/TarvikNodeSupport.h"

StxBlockNodeMgr::StxBlockNodeMgr(ZRObject* block, ZRTreeItem* item, ZRWorkspaceView* view, int32_t driveType,
                                 unsigned saveCommand)
    : ZRNodeMgr(item, block, view), m_DriveType(driveType), m_SaveCommand(saveCommand) {}

// The search starts at the block itself, so a drive object finds itself. It gives null when no
// object up to the root has the class.
ZRObject* StxBlockNodeMgr::DriveObjectOf(ZRObject* block, int32_t driveType) {
    for (ZRObject* object = block; object; object = object->GetParent())
        if (object->GetClass() == driveType)
            return object;
    return nullptr;
}

void StxBlockNodeMgr::SetUp(const Shape& shape, const platform::ui::MenuItem& popup) {
    const auto position = static_cast<size_t>(shape.position);
    // Registered once for a menu and position; later nodes with the same shape share the popup
    // that is already there.
    if (!platform::ui::HasSubMenu(shape.menuId, position))
        platform::ui::RegisterSubMenu(shape.menuId, position, popup);
    SetMenu(shape.menuId, shape.position);
    ZRObject* drive = DriveObjectOf(GetModel(), m_DriveType);
    SetViewTitle(shape.titleFormat, drive ? &drive->GetName() : nullptr);
    SetIconID(shape.icon);
    SetHelpTopic(shape.helpTopic);
    SetPropsHelpTopic(shape.propsHelpTopic);
    SetHasCommands(m_SaveCommand != 0);
}

void StxBlockNodeMgr::DoCommand(unsigned int id) {
    // The first test keeps an id of 0 from matching on a node without a save command.
    if (m_SaveCommand && id == m_SaveCommand)
        SaveDriveParameters();
}

void StxBlockNodeMgr::SaveDriveParameters() {
    ZRObject* drive = DriveObjectOf(GetModel(), m_DriveType);
    ZRDevice* device = drive ? drive->GetDevice() : nullptr;
    // Without a drive, or with its device off line, the command ends silently and nothing is
    // saved.
    if (device && !device->IsOffLine())
        device->SavePowerUpValues();
}

const platform::ui::CommandTable* StxBlockNodeMgr::Commands() const {
    return &TailCommands();
}

void StxBlockNodeMgr::BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    if (m_SaveCommand)
        rows.push_back(std::make_unique<ZRCommandRow>("Save Parameters", m_SaveCommand, this));
}

ZRModelDoc* StxBlockNodeMgr::BuildPropsDoc() {
    return tarvik::NewPropsDoc();
}

void StxBlockNodeMgr::DefaultAction() {
    ShowProperties();
}
