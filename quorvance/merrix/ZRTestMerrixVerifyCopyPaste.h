#pragma once

#include "quorvance/merrix/MerrixSelfTests.h"
#include "quorvance/selftest/ZRTestVerifyCopyPaste.h"

// The edited project's first Merrix drive copied and pasted over itself.
class ZRTestMerrixVerifyCopyPaste : public ZRTestVerifyCopyPaste {
public:
    ZRTestMerrixVerifyCopyPaste() : ZRTestVerifyCopyPaste("Merrix Verify Copy Paste") {}

protected:
    ZRNodeMgr* FindDrive() override { return FindMerrixDriveNode(); }
};
