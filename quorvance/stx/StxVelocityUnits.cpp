/*
 * Names the unit that goes with a shown velocity; unconnected, the text is empty.
 */
#include "quorvance/stx/StxVelocityUnits.h"

using namespace stx::units;

StxVelocityUnits::~StxVelocityUnits() = default;

std::vector<ZRAttribute*> StxVelocityUnits::Observed(const StxScaleInputs& in) const {
    return {in.displayedUnits, in.motorType, in.velocityLabel};
}

std::string StxVelocityUnits::GetUnits() {
    if (!IsConnected())
        return {};
    const StxScaleInputs& in = Inputs();
    // Metric and English part only for linear motors: a rotary one reads RPM in both, and a motor
    // that is neither gets no unit.
    switch (const int32_t units = Units()) {
    case kMetric:
    case kEnglish:
        if (IsLinear(in.motorType))
            return units == kMetric ? "m/s" : "in/s";
        return IsRotary(in.motorType) ? "RPM" : "";
    case kUser:
        return Text(in.velocityLabel);
    default:
        return {};
    }
}
