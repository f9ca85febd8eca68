/*
 * Describes jogging as data: a table of values and a table of commands, which the constructor
 * hands to MerrixBlock together with the type, revision and name. The velocity and the two ramps
 * are the settings, while state, mode and the current motion values are read-only status. The
 * block makes no children of its own.
 */
#include "quorvance/merrix/ZRJogMerrix.h"

#include "quorvance/merrix/MerrixIds.h"

using namespace merrix;

namespace {

constexpr uint32_t kJogMerrixRevision = 1;

constexpr AttrOption kJogMerrixStates[] = {{0, "Locked"}, {1, "Seeking"}};
// The number is the value held and the text is what is shown, so a mode of 2 reads "Reverse".
constexpr AttrOption kJogMerrixModes[] = {{0, "Stopped"}, {1, "Forward"}, {2, "Reverse"}};

using K = AttrKind;
using L = AttrList;
// A ramp is never negative.
constexpr AttrRow kJogMerrixRows[] = {
    {.name = "State",
     .kind = K::Selection,
     .id = jog::kState,
     .list = L::Status,
     .units = "",
     .flags = kReadOnly,
     .options = kJogMerrixStates},
    {.name = "Mode",
     .kind = K::Selection,
     .id = jog::kMode,
     .list = L::Status,
     .units = "",
     .flags = kReadOnly,
     .options = kJogMerrixModes},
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

// Forward and reverse are separate services, so the direction is chosen by the command sent. Stop
// and abort are likewise two distinct services.
constexpr CommandRow kJogMerrixCommands[] = {
    {jog::svc::kForward}, {jog::svc::kReverse}, {jog::svc::kStop}, {jog::svc::kAbort}};

} // namespace

ZRJogMerrix::ZRJogMerrix()
    : MerrixBlock(kJogType, kJogMerrixRevision, "Jog", kJogMerrixRows, kJogMerrixCommands) {}

ZRJogMerrix::~ZRJogMerrix() = default;
