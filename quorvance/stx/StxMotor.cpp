/*
 * Models the motor of a Fenwa or Zelna drive: it defines the motor's attributes, keeps those of
 * the wrong motor kind hidden, and fills them from the motor catalogue when a model is chosen. The
 * constructor only creates the attributes; DefineMotor gives them ids, defaults and scales and
 * then starts observing the model, the type and the drive's identification composite. From there
 * OnUpdate drives the work: a changed model leads to the catalogue lookup, a changed type to the
 * switch of visible rows, and certain writes to a reset prompt. Loading, copying and refreshing
 * raise a shared flag that holds the lookup back.
 */
#include "quorvance/stx/StxMotor.h"

#include "kitbase/model/ZRAttributeField.h"
#include "kitbase/model/ZRBlockSetup.h"
#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCommutationRS.h"
#include "kitbase/model/ZRCompositeAttribute.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZREncoderRS.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLinearMotorRS.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRLongOptions.h"
#include "kitbase/model/ZRMotorRS.h"
#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRRotaryMotorRS.h"
#include "kitbase/model/ZRStartupRS.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "platform/core/Modal.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "quorvance/shell/ZRValAutoMotorIden.h"
#include "quorvance/stx/StxIds.h"

#include <cmath>
#include <initializer_list>
#include <utility>

// Both families keep the Fenwa attribute ids for the motor.
using namespace stx::attr;

namespace {

constexpr const char* kStxMotorSmartEncoder =
    "The motor selected has an intelligent encoder. Auto Motor Iden will be enabled.";
constexpr const char* kStxMotorNoSmartEncoder =
    "The motor selected does not have an intelligent encoder. Auto Motor Iden will be disabled.";

// The position of the identification switch in the drive's composite.
constexpr short kAutoIdenPosition = 3;

// Null without a global data manager or an open catalogue. The recordsets are then built on a null
// database, so the methods that read the catalogue test GetDatabase() first.
platform::db::Database* StxMotorMotorDatabase() {
    ZRGlobalDataMgr* data = ZRGlobalDataMgr::Instance();
    return data ? data->GetMotorDB() : nullptr;
}

// Without units the attribute's own are left alone, as for the plain count "Poles/Revolution". An
// attribute the drive has no number for is bound with kNone.
void StxMotorBind(ZRAttribute& attribute, ZRObject* owner, int32_t id, const char* name,
          const char* stxMotorUnits = nullptr) {
    attribute.SetObject(owner);
    attribute.Define(id);
    attribute.SetName(name);
    if (stxMotorUnits)
        attribute.SetUnits(stxMotorUnits);
}

// Stored default first, then the scale: the default is the stored number.
void Number(ZRUlongAttribute& a, ZRObject* owner, int32_t id, const char* name, uint32_t stored,
            const char* stxMotorUnits = nullptr, double scale = 1.0, int precision = 0, bool hidden = false) {
    StxMotorBind(a, owner, id, name, stxMotorUnits);
    // SetInternalValue takes the raw number the drive stores, not the shown one. With scale 256 a
    // stored 640 stands for 2.5 ohms.
    a.SetInternalValue(stored);
    if (scale != 1.0)
        a.SetScale(scale);
    a.SetPrecision(precision);
    a.SetHidden(hidden);
}

void StxMotorYesNo(ZRBoolAttribute& a, ZRObject* owner, int32_t id, const char* name) {
    StxMotorBind(a, owner, id, name);
    a.SetStrings("No", "Yes");
    a.SetValue(false);
}

// The initial choice is found by its text, so it must match an entry of the list and can only be
// set once the options are in place.
void StxMotorOptions(ZRIndexSelection& selection, ZRObject* owner,
             std::initializer_list<std::pair<int32_t, const char*>> list, const char* initial) {
    auto options = std::make_unique<ZRLongOptions>(owner, 2);
    for (const auto& [value, text] : list)
        options->Add(value, text);
    selection.SetOptions(std::move(options));
    selection.SetAsString(initial);
}

// The option of the catalogue's value, or no valid choice when the list has none.
void StxMotorSelectByValue(ZRIndexSelection& selection, int32_t value) {
    // The catalogue's number is an option value, not a position: encoder 3 is the third entry of a
    // list that starts at 1, so its index is 2.
    auto* options = dynamic_cast<ZRLongOptions*>(selection.GetOptions());
    int index = -1;
    if (options && options->GetIndex(value, index))
        selection.SetValue(index);
    else
        selection.SetInvalid();
}

// The '\0' for a text that is too short equals neither '0' nor '1', so a missing character is
// never taken for a switch that is on.
char CharAt(const std::string& text, size_t position) {
    return position < text.size() ? text[position] : '\0';
}

} // namespace

