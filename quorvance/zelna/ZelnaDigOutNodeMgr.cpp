/*
 * Builds the tree node that lists the outputs' functions and the two brake delays as properties,
 * and the outputs' states as statuses.
 */
#include "quorvance/zelna/ZelnaDigOutNodeMgr.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "quorvance/zelna/ZelnaDigOut.h"
#include "quorvance/zelna/ZelnaIds.h"

// KindOf must have an entry for kDigOutType, since its result is dereferenced here.
ZelnaDigOutNodeMgr::ZelnaDigOutNodeMgr(ZRObject* block, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZelnaBlockNodeMgr(block, item, view, *KindOf(zelna::kDigOutType)) {}

std::unique_ptr<ZRNodeMgr> ZelnaDigOutNodeMgr::Make(ZRObject* object, ZRTreeItem* item,
                                                    ZRWorkspaceView* view) {
    if (!object || object->GetClass() != zelna::kDigOutType)
        return nullptr;
    return std::make_unique<ZelnaDigOutNodeMgr>(object, item, view);
}

void ZelnaDigOutNodeMgr::Initialize() {
    SetUpKind();
    auto* block = dynamic_cast<ZelnaDigOut*>(GetModel());
    // Without a ZelnaDigOut model there is nothing to list, so no rows are added.
    if (!block)
        return;
    m_Properties.SetName(GetKind().label);
    m_Statuses.SetName(GetKind().label);
    for (int n = 1; n <= ZelnaDigOut::kOutputs; ++n) {
        m_Properties.AddProperty(block->GetOutput(n));
        m_Statuses.AddProperty(block->GetOutputState(n));
    }
    // The inactive delay is added before the active one, the reverse of their order in the block's
    // table.
    m_Properties.AddProperty(block->GetBrakeInactiveDelay());
    m_Properties.AddProperty(block->GetBrakeActiveDelay());
}
