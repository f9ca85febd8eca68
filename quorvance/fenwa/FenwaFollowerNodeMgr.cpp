/*
 * Sets up the tree node of the follower block: its menu, title and help topics, then the rows of
 * its property list.
 */
#include "quorvance/fenwa/FenwaFollowerNodeMgr.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "platform/ui/Menu.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaFollower.h"
#include "quorvance/fenwa/FenwaIds.h"

FenwaFollowerNodeMgr::FenwaFollowerNodeMgr(FenwaFollower* block, ZRTreeItem* item, ZRWorkspaceView* view)
    : FenwaOperModeBlockNodeMgr(block, item, view), m_pBlock(block) {}

void FenwaFollowerNodeMgr::Initialize() {
    using platform::ui::MenuItem;
    SetUp({IDR_FENWA_NODE_MENU, kFenwaFollowerMenu, "%s - Follower", 19725, fenwa::kHelpNodeFollower,
           fenwa::kHelpPropsFollower},
          MenuItem("Follower", {MenuItem(ID_PROPERTIES, "Properties...")}));
    // Without a block the node keeps its menu but gets no property rows.
    if (!m_pBlock)
        return;
    m_Properties.SetName("Follower");
    m_Properties.AddProperty(m_pBlock->GetCommandType());
    m_Properties.AddProperty(m_pBlock->GetControllerOutputType());
    // The ratio text stands in for the two counts, which get no rows here.
    m_Properties.AddProperty(m_pBlock->GetGearRatio());
}
