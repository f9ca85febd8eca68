/*
 * Writes an accepted gear ratio back as text, first the two counts to their own attributes and
 * then the pair to the ratio attribute.
 */
#include "quorvance/zelna/ZelnaValGearRatio.h"

#include "kitbase/model/ZRAttribute.h"
#include "platform/core/Text.h"

ZelnaValGearRatio::ZelnaValGearRatio(ZRAttribute* master, ZRAttribute* follower)
    : StxValGearRatio(master, follower, true) {}

void ZelnaValGearRatio::Accepted(unsigned master, unsigned follower) {
    const std::string m = platform::core::Format("%u", master);
    const std::string f = platform::core::Format("%u", follower);
    m_pMaster->SetAsString(m);
    m_pFollower->SetAsString(f);
    // Master 3 and follower 2 give "3:2"; without a ratio attribute only the counts are written.
    if (ZRAttribute* ratio = GetAttribute())
        ratio->SetAsString(m + ":" + f);
}
