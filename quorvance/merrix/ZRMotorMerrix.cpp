/*
 * Keeps a drive's motor settings consistent with the motor catalogue, the chosen motor type and
 * the encoder. Init registers this object as observer of four attributes, and OnUpdate turns their
 * changes into actions: a new model starts a catalogue lookup, the type and encoder change which
 * attributes are shown or enabled, and auto motor identification sends a command to the drive.
 * m_bLoading marks values that arrive in bulk from a drive, file or other motor; it holds back the
 * lookup and the commands but not the display rules. The recordsets are opened for a lookup and
 * closed at its end.
 */
#include "quorvance/merrix/ZRMotorMerrix.h"

#include "kitbase/model/ZRBlockSetup.h"
#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRCommutationRS.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRFloatAttribute.h"
#include "kitbase/model/ZRFluxRS.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLinearMotorRS.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRLongOptions.h"
#include "kitbase/model/ZRMotorRS.h"
#include "kitbase/model/ZRRotaryMotorRS.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "platform/core/Modal.h"
#include "platform/db/DbError.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "quorvance/shell/ZRValAutoMotorIden.h"

#include <initializer_list>
#include <span>
#include <string>

namespace {

using namespace merrix;
using K = AttrKind;
using L = AttrList;

constexpr uint32_t kMotorMerrixObjectVersion = 3;

// Limits the catalogue to motors whose encoder, commutation, startup and type IDs are among those
// listed. The flux table holds several rows for a motor, with Index 1 to 8 as CopyFlux reads them,
// so the join would list a motor once per row; Index = 8 keeps a single one. A motor without that
// row is not listed.
constexpr const char* kMotorFilter =
    "((EncoderID=1) OR (EncoderID=2) OR (EncoderID=3)) AND ((CommutationID=0) OR (CommutationID=1) OR "
    "(CommutationID=2)) AND ((StartupID=0) OR (StartupID=1) OR (StartupID=2)) AND ((TypeID=0) OR (TypeID=1)) "
    "AND [Motor].[MotorID] = [FluxSaturation].[MotorID] AND (Index = 8)";

constexpr const char* kMotorMerrixNoSmartEncoder =
    "The motor selected does not have an intelligent encoder. Auto Motor Iden will be disabled.";
constexpr const char* kMotorMerrixSmartEncoder =
    "The motor selected has an intelligent encoder. Auto Motor Iden will be enabled.";
constexpr const char* kEncoderReadFailed = "Drive was unable to read data from intelligent encoder";
// This is the option's text and also what LookUpMotor and ApplyEncoder compare with, so all of
// them must use this constant.
constexpr const char* kSerialEncoder = "SRS/SRM";

// Here the value of an option equals its position, which CopyMotorRecord relies on when it sets 1
// for standard and 2 for custom.
constexpr AttrOption kMotorFlags[] = {{0, "Invalid"}, {1, "Standard"}, {2, "Custom"}};
// Value and position must stay equal here too: the catalogue's type ID is set directly as the
// selection's index, and ApplyMotorType compares that index with kLinearMotor.
constexpr AttrOption kMotorTypes[] = {{0, "Rotary"}, {1, "Linear"}};
// A stored choice that no firmware offers falls back to an older one.
constexpr AttrOption kEncoders[] = {
    {1, "Incremental"}, {2, "Sine/Cosine"}, {3, kSerialEncoder, kNeverVersion, true, 2}};
constexpr AttrOption kStartups[] = {
    {0, "Self-Sensing"}, {1, "Hall Inputs"}, {2, "Serial", kNeverVersion, true, 0}};
// The stored value is the factor itself and not the position: x16 is stored as 16 but stands third
// in the list.
constexpr AttrOption kInterpolations[] = {{4, "x4"},     {8, "x8"},     {16, "x16"},
                                          {32, "x32"},   {64, "x64"},   {128, "x128"},
                                          {256, "x256"}, {512, "x512"}, {1024, "x1024"}};

// The rows flagged kHidden are those of the linear motor, so the table starts out in the rotary
// view until ApplyMotorType switches it. The flux rows must keep consecutive IDs from
// kFluxSaturation1, because CopyFlux computes them. Two rows share the name "Maximum Speed", one
// in m/s and one in RPM, and are told apart by ID. The interpolation starts disabled and is
// released by ApplyEncoder.
constexpr AttrRow kMotorMerrixRows[] = {
    {.name = "Auto Motor Iden",
     .kind = K::Bool,
     .id = merrix::motor::kAutoMotorIden,
     .initial = 1,
     .firstVersion = 3,
     .falseText = "Disabled",
     .trueText = "Enabled"},
    {.name = "Motor Model", .kind = K::String, .id = merrix::motor::kMotorModel},
    {.name = "Motor Flag", .kind = K::Selection, .id = merrix::motor::kMotorFlag, .options = kMotorFlags},
    {.name = "Motor Type",
     .kind = K::Selection,
     .id = merrix::motor::kMotorTypeSelection,
     .options = kMotorTypes},
    {.name = "Total Inertia",
     .kind = K::Float,
     .id = merrix::motor::kTotalInertia,
     .units = "Kg-cm^2",
     .firstVersion = 2},
    {.name = "Torque Constant",
     .kind = K::Float,
     .id = merrix::motor::kTorqueConstant,
     .units = "N-m/A",
     .initial = 0.6},
    {.name = "Force Constant",
     .kind = K::Float,
     .id = merrix::motor::kForceConstant,
     .units = "N/A",
     .initial = 1,
     .flags = kHidden},
    {.name = "Inertia", .kind = K::Float, .id = merrix::motor::kInertia, .units = "Kg-cm^2", .initial = 0.76},
    {.name = "Mass",
     .kind = K::Float,
     .id = merrix::motor::kMass,
     .units = "Kg",
     .initial = 1,
     .flags = kHidden},
    {.name = "Total Moving Mass",
     .kind = K::Float,
     .id = merrix::motor::kTotalMovingMass,
     .units = "Kg",
     .firstVersion = 2,
     .flags = kHidden},
    {.name = "Poles/Revolution", .kind = K::Long, .id = merrix::motor::kPolesPerRevolution, .initial = 8},
    {.name = "Electrical Cycle",
     .kind = K::Float,
     .id = merrix::motor::kElectricalCycle,
     .units = "meters",
     .initial = 0.3,
     .flags = kHidden},
    {.name = "Integral Limits",
     .kind = K::Bool,
     .id = merrix::motor::kIntegralLimits,
     .firstVersion = 2,
     .falseText = "No",
     .trueText = "Yes"},
    {.name = "Rated Voltage",
     .kind = K::Float,
     .id = merrix::motor::kRatedVoltage,
     .units = "Volts",
     .initial = 230,
     .firstVersion = 2},
    {.name = "Resistance", .kind = K::Float, .id = merrix::motor::kResistance, .units = "Ohms", .initial = 4},
    {.name = "Inductance", .kind = K::Float, .id = merrix::motor::kInductance, .units = "mH", .initial = 24},
    {.name = "Flux Saturation1",
     .kind = K::Float,
     .id = merrix::motor::kFluxSaturation1,
     .units = "@ 1/8 peak",
     .initial = 1},
    {.name = "Flux Saturation2",
     .kind = K::Float,
     .id = merrix::motor::kFluxSaturation1 + 1,
     .units = "@ 1/4 peak",
     .initial = 1},
    {.name = "Flux Saturation3",
     .kind = K::Float,
     .id = merrix::motor::kFluxSaturation1 + 2,
     .units = "@ 3/8 peak",
     .initial = 1},
    {.name = "Flux Saturation4",
     .kind = K::Float,
     .id = merrix::motor::kFluxSaturation1 + 3,
     .units = "@ 1/2 peak",
     .initial = 1},
    {.name = "Flux Saturation5",
     .kind = K::Float,
     .id = merrix::motor::kFluxSaturation1 + 4,
     .units = "@ 5/8 peak",
     .initial = 1},
    {.name = "Flux Saturation6",
     .kind = K::Float,
     .id = merrix::motor::kFluxSaturation1 + 5,
     .units = "@ 3/4 peak",
     .initial = 1},
    {.name = "Flux Saturation7",
     .kind = K::Float,
     .id = merrix::motor::kFluxSaturation1 + 6,
     .units = "@ 7/8 peak",
     .initial = 1},
    {.name = "Flux Saturation8",
     .kind = K::Float,
     .id = merrix::motor::kFluxSaturation1 + 7,
     .units = "@ peak",
     .initial = 1},
    {.name = "Maximum Speed",
     .kind = K::Float,
     .id = merrix::motor::kMaximumSpeedLinear,
     .units = "m/s",
     .initial = 3,
     .flags = kHidden},
    {.name = "Maximum Speed",
     .kind = K::Float,
     .id = merrix::motor::kMaximumSpeedRpm,
     .units = "RPM",
     .initial = 3500},
    {.name = "Intermittent Current",
     .kind = K::Float,
     .id = merrix::motor::kIntermittentCurrent,
     .units = "Amps",
     .initial = 20},
    {.name = "Continuous Current",
     .kind = K::Float,
     .id = merrix::motor::kContinuousCurrent,
     .units = "Amps",
     .initial = 5},
    {.name = "Encoder", .kind = K::Selection, .id = merrix::motor::kEncoder, .options = kEncoders},
    // Its options come from the catalogue.
    {.name = "Commutation", .kind = K::Selection, .id = merrix::motor::kCommutation},
    {.name = "Sinusoidal Startup",
     .kind = K::Selection,
     .id = merrix::motor::kSinusoidalStartup,
     .options = kStartups},
    {.name = "Hall Input Offset",
     .kind = K::Float,
     .id = merrix::motor::kHallInputOffset,
     .units = "degrees"},
    {.name = "Lines/Meter",
     .kind = K::Long,
     .id = merrix::motor::kLinesPerMeter,
     .initial = 50000,
     .flags = kHidden},
    {.name = "Lines/Revolution", .kind = K::Long, .id = merrix::motor::kLinesPerRevolution, .initial = 2000},
    {.name = "Integral Thermostat",
     .kind = K::Bool,
     .id = merrix::motor::kIntegralThermostat,
     .initial = 1,
     .falseText = "No",
     .trueText = "Yes"},
    {.name = "Software Protection",
     .kind = K::Bool,
     .id = merrix::motor::kSoftwareProtection,
     .initial = 1,
     .falseText = "No",
     .trueText = "Yes"},
    {.name = "Rth(w-e)", .kind = K::Float, .id = merrix::motor::kRthWE, .units = "C/W", .initial = 32767},
    {.name = "Cth(w-e)", .kind = K::Float, .id = merrix::motor::kCthWE, .units = "W-s/C", .initial = 1},
    {.name = "Rth(w-a)", .kind = K::Float, .id = merrix::motor::kRthWA, .units = "C/W", .initial = 32767},
    {.name = "Cth(w-a)", .kind = K::Float, .id = merrix::motor::kCthWA, .units = "W-s/C", .initial = 1},
    {.name = "Motor Encoder Interpolation",
     .kind = K::Selection,
     .id = merrix::motor::kMotorEncoderInterpolation,
     .firstVersion = 3,
     .flags = kDisabled,
     .options = kInterpolations},
};

// Both serve auto motor identification: the first runs when it is on, the second when the user
// turns it off. FindCommand's result is used without a null test, so neither row may be dropped.
constexpr CommandRow kMotorMerrixCommands[] = {{merrix::motor::kReadEncoderData},
                                               {merrix::motor::kIdentificationOff}};

// These numbers are compared with the catalogue's type ID as well as with the index of the motor
// type selection.
constexpr int32_t kRotaryMotor = 0;
constexpr int32_t kLinearMotor = 1;

// Gives null when there is no data manager. The recordsets are then made without a database, and
// the code that reads the catalogue tests GetDatabase() first.
platform::db::Database* MotorMerrixMotorDatabase() {
    ZRGlobalDataMgr* data = ZRGlobalDataMgr::Instance();
    return data ? data->GetMotorDB() : nullptr;
}

// Selections are set by index, while the catalogue stores option values, so the value is
// translated first. Encoder ID 2, for example, is the second entry of kEncoders and becomes index
// 1; set directly, 2 would pick the third entry. A value that is not among the options leaves the
// selection unchanged.
void MotorMerrixSelectByValue(ZRIndexSelection& selection, int32_t value) {
    auto* options = static_cast<ZRLongOptions*>(selection.GetOptions());
    int index = -1;
    if (options && options->GetIndex(value, index))
        selection.SetValue(index);
}

} // namespace

