/*
 * Models the motor of a Tarvik drive as a set of attributes and keeps them consistent with the
 * drive, the motor database and imported parameter files. Init binds the attributes and then
 * observes some of them; from there OnUpdate reacts to changes, hiding what does not apply or
 * having LoadModel copy a chosen model's row into the attributes. The m_bLoading flag, set through
 * the Loading guard, holds that copy back while values arrive from elsewhere. ImportParValues ends
 * by setting the model, for a custom motor after adding it to the database, so that the same path
 * fills in the data.
 */
#include "quorvance/tarvik/ZRMotorTarvik.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCommutationRS.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRFluxRS.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLinearMotorRS.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRLongOptions.h"
#include "kitbase/model/ZRMotorRS.h"
#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRProtectionRS.h"
#include "kitbase/model/ZRRotaryMotorRS.h"
#include "kitbase/model/ZRRotaryRS.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "quorvance/shell/ZRValAutoMotorIden.h"
#include "quorvance/tarvik/TarvikBlockTables.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZREncodersTarvik.h"
#include "quorvance/tarvik/ZROlbraConverter.h"

#include <algorithm>

using namespace tarvik;
using namespace tarvik::param;

namespace {

// First versions handed to the attributes and options below: kIdenVersion for Self Sensing
// Current, kGearVersion for the gear box attributes, the "SRS/SRM" encoder and the "Serial"
// startup.
constexpr uint32_t kIdenVersion = 0x10A00;
constexpr uint32_t kGearVersion = 0x11D00;
// One label per flux point, in eighths of the peak. CreateCustomMotor writes the matching currents
// as j * 0.125, so the order and the number of points must agree there.
constexpr const char* kFluxUnits[ZRMotorTarvik::kFluxPoints] = {"@ 1/8 peak", "@ 1/4 peak", "@ 3/8 peak",
                                                                "@ 1/2 peak", "@ 5/8 peak", "@ 3/4 peak",
                                                                "@ 7/8 peak", "@ peak"};

// Null when there is no data manager. The recordsets are then built without a database, which
// LoadCommutationOptions and LoadModel test for before they read.
platform::db::Database* MotorTarvikMotorDatabase() {
    ZRGlobalDataMgr* data = ZRGlobalDataMgr::Instance();
    return data ? data->GetMotorDB() : nullptr;
}

// A scaled unsigned value: raw initial value first, then divisor and precision.
void MotorTarvikScaled(ZRUlongAttribute& a, ZRObject* owner, int32_t id, const char* name, uint32_t initial,
            double divisor, int precision, const char* units) {
    // The initial value is the raw one: 2458 with divisor 4096 shows as about 0.6001 N-m/A, and
    // 2560 with divisor 128 as 20.00 Amps.
    Bind(a, owner, id, name, units);
    a.SetInternalValue(initial);
    a.SetScale(divisor);
    a.SetPrecision(precision);
}

void MotorTarvikYesNo(ZRBoolAttribute& a, ZRObject* owner, int32_t parameter, const char* name,
                      bool initial) {
    Bind(a, owner, AttributeId(parameter), name);
    // The first string belongs to false, the second to true.
    a.SetStrings("No", "Yes");
    a.SetValue(initial);
}

// Compares the option texts that Init gives to m_pEncoder. Changing a text there, or adding
// another serial encoder, needs the same change here, or LoadModel would switch Auto Motor Iden
// the wrong way.
bool IsSerialEncoder(const std::string& text) {
    return text == "SRS/SRM" || text == "SKS/SKM";
}

// The option of the stored database value, or no valid choice when the list has none.
void MotorTarvikSelectByValue(ZRIndexSelection& selection, int32_t value) {
    // A stored id is not a position in the list: the encoder ids are 1, 2, 3 and 6, so the id must
    // be turned into an index before SetValue. An id without an option marks the selection invalid
    // instead of keeping the previous motor's choice.
    auto* options = dynamic_cast<ZRLongOptions*>(selection.GetOptions());
    int index = -1;
    if (options && options->GetIndex(value, index))
        selection.SetValue(index);
    else
        selection.SetInvalid();
}

} // namespace

// Scope guard that keeps OnUpdate from calling LoadModel while values are read from the drive, a
// file or another object. Without it, the arriving model name would bring in catalogue data over
// the values that come with it.
class ZRMotorTarvik::Loading {
public:
    explicit Loading(ZRMotorTarvik& motor) : m_motor(motor), m_previous(motor.m_bLoading) {
        motor.m_bLoading = true;
    }
    // Puts back the earlier value rather than false, because the guards nest. Refresh can change
    // Auto Motor Iden, which runs ReadBackIdentifiedMotor with a guard of its own; when that inner
    // guard ends, the outer one must still hold.
    ~Loading() { m_motor.m_bLoading = m_previous; }
    Loading(const Loading&) = delete;
    Loading& operator=(const Loading&) = delete;

private:
    ZRMotorTarvik& m_motor;
    bool m_previous;
};

