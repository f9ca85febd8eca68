#pragma once

#include "kitbase/model/ZRBoolAttribute.h"

// The axis's "Enabled" as its status row shows it. The same value is the drive's enable state, which
// the device keeps for ZRDevice::kEnabledKeptMs for the command states: a refresh takes that kept
// state, which reads the value only once it has aged, so an open status pane adds no reads to the
// enable check's. The device's own read, and any read of a drive that is not the device's, go to
// the drive as they are.
class MerrixKeptEnabled : public ZRBoolAttribute {
public:
    MerrixKeptEnabled(ZRDevice*& device, int dataSize) : ZRBoolAttribute(device, dataSize, -1) {}

    bool Refresh(bool force) override;

private:
    // Set while the device reads the state: that read comes back here and goes to the drive.
    bool m_bDeviceReading = false;
};
