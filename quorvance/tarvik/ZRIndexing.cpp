/*
 * Ties the drive's 64 programmed indexes, its status bits and its motion commands to parameter
 * ids, and keeps the attributes shown for an index in step with its mode. The constructor only
 * creates the attributes; Init then gives them ids, names, limits and scales, builds the property
 * and status lists, and starts observing the modes and two drive settings. After that, OnUpdate
 * turns value changes into ApplyMode calls. Copy pairs two blocks by position in the property
 * list, so the order in which Init builds it matters. ImportParValues fills the first eight
 * indexes from an older-family file.
 */
#include "quorvance/tarvik/ZRIndexing.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRIndexedName.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRProgress.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "platform/core/Text.h"
#include "quorvance/tarvik/TarvikBlockSetup.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/TarvikParChoice.h"
#include "quorvance/tarvik/TarvikParImport.h"
#include "quorvance/tarvik/TarvikSelection.h"
#include "quorvance/tarvik/ZROlbraConverter.h"

#include <cmath>

using namespace tarvik;
using platform::core::Format;

namespace {

// One status bit: its display name, the parameter that holds it, the size of that word in bytes
// and the bit's position. Rows share parameters: At Home is bit 0 and In Motion bit 2 of the same
// 4-byte drive status.
struct FlagDef {
    const char* name;
    int32_t parameter;
    int size;
    int bit;
};

// In the order of ZRIndexing::Flag.
constexpr FlagDef kIndexingFlags[] = {
    {"In Motion", param::kDriveStatus, 4, 2},
    {"In Dwell", param::kDriveStatus, 4, 3},
    {"At Home", param::kDriveStatus, 4, 0},
    {"Sequence Complete", param::kDriveStatus, 4, 1},
    {"Within Position Window", param::kDriveStatus, 4, 17},
    {"In Position", param::kDriveStatus, 4, 16},
    {"At Index 0 Position", param::kDriveStatus, 4, 12},
    {"At Index 1 Position", param::kDriveStatus, 4, 13},
    {"Registered", param::kDriveStatus, 4, 4},
    {"Enable Active", param::kInputFunctionStates, 4, 31},
    {"Pause Index", param::kInputFunctionStates, 4, 1},
    {"Registration Sensor", param::kInputFunctionStates, 4, 27},
    {"Start Index", param::kInputFunctionStates, 4, 25},
    {"Stop Index", param::kInputFunctionStates, 4, 2},
    {"Define Position", param::kInputFunctionStates, 4, 16},
    {"Absolute Index Started before Homing", param::kReservedStatus2, 2, 9},
    {"End of Batch Count", param::kReservedStatus2, 2, 6},
    {"In Accel or Constant Velocity", param::kReservedStatus2, 2, 2},
    {"In Decel", param::kReservedStatus2, 2, 3},
    {"Index is Being Aborted", param::kReservedStatus2, 2, 10},
    {"Move Adjusted by Registration", param::kReservedStatus2, 2, 5},
    {"Negative Distance Index", param::kReservedStatus2, 2, 7},
    {"Previous Index with Nonzero Velocity", param::kReservedStatus2, 2, 11},
    {"Registration Input Seen", param::kReservedStatus2, 2, 8},
    {"Reversing Direction", param::kReservedStatus2, 2, 12},
    {"Start Index Execution", param::kReservedStatus2, 2, 0},
    {"Start New Index Execution", param::kReservedStatus2, 2, 1},
};
// This checks the number of rows, not their order. GetFlag uses the enum value directly as the
// index, so two swapped rows would still compile and return each other's bits.
static_assert(std::size(kIndexingFlags) == static_cast<size_t>(ZRIndexing::Flag::Count));

// The status flags, listed after the selected index and batch count.
constexpr ZRIndexing::Flag kStatusFlags[] = {
    ZRIndexing::Flag::InMotion,
    ZRIndexing::Flag::InDwell,
    ZRIndexing::Flag::AtHome,
    ZRIndexing::Flag::SequenceComplete,
    ZRIndexing::Flag::WithinPositionWindow,
    ZRIndexing::Flag::InPosition,
};

// Index field of the command form of a write: the drive takes the index number as a command.
constexpr int32_t kCommandIndexField = 0x200;
constexpr uint32_t kAbsoluteDirectionFirstVersion = 0x11D00;

// A null pointer or an attribute that is not boolean fails the cast and counts as off, so callers
// can pass a setting the drive lacks. A hidden setting counts as off too, whatever value it holds.
bool IsOnAndShown(const ZRAttribute* attribute) {
    auto* flag = dynamic_cast<const ZRBoolAttribute*>(attribute);
    return flag && !flag->IsHidden() && flag->GetValue();
}

} // namespace

