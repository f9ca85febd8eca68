/*
 * Defines the follower block as a table of parameter rows and ties each gear ratio text to the two
 * counts behind it. The base class is given the rows; Init then looks the gear rows up by name and
 * gives each ratio a validation and an update manager. The counts carry drive ids while the ratio
 * texts have none, so an edited ratio reaches the drive through its counts. The row names are the
 * link between the table, the name arrays and the node manager that shows the block, and must stay
 * the same in all of them.
 */
#include "quorvance/zelna/ZelnaFollower.h"

#include "kitbase/model/ZRAttributeField.h"
#include "kitbase/model/ZRCompositeAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "quorvance/zelna/ZelnaGearUpdateMgr.h"
#include "quorvance/zelna/ZelnaIds.h"
#include "quorvance/zelna/ZelnaValGearRatio.h"

namespace {

using namespace stx;
using K = ParamKind;
using R = ParamRange;
using L = ParamList;

using namespace zelna::attr;

// One list serves all three input filters, and a row's initial value is the option's number, not a
// frequency: 1 selects 1.750 MHz, 5 selects 0.625 and 0 selects 3.000. The frequencies fall as the
// numbers rise.
constexpr ParamOption kCutOffs[] = {
    {0, "3.000"}, {1, "1.750"}, {2, "1.500"}, {3, "1.000"},
    {4, "0.750"}, {5, "0.625"}, {6, "0.562"}, {7, "0.525"},
};
// The option numbers are the values held in the composite's single character, so they must stay
// within one digit and keep their meaning; only the texts are free to change.
constexpr ParamOption kCommandTypes[] = {
    {0, "Step Up/Step Down. Positive Logic"},
    {1, "Step Up/Step Down. Negative Logic"},
    {2, "Step/Direction. Positive Logic"},
    {3, "Step/Direction. Negative Logic"},
    {4, "Auxiliary Encoder. x1"},
    {5, "Auxiliary Encoder. x2"},
    {6, "Auxiliary Encoder. x4"},
};
// These numbers too are stored as one character of "Pr-3.00", next to the command type.
constexpr ParamOption kOutputTypes[] = {
    {0, "Line Drive Input"},
    {1, "Open Collector Input"},
    {2, "High Frequency Line Drive Input"},
};
// Says when a new first gear ratio may take effect; only the first gear has such a row in the
// table.
constexpr ParamOption kRatioChanges[] = {
    {0, "Enable Only on Drive Disabled"},
    {1, "Always Enable"},
};

// A one-character field of a composite: the block's "Digital Filter" or the drive's "Pr-3.00".
constexpr DriveParam Field(const char* name, const char* composite, int start, double initial,
                           std::span<const ParamOption> options, const char* zelnaFollowerUnits = nullptr) {
    // The field has no drive id because its value lives inside the composite named here, at the
    // given start and one character long. Two fields of the same composite must therefore not
    // share a start.
    return {.name = name,
            .kind = K::Selection,
            .id = kNone,
            .dataSize = 2,
            .signedOptions = true,
            .units = zelnaFollowerUnits,
            .initial = initial,
            .composite = composite,
            .start = start,
            .length = 1,
            .options = options};
}

// A drive count with its own id. The range starts at 1, which keeps zero out of both sides of a
// ratio, and ends at 65535, the largest unsigned 16-bit value.
constexpr DriveParam ZelnaFollowerCount(const char* name, int32_t id, double initial) {
    return {.name = name,
            .kind = K::Ulong,
            .id = id,
            .range = R::Scaled,
            .min = 1,
            .max = 65535,
            .initial = initial,
            .list = L::Property};
}

// The text has no drive id, since the drive keeps only the two counts. The units string shows the
// order the parser relies on: master before the colon, follower after it.
constexpr DriveParam Ratio(const char* name, const char* initial) {
    return {.name = name,
            .kind = K::String,
            .id = kNone,
            .units = "Master Counts:Follower Counts",
            .initialText = initial};
}

// The "Digital Filter" composite is a row of this block and has a drive id, and its fields use
// starts 3, 2 and 1, leaving 0 without a row. The "Pr-3.00" fields use 3, 2 and 0 of a composite
// that is not a row here. A field finds its composite by name, so renaming one means changing
// every field that refers to it.
constexpr DriveParam kZelnaFollowerRows[] = {
    {.name = "Digital Filter",
     .kind = K::Composite,
     .id = kDigitalFilter,
     .initialText = "0000",
     .list = L::Property,
     .length = 4},
    Field("Line Driver Input", "Digital Filter", 3, 1, kCutOffs, "MHz"),
    Field("Open Collector Input", "Digital Filter", 2, 5, kCutOffs, "MHz"),
    Field("High frequency Line Driver Input", "Digital Filter", 1, 0, kCutOffs, "MHz"),
    Field("Command Type", "Pr-3.00", 3, 0, kCommandTypes),
    Field("Controller Output Type", "Pr-3.00", 2, 0, kOutputTypes),
    Field("1st Gear Ratio Change", "Pr-3.00", 0, 0, kRatioChanges),
    ZelnaFollowerCount("Gear Ratio Master Counts", kGearRatioMasterCounts, 1),
    ZelnaFollowerCount("Gear Ratio Follower Counts", kGearRatioFollowerCounts, 4),
    Ratio("1st Gear Ratio", "1:4"),
    ZelnaFollowerCount("2nd Gear Ratio Master Counts", kGearRatio2MasterCounts, 1),
    ZelnaFollowerCount("2nd Gear Ratio Follower Counts", kGearRatio2FollowerCounts, 4),
    Ratio("2nd Gear Ratio", "1:1"),
};

// Indexed by n - 1, in step with the two arrays below. Each text must match a row name exactly,
// because it is the key for the attribute lookup.
constexpr const char* kRatioNames[] = {"1st Gear Ratio", "2nd Gear Ratio"};
// The first master row has no "1st" in its name, unlike its ratio row, so these names cannot be
// built from the gear number.
constexpr const char* kMasterNames[] = {"Gear Ratio Master Counts", "2nd Gear Ratio Master Counts"};
// Follows the same order as the master names, so that one n always picks the counts of a single
// gear.
constexpr const char* kFollowerNames[] = {"Gear Ratio Follower Counts", "2nd Gear Ratio Follower Counts"};

} // namespace

