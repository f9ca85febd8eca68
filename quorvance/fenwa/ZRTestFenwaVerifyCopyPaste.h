#pragma once

#include "quorvance/fenwa/FenwaSelfTests.h"
#include "quorvance/selftest/ZRTestVerifyCopyPaste.h"

// The edited project's first Fenwa drive copied and pasted over itself.
class ZRTestFenwaVerifyCopyPaste : public ZRTestVerifyCopyPaste {
public:
    ZRTestFenwaVerifyCopyPaste() : ZRTestVerifyCopyPaste("Fenwa Verify Copy Paste ") {}

protected:
    ZRNodeMgr* FindDrive() override { return FindFenwaDriveNode(); }
};
