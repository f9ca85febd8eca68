/*
 * Builds the indexing block: a few block-wide settings and 64 indexes with eleven parameters each,
 * made from two constant tables. Init turns the rows into attributes owned by m_Attributes and
 * keeps typed raw pointers to them in m_Entries and the other members. It also observes the
 * velocity, acceleration and deceleration of each index; a change there reaches OnUpdate, which
 * has UpdateRampTimes recompute the two ramp times. Init must have run before those pointers are
 * used.
 */
#include "quorvance/zelna/ZelnaIndex.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCompositeAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "quorvance/stx/StxParamRows.h"
#include "quorvance/zelna/ZelnaBlockSetup.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "quorvance/zelna/ZelnaMotionRows.h"

#include <cmath>
#include <limits>

namespace {

using namespace stx;
using K = ParamKind;
using S = ParamScale;
using R = ParamRange;
using L = ParamList;

using namespace zelna::attr;

using zelna::rows::Motion;
constexpr double kZelnaIndexMax = zelna::rows::kMaxStored;

// The block-wide settings, the index the control panel starts (kept in memory) and the motion
// status bits.
constexpr DriveParam kBlockRows[] = {
    {.name = "Auto Start Indexing",
     .kind = K::Bool,
     .id = kAutoStartIndexing,
     .list = L::Property,
     .falseText = "off",
     .trueText = "on"},
    {.name = "Abort Index Decel",
     .kind = K::Ulong,
     .id = kAbortIndexDecel,
     .scale = S::Acceleration,
     .precision = 2,
     .range = R::Scaled,
     .min = 1,
     .max = kZelnaIndexMax,
     .initial = 6250,
     .list = L::Property,
     .flags = kStored},
    {.name = "Index Number", .kind = K::Ulong, .id = kNone, .range = R::Scaled, .min = 0, .max = 63},
    Motion("In Motion", 0),
    Motion("In Dwell", 1),
    Motion("Axis Homed", 2),
};
// Positions in kBlockRows, used by Init to find the attributes again. A row inserted or moved
// there needs the same change here; the motion rows must stay together, starting at
// kFirstMotionRow.
enum BlockRow { kAutoStartRow, kAbortDecelRow, kIndexNumberRow, kFirstMotionRow };

// The keys are single characters of the "Index Options" text. Counting from 0, character 3 of the
// default "0001" is '1', Incremental, and character 2 is '0', Stop, which agrees with the
// initialText of both rows.
constexpr ParamTextOption kZelnaIndexModes[] = {{"0", "Absolute"}, {"1", "Incremental"}};
constexpr ParamTextOption kActions[] = {{"1", "Start next index"}, {"2", "Wait for Start"}, {"0", "Stop"}};

// The size defaults to four bytes. Dwell passes 2, which its upper limit of 65535 just fits.
constexpr DriveParam ZelnaIndexValue(const char* name, int32_t id, ParamKind kind, S scale, int precision,
                                     double min, double max, double initial,
                                     const char* zelnaIndexUnits = nullptr, int size = 4) {
    return zelna::rows::Stored(name, id, kind, size, scale, precision, min, max, initial, zelnaIndexUnits);
}

// A ramp time is computed and not set by the user, so it has no parameter id and is disabled. The
// flag is ORed in to keep those that Stored has set.
constexpr DriveParam ZelnaIndexRampTime(const char* name) {
    DriveParam p = ZelnaIndexValue(name, kNone, K::Ulong, S::None, 0, 0, kZelnaIndexMax, 200, "ms");
    p.flags |= kDisabled;
    return p;
}

// The rows of index 0; index i has each id plus i.
constexpr DriveParam kIndexRows[] = {
    {.name = "Index Options",
     .kind = K::Composite,
     .id = kIndexOptions,
     .initialText = "0001",
     .list = L::Property},
    {.name = "Mode",
     .kind = K::Selection,
     .id = kNone,
     .dataSize = 0,
     .initialText = "Incremental",
     .list = L::Property,
     .composite = "Index Options",
     .start = 3,
     .length = 1,
     .textOptions = kZelnaIndexModes},
    {.name = "Action When Complete",
     .kind = K::Selection,
     .id = kNone,
     .dataSize = 0,
     .initialText = "Stop",
     .list = L::Property,
     .composite = "Index Options",
     .start = 2,
     .length = 1,
     .textOptions = kActions},
    ZelnaIndexValue("Distance or Position", kIndexDistance, K::Long, S::Position, 0, -kZelnaIndexMax,
                    kZelnaIndexMax, 1000),
    ZelnaIndexValue("Dwell", kIndexDwell, K::Ulong, S::None, 0, 0, 65535, 0, "ms", 2),
    ZelnaIndexValue("Velocity", kIndexVelocity, K::Ulong, S::Velocity, 1, 0, 6000, 750),
    ZelnaIndexValue("Acceleration", kIndexAcceleration, K::Ulong, S::Acceleration, 2, 1, kZelnaIndexMax,
                    6250),
    ZelnaIndexRampTime("Acceleration Time"),
    ZelnaIndexValue("Deceleration", kIndexDeceleration, K::Ulong, S::Acceleration, 2, 1, kZelnaIndexMax,
                    6250),
    ZelnaIndexRampTime("Deceleration Time"),
    ZelnaIndexValue("Next Index", kNextIndex, K::Ulong, S::None, 0, 0, 63, 0),
};
// Must follow the order of kIndexRows, because Init uses these values as offsets into the
// attributes made from it.
enum ZelnaIndexIndexRow {
    kOptionsRow,
    kModeRow,
    kActionRow,
    kDistanceRow,
    kDwellRow,
    kVelocityRow,
    kAccelerationRow,
    kAccelerationTimeRow,
    kDecelerationRow,
    kDecelerationTimeRow,
    kNextRow,
    kIndexRowCount
};
// Catches a row added or removed on one side only. Two swapped rows still pass, and Init would
// then cast attributes to the wrong type or fill the wrong pointer.
static_assert(std::size(kIndexRows) == kIndexRowCount);

// The cast is unchecked: T must be the class that belongs to the row's kind. Ownership stays with
// the unique_ptr.
template <class T> T* As(const std::unique_ptr<ZRAttribute>& a) {
    return static_cast<T*>(a.get());
}

// Drops the fraction, so 199.9 becomes 199. The negated test turns NaN into 0 along with zero and
// negative times, and values too large are held at the uint32_t maximum, since converting them
// directly would be undefined behaviour.
uint32_t ZelnaIndexTruncated(double ms) {
    if (!(ms > 0))
        return 0;
    return ms >= static_cast<double>(std::numeric_limits<uint32_t>::max())
               ? std::numeric_limits<uint32_t>::max()
               : static_cast<uint32_t>(ms);
}

} // namespace

