/*
 * Gathers the read failures of nested copies into one outcome. The outermost run registers itself
 * in g_pRun, and inner runs forward their reports and queries to it, so one failure is seen by all
 * of them. The first failure is final: it stores its reason and sets the progress model's cancel
 * flag.
 */
#include "kitbase/model/ZRCopyRun.h"

#include "kitbase/model/ZRProgress.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"

namespace {
// The outermost run of the user-interface thread; copies run on that thread only.
ZRCopyRun* g_pRun = nullptr;
} // namespace

// A joined run keeps a bare pointer to the outermost one, so it must be used only while that run
// lives.
ZRCopyRun::ZRCopyRun(const char* operation) : m_Operation(operation) {
    if (g_pRun)
        m_pOuter = g_pRun;
    else
        g_pRun = this;
}

ZRCopyRun::~ZRCopyRun() {
    // An inner run ending must leave the outer one in force.
    if (g_pRun == this)
        g_pRun = nullptr;
}

ZRCopyRun* ZRCopyRun::Current() {
    return g_pRun;
}

bool ZRCopyRun::Stopped() {
    return g_pRun && g_pRun->m_bFailed;
}

bool ZRCopyRun::AskRetry(const std::string& reason) {
    if (m_pOuter)
        return m_pOuter->AskRetry(reason);
    // Once failed, further failures get no question; a Retry answer leaves the run unfailed, so a
    // later failure asks again.
    if (m_bFailed)
        return false;
    if (platform::core::MessageBox(
            platform::core::Format("%s\nThe %s is incomplete. Retry?", reason.c_str(), m_Operation), {},
            platform::core::MB_RETRYCANCEL) == platform::core::IDRETRY)
        return true;
    Fail(reason);
    return false;
}

void ZRCopyRun::LinkLost() {
    if (m_pOuter)
        m_pOuter->LinkLost();
    else if (!m_bFailed)
        Fail("Communications have been lost with the drive.");
}

void ZRCopyRun::Refused(const ZRError& reason) {
    if (m_pOuter) {
        m_pOuter->Refused(reason);
        return;
    }
    // Later refusals must not overwrite the first reason.
    if (m_bFailed)
        return;
    m_Refusal = reason;
    Fail(reason.GetComboMessage());
}

const ZRError* ZRCopyRun::GetRefusal() const {
    if (m_pOuter)
        return m_pOuter->GetRefusal();
    return m_Refusal ? &*m_Refusal : nullptr;
}

bool ZRCopyRun::HasFailed() const {
    return m_pOuter ? m_pOuter->HasFailed() : m_bFailed;
}

std::string ZRCopyRun::GetFailure() const {
    return m_pOuter ? m_pOuter->GetFailure() : m_Failure;
}

void ZRCopyRun::Fail(const std::string& why) {
    m_bFailed = true;
    m_Failure = why;
    // Every copy step polls the cancel flag, and the copy's owner drops what was made.
    ZRProgress::Instance()->SetCancelled(true);
}
