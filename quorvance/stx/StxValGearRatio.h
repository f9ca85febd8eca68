#pragma once

#include "kitbase/model/ZRValidation.h"

// The test of a gear ratio text: two unsigned numbers around a colon, each of which its count
// attribute takes.
class StxValGearRatio : public ZRValidation {
public:
    bool Test(std::string& message) override;

protected:
    // Neither is owned. Plain: each part may hold only digits and '-'.
    StxValGearRatio(ZRAttribute* master, ZRAttribute* follower, bool plain);

    // Both counts took their parts (read as unsigned numbers).
    virtual void Accepted(unsigned master, unsigned follower);

    ZRAttribute* m_pMaster;
    ZRAttribute* m_pFollower;

private:
    bool m_bPlain;
};
