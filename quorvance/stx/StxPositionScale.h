/*
 * Declares a channel scale built on the connected model, which supplies the connection state and
 * inputs, while this class adds the precision, factor and observed attributes.
 */
#pragma once

#include "kitbase/model/ZRChannelScale.h"
#include "quorvance/stx/StxConnectedModel.h"

// Positions: counts, or the user's units through "Position Scale".
class StxPositionScale : public StxConnectedModel<ZRChannelScale, ZRUpdate::ValueChanged> {
public:
    explicit StxPositionScale(StxDrive* drive) : StxConnectedModel(drive) {}
    ~StxPositionScale() override;

    int GetPrecision() override;
    bool GetScaleFactor(double& factor) override;

protected:
    std::vector<ZRAttribute*> Observed(const StxScaleInputs& in) const override;
};
