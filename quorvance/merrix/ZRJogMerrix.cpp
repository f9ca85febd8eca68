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
    {.id = jog::kState,
     .name = "State",
     .kind = K::Selection,
     .list = L::Status,
     .options = kStates,
     .initial = "Locked"},
    {.id = jog::kMode,
     .name = "Mode",
     .kind = K::Selection,
     .list = L::Status,
     .options = kModes,
     .initial = "Stopped"},
    {.id = jog::kProgramVelocity,
     .name = "Program Velocity",
     .kind = K::Float,
     .list = L::Property,
     .units = "Counts/sec",
     .initial = "0"},
    {.id = jog::kProgramAcceleration,
     .name = "Program Acceleration",
     .kind = K::Float,
     .list = L::Property,
     .units = "Counts/sec^2",
     .initial = "0",
     .ranged = true,
     .min = 0},
    {.id = jog::kProgramDeceleration,
     .name = "Program Deceleration",
     .kind = K::Float,
     .list = L::Property,
     .units = "Counts/sec^2",
     .initial = "0",
     .ranged = true,
     .min = 0},
    {.id = jog::kCurrentPosition,
     .name = "Current Position",
     .kind = K::Long,
     .list = L::Status,
     .units = "Counts"},
    {.id = jog::kCurrentVelocity,
     .name = "Current Velocity",
     .kind = K::Float,
     .list = L::Status,
     .units = "Counts/sec"},
    {.id = jog::kCurrentAcceleration,
     .name = "Current Acceleration",
     .kind = K::Float,
     .list = L::Status,
     .units = "Counts/sec^2"},
};

constexpr CommandRow kCommands[] = {
    {jog::svc::kForward}, {jog::svc::kReverse}, {jog::svc::kStop}, {jog::svc::kAbort}};

} // namespace

ZRJogMerrix::ZRJogMerrix() : MerrixTableObject(kJogType, kRevision, "Jog", kRows, kCommands) {}

ZRJogMerrix::~ZRJogMerrix() = default;
