#include "quorvance/merrix/ZRMoveMerrix.h"

#include "kitbase/model/ZRCommand.h"
#include "quorvance/merrix/MerrixIds.h"

using namespace merrix;

namespace {

constexpr uint32_t kRevision = 2;

constexpr AttrOption kStates[] = {{0, "Idle"}, {1, "Profiling"}, {2, "Calculating"}, {3, "Correcting"}};

using K = AttrKind;
using L = AttrList;
constexpr AttrRow kRows[] = {
    {.id = move::kProfileDistance,
     .name = "Profile Distance",
     .kind = K::Long,
     .list = L::Property,
     .units = "Counts",
     .initial = "0"},
    {.id = move::kVelocity,
     .name = "Velocity",
     .kind = K::Float,
     .list = L::Property,
     .units = "Counts/sec",
     .initial = "0"},
    {.id = move::kAcceleration,
     .name = "Acceleration",
     .kind = K::Float,
     .list = L::Property,
     .units = "Counts/sec^2",
     .initial = "0"},
    {.id = move::kDeceleration,
     .name = "Deceleration",
     .kind = K::Float,
     .list = L::Property,
     .units = "Counts/sec^2",
     .initial = "0"},
    {.id = move::kState,
     .name = "State",
     .kind = K::Selection,
     .list = L::Status,
     .options = kStates,
     .initial = "Idle"},
    {.id = move::kFloatingZero,
     .name = "Floating Zero",
     .kind = K::Long,
     .list = L::Status,
     .units = "Counts"},
    {.id = move::kCurrentPosition,
     .name = "Current Position",
     .kind = K::Long,
     .list = L::Status,
     .units = "Counts"},
    {.id = move::kCurrentVelocity,
     .name = "Current Velocity",
     .kind = K::Float,
     .list = L::Status,
     .units = "Counts/sec"},
    {.id = move::kCurrentAcceleration,
     .name = "Current Acceleration",
     .kind = K::Float,
     .list = L::Status,
     .units = "Counts/sec^2"},
    {.id = move::kCurrentJerk,
     .name = "Current Jerk",
     .kind = K::Float,
     .list = L::Status,
     .units = "Counts/sec^3"},
};

constexpr CommandRow kCommands[] = {
    {move::svc::kApply}, {move::svc::kStart}, {move::svc::kStop}, {move::svc::kAbort}, {move::svc::kReset}};

} // namespace

ZRMoveMerrix::ZRMoveMerrix() : MerrixTableObject(kMoveType, kRevision, "Move", kRows, kCommands) {}

ZRMoveMerrix::~ZRMoveMerrix() = default;

bool ZRMoveMerrix::Start(bool showErrors) {
    ZRCommand* apply = GetCommand(move::svc::kApply);
    ZRCommand* start = GetCommand(move::svc::kStart);
    return apply && start && apply->Execute(showErrors) && start->Execute(showErrors);
}
