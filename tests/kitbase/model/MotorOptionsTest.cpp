/*
 * Checks ZRMotorOptions, which turns a filtered motor recordset into a list of choices. Its
 * constructor applies the filter and a sort by model to the recordset, reads the motors and leaves
 * the recordset closed. From then on an option is addressed by its index, with the model as text
 * and the motor id as data, and values travel to and from storage as ids. The fixture supplies a
 * read-only catalogue, a device on line and a storage that records calls and can be told to refuse
 * or fail the next one.
 */
#include "kitbase/model/ZRMotorOptions.h"
#include "kitbase/model/ZRMotorRS.h"
#include "platform/core/Directories.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "support/model/FakeStorage.h"
#include "support/model/TestDevice.h"
#include "support/model/TestObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace unit_MotorOptionsTest {

namespace {

using Models = std::set<std::string>;
constexpr int32_t kAttr = 235;

// Like the other filters here, this one joins on MotorID and fixes Index at 8, so a motor with
// eight flux rows comes out once and not eight times.
const char* const kTarvikFilter =
    "TypeID<>2 AND EncoderID<>4 AND [Motor].[MotorID] = [FluxSaturation].[MotorID] AND (Index = 8)";
// Saturation=1 on the index 8 row keeps only motors still at full value there. It is the one
// condition that kFenwaEngFilter lacks, which is why that list also has QV-R 80-2 A, QV-R 130-2 A
// and KVS 1001B.
const char* const kFenwaFilter =
    "((EncoderID=1) OR (EncoderID=4)) AND (CommutationID=2) AND ((StartupID=1) OR (StartupID=2)) AND "
    "((TypeID=0) OR (TypeID=1)) AND (Index = 8) AND (Saturation=1) AND [Motor].[MotorID] = "
    "[FluxSaturation].[MotorID]";
const char* const kFenwaEngFilter =
    "((EncoderID=1) OR (EncoderID=4)) AND (CommutationID=2) AND ((StartupID=1) OR (StartupID=2)) AND "
    "((TypeID=0) OR (TypeID=1)) AND [Motor].[MotorID] = [FluxSaturation].[MotorID] AND (Index = 8)";
// Allows more commutation and startup kinds than the Fenwa filters but not EncoderID 4, so KVR
// 0401A and QV-R 80-1 A, for example, are in the Fenwa lists and not in this one.
const char* const kMerrixFilter =
    "((EncoderID=1) OR (EncoderID=2) OR (EncoderID=3)) AND ((CommutationID=0) OR (CommutationID=1) OR "
    "(CommutationID=2)) AND ((StartupID=0) OR (StartupID=1) OR (StartupID=2)) AND ((TypeID=0) OR (TypeID=1)) "
    "AND [Motor].[MotorID] = [FluxSaturation].[MotorID] AND (Index = 8)";
// Catalogue patterns in double quotes with * wildcards, one limited by current, custom motors always.
const char* const kPatternFilter =
    "((EncoderID=1) OR (EncoderID=4)) AND (CommutationID=2) AND ((StartupID=1) OR (StartupID=2)) AND "
    "((TypeID=0) OR (TypeID=1)) AND (Index = 8) AND (Saturation=1) AND ([Motor].[MotorID] = "
    "[FluxSaturation].[MotorID]) AND (([Motor].[Model] LIKE \"KVR*\" AND [Motor].[ContinuousCurrent] < 16 ) "
    "OR ([Motor].[Model] LIKE \"KVS*\") or ([Motor].[StandardMotor] = 0)) ";

class MotorOptions : public ::testing::Test {
protected:
    void SetUp() override {
        db.Open(platform::core::JoinPath(platform::core::InstallDir(), "Motors.mdb"), true);
        object.SetDevice(&device);
        object.SetVersion(0);
        object.SetInstance(1);
    }

    // The order of these members matters: rs points at db and device at storage, and members are
    // destroyed in reverse, so each user goes before what it uses.
    platform::db::Database db;
    ZRMotorRS rs{&db};
    FakeStorage storage;
    TestDevice device{&storage, false}; // on line, firmware version 0
    TestObject object;
};

} // namespace

