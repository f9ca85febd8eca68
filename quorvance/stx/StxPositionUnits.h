/*
 * Declares the position's unit text as a connected model that reports UnitsChanged, where its
 * scale counterpart uses ValueChanged.
 */
#pragma once

#include "kitbase/model/ZRUnits.h"
#include "quorvance/stx/StxConnectedModel.h"

// Counts, or the user's position label.
class StxPositionUnits : public StxConnectedModel<ZRUnits, ZRUpdate::UnitsChanged> {
public:
    explicit StxPositionUnits(StxDrive* drive) : StxConnectedModel(drive) {}
    ~StxPositionUnits() override;

    std::string GetUnits() override;

protected:
    std::vector<ZRAttribute*> Observed(const StxScaleInputs& in) const override;
};
