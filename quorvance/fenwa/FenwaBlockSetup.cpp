/*
 * Forwards to the shared stx helpers; DriveOf also gives null when the drive found is no
 * FenwaDrive.
 */
#include "quorvance/fenwa/FenwaBlockSetup.h"

#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/stx/StxBlockSetup.h"

namespace fenwa {

FenwaDrive* DriveOf(ZRObject* block) {
    return dynamic_cast<FenwaDrive*>(stx::DriveOf(block));
}

ScaleUnits ModelsOf(ZRObject* block, Model model) {
    return stx::ModelsOf(block, model);
}

} // namespace fenwa
