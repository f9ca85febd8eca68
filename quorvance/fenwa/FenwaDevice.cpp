/*
 * Puts a hold on the drive's jogs before the base class disables the drive.
 */
#include "quorvance/fenwa/FenwaDevice.h"

#include "quorvance/fenwa/FenwaStorage.h"

FenwaDevice::FenwaDevice() = default;

FenwaDevice::~FenwaDevice() = default;

void FenwaDevice::DisableAtOnce() {
    // Off line, or with storage of another class, the hold is skipped and only the base step runs.
    if (auto* storage = IsOffLine() ? nullptr : dynamic_cast<FenwaStorage*>(GetStorage()))
        storage->HoldJogsAtOnce();
    StxDevice::DisableAtOnce();
}
