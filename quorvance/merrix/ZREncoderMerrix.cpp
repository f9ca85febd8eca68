#include "quorvance/merrix/ZREncoderMerrix.h"

#include "quorvance/merrix/MerrixIds.h"

using namespace merrix;

namespace {

constexpr uint32_t kRevision = 4;

constexpr AttrOption kOnOff[] = {{0, "Disabled"}, {1, "Enabled"}};

using K = AttrKind;
using L = AttrList;
constexpr int kEnabled = 1;
constexpr AttrRow kRows[] = {
    {.name = "Polarity",
     .kind = K::Bool,
     .id = encoder::kPolarity,
     .falseText = "Positive",
     .trueText = "Negative"},
    {.name = "Filter",
     .kind = K::Bool,
     .id = encoder::kFilter,
     .falseText = "Disabled",
     .trueText = "Enabled"},
    {.name = "Fault Mode",
     .kind = K::Selection,
     .id = encoder::kFaultMode,
     .initial = kEnabled,
     .firstVersion = 4,
     .options = kOnOff},
    {.name = "Output",
     .kind = K::Long,
     .id = encoder::kOutput,
     .list = L::Status,
     .units = "Counts",
     .flags = kReadOnly},
    {.name = "Fault State",
     .kind = K::Selection,
     .id = encoder::kFaultState,
     .list = L::Status,
     .initial = kEnabled,
     .firstVersion = 4,
     .flags = kReadOnly,
     .options = kOnOff},
};

} // namespace

ZREncoderMerrix::ZREncoderMerrix() : MerrixBlock(kEncoderType, kRevision, "Encoder", kRows) {}

ZREncoderMerrix::~ZREncoderMerrix() = default;
