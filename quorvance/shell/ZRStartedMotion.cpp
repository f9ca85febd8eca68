#include "quorvance/shell/ZRStartedMotion.h"

#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "platform/core/Text.h"
#include "quorvance/online/ZROnLineStorage.h"
#include "quorvance/shell/ZRNodeKit.h"
#include "quorvance/shell/ZRQuorvanceApp.h"

namespace {

// The drive the object belongs to: its highest ancestor on the same device.
ZRObject* DriveOf(ZRObject* object) {
    ZRDevice* device = object->GetDevice();
    while (object->GetParent() && object->GetParent()->GetDevice() == device)
        object = object->GetParent();
    return object;
}

} // namespace

bool ZRStartedMotion::Stop(ZRObject* object, ZRCommand* stop, const char* caption) {
    if (!m_bStarted)
        return false;
    m_bStarted = false;
    if (!object || !stop || !nodekit::IsOnLine(object))
        return false;
    if (!IsLost(object) && stop->Execute(true))
        return true;
    ReportNotSent(object, caption);
    return false;
}

bool ZRStartedMotion::EndLost(ZRObject* object, const char* caption) {
    const bool started = m_bStarted;
    m_bStarted = false;
    return started && ReportNotSent(object, caption);
}

bool ZRStartedMotion::IsLost(ZRObject* object) {
    ZRDevice* device = object ? object->GetDevice() : nullptr;
    ZRStorage* storage = device && !device->IsOffLine() ? device->GetStorage() : nullptr;
    return storage && storage->IsBroken();
}

bool ZRStartedMotion::ReportNotSent(ZRObject* object, const char* caption) {
    if (!IsLost(object))
        return false;
    // A drive taken for lost may still hear: one that may be moving is written its stop, needing no
    // answer, unless its stops had their tries before it was given up. The line says what the drive
    // acknowledged of the stops written at once.
    ZRStorage* storage = object->GetDevice()->GetStorage();
    storage->StopMotionAtOnce();
    const char* form = "%s: %s was not sent, the drive was lost.";
    if (const auto* online = dynamic_cast<const ZROnLineStorage*>(storage)) {
        switch (online->LastStopAtOnce()) {
        case ZROnLineStorage::StopAtOnce::Taken:
            form = "%s: %s was taken by the drive before it was lost.";
            break;
        case ZROnLineStorage::StopAtOnce::Unanswered:
            form = "%s: %s was sent, but the drive was lost before it acknowledged it.";
            break;
        case ZROnLineStorage::StopAtOnce::None:
            break;
        }
    }
    const std::string line =
        platform::core::Format(form, DriveOf(object)->GetName().GetValue().c_str(), caption);
    if (ZRQuorvanceApp* app = ZRQuorvanceApp::Instance())
        app->WriteOutputLine(line);
    return true;
}
