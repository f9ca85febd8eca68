// The blocks' attribute tables: ids, names, defaults and the order of the property and status lists.
#include "StandInDrive.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "quorvance/tarvik/TarvikAnalog.h"
#include "quorvance/tarvik/ZRFaults.h"
#include "quorvance/tarvik/ZRFollower.h"
#include "quorvance/tarvik/ZRHoming.h"
#include "quorvance/tarvik/ZRIndexing.h"
#include "quorvance/tarvik/ZRPreset.h"
#include "quorvance/tarvik/ZRServiceInfo.h"
#include "quorvance/tarvik/ZRTuning.h"

#include <gtest/gtest.h>

#include <functional>

namespace unit_BlockAttributeTablesTest {

namespace {

using tarvik::AttributeId;

// Turns a type id into a new block that has been through Init, so each table row reads a block of
// its own and nothing set for one row can reach the next. Callers dereference the result at once,
// so a type added to a table below needs its case here first.
std::unique_ptr<ZRObject> Make(int32_t type) {
    std::unique_ptr<ZRObject> block;
    switch (type) {
    case tarvik::kAnalogInType:
        block = std::make_unique<TarvikAnalog>();
        break;
    case tarvik::kPresetType:
        block = std::make_unique<ZRPreset>();
        break;
    case tarvik::kFollowerType:
        block = std::make_unique<ZRFollower>();
        break;
    case tarvik::kIndexingType:
        block = std::make_unique<ZRIndexing>();
        break;
    case tarvik::kHomingType:
        block = std::make_unique<ZRHoming>();
        break;
    case tarvik::kTuningType:
        block = std::make_unique<ZRTuning>();
        break;
    case tarvik::kFaultsType:
        block = std::make_unique<ZRFaults>();
        break;
    case tarvik::kServiceInfoType:
        block = std::make_unique<ZRServiceInfo>();
        break;
    default:
        // Leaves at once rather than breaking out of the switch, because the Init call below would
        // go through an empty pointer.
        return nullptr;
    }
    block->Init();
    return block;
}

// The counts are exact and follow from how a block repeats its entries. Preset has 52: the name, 8
// presets of 6 entries (places 1 to 48) and 3 closing ones. Indexing has 707: the name, 2 entries,
// then 64 indexes of 11 entries, which ends at place 706.
struct BlockCase {
    int32_t type;
    const char* name;
    size_t properties; // the name included
    size_t status;
};

// Comparing whole sizes catches an attribute added or dropped anywhere in a block, also at places
// the spot checks of the next test don't visit.
TEST(TarvikBlockTables, EachBlockNamesItselfAndListsItsAttributes) {
    const BlockCase cases[] = {
        {tarvik::kAnalogInType, "Analog", 10, 1},   {tarvik::kPresetType, "Preset", 52, 0},
        {tarvik::kFollowerType, "Follower", 11, 0}, {tarvik::kIndexingType, "Indexing", 707, 10},
        {tarvik::kHomingType, "Homing", 12, 5},     {tarvik::kTuningType, "Tuning", 24, 17},
        {tarvik::kFaultsType, "Faults", 8, 39},     {tarvik::kServiceInfoType, "ServiceInfo", 25, 3},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto block = Make(c.type);
        EXPECT_EQ(block->GetClass(), c.type);
        // The version a block holds after Init, before anything calls SetVersion. The firmware
        // test at the end replaces it to see what other versions support.
        EXPECT_EQ(block->GetVersion(), 0x13301u);
        EXPECT_EQ(block->GetName().GetValue(), c.name);
        EXPECT_EQ(block->GetProperties().size(), c.properties);
        EXPECT_EQ(block->GetStatus().size(), c.status);
    }
}

// The position counts from 0 in the list that the status flag picks. Property rows start at 1, as
// the name is counted in that list; status rows start at 0.
struct AttributeCase {
    int32_t type;
    bool status;
    size_t position;
    const char* name;
    int32_t id;
    const char* text; // shown without a drive's scales
};

TEST(TarvikBlockTables, AttributesSitInTheirListPlaceWithIdNameAndDefault) {
    const int32_t noIndex = tarvik::kNoIndex;
    // Place, name and id are all needed to pin an attribute down. Preset places 1 and 2 are both
    // called "Preset 0" and differ by id, 91 against 92, while faults 4 and 29 share id 116 and
    // differ by name and place. For repeated entries the second argument of AttributeId is the
    // index, counted from 0: "Preset 7" of the follower is (26, 7) at place 8.
    const AttributeCase cases[] = {
        {tarvik::kAnalogInType, false, 1, "Velocity Scale", AttributeId(280), "100"},
        {tarvik::kAnalogInType, false, 5, "Position Scale", AttributeId(40), "1000"},
        {tarvik::kAnalogInType, false, 7, "Accel/Decel Limits", AttributeId(168), "Inactive"},
        {tarvik::kAnalogInType, false, 9, "Decel Limit", AttributeId(94), "100000"},
        {tarvik::kAnalogInType, true, 0, "Analog Command In", AttributeId(122), "0"},
        {tarvik::kPresetType, false, 1, "Preset 0", AttributeId(91, 0), "0.0"},
        {tarvik::kPresetType, false, 2, "Preset 0", AttributeId(92, 0), "0.00"},
        {tarvik::kPresetType, false, 3, "Position", AttributeId(13, 0), "0"},
        {tarvik::kPresetType, false, 48, "Deceleration", AttributeId(147, 7), "100000"},
        {tarvik::kPresetType, false, 49, "Accel/Decel Limits", AttributeId(169), "Active"},
        {tarvik::kPresetType, false, 51, "Deceleration", AttributeId(96), "100000"},
        {tarvik::kFollowerType, false, 1, "Preset 0", AttributeId(26, 0), "1:1"},
        {tarvik::kFollowerType, false, 8, "Preset 7", AttributeId(26, 7), "1:1"},
        {tarvik::kFollowerType, false, 9, "Slew Limit Enable", AttributeId(30), "Inactive"},
        {tarvik::kFollowerType, false, 10, "Slew Limit", AttributeId(29), "100000"},
        {tarvik::kIndexingType, false, 1, "Auto Start Indexing", AttributeId(88), "off"},
        {tarvik::kIndexingType, false, 3, "Mode", AttributeId(174, 0), "Incremental"},
        {tarvik::kIndexingType, false, 5, "Distance", AttributeId(175, 0), "1000"},
        {tarvik::kIndexingType, false, 6, "Batch Count", AttributeId(181, 0), "1"},
        {tarvik::kIndexingType, false, 706, "Action When Complete", AttributeId(182, 63), "Stop"},
        {tarvik::kIndexingType, true, 2, "In Motion", AttributeId(207), "False"},
        {tarvik::kIndexingType, true, 9, "Actual Position", AttributeId(126), "0"},
        {tarvik::kHomingType, false, 1, "Home Type", AttributeId(197), "To Sensor/Fwd to Marker"},
        {tarvik::kHomingType, false, 2, "Auto Start Homing on Enable", AttributeId(196), "Inactive"},
        {tarvik::kHomingType, false, 10, "Creep Velocity", AttributeId(204), "10000.0"},
        {tarvik::kHomingType, false, 11, "Home Current Value", AttributeId(351), "1.00"},
        {tarvik::kHomingType, true, 4, "Axis Homed", AttributeId(207), "False"},
        {tarvik::kTuningType, false, 1, "Motor Direction", AttributeId(167), "Bi-Directional"},
        {tarvik::kTuningType, false, 5, "Kp", AttributeId(17), "4.00"},
        {tarvik::kTuningType, false, 10, "Kaff", AttributeId(451), "0"},
        {tarvik::kTuningType, false, 11, "Kpd", AttributeId(50), "1.00"},
        {tarvik::kTuningType, false, 15, "Ke", AttributeId(54), "1.00"},
        {tarvik::kTuningType, false, 17, "Step Current", AttributeId(99), "10"},
        {tarvik::kTuningType, false, 22, "Enable", AttributeId(46), "Enabled"},
        {tarvik::kTuningType, false, 23, "Bandwidth", AttributeId(45), "150"},
        {tarvik::kTuningType, true, 10, "D-Axis Feedback", AttributeId(140), "0.00"},
        {tarvik::kTuningType, true, 16, "Current - Average", AttributeId(136), "0.00"},
        {tarvik::kFaultsType, false, 1, "User Current Fault", AttributeId(49), "255.00"},
        {tarvik::kFaultsType, false, 2, "User Velocity Fault", AttributeId(270), "100000"},
        {tarvik::kFaultsType, false, 4, "Velocity Error Fault Limit", AttributeId(38), "25.0"},
        {tarvik::kFaultsType, false, 7, "Following Error Time", AttributeId(25), "100"},
        {tarvik::kFaultsType, true, 0, "4:Motor Overtemp", AttributeId(116), "False"},
        {tarvik::kFaultsType, true, 25, "29:Excessive Output Frequency", AttributeId(116), "False"},
        {tarvik::kFaultsType, true, 38, "41:460V Shunt Protection Fault", AttributeId(414), "False"},
        {tarvik::kServiceInfoType, false, 2, "Drive Size", AttributeId(151), "0.5"},
        {tarvik::kServiceInfoType, false, 4, "Command Input Offset", AttributeId(242), "0"},
        {tarvik::kServiceInfoType, false, 5, "Command Input Scale", AttributeId(241), "1.000"},
        {tarvik::kServiceInfoType, false, 24, "uPA Revision", AttributeId(470), "Rev 0"},
        {tarvik::kServiceInfoType, true, 2, "Time in Service", AttributeId(154), "0:00"},
    };
    for (const AttributeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << (c.status ? " status " : " property ") << c.position);
        auto block = Make(c.type);
        // Refers to the list inside the block instead of copying it, so the block has to stay
        // alive until the row is checked.
        const auto& list = c.status ? block->GetStatus() : block->GetProperties();
        // A fatal check, since a place past the end would make the indexing below undefined. It
        // ends the whole test, so the rows after it aren't reported.
        ASSERT_LT(c.position, list.size());
        ZRAttribute* a = list[c.position];
        EXPECT_EQ(a->GetName(), c.name);
        EXPECT_EQ(a->GetAttribute(), c.id);
        EXPECT_EQ(a->GetAsString(), c.text);
    }
    (void)noIndex;
}

// Whether a value refuses writes is read from IsWritable; no write is tried.
TEST(TarvikBlockTables, ReadOnlyValuesRefuseWritesAndTheOperatingModeStaysUnlisted) {
    ZRTuning tuning;
    tuning.Init();
    EXPECT_EQ(tuning.GetOperatingMode()->GetAsString(), "Analog Position Input");
    EXPECT_FALSE(tuning.GetOperatingMode()->IsWritable());
    // Walks both lists by address and compares pointers, so the operating mode would be found
    // whatever name it was listed under.
    for (const auto* list : {&tuning.GetProperties(), &tuning.GetStatus()})
        for (ZRAttribute* a : *list)
            EXPECT_NE(a, tuning.GetOperatingMode());
    for (ZRAttribute* a : tuning.GetStatus())
        EXPECT_FALSE(a->IsWritable()) << a->GetName();

    ZRFaults faults;
    faults.Init();
    // GetFault takes the number of the fault, not its place in the status list. Number 38 has no
    // fault and gives null, while place 38 of the list holds fault 41; number 6 gives the flag
    // whose name starts with "6:".
    EXPECT_EQ(faults.GetFault(38), nullptr);
    EXPECT_EQ(faults.GetFault(6)->GetName(), "6:SERCOS Hardware Overtravel");
    for (ZRAttribute* a : faults.GetStatus())
        EXPECT_FALSE(a->IsWritable()) << a->GetName();
}

// Support depends on the version given to the block, so one block type is asked at versions on
// both sides of a change.
TEST(TarvikBlockTables, FirmwareWindowsDecideWhatANewerDriveOffers) {
    struct Case {
        uint32_t version;
        int fault;
        bool supported;
    };
    // Several rows work in pairs: fault 1 is missing at 0x10900 and there at 0x10A00, fault 39 is
    // missing at 0x10A00 and there at 0x10D00. Fault 4 is already supported at the lowest version
    // used, which shows that an old version doesn't switch off everything.
    const Case faultCases[] = {
        {0x10900, 1, false}, {0x10900, 4, true},   {0x10A00, 1, true},  {0x10A00, 39, false},
        {0x10D00, 39, true}, {0x11D05, 40, false}, {0x11D06, 41, true}, {0x10900, 33, false},
    };
    for (const Case& c : faultCases) {
        // A new block for each row, so support worked out for an earlier version can't carry over.
        ZRFaults faults;
        faults.Init();
        faults.SetVersion(c.version);
        ZRAttribute* flag = faults.GetFault(c.fault);
        // Comes after SetVersion and before IsSupported is read, so that the answer is the one for
        // the version just set.
        flag->CheckSupported();
        // The fault number is streamed before std::hex, so it prints in decimal and the version
        // alone in hex.
        EXPECT_EQ(flag->IsSupported(), c.supported) << c.fault << " at " << std::hex << c.version;
    }
    // Two neighbouring versions, 0x11CFF and 0x11D00, fix the exact step at which Kaff appears.
    for (const auto& [version, supported] : {std::pair{0x11CFFu, false}, std::pair{0x11D00u, true}}) {
        ZRTuning tuning;
        tuning.Init();
        tuning.SetVersion(version);
        tuning.GetKaff()->CheckSupported();
        EXPECT_EQ(tuning.GetKaff()->IsSupported(), supported) << std::hex << version;
    }
}

} // namespace

} // namespace unit_BlockAttributeTablesTest
