#include "quorvance/merrix/ZRIRegMerrix.h"

#include "kitbase/model/ZRBlockSetup.h"
#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRUpdate.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRMotorMerrix.h"

namespace {

using namespace merrix;
using namespace merrix::creg;
using K = AttrKind;
using L = AttrList;
constexpr uint32_t kObjectVersion = 5;

constexpr AttrRow kRows[] = {
    {.id = kUserCurrentFault,
     .name = "User Current Fault",
     .kind = K::Float,
     .list = L::Property,
     .units = "amps",
     .firstVersion = 3},
    {.id = kUserCurrentFaultEnable,
     .name = "User Current Fault Enable",
     .kind = K::Bool,
     .list = L::Property,
     .firstVersion = 3,
     .falseText = "Disabled",
     .trueText = "Enabled"},
    {.id = kSelfSensingCurrent,
     .name = "Self-Sensing Current",
     .kind = K::Float,
     .list = L::Property,
     .units = "%",
     .firstVersion = 4,
     .initial = "16"},
    {.id = kLockTime,
     .name = "Lock Time",
     .kind = K::Float,
     .list = L::Property,
     .units = "seconds",
     .firstVersion = 4,
     .initial = "1"},
    {.id = kLockDelay,
     .name = "Lock Delay",
     .kind = K::Float,
     .list = L::Property,
     .units = "seconds",
     .firstVersion = 4,
     .initial = "5"},
    {.id = kMoveDirection,
     .name = "Move Direction",
     .kind = K::Bool,
     .list = L::Property,
     .firstVersion = 4,
     .falseText = "Forward",
     .trueText = "Reverse"},
    {.id = kMoveTime,
     .name = "Move Time",
     .kind = K::Float,
     .list = L::Property,
     .units = "seconds",
     .firstVersion = 4,
     .initial = "8"},
    {.id = kMoveDelay,
     .name = "Move Delay",
     .kind = K::Float,
     .list = L::Property,
     .units = "seconds",
     .firstVersion = 4,
     .initial = "0.5"},
    {.id = kTorqueCommand,
     .name = "Torque Command",
     .kind = K::Float,
     .list = L::Misc,
     .units = "amps",
     .firstVersion = 2},
    {.id = kTorqueFeedback,
     .name = "Torque Feedback",
     .kind = K::Float,
     .list = L::Misc,
     .units = "amps",
     .firstVersion = 2},
    {.id = kTorqueError,
     .name = "Torque Error",
     .kind = K::Float,
     .list = L::Misc,
     .units = "amps",
     .firstVersion = 2},
    {.id = kTorqueOutput,
     .name = "Torque Output",
     .kind = K::Float,
     .list = L::Misc,
     .units = "volts",
     .firstVersion = 2},
    {.id = kAverageCurrent,
     .name = "Average Current",
     .kind = K::Float,
     .list = L::Misc,
     .units = "amps",
     .firstVersion = 2},
};

// The live values, outside the lists.
constexpr int32_t kLiveIds[] = {kTorqueCommand, kTorqueFeedback, kTorqueError, kTorqueOutput,
                                kAverageCurrent};

// The start-up settings that only a self-sensing start uses.
constexpr int32_t kSelfSensingIds[] = {kSelfSensingCurrent, kLockTime, kLockDelay,
                                       kMoveDirection,      kMoveTime, kMoveDelay};

} // namespace

ZRIRegMerrix::ZRIRegMerrix() : MerrixTableObject(kCurrentRegulatorType, kObjectVersion, "IReg", kRows) {
    SetFirstVersion(kFirstFirmware);
}

ZRIRegMerrix::~ZRIRegMerrix() {
    StopWatching();
}

void ZRIRegMerrix::Init() {
    MerrixTableObject::Init();
    for (int32_t id : kLiveIds)
        GetAttribute(id)->SetWritable(false);
    // The motor is the axis's sibling under the drive.
    ZRObject* axis = GetParent();
    ZRObject* drive = axis ? axis->GetParent() : nullptr;
    if (!drive)
        return;
    for (ZRObject* child : drive->GetChildren())
        if (auto* motor = dynamic_cast<ZRMotorMerrix*>(child); motor && motor->GetAutoMotorIden()) {
            WatchMotor(motor);
            return;
        }
}

void ZRIRegMerrix::WatchMotor(ZRMotorMerrix* motor) {
    StopWatching();
    if (!motor || !motor->GetAutoMotorIden())
        return;
    m_pMotor = motor;
    m_pAutoIden = motor->GetAutoMotorIden();
    m_pStartup = motor->GetSinusoidalStartup();
    m_pAutoIden->AddObserver(this);
    m_pStartup->AddObserver(this);
    ApplySelfSensing();
}

void ZRIRegMerrix::StopWatching() {
    if (m_pAutoIden)
        m_pAutoIden->RemoveObserver(this);
    if (m_pStartup)
        m_pStartup->RemoveObserver(this);
    m_pAutoIden = nullptr;
    m_pStartup = nullptr;
    m_pMotor = nullptr;
}

void ZRIRegMerrix::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    if (subject != m_pAutoIden && subject != m_pStartup)
        return;
    const int reason = ReasonOf(message);
    if (reason == ZRUpdate::Destroying)
        StopWatching();
    else if (reason == ZRUpdate::ValueChanged)
        ApplySelfSensing();
}

void ZRIRegMerrix::ApplySelfSensing() {
    if (!m_pAutoIden || !m_pStartup)
        return;
    const bool shown = m_pStartup->GetAsString() == "Self-Sensing" &&
                       !static_cast<ZRBoolAttribute*>(m_pAutoIden)->GetValue();
    for (int32_t id : kSelfSensingIds)
        if (ZRAttribute* a = GetAttribute(id))
            a->SetHidden(!shown);
}
