#pragma once

#include "kitbase/model/ZRChannelScale.h"
#include "quorvance/stx/StxConnectedModel.h"

// Currents; it follows the motor's continuous current, whose use is the family's.
class StxCurrentScale : public StxConnectedModel<ZRChannelScale, ZRUpdate::ValueChanged> {
public:
    explicit StxCurrentScale(StxDrive* drive) : StxConnectedModel(drive) {}
    ~StxCurrentScale() override;

protected:
    std::vector<ZRAttribute*> Observed(const StxScaleInputs& in) const override;
};
