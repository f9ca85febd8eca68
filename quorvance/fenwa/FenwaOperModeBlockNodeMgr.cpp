/*
 * Ties the shared block node to a Fenwa drive: the base gets the drive type and the save command's
 * id, and a save goes to the drive found from the node's model.
 */
#include "quorvance/fenwa/FenwaOperModeBlockNodeMgr.h"

#include "quorvance/fenwa/FenwaBlockSetup.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaIds.h"

FenwaOperModeBlockNodeMgr::FenwaOperModeBlockNodeMgr(ZRObject* block, ZRTreeItem* item, ZRWorkspaceView* view)
    : StxBlockNodeMgr(block, item, view, fenwa::kDriveType, ID_FENWA_SAVE_PARAMETERS) {}

FenwaDrive* FenwaOperModeBlockNodeMgr::DriveOf(ZRObject* block) {
    return fenwa::DriveOf(block);
}

void FenwaOperModeBlockNodeMgr::SaveDriveParameters() {
    // A block with no drive above it saves nothing.
    if (FenwaDrive* drive = DriveOf(GetModel()))
        drive->SaveParameters();
}