ZelnaFollower::ZelnaFollower() : ZelnaTableBlock(zelna::kFollowerType, "Follower", kZelnaFollowerRows) {}

// Defined here because the header only declares ZelnaGearUpdateMgr, and destroying the unique
// pointers needs the complete type that this file includes.
ZelnaFollower::~ZelnaFollower() = default;

// Completes the block after the base has set up its table. For n = 1 it joins "1st Gear Ratio" to
// its two counts and keeps the manager in slot 0; for n = 2 it does the same with the second gear
// in slot 1. The attributes are used without a null check, so all six names must be found and both
// ratio rows must give string attributes.
void ZelnaFollower::Init() {
    ZelnaTableBlock::Init();
    for (int n = 1; n <= 2; ++n) {
        ZRStringAttribute* ratio = GetGearRatio(n);
        ZRAttribute* master = GetMasterCounts(n);
        ZRAttribute* follower = GetFollowerCounts(n);
        // The ratio has no id of its own to be read by, so it is tied to the two counts that
        // determine it.
        ratio->AddRefreshAttribute(master);
        ratio->AddRefreshAttribute(follower);
        // The validation gets both counts, because whether a ratio is acceptable depends on each
        // of them and not on the text alone.
        ratio->AddValidation(std::make_unique<ZelnaValGearRatio>(master, follower));
        // The block owns the manager, while the manager only observes the three attributes. The
        // arguments run master, follower, ratio; swapping the first two would invert the gear.
        m_pGearUpdateMgr[n - 1] = std::make_unique<ZelnaGearUpdateMgr>(master, follower, ratio);
    }
}

// The test on n comes before the array access, so 0 or 3 gives null instead of reading outside the
// names. The cast also gives null if the row found is not a string attribute.
ZRStringAttribute* ZelnaFollower::GetGearRatio(int n) const {
    return n == 1 || n == 2 ? dynamic_cast<ZRStringAttribute*>(GetAttribute(kRatioNames[n - 1])) : nullptr;
}

ZRAttribute* ZelnaFollower::GetMasterCounts(int n) const {
    return n == 1 || n == 2 ? GetAttribute(kMasterNames[n - 1]) : nullptr;
}

ZRAttribute* ZelnaFollower::GetFollowerCounts(int n) const {
    return n == 1 || n == 2 ? GetAttribute(kFollowerNames[n - 1]) : nullptr;
}
