#pragma once

#include "kitbase/model/ZRUnits.h"
#include "quorvance/stx/StxConnectedModel.h"

// The units of the drive's "Velocity Scale": by the motor type alone.
class StxVelocityUserUnits : public StxConnectedModel<ZRUnits, ZRUpdate::UnitsChanged> {
public:
    explicit StxVelocityUserUnits(StxDrive* drive) : StxConnectedModel(drive) {}
    ~StxVelocityUserUnits() override;

    std::string GetUnits() override;

protected:
    std::vector<ZRAttribute*> Observed(const StxScaleInputs& in) const override;
};