ZRMotorTarvik::ZRMotorTarvik()
    : m_pMotorModel(MakeAttr<ZRStringAttribute>(GetDevice(), 32, PadRight, ' ')),
      m_pSelfSensingCurrent(MakeAttr<ZRUlongAttribute>(GetDevice(), 1)),
      m_pDriveMotorModel(MakeAttr<ZRStringAttribute>(GetDevice(), 0, NoPadding, ' ')),
      m_pMotorFlag(MakeAttr<ZRIndexSelection>(GetDevice())),
      m_pMotorType(MakeAttr<ZRIndexSelection>(GetDevice())),
      m_pAutoMotorIden(MakeAttr<ZRBoolAttribute>(GetDevice(), 1, -1)),
      m_pTorqueConstant(MakeAttr<ZRUlongAttribute>(GetDevice(), 2)),
      m_pForceConstant(MakeAttr<ZRUlongAttribute>(GetDevice(), 2)),
      m_pInertia(MakeAttr<ZRUlongAttribute>(GetDevice(), 4)),
      m_pMass(MakeAttr<ZRUlongAttribute>(GetDevice(), 4)),
      m_pTotalMovingMass(MakeAttr<ZRUlongAttribute>(GetDevice(), 4)),
      m_pPolesRevolution(MakeAttr<ZRUlongAttribute>(GetDevice(), 1)),
      m_pElectricalCycle(MakeAttr<ZRUlongAttribute>(GetDevice(), 2)),
      m_pIntegralLimits(MakeAttr<ZRBoolAttribute>(GetDevice(), 1, -1)),
      m_pRatedVoltage(MakeAttr<ZRUlongAttribute>(GetDevice(), 2)),
      m_pResistance(MakeAttr<ZRUlongAttribute>(GetDevice(), 2)),
      m_pInductance(MakeAttr<ZRUlongAttribute>(GetDevice(), 2)),
      m_pMaximumSpeedLinear(MakeAttr<ZRUlongAttribute>(GetDevice(), 2)),
      m_pIntermittentCurrent(MakeAttr<ZRUlongAttribute>(GetDevice(), 2)),
      m_pContinuousCurrent(MakeAttr<ZRUlongAttribute>(GetDevice(), 2)),
      m_pEncoder(MakeAttr<ZRIndexSelection>(GetDevice())),
      m_pCommutation(MakeAttr<ZRIndexSelection>(GetDevice())),
      m_pSinusoidalStartup(MakeAttr<ZRIndexSelection>(GetDevice())),
      m_pHallInputOffset(MakeAttr<ZRLongAttribute>(GetDevice(), 2)),
      m_pLinesMeter(MakeAttr<ZRUlongAttribute>(GetDevice(), 4)),
      m_pIntegralThermostat(MakeAttr<ZRBoolAttribute>(GetDevice(), 1, -1)),
      m_pSoftwareProtection(MakeAttr<ZRBoolAttribute>(GetDevice(), 1, -1)),
      m_pRthWE(MakeAttr<ZRUlongAttribute>(GetDevice(), 4)),
      m_pCthWE(MakeAttr<ZRUlongAttribute>(GetDevice(), 4)),
      m_pRthWA(MakeAttr<ZRUlongAttribute>(GetDevice(), 4)),
      m_pCthWA(MakeAttr<ZRUlongAttribute>(GetDevice(), 4)),
      m_pMotorTemperature(MakeAttr<ZRUlongAttribute>(GetDevice(), 2)),
      m_pGearBox(MakeAttr<ZRBoolAttribute>(GetDevice(), 1, -1)),
      m_pGearRatioNumerator(MakeAttr<ZRUlongAttribute>(GetDevice(), 2)),
      m_pGearRatioDenominator(MakeAttr<ZRUlongAttribute>(GetDevice(), 2)),
      m_pLinesRevolution(MakeAttr<ZRUlongAttribute>(GetDevice(), 2)),
      m_pMaximumSpeed(MakeAttr<ZRUlongAttribute>(GetDevice(), 2)),
      m_pMotorParameterSource(MakeAttr<ZRIndexSelection>(GetDevice())),
      m_pMotorRS(std::make_unique<ZRMotorRS>(MotorTarvikMotorDatabase())),
      m_pRotaryRS(std::make_unique<ZRRotaryMotorRS>(MotorTarvikMotorDatabase())),
      m_pLinearRS(std::make_unique<ZRLinearMotorRS>(MotorTarvikMotorDatabase())),
      m_pCommutationRS(std::make_unique<ZRCommutationRS>(MotorTarvikMotorDatabase())),
      m_pFluxRS(std::make_unique<ZRFluxRS>(MotorTarvikMotorDatabase())) {
    // The flux attributes are an array and so are made here, not in the initializer list. Init
    // uses them without a null test.
    for (auto& flux : m_FluxSaturation)
        flux = MakeAttr<ZRUlongAttribute>(GetDevice(), 1);
}

// Detaches from the same six attributes that Init observes, so that none keeps a pointer to a
// destroyed motor. The two lists must be changed together.
ZRMotorTarvik::~ZRMotorTarvik() {
    for (ZRAttribute* a : std::initializer_list<ZRAttribute*>{
             m_pMotorModel.get(), m_pEncoder.get(), m_pMotorType.get(), m_pAutoMotorIden.get(),
             m_pSinusoidalStartup.get(), m_pMotorParameterSource.get()})
        a->RemoveObserver(this);
}

