/*
 * Computes the factor between a Fenwa drive's internal accelerations and the shown ones from motor
 * type, maximum speed and displayed units. The factor stays 1.0 while disconnected, and outside
 * user units for a motor that is neither rotary nor linear.
 */
#include "quorvance/fenwa/FenwaAccelScale.h"

using namespace stx::units;

FenwaAccelScale::~FenwaAccelScale() = default;

bool FenwaAccelScale::GetScaleFactor(double& factor) {
    factor = 1.0;
    if (!IsConnected())
        return true;
    const StxScaleInputs& in = Inputs();
    const bool rotary = IsRotary(in.motorType);
    const bool linear = IsLinear(in.motorType);
    // A maximum speed of 0 gives no factor ("Scaling Error"), never a division by 0.
    const double rpm = Number(in.maximumSpeedRpm);
    const double metersPerSecond = Number(in.maximumSpeedLinear);
    const double user = Number(in.accelerationScale, 1.0);
    switch (Units()) {
    case kMetric:
        if (rotary)
            return Checked(60.0 / rpm, factor);
        return linear ? Checked(1.0 / metersPerSecond, factor) : true;
    case kEnglish:
        if (rotary)
            return Checked(60.0 / rpm, factor);
        // 0.0254 is metres per inch: at 2 m/s the factor is 0.0254 / 2 = 0.0127.
        return linear ? Checked(0.0254 / metersPerSecond, factor) : true;
    case kUser:
        if (rotary)
            return Checked(60.0 * user / rpm, factor);
        // Without a speed to divide by, the user's scale is the factor itself.
        return Checked(linear ? user / metersPerSecond : user, factor);
    default:
        if (rotary)
            return Checked(1.0 / rpm, factor);
        return linear ? Checked(1.0 / metersPerSecond, factor) : true;
    }
}
