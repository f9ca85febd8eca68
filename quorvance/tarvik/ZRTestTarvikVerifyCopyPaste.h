#pragma once

#include "quorvance/selftest/ZRTestVerifyCopyPaste.h"
#include "quorvance/tarvik/TarvikSelfTests.h"

// The edited project's first drive, whatever its kind, copied and pasted over itself.
class ZRTestTarvikVerifyCopyPaste : public ZRTestVerifyCopyPaste {
public:
    ZRTestTarvikVerifyCopyPaste() : ZRTestVerifyCopyPaste("Tarvik Verify Copy Paste") {}

protected:
    ZRNodeMgr* FindDrive() override {
        return ZRTestQuorvance::FindOffLineNode([](ZRNodeMgr*) { return true; });
    }
};
