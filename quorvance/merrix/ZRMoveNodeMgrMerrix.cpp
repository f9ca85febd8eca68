/*
 * Presents the move block as a tree node by feeding tables to the shared motion node class. One
 * command table serves both the setup passed to the base class and the command table returned by
 * Commands, while the menu is spelled out separately. Initialize registers that menu, runs the
 * common SetUp and then sorts the block's attributes into properties and statuses.
 */
#include "quorvance/merrix/ZRMoveNodeMgrMerrix.h"

#include "kitbase/ui/KitbaseIds.h"
#include "platform/ui/Menu.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRMoveMerrix.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/shell/ZRImages.h"

using namespace merrix;

namespace {

// "Start" applies the profile and starts it only when the drive took the profile. The reset has
// neither a menu entry nor a row.
constexpr MotionCommand kMoveNodeMgrMerrixCommands[] = {
    {ID_MERRIX_MOVE_START, "Start", move::svc::kApply, move::svc::kStart, MotionEffect::Starts},
    {ID_MERRIX_MOVE_STOP, "Stop", move::svc::kStop, 0, MotionEffect::Ends},
    {ID_MERRIX_MOVE_ABORT, "Abort", move::svc::kAbort, 0, MotionEffect::Ends},
    {ID_MERRIX_MOVE_RESET, nullptr, move::svc::kReset},
};

// The sub-menu position must match the one used for registration below. The last entry names the
// stop service, not the abort.
constexpr MotionNodeSetup kMoveNodeMgrMerrixSetup{"Move",          ZRImages::IDI_INDEXING,   kMoveSubMenu,
                                 kHelpTopicMove,  kHelpTopicMoveProperties, kMoveNodeMgrMerrixCommands,
                                 move::svc::kStop};

// Registered once for all move nodes: when the sub-menu already exists, the function returns
// without adding another.
void MoveNodeMgrMerrixRegisterMenu() {
    using platform::ui::MenuItem;
    if (platform::ui::HasSubMenu(online::kRootMenu, kMoveSubMenu))
        return;
    platform::ui::RegisterSubMenu(
        online::kRootMenu, kMoveSubMenu,
        MenuItem("Move", {MenuItem(ID_PROPERTIES, "Properties..."),
                          MenuItem("Commands", {MenuItem(ID_MERRIX_MOVE_START, "Start"),
                                                MenuItem::Stop(ID_MERRIX_MOVE_STOP, "Stop"),
                                                MenuItem::Stop(ID_MERRIX_MOVE_ABORT, "Abort")})}));
}

} // namespace

ZRMoveNodeMgrMerrix::ZRMoveNodeMgrMerrix(ZRMoveMerrix* block, ZRTreeItem* item, ZRWorkspaceView* view)
    : MerrixMotionBlockNodeMgr(block, item, view, kMoveNodeMgrMerrixSetup) {}

// The menu is registered before SetUp, whose setup data refers to it by position. The profile
// inputs go to the properties, the read-only values to the statuses.
void ZRMoveNodeMgrMerrix::Initialize() {
    MoveNodeMgrMerrixRegisterMenu();
    SetUp();
    AddMembers(m_Properties,
               {move::kProfileDistance, move::kVelocity, move::kAcceleration, move::kDeceleration});
    AddMembers(m_Statuses, {move::kState, move::kFloatingZero, move::kCurrentPosition, move::kCurrentVelocity,
                            move::kCurrentAcceleration, move::kCurrentJerk});
}

const platform::ui::CommandTable* ZRMoveNodeMgrMerrix::Commands() const {
    // Built once, on the first call, and shared by all move nodes. It comes from the full command
    // table, so the reset is included as well.
    static const platform::ui::CommandTable table = MakeCommands(kMoveNodeMgrMerrixCommands);
    return &table;
}
