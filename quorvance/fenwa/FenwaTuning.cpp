#include "quorvance/fenwa/FenwaTuning.h"

#include "kitbase/model/ZRCompositeAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "quorvance/fenwa/FenwaBlockSetup.h"
#include "quorvance/fenwa/FenwaCommand.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaIds.h"

#include <initializer_list>

using namespace fenwa;
using namespace fenwa::attr;

namespace {

constexpr const char* kFenwaTuningAdaptiveResponses[] = {"Off", "1 (Slowest)", "2", "3",
                                                         "4",   "5",           "6", "7 (Fastest)"};
constexpr const char* kFenwaTuningIntegratorModes[] = {"Always On", "High Current Disable",
                                                       "Velocity Command Disable", "Position Error Disable"};

} // namespace

FenwaTuning::FenwaTuning() : StxTuning(kTuningType, kObjectVersion) {
    ZRDevice*& d = GetDevice();
    for (auto* p : {&m_pResonantSuppression, &m_pVRegP, &m_pVRegIntegratorTime, &m_pVRegLowPass, &m_pPRegKp,
                    &m_pIRegLowPass})
        *p = std::make_unique<ZRUlongAttribute>(d, 4);
    m_pAutotune = std::make_unique<FenwaCommand>(d);
    m_pSecond = std::make_unique<FenwaCommand>(d);
}

FenwaTuning::~FenwaTuning() = default;

void FenwaTuning::Init() {
    ZRObject::Init();
    InitBlock(*this, kTuningType, "Tuning");
    DefineMainGains({.onlineTuning = kOnlineTuning,
                     .p = kTuningP,
                     .integrator = kIntegratorTime,
                     .integratorMode = kIntegratorMode,
                     .gain = kGain,
                     .threshold = kIntegratorHoldThreshold,
                     .d = kTuningD,
                     .velocityLowPass = kVelocityLowPass,
                     .kp = kTuningKp,
                     .kff = kKff,
                     .kffLowPass = kKffLowPass,
                     .highErrorOffset = kHighErrorOutputOffset,
                     .highErrorThreshold = kHighErrorOutputThreshold,
                     .currentLowPass = kCurrentLowPass,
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

    m_pAutotune->SetObject(this);
    m_pAutotune->SetCommand("TAT", "01", 1);
    m_pSecond->SetObject(this);
    m_pSecond->SetCommand("ETC", "0B", 1);

    for (ZRAttribute* a : std::initializer_list<ZRAttribute*>{GetOnlineTuning(),
                                                              GetIntegratorMode(),
                                                              GetIntegratorHoldThreshold(),
                                                              GetVelocityLowPass(),
                                                              GetKff(),
                                                              GetKffLowPass(),
                                                              GetP(),
                                                              GetIntegratorTime(),
                                                              GetD(),
                                                              GetKp(),
                                                              GetHighErrorOutputOffset(),
                                                              GetHighErrorOutputThreshold(),
                                                              GetCurrentLowPass(),
                                                              GetGain(),
                                                              m_pResonantSuppression.get(),
                                                              m_pVRegP.get(),
                                                              m_pVRegIntegratorTime.get(),
                                                              m_pVRegLowPass.get(),
                                                              m_pPRegKp.get(),
                                                              m_pIRegLowPass.get()})
        AddProperty(a);
    for (ZRAttribute* a : std::initializer_list<ZRAttribute*>{
             GetFeedbackVelocity(), GetVelocityError(), GetCommandVelocity(), GetFollowerPosition(),
             GetPositionError(), GetMasterPosition(), GetCommandCurrent(), GetUPhaseCurrent(),
             GetVPhaseCurrent(), GetWPhaseCurrent()})
        AddStatus(a);
    AddCommand(m_pAutotune.get());
    AddCommand(m_pSecond.get());
}

void FenwaTuning::RequestResetPrompt() {
    if (auto* drive = dynamic_cast<FenwaDrive*>(GetParent()))
        drive->RequestResetPrompt();
}

StxTuning::LoopModels FenwaTuning::GetLoopModels() {
    return {ModelsOf(this, Model::Velocity), ModelsOf(this, Model::Position),
            ModelsOf(this, Model::Current).scale};
}

void FenwaTuning::CopyMainGainsToAlternate() {
    CopyByDisplayValue({{GetP(), m_pVRegP.get()},
                        {GetIntegratorTime(), m_pVRegIntegratorTime.get()},
                        {GetVelocityLowPass(), m_pVRegLowPass.get()},
                        {GetKp(), m_pPRegKp.get()},
                        {GetCurrentLowPass(), m_pIRegLowPass.get()}});
}
