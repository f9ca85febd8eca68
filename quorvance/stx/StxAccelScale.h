#pragma once

#include "kitbase/model/ZRChannelScale.h"
#include "quorvance/stx/StxConnectedModel.h"

// Accelerations shown in the displayed units; each family states its factor.
class StxAccelScale : public StxConnectedModel<ZRChannelScale, ZRUpdate::ValueChanged> {
public:
    explicit StxAccelScale(StxDrive* drive) : StxConnectedModel(drive) {}
    ~StxAccelScale() override;

    int GetPrecision() override;

protected:
    std::vector<ZRAttribute*> Observed(const StxScaleInputs& in) const override;
};
