#pragma once

#include "quorvance/fenwa/FenwaSelfTests.h"
#include "quorvance/selftest/ZRTestVerifyExportImport.h"

// The edited project's first Fenwa drive exported, deleted and imported as "FenwaOff".
class ZRTestFenwaVerifyExportImport : public ZRTestVerifyExportImport {
public:
    ZRTestFenwaVerifyExportImport() : ZRTestVerifyExportImport("Fenwa Verify Export Import", "FenwaOff") {}

protected:
    ZRNodeMgr* FindDrive() override { return FindFenwaDriveNode(); }
};
