#include "quorvance/merrix/MerrixAnaIn.h"

#include "quorvance/merrix/MerrixIds.h"

namespace {

using namespace merrix;
using namespace merrix::anain;
using K = AttrKind;
constexpr auto Status = AttrList::Status;

constexpr uint32_t kObjectVersion = 4;

constexpr AttrRow kRows[] = {
    {.name = "Scale", .kind = K::Float, .id = kScale, .units = "", .initial = 1},
    {.name = "Offset", .kind = K::Float, .id = kOffset, .units = "Volts"},
    {.name = "Trim Gain",
     .kind = K::Float,
     .id = kTrimGain,
     .list = Status,
     .units = "",
     .initial = 1,
     .firstVersion = 4,
     .flags = kReadOnly},
    {.name = "Trim Offset",
     .kind = K::Float,
     .id = kTrimOffset,
     .list = Status,
     .units = "Volts",
     .firstVersion = 4,
     .flags = kReadOnly},
    {.name = "Output", .kind = K::Float, .id = kOutput, .list = Status, .units = "Volts", .flags = kReadOnly},
    {.name = "Input",
     .kind = K::Float,
     .id = kInput,
     .list = Status,
     .units = "Volts",
     .firstVersion = 2,
     .flags = kReadOnly},
};

} // namespace

// The bank sets the name, the user's label of the input.
MerrixAnaIn::MerrixAnaIn() : MerrixBlock(kAnalogInType, kObjectVersion, "", kRows) {}

MerrixAnaIn::~MerrixAnaIn() = default;
