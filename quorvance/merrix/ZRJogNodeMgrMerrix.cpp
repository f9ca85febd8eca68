/*
 * Presents the jog as a tree node whose menu, commands and value lists come from fixed tables.
 * Initialize registers the context menu, lets the base class set the node up and then fills the
 * property and status lists with jog attributes. One array of command rows feeds both the setup
 * given to the base class and the table returned by Commands(), and the command IDs tie the menu
 * items to those rows.
 */
#include "quorvance/merrix/ZRJogNodeMgrMerrix.h"

#include "kitbase/ui/KitbaseIds.h"
#include "platform/ui/Menu.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRJogMerrix.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/shell/ZRImages.h"

using namespace merrix;

namespace {

// Each row links a menu ID to a jog service and tells whether it starts or ends motion. A new row
// reaches the setup and Commands() by itself, but its menu item has to be added separately below.
constexpr MotionCommand kJogNodeMgrMerrixCommands[] = {
    {ID_MERRIX_JOG_FORWARD, "Jog Forward", jog::svc::kForward, 0, MotionEffect::Starts},
    {ID_MERRIX_JOG_REVERSE, "Jog Reverse", jog::svc::kReverse, 0, MotionEffect::Starts},
    {ID_MERRIX_JOG_STOP, "Stop", jog::svc::kStop, 0, MotionEffect::Ends},
    {ID_MERRIX_JOG_ABORT, "Abort", jog::svc::kAbort, 0, MotionEffect::Ends},
};

constexpr MotionNodeSetup kJogNodeMgrMerrixSetup{"Jog",          ZRImages::IDI_PRESET,    kJogSubMenu,
                                 kHelpTopicJog,  kHelpTopicJogProperties, kJogNodeMgrMerrixCommands,
                                 jog::svc::kStop};

void JogNodeMgrMerrixRegisterMenu() {
    using platform::ui::MenuItem;
    // The submenu is registered under a shared root, so a later jog node finds it there and leaves
    // it as it is.
    if (platform::ui::HasSubMenu(online::kRootMenu, kJogSubMenu))
        return;
    // "Test Run" is listed for the jog, but no Merrix node runs it: it stays disabled.
    platform::ui::RegisterSubMenu(
        online::kRootMenu, kJogSubMenu,
        MenuItem("Jog", {MenuItem(ID_PROPERTIES, "Properties..."),
                         MenuItem("Commands", {MenuItem(ID_MERRIX_JOG_FORWARD, "Jog Forward"),
                                               MenuItem(ID_MERRIX_JOG_REVERSE, "Jog Reverse"),
                                               MenuItem(ID_MERRIX_JOG_TEST_RUN, "Test Run"),
                                               MenuItem::Stop(ID_MERRIX_JOG_STOP, "Stop"),
                                               MenuItem::Stop(ID_MERRIX_JOG_ABORT, "Abort")})}));
}

} // namespace

ZRJogNodeMgrMerrix::ZRJogNodeMgrMerrix(ZRJogMerrix* block, ZRTreeItem* item, ZRWorkspaceView* view)
    : MerrixMotionBlockNodeMgr(block, item, view, kJogNodeMgrMerrixSetup) {}

void ZRJogNodeMgrMerrix::Initialize() {
    JogNodeMgrMerrixRegisterMenu();
    SetUp();
    AddMembers(m_Properties, {jog::kProgramVelocity, jog::kProgramAcceleration, jog::kProgramDeceleration});
    AddMembers(m_Statuses, {jog::kState, jog::kMode, jog::kCurrentPosition, jog::kCurrentVelocity,
                            jog::kCurrentAcceleration});
}

const platform::ui::CommandTable* ZRJogNodeMgrMerrix::Commands() const {
    // Built at the first call and shared by all jog nodes, so the returned pointer outlives the
    // call and the table must hold nothing that belongs to one node.
    static const platform::ui::CommandTable table = MakeCommands(kJogNodeMgrMerrixCommands);
    return &table;
}