TEST_F(MotorOptions, FamilyFiltersListTheirMotorsOncePerMotorSortedByModel) {
    struct Case {
        const char* name;
        const char* filter;
        Models models;
    };
    // The pattern case shows each branch at work. KVR 1502C passes the Fenwa filter but is dropped
    // here by the limit of 16 on the current, while QV-X 90-1 S matches neither pattern and enters
    // through StandardMotor = 0.
    const Case cases[] = {
        {"tarvik",
         kTarvikFilter,
         {"QV-R 40-1 A",  "QV-R 40-2 A",  "QV-R 60-1 A",  "QV-R 60-2 A",  "QV-R 60-2 B", "QV-R 80-3 C",
          "QV-R 100-2 C", "QV-R 100-3 A", "QV-R 130-2 A", "QV-R 130-4 A", "QV-T 60-2 A", "QV-B 40-1",
          "QV-R 60-3 A",  "QV-X 90-1 S",  "QV-R 100-2 R", "KVR 0201A",    "KVS 1001B",   "QV-L 25-1 A",
          "QV-L 25-2 A",  "QV-L 50-2 A",  "QV-L 50-4 A",  "QV-L 80-2 A"}},
        {"fenwa",
         kFenwaFilter,
         {"QV-R 40-1 A", "QV-R 40-2 A", "QV-R 60-1 A", "QV-R 60-2 A", "QV-R 80-1 A", "QV-R 100-3 A",
          "QV-R 130-4 A", "QV-R 60-3 A", "QV-X 90-1 S", "KVR 0201A", "KVR 0401A", "KVR 1502C", "KVS 0751A",
          "QV-L 25-1 A", "QV-L 25-2 A", "QV-L 50-4 A", "QV-L 80-2 A"}},
        {"fenwa eng", kFenwaEngFilter, {"QV-R 40-1 A", "QV-R 40-2 A",  "QV-R 60-1 A",  "QV-R 60-2 A",
                                        "QV-R 80-1 A", "QV-R 100-3 A", "QV-R 130-4 A", "QV-R 60-3 A",
                                        "QV-X 90-1 S", "KVR 0201A",    "KVR 0401A",    "KVR 1502C",
                                        "KVS 0751A",   "QV-L 25-1 A",  "QV-L 25-2 A",  "QV-L 50-4 A",
                                        "QV-L 80-2 A", "QV-R 80-2 A",  "QV-R 130-2 A", "KVS 1001B"}},
        {"merrix", kMerrixFilter, {"QV-R 40-1 A",  "QV-R 40-2 A", "QV-R 60-1 A",  "QV-R 60-2 A",
                                   "QV-R 60-2 B",  "QV-R 80-3 C", "QV-R 100-3 A", "QV-R 130-2 A",
                                   "QV-R 130-4 A", "QV-T 60-2 A", "QV-B 40-1",    "QV-R 60-3 A",
                                   "QV-X 90-1 S",  "KVR 0201A",   "KVS 1001B",    "QV-L 25-1 A",
                                   "QV-L 25-2 A",  "QV-L 50-2 A", "QV-L 50-4 A",  "QV-L 80-2 A"}},
        {"patterns", kPatternFilter, {"KVR 0201A", "KVR 0401A", "KVS 0751A", "QV-X 90-1 S"}},
    };
    for (const Case& c : cases) {
        // One recordset serves every case in turn, so each constructor must leave it closed and
        // ready for the next filter.
        ZRMotorOptions options(&object, &rs, c.filter);
        EXPECT_FALSE(rs.IsOpen()) << c.name;
        EXPECT_EQ(rs.GetSort(), "Model") << c.name;
        const auto& texts = options.GetStrings();
        // A set hides duplicates and order, so the size and the sorting are checked separately.
        // The order is that of plain text: QV-R 100-3 A comes before QV-R 40-1 A because '1' sorts
        // before '4'.
        EXPECT_EQ(Models(texts.begin(), texts.end()), c.models) << c.name;
        EXPECT_EQ(texts.size(), c.models.size()) << c.name; // each motor once
        EXPECT_TRUE(std::is_sorted(texts.begin(), texts.end())) << c.name;
    }
}

