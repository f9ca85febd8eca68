#pragma once

#include "quorvance/stx/StxDriveParam.h"

#include <array>

// The choices of the drive parameters that Fenwa and Zelna drives offer alike.
namespace stx {

extern const std::array<ParamOption, 4> kVelocityLimitModeOptions;
extern const std::array<ParamOption, 4> kBrakingOptions;
extern const std::array<ParamOption, 3> kDisplayedUnitsOptions;

} // namespace stx
