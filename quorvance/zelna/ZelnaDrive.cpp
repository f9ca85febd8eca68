/*
 * Keeps the coupled values of a Zelna drive in step. Init builds the attributes from the parameter
 * table, looks up those the handlers use and sets up the commands, so it has to run before a
 * change is handled. From then on OnValueChanged passes a change to the handler for its subject:
 * the limit switch, an edited mirror, a drive acceleration or the inputs of the mode override. The
 * acceleration handlers write to each other's attributes, and a shared guard flag stops those
 * writes from coming back as new changes. OnValueWritten asks for a drive reset where a written
 * setting calls for one.
 */
#include "quorvance/zelna/ZelnaDrive.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCompositeAttribute.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "platform/core/FlagScope.h"
#include "platform/core/Modal.h"
#include "quorvance/stx/StxIds.h"
#include "quorvance/stx/StxScaleInputs.h"
#include "quorvance/zelna/ZelnaAccelScale.h"
#include "quorvance/zelna/ZelnaAccelUnits.h"
#include "quorvance/zelna/ZelnaAccelUserUnits.h"
#include "quorvance/zelna/ZelnaAnalogOut.h"
#include "quorvance/zelna/ZelnaAnalogOut1Units.h"
#include "quorvance/zelna/ZelnaAnalogOut2Units.h"
#include "quorvance/zelna/ZelnaAnalogVelocityScale.h"
#include "quorvance/zelna/ZelnaAnalogVelocityUnits.h"
#include "quorvance/zelna/ZelnaBlockSetup.h"
#include "quorvance/zelna/ZelnaCommand.h"
#include "quorvance/zelna/ZelnaCurrentScale.h"
#include "quorvance/zelna/ZelnaDigIn.h"
#include "quorvance/zelna/ZelnaDigOut.h"
#include "quorvance/zelna/ZelnaDriveTable.h"
#include "quorvance/zelna/ZelnaEncoder.h"
#include "quorvance/zelna/ZelnaFaults.h"
#include "quorvance/zelna/ZelnaIds.h"
#include "quorvance/zelna/ZelnaMotor.h"
#include "quorvance/zelna/ZelnaOperMode.h"
#include "quorvance/zelna/ZelnaPositionScale.h"
#include "quorvance/zelna/ZelnaPositionUnits.h"
#include "quorvance/zelna/ZelnaScope.h"
#include "quorvance/zelna/ZelnaServiceInfo.h"
#include "quorvance/zelna/ZelnaStorage.h"
#include "quorvance/zelna/ZelnaTuning.h"
#include "quorvance/zelna/ZelnaVelocityScale.h"
#include "quorvance/zelna/ZelnaVelocityUnits.h"
#include "quorvance/zelna/ZelnaVelocityUserUnits.h"

#include <cmath>

bool ZelnaDrive::s_bCouplingGuard = false;

// Pairs with the extern template in the header. It stands after the includes, where the part
// classes are complete.
template class StxFamilyDrive<ZelnaDriveParts>;

namespace {

using namespace zelna;
using stx::ParamKind;
using namespace stx::units;

// The number of the input assigned at the start of an assignment text: one hexadecimal digit, '1'
// to '9' and 'A' for input 10; '0' (off), 'B' (always on), any other character or an empty text
// assign none.
int InputNumber(const std::string& text) {
    if (text.empty())
        return 0;
    // "A765" gives 10 and "0765" gives 0; the later digits belong to other functions.
    const char c = text[0];
    if (c >= '1' && c <= '9')
        return c - '0';
    return c == 'A' || c == 'a' ? 10 : 0;
}

// The low 32 bits of the decimal number at the start of a text (leading blanks skipped): the
// "IO Status" word, taken unsigned.
uint32_t DecimalWord(const std::string& text) {
    // For an empty or blank text this is npos, which ends the loop at once and leaves 0.
    size_t i = text.find_first_not_of(' ');
    uint32_t value = 0;
    // Stops at the first character that is no digit. "515" gives a word with bits 0, 1 and 9 set;
    // larger numbers wrap modulo 2^32, as unsigned arithmetic defines.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10U + static_cast<uint32_t>(text[i] - '0');
    return value;
}

// A millisecond count: 0 for anything that is no finite positive time.
double Milliseconds(double numerator, double acceleration, double g) {
    if (acceleration == 0.0 || g == 0.0)
        return 0.0;
    // Adding 0.5 before floor rounds to the nearest millisecond: 499.6 becomes 500.
    const double t = std::floor(numerator / acceleration / g + 0.5);
    return std::isfinite(t) && t > 0.0 ? t : 0.0;
}

uint32_t ZelnaDriveTruncated(double value) {
    // The negated comparison also catches NaN, for which value <= 0.0 would be false.
    if (!(value > 0.0))
        return 0;
    // The cap comes before the cast, because converting a double beyond the range of uint32_t is
    // undefined. 2.9 gives 2.
    return value >= 4294967295.0 ? 4294967295U : static_cast<uint32_t>(std::trunc(value));
}

} // namespace

