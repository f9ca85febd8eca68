// What the test fixtures need to know of the Tarvik family: one drive at node 1 of its line.
#pragma once

#include "quorvance/online/ZROnLine.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/TarvikStorage.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZRNoxelDevice.h"
#include "tests/support/wire/TarvikDriveSim.h"
#include "wirelink/NoxelComm.h"

#include <cstdint>
#include <set>

struct TarvikTraits {
    static constexpr const char* kName = "Tarvik";
    using Sim = wiresim::TarvikDriveSim;
    using Link = NoxelComm;
    using Storage = TarvikStorage;
    using Device = ZRNoxelDevice;
    using Drive = ZRDrive;
    static constexpr int32_t kDriveType = tarvik::kStandardDriveType;

    static std::set<uint8_t> LineNodes() { return {1}; }
    static void ScanNodes(ZRScanSettings& scan, int from, int to) {
        scan.scanTarvik = 1;
        scan.tarvikFrom = from;
        scan.tarvikTo = to;
    }
};