ZelnaIndex::ZelnaIndex() {
    SetClass(zelna::kIndexType);
    SetVersion(zelna::kObjectVersion);
}

// Runs while the attributes still exist, as members are destroyed only after this body. The null
// test is for entries whose pointers Init has not filled.
ZelnaIndex::~ZelnaIndex() {
    for (Entry& entry : m_Entries)
        for (ZRUlongAttribute* watched : {entry.velocity, entry.acceleration, entry.deceleration})
            if (watched)
                watched->RemoveObserver(this);
}

void ZelnaIndex::Init() {
    ZRObject::Init();
    zelna::InitBlock(*this, zelna::kIndexType, "Indexing");

    // Takes over the attributes made from a set of rows and files each one in the list its row
    // names. Both sequences must run in parallel, because row i decides for attribute i. The
    // returned position of the first one lets callers address a row as first + row, whatever was
    // stored before.
    auto take = [this](std::vector<std::unique_ptr<ZRAttribute>> made, std::span<const DriveParam> rows) {
        const size_t first = m_Attributes.size();
        for (size_t i = 0; i < made.size(); ++i) {
            ZRAttribute* a = made[i].get();
            if (rows[i].list == L::Property)
                AddProperty(a);
            else if (rows[i].list == L::Status)
                AddStatus(a);
            else
                AddMiscAttribute(a);
            // Moves only the pointer; the raw pointers handed out stay valid when the vector
            // grows.
            m_Attributes.push_back(std::move(made[i]));
        }
        return first;
    };

    const size_t block = take(DefineRows(this, kBlockRows), kBlockRows);
    m_pAutoStart = As<ZRBoolAttribute>(m_Attributes[block + kAutoStartRow]);
    m_pAbortDecel = As<ZRUlongAttribute>(m_Attributes[block + kAbortDecelRow]);
    m_pIndexNumber = As<ZRUlongAttribute>(m_Attributes[block + kIndexNumberRow]);
    // Bit n sits n rows after kFirstMotionRow: bit 2 is row 5, "Axis Homed".
    for (int bit = 0; bit < kMotionBits; ++bit)
        m_Motion[static_cast<size_t>(bit)] =
            As<ZRBoolAttribute>(m_Attributes[block + kFirstMotionRow + static_cast<size_t>(bit)]);

    std::array<DriveParam, kIndexRowCount> rows;
    for (int index = 0; index < kIndexCount; ++index) {
        for (size_t r = 0; r < rows.size(); ++r) {
            // Copied afresh from the table for each index, so offsets don't add up. Index 2 gets
            // its distance at parameter 402 of class 6, and index 63 ends at 463. Rows without an
            // id are left alone, or they would turn into real parameter ids.
            rows[r] = kIndexRows[r];
            if (rows[r].id != kNone)
                rows[r].id += index;
        }
        const size_t first = take(DefineRows(this, rows), rows);
        const auto at = [&](ZelnaIndexIndexRow row) -> const std::unique_ptr<ZRAttribute>& {
            return m_Attributes[first + row];
        };
        Entry& e = m_Entries[static_cast<size_t>(index)];
        e.options = As<ZRCompositeAttribute>(at(kOptionsRow));
        e.mode = As<ZRIndexSelection>(at(kModeRow));
        e.action = As<ZRIndexSelection>(at(kActionRow));
        e.distance = As<ZRLongAttribute>(at(kDistanceRow));
        e.dwell = As<ZRUlongAttribute>(at(kDwellRow));
        e.velocity = As<ZRUlongAttribute>(at(kVelocityRow));
        e.acceleration = As<ZRUlongAttribute>(at(kAccelerationRow));
        e.accelerationTime = As<ZRUlongAttribute>(at(kAccelerationTimeRow));
        e.deceleration = As<ZRUlongAttribute>(at(kDecelerationRow));
        e.decelerationTime = As<ZRUlongAttribute>(at(kDecelerationTimeRow));
        e.next = As<ZRUlongAttribute>(at(kNextRow));
        // Registered once the entry is complete, so an update finds all its pointers set. The ramp
        // times are not observed, so writing them doesn't lead back into OnUpdate.
        for (ZRUlongAttribute* watched : {e.velocity, e.acceleration, e.deceleration})
            watched->AddObserver(this);
    }
}

