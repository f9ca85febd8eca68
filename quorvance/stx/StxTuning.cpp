/*
 * Sets up a tuning block: gains with ranges and defaults, selections, read-only live values and
 * two commands. The constructor only creates the attribute objects; DefineMainGains then binds
 * them to parameters, gives them their loop's scale and units, and starts observing the integrator
 * mode and the gain. From then on OnUpdate turns a changed mode into a new meaning of the shared
 * hold threshold, and a written gain into a reset request to the drive. The mode names that hide
 * the threshold come from SetThresholdHidingModes and are read at each mode change. The Add
 * methods publish the attributes in the order they are listed.
 */
#include "quorvance/stx/StxTuning.h"

#include "kitbase/model/ZRAttributeField.h"
#include "kitbase/model/ZRBlockSetup.h"
#include "kitbase/model/ZRCompositeAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRLongOptions.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "quorvance/stx/StxBlockSetup.h"
#include "quorvance/stx/StxCommand.h"
#include "quorvance/stx/StxIds.h"

#include <algorithm>
#include <tuple>

// The live values have the same parameter numbers in both families.
using namespace stx::attr;

namespace {

// Scale and units come as a pair, so they are replaced together. FollowIntegratorMode passes an
// empty pair when the threshold belongs to neither the velocity nor the position loop.
void StxTuningScaled(ZRValAttribute& attribute, const block::ScaleUnits& models) {
    attribute.SetScaleObject(models.scale);
    attribute.SetUnitsObject(models.units);
}

// Values are numbered from 0 in the order of the texts, so {"High", "Medium", "Low"} gives 0, 1
// and 2. Reordering a list changes the number behind each text.
std::unique_ptr<ZRLongOptions> StxTuningOptions(ZRObject* owner, std::span<const char* const> texts) {
    auto options = std::make_unique<ZRLongOptions>(owner, 2);
    int32_t value = 0;
    for (const char* text : texts)
        options->Add(value++, text);
    return options;
}

// A live value the drive reports: read only, never stored.
void Live(ZRLongAttribute& attribute, ZRObject* owner, int32_t id, const std::string& name) {
    block::Bind(attribute, owner, id, name);
    attribute.SetWritable(false);
}

// FollowIntegratorMode compares these with the selected option's text, so they must match the
// texts in the spec's integratorModes letter for letter. A text that matches none leaves the
// threshold's scale as it was.
constexpr const char* kHighCurrentDisable = "High Current Disable";
constexpr const char* kVelocityCommandDisable = "Velocity Command Disable";
constexpr const char* kPositionErrorDisable = "Position Error Disable";

} // namespace

// Ids, names, ranges and defaults are still missing after this; DefineMainGains supplies them and
// relies on every object it touches existing already.
StxTuning::StxTuning(int32_t type, uint32_t version) {
    SetClass(type);
    SetVersion(version);
    ZRDevice*& d = GetDevice();
    m_pAdaptiveResponse = std::make_unique<ZRIndexSelection>(d);
    m_pOnlineTuning = std::make_unique<ZRCompositeAttribute>(d);
    for (auto* p : {&m_pP, &m_pIntegratorTime, &m_pHoldThreshold, &m_pD, &m_pVelocityLowPass, &m_pKp, &m_pKff,
                    &m_pKffLowPass, &m_pHighErrorOffset, &m_pHighErrorThreshold, &m_pCurrentLowPass,
                    &m_pAutotuningSpeed})
        *p = std::make_unique<ZRUlongAttribute>(d, 4);
    m_pIntegratorMode = std::make_unique<ZRIndexSelection>(d);
    m_pGain = std::make_unique<ZRIndexSelection>(d);
    for (auto* p : {&m_pCommandVelocity, &m_pFeedbackVelocity, &m_pVelocityError, &m_pMasterPosition,
                    &m_pFollowerPosition, &m_pPositionError, &m_pCommandCurrent, &m_pUPhaseCurrent,
                    &m_pVPhaseCurrent, &m_pWPhaseCurrent, &m_pFeedbackCurrent, &m_pMotorFeedbackPosition})
        *p = std::make_unique<ZRLongAttribute>(d, 4);
}

// Both selections are created in the constructor, so they can be used here even if DefineMainGains
// did not run. Unregistering happens before the members are destroyed, while this block can still
// be named as an observer.
StxTuning::~StxTuning() {
    m_pIntegratorMode->RemoveObserver(this);
    m_pGain->RemoveObserver(this);
}

