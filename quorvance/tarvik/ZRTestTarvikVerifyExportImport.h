#pragma once

#include "quorvance/selftest/ZRTestVerifyExportImport.h"
#include "quorvance/tarvik/TarvikSelfTests.h"

// The edited project's first Tarvik drive exported, deleted and imported as "TarvikOff".
class ZRTestTarvikVerifyExportImport : public ZRTestVerifyExportImport {
public:
    ZRTestTarvikVerifyExportImport() : ZRTestVerifyExportImport("Tarvik Verify Export Import", "TarvikOff") {}

protected:
    ZRNodeMgr* FindDrive() override { return FindTarvikDriveNode(); }
};
