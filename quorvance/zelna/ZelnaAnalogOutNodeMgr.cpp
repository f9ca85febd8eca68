/*
 * Builds the tree node of the analog-output block. Make accepts the block's exact class id,
 * Initialize fills one property group per output, and Report hands the same signals and scales to
 * the shared report code with the channel list.
 */
#include "quorvance/zelna/ZelnaAnalogOutNodeMgr.h"

#include "kitbase/model/ZRUlongAttribute.h"
#include "platform/core/Text.h"
#include "quorvance/zelna/ZelnaAnalogOut.h"
#include "quorvance/zelna/ZelnaIds.h"

// KindOf's result is dereferenced unchecked, so kAnalogOutType must keep its row in the kind
// table.
ZelnaAnalogOutNodeMgr::ZelnaAnalogOutNodeMgr(ZRObject* block, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZelnaBlockNodeMgr(block, item, view, *KindOf(zelna::kAnalogOutType)) {}

std::unique_ptr<ZRNodeMgr> ZelnaAnalogOutNodeMgr::Make(ZRObject* object, ZRTreeItem* item,
                                                       ZRWorkspaceView* view) {
    if (!object || object->GetClass() != zelna::kAnalogOutType)
        return nullptr;
    return std::make_unique<ZelnaAnalogOutNodeMgr>(object, item, view);
}

void ZelnaAnalogOutNodeMgr::Initialize() {
    SetUpKind();
    auto* block = dynamic_cast<ZelnaAnalogOut*>(GetModel());
    // With another model the node keeps its pop-up and title but gets no properties.
    if (!block)
        return;
    m_Properties.SetName(GetKind().label);
    // Outputs count from 1, in GetSignal and GetScale as in the group names.
    for (int n = 1; n <= ZelnaAnalogOut::kOutputs; ++n) {
        auto output = std::make_unique<ZRPropertyGroup>();
        output->SetName(platform::core::Format("Analog Output %d", n));
        output->AddProperty(block->GetSignal(n));
        output->AddProperty(block->GetScale(n));
        m_Properties.AddGroup(std::move(output));
    }
}

void ZelnaAnalogOutNodeMgr::Report(std::string& text) {
    auto* block = dynamic_cast<ZelnaAnalogOut*>(GetModel());
    if (!block)
        return;
    // Both arrays list outputs 1 and 2 in the same order, so a signal and its scale share an
    // index. They do not follow kOutputs as the loop in Initialize does.
    ZRUlongAttribute* const outputSignals[] = {block->GetSignal(1), block->GetSignal(2)};
    ZRUlongAttribute* const outputScales[] = {block->GetScale(1), block->GetScale(2)};
    ReportAnalogOutputs(text, block->GetChannelOptionList(), outputSignals, outputScales);
}
