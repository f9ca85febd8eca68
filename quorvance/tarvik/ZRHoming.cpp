/*
 * Holds the homing settings, the status and input flags and the start command of a drive. The
 * constructor fixes each attribute's size or bit, and Init then binds it to a drive attribute, so
 * both places must agree about a flag. Settings and status flags are also added to the block's
 * lists, which windows can walk, while input flags are reached through their getters.
 * ImportParValues later replaces some of the settings with values converted from an older
 * parameter file.
 */
#include "quorvance/tarvik/ZRHoming.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "quorvance/tarvik/TarvikBlockSetup.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/TarvikParChoice.h"
#include "quorvance/tarvik/TarvikParImport.h"
#include "quorvance/tarvik/TarvikSelection.h"
#include "quorvance/tarvik/ZROlbraConverter.h"

#include <cmath>

using namespace tarvik;

namespace {
// A bit of a 4-byte status word.
std::unique_ptr<ZRBoolAttribute> HomingFlag(ZRDevice*& device, int bit) {
    // The device is taken by reference and passed on as the block's own pointer variable, not as a
    // copy held in a parameter.
    return std::make_unique<ZRBoolAttribute>(device, 4, bit);
}
} // namespace

// The bit numbers belong to two different words. The flags from In Motion to Axis Homed are bits
// of the drive status, those from Enable Input to Stop Homing are bits of the input function
// states; Init chooses the word. Moving a flag to the other word there without changing its bit
// here would read an unrelated state.
ZRHoming::ZRHoming()
    : m_pHomeType(std::make_unique<TarvikSelection>(GetDevice())),
      m_pAutoStart(std::make_unique<TarvikSelection>(GetDevice())),
      m_pBackOff(std::make_unique<ZRBoolAttribute>(GetDevice(), 1, -1)),
      m_pHomingVelocity(std::make_unique<ZRLongAttribute>(GetDevice(), 4)),
      m_pHomingAccelDecel(std::make_unique<ZRUlongAttribute>(GetDevice(), 4)),
      m_pOffsetMoveDistance(std::make_unique<ZRLongAttribute>(GetDevice(), 4)),
      m_pStopHomeDecel(std::make_unique<ZRUlongAttribute>(GetDevice(), 4)),
      m_pSensorPolarity(std::make_unique<ZRBoolAttribute>(GetDevice(), 1, -1)),
      m_pHomePosition(std::make_unique<ZRLongAttribute>(GetDevice(), 4)),
      m_pCreepVelocity(std::make_unique<ZRLongAttribute>(GetDevice(), 4)),
      m_pHomeCurrentValue(std::make_unique<ZRUlongAttribute>(GetDevice(), 2)),
      m_pInMotion(HomingFlag(GetDevice(), 2)), m_pAtHome(HomingFlag(GetDevice(), 0)),
      m_pWithinPositionWindow(HomingFlag(GetDevice(), 17)), m_pInPosition(HomingFlag(GetDevice(), 16)),
      m_pAxisHomed(HomingFlag(GetDevice(), 5)), m_pEnableInput(HomingFlag(GetDevice(), 31)),
      m_pDefineHome(HomingFlag(GetDevice(), 26)), m_pHomeSensor(HomingFlag(GetDevice(), 23)),
      m_pPauseHoming(HomingFlag(GetDevice(), 3)), m_pStartHoming(HomingFlag(GetDevice(), 29)),
      m_pStopHoming(HomingFlag(GetDevice(), 4)),
      m_pStartHomingCommand(std::make_unique<ZRCommand>(GetDevice())) {
    SetClass(kHomingType);
    SetVersion(kBlockVersion);
}

// Defined here, where the attribute and command types are complete, because the unique_ptr members
// delete them.
ZRHoming::~ZRHoming() = default;

