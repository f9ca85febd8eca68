// What the test fixtures need to know of the Zelna family: drives at nodes 1 and 2 of its line.
#pragma once

#include "quorvance/online/ZROnLine.h"
#include "quorvance/zelna/ZelnaDevice.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "quorvance/zelna/ZelnaIds.h"
#include "quorvance/zelna/ZelnaStorage.h"
#include "tests/support/wire/ZelnaDriveSim.h"
#include "wirelink/ZelnaComm.h"

#include <cstdint>
#include <set>

struct ZelnaTraits {
    static constexpr const char* kName = "Zelna";
    using Sim = wiresim::ZelnaDriveSim;
    using Link = ZelnaComm;
    using Storage = ZelnaStorage;
    using Device = ZelnaDevice;
    using Drive = ZelnaDrive;
    static constexpr int32_t kDriveType = zelna::kDriveType;

    static std::set<uint8_t> LineNodes() { return {1, 2}; }
    static void ScanNodes(ZRScanSettings& scan, int from, int to) {
        scan.scanZelna = 1;
        scan.zelnaFrom = from;
        scan.zelnaTo = to;
    }
};
