#pragma once

#include "quorvance/fenwa/FenwaCommand.h"
#include "quorvance/stx/StxDeviceDrive.h"

// The Fenwa drive object's side of StxDeviceDrive: its commands are Fenwa commands, and a Fenwa
// drive is enabled when its "Soft Enabled" flag is set.
class FenwaDeviceDrive : public StxDeviceDrive {
public:
    FenwaCommand& GetServoOnCommand() override = 0;
    FenwaCommand& GetServoOffCommand() override = 0;
    // Refreshes the drive's "Statuses" text and answers its "Soft Enabled" flag.
    virtual bool RefreshSoftEnabled() = 0;
    bool RefreshEnabled() override { return RefreshSoftEnabled(); }
};
