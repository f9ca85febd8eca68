/*
 * Gives the shared operation mode node its Fenwa child table and help topic.
 */
#include "quorvance/fenwa/FenwaOperModeNodeMgr.h"

#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/fenwa/FenwaOperMode.h"
#include "quorvance/shell/ZRImages.h"

namespace {
// One row for each block that FenwaOperMode makes, with its type, label and image. The table has
// static storage, so it outlives the nodes that are built with it.
constexpr StxOperModeNodeMgr::Child kFenwaOperModeNodeMgrChildren[] = {
    {fenwa::kAnalogInType, "Analog", ZRImages::kAnalog},
    {fenwa::kPresetType, "Preset", ZRImages::kPreset},
    {fenwa::kFollowerType, "Follower", ZRImages::kFollower},
};
constexpr unsigned long kFenwaOperModeNodeMgrOperModeHelpTopic = fenwa::kHelpNodeOperationModes;
} // namespace

FenwaOperModeNodeMgr::FenwaOperModeNodeMgr(FenwaOperMode* block, ZRTreeItem* item, ZRWorkspaceView* view)
    : StxOperModeNodeMgr(block, item, view, kFenwaOperModeNodeMgrChildren,
                         kFenwaOperModeNodeMgrOperModeHelpTopic) {}
