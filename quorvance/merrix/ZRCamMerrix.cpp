#include "quorvance/merrix/ZRCamMerrix.h"

#include "quorvance/merrix/MerrixIds.h"

using namespace merrix;

namespace {

constexpr uint32_t kRevision = 4;

constexpr AttrOption kStates[] = {{0, "Disabled"}, {1, "Enabled"}};

using K = AttrKind;
using L = AttrList;
constexpr AttrRow kRows[] = {
    {.id = cam::kCycleLimit,
     .name = "Cycle Limit",
     .kind = K::Long,
     .list = L::Property,
     .units = "cycles",
     .firstVersion = 4},
    {.id = cam::kCycleCount,
     .name = "Cycle Count",
     .kind = K::Long,
     .list = L::Status,
     .units = "cycles",
     .firstVersion = 4},
    {.id = cam::kState,
     .name = "State",
     .kind = K::Selection,
     .list = L::Status,
     .options = kStates,
     .initial = "Disabled"},
    {.id = cam::kInputVelocity,
     .name = "Input Velocity",
     .kind = K::Float,
     .list = L::Status,
     .units = "Counts/sec"},
    {.id = cam::kInputPosition,
     .name = "Input Position",
     .kind = K::Long,
     .list = L::Status,
     .units = "Counts"},
    {.id = cam::kCurrentPosition,
     .name = "Current Position",
     .kind = K::Long,
     .list = L::Status,
     .units = "Counts"},
    {.id = cam::kCurrentVelocity,
     .name = "Current Velocity",
     .kind = K::Float,
     .list = L::Status,
     .units = "Counts/sec"},
    {.id = cam::kCurrentAccel,
     .name = "Current Accel",
     .kind = K::Float,
     .list = L::Status,
     .units = "Counts/sec^2"},
    {.id = cam::kIndex, .name = "Index", .kind = K::Long, .list = L::Status, .firstVersion = 3},
    {.id = cam::kOffset,
     .name = "Offset",
     .kind = K::Long,
     .list = L::Status,
     .units = "Counts",
     .firstVersion = 3},
};

constexpr CommandRow kCommands[] = {{cam::svc::kEnable}, {cam::svc::kDisable}};

} // namespace

ZRCamMerrix::ZRCamMerrix() : MerrixTableObject(kCamType, kRevision, "Cam", kRows, kCommands) {
    SetFirstVersion(kFirstFirmware);
}

ZRCamMerrix::~ZRCamMerrix() = default;
