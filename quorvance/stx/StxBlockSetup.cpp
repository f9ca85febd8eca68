/*
 * Finds the drive above a block by a run-time type test, so classes derived from StxDrive match
 * too, and fetches its models.
 */
#include "quorvance/stx/StxBlockSetup.h"

namespace stx {

StxDrive* DriveOf(ZRObject* block) {
    for (ZRObject* o = block; o; o = o->GetParent())
        if (auto* drive = dynamic_cast<StxDrive*>(o))
            return drive;
    return nullptr;
}

block::ScaleUnits ModelsOf(ZRObject* block, Model model) {
    StxDrive* drive = DriveOf(block);
    return drive ? drive->GetModels(model) : block::ScaleUnits{};
}

} // namespace stx
