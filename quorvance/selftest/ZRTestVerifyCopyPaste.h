#pragma once

#include "quorvance/selftest/ZRTestQuorvance.h"

// A drive of the edited project copied and pasted over itself keeps its report: the family says
// which node is its drive.
class ZRTestVerifyCopyPaste : public ZRTestQuorvance {
public:
    using ZRTestQuorvance::ZRTestQuorvance;
    bool Run(std::ostream& log) override;

protected:
    virtual ZRNodeMgr* FindDrive() = 0;
};
