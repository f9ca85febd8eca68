/*
 * Narrows the shared drive lookup to Zelna: a block under another kind of drive gives null.
 */
#include "quorvance/zelna/ZelnaBlockSetup.h"

#include "quorvance/stx/StxBlockSetup.h"
#include "quorvance/zelna/ZelnaDrive.h"

namespace zelna {

ZelnaDrive* DriveOf(ZRObject* block) {
    return dynamic_cast<ZelnaDrive*>(stx::DriveOf(block));
}

ScaleUnits ModelsOf(ZRObject* block, Model model) {
    return stx::ModelsOf(block, model);
}

} // namespace zelna