// Holds the catalogue lookup back for as long as it lives. Without it, a model arriving from a
// file or the drive would have its values overwritten by the catalogue's.
class StxMotor::Suppress {
public:
    // The old state is saved before the flag goes up, so guards can nest: when an inner one ends,
    // the flag stays up for the outer one.
    explicit Suppress(StxMotor& motor) : m_motor(motor), m_previous(motor.m_bSuppress) {
        motor.m_bSuppress = true;
    }
    // Runs on an exception too, so a failed import or copy does not leave the lookup switched off.
    ~Suppress() { m_motor.m_bSuppress = m_previous; }
    Suppress(const Suppress&) = delete;
    Suppress& operator=(const Suppress&) = delete;

private:
    StxMotor& m_motor;
    bool m_previous;
};

StxMotor::StxMotor(int32_t type, uint32_t version, std::string filter)
    : m_pMotorRS(std::make_unique<ZRMotorRS>(StxMotorMotorDatabase())),
      m_pRotaryRS(std::make_unique<ZRRotaryMotorRS>(StxMotorMotorDatabase())),
      m_pLinearRS(std::make_unique<ZRLinearMotorRS>(StxMotorMotorDatabase())),
      m_pEncoderRS(std::make_unique<ZREncoderRS>(StxMotorMotorDatabase())),
      m_pStartupRS(std::make_unique<ZRStartupRS>(StxMotorMotorDatabase())),
      m_pCommutationRS(std::make_unique<ZRCommutationRS>(StxMotorMotorDatabase())),
      m_pMotorModel(std::make_unique<ZRStringAttribute>(GetDevice(), 32, PadRight, ' ')),
      m_pInertiaRatio(std::make_unique<ZRUlongAttribute>(GetDevice(), 4)),
      m_pMotorFlag(std::make_unique<ZRBoolAttribute>(GetDevice(), 4, -1)),
      m_pAutoMotorIden(std::make_unique<ZRBoolAttribute>(GetDevice(), 1, -1)),
      m_pMotorType(std::make_unique<ZRIndexSelection>(GetDevice())),
      m_pTorqueConstant(std::make_unique<ZRUlongAttribute>(GetDevice(), 4)),
      m_pForceConstant(std::make_unique<ZRUlongAttribute>(GetDevice(), 4)),
      m_pInertia(std::make_unique<ZRUlongAttribute>(GetDevice(), 4)),
      m_pMass(std::make_unique<ZRUlongAttribute>(GetDevice(), 4)),
      m_pPolesRevolution(std::make_unique<ZRUlongAttribute>(GetDevice(), 4)),
      m_pElectricalCycle(std::make_unique<ZRUlongAttribute>(GetDevice(), 4)),
      m_pIntegralLimits(std::make_unique<ZRBoolAttribute>(GetDevice(), 4, -1)),
      m_pRatedVoltage(std::make_unique<ZRUlongAttribute>(GetDevice(), 4)),
      m_pResistance(std::make_unique<ZRUlongAttribute>(GetDevice(), 4)),
      m_pInductance(std::make_unique<ZRUlongAttribute>(GetDevice(), 4)),
      m_pMaximumSpeedLinear(std::make_unique<ZRUlongAttribute>(GetDevice(), 4)),
      m_pIntermittentCurrent(std::make_unique<ZRUlongAttribute>(GetDevice(), 4)),
      m_pContinuousCurrent(std::make_unique<ZRUlongAttribute>(GetDevice(), 4)),
      m_pEncoder(std::make_unique<ZRIndexSelection>(GetDevice())),
      m_pCommutation(std::make_unique<ZRIndexSelection>(GetDevice())),
      m_pSinusoidalStartup(std::make_unique<ZRIndexSelection>(GetDevice())),
      m_pHallInputOffset(std::make_unique<ZRLongAttribute>(GetDevice(), 4)),
      m_pLinesMeter(std::make_unique<ZRUlongAttribute>(GetDevice(), 4)),
      m_pIntegralThermostat(std::make_unique<ZRBoolAttribute>(GetDevice(), 4, -1)),
      m_pSoftwareProtection(std::make_unique<ZRBoolAttribute>(GetDevice(), 4, -1)),
      m_pRthWE(std::make_unique<ZRUlongAttribute>(GetDevice(), 4)),
      m_pCthWE(std::make_unique<ZRUlongAttribute>(GetDevice(), 4)),
      m_pRthWA(std::make_unique<ZRUlongAttribute>(GetDevice(), 4)),
      m_pCthWA(std::make_unique<ZRUlongAttribute>(GetDevice(), 4)),
      m_pLinesRevolution(std::make_unique<ZRUlongAttribute>(GetDevice(), 4)),
      m_pMaximumSpeed(std::make_unique<ZRUlongAttribute>(GetDevice(), 4)),
      m_pMotorTemperature(std::make_unique<ZRUlongAttribute>(GetDevice(), 4)),
      m_MotorFilter(std::move(filter)) {
    // DefineMotor reads the class and version back, so they have to be set by then.
    SetClass(type);
    SetVersion(version);
}

