/*
 * Gives the cam change message its readable text and recovers it from a general message pointer.
 */
#include "quorvance/merrix/programming/ZRCamUpdate.h"

#include "platform/core/Text.h"

void ZRCamUpdate::Sprint(std::string& out) const {
    out = platform::core::Format("Reason = %d, Change = %d, Value = %d", static_cast<int>(m_reason),
                                 static_cast<int>(m_Change), static_cast<int>(m_Value));
}

const ZRCamUpdate* CamUpdateOf(platform::core::Message* message) {
    auto* update = dynamic_cast<ZRUpdate*>(message);
    // The type id is compared first because the static cast below checks nothing.
    if (!update || update->GetTypeID() != ZRCamUpdate::kTypeID)
        return nullptr;
    return static_cast<const ZRCamUpdate*>(update);
}
