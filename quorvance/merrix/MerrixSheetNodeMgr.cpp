/*
 * Gives a drive's sheet nodes their menu, title, icon and help from one shape, and derives their
 * on-line state from the drive above the block. SetUp reads the drive's name through GetDrive, so
 * the block must already hang under its drive when it runs.
 */
#include "quorvance/merrix/MerrixSheetNodeMgr.h"

#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "platform/ui/Menu.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/shell/ZRNodeKit.h"

#include <utility>

MerrixSheetNodeMgr::MerrixSheetNodeMgr(ZRObject* block, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZRNodeMgr(item, block, view) {}

ZRObject* MerrixSheetNodeMgr::GetDrive() const {
    return GetModel() ? GetModel()->GetParent() : nullptr;
}

bool MerrixSheetNodeMgr::IsOnLine() const {
    ZRObject* drive = GetDrive();
    // A block without a parent is asked itself; with the model gone, null is passed on.
    return nodekit::IsOnLine(drive ? drive : GetModel());
}

void MerrixSheetNodeMgr::SetUp(const Shape& shape, std::vector<platform::ui::MenuItem> commands) {
    using platform::ui::MenuItem;
    const auto position = static_cast<size_t>(shape.subMenu);
    // The first node to set up a position decides its items; commands passed by a later node for
    // the same position are dropped.
    if (!platform::ui::HasSubMenu(online::kRootMenu, position)) {
        std::vector<MenuItem> items{MenuItem(ID_PROPERTIES, "Properties...")};
        // Without commands the sub-menu holds just the properties item, not an empty "Commands"
        // menu.
        if (!commands.empty())
            items.emplace_back("Commands", std::move(commands));
        platform::ui::RegisterSubMenu(online::kRootMenu, position,
                                      MenuItem(shape.menuText, std::move(items)));
    }
    SetMenu(online::kRootMenu, shape.subMenu);
    ZRObject* drive = GetDrive();
    SetViewTitle(shape.titleFormat, drive ? &drive->GetName() : nullptr);
    if (shape.icon)
        SetIconID(shape.icon);
    SetHelpTopic(shape.helpTopic);
    SetPropsHelpTopic(shape.propsHelpTopic);
}

const platform::ui::CommandTable* MerrixSheetNodeMgr::Commands() const {
    return &TailCommands();
}

ZRModelDoc* MerrixSheetNodeMgr::BuildPropsDoc() {
    return nodekit::NewPropsDoc();
}

void MerrixSheetNodeMgr::DefaultAction() {
    ShowProperties();
}

void MerrixSheetNodeMgr::OnUpdateOnLine(platform::ui::CommandState& state) {
    state.enabled = IsOnLine();
}
