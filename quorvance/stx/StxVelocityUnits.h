#pragma once

#include "kitbase/model/ZRUnits.h"
#include "quorvance/stx/StxConnectedModel.h"

// Velocity units by the motor type and the displayed units, or the user's label.
class StxVelocityUnits : public StxConnectedModel<ZRUnits, ZRUpdate::UnitsChanged> {
public:
    explicit StxVelocityUnits(StxDrive* drive) : StxConnectedModel(drive) {}
    ~StxVelocityUnits() override;

    std::string GetUnits() override;

protected:
    std::vector<ZRAttribute*> Observed(const StxScaleInputs& in) const override;
};
