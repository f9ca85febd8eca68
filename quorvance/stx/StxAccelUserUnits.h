#pragma once

#include "kitbase/model/ZRUnits.h"
#include "quorvance/stx/StxConnectedModel.h"

// The units of the drive's "Acceleration Scale": by the motor type alone.
class StxAccelUserUnits : public StxConnectedModel<ZRUnits, ZRUpdate::UnitsChanged> {
public:
    explicit StxAccelUserUnits(StxDrive* drive) : StxConnectedModel(drive) {}
    ~StxAccelUserUnits() override;

    std::string GetUnits() override;

protected:
    std::vector<ZRAttribute*> Observed(const StxScaleInputs& in) const override;
};
