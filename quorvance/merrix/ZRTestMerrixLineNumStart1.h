#pragma once

#include "quorvance/selftest/ZRTestQuorvance.h"

// The operator confirms that the program editor numbers the lines of a new source from 1.
class ZRTestMerrixLineNumStart1 : public ZRTestQuorvance {
public:
    ZRTestMerrixLineNumStart1() : ZRTestQuorvance("Merrix Verify Line Num Start with 1") {}
    bool Run(std::ostream& log) override;
};
