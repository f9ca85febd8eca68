#pragma once

#include "kitbase/model/ZRBlockSetup.h"
#include "quorvance/stx/StxDrive.h"

class ZRObject;

// What the blocks of both STX/ETX families share when they bind their drive's models.
namespace stx {

// The drive that holds the block (found up its parents, the block itself included); null when there
// is none.
StxDrive* DriveOf(ZRObject* block);
// The models of the drive that holds the block; none without a drive.
block::ScaleUnits ModelsOf(ZRObject* block, Model model);

} // namespace stx
