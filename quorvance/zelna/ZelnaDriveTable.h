#pragma once

#include "quorvance/stx/StxDriveParam.h"

#include <array>
#include <span>

// The vocabulary of a Zelna drive's own parameters, as data: the drive object defines its
// attributes from these rows in their order. Ids are in ZelnaIds.h (and StxIds.h where both
// families number a parameter alike); the blocks' parameters are their own.
namespace zelna {

inline constexpr int kDriveParamCount = 111;
extern const std::array<stx::DriveParam, kDriveParamCount> kDriveParams;

extern const std::array<stx::ParamOption, 11> kOperationModeOptions;
extern const std::array<stx::ParamTextOption, 11> kControlModeOptions;
extern const std::array<stx::ParamOption, 5> kOperatingModeOptions;

// The options of "Fault/Warning": "RDY" for no error, then the family fault table.
std::span<const stx::ParamTextOption> FaultWarningOptions();

// The property and status lists of the drive, by name, in order.
extern const std::array<const char*, 42> kDrivePropertyList;
extern const std::array<const char*, 11> kDriveStatusList;
// The name of "Within Speed Window" by the selected "Current Operating Mode".
extern const std::array<const char*, 5> kSpeedWindowNames;
extern const std::array<stx::ParamRefresh, 2> kDriveRefreshLists;
// The rows and lists together, as the drive defines itself from them (the fault options are the
// drive's to add).
extern const stx::DriveTable kDriveTable;

// The largest stored acceleration: no limit.
inline constexpr double kNoAccelerationLimit = 2147483647.0;

} // namespace zelna
