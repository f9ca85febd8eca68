// A Tarvik drive (node 1) and a Fenwa drive (node 2) on one simulated line, found by a scan of the
// on-line root.
#pragma once

#include "tests/support/family/DriveLine.h"
#include "tests/support/family/DriveScan.h"
#include "tests/support/family/FenwaTraits.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MixedLineSim.h"

#include <set>
#include <string>
#include <vector>

class FenwaScan : public DriveScan<FenwaTraits> {
protected:
    // Scans the Tarvik and Fenwa nodes 1 to last of the line to the end (Tarvik's when the test
    // leaves them on).
    void Scan(int last) {
        ZRScanSettings& scan = m_Root->GetScanSettings();
        scan.tarvikFrom = 1;
        scan.tarvikTo = last;
        DriveScan::Scan(line.Path(), 1, last);
    }

    // The commands (data included) the Fenwa drive received since the last call.
    std::vector<std::string> Sent() { return CommandsSince(fenwa, m_seen, 2); }

    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{1}, std::set<uint8_t>{2}};
    wiresim::FenwaDriveSim& fenwa = line.Fenwa();
    // Silent probes last seconds of the link's clock: let them pass twenty times as fast.
    FakeClock fast{20};

private:
    size_t m_seen = 0;
};
