/*
 * Walks the child links stored for an off-line object, resolves each to a type and instance, and
 * hands it to the caller's function. Links that lead nowhere are removed from the database on the
 * way.
 */
#include "quorvance/merrix/MerrixStoredChildren.h"

#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRObject.h"
#include "platform/core/Modal.h"

namespace merrix {

void AttachStoredChildren(
    ZRObject& object, const std::function<void(int32_t type, int32_t instance, size_t position)>& attach) {
    ZRDevice* device = object.GetDevice();
    if (!device || !device->IsOffLine() || object.GetInstance() == -1)
        return;
    auto* db = dynamic_cast<DBStorage*>(device->GetStorage());
    if (!db)
        return;
    ZRStorage::Ids links;
    size_t unreadable = 0;
    // The links are a local list, so removing one from the database below does not disturb the
    // loop.
    db->GetChildren(object.GetClass(), object.GetInstance(), links, &unreadable);
    if (unreadable)
        ZRObject::ReportSkippedNow();
    for (size_t position = 0; position < links.size(); ++position) {
        const auto id = static_cast<int32_t>(links[position]);
        int32_t type = 0;
        int32_t instance = 0;
        try {
            db->FindObject(id, type, instance);
        } catch (const ZRError&) {
            platform::core::MessageBox(kCorruptedProject);
            try {
                db->RemoveChild(object.GetClass(), object.GetInstance(), id);
            } catch (const ZRError&) {
                // The same dangling link twice: gone already.
            }
            continue;
        }
        if (ZRObject::IsAttachedNow(type, instance)) {
            ZRObject::ReportSkippedNow();
            continue;
        }
        // The position counts skipped links too: of three links with the second unresolved, the
        // others arrive as 0 and 2.
        attach(type, instance, position);
    }
}

} // namespace merrix
