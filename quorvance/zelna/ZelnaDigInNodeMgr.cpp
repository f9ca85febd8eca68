/*
 * Builds the tree node that lists a block's ten input functions as properties and their live
 * states as statuses.
 */
#include "quorvance/zelna/ZelnaDigInNodeMgr.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "quorvance/zelna/ZelnaDigIn.h"
#include "quorvance/zelna/ZelnaIds.h"

// KindOf must know kDigInType, since its result is dereferenced at once.
ZelnaDigInNodeMgr::ZelnaDigInNodeMgr(ZRObject* block, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZelnaBlockNodeMgr(block, item, view, *KindOf(zelna::kDigInType)) {}

std::unique_ptr<ZRNodeMgr> ZelnaDigInNodeMgr::Make(ZRObject* object, ZRTreeItem* item,
                                                   ZRWorkspaceView* view) {
    if (!object || object->GetClass() != zelna::kDigInType)
        return nullptr;
    return std::make_unique<ZelnaDigInNodeMgr>(object, item, view);
}

void ZelnaDigInNodeMgr::Initialize() {
    SetUpKind();
    auto* block = dynamic_cast<ZelnaDigIn*>(GetModel());
    // With any other model the node keeps its kind but gets no rows.
    if (!block)
        return;
    m_Properties.SetName(GetKind().label);
    m_Statuses.SetName(GetKind().label);
    for (int n = 1; n <= ZelnaDigIn::kInputs; ++n) {
        m_Properties.AddProperty(block->GetInput(n));
        m_Statuses.AddProperty(block->GetInputState(n));
    }
}
