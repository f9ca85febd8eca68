#pragma once

#include "quorvance/selftest/ZRTestQuorvance.h"

class FenwaDrive;

// A new off-line Fenwa drive reports as the drive on line does after its factory settings.
class ZRTestFenwaVerifyDefaults : public ZRTestQuorvance {
public:
    ZRTestFenwaVerifyDefaults() : ZRTestQuorvance("Fenwa Verify Defaults") {}
    bool Init(std::ostream& log) override;
    bool Run(std::ostream& log) override;

private:
    ZRNodeMgr* m_pOnLine = nullptr;
    FenwaDrive* m_pDrive = nullptr;
};