// The range is set before the starting value, which should lie inside it: Kp, for example, runs
// from 0 to 700 and starts at 20. Null units leave the units untouched.
void StxTuning::DefineGain(ZRUlongAttribute& attribute, int32_t id, const std::string& name, double lo,
                           double hi, uint32_t initial, const char* units) {
    block::Bind(attribute, this, id, name);
    if (units)
        attribute.SetUnits(units);
    block::PlainRange(attribute, lo, hi);
    attribute.SetInternalValue(initial);
}

// With a composite, the selection is a one-character field at the given position of the
// composite's text; without one it stands alone. It is bound with no attribute id either way.
void StxTuning::DefineDigit(ZRIndexSelection& selection, const char* name, std::span<const char* const> texts,
                            ZRCompositeAttribute* composite, short position, int initial) {
    auto field = composite ? std::make_unique<ZRAttributeField>(&selection, composite, position, 1) : nullptr;
    block::Bind(selection, this, ZRObject::kNoAttribute, name);
    selection.SetOptions(StxTuningOptions(this, texts));
    if (field) {
        // The field shares the option list the selection already holds, so SetOptions has to come
        // first; the field is then moved into the selection and cannot be used here afterwards.
        field->SetLongOptions(dynamic_cast<ZRLongOptions*>(selection.GetOptions()));
        selection.SetField(std::move(field));
    }
    selection.SetValue(initial);
    // The digit has no parameter id of its own, so a refresh has to go through the composite that
    // carries it.
    if (composite)
        selection.AddRefreshAttribute(composite);
}

// Replaces the whole list but does not look at the current mode again; a new list takes effect at
// the next mode change.
void StxTuning::SetThresholdHidingModes(std::initializer_list<const char*> modes) {
    m_HidingModes.assign(modes.begin(), modes.end());
}

