/*
 * Turns an edited "master:follower" text into the two whole counts the drive keeps. The text is
 * parsed, both numbers are offered to their counts, and the counts are written only when both
 * accept. The writes happen with a shared updating flag raised, and the counts are shown again
 * once it is released.
 */
#include "quorvance/zelna/ZelnaGearUpdateMgr.h"

#include "kitbase/model/ZRStringAttribute.h"
#include "platform/core/FlagScope.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"

#include <cmath>
#include <cstdio>

// One flag for all Zelna gear managers, so while one gear's counts are being written the flag is
// up for the other gear as well.
bool ZelnaGearUpdateMgr::s_bUpdating = false;

ZelnaGearUpdateMgr::ZelnaGearUpdateMgr(ZRAttribute* master, ZRAttribute* follower, ZRStringAttribute* ratio)
    : StxGearUpdateMgr(master, follower, ratio, s_bUpdating) {}

// For "2.9:10.2" it reads 2.9 and 10.2, validates them with their decimals and stores 2 and 10. A
// text without a colon, such as "14", gives one number instead of two and is reported as a format
// error.
void ZelnaGearUpdateMgr::RatioChanged() {
    float master = 0, follower = 0;
    // "inf" and "nan" read as numbers too; they are no ratio.
    if (std::sscanf(m_pRatio->GetValue().c_str(), "%f:%f", &master, &follower) != 2 ||
        !std::isfinite(master) || !std::isfinite(follower)) {
        // Nothing has been validated or written at this point, so the counts keep their values.
        platform::core::MessageBox("Invalid Ratio Format");
        return;
    }
    bool accepted = false;
    {
        // The inner block limits the flag to the validation and the two writes; it has to end
        // before ShowCounts runs.
        platform::core::FlagScope raised(m_rUpdating);
        // Both counts are asked before either is written. Writing the master first and then having
        // the follower refused would leave a ratio nobody entered.
        accepted = m_pMaster->Validate(platform::core::Format("%f", master)) &&
                   m_pFollower->Validate(platform::core::Format("%f", follower));
        if (accepted) {
            // Truncation drops the decimals toward zero, so 2.9 becomes 2, not 3. The cast waits
            // until the counts have accepted the numbers, since converting a float too large for
            // an int is undefined.
            m_pMaster->SetAsString(platform::core::Format("%d", static_cast<int>(std::trunc(master))));
            m_pFollower->SetAsString(platform::core::Format("%d", static_cast<int>(std::trunc(follower))));
        }
    }
    // Runs for accepted and refused ratios alike: after "2.9:10.2" the text follows the stored 2
    // and 10, and after a refusal it goes back to the counts that were held.
    ShowCounts();
}
