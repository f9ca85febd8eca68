#pragma once

#include "quorvance/selftest/ZRTestQuorvance.h"

// The global variable "DNetConfigData" brings the drive's "Device Net" node, and takes it away when
// it is deleted.
class ZRTestMerrixVerifyDeviceNet : public ZRTestQuorvance {
public:
    ZRTestMerrixVerifyDeviceNet() : ZRTestQuorvance("Merrix Verify Device Net") {}
    bool Run(std::ostream& log) override;
};
