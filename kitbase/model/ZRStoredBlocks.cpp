/*
 * Reconnects a parent's own blocks to the instances recorded as its children in the project
 * database. Each link is resolved to a class and instance, blockOf picks the matching block, and
 * that block is attached. A link that cannot be used is passed over, so one bad entry does not
 * keep the others from attaching.
 */
#include "kitbase/model/ZRStoredBlocks.h"

#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRObject.h"
#include "platform/core/Modal.h"

#include <algorithm>

void AttachStoredBlocks(ZRObject& parent, const std::function<ZRObject*(int32_t cls)>& blockOf,
                        size_t maxLinks) {
    ZRDevice* device = parent.GetDevice();
    auto* db = device ? dynamic_cast<DBStorage*>(device->GetStorage()) : nullptr;
    // A class or instance of -1 leaves no stored parent whose children could be looked up.
    if (!db || parent.GetClass() == -1 || parent.GetInstance() == -1)
        return;
    ZRStorage::Ids links;
    size_t unreadable = 0;
    db->GetChildren(parent.GetClass(), parent.GetInstance(), links, &unreadable);
    if (unreadable)
        ZRObject::ReportSkippedNow();
    links.resize(std::min(links.size(), maxLinks));
    for (const auto value : links) {
        const auto link = static_cast<int32_t>(value);
        int32_t cls = 0;
        int32_t instance = 0;
        try {
            // A plain false only skips the link; a thrown ZRError has it removed from the parent.
            if (!db->FindObject(link, cls, instance))
                continue;
        } catch (const ZRError&) {
            platform::core::MessageBox("Corrupted project database. Data may have been lost.");
            try {
                db->RemoveChild(parent.GetClass(), parent.GetInstance(), link);
            } catch (const ZRError&) {
                // Gone already: the same dangling link twice.
            }
            continue;
        }
        // Tested before blockOf, so an instance that is already attached is not attached a second
        // time through another link.
        if (ZRObject::IsAttachedNow(cls, instance)) {
            ZRObject::ReportSkippedNow();
            continue;
        }
        if (ZRObject* block = blockOf(cls))
            block->Attach(device, instance);
    }
}
