#pragma once

#include "kitbase/model/ZRBlockSetup.h"
#include "kitbase/model/ZRObject.h"
#include "platform/core/Observer.h"

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

class StxCommand;
class ZRCompositeAttribute;
class ZRIndexSelection;
class ZRLongAttribute;
class ZRUlongAttribute;

// The tuning block both STX families share: the main velocity, position and current regulator
// gains, the autotuning digits and the live loop signals. It watches its own "Integrator Mode"
// (which decides how the threshold is shown) and "Gain" (which needs a drive reset to take effect).
// The family adds its alternate gain sets, its further settings, its lists and its commands.
class StxTuning : public ZRObject, public platform::core::Observer {
public:
    // An alternate gain set, in the order a copy of the main gains writes it.
    struct GainSet {
        ZRUlongAttribute* p;
        ZRUlongAttribute* integratorGain;
        ZRUlongAttribute* velocityLowPass; // the velocity regulator's
        ZRUlongAttribute* kp;
        ZRUlongAttribute* currentLowPass; // the current regulator's
    };

    // Stops watching its attributes before they go.
    ~StxTuning() override;

    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;

    ZRCompositeAttribute* GetOnlineTuning() const { return m_pOnlineTuning.get(); }
    ZRIndexSelection* GetAdaptiveTuningResponse() const { return m_pAdaptiveResponse.get(); }
    ZRUlongAttribute* GetP() const { return m_pP.get(); }
    // "Integrator Time" of a Fenwa drive, "Integrator Gain" of a Zelna one.
    ZRUlongAttribute* GetIntegratorTime() const { return m_pIntegratorTime.get(); }
    ZRIndexSelection* GetIntegratorMode() const { return m_pIntegratorMode.get(); }
    ZRIndexSelection* GetGain() const { return m_pGain.get(); }
    // "Integrator Hold Threshold" of a Fenwa drive, "I Gain Disable Threshold" of a Zelna one.
    ZRUlongAttribute* GetIntegratorHoldThreshold() const { return m_pHoldThreshold.get(); }
    ZRUlongAttribute* GetD() const { return m_pD.get(); }
    ZRUlongAttribute* GetVelocityLowPass() const { return m_pVelocityLowPass.get(); }
    ZRUlongAttribute* GetKp() const { return m_pKp.get(); }
    ZRUlongAttribute* GetKff() const { return m_pKff.get(); }
    ZRUlongAttribute* GetKffLowPass() const { return m_pKffLowPass.get(); }
    ZRUlongAttribute* GetHighErrorOutputOffset() const { return m_pHighErrorOffset.get(); }
    ZRUlongAttribute* GetHighErrorOutputThreshold() const { return m_pHighErrorThreshold.get(); }
    ZRUlongAttribute* GetCurrentLowPass() const { return m_pCurrentLowPass.get(); }
    ZRUlongAttribute* GetAutotuningSpeed() const { return m_pAutotuningSpeed.get(); }
    // Live loop values.
    ZRLongAttribute* GetCommandVelocity() const { return m_pCommandVelocity.get(); }
    ZRLongAttribute* GetFeedbackVelocity() const { return m_pFeedbackVelocity.get(); }
    ZRLongAttribute* GetVelocityError() const { return m_pVelocityError.get(); }
    ZRLongAttribute* GetMasterPosition() const { return m_pMasterPosition.get(); }
    ZRLongAttribute* GetFollowerPosition() const { return m_pFollowerPosition.get(); }
    ZRLongAttribute* GetPositionError() const { return m_pPositionError.get(); }
    ZRLongAttribute* GetCommandCurrent() const { return m_pCommandCurrent.get(); }
    ZRLongAttribute* GetUPhaseCurrent() const { return m_pUPhaseCurrent.get(); }
    ZRLongAttribute* GetVPhaseCurrent() const { return m_pVPhaseCurrent.get(); }
    ZRLongAttribute* GetWPhaseCurrent() const { return m_pWPhaseCurrent.get(); }
    ZRLongAttribute* GetFeedbackCurrent() const { return m_pFeedbackCurrent.get(); }
    ZRLongAttribute* GetMotorFeedbackPosition() const { return m_pMotorFeedbackPosition.get(); }

protected:
    // What tells the two families' main gains apart: parameter ids, names, ranges and options.
    struct Spec {
        struct Ids {
            int32_t onlineTuning, p, integrator, integratorMode, gain, threshold, d, velocityLowPass, kp, kff,
                kffLowPass, highErrorOffset, highErrorThreshold, currentLowPass;
        } ids;
        const char* integratorName;
        const char* thresholdName;
        double pMax;
        double kffLowPassMax;
        bool thresholdHidden;
        std::span<const char* const> adaptiveResponses;
        std::span<const char* const> integratorModes;
        const char* initialGain;
        int commandCurrentPrecision;
    };