// Creates every attribute with its size but without id, name or limits, which Init supplies. The
// objects must exist this early because the destructor reaches each index's mode without a null
// check. The flags are created in table order, so that position f in m_Flags matches row f of
// kIndexingFlags and enum value f.
ZRIndexing::ZRIndexing()
    : m_pAutoStart(std::make_unique<ZRBoolAttribute>(GetDevice(), 1, -1)),
      m_pAbortIndexDecel(std::make_unique<ZRUlongAttribute>(GetDevice(), 4)),
      m_pIndexNumber(std::make_unique<ZRUlongAttribute>(GetDevice(), 1)),
      m_pSelectedIndex(std::make_unique<ZRUlongAttribute>(GetDevice(), 1)),
      m_pBatchCountStatus(std::make_unique<ZRUlongAttribute>(GetDevice(), 2)),
      m_pPositionCommand(std::make_unique<ZRLongAttribute>(GetDevice(), 4)),
      m_pActualPosition(std::make_unique<ZRLongAttribute>(GetDevice(), 4)),
      m_pStartIndex(std::make_unique<ZRCommand>(GetDevice())),
      m_pStartHoming(std::make_unique<ZRCommand>(GetDevice())),
      m_pStopHoming(std::make_unique<ZRCommand>(GetDevice())) {
    SetClass(kIndexingType);
    SetVersion(kBlockVersion);
    for (Index& x : m_Indexes) {
        x.mode = std::make_unique<TarvikSelection>(GetDevice());
        x.absoluteDirection = std::make_unique<TarvikSelection>(GetDevice());
        x.distance = std::make_unique<ZRLongAttribute>(GetDevice(), 4);
        x.batchCount = std::make_unique<ZRUlongAttribute>(GetDevice(), 2);
        x.dwell = std::make_unique<ZRUlongAttribute>(GetDevice(), 2);
        x.registrationDistance = std::make_unique<ZRUlongAttribute>(GetDevice(), 4);
        x.velocity = std::make_unique<ZRUlongAttribute>(GetDevice(), 4);
        x.acceleration = std::make_unique<ZRUlongAttribute>(GetDevice(), 4);
        x.deceleration = std::make_unique<ZRUlongAttribute>(GetDevice(), 4);
        x.nextIndex = std::make_unique<ZRUlongAttribute>(GetDevice(), 1);
        x.action = std::make_unique<TarvikSelection>(GetDevice());
    }
    for (const FlagDef& f : kIndexingFlags)
        m_Flags.push_back(std::make_unique<ZRBoolAttribute>(GetDevice(), f.size, f.bit));
}

// Ends the observing begun in Init. The two drive settings belong to the drive, so they can
// outlive this block and must not keep a pointer to it.
ZRIndexing::~ZRIndexing() {
    // The members go after this body; they must not call back into a block being destroyed.
    for (Index& x : m_Indexes)
        x.mode->RemoveObserver(this);
    // Null when the drive has no such parameter, or when OnUpdate has already let go of a setting
    // that was being destroyed.
    if (m_pRollover)
        m_pRollover->RemoveObserver(this);
    if (m_pSingleTurn)
        m_pSingleTurn->RemoveObserver(this);
}

