#pragma once

#include "quorvance/stx/StxDriveParam.h"
#include "quorvance/zelna/ZelnaIds.h"

// Rows the homing and indexing blocks share.
namespace zelna::rows {

// A setting kept as a stored number, its range tested on that number.
constexpr stx::DriveParam Stored(const char* name, int32_t id, stx::ParamKind kind, int size,
                                 stx::ParamScale scale, int precision, double min, double max, double initial,
                                 const char* units = nullptr) {
    return {.name = name,
            .kind = kind,
            .id = id,
            .dataSize = size,
            .units = units,
            .scale = scale,
            .precision = precision,
            .range = stx::ParamRange::Scaled,
            .min = min,
            .max = max,
            .initial = initial,
            .list = stx::ParamList::Property,
            .flags = stx::kStored};
}

// A bit of the drive's motion status word ("In Motion" 0, "In Dwell" 1, "Axis Homed" 2).
constexpr stx::DriveParam Motion(const char* name, int bit) {
    return {.name = name,
            .kind = stx::ParamKind::Bool,
            .id = attr::kMotionStatus,
            .list = stx::ParamList::Status,
            .flags = stx::kReadOnly,
            .bit = bit};
}

inline constexpr double kMaxStored = 2147483647.0;

} // namespace zelna::rows
