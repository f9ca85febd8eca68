#include "quorvance/merrix/ZREncoderMerrix.h"

#include "quorvance/merrix/MerrixIds.h"

using namespace merrix;

namespace {

constexpr uint32_t kRevision = 4;

constexpr AttrOption kOnOff[] = {{0, "Disabled"}, {1, "Enabled"}};

using K = AttrKind;
using L = AttrList;
constexpr AttrRow kRows[] = {
    {.id = encoder::kPolarity,
     .name = "Polarity",
     .kind = K::Bool,
     .list = L::Property,
     .falseText = "Positive",
     .trueText = "Negative",
     .initial = "Positive"},
    {.id = encoder::kFilter,
     .name = "Filter",
     .kind = K::Bool,
     .list = L::Property,
     .falseText = "Disabled",
     .trueText = "Enabled",
     .initial = "Disabled"},
    {.id = encoder::kFaultMode,
     .name = "Fault Mode",
     .kind = K::Selection,
     .list = L::Property,
     .firstVersion = 4,
     .options = kOnOff,
     .initial = "Enabled"},
    {.id = encoder::kOutput, .name = "Output", .kind = K::Long, .list = L::Status, .units = "Counts"},
    {.id = encoder::kFaultState,
     .name = "Fault State",
     .kind = K::Selection,
     .list = L::Status,
     .firstVersion = 4,
     .options = kOnOff,
     .initial = "Enabled"},
};

} // namespace

ZREncoderMerrix::ZREncoderMerrix() : MerrixTableObject(kEncoderType, kRevision, "Encoder", kRows) {}

ZREncoderMerrix::~ZREncoderMerrix() = default;