// Marks a bulk load for the length of a scope, also when the scope is left by an exception. It
// puts back the earlier state instead of clearing the flag: if one load runs inside another, the
// inner one ends with m_bLoading still true and the outer one stays protected.
class ZRMotorMerrix::Loading {
public:
    // The initialiser list saves the old state before the body raises the flag.
    explicit Loading(ZRMotorMerrix& motor) : m_motor(motor), m_previous(motor.m_bLoading) {
        motor.m_bLoading = true;
    }
    ~Loading() { m_motor.m_bLoading = m_previous; }
    // A copy would restore the flag a second time, at the end of its own life, so copying is ruled
    // out.
    Loading(const Loading&) = delete;
    Loading& operator=(const Loading&) = delete;

private:
    ZRMotorMerrix& m_motor;
    bool m_previous;
};

// The five recordsets work on the same catalogue database. None is opened here; that happens
// during a lookup.
ZRMotorMerrix::ZRMotorMerrix()
    : MerrixBlock(merrix::kMotorType, kMotorMerrixObjectVersion, "Motor", kMotorMerrixRows,
                  kMotorMerrixCommands),
      m_pMotorRS(std::make_unique<ZRMotorRS>(MotorMerrixMotorDatabase())),
      m_pRotaryRS(std::make_unique<ZRRotaryMotorRS>(MotorMerrixMotorDatabase())),
      m_pLinearRS(std::make_unique<ZRLinearMotorRS>(MotorMerrixMotorDatabase())),
      m_pCommutationRS(std::make_unique<ZRCommutationRS>(MotorMerrixMotorDatabase())),
      m_pFluxRS(std::make_unique<ZRFluxRS>(MotorMerrixMotorDatabase())) {}

