#pragma once

#include "quorvance/shell/ZRTestQuorvance.h"

class ZRObject;

// A new off-line Tarvik drive reports as the drive on line does after a reset to its factory
// settings.
class ZRTestTarvikVerifyDefaults : public ZRTestQuorvance {
public:
    ZRTestTarvikVerifyDefaults() : ZRTestQuorvance("Tarvik Verify Defaults") {}
    bool Init(std::ostream& log) override;
    bool Run(std::ostream& log) override;

private:
    ZRNodeMgr* m_pOnLine = nullptr;
    ZRObject* m_pDrive = nullptr;
};
