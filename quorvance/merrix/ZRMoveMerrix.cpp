/*
 * Describes the drive's move block through tables and adds one combined operation to it. The
 * constructor hands the attribute and command tables to MerrixBlock, and Start then looks its two
 * commands up by id and executes them in turn.
 */
#include "quorvance/merrix/ZRMoveMerrix.h"

#include "kitbase/model/ZRCommand.h"
#include "quorvance/merrix/MerrixIds.h"

using namespace merrix;

namespace {

constexpr uint32_t kMoveMerrixRevision = 2;

constexpr AttrOption kMoveMerrixStates[] = {
    {0, "Idle"}, {1, "Profiling"}, {2, "Calculating"}, {3, "Correcting"}};

using K = AttrKind;
using L = AttrList;
// The first four rows are the inputs of a profile and carry no read-only flag. The rest go to the
// status list and are all read-only. Units are built on counts, up to Counts/sec^3 for jerk.
constexpr AttrRow kMoveMerrixRows[] = {
    {.name = "Profile Distance", .kind = K::Long, .id = move::kProfileDistance, .units = "Counts"},
    {.name = "Velocity", .kind = K::Float, .id = move::kVelocity, .units = "Counts/sec"},
    {.name = "Acceleration", .kind = K::Float, .id = move::kAcceleration, .units = "Counts/sec^2"},
    {.name = "Deceleration", .kind = K::Float, .id = move::kDeceleration, .units = "Counts/sec^2"},
    {.name = "State",
     .kind = K::Selection,
     .id = move::kState,
     .list = L::Status,
     .flags = kReadOnly,
     .options = kMoveMerrixStates},
    {.name = "Floating Zero",
     .kind = K::Long,
     .id = move::kFloatingZero,
     .list = L::Status,
     .units = "Counts",
     .flags = kReadOnly},
    {.name = "Current Position",
     .kind = K::Long,
     .id = move::kCurrentPosition,
     .list = L::Status,
     .units = "Counts",
     .flags = kReadOnly},
    {.name = "Current Velocity",
     .kind = K::Float,
     .id = move::kCurrentVelocity,
     .list = L::Status,
     .units = "Counts/sec",
     .flags = kReadOnly},
    {.name = "Current Acceleration",
     .kind = K::Float,
     .id = move::kCurrentAcceleration,
     .list = L::Status,
     .units = "Counts/sec^2",
     .flags = kReadOnly},
    {.name = "Current Jerk",
     .kind = K::Float,
     .id = move::kCurrentJerk,
     .list = L::Status,
     .units = "Counts/sec^3",
     .flags = kReadOnly},
};

// Start depends on both the apply and the start entry being present here.
constexpr CommandRow kMoveMerrixCommands[] = {
    {move::svc::kApply}, {move::svc::kStart}, {move::svc::kStop}, {move::svc::kAbort}, {move::svc::kReset}};

} // namespace

ZRMoveMerrix::ZRMoveMerrix()
    : MerrixBlock(kMoveType, kMoveMerrixRevision, "Move", kMoveMerrixRows, kMoveMerrixCommands) {}

ZRMoveMerrix::~ZRMoveMerrix() = default;

// Both commands are looked up before either is executed, so a missing start command cannot leave a
// profile applied but unused. The result is false if a command is missing or either execution
// fails; true means that both were executed, not that the move has finished.
bool ZRMoveMerrix::Start(bool showErrors) {
    ZRCommand* apply = FindCommand(move::svc::kApply);
    ZRCommand* start = FindCommand(move::svc::kStart);
    return apply && start && apply->Execute(showErrors) && start->Execute(showErrors);
}