ZRMotorMerrix::~ZRMotorMerrix() {
    // Without Init nothing was registered, so there is nothing to remove. The list has to match
    // the one in Init, or an attribute would keep a pointer to a destroyed observer.
    if (m_bObserving)
        for (ZRAttribute* a :
             {GetAttribute(merrix::motor::kEncoder), GetAttribute(merrix::motor::kMotorModel),
              GetAttribute(merrix::motor::kMotorTypeSelection), GetAttribute(merrix::motor::kAutoMotorIden)})
            a->RemoveObserver(this);
}

// The casts in these getters are unchecked: the kind given in kMotorMerrixRows must fit the class,
// so a row that changes its kind needs its getter changed as well.
ZRBoolAttribute* ZRMotorMerrix::GetAutoMotorIden() const {
    return static_cast<ZRBoolAttribute*>(GetAttribute(merrix::motor::kAutoMotorIden));
}
ZRStringAttribute* ZRMotorMerrix::GetMotorModel() const {
    return static_cast<ZRStringAttribute*>(GetAttribute(merrix::motor::kMotorModel));
}
ZRIndexSelection* ZRMotorMerrix::GetMotorType() const {
    return static_cast<ZRIndexSelection*>(GetAttribute(merrix::motor::kMotorTypeSelection));
}
ZRIndexSelection* ZRMotorMerrix::GetEncoder() const {
    return static_cast<ZRIndexSelection*>(GetAttribute(merrix::motor::kEncoder));
}
ZRIndexSelection* ZRMotorMerrix::GetSinusoidalStartup() const {
    return static_cast<ZRIndexSelection*>(GetAttribute(merrix::motor::kSinusoidalStartup));
}
ZRAttribute* ZRMotorMerrix::GetTotalInertia() const {
    return GetAttribute(merrix::motor::kTotalInertia);
}
ZRAttribute* ZRMotorMerrix::GetTotalMovingMass() const {
    return GetAttribute(merrix::motor::kTotalMovingMass);
}

