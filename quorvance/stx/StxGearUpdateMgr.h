#pragma once

#include "platform/core/Observer.h"

class ZRAttribute;
class ZRStringAttribute;

// Keeps a gear ratio text ("master:follower") and its two count attributes in step, both ways. A
// count's change rewrites the text; how a new text reaches the counts is the family's.
class StxGearUpdateMgr : public platform::core::Observer {
public:
    ~StxGearUpdateMgr() override;
    StxGearUpdateMgr(const StxGearUpdateMgr&) = delete;
    StxGearUpdateMgr& operator=(const StxGearUpdateMgr&) = delete;

    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) final;

protected:
    // Observes all three; none is owned. The flag is the family's, raised while any of its managers
    // writes, so that the changes its own writes cause are ignored.
    StxGearUpdateMgr(ZRAttribute* master, ZRAttribute* follower, ZRStringAttribute* ratio, bool& updating);

    // The ratio text changed (the flag is down and all three attributes are there).
    virtual void RatioChanged() = 0;
    // Writes "master:follower" of the counts' shown texts into the ratio text.
    void ShowCounts();

    ZRAttribute* m_pMaster;
    ZRAttribute* m_pFollower;
    ZRStringAttribute* m_pRatio;
    bool& m_rUpdating;
};
