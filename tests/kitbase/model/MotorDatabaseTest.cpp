/*
 * Checks the motor catalogue Motors.mdb together with the recordset classes that read and write
 * it. Tests on the MotorDatabase fixture share the installed catalogue opened read-only and
 * compare recordset results with raw SQL counts or known rows. Tests that write copy the catalogue
 * into a temporary directory and open the copy instead. A recordset is built on a Database pointer
 * and opened before use; after that its m_ members mirror the current row, so what a member holds
 * depends on the last move, find or add.
 */
#include "kitbase/model/ZRCommutationRS.h"
#include "kitbase/model/ZREncoderRS.h"
#include "kitbase/model/ZRFluxRS.h"
#include "kitbase/model/ZRLinearMotorRS.h"
#include "kitbase/model/ZRMotorRS.h"
#include "kitbase/model/ZRProtectionRS.h"
#include "kitbase/model/ZRRotaryMotorRS.h"
#include "kitbase/model/ZRRotaryRS.h"
#include "kitbase/model/ZRStartupRS.h"
#include "platform/core/Directories.h"
#include "platform/core/Text.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace unit_MotorDatabaseTest {

using platform::core::Format;

namespace {

std::string MotorDbPath() {
    return platform::core::JoinPath(platform::core::InstallDir(), "Motors.mdb");
}

// Asks the engine directly, so an expected count does not depend on the recordset classes under
// test.
int64_t Count(platform::db::Database& db, const std::string& sql) {
    return platform::db::ToInt64(db.QueryValue(sql));
}

// The model is set between the quotes as it is, so it must not hold a single quote itself. The
// column is qualified with its table because the same condition is also used on the joined rotary
// and linear views.
std::string ModelCondition(const std::string& model) {
    return Format("Motor.Model = '%s'", model.c_str());
}

// The catalogue as built, opened read-only so that no test can change it.
class MotorDatabase : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp makes gtest skip the test body, so a missing catalogue is reported
    // once by its path and not as a series of database errors.
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(MotorDbPath())) << MotorDbPath();
        db.Open(MotorDbPath(), true);
    }
    platform::db::Database db;
};

} // namespace