std::string ZRMotorMerrix::GetMotorFilter() const {
    return kMotorFilter;
}

void ZRMotorMerrix::Init() {
    // The steps below fetch attributes by ID, so the base class has to run first.
    MerrixBlock::Init();
    LoadCommutationOptions();
    // The validation is given both attributes because whether identification may be enabled
    // depends on the encoder.
    GetAutoMotorIden()->AddValidation(std::make_unique<ZRValAutoMotorIden>(GetEncoder(), GetAutoMotorIden()));
    // Registering comes last, so that the values set during the setup do not reach OnUpdate.
    for (ZRAttribute* a :
         {GetAttribute(merrix::motor::kEncoder), GetAttribute(merrix::motor::kMotorModel),
          GetAttribute(merrix::motor::kMotorTypeSelection), GetAttribute(merrix::motor::kAutoMotorIden)})
        a->AddObserver(this);
    m_bObserving = true;
}

void ZRMotorMerrix::LoadCommutationOptions() {
    auto options = std::make_unique<ZRLongOptions>(this, 4);
    // Without a database the list stays empty. It is installed below all the same, so the
    // commutation has an options object in each case.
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
    auto* commutation = static_cast<ZRIndexSelection*>(GetAttribute(merrix::motor::kCommutation));
    commutation->SetOptions(std::move(options));
    // The default is chosen by its text because the IDs and their order come from the catalogue.
    commutation->SetAsString("Sinusoidal");
}

