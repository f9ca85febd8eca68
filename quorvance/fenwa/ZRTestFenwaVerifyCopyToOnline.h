#pragma once

#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaNodeMgr.h"
#include "quorvance/selftest/ZRTestVerifyCopyToOnline.h"

// A new Fenwa drive pasted onto the Fenwa drive on line.
class ZRTestFenwaVerifyCopyToOnline : public ZRTestVerifyCopyToOnline {
public:
    ZRTestFenwaVerifyCopyToOnline()
        : ZRTestVerifyCopyToOnline("Fenwa Verify Copy To Online", "Fenwa", ID_INSERT_FENWA) {}

protected:
    bool IsDriveNode(ZRNodeMgr& node) const override { return dynamic_cast<FenwaNodeMgr*>(&node) != nullptr; }
};
