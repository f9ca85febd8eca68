#include "quorvance/merrix/ZRJogMerrix.h"

#include "quorvance/merrix/MerrixIds.h"

using namespace merrix;

namespace {

constexpr uint32_t kRevision = 1;

constexpr AttrOption kStates[] = {{0, "Locked"}, {1, "Seeking"}};
constexpr AttrOption kModes[] = {{0, "Stopped"}, {1, "Forward"}, {2, "Reverse"}};

using K = AttrKind;
using L = AttrList;
// A ramp is never negative.
constexpr AttrRow kRows[] = {
    {.name = "State",
     .kind = K::Selection,
     .id = jog::kState,
     .list = L::Status,
     .units = "",
     .flags = kReadOnly,
     .options = kStates},
    {.name = "Mode",
     .kind = K::Selection,
     .id = jog::kMode,
     .list = L::Status,
     .units = "",
     .flags = kReadOnly,
     .options = kModes},
    {.name = "Program Velocity", .kind = K::Float, .id = jog::kProgramVelocity, .units = "Counts/sec"},
    {.name = "Program Acceleration",
     .kind = K::Float,
     .id = jog::kProgramAcceleration,
     .units = "Counts/sec^2",
     .min = 0},
    {.name = "Program Deceleration",
     .kind = K::Float,
     .id = jog::kProgramDeceleration,
     .units = "Counts/sec^2",
     .min = 0},
    {.name = "Current Position",
     .kind = K::Long,
     .id = jog::kCurrentPosition,
     .list = L::Status,
     .units = "Counts",
     .flags = kReadOnly},
    {.name = "Current Velocity",
     .kind = K::Float,
     .id = jog::kCurrentVelocity,
     .list = L::Status,
     .units = "Counts/sec",
     .flags = kReadOnly},
    {.name = "Current Acceleration",
     .kind = K::Float,
     .id = jog::kCurrentAcceleration,
     .list = L::Status,
     .units = "Counts/sec^2",
     .flags = kReadOnly},
};

constexpr CommandRow kCommands[] = {
    {jog::svc::kForward}, {jog::svc::kReverse}, {jog::svc::kStop}, {jog::svc::kAbort}};

} // namespace

ZRJogMerrix::ZRJogMerrix() : MerrixBlock(kJogType, kRevision, "Jog", kRows, kCommands) {}

ZRJogMerrix::~ZRJogMerrix() = default;