// Observing ends before the members are destroyed. The identification composite is not owned and
// may have gone earlier, in which case OnUpdate has already cleared the pointer.
StxMotor::~StxMotor() {
    m_pMotorModel->RemoveObserver(this);
    m_pMotorType->RemoveObserver(this);
    if (m_pIdentification)
        m_pIdentification->RemoveObserver(this);
}

// inertiaRatio is the stored number, in hundredths: 100 means a ratio of 1.00. The leading
// attributes are the caller's own and are listed ahead of the shared ones.
void StxMotor::DefineMotor(int32_t identificationId, uint32_t inertiaRatio,
                           std::initializer_list<ZRAttribute*> leading) {
    block::Init(*this, GetClass(), GetVersion(), "Motor");
    // The result is null when the parent has no composite under that id. The identification switch
    // then exists without a field behind it, and later uses of the pointer check for this.
    m_pIdentification =
        dynamic_cast<ZRCompositeAttribute*>(block::FindAttribute(GetParent(), identificationId));

    StxMotorBind(*m_pMotorModel, this, kMotorModel, "Motor Model");
    // No observer is registered yet, so this default does not start a catalogue lookup.
    m_pMotorModel->SetAsString("Default Motor");

    Number(*m_pInertiaRatio, this, kInertiaRatio, "Inertia Ratio", inertiaRatio, "Load / Motor", 100, 2);
    // The limits are stored numbers as well: 0 to 6000 is a ratio of 0.00 to 60.00.
    block::StoredRange(*m_pInertiaRatio, 0, 6000);

    StxMotorBind(*m_pMotorFlag, this, kMotorFlag, "Motor Flag");
    m_pMotorFlag->SetStrings("Custom", "Standard");
    m_pMotorFlag->SetValue(false);

    StxMotorBind(*m_pAutoMotorIden, this, kNone, "Auto Motor Iden");
    m_pAutoMotorIden->SetStrings("Disabled", "Enabled");
    if (m_pIdentification) {
        // The switch is a single character inside the composite's text, at zero-based position 3:
        // in "0001" it is on. OnIdentificationWritten reads the same position through the same
        // constant.
        auto field = std::make_unique<ZRAttributeField>(m_pAutoMotorIden.get(), m_pIdentification,
                                                        kAutoIdenPosition, 1);
        field->SetTrueString("1");
        field->SetFalseString("0");
        m_pAutoMotorIden->SetField(std::move(field));
        m_pAutoMotorIden->AddRefreshAttribute(m_pIdentification);
    }
    // The encoder gets its options only further down, but the object exists since the constructor,
    // so its pointer can be handed over here.
    m_pAutoMotorIden->AddValidation(
        std::make_unique<ZRValAutoMotorIden>(m_pEncoder.get(), m_pAutoMotorIden.get()));
    // On by default, in keeping with the default encoder "SA35"; LookUpMotor turns the switch off
    // only for "Incremental".
    m_pAutoMotorIden->SetValue(true);

    StxMotorBind(*m_pMotorType, this, kMotorTypeId, "Motor Type");
    StxMotorOptions(*m_pMotorType, this, {{0, "Rotary"}, {1, "Linear"}, {2, "Induction"}}, "Rotary");

    // Stored 1130 over 4096 is 0.2759 N-m/A. The rows marked hidden from here on belong to linear
    // motors and match the initial type "Rotary"; ApplyMotorType relies on the two agreeing.
    Number(*m_pTorqueConstant, this, kTorqueConstant, "Torque Constant", 1130, "N-m/A", 4096, 4);
    Number(*m_pForceConstant, this, kForceConstant, "Force Constant", 628, "N/A", 16, 2, true);
    Number(*m_pInertia, this, kInertia, "Inertia", 11796, "Kg-cm^2", 65536, 3);
    Number(*m_pMass, this, kMass, "Mass", 85197, "Kg", 65536, 3, true);
    Number(*m_pPolesRevolution, this, kPolesRevolution, "Poles/Revolution", 8);
    // Stored in tenths of a millimetre: 600 is 60.0 mm.
    Number(*m_pElectricalCycle, this, kElectricalCycle, "Electrical Cycle", 600, "mm", 10, 1, true);
    StxMotorYesNo(*m_pIntegralLimits, this, kIntegralLimits, "Integral Limits");
    Number(*m_pRatedVoltage, this, kRatedVoltage, "Rated Voltage", 325, "Volts");
    Number(*m_pResistance, this, kResistance, "Resistance", 640, "Ohms", 256, 3);
    Number(*m_pInductance, this, kInductance, "Inductance", 2048, "mH", 256, 3);
    Number(*m_pMaximumSpeedLinear, this, kMaximumSpeedLinear, "Maximum Speed", 512, "Meters/Sec", 256, 2,
           true);
    // Currents are stored in 1/128 ampere: 887 is 6.93 A, and 308 below is 2.41 A.
    Number(*m_pIntermittentCurrent, this, kIntermittentCurrent, "Intermittent Current", 887, "Amps", 128, 2);
    Number(*m_pContinuousCurrent, this, kContinuousCurrent, "Continuous Current", 308, "Amps", 128, 2);

    StxMotorBind(*m_pEncoder, this, kEncoderId, "Encoder");
    // Values 4 and 5 are the same encoder; a choice by text takes 4.
    StxMotorOptions(*m_pEncoder, this,
            {{1, "Incremental"}, {2, "Sine/Cosine"}, {3, "SRS/SRM"}, {4, "SA35"}, {5, "SA35"}}, "SA35");

    StxMotorBind(*m_pCommutation, this, kCommutationId, "Commutation");
    LoadCommutationOptions();

    StxMotorBind(*m_pSinusoidalStartup, this, kSinusoidalStartup, "Sinusoidal Startup");
    StxMotorOptions(*m_pSinusoidalStartup, this, {{0, "Self-Sensing"}, {1, "Hall Inputs"}, {2, "Serial"}},
                    "Serial");

    // Held in a signed attribute, unlike the block's other numbers, so a negative offset can be
    // represented.
    StxMotorBind(*m_pHallInputOffset, this, kHallInputOffset, "Hall Input Offset", "degrees");
    m_pHallInputOffset->SetInternalValue(120);
    Number(*m_pLinesMeter, this, kLinesMeter, "Lines/Meter", 50000, nullptr, 1.0, 0, true);
    StxMotorYesNo(*m_pIntegralThermostat, this, kIntegralThermostat, "Integral Thermostat");
    StxMotorYesNo(*m_pSoftwareProtection, this, kSoftwareProtection, "Software Protection");
    // Stored 2147483 over 65536 is 32.77 C/W. The capacities use 256 instead, so their stored 256
    // is 1.00 W-s/C.
    Number(*m_pRthWE, this, kRthWE, "Rth(w-e)", 2147483, "C/W", 65536, 2);
    Number(*m_pCthWE, this, kCthWE, "Cth(w-e)", 256, "W-s/C", 256, 2);
    Number(*m_pRthWA, this, kRthWA, "Rth(w-a)", 2147483, "C/W", 65536, 2);
    Number(*m_pCthWA, this, kCthWA, "Cth(w-a)", 256, "W-s/C", 256, 2);
    Number(*m_pLinesRevolution, this, kLinesRevolution, "Lines/Revolution", 32768);
    Number(*m_pMaximumSpeed, this, kMaximumSpeedRotary, "Maximum Speed", 5000, "RPM");
    Number(*m_pMotorTemperature, this, kMotorTemperature, "Motor Temperature", 0, "%");
    m_pMotorTemperature->SetWritable(false);

    for (ZRAttribute* a : leading)
        AddProperty(a);
    // An attribute missing here is defined but is not a property of the motor. The temperature is
    // left out on purpose of the list, being a reading; it is added as a status below.
    for (ZRAttribute* a : std::initializer_list<ZRAttribute*>{m_pAutoMotorIden.get(),
                                                              m_pMotorModel.get(),
                                                              m_pMotorType.get(),
                                                              m_pMotorFlag.get(),
                                                              m_pTorqueConstant.get(),
                                                              m_pForceConstant.get(),
                                                              m_pInertia.get(),
                                                              m_pMass.get(),
                                                              m_pPolesRevolution.get(),
                                                              m_pElectricalCycle.get(),
                                                              m_pIntegralLimits.get(),
                                                              m_pRatedVoltage.get(),
                                                              m_pResistance.get(),
                                                              m_pInductance.get(),
                                                              m_pMaximumSpeedLinear.get(),
                                                              m_pIntermittentCurrent.get(),
                                                              m_pContinuousCurrent.get(),
                                                              m_pEncoder.get(),
                                                              m_pCommutation.get(),
                                                              m_pSinusoidalStartup.get(),
                                                              m_pHallInputOffset.get(),
                                                              m_pLinesMeter.get(),
                                                              m_pIntegralThermostat.get(),
                                                              m_pSoftwareProtection.get(),
                                                              m_pRthWE.get(),
                                                              m_pCthWE.get(),
                                                              m_pRthWA.get(),
                                                              m_pCthWA.get(),
                                                              m_pLinesRevolution.get(),
                                                              m_pMaximumSpeed.get(),
                                                              m_pInertiaRatio.get()})
        AddProperty(a);
    AddStatus(m_pMotorTemperature.get());

    // Registered last, so that the defaults set above cause neither a lookup nor a reset prompt.
    m_pMotorModel->AddObserver(this);
    m_pMotorType->AddObserver(this);
    if (m_pIdentification)
        m_pIdentification->AddObserver(this);
}

