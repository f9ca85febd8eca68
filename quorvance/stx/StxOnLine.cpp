/*
 * Gives the device its drive once both casts succeed; a pair with another kind of device or drive
 * is left unchanged.
 */
#include "quorvance/stx/StxOnLine.h"

#include "kitbase/model/ZRObject.h"
#include "quorvance/stx/StxDevice.h"
#include "quorvance/stx/StxDeviceDrive.h"

namespace stx {

void ServeDrive(ZRDevice& device, ZRObject& drive) {
    auto* served = dynamic_cast<StxDeviceDrive*>(&drive);
    auto* stxDevice = dynamic_cast<StxDevice*>(&device);
    if (served && stxDevice)
        stxDevice->SetDrive(served);
}

} // namespace stx
