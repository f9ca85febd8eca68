/*
 * Gives the shared encoder node its Fenwa menu, commands, icon and help topics through one
 * constant shape, which the constructor passes to the base class together with the encoder, the
 * tree item and the view.
 */
#include "quorvance/fenwa/FenwaEncoderNodeMgr.h"

#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaEncoder.h"
#include "quorvance/fenwa/FenwaIds.h"

namespace {
constexpr StxEncoderNodeMgr::Shape kFenwaEncoderNodeMgrShape{
    .menuId = IDR_FENWA_NODE_MENU,
    .menuPosition = kFenwaEncodersMenu,
    .menuHasProgram = true,
    .resetCommand = ID_FENWA_ABSOLUTE_ENCODER_RESET,
    .saveCommand = ID_FENWA_SAVE_PARAMETERS,
    .icon = fenwa::kEncoderIcon,
    .helpTopic = fenwa::kEncoderHelpTopic,
    .propsHelpTopic = fenwa::kEncoderPropsHelpTopic,
    .programHelpTopic = fenwa::kProgramEncoderHelpTopic,
};
} // namespace

FenwaEncoderNodeMgr::FenwaEncoderNodeMgr(FenwaEncoder* encoder, ZRTreeItem* item, ZRWorkspaceView* view)
    : StxEncoderNodeMgr(encoder, item, view, kFenwaEncoderNodeMgrShape) {}
