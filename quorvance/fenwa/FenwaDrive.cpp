/*
 * Keeps the parameters of one Fenwa drive consistent with each other. Init builds the attributes
 * from the drive table and keeps pointers to those the handlers need, so it has to run before
 * changes are handled. OnValueChanged compares the changed subject with these pointers: the limits
 * flag, the rates and the ramp times rewrite each other under a shared guard, while control mode,
 * IO status and the override link decide the operating mode. OnValueWritten looks at the operation
 * modes alone and may ask for a reset. The input helpers match assignment digits with status bits,
 * both for the override and for refusing a reset.
 */
#include "quorvance/fenwa/FenwaDrive.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCompositeAttribute.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "platform/core/FlagScope.h"
#include "platform/core/Modal.h"
#include "quorvance/fenwa/FenwaAccelScale.h"
#include "quorvance/fenwa/FenwaAccelUnits.h"
#include "quorvance/fenwa/FenwaAccelUserUnits.h"
#include "quorvance/fenwa/FenwaAnalogOut.h"
#include "quorvance/fenwa/FenwaAnalogVelocityScale.h"
#include "quorvance/fenwa/FenwaAnalogVelocityUnits.h"
#include "quorvance/fenwa/FenwaBlockSetup.h"
#include "quorvance/fenwa/FenwaCommand.h"
#include "quorvance/fenwa/FenwaCurrentScale.h"
#include "quorvance/fenwa/FenwaDigIn.h"
#include "quorvance/fenwa/FenwaDigOut.h"
#include "quorvance/fenwa/FenwaDriveTable.h"
#include "quorvance/fenwa/FenwaEncoder.h"
#include "quorvance/fenwa/FenwaFaults.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/fenwa/FenwaMotor.h"
#include "quorvance/fenwa/FenwaOperMode.h"
#include "quorvance/fenwa/FenwaPositionScale.h"
#include "quorvance/fenwa/FenwaPositionUnits.h"
#include "quorvance/fenwa/FenwaScope.h"
#include "quorvance/fenwa/FenwaServiceInfo.h"
#include "quorvance/fenwa/FenwaStorage.h"
#include "quorvance/fenwa/FenwaTuning.h"
#include "quorvance/fenwa/FenwaVelocityScale.h"
#include "quorvance/fenwa/FenwaVelocityUnits.h"
#include "quorvance/fenwa/FenwaVelocityUserUnits.h"

#include <cmath>

bool FenwaDrive::s_bCouplingGuard = false;

// The one instantiation that the header's extern declaration refers to; it stands here because
// this file includes the classes named in FenwaDriveParts.
template class StxFamilyDrive<FenwaDriveParts>;

