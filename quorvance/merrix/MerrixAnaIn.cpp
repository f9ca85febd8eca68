#include "quorvance/merrix/MerrixAnaIn.h"

#include "quorvance/merrix/MerrixIds.h"

namespace {

using namespace merrix;
using namespace merrix::anain;
using K = AttrKind;
using L = AttrList;

constexpr uint32_t kObjectVersion = 4;

constexpr AttrRow kRows[] = {
    {.id = kScale, .name = "Scale", .kind = K::Float, .list = L::Property, .initial = "1"},
    {.id = kOffset, .name = "Offset", .kind = K::Float, .list = L::Property, .units = "Volts"},
    {.id = kTrimGain,
     .name = "Trim Gain",
     .kind = K::Float,
     .list = L::Status,
     .firstVersion = 4,
     .initial = "1"},
    {.id = kTrimOffset,
     .name = "Trim Offset",
     .kind = K::Float,
     .list = L::Status,
     .units = "Volts",
     .firstVersion = 4},
    {.id = kOutput, .name = "Output", .kind = K::Float, .list = L::Status, .units = "Volts"},
    {.id = kInput, .name = "Input", .kind = K::Float, .list = L::Status, .units = "Volts", .firstVersion = 2},
};

} // namespace

// The bank sets the name, the user's label of the input.
MerrixAnaIn::MerrixAnaIn() : MerrixTableObject(kAnalogInType, kObjectVersion, "", kRows) {}

MerrixAnaIn::~MerrixAnaIn() = default;