bool ZRMotorMerrix::IsOnLine() const {
    // GetDevice is not const, hence the cast; nothing is changed through it. A motor without a
    // device counts as off line.
    ZRDevice* device = const_cast<ZRMotorMerrix*>(this)->GetDevice();
    return device && !device->IsOffLine();
}

void ZRMotorMerrix::Attach(ZRDevice* device, int32_t instance) {
    MerrixBlock::Attach(device, instance);
    // From here on the model comes from the drive and must not start a lookup, which would replace
    // the drive's own values with those of the catalogue.
    Loading loading(*this);
    // The type and encoder are read here too, since their changes still pass through OnUpdate and
    // adjust which attributes are shown and enabled.
    for (ZRAttribute* a :
         {GetAttribute(merrix::motor::kMotorModel), GetAttribute(merrix::motor::kMotorTypeSelection),
          GetAttribute(merrix::motor::kEncoder)})
        a->Refresh(false);
    ZRBoolAttribute* autoIden = GetAutoMotorIden();
    // On a drive that lacks the attribute the value is set to false. The loading flag is still up,
    // so this sends no command.
    if (autoIden->IsSupported())
        autoIden->Refresh(false);
    else
        autoIden->SetValue(false);
}

void ZRMotorMerrix::Copy(ZRObject* source, bool withChildren) {
    {
        // The inner block ends the loading state before the identification is dealt with below.
        // During the copy the copied model starts no lookup, so the source's values are kept as
        // they are.
        Loading loading(*this);
        MerrixBlock::Copy(source, withChildren);
    }
    ZRBoolAttribute* autoIden = GetAutoMotorIden();
    if (!autoIden->IsSupported())
        autoIden->SetValue(false);
    else if (IsOnLine() && autoIden->GetValue())
        ReadIntelligentEncoder();
}

bool ZRMotorMerrix::Import(std::istream& in) {
    // A model read from the file starts no lookup, so the imported values are not overwritten. The
    // flag falls after the base class has produced its result.
    Loading loading(*this);
    return MerrixBlock::Import(in);
}

void ZRMotorMerrix::Refresh() {
    // A model that changed in the drive is taken over as it is, with no catalogue lookup and no
    // identification command.
    Loading loading(*this);
    MerrixBlock::Refresh();
}

// A failure is shown to the user and goes no further: the callers get no result and carry on.
void ZRMotorMerrix::ReadIntelligentEncoder() {
    ZRCommand* read = FindCommand(merrix::motor::kReadEncoderData);
    if (!read->Execute(false))
        platform::core::MessageBox(kEncoderReadFailed);
}

// The subject is matched by identity with the observed attributes, and notices other than a
// changed value are dropped. The loading flag is tested for the model here and for the
// identification in its own handler. The type and encoder handlers ignore it, because the display
// has to follow loaded values as well.
void ZRMotorMerrix::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    if (ReasonOf(message) != ZRUpdate::ValueChanged)
        return;
    if (subject == GetAttribute(merrix::motor::kMotorModel)) {
        if (!m_bLoading)
            LookUpMotor();
    } else if (subject == GetAttribute(merrix::motor::kMotorTypeSelection)) {
        ApplyMotorType();
    } else if (subject == GetAttribute(merrix::motor::kAutoMotorIden)) {
        OnAutoIdenChanged();
    } else if (subject == GetAttribute(merrix::motor::kEncoder)) {
        ApplyEncoder();
    }
}

