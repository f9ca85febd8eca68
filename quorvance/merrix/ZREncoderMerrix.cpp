/*
 * Describes an encoder as a table of five attributes, which the constructor hands to the shared
 * block class together with the type and the revision. Polarity, filter and fault mode are
 * settings, while the count output and the fault state are read-only statuses.
 */
#include "quorvance/merrix/ZREncoderMerrix.h"

#include "quorvance/merrix/MerrixIds.h"

using namespace merrix;

namespace {

constexpr uint32_t kEncoderMerrixRevision = 4;

constexpr AttrOption kEncoderMerrixOnOff[] = {{0, "Disabled"}, {1, "Enabled"}};

using K = AttrKind;
using L = AttrList;
// The value of the "Enabled" choice above, with which both fault rows start.
constexpr int kEncoderMerrixEnabled = 1;
// A field that a row leaves out keeps the default of AttrRow, so only the two fault rows state a
// first version.
constexpr AttrRow kEncoderMerrixRows[] = {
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
     .initial = kEncoderMerrixEnabled,
     .firstVersion = 4,
     .options = kEncoderMerrixOnOff},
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
     .initial = kEncoderMerrixEnabled,
     .firstVersion = 4,
     .flags = kReadOnly,
     .options = kEncoderMerrixOnOff},
};

} // namespace

ZREncoderMerrix::ZREncoderMerrix()
    : MerrixBlock(kEncoderType, kEncoderMerrixRevision, "Encoder", kEncoderMerrixRows) {}

ZREncoderMerrix::~ZREncoderMerrix() = default;