// Always installs an options object, if need be an empty one: without a database, or when the read
// fails before the first kind is added, "Sinusoidal" has no entry to match.
void StxMotor::LoadCommutationOptions() {
    auto options = std::make_unique<ZRLongOptions>(this, 2);
    if (m_pCommutationRS->GetDatabase()) {
        try {
            for (const auto& [id, name] : ZRCommutationRS::ReadKinds(m_pCommutationRS->GetDatabase()))
                options->Add(id, name);
        } catch (const platform::db::DbError& error) {
            // A catalogue without the table offers no commutation kinds; a busy one is said.
            if (error.Code() == platform::db::DbErrc::Busy)
                ZRGlobalDataMgr::ReportMotorDBError(error);
        }
    }
    m_pCommutation->SetOptions(std::move(options));
    m_pCommutation->SetAsString("Sinusoidal");
}

void StxMotor::Attach(ZRDevice* device, int32_t instance) {
    {
        // A stored or drive-held model is taken as it is.
        Suppress suppress(*this);
        ZRObject::Attach(device, instance);
    }
    // The guard above has ended here, but RefreshMotorAttributes raises its own, so a model read
    // now starts no lookup either.
    RefreshMotorAttributes();
}

// Reads without force. The guard stops only the catalogue lookup; a changed motor type still
// reaches ApplyMotorType, so the visible rows follow what the drive holds.
void StxMotor::RefreshMotorAttributes() {
    Suppress suppress(*this);
    for (ZRAttribute* a : std::initializer_list<ZRAttribute*>{
             m_pMotorModel.get(), m_pMotorType.get(), m_pContinuousCurrent.get(), m_pMaximumSpeedLinear.get(),
             m_pMaximumSpeed.get()})
        a->Refresh(false);
}

