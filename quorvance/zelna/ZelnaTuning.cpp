/*
 * Builds the tuning block of a drive: the constructor creates the attribute objects, and Init
 * gives them ids, names, ranges and start values and then lists them as properties. Several
 * selections are single digits of a composite attribute, so Init sets up each composite before the
 * digits that live in it. Two of those composites belong to the parent drive. The copy methods
 * write the main gains into one of three alternate sets, which GetGainSet presents as a group of
 * pointers.
 */
#include "quorvance/zelna/ZelnaTuning.h"

#include "kitbase/model/ZRCompositeAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "quorvance/zelna/ZelnaBlockSetup.h"
#include "quorvance/zelna/ZelnaCommand.h"
#include "quorvance/zelna/ZelnaIds.h"

#include <initializer_list>

using namespace zelna;
using namespace zelna::attr;

namespace {

constexpr const char* kZelnaTuningAdaptiveResponses[] = {"Off", "1 (Slowest)", "2", "3", "4",
                                                         "5",   "6",           "7", "8", "9 (Fastest)"};
// Init names two of these texts again when it sets the threshold hiding modes, so a change of
// wording has to be made in both places.
constexpr const char* kZelnaTuningIntegratorModes[] = {"Always On", "High Current Disable",
                                                       "Velocity Command Disable", "Position Error Disable",
                                                       "Automatic Disable"};
constexpr const char* kZelnaTuningOnOff[] = {"Disable", "Enable"};
constexpr const char* kSwitchingModes[] = {"1st Gain Fix",
                                           "2nd Gain Fix",
                                           "Digital Input (G-SEL)",
                                           "Torque Command",
                                           "Velocity Command",
                                           "Position Error",
                                           "Position Command",
                                           "In-Position",
                                           "Velocity",
                                           "Position Command and Speed"};
constexpr const char* kOffLineModes[] = {"Inertia Moment Estimation",
                                         "Inertia Moment Estimation and Resonant Frequency Detection",
                                         "Resonant Frequency Detection"};
constexpr const char* kOvsModes[] = {"Disable", "Normal and High Velocity",
                                     "Slow Velocity without Initial Value"};
constexpr const char* kOvsGains[] = {"Low", "High"};

// Where the members of a gain set sit after the set's first id, in GainSet order.
constexpr int32_t kSetOffsets[] = {0, 1, 4, 2, 3};

// A drive-held setting with a fixed factor of 1: ranged on the stored value.
void Setting(ZRUlongAttribute& attribute, ZRObject* owner, int32_t id, const char* name, const char* units,
             double lo, double hi, uint32_t initial) {
    // With a factor of 1 the stored and the displayed numbers are the same, so lo, hi and initial
    // can be read in the attribute's own units.
    Bind(attribute, owner, id, name);
    attribute.SetUnits(units);
    attribute.SetScale(1.0);
    StoredRange(attribute, lo, hi);
    attribute.SetInternalValue(initial);
}

// Gives null when the attribute found is not a composite, and passes on a null from the search.
// Init has to allow for both.
ZRCompositeAttribute* Composite(ZRObject* owner, const char* name) {
    return dynamic_cast<ZRCompositeAttribute*>(FindAttribute(owner, std::string(name)));
}

} // namespace

// Creates the objects this class owns, so its getters have something to return even before Init;
// ids, names and ranges are still missing until then.
ZelnaTuning::ZelnaTuning() : StxTuning(kTuningType, kObjectVersion) {
    ZRDevice*& d = GetDevice();
    for (auto* p : {&m_pGainChangeEnable, &m_pGainSwitchingMode, &m_pCommandFilter, &m_pOffLineMode,
                    &m_pOvsSelection, &m_pOvsGain})
        *p = std::make_unique<ZRIndexSelection>(d);
    for (auto* p :
         {&m_pSwitchDelay, &m_pSwitchLevel, &m_pSwitchHysteresis, &m_pPositionSwitchTime, &m_pErrorFilter,
          &m_pResponseLevel, &m_pSystemGain, &m_pPositionLowPass, &m_pResonantFilter1, &m_pResonantFilter2,
          &m_pResonantWidth1, &m_pResonantWidth2, &m_pResonantDepth2})
        *p = std::make_unique<ZRUlongAttribute>(d, 4);
    m_pRegulatorConfig = std::make_unique<ZRCompositeAttribute>(d);
    m_pOvsMode = std::make_unique<ZRCompositeAttribute>(d);
    for (auto& set : m_GainSets)
        for (auto& member : set)
            member = std::make_unique<ZRUlongAttribute>(d, 4);
    m_pAutotune = std::make_unique<ZelnaCommand>(d);
    m_pSecond = std::make_unique<ZelnaCommand>(d);
}

ZelnaTuning::~ZelnaTuning() = default;

