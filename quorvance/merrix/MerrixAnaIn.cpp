/*
 * Describes an analog input as a table of attribute rows and hands that table to the base class,
 * so the class adds no behaviour of its own. Scale and Offset carry no read-only flag; the trim
 * and live voltage rows are read-only statuses.
 */
#include "quorvance/merrix/MerrixAnaIn.h"

#include "quorvance/merrix/MerrixIds.h"

namespace {

using namespace merrix;
using K = AttrKind;
using L = AttrList;

// Matches the highest firstVersion in the rows below, which is 4 for the two trim rows.
constexpr uint32_t kMerrixAnaInObjectVersion = 4;

// The scale and the trim gain start at 1 and have no units, while the offsets and live values are
// in volts.
constexpr AttrRow kMerrixAnaInRows[] = {
    {.name = "Scale", .kind = K::Float, .id = merrix::anain::kScale, .initial = 1},
    {.name = "Offset", .kind = K::Float, .id = merrix::anain::kOffset, .units = "Volts"},
    {.name = "Trim Gain",
     .kind = K::Float,
     .id = merrix::anain::kTrimGain,
     .list = L::Status,
     .initial = 1,
     .firstVersion = 4,
     .flags = kReadOnly},
    {.name = "Trim Offset",
     .kind = K::Float,
     .id = merrix::anain::kTrimOffset,
     .list = L::Status,
     .units = "Volts",
     .firstVersion = 4,
     .flags = kReadOnly},
    {.name = "Output",
     .kind = K::Float,
     .id = merrix::anain::kOutput,
     .list = L::Status,
     .units = "Volts",
     .flags = kReadOnly},
    {.name = "Input",
     .kind = K::Float,
     .id = merrix::anain::kInput,
     .list = L::Status,
     .units = "Volts",
     .firstVersion = 2,
     .flags = kReadOnly},
};

} // namespace

// The bank sets the name, the user's label of the input.
MerrixAnaIn::MerrixAnaIn() : MerrixBlock(kAnalogInType, kMerrixAnaInObjectVersion, "", kMerrixAnaInRows) {}

MerrixAnaIn::~MerrixAnaIn() = default;