// The source's values are kept as they are, even if its model is in the catalogue with different
// ones.
void StxMotor::Copy(ZRObject* source, bool withChildren) {
    Suppress suppress(*this);
    ZRObject::Copy(source, withChildren);
}

// A file may hold a model together with edited values; the guard keeps the catalogue from
// replacing them.
bool StxMotor::Import(std::istream& in) {
    Suppress suppress(*this);
    return ZRObject::Import(in);
}

void StxMotor::Refresh() {
    Suppress suppress(*this);
    ZRObject::Refresh();
}

// Without a device the motor counts as off-line, and LookUpMotor may then copy catalogue values
// even with the identification on.
bool StxMotor::IsOnLine() {
    ZRDevice* device = GetDevice();
    return device && !device->IsOffLine();
}

// LookUpMotor calls this after the record's values are in place; there is nothing more to do here.
void StxMotor::OnMotorCopied(const std::string&) {}

// Tells apart a value written, a subject going away and a value changed; other reasons are
// ignored. The two write cases ask for a reset whether or not the lookup is suppressed.
void StxMotor::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    const int reason = ReasonOf(message);
    if (reason == ZRUpdate::ValueWritten) {
        if (subject == m_pMotorModel.get())
            RequestResetPrompt();
        else if (m_pIdentification && subject == m_pIdentification)
            OnIdentificationWritten();
        return;
    }
    // The composite belongs to the parent and can go before the motor. Clearing the pointer keeps
    // the destructor and later updates from touching a dead object.
    if (reason == ZRUpdate::Destroying && m_pIdentification && subject == m_pIdentification) {
        m_pIdentification->RemoveObserver(this);
        m_pIdentification = nullptr;
        return;
    }
    if (reason != ZRUpdate::ValueChanged)
        return;
    if (subject == m_pMotorModel.get()) {
        if (!m_bSuppress)
            LookUpMotor();
    } else if (subject == m_pMotorType.get()) {
        // Not tied to the suppress flag: a type that was loaded or copied must switch the rows
        // just as a chosen one does.
        ApplyMotorType();
    }
}