// The two lists mirror each other: with type 1 the torque constant is hidden and the force
// constant shown, with type 0 the reverse. Attributes in neither list, such as the resistance,
// apply to both types. A new attribute for one type must be added to its list and flagged in the
// table to match.
void ZRMotorMerrix::ApplyMotorType() {
    const bool linear = GetMotorType()->GetValue() == kLinearMotor;
    for (int32_t id :
         {merrix::motor::kTorqueConstant, merrix::motor::kInertia, merrix::motor::kPolesPerRevolution,
          merrix::motor::kLinesPerRevolution, merrix::motor::kMaximumSpeedRpm, merrix::motor::kTotalInertia})
        GetAttribute(id)->SetHidden(linear);
    for (int32_t id :
         {merrix::motor::kForceConstant, merrix::motor::kMass, merrix::motor::kTotalMovingMass,
          merrix::motor::kElectricalCycle, merrix::motor::kLinesPerMeter, merrix::motor::kMaximumSpeedLinear})
        GetAttribute(id)->SetHidden(!linear);
}

void ZRMotorMerrix::ApplyEncoder() {
    // The comparison uses the option's text, so renaming an encoder option means changing it here
    // too. With "Incremental" the interpolation is disabled, and its value is left untouched.
    const std::string encoder = GetEncoder()->GetAsString();
    GetAttribute(merrix::motor::kMotorEncoderInterpolation)
        ->SetEnabled(encoder == kSerialEncoder || encoder == "Sine/Cosine");
}

void ZRMotorMerrix::OnAutoIdenChanged() {
    // Values that are being loaded are not the user's decision, and off line there is no drive to
    // command.
    if (m_bLoading || !IsOnLine())
        return;
    if (GetAutoMotorIden()->GetValue())
        ReadIntelligentEncoder();
    else
        FindCommand(merrix::motor::kIdentificationOff)->Execute(true);
}

// Finds the motor by its model text, brings the identification setting in line with its encoder
// and then copies its data. It runs only outside a bulk load, so the changes it makes are treated
// like the user's own: on line, switching the identification here also sends the matching command
// through OnAutoIdenChanged.
void ZRMotorMerrix::LookUpMotor() {
    if (!m_pMotorRS->GetDatabase())
        return;
    const std::string model = GetMotorModel()->GetAsString();
    try {
        m_pMotorRS->Open();
        // The model text is the user's, a file's or the drive's: bound, never part of the condition.
        if (!m_pMotorRS->FindFirst("Motor.Model = ?", {model})) {
            // A model unknown to the catalogue is allowed; the other attributes keep their values.
            m_pMotorRS->Close();
            return;
        }
        // The catalogue's encoder ID is turned into the option's text for the comparisons below.
        // An ID that is not among the options counts as no intelligent encoder.
        auto* encoders = static_cast<ZRLongOptions*>(GetEncoder()->GetOptions());
        int encoderIndex = -1;
        const std::string encoder = encoders->GetIndex(m_pMotorRS->m_EncoderID, encoderIndex)
                                        ? encoders->GetAsString(encoderIndex)
                                        : std::string();
        ZRBoolAttribute* autoIden = GetAutoMotorIden();
        // Kept in a variable so that both branches judge the setting as it was before either of
        // them changed it. Encoder ID 1 with identification enabled leads to the first message and
        // switches it off; ID 3 with it disabled leads to the second and switches it on. Where the
        // two agree already, nothing is said.
        const bool disabled = autoIden->GetAsString() == "Disabled";
        if (!disabled && encoder != kSerialEncoder) {
            platform::core::MessageBox(kMotorMerrixNoSmartEncoder);
            autoIden->SetAsString("Disabled");
        } else if (disabled && encoder == kSerialEncoder) {
            platform::core::MessageBox(kMotorMerrixSmartEncoder);
            autoIden->SetAsString("Enabled");
        }
        // The drive identifies its motor itself: nothing of the catalogue goes to it.
        if (autoIden->GetAsString() == "Enabled" && IsOnLine()) {
            // The setting is read again for this test because the branches above may have changed
            // it. Off line the copy goes ahead even when identification is enabled, since no drive
            // can supply the data.
            m_pMotorRS->Close();
            return;
        }
        // The motor recordset must still be open and on the row found, as the copy reads from it.
        CopyMotorRecord();
    } catch (const platform::db::DbError& error) {
        // The message is cut to its first 200 characters; a shorter one is shown whole. Attributes
        // set before the error keep their new values.
        platform::core::MessageBox(std::string(error.what()).substr(0, 200));
    }
    // This point is also reached after an error, when a helper may have left its recordset open.
    // The commutation recordset is missing because the lookup doesn't open it. The element type is
    // spelled out since the pointers are of different classes.
    for (platform::db::Recordset* rs : std::initializer_list<platform::db::Recordset*>{
             m_pMotorRS.get(), m_pRotaryRS.get(), m_pLinearRS.get(), m_pFluxRS.get()})
        if (rs->IsOpen())
            rs->Close();
}

