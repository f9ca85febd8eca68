#pragma once

#include "quorvance/selftest/ZRTestVerifyCopyToOnline.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/ZRDriveNodeMgr.h"

// A new Tarvik drive pasted onto the Tarvik drive on line.
class ZRTestTarvikVerifyCopyToOnline : public ZRTestVerifyCopyToOnline {
public:
    ZRTestTarvikVerifyCopyToOnline()
        : ZRTestVerifyCopyToOnline("Tarvik Verify Copy To Online", "Tarvik", ID_INSERT_TARVIK) {}

protected:
    bool IsDriveNode(ZRNodeMgr& node) const override {
        return dynamic_cast<ZRDriveNodeMgr*>(&node) != nullptr;
    }
};
