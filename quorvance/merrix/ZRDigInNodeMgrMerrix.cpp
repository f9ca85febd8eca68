/*
 * Builds the sheet of the digital inputs node from the bank's points. One pass over the inputs
 * puts each name in the properties, each polarity in a collapsed subgroup and each state in the
 * statuses. Without a bank the node is set up but gets no rows.
 */
#include "quorvance/merrix/ZRDigInNodeMgrMerrix.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/ZRDigInBankMerrix.h"
#include "quorvance/merrix/ZRDigInMerrix.h"
#include "quorvance/shell/ZRImages.h"

#include <memory>

ZRDigInNodeMgrMerrix::ZRDigInNodeMgrMerrix(ZRDigInBankMerrix* bank, ZRTreeItem* item, ZRWorkspaceView* view)
    : MerrixSheetNodeMgr(bank, item, view), m_pBank(bank) {}

void ZRDigInNodeMgrMerrix::Initialize() {
    SetUp({merrix::kDigInSubMenu, "DigIn", "%s - Digital Inputs", ZRImages::IDI_DIGITAL_INPUTS,
           merrix::kHelpTopicDigIn, merrix::kHelpTopicDigInProps});
    if (!m_pBank)
        return;
    m_Properties.SetName("Digital Inputs");
    m_Statuses.SetName("Digital Inputs");
    auto polarities = std::make_unique<ZRPropertyGroup>();
    polarities->SetName("Polarities");
    polarities->SetCollapsed(true);
    for (int i = 0; i < ZRDigInBankMerrix::kInputs; ++i) {
        ZRDigInMerrix* input = m_pBank->GetInput(i);
        m_Properties.AddProperty(&input->GetName());
        polarities->AddProperty(input->GetPolarity());
        m_Statuses.AddProperty(input->GetState());
    }
    // Handed over only once it is filled, since the local pointer is empty after the move.
    m_Properties.AddGroup(std::move(polarities));
}