// Copies the values common to both motor types from the current row, then those of its own type.
// The model attribute is not among those set, so this can't start another lookup.
void ZRMotorMerrix::CopyMotorRecord() {
    const ZRMotorRS& row = *m_pMotorRS;
    const std::string model = row.m_Model;
    const int32_t type = row.m_TypeID;
    // The type is set first, so the matching attributes are already shown when their values
    // arrive.
    GetMotorType()->SetValue(type);
    // Index 0, "Invalid", can't result from a catalogue motor.
    static_cast<ZRIndexSelection*>(GetAttribute(merrix::motor::kMotorFlag))
        ->SetValue(row.m_StandardMotor ? 1 : 2);
    // The catalogue value is narrowed to the attribute's float. The cast is unchecked, so the ID
    // passed must belong to a K::Float row.
    auto setFloat = [this](int32_t id, double value) {
        static_cast<ZRFloatAttribute*>(GetAttribute(id))->SetValue(static_cast<float>(value));
    };
    auto setBool = [this](int32_t id, bool value) {
        static_cast<ZRBoolAttribute*>(GetAttribute(id))->SetValue(value);
    };
    setFloat(merrix::motor::kInductance, row.m_Inductance);
    setFloat(merrix::motor::kResistance, row.m_Resistance);
    // The flux values are found by motor ID, while the rotary and linear records further down are
    // found by model.
    CopyFlux(row.m_MotorID);
    setFloat(merrix::motor::kIntermittentCurrent, row.m_IntermittentCurrent);
    setFloat(merrix::motor::kContinuousCurrent, row.m_ContinuousCurrent);
    setFloat(merrix::motor::kRatedVoltage, row.m_RatedVoltage);
    setBool(merrix::motor::kIntegralThermostat, row.m_IntegralThermostat);
    setBool(merrix::motor::kSoftwareProtection, row.m_SoftwareProtection);
    // A changed encoder passes through OnUpdate to ApplyEncoder, which enables or disables the
    // interpolation. The interpolation value itself is not taken from the catalogue.
    MotorMerrixSelectByValue(*GetEncoder(), row.m_EncoderID);
    MotorMerrixSelectByValue(*static_cast<ZRIndexSelection*>(GetAttribute(merrix::motor::kCommutation)),
                             row.m_CommutationID);
    MotorMerrixSelectByValue(*GetSinusoidalStartup(), row.m_StartupID);
    setFloat(merrix::motor::kHallInputOffset, row.m_HallInputOffset);
    setBool(merrix::motor::kIntegralLimits, row.m_IntegralLimits);
    // With a type other than these two, the copy ends with the common values.
    if (type == kRotaryMotor)
        CopyRotaryRecord(model);
    else if (type == kLinearMotor)
        CopyLinearRecord(model);
}

