#pragma once

#include "kitbase/model/ZRUnits.h"
#include "quorvance/stx/StxConnectedModel.h"

// Acceleration units by the motor type and the displayed units, or the user's label.
class StxAccelUnits : public StxConnectedModel<ZRUnits, ZRUpdate::UnitsChanged> {
public:
    explicit StxAccelUnits(StxDrive* drive) : StxConnectedModel(drive) {}
    ~StxAccelUnits() override;

    std::string GetUnits() override;

protected:
    std::vector<ZRAttribute*> Observed(const StxScaleInputs& in) const override;
};
