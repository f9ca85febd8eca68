#include "quorvance/merrix/ZRGearMerrix.h"

#include "kitbase/model/ZRStoredBlocks.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRRatchet.h"

using namespace merrix;

namespace {

constexpr uint32_t kRevision = 2;

constexpr AttrOption kStates[] = {{0, "Locked"}, {1, "Seeking"}};

using K = AttrKind;
using L = AttrList;
constexpr AttrRow kRows[] = {
    {.id = gear::kGearEnabled, .name = "Gear Enabled", .kind = K::Bool, .list = L::Status},
    {.id = gear::kOffset,
     .name = "Offset",
     .kind = K::Fixed3232,
     .list = L::Status,
     .units = "Counts",
     .initial = "0"},
    {.id = gear::kCurrentPosition,
     .name = "Current Position",
     .kind = K::Long,
     .list = L::Status,
     .units = "Counts"},
    {.id = gear::kCurrentVelocity,
     .name = "Current Velocity",
     .kind = K::Float,
     .list = L::Status,
     .units = "Counts/sec"},
    {.id = gear::kCurrentAcceleration,
     .name = "Current Acceleration",
     .kind = K::Float,
     .list = L::Status,
     .units = "Counts/sec^2"},
    {.id = gear::kGearRatio,
     .name = "Gear Ratio",
     .kind = K::Fixed3232,
     .list = L::Property,
     .units = "Motor Counts/Master Counts",
     .initial = "0",
     .ranged = true,
     .min = -2147483648.0,
     .max = 2147483647.0},
    {.id = gear::kGearSlew,
     .name = "Gear Slew",
     .kind = K::Bool,
     .list = L::Property,
     .firstVersion = 2,
     .falseText = "Disabled",
     .trueText = "Enabled",
     .initial = "Disabled"},
    {.id = gear::kAcceleration,
     .name = "Acceleration",
     .kind = K::Float,
     .list = L::Property,
     .units = "Change in Ratio/sec",
     .firstVersion = 2},
    {.id = gear::kDeceleration,
     .name = "Deceleration",
     .kind = K::Float,
     .list = L::Property,
     .units = "Change in Ratio/sec",
     .firstVersion = 2},
    {.id = gear::kCurrentGearRatio,
     .name = "Current Gear Ratio",
     .kind = K::Fixed3232,
     .list = L::Status,
     .units = "Motor Counts/Master Counts",
     .firstVersion = 2,
     .initial = "0"},
    {.id = gear::kState,
     .name = "State",
     .kind = K::Selection,
     .list = L::Status,
     .firstVersion = 2,
     .options = kStates,
     .initial = "Locked"},
};

constexpr CommandRow kCommands[] = {{gear::svc::kEnable}, {gear::svc::kDisable}};

} // namespace

ZRGearMerrix::ZRGearMerrix()
    : MerrixTableObject(kGearType, kRevision, "Gear", kRows, kCommands),
      m_pMade(std::make_unique<ZRRatchet>()) {
    m_pRatchet = m_pMade.get();
}

ZRGearMerrix::~ZRGearMerrix() = default;

void ZRGearMerrix::Init() {
    MerrixTableObject::Init();
    if (m_pMade)
        AddChild(std::move(m_pMade), false);
    m_pRatchet->Init();
}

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
    auto* gear = dynamic_cast<ZRGearMerrix*>(source);
    if (!gear || gear == this)
        return;
    ZRObject::Copy(source, false);
    m_pRatchet->Copy(gear->GetRatchet(), true);
}
