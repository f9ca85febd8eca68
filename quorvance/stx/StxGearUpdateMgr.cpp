/*
 * Keeps a ratio text in step with a master and a follower count by observing all three attributes.
 * A change to either count rewrites the text, and a change to the text goes to RatioChanged. The
 * updating flag belongs to the caller and stops one change from echoing back as another.
 */
#include "quorvance/stx/StxGearUpdateMgr.h"

#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "platform/core/FlagScope.h"

StxGearUpdateMgr::StxGearUpdateMgr(ZRAttribute* master, ZRAttribute* follower, ZRStringAttribute* ratio,
                                   bool& updating)
    : m_pMaster(master), m_pFollower(follower), m_pRatio(ratio), m_rUpdating(updating) {
    for (ZRAttribute* a : {m_pMaster, m_pFollower, static_cast<ZRAttribute*>(m_pRatio)})
        if (a)
            a->AddObserver(this);
}

StxGearUpdateMgr::~StxGearUpdateMgr() {
    for (ZRAttribute* a : {m_pMaster, m_pFollower, static_cast<ZRAttribute*>(m_pRatio)})
        if (a)
            a->RemoveObserver(this);
}

void StxGearUpdateMgr::ShowCounts() {
    // Raised before SetValue, whose own change notice would otherwise come back through OnUpdate
    // as an edit of the ratio. Counts "4" and "3" give "4:3".
    platform::core::FlagScope raised(m_rUpdating);
    m_pRatio->SetValue(m_pMaster->GetAsString() + ":" + m_pFollower->GetAsString());
}

void StxGearUpdateMgr::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    const int reason = ReasonOf(message);
    // Handled ahead of the flag test, so a dying attribute is forgotten even during an update and
    // the destructor skips it.
    if (reason == ZRUpdate::Destroying) {
        if (subject == m_pMaster)
            m_pMaster = nullptr;
        else if (subject == m_pFollower)
            m_pFollower = nullptr;
        else if (subject == m_pRatio)
            m_pRatio = nullptr;
        return;
    }
    if (reason != ZRUpdate::ValueChanged || m_rUpdating || !m_pMaster || !m_pFollower || !m_pRatio)
        return;
    if (subject == m_pMaster || subject == m_pFollower)
        ShowCounts();
    else if (subject == m_pRatio)
        RatioChanged();
}
