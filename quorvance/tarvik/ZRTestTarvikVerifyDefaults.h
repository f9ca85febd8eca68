#pragma once

#include "quorvance/selftest/ZRTestVerifyDefaults.h"

// A new off-line Tarvik drive reports as the drive on line does after a reset to its factory
// settings.
class ZRTestTarvikVerifyDefaults : public ZRTestVerifyDefaults {
public:
    ZRTestTarvikVerifyDefaults();

protected:
    // Whatever the first drive on line is: the reset is the Tarvik node's command.
    bool IsDriveNode(ZRNodeMgr&) const override { return true; }
    void ResetOnLine(ZRNodeMgr& node, ZRObject& drive) override;
    const char* ResetRefusal(ZRObject& drive) override;
};