// Reads one flux row for each eighth of the peak current. The row numbers start at 1 but the IDs
// at kFluxSaturation1, hence the minus one: n = 3 sets kFluxSaturation1 + 2, the value at 3/8 of
// peak, and n = 8 sets the one at full peak.
void ZRMotorMerrix::CopyFlux(int32_t motorId) {
    m_pFluxRS->Open();
    for (int32_t n = 1; n <= 8; ++n) {
        // A missing row leaves that attribute's earlier value in place, and the loop goes on with
        // the next one.
        if (m_pFluxRS->FindFirst("FluxSaturation.MotorID = ? AND Index = ?", {motorId, n}))
            static_cast<ZRFloatAttribute*>(GetAttribute(merrix::motor::kFluxSaturation1 + n - 1))
                ->SetValue(m_pFluxRS->m_Saturation);
    }
    // A database error skips this close; LookUpMotor then closes the recordset after its catch.
    // The two methods below count on the same.
    m_pFluxRS->Close();
}

// Fills the attributes of a rotary motor from a recordset of its own. If the model has no rotary
// record they keep their earlier values, although the common ones were already replaced.
void ZRMotorMerrix::CopyRotaryRecord(const std::string& model) {
    m_pRotaryRS->Open();
    if (m_pRotaryRS->FindFirst("Motor.Model = ?", {model})) {
        const ZRRotaryMotorRS& rotary = *m_pRotaryRS;
        auto setFloat = [this](int32_t id, double value) {
            static_cast<ZRFloatAttribute*>(GetAttribute(id))->SetValue(static_cast<float>(value));
        };
        setFloat(merrix::motor::kTorqueConstant, rotary.m_TorqueConstant);
        setFloat(merrix::motor::kInertia, rotary.m_Inertia);
        // Poles and lines are whole numbers held in K::Long rows, so they bypass setFloat, whose
        // cast would be wrong for them.
        static_cast<ZRLongAttribute*>(GetAttribute(merrix::motor::kPolesPerRevolution))
            ->SetValue(rotary.m_PolesPerRevolution);
        static_cast<ZRLongAttribute*>(GetAttribute(merrix::motor::kLinesPerRevolution))
            ->SetValue(rotary.m_LinesPerRevolution);
        setFloat(merrix::motor::kMaximumSpeedRpm, rotary.m_MaximumSpeed);
        // The four thermal values come with the record of each type but go to attributes that both
        // types share, so CopyLinearRecord sets the same four.
        setFloat(merrix::motor::kRthWE, rotary.m_RthWE);
        setFloat(merrix::motor::kCthWE, rotary.m_CthWE);
        setFloat(merrix::motor::kRthWA, rotary.m_RthWA);
        setFloat(merrix::motor::kCthWA, rotary.m_CthWA);
    }
    m_pRotaryRS->Close();
}

// The linear counterpart of CopyRotaryRecord: force and mass stand in for torque and inertia, the
// electrical cycle for the pole count, and lines per meter for lines per revolution. A model
// without a linear record changes nothing here.
void ZRMotorMerrix::CopyLinearRecord(const std::string& model) {
    m_pLinearRS->Open();
    if (m_pLinearRS->FindFirst("Motor.Model = ?", {model})) {
        const ZRLinearMotorRS& linear = *m_pLinearRS;
        auto setFloat = [this](int32_t id, double value) {
            static_cast<ZRFloatAttribute*>(GetAttribute(id))->SetValue(static_cast<float>(value));
        };
        setFloat(merrix::motor::kForceConstant, linear.m_ForceConstant);
        setFloat(merrix::motor::kMass, linear.m_Mass);
        setFloat(merrix::motor::kElectricalCycle, linear.m_ElectricalCycleLength);
        static_cast<ZRLongAttribute*>(GetAttribute(merrix::motor::kLinesPerMeter))
            ->SetValue(linear.m_LinesPerMeter);
        // This is the m/s row; the rotary copy writes the RPM row under its separate ID, so
        // neither overwrites the other and no conversion is made.
        setFloat(merrix::motor::kMaximumSpeedLinear, linear.m_MaximumSpeed);
        setFloat(merrix::motor::kRthWE, linear.m_RthWE);
        setFloat(merrix::motor::kCthWE, linear.m_CthWE);
        setFloat(merrix::motor::kRthWA, linear.m_RthWA);
        setFloat(merrix::motor::kCthWA, linear.m_CthWA);
    }
    m_pLinearRS->Close();
}
