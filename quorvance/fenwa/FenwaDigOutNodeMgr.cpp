/*
 * Presents the digital output block as a tree node, with the output functions and brake delays as
 * properties and the output states as statuses. Initialize sets up the menu, title, icon and help
 * before it looks at the block, so a node without one still has its menu. One pass over the
 * outputs, numbered from 1 as the block's getters expect, fills both lists.
 */
#include "quorvance/fenwa/FenwaDigOutNodeMgr.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "platform/ui/Menu.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaDigOut.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/shell/ZRImages.h"

namespace {
constexpr unsigned long kFenwaDigOutNodeMgrHelpTopic = fenwa::kHelpNodeDigitalOutputs;
constexpr unsigned long kFenwaDigOutNodeMgrPropsHelpTopic = fenwa::kHelpPropsDigitalOutputs;
} // namespace

FenwaDigOutNodeMgr::FenwaDigOutNodeMgr(FenwaDigOut* block, ZRTreeItem* item, ZRWorkspaceView* view)
    : FenwaOperModeBlockNodeMgr(block, item, view), m_pBlock(block) {}

void FenwaDigOutNodeMgr::Initialize() {
    using platform::ui::MenuItem;
    SetUp({IDR_FENWA_NODE_MENU, kFenwaDigOutMenu, "%s - Digital Outputs", ZRImages::IDI_DIGITAL_OUTPUTS,
           kFenwaDigOutNodeMgrHelpTopic, kFenwaDigOutNodeMgrPropsHelpTopic},
          MenuItem("DigitalOutputs", {MenuItem(ID_PROPERTIES, "Properties...")}));
    if (!m_pBlock)
        return;
    m_Properties.SetName("Digital Outputs");
    m_Statuses.SetName("Digital Outputs");
    for (int n = 1; n <= FenwaDigOut::kOutputs; ++n) {
        m_Properties.AddProperty(m_pBlock->GetOutput(n));
        m_Statuses.AddProperty(m_pBlock->GetOutputState(n));
    }
    // The delays follow the outputs, the inactive one first, which is the reverse of the order in
    // which FenwaDigOut::Init adds them to the block.
    m_Properties.AddProperty(m_pBlock->GetBrakeInactiveDelay());
    m_Properties.AddProperty(m_pBlock->GetBrakeActiveDelay());
}