TEST_F(MotorOptions, OptionsCarryTheMotorIdsAndThePlaceholder) {
    ZRMotorOptions options(&object, &rs, kTarvikFilter);
    int index = -1;
    ASSERT_TRUE(options.GetIndex(std::string("QV-R 100-3 A"), index));
    EXPECT_EQ(options.GetData(index), 10);
    int byId = -1;
    // The argument type selects the lookup: a string searches the model texts, an int32_t the
    // motor ids. Both must lead to the same index.
    ASSERT_TRUE(options.GetIndex(int32_t{10}, byId));
    EXPECT_EQ(byId, index);
    // A failed lookup returns false and leaves the output index as it was.
    EXPECT_FALSE(options.GetIndex(int32_t{6}, byId)); // filtered out
    EXPECT_EQ(byId, index);

    // Taken before the placeholder is added, so count becomes the index of the placeholder and
    // count + 1 lies past the end, where GetData gives 0.
    int count = options.GetCount();
    options.AddInvalid();
    EXPECT_EQ(options.GetAsString(count), "Unexpected Value");
    EXPECT_EQ(options.GetData(count), ZRMotorOptions::InvalidValue);
    EXPECT_EQ(options.GetData(count + 1), 0);
    // On line every motor is offered and supported whatever the firmware.
    EXPECT_EQ(static_cast<int>(options.GetStrings().size()), count + 1);
    EXPECT_TRUE(options.IsSupported(0));
    EXPECT_FALSE(options.UseBackup(index));
}

TEST_F(MotorOptions, ValuesTravelAsFourByteMotorIds) {
    ZRMotorOptions options(&object, &rs, kTarvikFilter);
    int index = -1;
    ASSERT_TRUE(options.GetIndex(std::string("QV-L 25-1 A"), index));

    EXPECT_TRUE(options.WriteValue(&storage, -171, 1, kAttr, index));
    // What is stored is the motor id 30, not the position in the list, so the value does not
    // depend on which motors a filter lets through.
    EXPECT_EQ((storage.longs[{-171, 1, kAttr}]), 30);
    EXPECT_EQ(storage.lastSize, 4);
    storage.RefuseNext("WriteLong");
    EXPECT_FALSE(options.WriteValue(&storage, -171, 1, kAttr, index)); // a refused write is no success
    // Counted after the refused write. The index equal to GetCount() is one past the end and must
    // be turned down before storage is called at all.
    int calls = storage.Calls("WriteLong");
    EXPECT_FALSE(options.WriteValue(&storage, -171, 1, kAttr, options.GetCount()));
    EXPECT_EQ(storage.Calls("WriteLong"), calls);

    storage.longs[{-171, 1, kAttr}] = 10;
    int read = -1;
    ASSERT_TRUE(options.ReadValue(&storage, -171, 1, kAttr, read));
    EXPECT_EQ(options.GetData(read), 10);
    // An id outside the list makes the read fail and keeps the earlier index, so the data behind
    // it is still 10.
    storage.longs[{-171, 1, kAttr}] = 6; // not in this list
    EXPECT_FALSE(options.ReadValue(&storage, -171, 1, kAttr, read));
    EXPECT_EQ(options.GetData(read), 10);
    storage.RefuseNext("ReadLong");
    EXPECT_FALSE(options.ReadValue(&storage, -171, 1, kAttr, read));
    // A refusal is reported as false, whereas an error thrown by the storage passes through to the
    // caller.
    storage.FailNext(ZRError(3, "Drive busy"), "ReadLong");
    EXPECT_THROW(options.ReadValue(&storage, -171, 1, kAttr, read), ZRError);
}

// The unknown column makes the constructor throw, so no options object exists afterwards to tidy
// up. The recordset belongs to the caller and must already be closed by then.
TEST_F(MotorOptions, DatabaseErrorsPassThroughAndLeaveTheRecordsetClosed) {
    EXPECT_THROW(ZRMotorOptions(&object, &rs, "NoSuchColumn = 1"), platform::db::DbError);
    EXPECT_FALSE(rs.IsOpen());
}

} // namespace unit_MotorOptionsTest
