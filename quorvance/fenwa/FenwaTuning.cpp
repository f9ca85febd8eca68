/*
 * Fills the shared tuning block with this family's limits, choices and extra gains. The base class
 * defines and lists the main gains from one setup structure, while this class owns the resonance
 * filter, the five alternate gains and the two commands. Init defines them before listing them,
 * and the copy method later carries main gains into the alternate set.
 */
#include "quorvance/fenwa/FenwaTuning.h"

#include "kitbase/model/ZRCompositeAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "quorvance/fenwa/FenwaBlockSetup.h"
#include "quorvance/fenwa/FenwaCommand.h"
#include "quorvance/fenwa/FenwaIds.h"

#include <initializer_list>

using namespace fenwa;
using namespace fenwa::attr;

namespace {

// The position in the list is the index of the choice, so "Off" is 0 and "7 (Fastest)" is 7;
// inserting a text in the middle would shift the meaning of those after it.
constexpr const char* kFenwaTuningAdaptiveResponses[] = {"Off", "1 (Slowest)", "2", "3",
                                                         "4",   "5",           "6", "7 (Fastest)"};
constexpr const char* kFenwaTuningIntegratorModes[] = {"Always On", "High Current Disable",
                                                       "Velocity Command Disable", "Position Error Disable"};

} // namespace

FenwaTuning::FenwaTuning() : StxTuning(kTuningType, kObjectVersion) {
    ZRDevice*& d = GetDevice();
    // The loop runs over the addresses of the members, because a unique_ptr cannot be copied into
    // the list.
    for (auto* p : {&m_pResonantSuppression, &m_pVRegP, &m_pVRegIntegratorTime, &m_pVRegLowPass, &m_pPRegKp,
                    &m_pIRegLowPass})
        *p = std::make_unique<ZRUlongAttribute>(d, 4);
    m_pAutotune = std::make_unique<FenwaCommand>(d);
    m_pSecond = std::make_unique<FenwaCommand>(d);
}

FenwaTuning::~FenwaTuning() = default;

// The base step called here is ZRObject's own; the parts of StxTuning are set up by the calls to
// its helper methods further down.
void FenwaTuning::Init() {
    ZRObject::Init();
    InitBlock(*this, kTuningType, "Tuning");
    // The ids are given by position, so their order must follow the base structure; two swapped
    // ids would still compile and tie a gain to the wrong parameter.
    DefineMainGains({.ids = {kOnlineTuning, kTuningP, kIntegratorTime, kIntegratorMode, kGain,
                             kIntegratorHoldThreshold, kTuningD, kVelocityLowPass, kTuningKp, kKff,
                             kKffLowPass, kHighErrorOutputOffset, kHighErrorOutputThreshold, kCurrentLowPass},
                     .integratorName = "Integrator Time",
                     .thresholdName = "Integrator Hold Threshold",
                     .pMax = 500,
                     .kffLowPassMax = 800,
                     .thresholdHidden = true,
                     .adaptiveResponses = kFenwaTuningAdaptiveResponses,
                     .integratorModes = kFenwaTuningIntegratorModes,
                     .initialGain = "High",
                     .commandCurrentPrecision = 2});
    DefineGain(*m_pResonantSuppression, kResonantSuppression, "Resonant Frequency Suppression", 0, 10000,
               10000, "Hz");
    DefineGain(*m_pVRegP, kVRegP, "VReg P Gain", 0, 1000, 60);
    DefineGain(*m_pVRegIntegratorTime, kVRegIntegratorTime, "VReg Integrator Time", 0, 60000, 26);
    DefineGain(*m_pVRegLowPass, kVRegLowPass, "VReg Low Pass Bandwidth", 0, 10000, 1000, "Hz");
    DefineGain(*m_pPRegKp, kPRegKp, "PReg Kp Gain", 0, 700, 20, "Hz");
    DefineGain(*m_pIRegLowPass, kIRegLowPass, "IReg Low Pass Bandwidth", 0, 10000, 300, "Hz");

    // The main gains are listed first, then the resonance filter and the alternate gains, each of
    // which has been defined by now.
    AddMainGainProperties();
    for (ZRAttribute* a : std::initializer_list<ZRAttribute*>{
             m_pResonantSuppression.get(), m_pVRegP.get(), m_pVRegIntegratorTime.get(), m_pVRegLowPass.get(),
             m_pPRegKp.get(), m_pIRegLowPass.get()})
        AddProperty(a);
    AddStatusesAndCommands(*m_pAutotune, *m_pSecond, "0B");
}

// The targets are given by position: P gain, integrator time, velocity low pass, position Kp and
// current low pass. They share one type, so the compiler would not notice a swap. Main settings
// such as the D gain and the integrator mode have no target here.
void FenwaTuning::CopyMainGainsToAlternate() {
    CopyMainGainsTo({m_pVRegP.get(), m_pVRegIntegratorTime.get(), m_pVRegLowPass.get(), m_pPRegKp.get(),
                     m_pIRegLowPass.get()});
}