void ZRHoming::Init() {
    ZRObject::Init();
    InitBlock(*this, kHomingType, "Homing");

    // The largest signed 32-bit value. Signed settings run from -kMax to kMax, which leaves out
    // -2147483648 and keeps the range symmetric.
    constexpr double kMax = 2147483647;
    // Each text is paired with the value the drive uses, and the pairs are not in numeric order,
    // so a position in this list must not be taken for the value.
    BindChoice(*m_pHomeType, this, AttributeId(param::kHomeType), "Home Type", 1,
               {{2, "Home Sensor"},
                {4, "Home to Current Value"},
                {5, "Home to Current Value/Back to Marker"},
                {1, "Home to Marker"},
                {3, "To Sensor/Back to Marker"},
                {0, "To Sensor/Fwd to Marker"}});
    // Selects by text, here the entry with value 0, so the wording has to match the list above
    // exactly.
    SelectText(*m_pHomeType, "To Sensor/Fwd to Marker");
    BindChoice(*m_pAutoStart, this, AttributeId(param::kAutoStartHomingOnEnable),
               "Auto Start Homing on Enable", 1,
               {{2, "Active"}, {1, "Active After Reset Only"}, {0, "Inactive"}});
    SelectText(*m_pAutoStart, "Inactive");
    BindBool(*m_pBackOff, this, AttributeId(param::kHomeSensorBackOff), "Home Sensor Back-off", "Inactive",
             "Active");
    BindNumber(*m_pHomingVelocity, this, AttributeId(198), "Homing Velocity", 100000, -kMax, kMax);
    UseScale(*m_pHomingVelocity, ModelsOf(this, Model::FBVelocity), 1);
    BindNumber(*m_pHomingAccelDecel, this, AttributeId(199), "Homing Accel/Decel", 100000, 0, kMax);
    UseScale(*m_pHomingAccelDecel, ModelsOf(this, Model::FBAccel));
    BindNumber(*m_pOffsetMoveDistance, this, AttributeId(200), "Offset Move Distance", 0, -kMax, kMax);
    UseScale(*m_pOffsetMoveDistance, ModelsOf(this, Model::FBPosition));
    BindNumber(*m_pStopHomeDecel, this, AttributeId(215), "Stop Home Decel", 100000, 0, kMax);
    UseScale(*m_pStopHomeDecel, ModelsOf(this, Model::FBAccel));
    // The first text stands for false and the second for true, as with Inactive and Active above.
    BindBool(*m_pSensorPolarity, this, AttributeId(param::kHomeSensorPolarity), "Home Sensor Polarity",
             "Active Going Transition", "Inactive Going Transition");
    BindNumber(*m_pHomePosition, this, AttributeId(201), "Home Position", 0, -kMax, kMax);
    UseScale(*m_pHomePosition, ModelsOf(this, Model::FBPosition));
    BindNumber(*m_pCreepVelocity, this, AttributeId(204), "Creep Velocity", 10000, 0, kMax);
    UseScale(*m_pCreepVelocity, ModelsOf(this, Model::FBVelocity), 1);
    BindNumber(*m_pHomeCurrentValue, this, AttributeId(351), "Home Current Value", 1, 0, 32767);
    m_pHomeCurrentValue->SetUnits("Amps");
    UseScale(*m_pHomeCurrentValue, ModelsOf(this, Model::Current), 2);
    AddProperties(*this, {m_pHomeType.get(), m_pAutoStart.get(), m_pBackOff.get(), m_pHomingVelocity.get(),
                          m_pHomingAccelDecel.get(), m_pOffsetMoveDistance.get(), m_pStopHomeDecel.get(),
                          m_pSensorPolarity.get(), m_pHomePosition.get(), m_pCreepVelocity.get(),
                          m_pHomeCurrentValue.get()});

    // These five flags share one attribute id and differ only in the bit given at construction,
    // for example 2 for In Motion and 16 for In Position.
    const int32_t status = AttributeId(param::kDriveStatus);
    BindFlag(*m_pInMotion, this, status, "In Motion");
    BindFlag(*m_pAtHome, this, status, "At Home");
    BindFlag(*m_pWithinPositionWindow, this, status, "Within Position Window");
    BindFlag(*m_pInPosition, this, status, "In Position");
    BindFlag(*m_pAxisHomed, this, status, "Axis Homed");
    // The homing node fills its status window from this list, so a flag added here appears there
    // without a change to the node.
    AddStatuses(*this, {m_pInMotion.get(), m_pAtHome.get(), m_pWithinPositionWindow.get(),
                        m_pInPosition.get(), m_pAxisHomed.get()});

    // The input flags are bound like the status flags but join no list, so GetStatus does not
    // bring them up.
    const int32_t inputs = AttributeId(param::kInputFunctionStates);
    BindFlag(*m_pEnableInput, this, inputs, "Enable Input");
    BindFlag(*m_pDefineHome, this, inputs, "Define Home");
    BindFlag(*m_pHomeSensor, this, inputs, "Home Sensor");
    BindFlag(*m_pPauseHoming, this, inputs, "Pause Homing");
    BindFlag(*m_pStartHoming, this, inputs, "Start Homing");
    BindFlag(*m_pStopHoming, this, inputs, "Stop Homing");

    BindCommand(*m_pStartHomingCommand, this, 205);
}

bool ZRHoming::ImportParValues(ZROlbraConverter* file) {
    if (!file)
        return false;
    ZROlbraConverter& f = *file;
    // Slots of the old file's values. Stop decel, sensor polarity, creep velocity and home current
    // have none here and keep the values they had.
    constexpr int kVelocity = 318, kAccel = 319, kOffset = 320, kHomePosition = 321, kHomeType = 322,
                  kAutoStart = 323, kBackOff = 324;
    // An older format counts as success: the block stays as it was and the caller gets true,
    // unlike the false for a null file.
    if (f.GetFormatVersion() < 7)
        return true;
    // Whole lines per motor revolution. Being a double, it also makes the products below floating
    // point, so a large stored value cannot wrap at 32 bits.
    const double lines = std::trunc(MotorLinesRevolution(this));
    SelectStored(f, *m_pAutoStart, f.GetValue(kAutoStart));
    SelectStored(f, *m_pHomeType, f.GetValue(kHomeType));
    // The stored velocity carries 16 fraction bits, hence the division by 65536. With 2048 lines a
    // stored 65536000, which is 1000.0, gives 1000 * 2048 * 4 / 60 = 136533.33; adding 0.5 and
    // truncating leaves 136533.
    m_pHomingVelocity->SetInternalValue(
        LimitedValue(std::trunc(f.GetValue(kVelocity) * lines * 4 / (60.0 * 65536) + 0.5), -2147483647.0, f,
                     "Warning: Homing velocity value out of range. Setting to "));
    // Read as unsigned, so a value with the top bit set counts as large and not as negative. There
    // are no fraction bits here: a stored 1000 with 2048 lines gives 136533.
    m_pHomingAccelDecel->SetInternalValue(static_cast<uint32_t>(
        LimitedValue(std::trunc(Unsigned(f.GetValue(kAccel)) * lines * 4 / 60 + 0.5), 0, f,
                     "Warning: Homing acceleration value out of range. Setting to ")));
    // Offset and home position are taken over unscaled, without a range check or a warning.
    m_pOffsetMoveDistance->SetInternalValue(f.GetValue(kOffset));
    m_pHomePosition->SetInternalValue(f.GetValue(kHomePosition));
    // Only this last store decides the result; a setting above that was limited does not turn it
    // into false.
    return m_pBackOff->SetValue(f.GetValue(kBackOff) != 0);
}