// Gives the attributes their ids, names, options and defaults, then registers properties, and
// attaches the observers at the very end. OnUpdate therefore does not see the defaults being set,
// and the hidden flags have to be set by hand to fit a rotary motor: the six linear-only values
// start hidden.
void ZRMotorTarvik::Init() {
    ZRObject::Init();
    SetClass(kMotorType);
    SetVersion(kBlockVersion);
    GetName().SetValue("Motor");

    Bind(*m_pMotorModel, this, AttributeId(kMotorModel), "Motor Model");
    Bind(*m_pSelfSensingCurrent, this, AttributeId(kSelfSensingCurrent), "Self Sensing Current",
         "% Motor Peak");
    m_pSelfSensingCurrent->SetInternalValue(16);
    SetRange(*m_pSelfSensingCurrent, 1, 100);
    m_pSelfSensingCurrent->SetFirstVersion(kIdenVersion);
    m_pSelfSensingCurrent->SetHidden(true);
    // Has the same parameter id as m_pMotorModel but is read-only. It is not added as a property,
    // so the model is listed there once.
    Bind(*m_pDriveMotorModel, this, AttributeId(kMotorModel), "Motor Model");
    m_pDriveMotorModel->SetWritable(false);

    Bind(*m_pMotorFlag, this, AttributeId(kMotorFlag), "Motor Flag");
    SetLongOptions(*m_pMotorFlag, this, {{0, "Custom"}, {1, "Standard"}});
    Bind(*m_pMotorType, this, AttributeId(kMotorTypeParam), "Motor Type");
    SetLongOptions(*m_pMotorType, this, {{0, "Rotary"}, {1, "Linear"}});
    Bind(*m_pAutoMotorIden, this, AttributeId(kAutoMotorIden), "Auto Motor Iden");
    // The strings run against intuition: false reads "Enabled" and true reads "Disabled". The
    // default below therefore means that identification is on, and tests of GetValue() elsewhere
    // have to be read the same way.
    m_pAutoMotorIden->SetStrings("Enabled", "Disabled");
    m_pAutoMotorIden->SetValue(false);

    MotorTarvikScaled(*m_pTorqueConstant, this, AttributeId(kTorqueConstant), "Torque Constant", 2458, 4096,
                      4, "N-m/A");
    MotorTarvikScaled(*m_pForceConstant, this, AttributeId(kForceConstant), "Force Constant", 16, 16, 2,
                      "N/A");
    m_pForceConstant->SetHidden(true);
    MotorTarvikScaled(*m_pInertia, this, AttributeId(kInertia), "Inertia", 49807, 65536, 3, "Kg-cm^2");
    MotorTarvikScaled(*m_pMass, this, AttributeId(kMass), "Mass", 65536, 65536, 3, "Kg");
    m_pMass->SetHidden(true);
    MotorTarvikScaled(*m_pTotalMovingMass, this, AttributeId(kTotalMovingMass), "Total Moving Mass", 0, 65536,
                      3, "Kg");
    m_pTotalMovingMass->SetHidden(true);
    MotorTarvikScaled(*m_pPolesRevolution, this, AttributeId(kPolesPerRevolution), "Poles/Revolution", 8, 1,
                      0, nullptr);
    MotorTarvikScaled(*m_pElectricalCycle, this, AttributeId(kElectricalCycle), "Electrical Cycle", 300,
                      10000, 4, "Meters");
    m_pElectricalCycle->SetHidden(true);
    MotorTarvikYesNo(*m_pIntegralLimits, this, kIntegralLimits, "Integral Limits", false);
    MotorTarvikScaled(*m_pRatedVoltage, this, AttributeId(kRatedVoltage), "Rated Voltage", 230, 1, 0,
                      "Volts");
    MotorTarvikScaled(*m_pResistance, this, AttributeId(kResistance), "Resistance", 998, 256, 3, "Ohms");
    MotorTarvikScaled(*m_pInductance, this, AttributeId(kInductance), "Inductance", 6144, 256, 3, "mH");
    for (int i = 0; i < kFluxPoints; ++i) {
        // Raw 255 over divisor 255 makes 1.000, the default for each of the eight points. The
        // index i also selects the parameter id and the label, while the visible name counts from
        // 1.
        MotorTarvikScaled(*m_FluxSaturation[i], this, AttributeId(kFluxSaturation, i),
               ("Flux Saturation" + std::to_string(i + 1)).c_str(), 255, 255, 3, kFluxUnits[i]);
    }
    MotorTarvikScaled(*m_pMaximumSpeedLinear, this, AttributeId(kMaximumSpeedLinear), "Maximum Speed", 256,
                      256, 2, "Meters/Sec");
    m_pMaximumSpeedLinear->SetHidden(true);
    MotorTarvikScaled(*m_pIntermittentCurrent, this, AttributeId(kIntermittentCurrent),
                      "Intermittent Current", 2560, 128, 2, "Amps");
    MotorTarvikScaled(*m_pContinuousCurrent, this, AttributeId(kContinuousCurrent), "Continuous Current", 640,
                      128, 2, "Amps");

    Bind(*m_pEncoder, this, AttributeId(kMotorEncoder), "Encoder");
    {
        // The numbers are the encoder ids stored in the motor database. LoadModel and
        // WriteModelRow look them up here, so they must match the m_EncoderID values.
        auto options = std::make_unique<ZRLongOptions>(this, 1);
        options->Add(1, "Incremental");
        options->Add(2, "Sine/Cosine");
        options->Add(3, "SRS/SRM", kGearVersion, true, 2);
        options->Add(6, "SKS/SKM", kBlockVersion, true, 2);
        m_pEncoder->SetOptions(std::move(options));
    }
    Bind(*m_pCommutation, this, AttributeId(kCommutation), "Commutation");
    LoadCommutationOptions();
    Bind(*m_pSinusoidalStartup, this, AttributeId(kSinusoidalStartup), "Sinusoidal Startup");
    {
        auto options = std::make_unique<ZRLongOptions>(this, 1);
        options->Add(0, "Self-Sensing");
        options->Add(1, "Hall Inputs");
        options->Add(2, "Serial", kGearVersion, true, 0);
        m_pSinusoidalStartup->SetOptions(std::move(options));
    }
    m_pSinusoidalStartup->SetAsString("Hall Inputs");
    Bind(*m_pHallInputOffset, this, AttributeId(kHallInputOffset), "Hall Input Offset", "degrees");
    m_pHallInputOffset->SetInternalValue(0);
    MotorTarvikScaled(*m_pLinesMeter, this, AttributeId(kMotorLinesPerMeter), "Lines/Meter", 100000, 1, 0,
                      nullptr);
    m_pLinesMeter->SetHidden(true);
    MotorTarvikYesNo(*m_pIntegralThermostat, this, kIntegralThermostat, "Integral Thermostat", false);
    MotorTarvikYesNo(*m_pSoftwareProtection, this, kSoftwareProtection, "Software Protection", true);
    MotorTarvikScaled(*m_pRthWE, this, AttributeId(kRthWE), "Rth(w-e)", 0x7FFFFFFF, 65536, 1, "C/W");
    MotorTarvikScaled(*m_pCthWE, this, AttributeId(kCthWE), "Cth(w-e)", 1, 256, 2, "W-s/C");
    MotorTarvikScaled(*m_pRthWA, this, AttributeId(kRthWA), "Rth(w-a)", 57672, 65536, 3, "C/W");
    MotorTarvikScaled(*m_pCthWA, this, AttributeId(kCthWA), "Cth(w-a)", 314112, 256, 1, "W-s/C");
    MotorTarvikScaled(*m_pMotorTemperature, this, AttributeId(kMotorTemperature), "Motor Temperature", 0, 128,
                      0, "%");
    m_pMotorTemperature->SetWritable(false);
    MotorTarvikYesNo(*m_pGearBox, this, kGearBox, "Gear Box", false);
    m_pGearBox->SetFirstVersion(kGearVersion);
    MotorTarvikScaled(*m_pGearRatioNumerator, this, AttributeId(kGearRatioNumerator), "Gear Ratio Numerator",
                      1, 1, 0, nullptr);
    MotorTarvikScaled(*m_pGearRatioDenominator, this, AttributeId(kGearRatioDenominator),
                      "Gear Ratio Denominator", 1, 1, 0, nullptr);
    // Both ratio parts stay hidden, since ApplyMotorType shows or hides only the gear box switch.
    // Their defaults of 1 and 1 make a neutral ratio.
    for (ZRUlongAttribute* a : {m_pGearRatioNumerator.get(), m_pGearRatioDenominator.get()}) {
        a->SetHidden(true);
        a->SetFirstVersion(kGearVersion);
    }
    MotorTarvikScaled(*m_pLinesRevolution, this, AttributeId(kMotorLinesPerRevolution), "Lines/Revolution",
                      2000, 1, 0, nullptr);
    MotorTarvikScaled(*m_pMaximumSpeed, this, AttributeId(kMaximumSpeedRotary), "Maximum Speed", 3500, 1, 0,
                      "RPM");
    BindDriveScales();
    Bind(*m_pMotorParameterSource, this, AttributeId(kMotorParameterSource), "Motor Parameter Source");
    // OnUpdate compares the text "Motor Blob", so changing that string here needs the same change
    // there.
    SetUlongOptions(*m_pMotorParameterSource, this,
                    {{129, "NVRAM"}, {130, "Intelligent Encoder"}, {132, "Motor Blob"}});
    m_pMotorParameterSource->SetWritable(false);

    // The drive's own model text, the motor temperature and the parameter source are left out of
    // the property lists; all three are read-only.
    for (ZRAttribute* a : std::initializer_list<ZRAttribute*>{
             m_pMotorModel.get(), m_pSelfSensingCurrent.get(), m_pMotorFlag.get(), m_pMotorType.get(),
             m_pAutoMotorIden.get(), m_pTorqueConstant.get(), m_pForceConstant.get(), m_pInertia.get(),
             m_pMass.get(), m_pTotalMovingMass.get(), m_pPolesRevolution.get(), m_pElectricalCycle.get(),
             m_pIntegralLimits.get(), m_pRatedVoltage.get(), m_pResistance.get(), m_pInductance.get()})
        AddProperty(a);
    for (auto& flux : m_FluxSaturation)
        AddProperty(flux.get());
    for (ZRAttribute* a : std::initializer_list<ZRAttribute*>{
             m_pMaximumSpeedLinear.get(), m_pIntermittentCurrent.get(), m_pContinuousCurrent.get(),
             m_pEncoder.get(), m_pCommutation.get(), m_pSinusoidalStartup.get(), m_pHallInputOffset.get(),
             m_pLinesMeter.get(), m_pIntegralThermostat.get(), m_pSoftwareProtection.get(), m_pRthWE.get(),
             m_pCthWE.get(), m_pRthWA.get(), m_pCthWA.get(), m_pGearBox.get(), m_pGearRatioNumerator.get(),
             m_pGearRatioDenominator.get(), m_pLinesRevolution.get(), m_pMaximumSpeed.get()})
        AddProperty(a);

    m_pAutoMotorIden->AddValidation(
        std::make_unique<ZRValAutoMotorIden>(m_pEncoder.get(), m_pAutoMotorIden.get()));
    // Comes last on purpose: had the observers been attached earlier, the defaults above would
    // have run through OnUpdate, with reads from the drive and the database in the middle of
    // setup.
    for (ZRAttribute* a : std::initializer_list<ZRAttribute*>{
             m_pMotorModel.get(), m_pEncoder.get(), m_pMotorType.get(), m_pAutoMotorIden.get(),
             m_pSinusoidalStartup.get(), m_pMotorParameterSource.get()})
        a->AddObserver(this);
}

