#pragma once

#include "quorvance/merrix/MerrixBlock.h"

// The drive's electronic cam: the motor follows the master input through a cam table loaded into
// drive memory. Its children are the cam files of its directory.
class ZRCamMerrix : public MerrixBlock {
public:
    // Drives with older firmware have no cam object.
    static constexpr uint32_t kFirstFirmware = 0x10108;

    ZRCamMerrix();
    ~ZRCamMerrix() override;
};