    StxTuning(int32_t type, uint32_t version);

    // After ZRObject::Init and the block's type, version and name: defines the shared members.
    void DefineMainGains(const Spec& spec);
    // A selection that is one digit of the composite (its option value), refreshed with it; a
    // selection without the composite keeps its value in memory.
    void DefineDigit(ZRIndexSelection& selection, const char* name, std::span<const char* const> texts,
                     ZRCompositeAttribute* composite, short position, int initial);
    // The integrator modes that hide the threshold; "Always On" when not set.
    void SetThresholdHidingModes(std::initializer_list<const char*> modes);
    // A gain or filter: bound, ranged on the shown value, its initial value set.
    void DefineGain(ZRUlongAttribute& attribute, int32_t id, const std::string& name, double lo, double hi,
                    uint32_t initial, const char* units = nullptr);
    // The main gains as properties, in the order both families list them; the family's own attribute,
    // when it gives one, follows "Kp".
    void AddMainGainProperties(ZRAttribute* afterKp = nullptr);
    // The live loop values as statuses, then the autotune command ("TAT" "01") and the second
    // command ("ETC" with the family's data), both defined and listed.
    void AddStatusesAndCommands(StxCommand& autotune, StxCommand& second, const char* secondData);
    // Each member of the set from its main gain's display value, in order, each write going to the
    // drive on line; a refused write leaves that member as it was and the others still go.
    void CopyMainGainsTo(const GainSet& set);

private:
    // Asks the drive for a reset: a new gain takes effect only then.
    void RequestResetPrompt();
    // The drive's velocity, position and current models; none without a drive.
    struct LoopModels {
        block::ScaleUnits velocity;
        block::ScaleUnits position;
        ZRScale* currentScale = nullptr;
    };
    LoopModels GetLoopModels();
    // Shows the threshold in the units the integrator mode works in.
    void FollowIntegratorMode();

    std::unique_ptr<ZRIndexSelection> m_pAdaptiveResponse;
    std::unique_ptr<ZRCompositeAttribute> m_pOnlineTuning;
    std::unique_ptr<ZRUlongAttribute> m_pP;
    std::unique_ptr<ZRUlongAttribute> m_pIntegratorTime;
    std::unique_ptr<ZRIndexSelection> m_pIntegratorMode;
    std::unique_ptr<ZRIndexSelection> m_pGain;
    std::unique_ptr<ZRUlongAttribute> m_pHoldThreshold;
    std::unique_ptr<ZRUlongAttribute> m_pD;
    std::unique_ptr<ZRUlongAttribute> m_pVelocityLowPass;
    std::unique_ptr<ZRUlongAttribute> m_pKp;
    std::unique_ptr<ZRUlongAttribute> m_pKff;
    std::unique_ptr<ZRUlongAttribute> m_pKffLowPass;
    std::unique_ptr<ZRUlongAttribute> m_pHighErrorOffset;
    std::unique_ptr<ZRUlongAttribute> m_pHighErrorThreshold;
    std::unique_ptr<ZRUlongAttribute> m_pCurrentLowPass;
    std::unique_ptr<ZRUlongAttribute> m_pAutotuningSpeed;
    std::unique_ptr<ZRLongAttribute> m_pCommandVelocity;
    std::unique_ptr<ZRLongAttribute> m_pFeedbackVelocity;
    std::unique_ptr<ZRLongAttribute> m_pVelocityError;
    std::unique_ptr<ZRLongAttribute> m_pMasterPosition;
    std::unique_ptr<ZRLongAttribute> m_pFollowerPosition;
    std::unique_ptr<ZRLongAttribute> m_pPositionError;
    std::unique_ptr<ZRLongAttribute> m_pCommandCurrent;
    std::unique_ptr<ZRLongAttribute> m_pUPhaseCurrent;
    std::unique_ptr<ZRLongAttribute> m_pVPhaseCurrent;
    std::unique_ptr<ZRLongAttribute> m_pWPhaseCurrent;
    std::unique_ptr<ZRLongAttribute> m_pFeedbackCurrent;
    std::unique_ptr<ZRLongAttribute> m_pMotorFeedbackPosition;
    std::vector<std::string> m_HidingModes{"Always On"};
};
