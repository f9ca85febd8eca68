#pragma once

#include "quorvance/stx/StxDriveOptions.h"
#include "quorvance/stx/StxDriveParam.h"

#include <array>

// The vocabulary of a Fenwa drive's own parameters, as data: the drive object defines its
// attributes from these rows in their order. Ids are in FenwaIds.h; the blocks' parameters are
// their own.
namespace fenwa {

using stx::DriveParam;
using stx::kHidden;
using stx::kObserved;
using stx::kReadOnly;
using stx::kStored;
using stx::ParamFlag;
using stx::ParamKind;
using stx::ParamList;
using stx::ParamOption;
using stx::ParamRange;
using stx::ParamRefresh;
using stx::ParamScale;
using stx::ParamTextOption;

inline constexpr int kDriveParamCount = 62;
extern const std::array<DriveParam, kDriveParamCount> kDriveParams;

extern const std::array<ParamOption, 11> kOperationModeOptions;
using stx::kBrakingOptions;
using stx::kDisplayedUnitsOptions;
using stx::kVelocityLimitModeOptions;
extern const std::array<ParamTextOption, 11> kControlModeOptions;
extern const std::array<ParamOption, 5> kOperatingModeOptions;

// The options of "Fault/Warning": "RDY" for no error, then the family fault table.
std::span<const ParamTextOption> FaultWarningOptions();

// The property and status lists of the drive, by name, in order.
extern const std::array<const char*, 31> kDrivePropertyList;
extern const std::array<const char*, 13> kDriveStatusList;
// The name of "In Speed Window" by the selected "Current Operating Mode".
extern const std::array<const char*, 5> kInSpeedWindowNames;
extern const std::array<ParamRefresh, 2> kDriveRefreshLists;
// The rows and lists together, as the drive defines itself from them (the fault options are the
// drive's to add).
extern const stx::DriveTable kDriveTable;

// The name attribute's length limit; the name is unique among the parent's drives.
inline constexpr int kDriveNameMaxLength = 32;

} // namespace fenwa