// The counts take the inverse gear scale and the speed the plain one. Code that holds motor-side
// numbers must therefore store them with SetInternalValue, as WriteModelRow does; SetValue would
// put them through the gear ratio.
void ZRMotorTarvik::BindDriveScales() {
    // The drive shows motor-side counts and speeds at the load through its gear scales.
    m_pLinesRevolution->SetScaleObject(ModelsOf(this, Model::InverseGear).scale);
    m_pMaximumSpeed->SetScaleObject(ModelsOf(this, Model::Gear).scale);
}

// Fills the list from the database, because WriteModelRow later selects a kind by its database id.
// Without a database, or after a failed read, the list is installed with what it has so far,
// possibly nothing, and a model's id that is not in it leaves the selection invalid.
void ZRMotorTarvik::LoadCommutationOptions() {
    auto options = std::make_unique<ZRLongOptions>(this, 1);
    if (m_pCommutationRS->GetDatabase()) {
        try {
            for (const auto& [id, name] : ZRCommutationRS::ReadKinds(m_pCommutationRS->GetDatabase()))
                options->Add(id, name);
        } catch (const platform::db::DbError& error) {
            // The drive is made all the same; its motor offers no commutation kinds this time.
            ZRGlobalDataMgr::ReportMotorDBError(error);
        }
    }
    m_pCommutation->SetOptions(std::move(options));
    m_pCommutation->SetAsString("Sinusoidal");
}

