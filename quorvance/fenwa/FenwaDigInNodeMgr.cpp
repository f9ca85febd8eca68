/*
 * Presents the digital input block as a tree node with a "Properties..." menu, a property list, a
 * status list and a text report. Initialize sets up the menu, title, icon and help first, then
 * fills both lists from the block. Initialize and Report both stop early without a block, so such
 * a node has its menu but no rows.
 */
#include "quorvance/fenwa/FenwaDigInNodeMgr.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRLongBitField.h"
#include "kitbase/ui/KitbaseIds.h"
#include "platform/ui/Menu.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaDigIn.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRIoReport.h"

namespace {
constexpr unsigned long kFenwaDigInNodeMgrHelpTopic = fenwa::kHelpNodeDigitalInputs;
constexpr unsigned long kFenwaDigInNodeMgrPropsHelpTopic = fenwa::kHelpPropsDigitalInputs;
} // namespace

FenwaDigInNodeMgr::FenwaDigInNodeMgr(FenwaDigIn* block, ZRTreeItem* item, ZRWorkspaceView* view)
    : FenwaOperModeBlockNodeMgr(block, item, view), m_pBlock(block) {}

void FenwaDigInNodeMgr::Initialize() {
    using platform::ui::MenuItem;
    SetUp({IDR_FENWA_NODE_MENU, kFenwaDigInMenu, "%s - Digital Inputs", ZRImages::IDI_DIGITAL_INPUTS,
           kFenwaDigInNodeMgrHelpTopic, kFenwaDigInNodeMgrPropsHelpTopic},
          MenuItem("DigitalInputs", {MenuItem(ID_PROPERTIES, "Properties...")}));
    if (!m_pBlock)
        return;
    m_Properties.SetName("Digital Inputs");
    m_Statuses.SetName("Digital Inputs");
    // Counts from 1 because GetInput and GetInputState do; 0 would give null.
    for (int n = 1; n <= FenwaDigIn::kInputs; ++n) {
        m_Properties.AddProperty(m_pBlock->GetInput(n));
        m_Statuses.AddProperty(m_pBlock->GetInputState(n));
    }
}

void FenwaDigInNodeMgr::Report(std::string& text) {
    if (!m_pBlock)
        return;
    const FenwaDigIn& b = *m_pBlock;
    // The inputs are written out one by one, so a change of kInputs has to be made here as well,
    // whereas the loop in Initialize follows it.
    nodekit::ReportAssignments(text, "   Digital Inputs",
                               {b.GetInput(1), b.GetInput(2), b.GetInput(3), b.GetInput(4), b.GetInput(5),
                                b.GetInput(6), b.GetInput(7)});
}
