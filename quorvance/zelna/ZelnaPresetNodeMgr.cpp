/*
 * Builds the node of a preset block: Make admits the class, and the constructor looks up the
 * block's kind by the same class number.
 */
#include "quorvance/zelna/ZelnaPresetNodeMgr.h"

#include "kitbase/model/ZRObject.h"
#include "quorvance/zelna/ZelnaIds.h"

// The KindOf result is dereferenced, so kPresetType needs an entry there.
ZelnaPresetNodeMgr::ZelnaPresetNodeMgr(ZRObject* block, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZelnaBlockNodeMgr(block, item, view, *KindOf(zelna::kPresetType)) {}

std::unique_ptr<ZRNodeMgr> ZelnaPresetNodeMgr::Make(ZRObject* object, ZRTreeItem* item,
                                                    ZRWorkspaceView* view) {
    if (!object || object->GetClass() != zelna::kPresetType)
        return nullptr;
    return std::make_unique<ZelnaPresetNodeMgr>(object, item, view);
}
