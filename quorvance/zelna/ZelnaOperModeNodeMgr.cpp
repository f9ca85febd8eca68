/*
 * Describes the mode configuration node as data: a table pairs each child block's class with its
 * node's caption and image, and the constructor hands that table and a help topic to the shared
 * STX node. Make is the way in, and it builds a node for the one matching class.
 */
#include "quorvance/zelna/ZelnaOperModeNodeMgr.h"

#include "kitbase/model/ZRObject.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/zelna/ZelnaIds.h"

namespace {
// The table has static storage, so it outlives the nodes that are given it.
constexpr StxOperModeNodeMgr::Child kZelnaOperModeNodeMgrChildren[] = {
    {zelna::kAnalogInType, "Analog", ZRImages::kAnalog},
    {zelna::kPresetType, "Preset", ZRImages::kPreset},
    {zelna::kFollowerType, "Follower", ZRImages::kFollower},
    {zelna::kIndexType, "Indexing", ZRImages::kIndexing},
    {zelna::kHomingType, "Homing", ZRImages::kHoming},
};
constexpr unsigned long kZelnaOperModeNodeMgrOperModeHelpTopic = zelna::kHelpNodeOperationModes;
} // namespace

ZelnaOperModeNodeMgr::ZelnaOperModeNodeMgr(ZRObject* block, ZRTreeItem* item, ZRWorkspaceView* view)
    : StxOperModeNodeMgr(block, item, view, kZelnaOperModeNodeMgrChildren,
                         kZelnaOperModeNodeMgrOperModeHelpTopic) {}

std::unique_ptr<ZRNodeMgr> ZelnaOperModeNodeMgr::Make(ZRObject* object, ZRTreeItem* item,
                                                      ZRWorkspaceView* view) {
    if (!object || object->GetClass() != zelna::kOperModeType)
        return nullptr;
    return std::make_unique<ZelnaOperModeNodeMgr>(object, item, view);
}
