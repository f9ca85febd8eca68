/*
 * Labels an acceleration per user unit by motor type; the text is empty while not connected or for
 * a motor neither linear nor rotary.
 */
#include "quorvance/stx/StxAccelUserUnits.h"

using namespace stx::units;

StxAccelUserUnits::~StxAccelUserUnits() = default;

std::vector<ZRAttribute*> StxAccelUserUnits::Observed(const StxScaleInputs& in) const {
    return {in.motorType};
}

std::string StxAccelUserUnits::GetUnits() {
    if (!IsConnected())
        return {};
    if (IsLinear(Inputs().motorType))
        return "m/s^2 per User Units";
    return IsRotary(Inputs().motorType) ? "Revs/s^2 per User Units" : "";
}
