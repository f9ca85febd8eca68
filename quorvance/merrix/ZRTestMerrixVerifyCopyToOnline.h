#pragma once

#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/ZRPyrraNodeMgr.h"
#include "quorvance/selftest/ZRTestVerifyCopyToOnline.h"

// A new Merrix drive pasted onto the Merrix drive on line.
class ZRTestMerrixVerifyCopyToOnline : public ZRTestVerifyCopyToOnline {
public:
    ZRTestMerrixVerifyCopyToOnline()
        : ZRTestVerifyCopyToOnline("Merrix Verify Copy To Online", "Merrix", ID_INSERT_MERRIX) {}

protected:
    bool IsDriveNode(ZRNodeMgr& node) const override {
        return dynamic_cast<ZRPyrraNodeMgr*>(&node) != nullptr;
    }
};
