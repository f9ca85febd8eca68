/*
 * Describes the current regulator's values as a table and shows or hides its self-sensing settings
 * according to the motor. The link to the motor is made in Init if the motor can already be found,
 * or later through WatchMotor. While it stands, this block observes two of the motor's attributes,
 * and a change in either one runs ApplySelfSensing again. StopWatching undoes the link, and is
 * used on destruction, before a new link and when a watched attribute goes away.
 */
#include "quorvance/merrix/ZRIRegMerrix.h"

#include "kitbase/model/ZRBlockSetup.h"
#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRUpdate.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRMotorMerrix.h"

namespace {

using namespace merrix;
using K = AttrKind;
using L = AttrList;
constexpr uint32_t kIRegMerrixObjectVersion = 5;

// The current fault, its enable switch and the start-up settings can be edited. The torque values
// and the average current are read-only and go to the Other list. Torque Output is in volts,
// unlike the other torque rows, which are in amps.
constexpr AttrRow kIRegMerrixRows[] = {
    {.name = "User Current Fault",
     .kind = K::Float,
     .id = merrix::creg::kUserCurrentFault,
     .units = "amps",
     .firstVersion = 3},
    {.name = "User Current Fault Enable",
     .kind = K::Bool,
     .id = merrix::creg::kUserCurrentFaultEnable,
     .firstVersion = 3,
     .falseText = "Disabled",
     .trueText = "Enabled"},
    {.name = "Self-Sensing Current",
     .kind = K::Float,
     .id = merrix::creg::kSelfSensingCurrent,
     .units = "%",
     .initial = 16,
     .firstVersion = 4},
    {.name = "Lock Time",
     .kind = K::Float,
     .id = merrix::creg::kLockTime,
     .units = "seconds",
     .initial = 1,
     .firstVersion = 4},
    {.name = "Lock Delay",
     .kind = K::Float,
     .id = merrix::creg::kLockDelay,
     .units = "seconds",
     .initial = 5,
     .firstVersion = 4},
    {.name = "Move Direction",
     .kind = K::Bool,
     .id = merrix::creg::kMoveDirection,
     .firstVersion = 4,
     .falseText = "Forward",
     .trueText = "Reverse"},
    {.name = "Move Time",
     .kind = K::Float,
     .id = merrix::creg::kMoveTime,
     .units = "seconds",
     .initial = 8,
     .firstVersion = 4},
    {.name = "Move Delay",
     .kind = K::Float,
     .id = merrix::creg::kMoveDelay,
     .units = "seconds",
     .initial = 0.5,
     .firstVersion = 4},
    {.name = "Torque Command",
     .kind = K::Float,
     .id = merrix::creg::kTorqueCommand,
     .list = L::Other,
     .units = "amps",
     .firstVersion = 2,
     .flags = kReadOnly},
    {.name = "Torque Feedback",
     .kind = K::Float,
     .id = merrix::creg::kTorqueFeedback,
     .list = L::Other,
     .units = "amps",
     .firstVersion = 2,
     .flags = kReadOnly},
    {.name = "Torque Error",
     .kind = K::Float,
     .id = merrix::creg::kTorqueError,
     .list = L::Other,
     .units = "amps",
     .firstVersion = 2,
     .flags = kReadOnly},
    {.name = "Torque Output",
     .kind = K::Float,
     .id = merrix::creg::kTorqueOutput,
     .list = L::Other,
     .units = "volts",
     .firstVersion = 2,
     .flags = kReadOnly},
    {.name = "Average Current",
     .kind = K::Float,
     .id = merrix::creg::kAverageCurrent,
     .list = L::Other,
     .units = "amps",
     .firstVersion = 2,
     .flags = kReadOnly},
};

// The start-up settings that only a self-sensing start uses.
constexpr int32_t kSelfSensingIds[] = {merrix::creg::kSelfSensingCurrent, merrix::creg::kLockTime,
                                       merrix::creg::kLockDelay,          merrix::creg::kMoveDirection,
                                       merrix::creg::kMoveTime,           merrix::creg::kMoveDelay};

} // namespace

ZRIRegMerrix::ZRIRegMerrix()
    : MerrixBlock(kCurrentRegulatorType, kIRegMerrixObjectVersion, "IReg", kIRegMerrixRows) {
    SetFirstVersion(merrix::creg::kFirstFirmware);
}

ZRIRegMerrix::~ZRIRegMerrix() {
    // The attributes belong to the motor and may outlive this block, so they must not keep it as
    // an observer.
    StopWatching();
}

void ZRIRegMerrix::Init() {
    MerrixBlock::Init();
    // The motor is the axis's sibling under the drive.
    ZRObject* axis = GetParent();
    // Climbs from the regulator to the axis and on to the drive. If either parent is missing, Init
    // ends without a motor and WatchMotor has to be called later.
    ZRObject* drive = axis ? axis->GetParent() : nullptr;
    if (!drive)
        return;
    for (ZRObject* child : drive->GetChildren())
        if (auto* motor = dynamic_cast<ZRMotorMerrix*>(child); motor && motor->GetAutoMotorIden()) {
            // The first motor that has an auto identification setting is taken and the search
            // stops.
            WatchMotor(motor);
            return;
        }
}

void ZRIRegMerrix::WatchMotor(ZRMotorMerrix* motor) {
    // Dropping the old link first keeps a repeated call, even for the same motor, from registering
    // twice. It also means that passing null simply ends the watching.
    StopWatching();
    if (!motor || !motor->GetAutoMotorIden())
        return;
    m_pMotor = motor;
    m_pAutoIden = motor->GetAutoMotorIden();
    m_pStartup = motor->GetSinusoidalStartup();
    m_pAutoIden->AddObserver(this);
    m_pStartup->AddObserver(this);
    // Applied at once, since the motor's present settings may send no change message.
    ApplySelfSensing();
}

void ZRIRegMerrix::StopWatching() {
    // The pointers are null when nothing is watched, so this can be called at any time, also twice
    // in a row.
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
    // The loss of one attribute drops both links and the motor, so no pointer to a destroyed
    // attribute is kept.
    if (reason == ZRUpdate::Destroying)
        StopWatching();
    else if (reason == ZRUpdate::ValueChanged)
        ApplySelfSensing();
}

void ZRIRegMerrix::ApplySelfSensing() {
    if (!m_pAutoIden || !m_pStartup)
        return;
    // With start-up at "Self-Sensing" and auto identification off, the six settings are shown.
    // Turning auto identification on, or choosing another start-up, hides them all. The comparison
    // uses the displayed text, so it must match the motor's option name.
    const bool shown = m_pStartup->GetAsString() == "Self-Sensing" &&
                       !static_cast<ZRBoolAttribute*>(m_pAutoIden)->GetValue();
    for (int32_t id : kSelfSensingIds)
        if (ZRAttribute* a = GetAttribute(id))
            a->SetHidden(!shown);
}
