/*
 * Finds a block's relatives through its parent at call time and keeps nothing; the sibling search
 * skips the block itself and returns the first other child of the wanted class.
 */
#include "quorvance/stx/StxSvcLinks.h"

#include "kitbase/model/ZRBlockSetup.h"
#include "kitbase/model/ZRCompositeAttribute.h"
#include "kitbase/model/ZRObject.h"

namespace stx::svc {

ZRObject* SiblingBlock(ZRObject* block, int32_t type) {
    ZRObject* drive = block ? block->GetParent() : nullptr;
    if (!drive)
        return nullptr;
    for (ZRObject* child : drive->GetChildren())
        if (child != block && child->GetClass() == type)
            return child;
    return nullptr;
}

ZRCompositeAttribute* DriveComposite(ZRObject* block, int32_t id) {
    // An attribute with that id that is not composite gives null too.
    return dynamic_cast<ZRCompositeAttribute*>(
        block::FindAttribute(block ? block->GetParent() : nullptr, id));
}

} // namespace stx::svc
