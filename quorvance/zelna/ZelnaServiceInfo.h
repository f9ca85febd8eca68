#pragma once

#include "quorvance/zelna/ZelnaTableBlock.h"

// A Zelna drive block: the drive's factory data (model, product code, calibration) and firmware version.
class ZelnaServiceInfo : public ZelnaTableBlock {
public:
    ZelnaServiceInfo();
    ~ZelnaServiceInfo() override;

    // Takes nothing: factory data belong to the drive they were measured on.
    void Copy(ZRObject* source, bool withChildren) override;
    ZRAttribute* GetFirmwareVersion() const;
    ZRAttribute* GetDriveModel() const;
    ZRAttribute* GetProductCode() const;
};