// Binds in a fixed order: the block's own settings, the 64 indexes, the status values, the
// commands, and last the drive settings to follow. The two AddProperty calls and the AddProperties
// call per index define the list that Copy walks, giving 2 + 64 * 11 = 706 entries.
void ZRIndexing::Init() {
    ZRObject::Init();
    InitBlock(*this, kIndexingType, "Indexing");

    constexpr double kMax = 2147483647;
    BindBool(*m_pAutoStart, this, AttributeId(param::kAutoStartIndexing), "Auto Start Indexing", "off", "on");
    BindNumber(*m_pAbortIndexDecel, this, AttributeId(param::kAbortIndexDecel), "Abort Index Decel", 100000,
               0, kMax);
    UseScale(*m_pAbortIndexDecel, ModelsOf(this, Model::FBAccel));
    // Off line the index number has no stored value; Attach gives it the drive's command id.
    BindNumber(*m_pIndexNumber, this, ZRObject::kNoAttribute, "Index Number", 0, 0, 63);
    // The index number is left out of the property list, so Copy does not carry it from one block
    // to another.
    AddProperty(m_pAutoStart.get());
    AddProperty(m_pAbortIndexDecel.get());

    const ScaleUnits fbPosition = ModelsOf(this, Model::FBPosition);
    const ScaleUnits fbVelocity = ModelsOf(this, Model::FBVelocity);
    const ScaleUnits fbAccel = ModelsOf(this, Model::FBAccel);
    for (int i = 0; i < kIndexCount; ++i) {
        Index& x = m_Indexes[i];
        // The first number of each pair is the stored value, and the order of the pairs is the
        // position that the distance names below depend on. The two differ: Absolute is stored as
        // 1 but sits at position 0. The texts matter as well, since ApplyMode compares them.
        BindChoice(*x.mode, this, AttributeId(param::kIndexMode, i), "Mode", 1,
                   {{1, "Absolute"}, {0, "Incremental"}, {3, "Jog"}, {2, "Registration"}});
        SelectText(*x.mode, "Incremental");
        BindChoice(*x.absoluteDirection, this, AttributeId(param::kIndexAbsoluteDirection, i),
                   "Absolute Direction", 1,
                   {{0, "Bi-directional"}, {1, "Forward Uni-directional"}, {2, "Reverse Uni-directional"}});
        x.absoluteDirection->SetFirstVersion(kAbsoluteDirectionFirstVersion);
        x.absoluteDirection->SetHidden(true);
        BindNumber(*x.distance, this, AttributeId(param::kIndexDistance, i), "Distance", 1000, -kMax, kMax);
        UseScale(*x.distance, fbPosition);
        BindNumber(*x.batchCount, this, AttributeId(param::kIndexBatchCount, i), "Batch Count", 1);
        BindNumber(*x.dwell, this, AttributeId(180, i), "Dwell", 0);
        x.dwell->SetUnits("msec");
        BindNumber(*x.registrationDistance, this, AttributeId(176, i), "Registration Distance", 1000, 0,
                   kMax);
        UseScale(*x.registrationDistance, fbPosition);
        BindNumber(*x.velocity, this, AttributeId(177, i), "Velocity", 100000, 0, kMax);
        UseScale(*x.velocity, fbVelocity, 1);
        BindNumber(*x.acceleration, this, AttributeId(178, i), "Acceleration", 100000, 0, kMax);
        UseScale(*x.acceleration, fbAccel);
        BindNumber(*x.deceleration, this, AttributeId(179, i), "Deceleration", 100000, 0, kMax);
        UseScale(*x.deceleration, fbAccel);
        BindNumber(*x.nextIndex, this, AttributeId(param::kIndexNext, i), "Next Index", 0, 0, 63);
        BindChoice(*x.action, this, AttributeId(param::kIndexActionWhenComplete, i), "Action When Complete",
                   1,
                   {{1, "Start next immediately"},
                    {2, "Start next on input"},
                    {3, "Start next without stopping"},
                    {0, "Stop"}});
        SelectText(*x.action, "Stop");

        // The distance is named after the mode: keyed by the position of the mode's choice.
        // The fifth choice is the placeholder of a stored mode no option has.
        x.distanceName = std::make_unique<ZRIndexedName>(x.mode.get(), x.distance.get(), 5);
        // For example, a stored mode of 3 is Jog, which is the third choice, so position 2 names
        // the distance "Maximum Distance". Reordering the mode's choices means reordering these
        // names.
        x.distanceName->AddName(0, "Position");
        x.distanceName->AddName(1, "Distance");
        x.distanceName->AddName(2, "Maximum Distance");
        x.distanceName->AddName(3, "Distance");
        x.distanceName->AddName(4, "Distance");
        // Observing starts after the default mode is selected, so that selection does not reach
        // OnUpdate. The ApplyMode call that follows sets the first visibility instead. It passes
        // false because the drive settings are not followed yet, and with Incremental selected it
        // hides both mode-dependent attributes.
        x.mode->AddObserver(this);
        ApplyMode(i, false);

        // The mode comes first in each index's run of eleven. Copy relies on this to test for
        // cancellation before an index begins rather than partway through it.
        AddProperties(*this, {x.mode.get(), x.absoluteDirection.get(), x.distance.get(), x.batchCount.get(),
                              x.dwell.get(), x.registrationDistance.get(), x.velocity.get(),
                              x.acceleration.get(), x.deceleration.get(), x.nextIndex.get(), x.action.get()});
    }

    BindNumber(*m_pSelectedIndex, this, AttributeId(172), "Selected Index", 0);
    BindNumber(*m_pBatchCountStatus, this, AttributeId(173), "Batch Count", 0);
    BindNumber(*m_pPositionCommand, this, AttributeId(128), "Position Command", 0);
    UseScale(*m_pPositionCommand, fbPosition);
    BindNumber(*m_pActualPosition, this, AttributeId(param::kMotorFeedbackPosition), "Actual Position", 0);
    UseScale(*m_pActualPosition, ModelsOf(this, Model::Position));
    // These four report what the drive is doing, so they are closed to writing.
    for (ZRAttribute* a :
         std::initializer_list<ZRAttribute*>{m_pSelectedIndex.get(), m_pBatchCountStatus.get(),
                                             m_pPositionCommand.get(), m_pActualPosition.get()})
        a->SetWritable(false);
    // One subscript serves both containers, which holds because the constructor filled m_Flags
    // from the same table.
    for (size_t f = 0; f < m_Flags.size(); ++f)
        BindFlag(*m_Flags[f], this, AttributeId(kIndexingFlags[f].parameter), kIndexingFlags[f].name);
    AddStatus(m_pSelectedIndex.get());
    AddStatus(m_pBatchCountStatus.get());
    // Only these six flags join the status list. The other 21 are bound as well, but are reached
    // through GetFlag alone.
    for (Flag f : kStatusFlags)
        AddStatus(GetFlag(f));
    AddStatus(m_pPositionCommand.get());
    AddStatus(m_pActualPosition.get());

    BindCommand(*m_pStartIndex, this, 112);
    BindCommand(*m_pStartHoming, this, 205);
    BindCommand(*m_pStopHoming, this, 284);

    // Followed last, so that a change coming from the drive finds every mode already bound and
    // readable.
    m_pRollover = Follow(param::kPositionRollover);
    m_pSingleTurn = Follow(param::kSingleTurnAbsolute);
}

