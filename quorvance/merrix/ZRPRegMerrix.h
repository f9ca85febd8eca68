#pragma once

#include "quorvance/merrix/MerrixTableObject.h"

// The position regulator of a Merrix drive's axis: its gains, tuning set-up, live loop values,
// limits and the tuning and limit services.
class ZRPRegMerrix : public MerrixTableObject {
public:
    ZRPRegMerrix();
    ~ZRPRegMerrix() override;

    void Init() override;

    ZRCommand* GetStartTuning() const;
    ZRCommand* GetStopTuning() const;
};
