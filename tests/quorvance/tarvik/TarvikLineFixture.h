// A project, and the Tarvik drive of a node found on a simulated line.
#pragma once

#include "../shell/ProjectFixture.h"

#include "quorvance/tarvik/ZRDriveNodeMgr.h"
#include "support/ModalScript.h"
#include "tests/support/wire/TarvikDriveSim.h"

#include <cstdint>

class TarvikLineFixture : public ProjectFixture {
protected:
    // The program with the drive of that node, named "Axis 1", found on the line.
    ZRDriveNodeMgr* ScanDrive(wiresim::TarvikDriveSim& line, uint8_t node = 1) {
        line.SetText(node, wiresim::tarvikparam::kDriveName, "Axis 1");
        ZRObject* drive = nullptr;
        {
            ModalScript script;
            ExpectDriveAdded(script, "Axis 1");
            drive = ScanNode(line.Path(), node, [node](ZRScanSettings& scan) {
                scan.scanTarvik = 1;
                scan.tarvikFrom = scan.tarvikTo = node;
            });
        }
        return drive ? dynamic_cast<ZRDriveNodeMgr*>(NodeUnder(App().GetOnLineItem(), drive)) : nullptr;
    }
};