void StxTuning::DefineMainGains(const Spec& spec) {
    const LoopModels models = GetLoopModels();

    block::Bind(*m_pOnlineTuning, this, spec.ids.onlineTuning, "Online Tuning (Pr-0.03)");
    // The defaults of the two digit values agree with this text: character 0 is '0', the adaptive
    // response's 0, and character 1 is '7', the autotuning speed's 7. Change them together.
    m_pOnlineTuning->SetValue("0700");

    // The first two characters of "Online Tuning (Pr-0.03)" are values of their own.
    DefineDigit(*m_pAdaptiveResponse, "Adaptive Tuning Response", spec.adaptiveResponses,
                m_pOnlineTuning.get(), 0, 0);

    DefineGain(*m_pP, spec.ids.p, "P", 0, spec.pMax, 60);
    DefineGain(*m_pIntegratorTime, spec.ids.integrator, spec.integratorName, 0, 60000, 26);

    block::Bind(*m_pIntegratorMode, this, spec.ids.integratorMode, "Integrator Mode");
    m_pIntegratorMode->SetOptions(StxTuningOptions(this, spec.integratorModes));
    m_pIntegratorMode->SetValue(0);
    // Observing starts after the default is set, so that first value does not run
    // FollowIntegratorMode. The threshold's initial visibility therefore comes from the spec, just
    // below.
    m_pIntegratorMode->AddObserver(this);

    DefineGain(*m_pHoldThreshold, spec.ids.threshold, spec.thresholdName, 0, 3000, 100);
    m_pHoldThreshold->SetHidden(spec.thresholdHidden);
    DefineGain(*m_pD, spec.ids.d, "D", 0, 1000, 0);
    DefineGain(*m_pVelocityLowPass, spec.ids.velocityLowPass, "Low Pass Filter Bandwidth", 0, 10000, 1000,
               "Hz");
    DefineGain(*m_pKp, spec.ids.kp, "Kp", 0, 700, 20, "Hz");
    DefineGain(*m_pKff, spec.ids.kff, "Kff", 0, 100, 0, "%");
    DefineGain(*m_pKffLowPass, spec.ids.kffLowPass, "Kff Low Pass Filter Bandwidth", 0, spec.kffLowPassMax,
               200, "Hz");

    block::Bind(*m_pHighErrorOffset, this, spec.ids.highErrorOffset, "High Error Output Offset");
    StxTuningScaled(*m_pHighErrorOffset, models.velocity);
    // The limits are stored numbers, not the scaled figures a user sees, so they do not move when
    // the velocity scale changes.
    block::StoredRange(*m_pHighErrorOffset, 0, 450);
    m_pHighErrorOffset->SetInternalValue(0);
    block::Bind(*m_pHighErrorThreshold, this, spec.ids.highErrorThreshold, "High Error Output Threshold");
    StxTuningScaled(*m_pHighErrorThreshold, models.position);
    block::StoredRange(*m_pHighErrorThreshold, 0, 50000);
    m_pHighErrorThreshold->SetInternalValue(1000);

    block::Bind(*m_pGain, this, spec.ids.gain, "Gain");
    static constexpr const char* kGains[] = {"High", "Medium", "Low"};
    m_pGain->SetOptions(StxTuningOptions(this, kGains));
    // The starting gain is given by text, not by index, so the spec has to use one of the texts
    // above.
    m_pGain->SetAsString(spec.initialGain);
    m_pGain->AddObserver(this);

    DefineGain(*m_pCurrentLowPass, spec.ids.currentLowPass, "Low Pass Filter Bandwidth", 0, 10000, 300, "Hz");

    // One digit of "Online Tuning (Pr-0.03)" in hundreds of the velocity units.
    auto speedField =
        std::make_unique<ZRAttributeField>(m_pAutotuningSpeed.get(), m_pOnlineTuning.get(), 1, 1);
    block::Bind(*m_pAutotuningSpeed, this, ZRObject::kNoAttribute, "Autotuning Speed");
    StxTuningScaled(*m_pAutotuningSpeed, models.velocity);
    // A scale of 0.01 makes the digit 7 read as 700, and the stored range 2 to 9 reads as 200 to
    // 900.
    m_pAutotuningSpeed->SetScale(0.01);
    block::StoredRange(*m_pAutotuningSpeed, 2, 9);
    m_pAutotuningSpeed->SetField(std::move(speedField));
    m_pAutotuningSpeed->SetInternalValue(7);
    m_pAutotuningSpeed->AddRefreshAttribute(m_pOnlineTuning.get());

    for (auto [attribute, id, name] :
         {std::tuple{m_pCommandVelocity.get(), kCommandVelocity, "Command Velocity"},
          std::tuple{m_pFeedbackVelocity.get(), kFeedbackVelocity, "Feedback Velocity"},
          std::tuple{m_pVelocityError.get(), kVelocityError, "Error"}}) {
        Live(*attribute, this, id, name);
        StxTuningScaled(*attribute, models.velocity);
        attribute->SetPrecision(1);
    }
    Live(*m_pMasterPosition, this, kMasterPosition, "Master Position");
    m_pMasterPosition->SetUnits("Counts");
    for (auto [attribute, id, name] :
         {std::tuple{m_pFollowerPosition.get(), kFollowerPosition, "Follower Position"},
          std::tuple{m_pPositionError.get(), kPositionError, "Error"}}) {
        Live(*attribute, this, id, name);
        StxTuningScaled(*attribute, models.position);
    }
    Live(*m_pCommandCurrent, this, kCommandCurrent, "Command Current");
    m_pCommandCurrent->SetUnits("Amps");
    // Only the scale comes from the drive's current model; the units are fixed text.
    m_pCommandCurrent->SetScaleObject(models.currentScale);
    m_pCommandCurrent->SetPrecision(spec.commandCurrentPrecision);
    for (auto [attribute, id, name] :
         {std::tuple{m_pUPhaseCurrent.get(), kUPhaseCurrent, "U Phase Current"},
          std::tuple{m_pVPhaseCurrent.get(), kVPhaseCurrent, "V Phase Current"},
          std::tuple{m_pWPhaseCurrent.get(), kWPhaseCurrent, "W Phase Current"},
          std::tuple{m_pFeedbackCurrent.get(), kFeedbackCurrent, "Feedback Current"}}) {
        Live(*attribute, this, id, name);
        attribute->SetUnits("Amps");
        // These currents are stored in thousandths: 2345 reads as 2.345 Amps, which is why three
        // decimals are kept.
        attribute->SetScale(1000);
        attribute->SetPrecision(3);
    }
    Live(*m_pMotorFeedbackPosition, this, kMotorFeedbackPosition, "Motor Feedback Position");
    m_pMotorFeedbackPosition->SetUnits("Revs");
    StxTuningScaled(*m_pMotorFeedbackPosition, models.position);
}

// The two selections react to different reasons. The mode acts on ValueChanged, since the
// threshold's display must follow it, while the gain acts only on ValueWritten, so a mere change
// of its value asks for no reset.
void StxTuning::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    if (!subject)
        return;
    const int reason = ReasonOf(message);
    if (subject == static_cast<platform::core::Subject*>(m_pIntegratorMode.get())) {
        if (reason == ZRUpdate::ValueChanged)
            FollowIntegratorMode();
    } else if (subject == static_cast<platform::core::Subject*>(m_pGain.get())) {
        if (reason == ZRUpdate::ValueWritten)
            RequestResetPrompt();
    }
}

