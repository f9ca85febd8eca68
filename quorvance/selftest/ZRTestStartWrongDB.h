#pragma once

#include "quorvance/selftest/ZRTestQuorvance.h"

// A file with the project extension that holds no project must be refused.
class ZRTestStartWrongDB : public ZRTestQuorvance {
public:
    using ZRTestQuorvance::ZRTestQuorvance;
    bool Run(std::ostream& log) override;
};