ZelnaDrive::ZelnaDrive() : StxFamilyDrive(kDriveType, kObjectVersion) {
    for (auto& command : m_Commands)
        command = std::make_unique<ZelnaCommand>(GetDevice());
    m_pAnalogOut1Units = std::make_unique<ZelnaAnalogOut1Units>(this);
    m_pAnalogOut2Units = std::make_unique<ZelnaAnalogOut2Units>(this);
}

// Observation ends before the members go, so that no change reaches the handlers of a
// half-destroyed drive.
ZelnaDrive::~ZelnaDrive() {
    StopObserving();
}

void ZelnaDrive::Init() {
    // A copy, so that the fault options can be filled in before the drive is defined from it.
    Table table = kDriveTable;
    table.faultOptions = FaultWarningOptions();
    DefineDrive(table);

    // The stored accelerations and their mirrors share their names and kind and differ in having a
    // parameter id or not, so a search by name and kind can't tell them apart. One index serves
    // both lists: attribute i must come from row i of kDriveParams, or the cast and the pointer
    // are wrong.
    auto ulong = [this](const char* name, bool withId) -> ZRUlongAttribute* {
        for (size_t i = 0; i < AttributeCount(); ++i) {
            const stx::DriveParam& p = kDriveParams[i];
            if (p.kind == ParamKind::Ulong && p.name && std::string(p.name) == name &&
                (p.id != zelna::attr::kNone) == withId)
                return static_cast<ZRUlongAttribute*>(At(i));
        }
        return nullptr;
    };
    m_pAcceleration = ulong("Acceleration", true);
    m_pDeceleration = ulong("Deceleration", true);
    m_pAccelerationMirror = ulong("Acceleration", false);
    m_pDecelerationMirror = ulong("Deceleration", false);
    m_pAccelerationTime = ulong("Acceleration Time to Max Speed", false);
    m_pDecelerationTime = ulong("Deceleration Time to Max Speed", false);
    m_pEnabled = static_cast<ZRBoolAttribute*>(Find("Enabled", ParamKind::Bool));
    m_pBasicModes =
        static_cast<ZRCompositeAttribute*>(Find("Selection of 4 Basic Modes", ParamKind::Composite));
    m_pSerialPortCfg = static_cast<ZRCompositeAttribute*>(Find("Serial Port Cfg", ParamKind::Composite));
    m_pAuxiliary1 =
        static_cast<ZRCompositeAttribute*>(Find("Auxiliary Funcion Selection 1", ParamKind::Composite));
    m_pKvzMotorModel = static_cast<ZRIndexSelection*>(Find("KVZ Motor Model", ParamKind::Selection));

    // Position is what counts: the getters take m_Commands by index, so moving a row would make
    // GetJogCommand return another command. The three "XCE" rows look alike but set up separate
    // objects.
    static const CommandSpec commands[] = {
        {"ETC", "12", ZelnaStorage::UntilTok}, {"ETC16", "", ZelnaStorage::Ack},
        {"JOG", "", ZelnaStorage::Ack},        {"ETC", "13", ZelnaStorage::UntilTok},
        {"SVROF", "", ZelnaStorage::Ack},      {"SVRON", "", ZelnaStorage::Ack},
        {"XCE", "", ZelnaStorage::Ack},        {"XCE", "", ZelnaStorage::Ack},
        {"XCE", "", ZelnaStorage::Ack}};
    DefineCommands(m_Commands, commands);
    InitBlocks();
}

void ZelnaDrive::ConnectScales() {
    StxFamilyDrive::ConnectScales();
    m_pAnalogOut1Units->Connect();
    m_pAnalogOut2Units->Connect();
}

