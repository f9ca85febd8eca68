#pragma once

#include "quorvance/selftest/ZRTestQuorvance.h"

// A project of an older format is brought up to date when opened, offered for saving on close, and
// opens unchanged once saved.
class ZRTestStartOldDB : public ZRTestQuorvance {
public:
    using ZRTestQuorvance::ZRTestQuorvance;
    bool Run(std::ostream& log) override;
};