// The result stays the drive's property. Each successful call needs a matching RemoveObserver,
// made either by the destructor or by OnUpdate when the setting is destroyed.
ZRAttribute* ZRIndexing::Follow(int32_t parameter) {
    ZRAttribute* attribute = DriveAttribute(this, parameter);
    if (attribute)
        attribute->AddObserver(this);
    return attribute;
}

// With an on-line device the index number gets a real id, with kCommandIndexField in the place
// where the table's attributes carry their index. With a null or off-line device the definition is
// left as it was. The two drive settings are refreshed so that AbsoluteSettingOn works from their
// current values.
void ZRIndexing::Attach(ZRDevice* device, int32_t instance) {
    if (device && !device->IsOffLine())
        m_pIndexNumber->Define(AttributeId(param::kIndexNumber, kCommandIndexField));
    if (m_pRollover)
        m_pRollover->Refresh(false);
    if (m_pSingleTurn)
        m_pSingleTurn->Refresh(false);
    ZRObject::Attach(device, instance);
}

// Either setting is enough on its own, and one that is missing counts as off.
bool ZRIndexing::AbsoluteSettingOn() const {
    return IsOnAndShown(m_pRollover) || IsOnAndShown(m_pSingleTurn);
}

// Decides by the mode's display text, which must match the choices bound in Init. "Registration"
// shows the registration distance and hides the absolute direction. "Absolute" hides the
// registration distance and shows the direction only if absoluteOn is true. Incremental and Jog
// hide both.
void ZRIndexing::ApplyMode(int i, bool absoluteOn) {
    Index& x = m_Indexes[i];
    const std::string mode = x.mode->GetAsString();
    x.registrationDistance->SetHidden(mode != "Registration");
    x.absoluteDirection->SetHidden(!(mode == "Absolute" && absoluteOn));
}

// Handles two kinds of subject: a drive setting, whose change affects all 64 indexes, and an
// index's mode, whose change affects that index alone.
void ZRIndexing::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    const int reason = ReasonOf(message);
    // The test for a null subject comes first because a released setting is null too, and the two
    // would otherwise compare equal. The casts bring both sides to the same base class before the
    // addresses are compared.
    const bool fromDrive = subject && (subject == static_cast<platform::core::Subject*>(m_pRollover) ||
                                       subject == static_cast<platform::core::Subject*>(m_pSingleTurn));
    if (fromDrive && reason == ZRUpdate::Destroying) {
        // A reference to the member itself, so that the right one is cleared. Once it is null,
        // neither the destructor nor AbsoluteSettingOn touches the destroyed attribute.
        ZRAttribute*& held =
            subject == static_cast<platform::core::Subject*>(m_pRollover) ? m_pRollover : m_pSingleTurn;
        held->RemoveObserver(this);
        held = nullptr;
        return;
    }
    if (reason != ZRUpdate::ValueChanged)
        return;
    const bool absoluteOn = AbsoluteSettingOn();
    if (fromDrive) {
        for (int i = 0; i < kIndexCount; ++i)
            ApplyMode(i, absoluteOn);
        return;
    }
    for (int i = 0; i < kIndexCount; ++i)
        if (subject == static_cast<platform::core::Subject*>(m_Indexes[i].mode.get())) {
            ApplyMode(i, absoluteOn);
            return;
        }
}

