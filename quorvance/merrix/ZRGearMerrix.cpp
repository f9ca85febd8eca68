/*
 * Describes the gearing values and its two commands as tables and looks after one ratchet child.
 * The ratchet is made in the constructor, handed to the children list in Init, and reached through
 * m_pRatchet both before and after that. Attaching, on line or from stored blocks, binds this
 * existing ratchet and doesn't create one. Copying treats the gear and the ratchet as two separate
 * steps.
 */
#include "quorvance/merrix/ZRGearMerrix.h"

#include "kitbase/model/ZRStoredBlocks.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRRatchet.h"

using namespace merrix;

namespace {

constexpr uint32_t kGearMerrixRevision = 2;

constexpr AttrOption kGearMerrixStates[] = {{0, "Locked"}, {1, "Seeking"}};

using K = AttrKind;
using L = AttrList;
// The limits of Gear Ratio, -2147483648 to 2147483647, are the range of a signed 32-bit whole
// part, so negative ratios are accepted. Rows flagged kReadOnly are status values; the ratio, slew
// switch and two ramps are the settings.
constexpr AttrRow kGearMerrixRows[] = {
    {.name = "Gear Enabled",
     .kind = K::Bool,
     .id = gear::kGearEnabled,
     .list = L::Status,
     .flags = kReadOnly},
    {.name = "Offset",
     .kind = K::Fixed3232,
     .id = gear::kOffset,
     .list = L::Status,
     .units = "Counts",
     .flags = kReadOnly},
    {.name = "Current Position",
     .kind = K::Long,
     .id = gear::kCurrentPosition,
     .list = L::Status,
     .units = "Counts",
     .flags = kReadOnly},
    {.name = "Current Velocity",
     .kind = K::Float,
     .id = gear::kCurrentVelocity,
     .list = L::Status,
     .units = "Counts/sec",
     .flags = kReadOnly},
    {.name = "Current Acceleration",
     .kind = K::Float,
     .id = gear::kCurrentAcceleration,
     .list = L::Status,
     .units = "Counts/sec^2",
     .flags = kReadOnly},
    {.name = "Gear Ratio",
     .kind = K::Fixed3232,
     .id = gear::kGearRatio,
     .units = "Motor Counts/Master Counts",
     .min = -2147483648.0,
     .max = 2147483647.0},
    {.name = "Gear Slew",
     .kind = K::Bool,
     .id = gear::kGearSlew,
     .firstVersion = 2,
     .falseText = "Disabled",
     .trueText = "Enabled"},
    {.name = "Acceleration",
     .kind = K::Float,
     .id = gear::kAcceleration,
     .units = "Change in Ratio/sec",
     .firstVersion = 2},
    {.name = "Deceleration",
     .kind = K::Float,
     .id = gear::kDeceleration,
     .units = "Change in Ratio/sec",
     .firstVersion = 2},
    {.name = "Current Gear Ratio",
     .kind = K::Fixed3232,
     .id = gear::kCurrentGearRatio,
     .list = L::Status,
     .units = "Motor Counts/Master Counts",
     .firstVersion = 2,
     .flags = kReadOnly},
    {.name = "State",
     .kind = K::Selection,
     .id = gear::kState,
     .list = L::Status,
     .firstVersion = 2,
     .flags = kReadOnly,
     .options = kGearMerrixStates},
};

constexpr CommandRow kGearMerrixCommands[] = {{gear::svc::kEnable}, {gear::svc::kDisable}};

} // namespace

ZRGearMerrix::ZRGearMerrix()
    : MerrixBlock(kGearType, kGearMerrixRevision, "Gear", kGearMerrixRows, kGearMerrixCommands),
      m_pMade(std::make_unique<ZRRatchet>()) {
    // Set in the body because m_pRatchet is declared before m_pMade: in the initializer list it
    // would be read from a pointer not yet constructed.
    m_pRatchet = m_pMade.get();
}

ZRGearMerrix::~ZRGearMerrix() = default;

void ZRGearMerrix::Init() {
    MerrixBlock::Init();
    // After the move m_pMade is null, so a repeated Init skips this step. The ratchet itself stays
    // at the same address, which keeps m_pRatchet valid.
    if (m_pMade)
        AddChild(std::move(m_pMade), false);
    m_pRatchet->Init();
}

// Returns the same ratchet however often it is asked; other types get null.
ZRObject* ZRGearMerrix::GetChild(int32_t cls) {
    return cls == kGearRatchetType ? m_pRatchet : nullptr;
}

void ZRGearMerrix::AttachOnLineChildren() {
    m_pRatchet->Attach(GetDevice(), 1);
}

void ZRGearMerrix::AttachDBChildren() {
    // Only the first link can be the ratchet's.
    AttachStoredBlocks(
        *this, [this](int32_t cls) -> ZRObject* { return cls == kGearRatchetType ? m_pRatchet : nullptr; },
        1);
}

void ZRGearMerrix::Copy(ZRObject* source, bool) {
    // A null source or one of another class fails the cast and leaves this gear unchanged, as does
    // copying from itself.
    auto* gear = dynamic_cast<ZRGearMerrix*>(source);
    if (!gear || gear == this)
        return;
    // Leaves the children out, since the ratchet is copied explicitly on the next line.
    ZRObject::Copy(source, false);
    m_pRatchet->Copy(gear->GetRatchet(), true);
}
