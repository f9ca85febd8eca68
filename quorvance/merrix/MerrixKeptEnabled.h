#pragma once

#include "kitbase/model/ZRBoolAttribute.h"

// The axis's "Enabled" as its status row shows it. The same value is the drive's enable state, which
// the device keeps for ZRDevice::kEnabledKeptMs for the command states: a refresh takes that kept
// state, which reads the value only once it has aged, so an open status pane adds no reads to the
// enable check's. The device's own read (ZRPyrraDevice::IsEnabled) goes past it to the drive, and so
// does the refresh of an axis that is not its device's.
class MerrixKeptEnabled : public ZRBoolAttribute {
public:
    MerrixKeptEnabled(ZRDevice*& device, int dataSize) : ZRBoolAttribute(device, dataSize, -1) {}

    bool Refresh(bool force) override;
};
