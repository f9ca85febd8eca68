/*
 * Multiplies the inherited velocity factor by ten, so 2.5 becomes 25.
 */
#include "quorvance/stx/StxAnalogVelocityScale.h"

StxAnalogVelocityScale::~StxAnalogVelocityScale() = default;

bool StxAnalogVelocityScale::GetScaleFactor(double& factor) {
    StxVelocityScale::GetScaleFactor(factor);
    factor *= 10.0;
    return true;
}