// EngineCondition is static, so this needs no catalogue. The rules it holds to: the bare word
// Index gets brackets, but not a longer word such as IndexOf nor one already bracketed;
// double-quoted text becomes single-quoted with inner quotes doubled; the wildcards * and ? turn
// into % and _ only in the text after LIKE.
TEST(MotorDbRecordset, RewritesCatalogueConditionsForTheEngine) {
    struct Case {
        const char* in;
        const char* out;
    };
    // In the fourth case "KV*0?A" follows LIKE and becomes 'KV%0_A', while 'A*B?' after an equals
    // sign keeps its characters. A ? outside quotes is a parameter mark and must survive, and a
    // literal that is never closed passes through unchanged.
    const Case cases[] = {
        {"(Index = 8)", "([Index] = 8)"},
        {"FluxSaturation.MotorID = 11 AND Index = 3", "FluxSaturation.MotorID = 11 AND [Index] = 3"},
        {"[Index] = 8 AND IndexOf = 1", "[Index] = 8 AND IndexOf = 1"},
        {"[Motor].[Model] LIKE \"KV*0?A\"", "[Motor].[Model] LIKE 'KV%0_A'"},
        {"Model = 'A*B?' AND Note = \"it's\"", "Model = 'A*B?' AND Note = 'it''s'"},
        {"Model = 'O''Neil' AND MotorID = ?", "Model = 'O''Neil' AND MotorID = ?"},
        {"Model NOT LIKE  'QV*'", "Model NOT LIKE  'QV%'"},
        {"Model = 'open", "Model = 'open"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZRMotorDbRecordset::EngineCondition(c.in), c.out) << c.in;
}

TEST_F(MotorDatabase, EveryMotorNamesKnownKindsAndHasTheRowsOfItsType) {
    // An empty Motor table would let most of the zero counts below pass without proving anything,
    // so a minimum number of motors is required first.
    EXPECT_GE(Count(db, "SELECT count(*) FROM Motor"), 20);
    // Each query counts the rows that break one rule, so the right answer is 0 throughout. TypeID
    // 1 marks a linear motor: it needs a LinearMotor row and may have no RotaryMotor row, and for
    // other types it is the reverse.
    const char* faults[] = {
        "SELECT count(*) FROM Motor WHERE EncoderID NOT IN (SELECT EncoderID FROM EncoderTypes)",
        "SELECT count(*) FROM Motor WHERE CommutationID NOT IN (SELECT CommutationID FROM CommutationTypes)",
        "SELECT count(*) FROM Motor WHERE StartupID NOT IN (SELECT StartupID FROM StartupTypes)",
        "SELECT count(*) FROM Motor WHERE TypeID <> 1 AND MotorID NOT IN (SELECT MotorID FROM RotaryMotor)",
        "SELECT count(*) FROM Motor WHERE TypeID = 1 AND MotorID NOT IN (SELECT MotorID FROM LinearMotor)",
        "SELECT count(*) FROM Motor WHERE TypeID = 1 AND MotorID IN (SELECT MotorID FROM RotaryMotor)",
        "SELECT count(*) FROM Motor WHERE TypeID <> 1 AND MotorID IN (SELECT MotorID FROM LinearMotor)",
        "SELECT count(*) FROM FluxSaturation WHERE \"Index\" NOT BETWEEN 1 AND 8",
        "SELECT count(*) FROM FluxSaturation WHERE MotorID NOT IN (SELECT MotorID FROM Motor)",
        "SELECT count(*) FROM Protection WHERE MotorID NOT IN (SELECT MotorID FROM Motor)",
    };
    for (const char* sql : faults)
        EXPECT_EQ(Count(db, sql), 0) << sql;
}

// Without a filter the set has no join condition between Motor and FluxSaturation, so it is their
// full product: 20 motors and 100 flux rows would give 2000 records. Callers that want one record
// per motor must therefore match the MotorID columns and fix the Index in their filter.
TEST_F(MotorDatabase, UnfilteredMotorSetPairsEveryMotorWithEveryFluxRow) {
    ZRMotorRS rs(&db);
    rs.Open();
    EXPECT_EQ(rs.GetFieldCount(), 19);
    EXPECT_EQ(rs.GetRecordCount(),
              Count(db, "SELECT count(*) FROM Motor") * Count(db, "SELECT count(*) FROM FluxSaturation"));
}

// The rotary and linear views combine Motor with Protection and the table of the type, and a motor
// lacking either row drops out of the view. QV-R 60-3 A shows this: the motor set finds it, but
// neither view does.
TEST_F(MotorDatabase, JoinedViewsHoldOnlyMotorsWithTheirProtectionAndTypeRows) {
    struct Case {
        const char* model;
        bool rotary, linear;
    };
    const Case cases[] = {
        {"QV-R 100-3 A", true, false},   {"QV-L 25-1 A", false, true},
        {"QV-R 60-3 A", false, false}, // no Protection row
        {"QV-L 80-2 A", false, false}, // no Protection row
        {"No Such Motor", false, false},
    };
    ZRMotorRS motors(&db);
    ZRRotaryMotorRS rotary(&db);
    ZRLinearMotorRS linear(&db);
    motors.Open();
    rotary.Open();
    linear.Open();
    EXPECT_EQ(rotary.GetFieldCount(), 29);
    EXPECT_EQ(linear.GetFieldCount(), 26);
    for (const Case& c : cases) {
        // Only the last name is missing from Motor, so the expected result is true for the other
        // four, including the two without a Protection row.
        EXPECT_EQ(motors.FindFirst(ModelCondition(c.model)), std::string(c.model) != "No Such Motor")
            << c.model;
        EXPECT_EQ(rotary.FindFirst(ModelCondition(c.model)), c.rotary) << c.model;
        EXPECT_EQ(linear.FindFirst(ModelCondition(c.model)), c.linear) << c.model;
    }
}

// The float and double comparisons follow the type of the member, since 1.05 stored as a float is
// not equal to the double 1.05.
TEST_F(MotorDatabase, RowsReadIntoTheMembersOfTheirBoundTypes) {
    ZRRotaryMotorRS rotary(&db);
    rotary.Open();
    ASSERT_TRUE(rotary.FindFirst(ModelCondition("QV-R 100-3 A")));
    EXPECT_EQ(rotary.m_Model, "QV-R 100-3 A");
    EXPECT_EQ(rotary.m_MotorID, 10);
    // The view carries the motor id once from each joined table. All three being 10 shows that the
    // record was put together from rows of one motor.
    EXPECT_EQ(rotary.m_ProtectionMotorID, 10);
    EXPECT_EQ(rotary.m_RotaryMotorID, 10);
    EXPECT_FLOAT_EQ(rotary.m_TorqueConstant, 1.05f);
    EXPECT_DOUBLE_EQ(rotary.m_Inertia, 6.9);
    EXPECT_EQ(rotary.m_PolesPerRevolution, 10);
    EXPECT_DOUBLE_EQ(rotary.m_MaximumSpeed, 3000);
    EXPECT_EQ(rotary.m_LinesPerRevolution, 5000);
    EXPECT_TRUE(rotary.m_GearBox);
    EXPECT_EQ(rotary.m_GearRatioNumerator, 10);
    EXPECT_EQ(rotary.m_GearRatioDenominator, 1);
    EXPECT_DOUBLE_EQ(rotary.m_RthWE, 0.5);
    EXPECT_DOUBLE_EQ(rotary.m_CthWA, 7400);
    EXPECT_EQ(rotary.m_RatedVoltage, 400);
    // A successful find replaces the contents of all bound members, so from here they describe
    // QV-R 130-2 A.
    ASSERT_TRUE(rotary.FindFirst(ModelCondition("QV-R 130-2 A")));
    EXPECT_FLOAT_EQ(rotary.m_HallInputOffset, -30.0f);

    ZRMotorRS motors(&db);
    motors.Open();
    ASSERT_TRUE(motors.FindFirst(ModelCondition("QV-R 130-2 A")));
    // The same offset is compared as a whole number here and as a float in the rotary view above;
    // the two recordsets are checked separately for that reason.
    EXPECT_EQ(motors.m_HallInputOffset, -30);
    EXPECT_TRUE(motors.m_StandardMotor);
    EXPECT_TRUE(motors.m_IntegralThermostat);
    EXPECT_FLOAT_EQ(motors.m_ContinuousCurrent, 15.0f);

    ZRLinearMotorRS linear(&db);
    linear.Open();
    ASSERT_TRUE(linear.FindFirst(ModelCondition("QV-L 25-1 A")));
    EXPECT_EQ(linear.m_TypeID, 1);
    EXPECT_EQ(linear.m_LinearMotorID, linear.m_MotorID);
    EXPECT_FLOAT_EQ(linear.m_ElectricalCycleLength, 0.032f);
    EXPECT_FLOAT_EQ(linear.m_ForceConstant, 22.5f);
    EXPECT_DOUBLE_EQ(linear.m_Mass, 0.85);
    EXPECT_DOUBLE_EQ(linear.m_MaximumSpeed, 5.0);
    EXPECT_EQ(linear.m_LinesPerMeter, 200000);

    ZRRotaryRS alone(&db);
    alone.Open();
    // The ? takes its value from the list, here 17, so nothing has to be formatted into the
    // condition.
    ASSERT_TRUE(alone.FindFirst("MotorID = ?", {17}));
    EXPECT_EQ(alone.m_GearRatioNumerator, 7);
    EXPECT_EQ(alone.m_GearRatioDenominator, 2);
    ASSERT_TRUE(alone.FindFirst("MotorID = ?", {18}));
    EXPECT_EQ(alone.m_ResolverPoles, 2);
    EXPECT_FLOAT_EQ(alone.m_StallTorque, 8.6f);
}

TEST_F(MotorDatabase, FluxRowsAreFoundOneIndexAtATime) {
    ZRFluxRS flux(&db);
    flux.Open();
    // Expected saturation for indexes 1 to 8, stored from position 0. For n = 3 the current is 3 *
    // 0.125 = 0.375 and the saturation is hard[2], 0.97.
    const float hard[] = {1.0f, 1.0f, 0.97f, 0.94f, 0.9f, 0.86f, 0.82f, 0.78f};
    for (int n = 1; n <= 8; ++n) {
        // Index stands bare in this condition, the form that EngineCondition puts in brackets. The
        // L suffix makes the id match %ld.
        ASSERT_TRUE(flux.FindFirst(Format("FluxSaturation.MotorID = %ld AND Index = %d", 11L, n))) << n;
        EXPECT_EQ(flux.m_MotorID, 11);
        EXPECT_EQ(flux.m_Index, n);
        EXPECT_FLOAT_EQ(flux.m_Current, n * 0.125f);
        EXPECT_FLOAT_EQ(flux.m_Saturation, hard[n - 1]);
    }
    // QV-R 40-3 A has rows 1 to 4 only: a missing index is not found and the row stays.
    ASSERT_TRUE(flux.FindFirst(Format("FluxSaturation.MotorID = %ld AND Index = %d", 16L, 4)));
    EXPECT_FALSE(flux.FindFirst(Format("FluxSaturation.MotorID = %ld AND Index = %d", 16L, 5)));
    EXPECT_EQ(flux.m_MotorID, 16);
    EXPECT_EQ(flux.m_Index, 4);
}

TEST_F(MotorDatabase, KindTablesHoldTheKindsTheFamiliesSelectByText) {
    ZRCommutationRS commutation(&db);
    commutation.Open();
    // Going to the last row first makes the count cover the whole set even where a recordset
    // counts only rows already visited. MoveFirst then restores the start position that the loop
    // relies on.
    commutation.MoveLast();
    commutation.MoveFirst();
    long count = commutation.GetRecordCount();
    std::map<int32_t, std::string> kinds;
    for (long i = 0; i < count; ++i, commutation.MoveNext())
        kinds[commutation.m_CommutationID] = commutation.m_CommutationName;
    // Exactly count moves must end just past the last row; a count that was too small would leave
    // the set on a record.
    EXPECT_TRUE(commutation.IsEOF());
    // Indexing the map with a missing key yields an empty string, so an absent kind shows up as a
    // failed comparison.
    EXPECT_EQ(kinds[2], "Sinusoidal"); // custom motors are written with CommutationID 2

    ZREncoderRS encoders(&db);
    encoders.Open();
    ASSERT_TRUE(encoders.FindFirst("EncoderID = 3"));
    EXPECT_EQ(encoders.m_EncoderName, "SRS/SRM");
    ZRStartupRS startups(&db);
    startups.Open();
    ASSERT_TRUE(startups.FindFirst("StartupID = 0"));
    EXPECT_EQ(startups.m_StartupName, "Self-Sensing");
}

// Every drive made lists the commutation kinds: they are read once per opening of the catalogue,
// and a catalogue opened again (another file, or the same one changed meanwhile) is read anew.
TEST(MotorDatabaseCommutationKinds, AreReadOncePerOpeningOfTheCatalogue) {
    // Declared before db and so destroyed after it: the connection has gone by the time the
    // directory object is torn down.
    TempDir dir;
    const std::string path = dir.File("Motors.mdb");
    std::filesystem::copy_file(MotorDbPath(), path);
    platform::db::Database db;
    db.Open(path);
    const ZRCommutationRS::Kinds kinds = ZRCommutationRS::ReadKinds(&db);
    ASSERT_FALSE(kinds.empty());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), std::make_pair(int32_t{2}, std::string("Sinusoidal"))),
              kinds.end());
    // An unchanged statement counter after the second call proves that the list was served without
    // another query.
    const uint64_t statements = db.GetStatementCount();
    EXPECT_EQ(ZRCommutationRS::ReadKinds(&db), kinds);
    EXPECT_EQ(db.GetStatementCount(), statements);

    db.Execute("UPDATE CommutationTypes SET CommutationName = 'Renamed' WHERE CommutationID = 2");
    db.Close();
    // Closing ends the validity of the list already read: a closed database raises an error and
    // does not return the old kinds.
    EXPECT_THROW(ZRCommutationRS::ReadKinds(&db), platform::db::DbError);
    db.Open(path);
    const ZRCommutationRS::Kinds again = ZRCommutationRS::ReadKinds(&db);
    EXPECT_NE(std::find(again.begin(), again.end(), std::make_pair(int32_t{2}, std::string("Renamed"))),
              again.end());
    // A catalogue without the table offers none and says why; nothing of the last one is kept.
    db.Execute("DROP TABLE CommutationTypes");
    // The table was dropped on the connection that had already read the kinds, so only a new
    // opening forces ReadKinds to query again and meet the missing table.
    db.Close();
    db.Open(path);
    EXPECT_THROW(ZRCommutationRS::ReadKinds(&db), platform::db::DbError);
}

