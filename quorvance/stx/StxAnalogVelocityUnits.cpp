#include "quorvance/stx/StxAnalogVelocityUnits.h"

StxAnalogVelocityUnits::~StxAnalogVelocityUnits() = default;

std::string StxAnalogVelocityUnits::GetUnits() {
    if (!IsConnected())
        return {};
    // Also after an empty velocity text: an induction motor's analog velocity shows "/Volt".
    return StxVelocityUnits::GetUnits() + "/Volt";
}
