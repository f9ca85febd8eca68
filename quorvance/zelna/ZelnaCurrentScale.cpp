/*
 * Scales currents by 1000 once connected, so 1500 mA shows as 1.500 A.
 */
#include "quorvance/zelna/ZelnaCurrentScale.h"

ZelnaCurrentScale::~ZelnaCurrentScale() = default;

bool ZelnaCurrentScale::GetScaleFactor(double& factor) {
    factor = IsConnected() ? 1000.0 : 1.0;
    return true;
}
