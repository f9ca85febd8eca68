#include "quorvance/tarvik/ZRNoxelDevice.h"

#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStorage.h"
#include "platform/core/AskedAt.h"
#include "platform/core/Modal.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/TarvikStorage.h"

#include <optional>

using platform::core::MessageBox;

namespace {
constexpr uint32_t kEnableInputActive = 0x80000000u;
constexpr int32_t kHostModeNormal = 0;

// The enable-state service's data.
ZRStorage::Bytes EnableData(bool enable) {
    return {'0', static_cast<uint8_t>(enable ? '1' : '0')};
}
} // namespace

void ZRNoxelDevice::SendEnable(bool enable) {
    // An enable is a start: a disable the user gave since asking for it wins, also while its frame
    // waits for the line, and is what the drive hears last. Nothing failed then, and nobody is told.
    std::optional<ZROnLineStorage::Start> start;
    if (auto* storage = dynamic_cast<TarvikStorage*>(GetStorage()); enable && storage) {
        start.emplace(*storage);
        if (start->Yielded())
            return;
    }
    const auto yielded = [&start] { return start && start->Yielded(); };
    std::optional<ZRStorage::Bytes> reply;
    const ZRStorage::Bytes data = EnableData(enable);
    bool sent = false;
    try {
        sent = GetStorage() &&
               GetStorage()->InvokeService(0, 0, TarvikStorage::Id(tarvik::param::kEnableState), data, reply);
    } catch (const ZRError& e) {
        // The disable crossed the enable and went after it: the drive is disabled either way.
        if (!yielded())
            MessageBox(e.GetComboMessage());
        return;
    }
    if (!sent && !yielded())
        MessageBox(enable ? "Problem with Enable function." : "Problem with Disable function.");
}

void ZRNoxelDevice::Disable() {
    if (IsOffLine())
        return;
    SendEnable(false);
}

void ZRNoxelDevice::DisableAtOnce() {
    auto* storage = IsOffLine() ? nullptr : dynamic_cast<TarvikStorage*>(GetStorage());
    // Given now, whatever the line: no enable asked before goes after it.
    if (storage)
        storage->StopGiven();
    // On a free, calm line the exchange that follows goes at once: the frame goes out once.
    if (storage && storage->StopWouldWait())
        storage->InvokeAtOnce(TarvikStorage::Id(tarvik::param::kEnableState), EnableData(false));
}

void ZRNoxelDevice::EnableDrive() {
    if (IsOffLine()) {
        MessageBox("The Drive is Offline.");
        return;
    }
    int32_t inputs = 0;
    bool read = false;
    try {
        read = GetStorage() && GetStorage()->ReadLong(
                                   0, 0, TarvikStorage::Id(tarvik::param::kInputFunctionStates), inputs, 4);
    } catch (const ZRError&) {
        MessageBox("Unable to determine drive enable status. Enable failed.");
        return;
    }
    // A read that failed without a drive answer (a lost link) says nothing about the input: stop.
    if (!read) {
        MessageBox("Problem with Enable function.");
        return;
    }
    if (!(static_cast<uint32_t>(inputs) & kEnableInputActive))
        MessageBox(
            "The Enable input is not active.  The drive will enable when the enable input is set active.");
    SendEnable(true);
}

bool ZRNoxelDevice::IsEnabled() {
    if (IsOffLine() || !GetStorage())
        return false;
    try {
        // Only a drive the program put in one of its modes can leave that mode by itself; in the normal
        // mode the check is the one read of the enable state.
        if (m_pHostControlMode && m_pHostControlMode->GetValue() != kHostModeNormal)
            m_pHostControlMode->Refresh(false);
        uint32_t state = 0;
        return GetStorage()->ReadUlong(0, 0, TarvikStorage::Id(tarvik::param::kEnableState), state, 1) &&
               state == 1;
    } catch (const ZRError&) {
        return false;
    }
}

void ZRNoxelDevice::ToggleEnabled() {
    // A disable the user gives while the drive's state is read wins over this enable.
    const platform::core::AskedScope asked(platform::core::AskedAt());
    if (IsEnabled())
        DisableNow();
    else
        EnableDrive();
}