void StxMotor::OnIdentificationWritten() {
    // Switching the drive's own identification on needs a reset.
    const char before = CharAt(m_pIdentification->GetPrevAsString(), kAutoIdenPosition);
    const char after = CharAt(m_pIdentification->GetAsString(), kAutoIdenPosition);
    // Only the step to '1' counts: "0000" to "0001" prompts, while "0001" to "0000", or a change
    // at another position, does not.
    if (before != after && after == '1')
        RequestResetPrompt();
}

// Everything but "Rotary" takes the linear side, so "Induction" shows the same rows as "Linear".
void StxMotor::ApplyMotorType() {
    const bool rotary = m_pMotorType->GetAsString() == "Rotary";
    // The torque and force constants stand for the whole set. If both are already right nothing is
    // touched, so the two lists below must always be switched together with them.
    const bool fits = rotary ? !m_pTorqueConstant->IsHidden() && m_pForceConstant->IsHidden()
                             : !m_pForceConstant->IsHidden() && m_pTorqueConstant->IsHidden();
    if (fits)
        return;
    for (ZRAttribute* a :
         std::initializer_list<ZRAttribute*>{m_pForceConstant.get(), m_pMass.get(), m_pElectricalCycle.get(),
                                             m_pLinesMeter.get(), m_pMaximumSpeedLinear.get()})
        a->SetHidden(rotary);
    for (ZRAttribute* a : std::initializer_list<ZRAttribute*>{
             m_pTorqueConstant.get(), m_pInertia.get(), m_pPolesRevolution.get(), m_pLinesRevolution.get(),
             m_pMaximumSpeed.get()})
        a->SetHidden(!rotary);
    // Only the name changes; it remains the same parameter with the same id and value.
    m_pInertiaRatio->SetName(rotary ? "Inertia Ratio" : "Mass Ratio");
    // The list may contain null entries, hence the check before each use.
    for (ZRAttribute* a : RotaryDriveStatus())
        if (a)
            a->SetHidden(!rotary);
}

