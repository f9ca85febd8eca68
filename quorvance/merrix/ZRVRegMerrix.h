#pragma once

#include "quorvance/merrix/MerrixTableObject.h"

// The velocity regulator of a Merrix drive's axis: its gains and limits, tuning and autotune set-up,
// live loop values and the tuning and autotune services.
class ZRVRegMerrix : public MerrixTableObject {
public:
    ZRVRegMerrix();
    ~ZRVRegMerrix() override;

    void Init() override;

    ZRCommand* GetStartTuning() const;
    ZRCommand* GetStopTuning() const;
};
