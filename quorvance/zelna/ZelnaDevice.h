#pragma once

#include "quorvance/stx/StxDevice.h"

// The device of a Zelna drive; the drive object tells it how the drive is enabled.
class ZelnaDevice : public StxDevice {
public:
    ZelnaDevice();
    ~ZelnaDevice() override;
};