void ZelnaTuning::Init() {
    // The shared parts of StxTuning are called one by one further down: DefineMainGains,
    // AddMainGainProperties and AddStatusesAndCommands.
    ZRObject::Init();
    InitBlock(*this, kTuningType, "Tuning");
    // These are the first and last entries of kZelnaTuningIntegratorModes and must match them
    // letter for letter.
    SetThresholdHidingModes({"Always On", "Automatic Disable"});

    Setting(*m_pResponseLevel, this, kResponseLevel, "Velocity Regulator Response Level", "%", 1, 150, 50);
    Setting(*m_pSystemGain, this, kSystemGain, "System Gain", "Hz", 10, 500, 50);
    // The ids are given by position, so two of them swapped would still compile and bind gains to
    // the wrong parameters. The shared integrator time appears under the name "Integrator Gain"
    // here, which is why GetIntegratorGain returns GetIntegratorTime.
    DefineMainGains({.ids = {kOnlineTuning, kTuningP, kIntegratorGain, kIntegratorMode, kGain,
                             kIGainDisableThreshold, kTuningD, kVelocityLowPass, kTuningKp, kKff, kKffLowPass,
                             kHighErrorOutputOffset, kHighErrorOutputThreshold, kCurrentLowPass},
                     .integratorName = "Integrator Gain",
                     .thresholdName = "I Gain Disable Threshold",
                     .pMax = 10000,
                     .kffLowPassMax = 2500,
                     .thresholdHidden = false,
                     .adaptiveResponses = kZelnaTuningAdaptiveResponses,
                     .integratorModes = kZelnaTuningIntegratorModes,
                     .initialGain = "Medium",
                     .commandCurrentPrecision = 3});
    // Still written through its digit of "Online Tuning (Pr-0.03)", but not offered.
    GetAdaptiveTuningResponse()->SetHidden(true);
    DefineGain(*m_pErrorFilter, kErrorFilter, "Error Filter Bandwidth", 0, 2500, 30, "Hz");
    DefineGain(*m_pPositionLowPass, kPositionLowPass, "Low Pass Filter Bandwidth", 0, 1000, 0, "Hz");
    // The numbers after the name are the lowest, highest and initial value. Both suppression
    // filters thus start at 10000, the top of their range, while their widths start at 10 out of
    // 20.
    DefineGain(*m_pResonantFilter1, kResonantFilter1, "1st Resonant Frequency Suppression Filter", 0, 10000,
               10000, "Hz");
    DefineGain(*m_pResonantFilter2, kResonantFilter2, "2nd Resonant Frequency Suppression Filter", 0, 10000,
               10000, "Hz");
    DefineGain(*m_pResonantWidth1, kResonantWidth1, "1st Resonant Frequency Suppression Filter Width", 1, 20,
               10);
    DefineGain(*m_pResonantWidth2, kResonantWidth2, "2nd Resonant Frequency Suppression Filter Width", 1, 20,
               10);
    DefineGain(*m_pResonantDepth2, kResonantDepth2, "2nd Resonant Frequency Suppression Filter Depth", 0, 100,
               100);
    // Has to follow DefineMainGains, which sets up the "Online Tuning" composite that holds this
    // digit.
    DefineDigit(*m_pOffLineMode, "Off-Line Tuning Mode", kOffLineModes, GetOnlineTuning(), 3, 1);

    Bind(*m_pOvsMode, this, kOvsMode, "OVS Mode");
    // The composite gets its four characters before the digits are defined on it. The mode uses
    // position 3 and the gain position 2, so changing one leaves the other as it was.
    m_pOvsMode->SetValue("0000");
    DefineDigit(*m_pOvsSelection, "On-Line Vibration Suppression Mode", kOvsModes, m_pOvsMode.get(), 3, 0);
    DefineDigit(*m_pOvsGain, "On-Line Vibration Suppression Gain", kOvsGains, m_pOvsMode.get(), 2, 0);

    // The first id of each set, in the order of m_GainSets: index 0 is the 2nd set, 1 the 3rd and
    // 2 the 4th.
    const int32_t firsts[] = {kGainSet2, kGainSet3, kGainSet4};
    for (size_t set = 0; set < m_GainSets.size(); ++set) {
        auto& g = m_GainSets[set];
        const int32_t first = firsts[set];
        // The names are the same in all three sets, so a search by name cannot tell the sets
        // apart; GetGainSet can.
        DefineGain(*g[0], first + kSetOffsets[0], "P", 0, 10000, 60);
        DefineGain(*g[1], first + kSetOffsets[1], "Integrator Gain", 0, 60000, 26);
        // The ids run in another order than the members: the velocity filter, member 2, sits at
        // first + 4, while Kp, member 3, sits at first + 2 and the current filter, member 4, at
        // first + 3.
        DefineGain(*g[2], first + kSetOffsets[2], "Low Pass Filter Bandwidth (VReg)", 0, 10000, 1000, "Hz");
        DefineGain(*g[3], first + kSetOffsets[3], "Kp", 0, 700, 20, "Hz");
        DefineGain(*g[4], first + kSetOffsets[4], "Low Pass Filter Bandwidth (IReg)", 0, 10000, 300, "Hz");
    }

    Bind(*m_pRegulatorConfig, this, kVelocityRegulatorConfig, "Velocity Regulator Configuration");
    // As with the OVS mode, the text is set before the digit at position 3 is defined on it.
    m_pRegulatorConfig->SetValue("0000");
    DefineDigit(*m_pCommandFilter, "Velocity Command Filter on Follower", kZelnaTuningOnOff,
                m_pRegulatorConfig.get(), 3, 0);

    // Two settings live in the drive's own composites; without a drive they are kept in memory.
    ZRCompositeAttribute* auxiliary1 = Composite(GetParent(), "Auxiliary Funcion Selection 1");
    // The names are lookup keys and must match those of the drive's attributes letter for letter,
    // spelling included. A key that finds nothing gives null, and the digit is then treated as if
    // there were no drive.
    ZRCompositeAttribute* auxiliary2 = Composite(GetParent(), "Auxiliary Funcion Selection 2");
    // Both digits use position 1, but in two different composites, so they do not clash.
    DefineDigit(*m_pGainChangeEnable, "Gain Change Enable", kZelnaTuningOnOff, auxiliary1, 1, 0);
    DefineDigit(*m_pGainSwitchingMode, "Mode of Gain Switching", kSwitchingModes, auxiliary2, 1, 0);
    // The unit is a step of .2ms: a value of 10 means 2 ms, and the limit of 10000 means 2 s.
    Setting(*m_pSwitchDelay, this, kGainSwitchDelay, "Delay Time of Gain Switching", ".2ms", 0, 10000, 0);
    Setting(*m_pSwitchLevel, this, kGainSwitchLevel, "Level of Gain Switching", "", 0, 10000, 0);
    Setting(*m_pSwitchHysteresis, this, kGainSwitchHysteresis, "Hysteresis of Gain Switching", "", 0, 10000,
            0);
    Setting(*m_pPositionSwitchTime, this, kPositionGainSwitchTime, "Position Gain Switching Time", ".2ms", 0,
            10000, 0);

    // The composites are listed, not the selections defined on them here: those digits travel
    // inside their composite, so a copy does not carry the same setting twice.
    AddProperty(m_pRegulatorConfig.get());
    // The drive's composites go with the block when it is copied or exported.
    for (ZRCompositeAttribute* composite : {auxiliary1, auxiliary2})
        if (composite)
            AddProperty(composite);
    for (ZRAttribute* a : std::initializer_list<ZRAttribute*>{
             m_pSwitchDelay.get(), m_pSwitchLevel.get(), m_pSwitchHysteresis.get(),
             m_pPositionSwitchTime.get(), m_pResponseLevel.get(), m_pSystemGain.get()})
        AddProperty(a);
    AddMainGainProperties(m_pPositionLowPass.get());
    for (ZRAttribute* a : std::initializer_list<ZRAttribute*>{
             m_pResonantFilter1.get(), m_pResonantFilter2.get(), m_pResonantWidth1.get(),
             m_pResonantWidth2.get(), m_pResonantDepth2.get()})
        AddProperty(a);
    // Adds the sets one after another, 2nd to 4th, each in member order.
    for (auto& set : m_GainSets)
        for (auto& member : set)
            AddProperty(member.get());
    AddProperty(m_pOvsMode.get());
    AddProperty(m_pErrorFilter.get());
    // Comes last, once the attributes are defined. The "11" is the data of the second command.
    AddStatusesAndCommands(*m_pAutotune, *m_pSecond, "11");
}