void ZelnaDrive::OnValueChanged(platform::core::Subject* subject) {
    // Tested first, because the handlers below set attributes that are sorted here; without this
    // return, their own writes would start the opposite handler.
    if (s_bCouplingGuard)
        return;
    const bool limited = GetAccelerationLimits()->GetValue();
    if (Is(subject, GetAccelerationLimits()))
        OnAccelerationLimits();
    else if (Is(subject, m_pAccelerationMirror) || Is(subject, m_pDecelerationMirror)) {
        // With the limits off, an edited mirror has no effect yet; OnAccelerationLimits picks it
        // up when they are switched on.
        if (limited)
            OnMirrorChanged(Is(subject, m_pDecelerationMirror));
    } else if (Is(subject, m_pAcceleration) || Is(subject, m_pDeceleration))
        OnAccelerationChanged();
    else if (Is(subject, GetControlMode()) || Is(subject, GetIoStatus()) ||
             Is(subject, GetOverrideInputLink()))
        OnOverrideInputs();
}

void ZelnaDrive::OnValueWritten(platform::core::Subject* subject) {
    if (Is(subject, GetOperationModes())) {
        // Writing the same modes again asks for nothing, while a write of the auxiliary functions
        // asks whether or not the value differs.
        if (GetOperationModes()->GetPrevAsString() != GetOperationModes()->GetAsString())
            RequestResetPrompt();
    } else if (Is(subject, m_pAuxiliary1))
        RequestResetPrompt();
}

void ZelnaDrive::ShowAccelerations(bool shown) {
    for (ZRAttribute* a :
         {static_cast<ZRAttribute*>(m_pAccelerationMirror), static_cast<ZRAttribute*>(m_pDecelerationMirror),
          static_cast<ZRAttribute*>(m_pAccelerationTime), static_cast<ZRAttribute*>(m_pDecelerationTime),
          static_cast<ZRAttribute*>(GetSCurveTime())})
        a->SetHidden(!shown);
}

void ZelnaDrive::CoupleFromMirror(bool deceleration) {
    ZRUlongAttribute* mirror = deceleration ? m_pDecelerationMirror : m_pAccelerationMirror;
    ZRUlongAttribute* value = deceleration ? m_pDeceleration : m_pAcceleration;
    ZRUlongAttribute* time = deceleration ? m_pDecelerationTime : m_pAccelerationTime;
    // The mirror's internal number becomes the drive value as it is, and the ramp time is computed
    // from that same number.
    const uint32_t stored = mirror->GetInternalValue();
    value->SetValue(static_cast<double>(stored));
    time->SetInternalValue(ZelnaDriveTruncated(GetTimeToMaxSpeed(stored)));
}

void ZelnaDrive::OnAccelerationLimits() {
    platform::core::FlagScope guard(s_bCouplingGuard);
    if (!GetAccelerationLimits()->GetValue()) {
        // The mirrors are left alone, so switching the limits on again brings the earlier
        // accelerations back from them.
        m_pAcceleration->SetValue(kNoAccelerationLimit);
        m_pDeceleration->SetValue(kNoAccelerationLimit);
        m_pAccelerationTime->SetValue(0.0);
        m_pDecelerationTime->SetValue(0.0);
        ShowAccelerations(false);
        return;
    }
    ShowAccelerations(true);
    CoupleFromMirror(false);
    CoupleFromMirror(true);
}

void ZelnaDrive::OnMirrorChanged(bool deceleration) {
    platform::core::FlagScope guard(s_bCouplingGuard);
    CoupleFromMirror(deceleration);
}

void ZelnaDrive::OnAccelerationChanged() {
    platform::core::FlagScope guard(s_bCouplingGuard);
    // The switch depends on both values, so both are refreshed even if just one has changed.
    m_pAcceleration->Refresh(false);
    m_pDeceleration->Refresh(false);
    const double up = m_pAcceleration->GetValue();
    const double down = m_pDeceleration->GetValue();
    // One value at no limit isn't enough: if the other differs, the switch is set on and both
    // mirrors are filled.
    if (up == kNoAccelerationLimit && down == kNoAccelerationLimit) {
        GetAccelerationLimits()->SetValue(false);
        ShowAccelerations(false);
        return;
    }
    GetAccelerationLimits()->SetValue(true);
    ShowAccelerations(true);
    // The reverse of CoupleFromMirror. The time is taken from the mirror after truncation, so both
    // directions compute it from a whole number.
    m_pAccelerationMirror->SetInternalValue(ZelnaDriveTruncated(up));
    m_pAccelerationTime->SetInternalValue(
        ZelnaDriveTruncated(GetTimeToMaxSpeed(m_pAccelerationMirror->GetInternalValue())));
    m_pDecelerationMirror->SetInternalValue(ZelnaDriveTruncated(down));
    m_pDecelerationTime->SetInternalValue(
        ZelnaDriveTruncated(GetTimeToMaxSpeed(m_pDecelerationMirror->GetInternalValue())));
}