// Takes the values of the chosen model from the catalogue, after bringing the identification
// switch into line with the motor's encoder. A failure part way leaves the values already copied
// in place.
void StxMotor::LookUpMotor() {
    if (!m_pMotorRS->GetDatabase())
        return;
    const std::string model = m_pMotorModel->GetAsString();
    try {
        m_pMotorRS->Open();
        // The model text is the user's, a file's or the drive's: bound, never part of the condition.
        if (!m_pMotorRS->FindFirst("Motor.Model = ?", {model})) {
            // A model the catalogue does not know keeps the present values, so a custom motor can
            // be named freely.
            m_pMotorRS->Close();
            return;
        }
        // An encoder kind the options do not hold leaves the identification as it is.
        auto* encoders = static_cast<ZRLongOptions*>(m_pEncoder->GetOptions());
        int encoderIndex = -1;
        const bool known = encoders && encoders->GetIndex(m_pMotorRS->m_EncoderID, encoderIndex);
        const std::string encoder = known ? encoders->GetAsString(encoderIndex) : std::string();
        ZRMsgBox box;
        // Encoder 3 ("SRS/SRM") with the switch off turns it on; encoder 1 ("Incremental") with
        // the switch on turns it off. In the other combinations the switch stays and no message
        // appears.
        if (known && !m_pAutoMotorIden->GetValue() && encoder != "Incremental") {
            box.Show(kStxMotorSmartEncoder);
            m_pAutoMotorIden->SetValue(true);
        } else if (known && m_pAutoMotorIden->GetValue() && encoder == "Incremental") {
            m_pAutoMotorIden->SetValue(false);
            box.Show(kStxMotorNoSmartEncoder);
        }
        // The drive identifies its motor itself: nothing of the catalogue goes to it.
        if (m_pAutoMotorIden->GetValue() && IsOnLine()) {
            // Only the main recordset is open at this point. Off-line the copy goes ahead even
            // with the switch on, since there is no drive to identify the motor.
            m_pMotorRS->Close();
            return;
        }
        CopyMotorRecord();
        OnMotorCopied(m_pMotorRS->m_Model);
    } catch (const platform::db::DbError& error) {
        // Catches errors from all three recordsets, and cuts the text to at most 199 characters.
        platform::core::MessageBox(std::string(error.what()).substr(0, 199));
    }
    // Normally just the main recordset is still open, as the rotary and linear ones close
    // themselves; after an error any of them may be.
    for (platform::db::Recordset* rs : std::initializer_list<platform::db::Recordset*>{
             m_pMotorRS.get(), m_pRotaryRS.get(), m_pLinearRS.get()})
        if (rs->IsOpen())
            rs->Close();
}

