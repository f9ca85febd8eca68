/*
 * Names what the velocity scale is counted in; unconnected, or with a motor neither linear nor
 * rotary, the text is empty.
 */
#include "quorvance/stx/StxVelocityUserUnits.h"

using namespace stx::units;

StxVelocityUserUnits::~StxVelocityUserUnits() = default;

std::vector<ZRAttribute*> StxVelocityUserUnits::Observed(const StxScaleInputs& in) const {
    return {in.motorType};
}

std::string StxVelocityUserUnits::GetUnits() {
    if (!IsConnected())
        return {};
    if (IsLinear(Inputs().motorType))
        return "m/s per User Units";
    return IsRotary(Inputs().motorType) ? "RPM per User Units" : "";
}
