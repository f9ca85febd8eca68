/*
 * Supplies the precision and factor for positions, both chosen by whether user units are selected.
 */
#include "quorvance/stx/StxPositionScale.h"

using namespace stx::units;

StxPositionScale::~StxPositionScale() = default;

std::vector<ZRAttribute*> StxPositionScale::Observed(const StxScaleInputs& in) const {
    return {in.positionScale, in.displayedUnits};
}

int StxPositionScale::GetPrecision() {
    return Units() == kUser ? 2 : 0;
}

bool StxPositionScale::GetScaleFactor(double& factor) {
    factor = 1.0;
    // Otherwise the factor stays 1.0, and the call still returns true.
    if (IsConnected() && Units() == kUser)
        Checked(Number(Inputs().positionScale, 1.0), factor);
    return true;
}
