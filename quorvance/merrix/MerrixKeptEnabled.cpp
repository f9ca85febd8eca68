/*
 * Refreshes an axis attribute through its device's enable check or the base class's read.
 */
#include "quorvance/merrix/MerrixKeptEnabled.h"

#include "quorvance/merrix/MerrixAxis.h"
#include "quorvance/merrix/ZRPyrraDevice.h"

bool MerrixKeptEnabled::Refresh(bool force) {
    auto* device = dynamic_cast<ZRPyrraDevice*>(GetDevice());
    if (!device || device->IsOffLine() || !device->GetAxis() ||
        static_cast<ZRObject*>(device->GetAxis()) != GetObject())
        return ZRBoolAttribute::Refresh(force);
    // On this path force plays no part, and true is returned whatever state the call finds.
    device->GetKnownEnabled();
    return true;
}