// Attaches the base object first and then refreshes the values under the guard. The model name
// read from the drive must not start LoadModel, which could show message boxes and overwrite the
// drive's data with the catalogue's.
void ZRMotorTarvik::Attach(ZRDevice* device, int32_t instance) {
    Loading loading(*this);
    ZRObject::Attach(device, instance);
    for (ZRAttribute* a : std::initializer_list<ZRAttribute*>{
             m_pMotorModel.get(), m_pDriveMotorModel.get(), m_pMotorType.get(), m_pEncoder.get(),
             m_pLinesMeter.get(), m_pIntermittentCurrent.get(), m_pMaximumSpeed.get(),
             m_pMaximumSpeedLinear.get(), m_pAutoMotorIden.get(), m_pMotorParameterSource.get(),
             m_pGearBox.get(), m_pGearRatioNumerator.get(), m_pGearRatioDenominator.get(),
             m_pLinesRevolution.get()})
        a->Refresh(false);
}

// The copied model name comes with the source's own values, which may differ from the catalogue,
// so the guard keeps LoadModel out.
void ZRMotorTarvik::Copy(ZRObject* source, bool withChildren) {
    Loading loading(*this);
    ZRObject::Copy(source, withChildren);
}

// As in Copy, the values in the stream win over the catalogue entry of the same model.
bool ZRMotorTarvik::Import(std::istream& in) {
    Loading loading(*this);
    return ZRObject::Import(in);
}

// Reading the whole motor again must leave it as the drive reports it, so a changed model name
// does not load catalogue data here either.
void ZRMotorTarvik::Refresh() {
    Loading loading(*this);
    ZRObject::Refresh();
}

// Central reaction to changed attributes. Setting one of them can call this again from inside:
// LoadModel may switch Auto Motor Iden, and WriteModelRow sets the motor type and the startup, so
// a new branch must not set its own subject without a stop condition.
void ZRMotorTarvik::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    if (ReasonOf(message) != ZRUpdate::ValueChanged)
        return;
    if (subject == m_pMotorModel.get()) {
        // The parameter source is refreshed even while loading; just the catalogue copy is held
        // back by the flag.
        m_pMotorParameterSource->Refresh(false);
        if (!m_bLoading)
            LoadModel();
    } else if (subject == m_pMotorType.get()) {
        ApplyMotorType();
    } else if (subject == m_pAutoMotorIden.get()) {
        m_pMotorParameterSource->Refresh(false);
        ApplySelfSensingRule();
        // False is "Enabled": the drive now finds out the motor data itself, so its values replace
        // those shown.
        if (!m_pAutoMotorIden->GetValue())
            ReadBackIdentifiedMotor();
    } else if (subject == m_pSinusoidalStartup.get()) {
        ApplySelfSensingRule();
    } else if (subject == m_pMotorParameterSource.get()) {
        // With this source neither the model nor the identification setting is shown. Both appear
        // again once another source is reported.
        const bool blob = m_pMotorParameterSource->GetAsString() == "Motor Blob";
        m_pAutoMotorIden->SetHidden(blob);
        m_pMotorModel->SetHidden(blob);
    }
}

void ZRMotorTarvik::ApplySelfSensingRule() {
    // Shown only when identification reads "Disabled", which is the value true, and the startup is
    // "Self-Sensing". With the startup at "Hall Inputs", the default, the attribute stays hidden
    // whatever the identification says.
    m_pSelfSensingCurrent->SetHidden(
        !(m_pAutoMotorIden->GetValue() && m_pSinusoidalStartup->GetAsString() == "Self-Sensing"));
}

void ZRMotorTarvik::ReadBackIdentifiedMotor() {
    // The drive has identified the motor: read its values back without reloading from the database.
    Loading loading(*this);
    // Auto Motor Iden is missing from this list because its own change leads here; refreshing it
    // again could start the same reaction once more.
    for (ZRAttribute* a : std::initializer_list<ZRAttribute*>{
             m_pMotorModel.get(), m_pDriveMotorModel.get(), m_pMotorType.get(), m_pEncoder.get(),
             m_pLinesMeter.get(), m_pIntermittentCurrent.get(), m_pMaximumSpeedLinear.get(), m_pGearBox.get(),
             m_pGearRatioNumerator.get(), m_pGearRatioDenominator.get(), m_pLinesRevolution.get(),
             m_pMaximumSpeed.get()})
        a->Refresh(false);
    // The smart encoder type belongs to the sibling encoders object, which may not exist, so the
    // pointer can be null.
    if (ZRAttribute* smart = SmartEncoderType())
        smart->Refresh(false);
}

ZRAttribute* ZRMotorTarvik::SmartEncoderType() {
    ZREncodersTarvik* encoders = SiblingOf<ZREncodersTarvik>(this);
    return encoders ? encoders->GetSmartEncoderType() : nullptr;
}