// The order in the braces must stay that of GainSet, which kSetOffsets and the definitions in Init
// also follow. An index outside 0 to 2 makes at() throw std::out_of_range; -1 does so too, as it
// becomes a huge size_t. The block keeps ownership of the members.
ZelnaTuning::GainSet ZelnaTuning::GetGainSet(int set) const {
    const auto& g = m_GainSets.at(static_cast<size_t>(set));
    return {g[0].get(), g[1].get(), g[2].get(), g[3].get(), g[4].get()};
}

// Takes the index used by GetGainSet, which is the set's number less two: the 4th set is 2.
void ZelnaTuning::CopyMainGains(int set) {
    CopyMainGainsTo(GetGainSet(set));
}

void ZelnaTuning::CopyMainGainsTo2nd() {
    CopyMainGains(0);
}

void ZelnaTuning::CopyMainGainsTo3rd() {
    CopyMainGains(1);
}

void ZelnaTuning::CopyMainGainsTo4th() {
    CopyMainGains(2);
}

// The limit of 3 must follow the size of m_GainSets. Nothing is caught or undone here: if copying
// into the 3rd set threw, the 2nd would keep its new gains and the 4th its old ones.
void ZelnaTuning::CopyMainGainsToAll() {
    for (int set = 0; set < 3; ++set)
        CopyMainGains(set);
}