// Starting from 0 and demanding a strictly greater id each time checks three things at once: ids
// are positive, ascending and without duplicates.
TEST_F(MotorDatabase, AppendRecordsetsWalkInMotorIdOrder) {
    ZRProtectionRS protection(&db);
    ZRRotaryRS rotary(&db);
    protection.Open();
    rotary.Open();
    EXPECT_EQ(protection.GetFieldCount(), 5);
    EXPECT_EQ(rotary.GetFieldCount(), 11);
    int32_t last = 0;
    int rows = 0;
    for (; !protection.IsEOF(); protection.MoveNext(), ++rows) {
        EXPECT_GT(protection.m_MotorID, last);
        last = protection.m_MotorID;
    }
    // Comparing with the table count makes sure the walk did not stop early, which the order check
    // alone would not notice.
    EXPECT_EQ(rows, Count(db, "SELECT count(*) FROM Protection"));
    for (last = 0; !rotary.IsEOF(); rotary.MoveNext()) {
        EXPECT_GT(rotary.m_MotorID, last);
        last = rotary.m_MotorID;
    }
}

// A custom motor added the way the Tarvik motor adds one: Motor row, RotaryMotor and Protection
// rows, eight flux rows.
TEST(MotorDatabaseCustomMotor, AppendedMotorIsListedAndFoundInTheRotaryView) {
    TempDir dir;
    std::string path = dir.File("Motors.mdb");
    std::filesystem::copy_file(MotorDbPath(), path);
    platform::db::Database db;
    db.Open(path);

    ZRMotorRS motors(&db);
    motors.Open();
    motors.MoveLast();
    motors.MoveFirst();
    long count = motors.GetRecordCount();
    // The unfiltered set repeats each motor once per flux row, which does no harm when looking for
    // a maximum. Starting at 1 means that the new id is at least 2.
    int32_t maxId = 1;
    for (long i = 0; i < count; ++i, motors.MoveNext())
        maxId = std::max(maxId, motors.m_MotorID);
    int32_t id = maxId + 1;
    motors.MoveFirst();
    std::string current = motors.m_Model;
    ASSERT_FALSE(motors.FindFirst("Model = 'Custom1'"));

    // AddNew blanks the members for a new record, the assignments fill them, and Update writes
    // them. Model is read back as empty first, to show that nothing leaks over from the current
    // row.
    motors.AddNew();
    EXPECT_TRUE(motors.m_Model.empty());
    motors.m_MotorID = id;
    motors.m_Model = "Custom1";
    motors.m_TypeID = 0;
    motors.m_Resistance = 2.5f;
    motors.m_Inductance = 8.0f;
    motors.m_IntermittentCurrent = 12.0f;
    motors.m_ContinuousCurrent = 4.0f;
    motors.m_EncoderID = 1;
    motors.m_CommutationID = 2;
    motors.m_StartupID = 1;
    motors.m_HallInputOffset = -60;
    motors.m_SoftwareProtection = true;
    motors.m_RatedVoltage = 230;
    motors.Update();
    EXPECT_EQ(motors.m_Model, current); // the current row is back
    // An add that is given up must also bring back the current row, just as a finished one does.
    motors.AddNew();
    motors.m_Model = "Dropped";
    motors.CancelUpdate();
    EXPECT_EQ(motors.m_Model, current);
    motors.Close();

    ZRRotaryRS rotary(&db);
    rotary.Open();
    rotary.AddNew();
    // The same id ties the rows of all four tables together. Without this row and the Protection
    // row below, the motor would be in Motor but absent from the rotary view.
    rotary.m_MotorID = id;
    rotary.m_TorqueConstant = 0.6f;
    rotary.m_Inertia = 0.75;
    rotary.m_PolesPerRevolution = 8;
    rotary.m_MaximumSpeed = 300;
    rotary.m_LinesPerRevolution = 2000;
    rotary.Update();
    rotary.Close();

    ZRProtectionRS protection(&db);
    protection.Open();
    protection.AddNew();
    protection.m_MotorID = id;
    protection.m_RthWA = 1.0;
    protection.m_RthWE = 32.767;
    protection.Update();
    protection.Close();

    ZRFluxRS flux(&db);
    flux.Open();
    // Writes currents from 0.125 to 1.0 in steps of an eighth. The row with index 8 matters most,
    // because the list filter below keeps a motor only through that row.
    for (int j = 1; j <= 8; ++j) {
        flux.AddNew();
        flux.m_MotorID = id;
        flux.m_Index = j;
        flux.m_Current = j * 0.125f;
        flux.Update();
    }
    flux.Close();
    db.Close();

    // Read back through a fresh connection, as the next start would.
    db.Open(path);
    ZRRotaryMotorRS view(&db);
    view.Open();
    ASSERT_TRUE(view.FindFirst(ModelCondition("Custom1")));
    EXPECT_EQ(view.m_MotorID, id);
    EXPECT_FALSE(view.m_StandardMotor);
    EXPECT_FLOAT_EQ(view.m_HallInputOffset, -60.0f);
    EXPECT_DOUBLE_EQ(view.m_MaximumSpeed, 300);
    EXPECT_DOUBLE_EQ(view.m_RthWE, 32.767);
    EXPECT_DOUBLE_EQ(view.m_CthWA, 0); // left unset
    ZRMotorRS listed(&db);
    // Matching the ids and fixing Index at 8 reduces the product of motors and flux rows to one
    // record per motor.
    listed.SetFilter("TypeID<>2 AND EncoderID<>4 AND [Motor].[MotorID] = [FluxSaturation].[MotorID] AND "
                     "(Index = 8)");
    listed.Open();
    ASSERT_TRUE(listed.FindFirst("Model = ?", {"Custom1"}));
    EXPECT_EQ(listed.m_Index, 8);
    EXPECT_FLOAT_EQ(listed.m_Saturation, 0); // saturation left unset
}

// Covers two refusals: AddNew before Open, and Update with a model name that is already in the
// catalogue.
TEST(MotorDatabaseCustomMotor, AddingAMotorOnAClosedSetOrWithATakenNameFails) {
    TempDir dir;
    std::string path = dir.File("Motors.mdb");
    std::filesystem::copy_file(MotorDbPath(), path);
    platform::db::Database db;
    db.Open(path);
    ZRMotorRS motors(&db);
    EXPECT_THROW(motors.AddNew(), platform::db::DbError);
    motors.Open();
    motors.AddNew();
    // The id is unused, so the name is the only thing that collides.
    motors.m_MotorID = 500;
    motors.m_Model = "QV-R 40-1 A";
    EXPECT_THROW(motors.Update(), platform::db::DbError);
    motors.CancelUpdate();
    // The failed Update must leave no partial motor behind.
    EXPECT_EQ(Count(db, "SELECT count(*) FROM Motor WHERE MotorID = 500"), 0);
}

} // namespace unit_MotorDatabaseTest
