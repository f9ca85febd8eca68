/*
 * Keeps one instance, created on first use, that sends an IdleTick to its observers on each DoIdle
 * call.
 */
#include "kitbase/model/ZRIdleController.h"

#include "kitbase/model/ZRUpdate.h"

#include <utility>

ZRIdleController* ZRIdleController::m_pInstance = nullptr;

namespace {
std::function<bool()> s_GiveWay;
} // namespace

void ZRIdleController::SetGiveWay(std::function<bool()> giveWay) {
    s_GiveWay = std::move(giveWay);
}

ZRIdleController* ZRIdleController::Instance() {
    if (!m_pInstance)
        m_pInstance = new ZRIdleController;
    return m_pInstance;
}

void ZRIdleController::DestroyInstance() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

int ZRIdleController::DoIdle() {
    ZRUpdate tick(ZRUpdate::IdleTick);
    // With no giveWay set the round is not cut short; otherwise it goes on while giveWay answers
    // false.
    UpdateObserversWhile(&tick, [] { return !s_GiveWay || !s_GiveWay(); });
    return GetObservers().empty() ? 0 : 1;
}
