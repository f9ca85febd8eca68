#pragma once

#include "quorvance/stx/StxDevice.h"

// The device of a Fenwa drive; the drive object tells it how the drive is enabled.
class FenwaDevice : public StxDevice {
public:
    FenwaDevice();
    ~FenwaDevice() override;
};
