#pragma once

#include "quorvance/shell/ZRTestQuorvance.h"

class ZRObject;

// A new off-line Merrix drive reports as the drive on line does after a reset to its factory
// settings.
class ZRTestMerrixVerifyDefaults : public ZRTestQuorvance {
public:
    ZRTestMerrixVerifyDefaults() : ZRTestQuorvance("Merrix Verify Defaults") {}
    bool Init(std::ostream& log) override;
    bool Run(std::ostream& log) override;

private:
    ZRNodeMgr* m_pOnLine = nullptr;
    ZRObject* m_pDrive = nullptr;
};
