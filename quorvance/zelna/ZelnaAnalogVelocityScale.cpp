/*
 * Chooses the decimals: 3 in user units whatever the motor, otherwise 4 for linear motors and 1
 * for the rest.
 */
#include "quorvance/zelna/ZelnaAnalogVelocityScale.h"

using namespace stx::units;

ZelnaAnalogVelocityScale::~ZelnaAnalogVelocityScale() = default;

int ZelnaAnalogVelocityScale::GetPrecision() {
    if (Units() == kUser)
        return 3;
    return IsLinear(Inputs().motorType) ? 4 : 1;
}