// Finds the index by comparing the sender's address with the three observed attributes of each
// entry, and stops at the first match. A new velocity affects both ramps, while a new acceleration
// or deceleration affects only its own.
void ZelnaIndex::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    if (ReasonOf(message) != ZRUpdate::ValueChanged)
        return;
    for (Entry& entry : m_Entries) {
        if (subject == static_cast<ZRMvcModel*>(entry.velocity))
            return UpdateRampTimes(entry, true, true);
        if (subject == static_cast<ZRMvcModel*>(entry.acceleration))
            return UpdateRampTimes(entry, true, false);
        if (subject == static_cast<ZRMvcModel*>(entry.deceleration))
            return UpdateRampTimes(entry, false, true);
    }
}

void ZelnaIndex::UpdateRampTimes(Entry& entry, bool acceleration, bool deceleration) {
    // Without a drive there is nothing to compute the times with, so they keep their last values.
    ZelnaDrive* drive = zelna::DriveOf(this);
    if (!drive)
        return;
    // Both ramps are worked out for this one speed, from internal values and not from the scaled
    // ones the user sees.
    const unsigned long speed = entry.velocity->GetInternalValue();
    if (acceleration)
        entry.accelerationTime->SetInternalValue(
            ZelnaIndexTruncated(drive->GetTimeToSpeed(entry.acceleration->GetInternalValue(), speed)));
    if (deceleration)
        entry.decelerationTime->SetInternalValue(
            ZelnaIndexTruncated(drive->GetTimeToSpeed(entry.deceleration->GetInternalValue(), speed)));
}
