/*
 * Picks the text shown as the position unit from the connection state and the selected units.
 */
#include "quorvance/stx/StxPositionUnits.h"

using namespace stx::units;

StxPositionUnits::~StxPositionUnits() = default;

std::vector<ZRAttribute*> StxPositionUnits::Observed(const StxScaleInputs& in) const {
    return {in.positionLabel, in.displayedUnits};
}

std::string StxPositionUnits::GetUnits() {
    // Unconnected, the text is empty rather than "Counts".
    if (!IsConnected())
        return {};
    return Units() == kUser ? Text(Inputs().positionLabel) : "Counts";
}
