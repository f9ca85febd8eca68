#pragma once

#include "quorvance/stx/StxTuning.h"

#include <memory>

class FenwaCommand;

// A Fenwa drive block: the velocity, position and current regulator gains and filters, the
// alternate gain set, the autotuning settings and the live loop signals, with the autotune
// command.
class FenwaTuning : public StxTuning {
public:
    FenwaTuning();
    ~FenwaTuning() override;

    void Init() override;

    // The five main gains into the alternate set, each write going to the drive on line.
    void CopyMainGainsToAlternate();

    ZRUlongAttribute* GetResonantSuppression() const { return m_pResonantSuppression.get(); }
    // The alternate gain set.
    ZRUlongAttribute* GetVRegP() const { return m_pVRegP.get(); }
    ZRUlongAttribute* GetVRegIntegratorTime() const { return m_pVRegIntegratorTime.get(); }
    ZRUlongAttribute* GetVRegLowPass() const { return m_pVRegLowPass.get(); }
    ZRUlongAttribute* GetPRegKp() const { return m_pPRegKp.get(); }
    ZRUlongAttribute* GetIRegLowPass() const { return m_pIRegLowPass.get(); }

    // "TAT" "01": starts autotuning.
    FenwaCommand* GetAutotuneCommand() const { return m_pAutotune.get(); }
    // "ETC" "0B": defined and listed, run by nobody.
    FenwaCommand* GetSecondCommand() const { return m_pSecond.get(); }

private:
    std::unique_ptr<ZRUlongAttribute> m_pResonantSuppression;
    std::unique_ptr<ZRUlongAttribute> m_pVRegP;
    std::unique_ptr<ZRUlongAttribute> m_pVRegIntegratorTime;
    std::unique_ptr<ZRUlongAttribute> m_pVRegLowPass;
    std::unique_ptr<ZRUlongAttribute> m_pPRegKp;
    std::unique_ptr<ZRUlongAttribute> m_pIRegLowPass;
    std::unique_ptr<FenwaCommand> m_pAutotune;
    std::unique_ptr<FenwaCommand> m_pSecond;
};
