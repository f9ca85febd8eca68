#include "quorvance/zelna/ZelnaIndex.h"

#include "quorvance/zelna/ZelnaIds.h"

namespace {

using namespace stx;
using K = ParamKind;
using S = ParamScale;
using R = ParamRange;
using L = ParamList;

using namespace zelna::attr;

// The block-wide indexing settings; the index to start from the control panel is kept in memory.
constexpr DriveParam kRows[] = {
    {.name = "Auto Start Indexing",
     .kind = K::Bool,
     .id = kAutoStartIndexing,
     .list = L::Property,
     .falseText = "off",
     .trueText = "on"},
    {.name = "Abort Index Decel",
     .kind = K::Ulong,
     .id = kAutoStartIndexing + 1,
     .scale = S::Acceleration,
     .precision = 2,
     .range = R::Scaled,
     .min = 1,
     .max = 2147483647.0,
     .initial = 6250,
     .list = L::Property,
     .flags = kStored},
    {.name = "Index Number", .kind = K::Ulong, .id = kNone, .range = R::Scaled, .min = 0, .max = 63},
};

} // namespace

ZelnaIndex::ZelnaIndex() : ZelnaTableBlock(zelna::kIndexType, "Indexing", kRows) {}

ZelnaIndex::~ZelnaIndex() = default;
