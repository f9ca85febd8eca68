#include "quorvance/stx/StxDevice.h"

#include "platform/core/Modal.h"
#include "quorvance/stx/StxCommand.h"
#include "quorvance/stx/StxDeviceDrive.h"

void StxDevice::Disable() {
    if (m_pDrive)
        m_pDrive->GetServoOffCommand().Execute(true);
}

void StxDevice::DisableAtOnce() {
    if (m_pDrive && !IsOffLine())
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
    if (IsEnabled())
        DisableNow();
    else if (IsOffLine())
        platform::core::MessageBox("The Drive is Offline.");
    else
        m_pDrive->GetServoOnCommand().Execute(true);
}
