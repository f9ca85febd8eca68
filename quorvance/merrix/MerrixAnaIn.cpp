#include "quorvance/merrix/MerrixAnaIn.h"

#include "quorvance/merrix/MerrixIds.h"

namespace {

using namespace merrix;
using namespace merrix::anain;
using K = AttrKind;
using L = AttrList;

constexpr uint32_t kObjectVersion = 4;

constexpr AttrRow kRows[] = {
    {.name = "Scale", .kind = K::Float, .id = kScale, .initial = 1},
    {.name = "Offset", .kind = K::Float, .id = kOffset, .units = "Volts"},
    {.name = "Trim Gain",
     .kind = K::Float,
     .id = kTrimGain,
     .list = L::Status,
     .initial = 1,
     .firstVersion = 4,
     .flags = kReadOnly},
    {.name = "Trim Offset",
     .kind = K::Float,
     .id = kTrimOffset,
     .list = L::Status,
     .units = "Volts",
     .firstVersion = 4,
     .flags = kReadOnly},
    {.name = "Output",
     .kind = K::Float,
     .id = kOutput,
     .list = L::Status,
     .units = "Volts",
     .flags = kReadOnly},
    {.name = "Input",
     .kind = K::Float,
     .id = kInput,
     .list = L::Status,
     .units = "Volts",
     .firstVersion = 2,
     .flags = kReadOnly},
};

} // namespace

// The bank sets the name, the user's label of the input.
MerrixAnaIn::MerrixAnaIn() : MerrixBlock(kAnalogInType, kObjectVersion, "", kRows) {}

MerrixAnaIn::~MerrixAnaIn() = default;