// One threshold parameter serves several modes, so its stored number keeps its place while its
// scale and units change. The mode is matched by text because the option numbers depend on the
// order in the spec's list.
void StxTuning::FollowIntegratorMode() {
    ZRUlongAttribute& threshold = *m_pHoldThreshold;
    const std::string mode = m_pIntegratorMode->GetAsString();
    if (std::find(m_HidingModes.begin(), m_HidingModes.end(), mode) != m_HidingModes.end()) {
        // A hidden threshold gives up its loop models and returns early, without the units
        // notification sent at the end.
        threshold.SetHidden(true);
        StxTuningScaled(threshold, {});
        return;
    }
    threshold.SetHidden(false);
    const LoopModels models = GetLoopModels();
    if (mode == kHighCurrentDisable) {
        StxTuningScaled(threshold, {});
        threshold.SetUnits("% motor rated current");
    } else if (mode == kVelocityCommandDisable) {
        StxTuningScaled(threshold, models.velocity);
        // The stored number is the same but reads differently under the new scale, so observers
        // are told the value changed as well as the units.
        threshold.Notify(ZRUpdate::ValueChanged);
    } else if (mode == kPositionErrorDisable) {
        StxTuningScaled(threshold, models.position);
        threshold.Notify(ZRUpdate::ValueChanged);
    }
    threshold.Notify(ZRUpdate::UnitsChanged);
}

// All five pointers in the set are dereferenced, so none may be null. Numbers are copied without
// conversion; D, the Kff values and the thresholds are not copied.
void StxTuning::CopyMainGainsTo(const GainSet& set) {
    for (auto [main, target] :
         {std::pair{m_pP.get(), set.p}, std::pair{m_pIntegratorTime.get(), set.integratorGain},
          std::pair{m_pVelocityLowPass.get(), set.velocityLowPass}, std::pair{m_pKp.get(), set.kp},
          std::pair{m_pCurrentLowPass.get(), set.currentLowPass}})
        target->SetValue(main->GetValue());
}

// The adaptive response and the autotuning speed are not listed, as their characters are part of
// the online tuning value. A null afterKp simply leaves no entry after Kp.
void StxTuning::AddMainGainProperties(ZRAttribute* afterKp) {
    for (ZRAttribute* a : std::initializer_list<ZRAttribute*>{
             m_pOnlineTuning.get(), m_pIntegratorMode.get(), m_pHoldThreshold.get(), m_pVelocityLowPass.get(),
             m_pKff.get(), m_pKffLowPass.get(), m_pP.get(), m_pIntegratorTime.get(), m_pD.get(), m_pKp.get()})
        AddProperty(a);
    if (afterKp)
        AddProperty(afterKp);
    for (ZRAttribute* a : std::initializer_list<ZRAttribute*>{
             m_pHighErrorOffset.get(), m_pHighErrorThreshold.get(), m_pCurrentLowPass.get(), m_pGain.get()})
        AddProperty(a);
}

void StxTuning::AddStatusesAndCommands(StxCommand& autotune, StxCommand& second, const char* secondData) {
    for (ZRAttribute* a : std::initializer_list<ZRAttribute*>{
             m_pFeedbackVelocity.get(), m_pVelocityError.get(), m_pCommandVelocity.get(),
             m_pFollowerPosition.get(), m_pPositionError.get(), m_pMasterPosition.get(),
             m_pCommandCurrent.get(), m_pUPhaseCurrent.get(), m_pVPhaseCurrent.get(), m_pWPhaseCurrent.get()})
        AddStatus(a);
    // The commands belong to the caller and are registered by address, so they must outlive their
    // use by this block. Each gets its target object and text before it is added.
    autotune.SetObject(this);
    autotune.SetCommand("TAT", "01", 1);
    second.SetObject(this);
    second.SetCommand("ETC", secondData, 1);
    AddCommand(&autotune);
    AddCommand(&second);
}

// Without a drive above this block the request is dropped.
void StxTuning::RequestResetPrompt() {
    if (StxDrive* drive = stx::DriveOf(GetParent()))
        drive->RequestResetPrompt();
}

// The models are looked up again on each call, so FollowIntegratorMode works with the drive's
// present ones rather than those found during setup.
StxTuning::LoopModels StxTuning::GetLoopModels() {
    using stx::Model;
    return {stx::ModelsOf(this, Model::Velocity), stx::ModelsOf(this, Model::Position),
            stx::ModelsOf(this, Model::Current).scale};
}
