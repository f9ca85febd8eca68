// The encoders node's "Program Encoder" window and its "Start" button.
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Modal.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/shell/ZRNodeKit.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/TarvikEncoderProgramming.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZRDriveNodeMgr.h"
#include "quorvance/tarvik/ZREncodersTarvik.h"

#include <QCoreApplication>
#include <QEvent>

namespace tarvik {

namespace {

// The drive node above the encoders node, which owns the drive's control-panel window.
ZRDriveNodeMgr* DriveNodeOf(ZRNodeMgr& node) {
    // Looks one level up only. Null comes back when the node is not in a tree, has no parent, or
    // hangs under another kind of node; the caller then takes it that there is no window to close.
    ZRWorkspaceView* tree = node.GetTree();
    if (!tree || !node.GetNode())
        return nullptr;
    platform::ui::TreeItem parent = tree->ParentItem(node.GetNode());
    return parent ? dynamic_cast<ZRDriveNodeMgr*>(tree->NodeOf(parent)) : nullptr;
}

} // namespace

ZRPropertiesView* OpenProgramEncoderWindow(ZRNodeMgr& node, ZREncodersTarvik& block) {
    return nodekit::OpenEncoderProgrammingWindow(
        node, block,
        {{block.GetBlobFile(), block.GetSerialNumber(), block.GetSelfSensingCurrent()},
         block.GetProgrammingStatus(),
         ID_START_ENCODER_PROGRAMMING,
         kHelpTopicProgramEncoder});
}

// Runs every check before asking the user, and starts the programmer only after OK. Each early
// return therefore leaves the encoder unprogrammed.
void StartEncoderProgramming(ZRNodeMgr& node, ZREncodersTarvik& block) {
    using platform::core::MessageBox;
    if (!nodekit::IsOnLine(&block)) {
        MessageBox("The drive is off-line.");
        return;
    }
    if (block.GetBlobFile()->GetValue().empty()) {
        MessageBox("You must select a blob file.");
        return;
    }
    ZRDrive* drive = TarvikDriveOf(&block);
    if (!drive)
        return;
    ZRIndexSelection* faultState = drive->GetFaultState();
    // Refreshed first so that the decision rests on the drive's present state and not on the value
    // last held.
    faultState->Refresh(false);
    const std::string state = faultState->GetAsString();
    // The state is compared by its display text, so these two strings must match the option texts
    // of the fault state exactly. Rewording an option there would make a ready drive count as
    // faulted here.
    if (state != "Drive Ready" && state != "Drive Enable") {
        MessageBox(
            "The drive is faulted. You must clear the fault condition before programming the encoder.");
        return;
    }
    // The window can refuse to close, and programming is then dropped without a further message.
    if (ZRDriveNodeMgr* driveNode = DriveNodeOf(node); driveNode && !driveNode->CloseModeWindow())
        return;
    if (MessageBox(
            "This will begin the process of programming the motor encoder.\nThe motor settings will be "
            "overwritten by this process.\nPosition the motor shaft at the zero position, then click OK to "
            "continue.",
            {}, platform::core::MB_OKCANCEL) != platform::core::IDOK)
        return;
    // Created after the last question, so the boxes above appear with the normal cursor; its
    // destructor ends the wait on return, also when an exception passes.
    platform::ui::WaitCursor wait;
    EncoderProgrammer programmer(block);
    // The window shows each step as it comes, though the sequence holds the event loop.
    programmer.SetOnStatus([] { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); });
    // Blocks until the sequence is over, so the callback has to be set before this call. The
    // callback delivers posted repaint requests and no other events, so the status text is redrawn
    // while a second click on "Start" is not handled in the middle of a run.
    programmer.ProgramEncoder();
}

} // namespace tarvik
