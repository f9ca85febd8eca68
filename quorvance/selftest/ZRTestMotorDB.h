#pragma once

#include "quorvance/selftest/ZRTestQuorvance.h"

// A custom motor of the motor database survives a manual procedure: the Merrix drive's reports before
// and after it, and the two motor files the operator makes, must be the same. Needs an operator: its
// boxes are plain ones, never answered from the response queue.
class ZRTestMotorDB : public ZRTestQuorvance {
public:
    using ZRTestQuorvance::ZRTestQuorvance;
    bool Run(std::ostream& log) override;
};
