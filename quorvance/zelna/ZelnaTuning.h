#pragma once

#include "quorvance/stx/StxTuning.h"

#include <array>
#include <memory>

class ZelnaCommand;

// The tuning block of a Zelna drive: the main gains, three alternate gain sets, gain switching, two
// resonant-frequency filters, on-line vibration suppression and the off-line tuning mode, with the
// autotune command. Two of its settings are characters of the drive's auxiliary function composites.
class ZelnaTuning : public StxTuning {
public:
    ZelnaTuning();
    ~ZelnaTuning() override;

    void Init() override;

    // The five main gains into the 2nd, 3rd or 4th set, or into all three (2nd first); each write
    // goes to the drive on line.
    void CopyMainGainsTo2nd();
    void CopyMainGainsTo3rd();
    void CopyMainGainsTo4th();
    void CopyMainGainsToAll();

    ZRUlongAttribute* GetIntegratorGain() const { return GetIntegratorTime(); }
    ZRUlongAttribute* GetIGainDisableThreshold() const { return GetIntegratorHoldThreshold(); }
    ZRUlongAttribute* GetResponseLevel() const { return m_pResponseLevel.get(); }
    ZRUlongAttribute* GetSystemGain() const { return m_pSystemGain.get(); }
    ZRUlongAttribute* GetErrorFilter() const { return m_pErrorFilter.get(); }
    ZRUlongAttribute* GetPositionLowPass() const { return m_pPositionLowPass.get(); }
    ZRUlongAttribute* GetResonantFilter1() const { return m_pResonantFilter1.get(); }
    ZRUlongAttribute* GetResonantFilter2() const { return m_pResonantFilter2.get(); }
    ZRUlongAttribute* GetResonantWidth1() const { return m_pResonantWidth1.get(); }
    ZRUlongAttribute* GetResonantWidth2() const { return m_pResonantWidth2.get(); }
    ZRUlongAttribute* GetResonantDepth2() const { return m_pResonantDepth2.get(); }
    ZRIndexSelection* GetOffLineTuningMode() const { return m_pOffLineMode.get(); }
    ZRCompositeAttribute* GetOvsMode() const { return m_pOvsMode.get(); }
    ZRIndexSelection* GetOvsModeSelection() const { return m_pOvsSelection.get(); }
    ZRIndexSelection* GetOvsGain() const { return m_pOvsGain.get(); }
    ZRCompositeAttribute* GetVelocityRegulatorConfig() const { return m_pRegulatorConfig.get(); }
    ZRIndexSelection* GetVelocityCommandFilter() const { return m_pCommandFilter.get(); }
    ZRIndexSelection* GetGainChangeEnable() const { return m_pGainChangeEnable.get(); }
    ZRIndexSelection* GetGainSwitchingMode() const { return m_pGainSwitchingMode.get(); }
    ZRUlongAttribute* GetGainSwitchDelay() const { return m_pSwitchDelay.get(); }
    ZRUlongAttribute* GetGainSwitchLevel() const { return m_pSwitchLevel.get(); }
    ZRUlongAttribute* GetGainSwitchHysteresis() const { return m_pSwitchHysteresis.get(); }
    ZRUlongAttribute* GetPositionGainSwitchTime() const { return m_pPositionSwitchTime.get(); }
    // 0 is the 2nd set, 1 the 3rd, 2 the 4th.
    GainSet GetGainSet(int set) const;

    // "TAT" "01": starts autotuning.
    ZelnaCommand* GetAutotuneCommand() const { return m_pAutotune.get(); }
    // "ETC" "11": defined and listed, run by nobody.
    ZelnaCommand* GetSecondCommand() const { return m_pSecond.get(); }

private:
    void CopyMainGains(int set);

    std::unique_ptr<ZRIndexSelection> m_pGainChangeEnable;
    std::unique_ptr<ZRIndexSelection> m_pGainSwitchingMode;
    std::unique_ptr<ZRUlongAttribute> m_pSwitchDelay;
    std::unique_ptr<ZRUlongAttribute> m_pSwitchLevel;
    std::unique_ptr<ZRUlongAttribute> m_pSwitchHysteresis;
    std::unique_ptr<ZRUlongAttribute> m_pPositionSwitchTime;
    std::unique_ptr<ZRUlongAttribute> m_pErrorFilter;
    std::unique_ptr<ZRCompositeAttribute> m_pRegulatorConfig;
    std::unique_ptr<ZRIndexSelection> m_pCommandFilter;
    std::unique_ptr<ZRUlongAttribute> m_pResponseLevel;
    std::unique_ptr<ZRUlongAttribute> m_pSystemGain;
    std::unique_ptr<ZRIndexSelection> m_pOffLineMode;
    std::unique_ptr<ZRCompositeAttribute> m_pOvsMode;
    std::unique_ptr<ZRIndexSelection> m_pOvsSelection;
    std::unique_ptr<ZRIndexSelection> m_pOvsGain;
    std::unique_ptr<ZRUlongAttribute> m_pPositionLowPass;
    std::unique_ptr<ZRUlongAttribute> m_pResonantFilter1;
    std::unique_ptr<ZRUlongAttribute> m_pResonantFilter2;
    std::unique_ptr<ZRUlongAttribute> m_pResonantWidth1;
    std::unique_ptr<ZRUlongAttribute> m_pResonantWidth2;
    std::unique_ptr<ZRUlongAttribute> m_pResonantDepth2;
    // The 2nd, 3rd and 4th sets, five members each.
    std::array<std::array<std::unique_ptr<ZRUlongAttribute>, 5>, 3> m_GainSets;
    std::unique_ptr<ZelnaCommand> m_pAutotune;
    std::unique_ptr<ZelnaCommand> m_pSecond;
};
