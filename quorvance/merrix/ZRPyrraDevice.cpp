#include "quorvance/merrix/ZRPyrraDevice.h"

#include "kitbase/model/ZRBlockSetup.h"
#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRMsgBox.h"
#include "platform/core/AskedAt.h"
#include "platform/core/Modal.h"
#include "quorvance/merrix/MerrixAxis.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/PyrraStorage.h"
#include "quorvance/merrix/ZRCamMerrix.h"
#include "quorvance/merrix/ZRGearMerrix.h"
#include "quorvance/merrix/ZRJogMerrix.h"
#include "quorvance/merrix/ZRMotion.h"
#include "quorvance/merrix/ZRMoveMerrix.h"
#include "quorvance/merrix/ZRPRegMerrix.h"
#include "quorvance/merrix/ZRVRegMerrix.h"

#include <optional>

namespace {

using namespace merrix;

const char* const kMotionQuestion =
    "Drive is in a state of motion. \nEnabling drive might cause unexpected motion.";

// What a refused enable says, by the command's last error; others say the command's own message.
struct EnableRefusal {
    int32_t error;
    const char* text;
};
constexpr EnableRefusal kEnableRefusals[] = {
    {device::kInvalidDrive, "Can't Enable: Invalid Drive Type"},
    {device::kInvalidMotor, "Can't Enable: Invalid Motor"},
};

ZRCommand* PyrraDeviceCommandOf(ZRObject* object, int32_t service) {
    if (!object)
        return nullptr;
    for (ZRCommand* command : object->GetCommands()) {
        if (command->GetService() == service)
            return command;
    }
    return nullptr;
}

// The value as the drive holds it now: a choice other than the first, or a set flag. A block the
// drive lacks (or a value its firmware lacks) counts as at rest.
bool IsSet(ZRObject* block, int32_t id) {
    ZRAttribute* attribute = block ? block::FindAttribute(block, id) : nullptr;
    if (!attribute || !attribute->IsSupported())
        return false;
    attribute->Refresh(false);
    if (auto* flag = dynamic_cast<ZRBoolAttribute*>(attribute))
        return flag->GetValue();
    if (auto* choice = dynamic_cast<ZRIndexSelection*>(attribute))
        return choice->GetValue() != 0;
    return false;
}

} // namespace

ZRPyrraDevice::ZRPyrraDevice(ZRStorage* storage) {
    SetStorage(storage);
    SetOffLine(false);
}

ZRPyrraDevice::~ZRPyrraDevice() = default;

void ZRPyrraDevice::Disable() {
    if (ZRCommand* disable = m_pAxis ? m_pAxis->FindCommand(axis::kDisable) : nullptr)
        disable->Execute(true);
    ForgetEnabled();
}

void ZRPyrraDevice::DisableAtOnce() {
    auto* storage = IsOffLine() ? nullptr : dynamic_cast<PyrraStorage*>(GetStorage());
    // Given now, whatever the line: no start asked before goes after it.
    if (storage)
        storage->StopGiven();
    // On a free, calm line the exchange that follows goes at once: the frame goes out once.
    if (storage && m_pAxis && m_pAxis->FindCommand(axis::kDisable) && storage->StopWouldWait())
        storage->InvokeAtOnce(m_pAxis->GetClass(), m_pAxis->GetInstance(), axis::kDisable);
}

void ZRPyrraDevice::SavePowerUpValues() {
    if (IsOffLine() || !m_pAxis)
        return;
    if (ZRCommand* save = PyrraDeviceCommandOf(m_pAxis->GetParent(), device::kSavePowerUpValues))
        save->Execute(true);
}

bool ZRPyrraDevice::IsEnabled() {
    auto* enabled = m_pAxis ? dynamic_cast<ZRBoolAttribute*>(m_pAxis->GetAttribute(axis::kEnabled)) : nullptr;
    if (!enabled)
        return false;
    // Read from the drive: the row's own refresh (MerrixKeptEnabled) takes the state kept here.
    enabled->ZRBoolAttribute::Refresh(false);
    return enabled->GetValue();
}

bool ZRPyrraDevice::IsInMotion() {
    ZRMotion* motion = nullptr;
    if (ZRObject* drive = m_pAxis->GetParent()) {
        for (ZRObject* child : drive->GetChildren()) {
            if (child->GetClass() == kMotionType)
                motion = dynamic_cast<ZRMotion*>(child);
        }
    }
    const std::pair<ZRObject*, int32_t> values[] = {
        {motion ? motion->GetJog() : nullptr, jog::kState},
        {motion ? motion->GetMove() : nullptr, move::kState},
        {motion ? motion->GetCam() : nullptr, cam::kState},
        {motion ? motion->GetGear() : nullptr, gear::kGearEnabled},
        {m_pAxis->GetPReg(), preg::kTuningState},
        {m_pAxis->GetVReg(), vreg::kTuningState},
    };
    bool moving = false;
    // Every value is read, so the question rests on what the drive holds now.
    for (const auto& [block, id] : values)
        moving = IsSet(block, id) || moving;
    return moving;
}

void ZRPyrraDevice::ToggleEnabled() {
    if (!m_pAxis)
        return;
    // A disable the user gives while the drive's state is read wins over this enable.
    const platform::core::AskedScope asked(platform::core::AskedAt());
    if (IsEnabled()) {
        DisableNow();
        return;
    }
    if (IsInMotion() &&
        ZRMsgBox().Show(kMotionQuestion, platform::core::MB_OKCANCEL | platform::core::MB_ICONWARNING) !=
            platform::core::IDOK)
        return;
    ZRCommand* enable = m_pAxis->FindCommand(axis::kEnable);
    if (!enable)
        return;
    std::optional<ZROnLineStorage::Start> start;
    if (auto* storage = dynamic_cast<PyrraStorage*>(GetStorage())) {
        start.emplace(*storage);
        if (start->Yielded())
            return;
    }
    ForgetEnabled();
    if (enable->Execute(false) || (start && start->Yielded()))
        return;
    std::string text = enable->GetLastMessage();
    for (const EnableRefusal& refusal : kEnableRefusals) {
        // The drive's storage reports a refusal by the drive's text for its code, without the code.
        if (enable->GetLastError() == refusal.error ||
            text.ends_with(PyrraStorage::GetErrorText(refusal.error)))
            text = refusal.text;
    }
    // Without a message the storage lost the drive and has said so.
    if (!text.empty())
        ZRMsgBox().Show(text);
}
