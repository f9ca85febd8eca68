/*
 * Pairs option numbers with their texts for the velocity limit, braking and displayed units
 * choices; for example, braking value 2 goes with "Free Stop".
 */
#include "quorvance/stx/StxDriveOptions.h"

namespace stx {

const std::array<ParamOption, 4> kVelocityLimitModeOptions = {{
    {0, "Disabled"},
    {1, "Manual Limit"},
    {2, "Analog Input"},
    {3, "Manual and Analog"},
}};

const std::array<ParamOption, 4> kBrakingOptions = {{
    {0, "Brake and hold"},
    {1, "Brake and release"},
    {2, "Free Stop"},
    {3, "Free Stop and hold"},
}};

const std::array<ParamOption, 3> kDisplayedUnitsOptions = {{
    {0, "Metric"},
    {1, "English"},
    {2, "User"},
}};

} // namespace stx
