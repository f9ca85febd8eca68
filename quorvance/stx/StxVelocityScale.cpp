/*
 * Scales velocities for display: the factor is internal units per shown unit, the inverse of the
 * products given with LinearFactors.
 */
#include "quorvance/stx/StxVelocityScale.h"

using namespace stx::units;

StxVelocityScale::~StxVelocityScale() = default;

std::vector<ZRAttribute*> StxVelocityScale::Observed(const StxScaleInputs& in) const {
    return {in.motorType, in.displayedUnits, in.velocityScale};
}

int StxVelocityScale::GetPrecision() {
    if (Units() == kUser)
        return 2;
    return IsLinear(Inputs().motorType) ? 3 : 0;
}

// Metric with a linear motor gives 1000, so 1500 mm/s shows as 1.5; a rotary motor with a user
// scale of 500 gives about 500, so 1000 RPM shows as 2. Unconnected, or with other units, the
// factor stays 1.0 and the call succeeds.
bool StxVelocityScale::GetScaleFactor(double& factor) {
    factor = 1.0;
    if (!IsConnected())
        return true;
    const bool linear = IsLinear(Inputs().motorType);
    switch (Units()) {
    case kMetric:
        return Checked(linear ? 1.0 / 0.001 : 1.0, factor);
    case kEnglish:
        return Checked(linear ? 1.0 / m_Linear.inchesPerMillimetre : 1.0, factor);
    case kUser: {
        // The user's factor is divided in single precision, as the drive's tools do.
        const float perUser = 1.0f / static_cast<float>(Number(Inputs().velocityScale, 1.0));
        const double inverse = static_cast<double>(perUser);
        return Checked(1.0 / (linear ? inverse * m_Linear.userPerInternal : inverse), factor);
    }
    default:
        return true;
    }
}
