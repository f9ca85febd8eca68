#pragma once

#include "quorvance/zelna/ZelnaTableBlock.h"

class ZelnaGearUpdateMgr;
class ZRStringAttribute;

// A Zelna drive block: the follower's command and output types, the digital input filter and two
// gear ratios, each kept by the drive as two counts and edited as one "master:follower" text.
class ZelnaFollower : public ZelnaTableBlock {
public:
    ZelnaFollower();
    ~ZelnaFollower() override;

    void Init() override;

    // The first ratio (n = 1) or the second (n = 2), and its counts; null for another n.
    ZRStringAttribute* GetGearRatio(int n) const;
    ZRAttribute* GetMasterCounts(int n) const;
    ZRAttribute* GetFollowerCounts(int n) const;

private:
    std::unique_ptr<ZelnaGearUpdateMgr> m_pGearUpdateMgr[2];
};
