/*
 * Provides the common behaviour of the Tarvik block nodes. A derived node passes its Shape to
 * SetUp, which registers the sub-menu if needed and sets title, icon and help topics; the
 * remaining overrides supply the standard commands, document and default action.
 */
#include "quorvance/tarvik/TarvikBlockNodeMgr.h"

#include "kitbase/model/ZRObject.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRModelDoc.h"
#include "platform/ui/Menu.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRNodeKit.h"
#include "quorvance/tarvik/TarvikBlockSetup.h"

#include <memory>

TarvikBlockNodeMgr::TarvikBlockNodeMgr(ZRObject* block, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZRNodeMgr(item, block, view) {}

void TarvikBlockNodeMgr::SetUp(const Shape& shape) {
    const auto position = static_cast<size_t>(shape.subMenu);
    // Nodes with the same position share one sub-menu: the first one registers it, and a later
    // menuText for that position has no effect. This must precede SetMenu, which uses the
    // position.
    if (!platform::ui::HasSubMenu(IDR_OFFLINE_ROOT_MENU, position))
        platform::ui::RegisterSubMenu(
            IDR_OFFLINE_ROOT_MENU, position,
            platform::ui::MenuItem(shape.menuText, {platform::ui::MenuItem(ID_PROPERTIES, "Properties...")}));
    SetMenu(IDR_OFFLINE_ROOT_MENU, shape.subMenu);
    // Searches up through the parents, so a nested block still shows its drive's name; without a
    // drive the title gets a null name.
    ZRObject* drive = tarvik::DriveOf(GetModel());
    SetViewTitle(shape.titleFormat, drive ? &drive->GetName() : nullptr);
    SetIconID(shape.icon);
    SetHelpTopic(shape.helpTopic);
    SetPropsHelpTopic(shape.propsHelpTopic);
}

ZRPropertyGroup& TarvikBlockNodeMgr::AddGroup(ZRPropertyGroup& parent, std::string name,
                                              std::initializer_list<ZRAttribute*> members) {
    return nodekit::AddSubGroup(parent, std::move(name), members);
}

const platform::ui::CommandTable* TarvikBlockNodeMgr::Commands() const {
    // No commands of its own are added; a derived node with more of them overrides this.
    return &TailCommands();
}

ZRModelDoc* TarvikBlockNodeMgr::BuildPropsDoc() {
    return nodekit::NewPropsDoc();
}

void TarvikBlockNodeMgr::DefaultAction() {
    ShowProperties();
}
