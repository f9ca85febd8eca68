#include "quorvance/merrix/ZRPyrraDevice.h"

#include "kitbase/model/ZRBlockSetup.h"
#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRValAttribute.h"
#include "platform/core/Modal.h"
#include "quorvance/merrix/MerrixIds.h"

namespace {

using namespace merrix;

const char* const kMotionQuestion =
    "Drive is in a state of motion. \nEnabling drive might cause unexpected motion.";

// The values that tell that enabling would start something: the owner is a child of the drive's
// motion folder, or of the axis (the regulators).
struct MotionValue {
    int32_t owner;
    bool onAxis;
    const char* name;
};
constexpr MotionValue kMotionValues[] = {
    {kJogType, false, "State"},
    {kMoveType, false, "State"},
    {kCamType, false, "State"},
    {kGearType, false, "Gear Enabled"},
    {kPositionRegulatorType, true, "Tuning State"},
    {kVelocityRegulatorType, true, "Tuning State"},
};

// What a refused enable says, by the command's last error; others say the command's own message.
struct EnableRefusal {
    int32_t error;
    const char* text;
};
constexpr EnableRefusal kEnableRefusals[] = {
    {device::kInvalidDrive, "Can't Enable: Invalid Drive Type"},
    {device::kInvalidMotor, "Can't Enable: Invalid Motor"},
};

ZRCommand* CommandOf(ZRObject* object, int32_t service) {
    if (!object)
        return nullptr;
    for (ZRCommand* command : object->GetCommands()) {
        if (command->GetService() == service)
            return command;
    }
    return nullptr;
}

ZRObject* ChildOf(ZRObject* parent, int32_t type) {
    if (!parent)
        return nullptr;
    for (ZRObject* child : parent->GetChildren()) {
        if (child->GetClass() == type)
            return child;
    }
    return nullptr;
}

// The value as the drive holds it now: a choice other than the first, a set flag, a number not 0.
bool IsSet(ZRAttribute& attribute) {
    attribute.Refresh(false);
    if (auto* flag = dynamic_cast<ZRBoolAttribute*>(&attribute))
        return flag->GetValue();
    if (auto* choice = dynamic_cast<ZRIndexSelection*>(&attribute))
        return choice->GetValue() != 0;
    if (auto* number = dynamic_cast<ZRValAttribute*>(&attribute))
        return number->GetValue() != 0;
    return false;
}

} // namespace

ZRPyrraDevice::ZRPyrraDevice(ZRStorage* storage) {
    SetStorage(storage);
    SetOffLine(false);
}

ZRPyrraDevice::~ZRPyrraDevice() = default;

void ZRPyrraDevice::Disable() {
    if (ZRCommand* disable = CommandOf(m_pAxis, device::kDisableAxis))
        disable->Execute(true);
    ForgetEnabled();
}

void ZRPyrraDevice::SavePowerUpValues() {
    if (IsOffLine() || !m_pAxis)
        return;
    if (ZRCommand* save = CommandOf(m_pAxis->GetParent(), device::kSavePowerUpValues))
        save->Execute(true);
}

bool ZRPyrraDevice::IsEnabled() {
    auto* enabled = dynamic_cast<ZRBoolAttribute*>(block::FindAttribute(m_pAxis, axis::kEnabled));
    if (!enabled)
        return false;
    enabled->Refresh(false);
    return enabled->GetValue();
}

bool ZRPyrraDevice::IsInMotion() {
    ZRObject* motion = ChildOf(m_pAxis->GetParent(), kMotionType);
    bool moving = false;
    // Every value is read, so the question rests on what the drive holds now.
    for (const MotionValue& value : kMotionValues) {
        ZRObject* owner = ChildOf(value.onAxis ? m_pAxis : motion, value.owner);
        ZRAttribute* attribute = owner ? block::FindAttribute(owner, std::string(value.name)) : nullptr;
        if (attribute && IsSet(*attribute))
            moving = true;
    }
    return moving;
}

void ZRPyrraDevice::ToggleEnabled() {
    if (!m_pAxis)
        return;
    if (IsEnabled()) {
        Disable();
        return;
    }
    if (IsInMotion() &&
        ZRMsgBox().Show(kMotionQuestion, platform::core::MB_OKCANCEL | platform::core::MB_ICONWARNING) !=
            platform::core::IDOK)
        return;
    ZRCommand* enable = CommandOf(m_pAxis, device::kEnableAxis);
    if (!enable)
        return;
    ForgetEnabled();
    if (enable->Execute(false))
        return;
    std::string text = enable->GetLastMessage();
    for (const EnableRefusal& refusal : kEnableRefusals) {
        if (enable->GetLastError() == refusal.error)
            text = refusal.text;
    }
    // Without a message the storage lost the drive and has said so.
    if (!text.empty())
        ZRMsgBox().Show(text);
}
