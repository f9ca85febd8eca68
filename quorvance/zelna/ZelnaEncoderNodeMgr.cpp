/*
 * Configures the shared encoder node for a Zelna drive through one constant shape that holds its
 * menu, commands, icon and help topics.
 */
#include "quorvance/zelna/ZelnaEncoderNodeMgr.h"

#include "quorvance/shell/ZRImages.h"
#include "quorvance/zelna/ZelnaCommands.h"
#include "quorvance/zelna/ZelnaEncoder.h"
#include "quorvance/zelna/ZelnaIds.h"

namespace {
// The program help topic is set although menuHasProgram is false, since the program view can still
// be opened without a menu entry.
constexpr StxEncoderNodeMgr::Shape kZelnaEncoderNodeMgrShape{
    .menuId = IDR_ZELNA_NODE_MENU,
    .menuPosition = kZelnaEncodersMenu,
    .menuHasProgram = false,
    .resetCommand = ID_ZELNA_ABSOLUTE_ENCODER_RESET,
    .saveCommand = ID_ZELNA_SAVE_PARAMETERS,
    .icon = ZRImages::IDI_ENCODERS,
    .helpTopic = zelna::kHelpNodeEncoders,
    .propsHelpTopic = zelna::kHelpPropsEncoders,
    .programHelpTopic = zelna::kHelpViewProgramEncoder,
};
} // namespace

ZelnaEncoderNodeMgr::ZelnaEncoderNodeMgr(ZelnaEncoder* encoder, ZRTreeItem* item, ZRWorkspaceView* view)
    : StxEncoderNodeMgr(encoder, item, view, kZelnaEncoderNodeMgrShape) {}
