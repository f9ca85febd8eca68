#include "quorvance/zelna/ZelnaFollower.h"

#include "quorvance/zelna/ZelnaIds.h"

ZelnaFollower::ZelnaFollower() : ZelnaTableBlock(zelna::kFollowerType, "Follower", {}) {}

ZelnaFollower::~ZelnaFollower() = default;
