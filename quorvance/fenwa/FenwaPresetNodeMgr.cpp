/*
 * Gives the preset node its one-item menu, its help topics and a property list with one entry per
 * preset velocity.
 */
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/fenwa/FenwaPresetNodeMgr.h"

#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "platform/ui/Menu.h"
#include "quorvance/fenwa/FenwaPreset.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRDriveNodeCommands.h"

FenwaPresetNodeMgr::FenwaPresetNodeMgr(FenwaPreset* block, ZRTreeItem* item, ZRWorkspaceView* view)
    : FenwaOperModeBlockNodeMgr(block, item, view), m_pBlock(block) {}

void FenwaPresetNodeMgr::Initialize() {
    using platform::ui::MenuItem;
    // The Tarvik preset node's pop-up: the same single item.
    SetUp({IDR_OFFLINE_ROOT_MENU, kPresetSubMenu, "%s - Preset", 19720, fenwa::kHelpNodePreset,
           fenwa::kHelpPropsPreset},
          MenuItem("Preset", {MenuItem(ID_PROPERTIES, "Properties...")}));
    // The menu and help are set up even without a block; only the properties need one.
    if (!m_pBlock)
        return;
    m_Properties.SetName("Preset");
    // The index is zero-based, so the seven presets are 0 to 6.
    for (int i = 0; i < FenwaPreset::kPresetCount; ++i)
        m_Properties.AddProperty(m_pBlock->GetPresetAttribute(i));
}
