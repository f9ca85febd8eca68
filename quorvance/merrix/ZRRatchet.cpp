/*
 * Describes the ratchet as a table of attribute rows and two command services, from which the
 * MerrixBlock base is constructed. The first eight rows are the input mode flags, and GetInputMode
 * finds one by computing its row index rather than searching by id. The order of the table is
 * therefore part of the lookup: a row inserted before or among the mode rows shifts what
 * GetInputMode returns.
 */
#include "quorvance/merrix/ZRRatchet.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "quorvance/merrix/MerrixIds.h"

using namespace merrix;

namespace {

constexpr uint32_t kRatchetRevision = 2;

using K = AttrKind;
using L = AttrList;

// The four rows of a direction share one attribute id and differ in the bit, so the id alone does
// not tell them apart.
constexpr AttrRow Mode(int32_t id, int bit, const char* name) {
    return {.name = name, .kind = K::Bool, .id = id, .bit = bit, .falseText = "No", .trueText = "Yes"};
}

// The eight mode bits come first, so a bit's row is its direction times four plus the bit.
constexpr AttrRow kRatchetRows[] = {
    Mode(ratchet::kNegativeInput, ratchet::kIgnoreBit, "Ignore Negative Input"),
    Mode(ratchet::kNegativeInput, ratchet::kNegateBit, "Negate Negative Input"),
    Mode(ratchet::kNegativeInput, ratchet::kBufferBit, "Buffer Negative Input"),
    Mode(ratchet::kNegativeInput, ratchet::kUnbufferBit, "Unbuffer Negative Input"),
    Mode(ratchet::kPositiveInput, ratchet::kIgnoreBit, "Ignore Positive Input"),
    Mode(ratchet::kPositiveInput, ratchet::kNegateBit, "Negate Positive Input"),
    Mode(ratchet::kPositiveInput, ratchet::kBufferBit, "Buffer Positive Input"),
    Mode(ratchet::kPositiveInput, ratchet::kUnbufferBit, "Unbuffer Positive Input"),
    {.name = "Current Position",
     .kind = K::Long,
     .id = ratchet::kCurrentPosition,
     .list = L::Status,
     .units = "Counts",
     .firstVersion = 2,
     .flags = kReadOnly},
    {.name = "Current Velocity",
     .kind = K::Float,
     .id = ratchet::kCurrentVelocity,
     .list = L::Status,
     .units = "Counts/sec",
     .firstVersion = 2,
     .flags = kReadOnly},
    {.name = "Ratchet Enabled",
     .kind = K::Bool,
     .id = ratchet::kRatchetEnabled,
     .list = L::Status,
     .flags = kReadOnly},
    {.name = "Ratchet Buffer",
     .kind = K::Long,
     .id = ratchet::kRatchetBuffer,
     .list = L::Status,
     .units = "Counts",
     .flags = kReadOnly},
    {.name = "Ratchet Output",
     .kind = K::Long,
     .id = ratchet::kRatchetOutput,
     .list = L::Status,
     .units = "Counts",
     .flags = kReadOnly},
};
constexpr int kModeBits = 4;

constexpr CommandRow kRatchetCommands[] = {{ratchet::svc::kFirst}, {ratchet::svc::kSecond}};

} // namespace

ZRRatchet::ZRRatchet()
    : MerrixBlock(kGearRatchetType, kRatchetRevision, "Gear Ratchet", kRatchetRows, kRatchetCommands) {}

ZRRatchet::~ZRRatchet() = default;

ZRBoolAttribute* ZRRatchet::GetInputMode(Direction direction, int bit) const {
    // Bit 4 of Negative would otherwise land on row 4, the first Positive row, so a bit outside 0
    // to 3 gives null.
    if (bit < 0 || bit >= kModeBits)
        return nullptr;
    // Positive with bit 2 gives 1 * 4 + 2 = 6, the "Buffer Positive Input" row.
    return dynamic_cast<ZRBoolAttribute*>(At(static_cast<size_t>(direction * kModeBits + bit)));
}