int ZelnaDrive::GetOverrideInput() const {
    ZRAttribute* link = GetOverrideInputLink();
    return link ? InputNumber(link->GetAsString()) : 0;
}

void ZelnaDrive::OnOverrideInputs() {
    const int input = GetOverrideInput();
    // The test for 0 has to come first, or the shift count would be -1. Input 3 is bit 2: a status
    // of "4" makes it active, "3" doesn't.
    const bool active = input != 0 && (DecimalWord(GetIoStatus()->GetAsString()) >> (input - 1) & 1U) != 0;
    UpdateCurrentOperatingMode(active);
}

// Divides a fixed numerator by the acceleration and by g, the unit factor over the maximum speed.
// For a rotary motor of 3000 rpm in metric units g is 60 / 3000 = 0.02, so a stored 10000 gives
// 100000 / 10000 / 0.02 = 500 ms. User units also multiply g by the acceleration scale, so a scale
// above 1 shortens the time. Other unit choices leave g at 1 / speed. For a motor neither linear
// nor rotary, speed plays no part.
double ZelnaDrive::GetTimeToMaxSpeed(double acceleration) {
    if (acceleration == 0.0)
        return 0.0;
    const StxScaleInputs in = StxScaleInputs::Of(this);
    const bool linear = IsLinear(in.motorType);
    const bool rotary = IsRotary(in.motorType);
    double f = 1.0;
    if (linear || rotary) {
        // A motor without a maximum speed has no ramp time.
        const double speed = Number(linear ? in.maximumSpeedLinear : in.maximumSpeedRpm);
        if (speed == 0.0)
            return 0.0;
        f = 1.0 / speed;
    }
    const double perUnit = linear ? 0.1 : rotary ? 60.0 : 1.0;
    double g = f;
    switch (OptionValue(in.displayedUnits)) {
    case kMetric:
    case kEnglish:
        g = f * perUnit;
        break;
    case kUser:
        g = Number(in.accelerationScale, 1.0) * f * perUnit;
        break;
    default:
        break;
    }
    return Milliseconds(100000.0, acceleration, g);
}

// The same scheme with the caller's speed and other factors: a rotary motor in metric units, speed
// 3000 and a stored 10000 give g = 0.6 / 3000 = 0.0002 and 1000 / 10000 / 0.0002 = 500 ms, in
// agreement with GetTimeToMaxSpeed.
double ZelnaDrive::GetTimeToSpeed(double acceleration, unsigned long speed) {
    if (acceleration == 0.0)
        return 0.0;
    const StxScaleInputs in = StxScaleInputs::Of(this);
    const bool rotary = IsRotary(in.motorType);
    double f = 1.0;
    if (IsLinear(in.motorType) || rotary) {
        // No time to a speed of 0.
        if (speed == 0)
            return 0.0;
        f = 1.0 / static_cast<double>(speed);
    }
    const double perUnit = rotary ? 0.6 : 1.0;
    double g = f;
    switch (OptionValue(in.displayedUnits)) {
    case kMetric:
    case kEnglish:
        g = f * perUnit;
        break;
    case kUser:
        g = Number(in.accelerationScale, 1.0) * f * perUnit;
        break;
    default:
        break;
    }
    return Milliseconds(1000.0, acceleration, g);
}

bool ZelnaDrive::RefreshEnabled() {
    return RefreshStatusFlag(*m_pEnabled);
}

// Null means no objection. The flag is refreshed at this moment, so the answer doesn't rest on an
// old reading; off line it is false and nothing is refused.
const char* ZelnaDrive::ResetRefusal() {
    return RefreshEnabled() ? "Can't reset drive while drive Enable active " : nullptr;
}

StxCommand& ZelnaDrive::ResetCommand() {
    return GetResetCommand();
}
