#include "quorvance/zelna/ZelnaEncoder.h"

#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/zelna/ZelnaIds.h"

namespace {

using namespace stx;
using K = ParamKind;
using S = ParamScale;
using R = ParamRange;
using L = ParamList;

using namespace fenwa::attr;

constexpr DriveParam Hall(const char* name, int bit) {
    return {
        .name = name, .kind = K::Bool, .id = kHallStates, .list = L::Status, .flags = kReadOnly, .bit = bit};
}

constexpr DriveParam Counts(const char* name, int32_t id) {
    return {.name = name,
            .kind = K::Ulong,
            .id = id,
            .range = R::Scaled,
            .min = 1,
            .max = 32768,
            .initial = 1,
            .list = L::Property,
            .flags = kStored};
}

// The output ratio of the encoder output and the hall states.
constexpr DriveParam kRows[] = {
    Counts("Output Ratio Output Counts", 303),
    Counts("Output Ratio Motor Counts", 304),
    Hall("S1", 0),
    Hall("S2", 1),
    Hall("S3", 2),
};

} // namespace

ZelnaEncoder::ZelnaEncoder() : ZelnaTableBlock(zelna::kEncoderType, "Encoder", kRows) {}

ZelnaEncoder::~ZelnaEncoder() = default;

std::vector<ZRAttribute*> ZelnaEncoder::GetHallStates() const {
    return {GetAttribute("S1"), GetAttribute("S2"), GetAttribute("S3")};
}
