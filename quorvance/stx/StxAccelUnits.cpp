/*
 * Chooses the text of the acceleration units, which is empty while not connected or when no case
 * fits.
 */
#include "quorvance/stx/StxAccelUnits.h"

using namespace stx::units;

StxAccelUnits::~StxAccelUnits() = default;

std::vector<ZRAttribute*> StxAccelUnits::Observed(const StxScaleInputs& in) const {
    return {in.displayedUnits, in.motorType, in.accelerationLabel};
}

std::string StxAccelUnits::GetUnits() {
    if (!IsConnected())
        return {};
    const StxScaleInputs& in = Inputs();
    switch (const int32_t units = Units()) {
    case kMetric:
    case kEnglish:
        // Metric and English differ for a linear motor alone; a rotary one shows Revs/s^2 in both.
        if (IsLinear(in.motorType))
            return units == kMetric ? "m/s^2" : "in/s^2";
        return IsRotary(in.motorType) ? "Revs/s^2" : "";
    case kUser:
        return Text(in.accelerationLabel);
    default:
        return {};
    }
}
