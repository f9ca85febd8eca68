/*
 * Sets the precision of accelerations to 3 for a linear motor, else 2, and lists the attributes
 * the scale observes.
 */
#include "quorvance/stx/StxAccelScale.h"

using namespace stx::units;

StxAccelScale::~StxAccelScale() = default;

std::vector<ZRAttribute*> StxAccelScale::Observed(const StxScaleInputs& in) const {
    return {in.motorType, in.maximumSpeedLinear, in.maximumSpeedRpm, in.displayedUnits, in.accelerationScale};
}

int StxAccelScale::GetPrecision() {
    return IsLinear(Inputs().motorType) ? 3 : 2;
}
