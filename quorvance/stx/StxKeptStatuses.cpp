#include "quorvance/stx/StxKeptStatuses.h"

#include "kitbase/model/ZRCompositeAttribute.h"
#include "quorvance/stx/StxDevice.h"

StxKeptStatuses::~StxKeptStatuses() {
    NotifyDestroying();
}

bool StxKeptStatuses::Refresh(bool force) {
    ZRDevice* device = GetDevice();
    auto* stxDevice = dynamic_cast<StxDevice*>(device);
    if (stxDevice && stxDevice->GetDrive() && !device->IsOffLine()) {
        // The enable state's read refreshes the word, and the word's fields follow it.
        device->GetKnownEnabled();
        return true;
    }
    return m_pWord && m_pWord->Refresh(force);
}
