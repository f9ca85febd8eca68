/*
 * Gives the factor between displayed and internal accelerations, by unit system and motor type;
 * without a connection, or in another system, it stays 1.
 */
#include "quorvance/zelna/ZelnaAccelScale.h"

using namespace stx::units;

ZelnaAccelScale::~ZelnaAccelScale() = default;

bool ZelnaAccelScale::GetScaleFactor(double& factor) {
    factor = 1.0;
    if (!IsConnected())
        return true;
    const StxScaleInputs& in = Inputs();
    const bool rotary = IsRotary(in.motorType);
    const bool linear = IsLinear(in.motorType);
    switch (Units()) {
    case kMetric:
        // One m/s^2 is 1000 mm/s^2, and one revolution per second squared is 100 hundredths.
        return Checked(linear ? 1.0 / 0.001 : rotary ? 1.0 / 0.01 : 1.0, factor);
    case kEnglish:
        // One inch is 25.4 mm, hence 1 / 0.03937.
        return Checked(linear ? 1.0 / 0.03937007874015748 : rotary ? 100.0 : 1.0, factor);
    case kUser: {
        // The user's factor is divided in single precision, as for velocities; 0 gives no factor.
        const float perUser = 1.0f / static_cast<float>(Number(in.accelerationScale, 1.0));
        return Checked(1.0 / static_cast<double>(perUser), factor);
    }
    default:
        return true;
    }
}
