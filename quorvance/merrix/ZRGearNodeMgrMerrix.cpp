/*
 * Lays out the gear's attributes on a property and a status page and supplies the menu and
 * commands to enable and disable gearing. Two constant tables describe the node to the base class,
 * which receives them in the constructor. Initialize registers the menu, runs the common setup and
 * then adds attributes by id, with the slew values in a subgroup of each page.
 */
#include "quorvance/merrix/ZRGearNodeMgrMerrix.h"

#include "kitbase/ui/KitbaseIds.h"
#include "platform/ui/Menu.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRGearMerrix.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRNodeKit.h"

using namespace merrix;

namespace {

// Ties each menu id to a drive service and marks whether it starts or ends motion. The ids must
// match those in the registered menu.
constexpr MotionCommand kGearNodeMgrMerrixCommands[] = {
    {ID_MERRIX_GEAR_ENABLE, "Enable Gear", gear::svc::kEnable, 0, MotionEffect::Starts},
    {ID_MERRIX_GEAR_DISABLE, "Disable Gear", gear::svc::kDisable, 0, MotionEffect::Ends},
};

constexpr MotionNodeSetup kGearNodeMgrMerrixSetup{
    "Gear",    ZRImages::IDI_FOLLOWER, kGearSubMenu, kHelpTopicGear, kHelpTopicGearProperties,
    kGearNodeMgrMerrixCommands, gear::svc::kDisable};

void GearNodeMgrMerrixRegisterMenu() {
    using platform::ui::MenuItem;
    // The menu is registered under a shared root, so a second gear node finds it there and doesn't
    // add it again.
    if (platform::ui::HasSubMenu(online::kRootMenu, kGearSubMenu))
        return;
    platform::ui::RegisterSubMenu(
        online::kRootMenu, kGearSubMenu,
        MenuItem("Gear", {MenuItem(ID_PROPERTIES, "Properties..."),
                          MenuItem("Commands", {MenuItem(ID_MERRIX_GEAR_ENABLE, "Enable Gear"),
                                                MenuItem::Stop(ID_MERRIX_GEAR_DISABLE, "Disable Gear")})}));
}

} // namespace

ZRGearNodeMgrMerrix::ZRGearNodeMgrMerrix(ZRGearMerrix* block, ZRTreeItem* item, ZRWorkspaceView* view)
    : MerrixMotionBlockNodeMgr(block, item, view, kGearNodeMgrMerrixSetup) {}

void ZRGearNodeMgrMerrix::Initialize() {
    GearNodeMgrMerrixRegisterMenu();
    SetUp();
    AddMembers(m_Properties, {gear::kGearRatio});
    // Attributes are chosen by id, so the order here sets the page order independently of the
    // block's row table.
    AddMembers(nodekit::AddSubGroup(m_Properties, "Slew", {}),
               {gear::kGearSlew, gear::kAcceleration, gear::kDeceleration});
    AddMembers(m_Statuses, {gear::kGearEnabled, gear::kOffset, gear::kCurrentPosition, gear::kCurrentVelocity,
                            gear::kCurrentAcceleration});
    AddMembers(nodekit::AddSubGroup(m_Statuses, "Slew", {}), {gear::kState, gear::kCurrentGearRatio});
}

const platform::ui::CommandTable* ZRGearNodeMgrMerrix::Commands() const {
    // Built once, on the first call, and shared by all gear nodes.
    static const platform::ui::CommandTable table = MakeCommands(kGearNodeMgrMerrixCommands);
    return &table;
}