namespace {

using namespace fenwa;

// Has to stay identical to the option text in kOperationModeOptions: OnValueWritten compares
// texts, so changing one alone would stop the reset request.
constexpr const char* kDualCurrent = "Dual Current Control/None";

// The input number at the position of an assignment text: one decimal digit, 0 (none) for
// anything else or a text too short to have the position.
int InputAt(const std::string& text, size_t position) {
    if (position >= text.size())
        return 0;
    const char c = text[position];
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

// The low 32 bits of a hexadecimal text (leading blanks skipped, reading stops at the first other
// character): the input word of "IO Status", which is wider than 32 bits.
uint32_t HexWord(const std::string& text) {
    // A blank or empty text gives npos, the loop test fails at once and the result is 0.
    size_t i = text.find_first_not_of(' ');
    uint32_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                           : -1;
        if (digit < 0)
            break;
        // Higher digits are shifted out at the top, so "123456789" ends as 0x23456789.
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return value;
}

} // namespace

// The commands exist from construction on, because the accessors dereference them without a test;
// Init gives them their texts.
FenwaDrive::FenwaDrive() : StxFamilyDrive(fenwa::kDriveType, fenwa::kObjectVersion) {
    for (auto& command : m_Commands)
        command = std::make_unique<FenwaCommand>(GetDevice());
}

FenwaDrive::~FenwaDrive() {
    // Observation ends while this object is still a FenwaDrive; after this body a notification
    // could no longer reach the overrides here.
    StopObserving();
}

void FenwaDrive::Init() {
    // A copy, because the shared table is constant and the fault options are built at run time.
    Table table = kDriveTable;
    table.faultOptions = FaultWarningOptions();
    DefineDrive(table);

    // The casts are unchecked: the kind passed to Find must agree with the attribute class cast
    // to.
    auto packed = [this](const char* name) {
        return static_cast<ZRCompositeAttribute*>(Find(name, ParamKind::Composite));
    };
    auto ulong = [this](const char* name) {
        return static_cast<ZRUlongAttribute*>(Find(name, ParamKind::Ulong));
    };
    m_pPr002 = packed("Pr-0.02");
    m_pPr300 = packed("Pr-3.00");
    m_pPrm001 = packed("Prm-001");
    m_pSoftEnabled = static_cast<ZRBoolAttribute*>(Find("Soft Enabled", ParamKind::Bool));
    m_pAccelerationTime = ulong("Acceleration Time");
    m_pDecelerationTime = ulong("Deceleration Time");
    m_pAcceleration = ulong("Acceleration");
    m_pDeceleration = ulong("Deceleration");
    // The two unnamed values, in table order: the saved acceleration time, then the deceleration's.
    for (size_t i = 0; i < AttributeCount(); ++i) {
        // Attribute i is taken to come from row i, so attributes must be created in table order
        // and there must not be more of them than rows.
        if (kDriveParams[i].name)
            continue;
        // The first nameless attribute fills the acceleration pointer; once that is set, the next
        // goes to deceleration. Swapping the two rows would swap the saved times.
        auto* saved = static_cast<ZRUlongAttribute*>(At(i));
        (m_pSavedAccelerationTime ? m_pSavedDecelerationTime : m_pSavedAccelerationTime) = saved;
    }

    // The order is fixed by the accessors, which use plain indexes: GetResetCommand takes entry 1,
    // "HWR", and GetServoOnCommand entry 4, "SVRON".
    static const CommandSpec commands[] = {{"ETC", "0C", FenwaStorage::UntilTok},
                                           {"HWR", "", FenwaStorage::Ack},
                                           {"JOG", "", FenwaStorage::Ack},
                                           {"SVROF", "", FenwaStorage::Ack},
                                           {"SVRON", "", FenwaStorage::Ack}};
    DefineCommands(m_Commands, commands);
    InitBlocks();
}

void FenwaDrive::OnValueChanged(platform::core::Subject* subject) {
    if (s_bCouplingGuard)
        return;
    if (Is(subject, GetAccelerationLimits()))
        OnAccelerationLimits();
    else if (Is(subject, m_pAcceleration) || Is(subject, m_pDeceleration)) {
        // With the limits off both ramp times are 0, and a change of rate must not bring a ramp
        // back.
        if (GetAccelerationLimits()->GetValue())
            OnAccelerationChanged(Is(subject, m_pDeceleration));
    } else if (Is(subject, m_pAccelerationTime) || Is(subject, m_pDecelerationTime))
        OnRampTimeChanged();
    else if (Is(subject, GetControlMode()) || Is(subject, GetIoStatus()) ||
             Is(subject, GetOverrideInputLink()))
        OnOverrideInputs();
}

void FenwaDrive::OnValueWritten(platform::core::Subject* subject) {
    ZRIndexSelection* modes = GetOperationModes();
    if (!Is(subject, modes))
        return;
    const std::string previous = modes->GetPrevAsString();
    const std::string current = modes->GetAsString();
    // Both entering and leaving the dual current mode count; writing the same mode again does not.
    if ((previous == kDualCurrent || current == kDualCurrent) && previous != current)
        RequestResetPrompt();
}

void FenwaDrive::ShowAccelerations(bool shown) {
    m_pAcceleration->SetHidden(!shown);
    m_pDeceleration->SetHidden(!shown);
    GetSCurveTime()->SetHidden(!shown);
}

void FenwaDrive::OnAccelerationLimits() {
    // Without the guard, the first write below could run OnRampTimeChanged while one time is 0 and
    // the other is not, which would switch the limits on again and overwrite a saved time with 0.
    platform::core::FlagScope guard(s_bCouplingGuard);
    if (!GetAccelerationLimits()->GetValue()) {
        // Only the active times are cleared. The saved ones stay, so times of 4000 become 0 here
        // and return as 4000 when the limits are switched on again.
        m_pAccelerationTime->SetValue(0.0);
        m_pDecelerationTime->SetValue(0.0);
        ShowAccelerations(false);
    } else {
        ShowAccelerations(true);
        m_pAccelerationTime->SetValue(m_pSavedAccelerationTime->GetValue());
        m_pDecelerationTime->SetValue(m_pSavedDecelerationTime->GetValue());
    }
}

void FenwaDrive::OnAccelerationChanged(bool deceleration) {
    ZRUlongAttribute* rate = deceleration ? m_pDeceleration : m_pAcceleration;
    ZRUlongAttribute* time = deceleration ? m_pDecelerationTime : m_pAccelerationTime;
    ZRUlongAttribute* saved = deceleration ? m_pSavedDecelerationTime : m_pSavedAccelerationTime;
    // A rate of 0 has no ramp time: the time stays as it is.
    if (rate->GetInternalValue() == 0)
        return;
    platform::core::FlagScope guard(s_bCouplingGuard);
    // An internal rate of 150 gives 600000 / 150 = 4000 ms.
    time->SetValue(AccelToTime(rate->GetInternalValue()));
    // Read back from the attribute, so the saved time equals what the attribute holds after the
    // write.
    saved->SetValue(time->GetValue());
}

void FenwaDrive::OnRampTimeChanged() {
    platform::core::FlagScope guard(s_bCouplingGuard);
    // Both times are read afresh, since the pair decides whether limits are active, whichever of
    // the two changed.
    m_pAccelerationTime->Refresh(false);
    m_pDecelerationTime->Refresh(false);
    const double up = m_pAccelerationTime->GetValue();
    const double down = m_pDecelerationTime->GetValue();
    // Saved times and rates are left alone here, so OnAccelerationLimits can restore the ramps
    // later.
    if (up == 0.0 && down == 0.0) {
        GetAccelerationLimits()->SetValue(false);
        ShowAccelerations(false);
        return;
    }
    // One non-zero time is enough: 0 up and 2000 down switches the limits on, saves 0 and 2000,
    // and sets only the deceleration, to 300.
    GetAccelerationLimits()->SetValue(true);
    ShowAccelerations(true);
    m_pSavedAccelerationTime->SetValue(up);
    m_pSavedDecelerationTime->SetValue(down);
    // A ramp time of 0 beside a non-zero one has no rate: that rate stays as it is.
    if (up != 0.0)
        m_pAcceleration->SetInternalValue(static_cast<uint32_t>(std::trunc(AccelToTime(up))));
    // The fraction is lost: 7000 ms gives 85.7, kept as 85, and 85 converts back to about 7059 ms.
    // The guard keeps that rounded value from replacing the time that was set.
    if (down != 0.0)
        m_pDeceleration->SetInternalValue(static_cast<uint32_t>(std::trunc(AccelToTime(down))));
}

bool FenwaDrive::IsInputOn(const std::string& assignment, size_t position) {
    const int input = InputAt(assignment, position);
    // Must come before the shift below, which would otherwise be by -1.
    if (input == 0)
        return false;
    // Input 1 is bit 0, so input 3 is on when the word has 0x4 set. The status is used as held; a
    // caller that needs the present state refreshes it first.
    return (HexWord(GetIoStatus()->GetAsString()) >> (input - 1) & 1U) != 0;
}

void FenwaDrive::OnOverrideInputs() {
    // Without a link the text is empty, which reads as no input assigned, so the override counts
    // as off.
    const std::string assignment =
        GetOverrideInputLink() ? GetOverrideInputLink()->GetAsString() : std::string();
    UpdateCurrentOperatingMode(IsInputOn(assignment, 0));
}

double FenwaDrive::AccelToTime(double value) {
    // The formula is its own inverse: 4000 gives 150 and 150 gives 4000. A value of 0 gives
    // infinity, which cannot be converted to an integer, so the callers in this file test for 0
    // first.
    return 600000.0 / value;
}

bool FenwaDrive::IsEnableInputActive() {
    ZRAttribute* enable = fenwa::FindAttribute(GetDigIn(), std::string("Pr-0.05"));
    const std::string assignment = enable ? enable->GetAsString() : std::string();
    // The fourth digit assigns the enable input: "0001" means input 1. With 0 there, the status
    // need not be read at all.
    if (InputAt(assignment, 3) == 0)
        return false;
    GetIoStatus()->Refresh(false);
    return IsInputOn(assignment, 3);
}

const char* FenwaDrive::ResetRefusal() {
    // Null means there is no objection to the reset.
    return IsEnableInputActive() ? "Can't reset drive while Enable input active " : nullptr;
}

StxCommand& FenwaDrive::ResetCommand() {
    return GetResetCommand();
}

bool FenwaDrive::RefreshSoftEnabled() {
    return RefreshStatusFlag(*m_pSoftEnabled);
}
