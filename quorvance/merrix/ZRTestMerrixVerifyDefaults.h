#pragma once

#include "quorvance/selftest/ZRTestVerifyDefaults.h"

// A new off-line Merrix drive reports as the drive on line does after a reset to its factory
// settings.
class ZRTestMerrixVerifyDefaults : public ZRTestVerifyDefaults {
public:
    ZRTestMerrixVerifyDefaults();

protected:
    bool IsDriveNode(ZRNodeMgr& node) const override;
    void ResetOnLine(ZRNodeMgr& node, ZRObject& drive) override;
};
