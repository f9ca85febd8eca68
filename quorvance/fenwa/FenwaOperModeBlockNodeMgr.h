#pragma once

#include "quorvance/stx/StxBlockNodeMgr.h"

class FenwaDrive;

// The block nodes of a Fenwa drive (those under "Mode Configuration" and the digital and analog
// I/O nodes under the drive): the shared block node with "Save Parameters" on the Fenwa drive.
class FenwaOperModeBlockNodeMgr : public StxBlockNodeMgr {
public:
    FenwaOperModeBlockNodeMgr(ZRObject* block, ZRTreeItem* item, ZRWorkspaceView* view);

    // The drive that holds the block (its parent or the operation modes' parent), or null.
    static FenwaDrive* DriveOf(ZRObject* block);

protected:
    void SaveDriveParameters() override;
};
