#include "quorvance/stx/StxDevice.h"

#include "quorvance/stx/StxStorage.h"

#include "platform/core/AskedAt.h"
#include "platform/core/Modal.h"
#include "quorvance/stx/StxCommand.h"
#include "quorvance/stx/StxDeviceDrive.h"

#include <optional>

void StxDevice::Disable() {
    if (m_pDrive)
        m_pDrive->GetServoOffCommand().Execute(true);
}

void StxDevice::DisableAtOnce() {
    if (!m_pDrive || IsOffLine())
        return;
    auto* storage = dynamic_cast<StxStorage*>(GetStorage());
    // Given now, whatever the line: no start asked before goes after it.
    if (storage)
        storage->StopGiven();
    // On a free, calm line the exchange that follows goes at once: the frame goes out once.
    if (storage && storage->StopWouldWait())
        m_pDrive->GetServoOffCommand().WriteAtOnce("");
}

void StxDevice::SavePowerUpValues() {
    if (m_pDrive)
        m_pDrive->SaveParameters();
}

bool StxDevice::IsEnabled() {
    return m_pDrive && m_pDrive->RefreshEnabled();
}

void StxDevice::ToggleEnabled() {
    if (!m_pDrive)
        return;
    // A disable the user gives while the drive's state is read wins over this enable.
    const platform::core::AskedScope asked(platform::core::AskedAt());
    if (IsEnabled()) {
        DisableNow();
    } else if (IsOffLine()) {
        platform::core::MessageBox("The Drive is Offline.");
    } else {
        std::optional<ZROnLineStorage::Start> start;
        if (auto* storage = dynamic_cast<StxStorage*>(GetStorage()))
            start.emplace(*storage);
        if (!start || !start->Yielded())
            m_pDrive->GetServoOnCommand().Execute(true);
    }
}