void StxMotor::CopyMotorRecord() {
    const ZRMotorRS& row = *m_pMotorRS;
    const std::string model = row.m_Model;
    const int32_t type = row.m_TypeID;
    // The type is used directly as an index, which works because the type options are numbered 0,
    // 1, 2 in list order. The change notifies OnUpdate, so the rows are switched before the values
    // arrive.
    m_pMotorType->SetValue(type);
    m_pMotorFlag->SetValue(row.m_StandardMotor);
    m_pInductance->SetValue(row.m_Inductance);
    // SetValue takes the value in shown units and the attribute applies the scale: 2.5 ohms
    // becomes a stored 640.
    m_pResistance->SetValue(row.m_Resistance);
    m_pIntermittentCurrent->SetValue(row.m_IntermittentCurrent);
    m_pContinuousCurrent->SetValue(row.m_ContinuousCurrent);
    m_pRatedVoltage->SetValue(row.m_RatedVoltage);
    m_pIntegralThermostat->SetValue(row.m_IntegralThermostat);
    m_pSoftwareProtection->SetValue(row.m_SoftwareProtection);
    // These lists need the search by value, since their numbers need not equal their positions.
    // Encoders 4 and 5 share the text "SA35" but stay distinct this way.
    StxMotorSelectByValue(*m_pEncoder, row.m_EncoderID);
    StxMotorSelectByValue(*m_pCommutation, row.m_CommutationID);
    StxMotorSelectByValue(*m_pSinusoidalStartup, row.m_StartupID);
    m_pHallInputOffset->SetValue(row.m_HallInputOffset);
    m_pIntegralLimits->SetValue(row.m_IntegralLimits);
    // The same split as in ApplyMotorType: 0 is rotary, and every other type is read from the
    // linear records.
    if (type == 0)
        CopyRotaryRecord(model);
    else
        CopyLinearRecord(model);
}

// Without a matching row the rotary values stay as they were. A database error passes through to
// LookUpMotor, which reports it and closes the recordset.
void StxMotor::CopyRotaryRecord(const std::string& model) {
    m_pRotaryRS->Open();
    if (m_pRotaryRS->FindFirst("Motor.Model = ?", {model})) {
        const ZRRotaryMotorRS& rotary = *m_pRotaryRS;
        m_pTorqueConstant->SetValue(rotary.m_TorqueConstant);
        m_pInertia->SetValue(rotary.m_Inertia);
        m_pPolesRevolution->SetValue(rotary.m_PolesPerRevolution);
        m_pRthWE->SetValue(rotary.m_RthWE);
        m_pCthWE->SetValue(rotary.m_CthWE);
        m_pRthWA->SetValue(rotary.m_RthWA);
        m_pCthWA->SetValue(rotary.m_CthWA);
        // The fraction is dropped, not rounded: 4500.8 becomes 4500. The attribute has no scale,
        // so the stored number is the shown one.
        m_pMaximumSpeed->SetInternalValue(static_cast<uint32_t>(std::trunc(rotary.m_MaximumSpeed)));
        m_pLinesRevolution->SetInternalValue(static_cast<uint32_t>(rotary.m_LinesPerRevolution));
    }
    m_pRotaryRS->Close();
}

void StxMotor::CopyLinearRecord(const std::string& model) {
    m_pLinearRS->Open();
    if (m_pLinearRS->FindFirst("Motor.Model = ?", {model})) {
        const ZRLinearMotorRS& linear = *m_pLinearRS;
        m_pForceConstant->SetValue(linear.m_ForceConstant);
        m_pMass->SetValue(linear.m_Mass);
        // The catalogue holds metres, the drive millimetres.
        m_pElectricalCycle->SetValue(static_cast<double>(linear.m_ElectricalCycleLength) * 1000.0);
        // The cycle length set just above goes through two conversions: 0.06 m becomes 60 mm,
        // which the scale of 10 stores as 600.
        m_pLinesMeter->SetValue(linear.m_LinesPerMeter);
        m_pMaximumSpeedLinear->SetValue(linear.m_MaximumSpeed);
        // The thermal values are the same attributes that CopyRotaryRecord fills, and they stay
        // visible for both kinds of motor.
        m_pRthWE->SetValue(linear.m_RthWE);
        m_pCthWE->SetValue(linear.m_CthWE);
        m_pRthWA->SetValue(linear.m_RthWA);
        m_pCthWA->SetValue(linear.m_CthWA);
    }
    m_pLinearRS->Close();
}
