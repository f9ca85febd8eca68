/*
 * Turns an edited gear ratio text into the master and follower counts.
 */
#include "quorvance/fenwa/FenwaGearUpdateMgr.h"

#include "kitbase/model/ZRStringAttribute.h"
#include "platform/core/FlagScope.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"

#include <cstdio>

bool FenwaGearUpdateMgr::s_bUpdating = false;

FenwaGearUpdateMgr::FenwaGearUpdateMgr(ZRAttribute* master, ZRAttribute* follower, ZRStringAttribute* ratio)
    : StxGearUpdateMgr(master, follower, ratio, s_bUpdating) {}

void FenwaGearUpdateMgr::RatioChanged() {
    unsigned master = 0, follower = 0;
    // Both numbers must be read: "3:2" gives 3 and 2, but "3/2" yields one number, so the message
    // appears and the counts stay unchanged.
    if (std::sscanf(m_pRatio->GetValue().c_str(), "%u:%u", &master, &follower) != 2) {
        platform::core::MessageBox("Invalid Ratio Format");
        return;
    }
    // Marks both writes below as coming from this update.
    platform::core::FlagScope raised(m_rUpdating);
    m_pMaster->SetAsString(platform::core::Format("%u", master));
    m_pFollower->SetAsString(platform::core::Format("%u", follower));
}
