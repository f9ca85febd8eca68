#pragma once

#include "quorvance/zelna/ZelnaTableBlock.h"

// A Zelna drive block: the follower (gear ratios and the master input).
class ZelnaFollower : public ZelnaTableBlock {
public:
    ZelnaFollower();
    ~ZelnaFollower() override;
};
