/*
 * Presents the analog output block as a tree node with one property group for each output.
 * Initialize sets up the menu and then the groups; Report hands the signals, scales and channel
 * option list to the shared report code. Both take the attributes from the block, which numbers
 * its outputs from 1.
 */
#include "quorvance/fenwa/FenwaAnalogOutNodeMgr.h"

#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "platform/core/Text.h"
#include "platform/ui/Menu.h"
#include "quorvance/fenwa/FenwaAnalogOut.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/shell/ZRImages.h"

#include <memory>

namespace {

constexpr unsigned long kFenwaAnalogOutNodeMgrHelpTopic = fenwa::kHelpNodeAnalogOutputs;
constexpr unsigned long kFenwaAnalogOutNodeMgrPropsHelpTopic = fenwa::kHelpPropsAnalogOutputs;
} // namespace

FenwaAnalogOutNodeMgr::FenwaAnalogOutNodeMgr(FenwaAnalogOut* block, ZRTreeItem* item, ZRWorkspaceView* view)
    : FenwaOperModeBlockNodeMgr(block, item, view), m_pBlock(block) {}

void FenwaAnalogOutNodeMgr::Initialize() {
    using platform::ui::MenuItem;
    SetUp({IDR_FENWA_NODE_MENU, kFenwaAnalogOutMenu, "%s - Analog Outputs", ZRImages::IDI_ANALOG_OUTPUTS,
           kFenwaAnalogOutNodeMgrHelpTopic, kFenwaAnalogOutNodeMgrPropsHelpTopic},
          MenuItem("AnalogOutputs", {MenuItem(ID_PROPERTIES, "Properties...")}));
    // Menu and help topics are in place even without a block; only the groups are left out.
    if (!m_pBlock)
        return;
    m_Properties.SetName("Analog Outputs");
    // Counts from 1, as GetSignal and GetScale expect; 0 would give null attributes.
    for (int n = 1; n <= FenwaAnalogOut::kOutputs; ++n) {
        auto output = std::make_unique<ZRPropertyGroup>();
        output->SetName(platform::core::Format("Analog Output %d", n));
        output->AddProperty(m_pBlock->GetSignal(n));
        output->AddProperty(m_pBlock->GetScale(n));
        m_Properties.AddGroup(std::move(output));
    }
}

void FenwaAnalogOutNodeMgr::Report(std::string& text) {
    if (!m_pBlock)
        return;
    // Both arrays are in output order, so the same index means the same output.
    ZRUlongAttribute* const outputSignals[] = {m_pBlock->GetSignal(1), m_pBlock->GetSignal(2)};
    ZRUlongAttribute* const outputScales[] = {m_pBlock->GetScale(1), m_pBlock->GetScale(2)};
    // Asking for the list may create it here, if no signal change has done so before.
    ReportAnalogOutputs(text, m_pBlock->GetChannelOptionList(), outputSignals, outputScales);
}
