// What the test fixtures need to know of the Fenwa family: drives at nodes 1 and 2 of its line.
#pragma once

#include "quorvance/fenwa/FenwaDevice.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/fenwa/FenwaStorage.h"
#include "quorvance/online/ZROnLine.h"
#include "tests/support/wire/FenwaDriveSim.h"
#include "wirelink/FenwaComm.h"

#include <cstdint>
#include <set>

struct FenwaTraits {
    static constexpr const char* kName = "Fenwa";
    using Sim = wiresim::FenwaDriveSim;
    using Link = FenwaComm;
    using Storage = FenwaStorage;
    using Device = FenwaDevice;
    using Drive = FenwaDrive;
    static constexpr int32_t kDriveType = fenwa::kDriveType;

    static std::set<uint8_t> LineNodes() { return {1, 2}; }
    static void ScanNodes(ZRScanSettings& scan, int from, int to) {
        scan.scanFenwa = 1;
        scan.fenwaFrom = from;
        scan.fenwaTo = to;
    }
};
