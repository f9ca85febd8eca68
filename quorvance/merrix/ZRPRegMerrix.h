#pragma once

#include "quorvance/merrix/MerrixBlock.h"

// The position regulator of a Merrix drive's axis: its gains, tuning set-up, live loop values,
// limits and the tuning and limit services.
class ZRPRegMerrix : public MerrixBlock {
public:
    ZRPRegMerrix();
    ~ZRPRegMerrix() override;

    ZRCommand* GetStartTuning() const;
    ZRCommand* GetStopTuning() const;
};
