#pragma once

#include "quorvance/merrix/MerrixSelfTests.h"
#include "quorvance/selftest/ZRTestVerifyExportImport.h"

// The edited project's first Merrix drive exported, deleted and imported as "MerrixOff".
class ZRTestMerrixVerifyExportImport : public ZRTestVerifyExportImport {
public:
    ZRTestMerrixVerifyExportImport() : ZRTestVerifyExportImport("Merrix Verify Export Import", "MerrixOff") {}

protected:
    ZRNodeMgr* FindDrive() override { return FindMerrixDriveNode(); }
};