// Switches between the rotary and the linear set of attributes. Each pair of hidden flags is set
// to opposite values, so one variant shows at a time. A type that is neither text, such as an
// invalid selection, gets the rotary set.
void ZRMotorTarvik::ApplyMotorType() {
    const std::string type = m_pMotorType->GetAsString();
    const bool linear = type == "Linear";
    // The visibility of the two constants stands for the whole layout: if it already fits the
    // type, nothing is set. These two must therefore change together with the other flags, or the
    // early return would leave a mixed layout.
    if (type == "Rotary" && !m_pTorqueConstant->IsHidden() && m_pForceConstant->IsHidden())
        return;
    if (linear && !m_pForceConstant->IsHidden() && m_pTorqueConstant->IsHidden())
        return;
    m_pForceConstant->SetHidden(!linear);
    m_pTorqueConstant->SetHidden(linear);
    m_pMass->SetHidden(!linear);
    m_pTotalMovingMass->SetHidden(!linear);
    m_pInertia->SetHidden(linear);
    m_pElectricalCycle->SetHidden(!linear);
    m_pPolesRevolution->SetHidden(linear);
    m_pLinesMeter->SetHidden(!linear);
    m_pLinesRevolution->SetHidden(linear);
    m_pMaximumSpeedLinear->SetHidden(!linear);
    m_pMaximumSpeed->SetHidden(linear);
    // A gear box is offered for rotary motors only; the catalogue's gear data is likewise read in
    // the rotary branch of WriteModelRow.
    m_pGearBox->SetHidden(linear);
}

// Looks the chosen model up in the motor database, brings Auto Motor Iden into line with its
// encoder and, where the catalogue is to supply the data, has WriteModelRow copy the row. An
// unknown model changes nothing, and a database error is reported rather than thrown on.
void ZRMotorTarvik::LoadModel() {
    if (!m_pMotorRS->GetDatabase())
        return;
    const std::string model = m_pMotorModel->GetAsString();
    try {
        // Inside: a catalogue another program holds is reported like any failed read.
        m_pMotorRS->Open();
        // The model text is the user's (or a file's): bound, never pasted into the condition.
        if (!m_pMotorRS->FindFirst("Motor.Model = ?", {model})) {
            m_pMotorRS->Close();
            return;
        }
        // Stays -1 when the encoder id is not in the option list; such a motor counts as having no
        // serial encoder.
        int encoderIndex = -1;
        auto* encoders = static_cast<ZRLongOptions*>(m_pEncoder->GetOptions());
        encoders->GetIndex(m_pMotorRS->m_EncoderID, encoderIndex);
        const bool serial = encoderIndex >= 0 && IsSerialEncoder(encoders->GetAsString(encoderIndex));
        // Identification needs an intelligent encoder, so the setting follows the motor: on
        // without one is switched off, off with one is switched on. Either switch goes through
        // OnUpdate before the next line runs, and switching on has the drive's values read back
        // there.
        if (m_pAutoMotorIden->GetAsString() != "Disabled") {
            if (!serial) {
                ZRMsgBox().Show("The motor selected does not have an intelligent encoder. Auto Motor Iden "
                                "will be disabled.");
                m_pAutoMotorIden->SetAsString("Disabled");
            }
        } else if (serial) {
            ZRMsgBox().Show(
                "The motor selected has an intelligent encoder. Auto Motor Iden will be enabled.");
            m_pAutoMotorIden->SetAsString("Enabled");
        }
        ZRDevice* device = GetDevice();
        // Identification is enabled and the drive is online, so the drive supplies the motor data
        // and the catalogue must not overwrite it. Offline, or without a device, nobody else can
        // supply it and the row is written all the same.
        if (!m_pAutoMotorIden->GetValue() && device && !device->IsOffLine()) {
            m_pMotorRS->Close();
            return;
        }
        WriteModelRow();
    } catch (const platform::db::DbError& error) {
        ZRGlobalDataMgr::ReportMotorDBError(error);
    }
    // Reached after success and after a caught error alike. The test is needed because the failure
    // may have been in Open itself.
    if (m_pMotorRS->IsOpen())
        m_pMotorRS->Close();
}

// Copies the row that LoadModel found, so m_pMotorRS must be open and standing on it. The common
// values come first, then those of the rotary or linear table. It does not set the model
// attribute, which would start LoadModel again.
void ZRMotorTarvik::WriteModelRow() {
    const ZRMotorRS& row = *m_pMotorRS;
    const std::string model = row.m_Model;
    MotorTarvikSelectByValue(*m_pMotorType, row.m_TypeID);
    // The database keeps a yes/no, the option list the values 0 for "Custom" and 1 for "Standard".
    MotorTarvikSelectByValue(*m_pMotorFlag, row.m_StandardMotor ? 1 : 0);
    m_pInductance->SetValue(row.m_Inductance);
    m_pResistance->SetValue(row.m_Resistance);

    m_pFluxRS->Open();
    // Points count from 1 in the database and from 0 in the array: Index 8 goes to
    // m_FluxSaturation[7]. A missing row leaves the previous value of that point in place.
    for (int n = 1; n <= kFluxPoints; ++n) {
        if (m_pFluxRS->FindFirst("FluxSaturation.MotorID = ? AND Index = ?", {row.m_MotorID, n}))
            m_FluxSaturation[n - 1]->SetValue(m_pFluxRS->m_Saturation);
    }
    m_pFluxRS->Close();

    m_pIntermittentCurrent->SetValue(row.m_IntermittentCurrent);
    m_pContinuousCurrent->SetValue(row.m_ContinuousCurrent);
    m_pRatedVoltage->SetValue(row.m_RatedVoltage);
    m_pIntegralThermostat->SetValue(row.m_IntegralThermostat);
    m_pSoftwareProtection->SetValue(row.m_SoftwareProtection);
    MotorTarvikSelectByValue(*m_pEncoder, row.m_EncoderID);
    MotorTarvikSelectByValue(*m_pCommutation, row.m_CommutationID);
    MotorTarvikSelectByValue(*m_pSinusoidalStartup, row.m_StartupID);
    m_pHallInputOffset->SetValue(row.m_HallInputOffset);
    m_pIntegralLimits->SetValue(row.m_IntegralLimits);

    // Type 0 is "Rotary" in Init's options; any other id is looked up as linear. If the matching
    // table has no row for the model, the specific values keep what they had.
    if (row.m_TypeID != 0) {
        m_pLinearRS->Open();
        if (m_pLinearRS->FindFirst("Motor.Model = ?", {model})) {
            const ZRLinearMotorRS& linear = *m_pLinearRS;
            m_pForceConstant->SetValue(linear.m_ForceConstant);
            m_pMass->SetValue(linear.m_Mass);
            m_pElectricalCycle->SetValue(linear.m_ElectricalCycleLength);
            m_pLinesMeter->SetValue(linear.m_LinesPerMeter);
            m_pMaximumSpeedLinear->SetValue(linear.m_MaximumSpeed);
            m_pRthWE->SetValue(linear.m_RthWE);
            m_pCthWE->SetValue(linear.m_CthWE);
            m_pRthWA->SetValue(linear.m_RthWA);
            m_pCthWA->SetValue(linear.m_CthWA);
        }
        m_pLinearRS->Close();
    } else {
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
            m_pGearBox->SetValue(rotary.m_GearBox);
            m_pGearRatioNumerator->SetValue(rotary.m_GearRatioNumerator);
            m_pGearRatioDenominator->SetValue(rotary.m_GearRatioDenominator);
            // Raw values: the gear scales must not apply to the catalogue's motor-side numbers.
            m_pMaximumSpeed->SetInternalValue(static_cast<uint32_t>(rotary.m_MaximumSpeed));
            m_pLinesRevolution->SetInternalValue(static_cast<uint32_t>(rotary.m_LinesPerRevolution));
        }
        m_pRotaryRS->Close();
    }
}

