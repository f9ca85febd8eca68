#include "quorvance/merrix/MerrixKeptEnabled.h"

#include "quorvance/merrix/MerrixAxis.h"
#include "quorvance/merrix/ZRPyrraDevice.h"

bool MerrixKeptEnabled::Refresh(bool force) {
    auto* device = dynamic_cast<ZRPyrraDevice*>(GetDevice());
    if (m_bDeviceReading || !device || device->IsOffLine() || !device->GetAxis() ||
        static_cast<ZRObject*>(device->GetAxis()) != GetObject())
        return ZRBoolAttribute::Refresh(force);
    struct Reading {
        bool& flag;
        ~Reading() { flag = false; }
    } reading{m_bDeviceReading = true};
    device->GetKnownEnabled();
    return true;
}
