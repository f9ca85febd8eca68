/*
 * Ties a drive's three regulators to one axis object and packs the autotune settings for the
 * drive. The constructor makes the regulators, Init hands them over as children, and the attach
 * and copy methods reach them through plain pointers kept from the start. The rows table holds the
 * enable state, which has an attribute id, and three settings without one, which GetAutotuneData
 * turns into service bytes.
 */
#include "quorvance/merrix/MerrixAxis.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRFloatAttribute.h"
#include "quorvance/merrix/MerrixBlock.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRIRegMerrix.h"
#include "quorvance/merrix/ZRPRegMerrix.h"
#include "quorvance/merrix/ZRVRegMerrix.h"

#include <cstring>

namespace {

using namespace merrix;
using K = AttrKind;
using L = AttrList;

constexpr uint32_t kMerrixAxisObjectVersion = 3;

// Positions in the table below, used with At; a row moved or inserted there must move here too, or
// the autotune data is read from the wrong setting.
enum MerrixAxisRow : size_t { kEnabledRow, kResponseRow, kVelocityIGainRow, kBandwidthFilterRow };

constexpr AttrRow kMerrixAxisRows[] = {
    {.name = "Enabled",
     .kind = K::Bool,
     .id = merrix::axis::kEnabled,
     .list = L::Status,
     .flags = kReadOnly | kKeptEnable},
    {.name = "Response",
     .kind = K::Float,
     .id = attr::kNone,
     .initial = 1,
     .firstVersion = merrix::axis::kAutotuneVersion,
     .min = 0,
     .max = 2},
    {.name = "Velocity IGain",
     .kind = K::Bool,
     .id = attr::kNone,
     .firstVersion = merrix::axis::kAutotuneVersion,
     .falseText = "Disabled",
     .trueText = "Enabled"},
    {.name = "Bandwidth Filter",
     .kind = K::Bool,
     .id = attr::kNone,
     .firstVersion = merrix::axis::kAutotuneVersion,
     .falseText = "Disabled",
     .trueText = "Enabled"},
};

constexpr CommandRow kMerrixAxisCommands[] = {{merrix::axis::kEnable},
                                              {merrix::axis::kDisable},
                                              {merrix::axis::kAutotune, merrix::axis::kAutotuneVersion}};

// The two flags are separate bits, so adding them is the same as combining them: both on gives 3.
constexpr int32_t kBandwidthFilterFlag = 2;
constexpr int32_t kVelocityIGainFlag = 1;

} // namespace

// The plain pointers are filled from the owning ones, which works because the class declares the
// owners first.
MerrixAxis::MerrixAxis()
    : MerrixBlock(kAxisType, kMerrixAxisObjectVersion, "Tuning", kMerrixAxisRows, kMerrixAxisCommands),
      m_pOwnedPReg(std::make_unique<ZRPRegMerrix>()), m_pOwnedVReg(std::make_unique<ZRVRegMerrix>()),
      m_pOwnedIReg(std::make_unique<ZRIRegMerrix>()), m_pPReg(m_pOwnedPReg.get()),
      m_pVReg(m_pOwnedVReg.get()), m_pIReg(m_pOwnedIReg.get()) {}

MerrixAxis::~MerrixAxis() = default;

void MerrixAxis::Init() {
    MerrixBlock::Init();
    // The owners are empty after the first Init, so a repeated call does not add the children
    // again but still initializes the regulators.
    if (m_pOwnedPReg) {
        AddChild(std::move(m_pOwnedPReg), false);
        AddChild(std::move(m_pOwnedVReg), false);
        AddChild(std::move(m_pOwnedIReg), false);
    }
    m_pPReg->Init();
    m_pVReg->Init();
    m_pIReg->Init();
}

// Knows the three regulator types and answers null for others, which AttachDBChildren relies on to
// skip them.
ZRObject* MerrixAxis::GetChild(int32_t type) {
    switch (type) {
    case kPositionRegulatorType:
        return m_pPReg;
    case kVelocityRegulatorType:
        return m_pVReg;
    case kCurrentRegulatorType:
        return m_pIReg;
    default:
        return nullptr;
    }
}

void MerrixAxis::AttachOnLineChildren() {
    // On the drive each regulator is instance 1; from a database the stored instance is used
    // instead.
    for (ZRObject* regulator : std::initializer_list<ZRObject*>{m_pPReg, m_pVReg, m_pIReg})
        regulator->Attach(GetDevice(), 1);
}

void MerrixAxis::AttachDBChildren() {
    merrix::AttachStoredChildren(*this, [this](int32_t type, int32_t instance, size_t) {
        if (ZRObject* regulator = GetChild(type))
            regulator->Attach(GetDevice(), instance);
    });
}

void MerrixAxis::Copy(ZRObject* source, bool) {
    auto* other = dynamic_cast<MerrixAxis*>(source);
    if (!other || other == this)
        return;
    // The base is told to leave children out, since the regulators are copied one to one below.
    // Copying from another type or from itself changes nothing.
    MerrixBlock::Copy(source, false);
    m_pPReg->Copy(other->m_pPReg, true);
    m_pVReg->Copy(other->m_pVReg, true);
    m_pIReg->Copy(other->m_pIReg, true);
}

void MerrixAxis::UpdatePropertiesOnline() {
    MerrixBlock::UpdatePropertiesOnline();
    // These rows have no attribute id, so their support is checked here by row.
    for (size_t row : {kResponseRow, kVelocityIGainRow, kBandwidthFilterRow})
        At(row)->CheckSupported();
}

int32_t MerrixAxis::GetAutotuneFlags() const {
    int32_t flags = 0;
    if (static_cast<ZRBoolAttribute*>(At(kBandwidthFilterRow))->GetValue())
        flags += kBandwidthFilterFlag;
    if (static_cast<ZRBoolAttribute*>(At(kVelocityIGainRow))->GetValue())
        flags += kVelocityIGainFlag;
    return flags;
}

std::vector<uint8_t> MerrixAxis::GetAutotuneData() const {
    const float response = static_cast<ZRFloatAttribute*>(At(kResponseRow))->GetValue();
    // Copies the float's bit pattern instead of converting its value, so 1.0 becomes 0x3F800000
    // and not 1.
    uint32_t bits = 0;
    std::memcpy(&bits, &response, sizeof bits);
    const auto flags = static_cast<uint32_t>(GetAutotuneFlags());
    std::vector<uint8_t> data;
    // Shifting out the low byte first gives the same order on any host. A response of 1.0 with
    // both flags on yields 00 00 80 3F 03 00 00 00, eight bytes in all.
    for (uint32_t word : {bits, flags})
        for (int shift = 0; shift < 32; shift += 8)
            data.push_back(static_cast<uint8_t>(word >> shift));
    return data;
}
