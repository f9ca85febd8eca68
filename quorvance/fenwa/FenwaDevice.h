#pragma once

#include "quorvance/stx/StxDevice.h"

// The device of a Fenwa drive; the drive object tells it how the drive is enabled.
class FenwaDevice : public StxDevice {
public:
    FenwaDevice();
    ~FenwaDevice() override;

    // The drive's jogs hold first, so none follows the servo off, then "SVROF" at once.
    void DisableAtOnce() override;
};
