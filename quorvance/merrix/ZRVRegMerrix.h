#pragma once

#include "quorvance/merrix/MerrixBlock.h"

// The velocity regulator of a Merrix drive's axis: its gains and limits, tuning and autotune set-up,
// live loop values and the tuning and autotune services.
class ZRVRegMerrix : public MerrixBlock {
public:
    ZRVRegMerrix();
    ~ZRVRegMerrix() override;

    ZRCommand* GetStartTuning() const;
    ZRCommand* GetStopTuning() const;
};