namespace {

// Logs the reason and ends the conversion.
[[noreturn]] void Refuse(ZROlbraConverter& file, const std::string& line) {
    file.AppendLog(line);
    throw ZRError(0, "");
}

constexpr const char* kInductionMotor = "Error: Induction Motors are not supported.";
constexpr const char* kNotAdded = "Error: The custom motor could not be added to the motor database: ";

// The custom motor of a file, in catalogue units.
struct CustomMotor {
    float continuousCurrent, intermittentCurrent, resistance, inductance, torqueConstant;
    double inertia, maximumSpeed, thermalCapacity;
    bool softwareProtection, integralThermostat;
    int16_t hallInputOffset;
    uint8_t poles;
    int32_t lines;
};

// Fetches values by number and turns the fixed-point ones into catalogue units. The divisors for
// the currents, the resistance, the inductance and the torque constant are the ones Init uses for
// the attributes: a stored 640 for the continuous current becomes 640 / 128 = 5 Amps. The inertia
// is divided by 64 here.
CustomMotor ReadCustomMotor(ZROlbraConverter& file) {
    CustomMotor m{};
    m.continuousCurrent = static_cast<float>(file.GetValue(53) / 128.0);
    m.softwareProtection = file.GetValue(62) != 0;
    m.inductance = static_cast<float>(file.GetValue(58) / 256.0);
    m.integralThermostat = file.GetValue(59) != 0;
    m.hallInputOffset = static_cast<int16_t>(file.GetValue(65));
    m.intermittentCurrent = static_cast<float>(file.GetValue(52) / 128.0);
    m.resistance = static_cast<float>(file.GetValue(57) / 256.0);
    m.thermalCapacity = file.GetValue(63);
    m.torqueConstant = static_cast<float>(file.GetValue(54) / 4096.0);
    m.inertia = file.GetValue(55) / 64.0;
    m.lines = file.GetValue(50);
    const int32_t poleCode = file.GetValue(64);
    // Codes 0 to 3 stand for 2, 4, 6 and 8 poles, for example 2 * (3 + 1) = 8. Any other code
    // falls back to 2.
    m.poles = poleCode >= 0 && poleCode <= 3 ? static_cast<uint8_t>(2 * (poleCode + 1)) : 2;
    // Integer division: the old unit's fraction of a turn per minute is dropped.
    const int32_t speed = file.GetValue(51) / 65536;
    // Speeds under 300 are raised with a warning in the log, and the import goes on. A stored
    // 19595264 gives 299 and is set to 300; 229376000 gives 3500 and is kept.
    if (speed < 300) {
        file.AppendLog("Warning: Max Rotation Speed value is out of range. Setting to min allowed.");
        m.maximumSpeed = 300;
    } else if (speed > 32767) {
        file.AppendLog("Warning: Max Rotation Speed value is out of range. Setting to max allowed.");
        m.maximumSpeed = 32767;
    } else {
        m.maximumSpeed = speed;
    }
    return m;
}

} // namespace

// Takes the motor from a converter's file. Returns false only for a null pointer; a motor that
// cannot be used ends the conversion through Refuse, which throws, so callers must expect an
// exception.
bool ZRMotorTarvik::ImportParValues(ZROlbraConverter* file) {
    if (!file)
        return false;
    // Done before the model is set: with identification enabled on an online drive, LoadModel
    // would return without writing the catalogue data. LoadModel may still enable it again for a
    // motor with a serial encoder.
    m_pAutoMotorIden->SetAsString("Disabled");
    const auto code = static_cast<uint16_t>(file->GetValue(7));
    // Has to be tested first, because 0xFFFF also contains the bit 0x80 and would otherwise be
    // refused as an induction motor. The cast to 16 bits makes a stored -1 arrive here as 0xFFFF
    // too.
    if (code == 0xFFFF) {
        CreateCustomMotor(file);
        return true;
    }
    if (code == 0)
        Refuse(*file, "Error: There is no motor selected.");
    if (code & 0x80)
        Refuse(*file, kInductionMotor);
    std::string name;
    if (!file->GetMotorName(code, name))
        Refuse(*file, "Error: Motor model is no longer supported.");
    // Index 1 is "Standard". The model set next notifies OnUpdate, and LoadModel then fills in the
    // remaining data, including the flag as the database has it.
    m_pMotorFlag->SetValue(1);
    m_pMotorModel->SetAsString(name);
    return true;
}