// Pairs properties by position, which works because every ZRIndexing builds its list in the same
// order. Values travel as text. A cancelled copy keeps what it has already written: whole indexes,
// plus the two block settings that precede them. A source of another type, or this block itself,
// changes nothing.
void ZRIndexing::Copy(ZRObject* source, bool withChildren) {
    (void)withChildren;
    auto* other = dynamic_cast<ZRIndexing*>(source);
    if (!other || other == this)
        return;
    AttributeList& mine = GetProperties();
    AttributeList& theirs = other->GetProperties();
    ZRProgress* progress = ZRProgress::Instance();
    for (size_t i = 0; i < mine.size() && i < theirs.size(); ++i) {
        // Once per index, at its mode.
        if (ParameterOf(theirs[i]->GetAttribute()) == param::kIndexMode && progress->IsCancelled())
            return;
        // The source is refreshed first, so that the text copied is its current value.
        theirs[i]->Refresh(false);
        mine[i]->SetAsString(theirs[i]->GetAsString());
    }
}

// The file's format version decides how much is taken. Below 6 nothing is read and the result is
// still true; version 6 gives everything except the action and next index; from 7 on those two are
// read as well.
bool ZRIndexing::ImportParValues(ZROlbraConverter* file) {
    if (!file)
        return false;
    ZROlbraConverter& f = *file;
    // Slots of the older family's indexing table: one run of eight per index attribute.
    constexpr int kAutoStart = 215, kMode = 218, kDistance = 227, kBatch = 236, kDwell = 245,
                  kRegistration = 254, kVelocity = 263, kAccel = 272, kDecel = 281, kAction = 299,
                  kNext = 308;
    constexpr int kOlderIndexes = 8;
    constexpr double kMax = 2147483647;
    // Cut to a whole number once, so that every rate below is scaled by the same factor.
    const double lines = std::trunc(MotorLinesRevolution(this));
    const int version = f.GetFormatVersion();
    if (version < 6)
        return true;
    m_pAutoStart->SetValue(f.GetValue(kAutoStart) != 0);
    for (int i = 0; i < kOlderIndexes; ++i) {
        Index& x = m_Indexes[i];
        SelectStored(f, *x.mode, f.GetValue(kMode + i));
        // Only -2147483648 lies outside.
        x.distance->SetInternalValue(LimitedValue(
            f.GetValue(kDistance + i), -kMax, f,
            Format("Warning: Index #%d distance value out of range. Setting to ", i)));
        x.registrationDistance->SetInternalValue(static_cast<uint32_t>(LimitedValue(
            f.GetValue(kRegistration + i), 0, f,
            Format("Warning: Index #%d Registration Distance value out of range. Setting to ", i))));
        // Velocity, acceleration and deceleration share one conversion and differ only in slot,
        // divisor and the name used in the warning. Index 3's velocity, for instance, comes from
        // slot 263 + 3 = 266.
        const struct {
            ZRUlongAttribute* attribute;
            int slot;
            double divisor;
            const char* name;
        } rates[] = {
            {x.velocity.get(), kVelocity, 60.0 * 65536, "velocity"},
            {x.acceleration.get(), kAccel, 60.0, "Acceleration"},
            {x.deceleration.get(), kDecel, 60.0, "Deceleration"},
        };
        // Adding 0.5 before truncating rounds to the nearest whole number, as these values are not
        // negative. With 2048 lines, a stored velocity of 3932160, which is 60 * 65536, becomes
        // 2048 * 4 = 8192; a stored acceleration of 60 gives the same 8192.
        for (const auto& r : rates) {
            // The rates are 32-bit unsigned in the file.
            const double value = std::trunc(Unsigned(f.GetValue(r.slot + i)) * lines * 4 / r.divisor + 0.5);
            r.attribute->SetInternalValue(static_cast<uint32_t>(LimitedValue(
                value, 0, f, Format("Warning: Index #%d %s value out of range. Setting to ", i, r.name))));
        }
        // Dwell and batch count need no scaling, so the file's number is handed over as decimal
        // text.
        x.dwell->SetAsString(std::to_string(f.GetValue(kDwell + i)));
        x.batchCount->SetAsString(std::to_string(f.GetValue(kBatch + i)));
        if (version >= 7) {
            SelectStored(f, *x.action, f.GetValue(kAction + i));
            x.nextIndex->SetAsString(std::to_string(f.GetValue(kNext + i)));
        }
    }
    return true;
}
