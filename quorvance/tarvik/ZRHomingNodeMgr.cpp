/*
 * Shows the homing block in the tree and starts the homing sequence on request. Initialize
 * registers the menu, sets up the node and copies the block's settings and status flags into the
 * two windows. The menu entry goes through the command table to DoCommand, which executes the
 * block's own start command, and is enabled only while the block is on line.
 */
#include "quorvance/tarvik/ZRHomingNodeMgr.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "platform/ui/Menu.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRNodeKit.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZRHoming.h"

#include <initializer_list>

namespace {

void HomingNodeMgrRegisterMenu() {
    using platform::ui::MenuItem;
    const auto position = static_cast<size_t>(kHomingSubMenu);
    // The menu belongs to the common root and not to one node, so nodes after the first find it
    // registered and add nothing.
    if (platform::ui::HasSubMenu(IDR_OFFLINE_ROOT_MENU, position))
        return;
    platform::ui::RegisterSubMenu(
        IDR_OFFLINE_ROOT_MENU, position,
        MenuItem("Homing", {MenuItem("Commands", {MenuItem(ID_START_HOMING, "Start Homing")}),
                            MenuItem::Separator(), MenuItem(ID_PROPERTIES, "Properties...")}));
}

} // namespace

ZRHomingNodeMgr::ZRHomingNodeMgr(ZRHoming* homing, ZRTreeItem* item, ZRWorkspaceView* view)
    : TarvikBlockNodeMgr(homing, item, view), m_pHoming(homing) {}

void ZRHomingNodeMgr::Initialize() {
    HomingNodeMgrRegisterMenu();
    SetUp({kHomingSubMenu, "Homing", "%s - Homing", ZRImages::IDI_HOMING, tarvik::kHelpTopicHoming,
           tarvik::kHelpTopicHomingProps});
    // Without a block the node keeps the menu and caption set above, and both windows stay empty.
    if (!m_pHoming)
        return;
    m_Properties.SetName("Homing");
    // The block's settings only: its name is no row of this window.
    const ZRHoming& h = *m_pHoming;
    // The element type is spelled out because the getters return pointers to different classes,
    // from which no common type could be deduced.
    for (ZRAttribute* a : std::initializer_list<ZRAttribute*>{
             h.GetHomeType(), h.GetAutoStartHomingOnEnable(), h.GetHomeSensorBackoff(), h.GetHomingVelocity(),
             h.GetHomingAccelDecel(), h.GetOffsetMoveDistance(), h.GetStopHomeDecel(),
             h.GetHomeSensorPolarity(), h.GetHomePosition(), h.GetCreepVelocity(), h.GetHomeCurrentValue()})
        m_Properties.AddProperty(a);
    m_Statuses.SetName("Homing");
    // Taken from the block's list, so the input flags, which Init leaves out of it, do not appear.
    for (ZRAttribute* a : m_pHoming->GetStatus())
        m_Statuses.AddProperty(a);
}

const platform::ui::CommandTable* ZRHomingNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<ZRHomingNodeMgr>;
    // One table serves all nodes of the class: the lambda captures nothing and receives its node
    // as an argument.
    static const platform::ui::CommandTable table{
        {Row(
            ID_START_HOMING, [](ZRHomingNodeMgr& node) { node.DoCommand(ID_START_HOMING); },
            &ZRHomingNodeMgr::OnUpdateStartHoming)},
        &TailCommands()};
    return &table;
}

void ZRHomingNodeMgr::OnUpdateStartHoming(platform::ui::CommandState& state) {
    state.enabled = nodekit::IsOnLine(m_pHoming);
}

// Also accepts the drive enable id, which has no row in the table above and is passed to
// OnEnableDrive; other ids are ignored.
void ZRHomingNodeMgr::DoCommand(unsigned int id) {
    if (id == ID_START_HOMING)
        // Off line the command itself says so; unlike the indexing node's it checks nothing else.
        m_pHoming->GetStartHomingCommand()->Execute(true);
    else if (id == ID_ENABLE_DRIVE)
        OnEnableDrive();
}