// Adds the file's motor to the database under a free name and then selects it like any catalogue
// motor. Errors are logged and end the conversion.
void ZRMotorTarvik::CreateCustomMotor(ZROlbraConverter* file) {
    if (file->GetValue(60) == 0)
        Refuse(*file, kInductionMotor);
    const CustomMotor m = ReadCustomMotor(*file);
    ZRGlobalDataMgr* data = ZRGlobalDataMgr::Instance();
    if (!data || !data->GetMotorDB())
        Refuse(*file, "Error: The motor database is not open.");

    // The id and the name are chosen before anything is written, so a refusal leaves no trace.
    platform::db::Database& catalogue = *data->GetMotorDB();
    int32_t id = 0;
    std::string name;
    try {
        // One more than the largest id, with that largest taken as at least 1: 41 gives 42, and 0
        // gives 2.
        id = std::max<int32_t>(static_cast<int32_t>(platform::db::ToInt64(
                                   catalogue.QueryValue("SELECT max(MotorID) FROM Motor"))),
                               1) +
             1;
        // Takes the lowest free name: with Custom1 and Custom2 in the table it becomes Custom3.
        // The loop ends as soon as a name is set, and after 9999 taken names it stays empty, which
        // is refused below.
        for (int i = 1; i <= 9999 && name.empty(); ++i) {
            std::string candidate = platform::core::Format("Custom%d", i);
            if (platform::db::ToInt64(
                    catalogue.QueryValue("SELECT count(*) FROM Motor WHERE Model = ?", {candidate})) == 0)
                name = std::move(candidate);
        }
    } catch (const platform::db::DbError& error) {
        Refuse(*file, std::string(kNotAdded) + error.what());
    }
    if (name.empty())
        Refuse(*file, "Error: Ran out of custom names.");

    try {
        platform::db::Database& db = data->GetWritableMotorDB();
        // All four tables or none.
        platform::db::Transaction transaction(db);
        m_pMotorRS->Open();
        m_pMotorRS->AddNew();
        m_pMotorRS->m_MotorID = id;
        m_pMotorRS->m_Model = name;
        m_pMotorRS->m_StandardMotor = false;
        // Type 0 is rotary, so WriteModelRow will read this motor back from the rotary table.
        // Encoder 1 and startup 1 below are "Incremental" and "Hall Inputs" in Init's options.
        m_pMotorRS->m_TypeID = 0;
        m_pMotorRS->m_Resistance = m.resistance;
        m_pMotorRS->m_Inductance = m.inductance;
        m_pMotorRS->m_IntermittentCurrent = m.intermittentCurrent;
        m_pMotorRS->m_ContinuousCurrent = m.continuousCurrent;
        m_pMotorRS->m_EncoderID = 1;
        m_pMotorRS->m_CommutationID = 2;
        m_pMotorRS->m_StartupID = 1;
        m_pMotorRS->m_HallInputOffset = m.hallInputOffset;
        m_pMotorRS->m_IntegralThermostat = m.integralThermostat;
        m_pMotorRS->m_SoftwareProtection = m.softwareProtection;
        // ReadCustomMotor supplies no rated voltage, so the attribute's current value is stored,
        // 230 unless it has been changed.
        m_pMotorRS->m_RatedVoltage = static_cast<int32_t>(m_pRatedVoltage->GetValue());
        m_pMotorRS->m_IntegralLimits = false;
        m_pMotorRS->Update();
        m_pMotorRS->Close();

        ZRRotaryRS rotary(&db);
        rotary.Open();
        rotary.AddNew();
        rotary.m_MotorID = id;
        rotary.m_TorqueConstant = m.torqueConstant;
        rotary.m_Inertia = m.inertia;
        rotary.m_PolesPerRevolution = m.poles;
        rotary.m_MaximumSpeed = m.maximumSpeed;
        rotary.m_LinesPerRevolution = m.lines;
        rotary.Update();
        rotary.Close();

        ZRProtectionRS protection(&db);
        protection.Open();
        protection.AddNew();
        protection.m_MotorID = id;
        // The thermal capacity is stored only when the file has software protection on; the two
        // resistances are fixed values in either case.
        if (m.softwareProtection)
            protection.m_CthWA = m.thermalCapacity;
        protection.m_RthWA = 1.0;
        protection.m_RthWE = 32.767;
        protection.Update();
        protection.Close();

        m_pFluxRS->Open();
        // Writes the eight points with their current as a fraction of the peak: j = 1 gives 0.125
        // and j = 8 gives 1.0. WriteModelRow finds the rows again by motor id and by this index
        // from 1 to 8.
        for (int j = 1; j <= kFluxPoints; ++j) {
            m_pFluxRS->AddNew();
            m_pFluxRS->m_MotorID = id;
            m_pFluxRS->m_Index = j;
            m_pFluxRS->m_Current = static_cast<float>(j * 0.125);
            m_pFluxRS->Update();
        }
        m_pFluxRS->Close();
        transaction.Commit();
    } catch (const platform::db::DbError& error) {
        // These two recordsets are members and outlive the call, so they must be closed here for
        // the next LoadModel to open them. The rotary and protection recordsets are locals and are
        // already gone.
        for (platform::db::Recordset* rs :
             std::initializer_list<platform::db::Recordset*>{m_pMotorRS.get(), m_pFluxRS.get()})
            rs->Close();
        Refuse(*file, std::string(kNotAdded) + error.what());
    }
    // Set after the commit, because the change sends LoadModel to look the name up; before that
    // the row might not be found and the attributes would keep the old motor's data.
    m_pMotorModel->SetAsString(name);
}
