// The indexing table and the homing settings taken from older-family parameter files.
#include "TarvikBlockFixture.h"
#include "support/model/ParFileWriter.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZRHoming.h"
#include "quorvance/tarvik/ZRIndexing.h"
#include "quorvance/tarvik/ZRMotorTarvik.h"
#include "quorvance/tarvik/ZROlbraConverter.h"
#include "quorvance/tarvik/ZROperMode.h"
#include "support/TempDir.h"

#include <string>

namespace unit_IndexingHomingImportTest {

namespace {

class IndexingHomingImport : public TarvikBlockFixture {
protected:
    void SetUp() override {
        TarvikBlockFixture::SetUp();
        // The drive is built and initialized before its blocks are fetched. The two block pointers
        // are borrowed from it, so a test that replaces the drive has to fetch them again.
        drive = std::make_unique<ZRDrive>(tarvik::kIndexingDriveType);
        drive->Init();
        indexing = drive->GetOperMode()->GetIndexing();
        homing = drive->GetOperMode()->GetHoming();
        ASSERT_TRUE(indexing && homing);
        // With 1000 lines the conversions give round numbers: a velocity is multiplied by 1000 /
        // 983040 and a rate by 1000 / 15.
        SetLines(1000);
    }
    void TearDown() override {
        // The drive goes before the base fixture is taken down; left to the destructor it would
        // outlive that step. The block pointers dangle from here on.
        drive.reset();
        TarvikBlockFixture::TearDown();
    }

    void SetLines(uint32_t lines) { drive->GetMotor()->GetLinesRevolution()->SetInternalValue(lines); }

    // The file read into a fresh converter, then both blocks convert from it.
    std::string Import(const ParFile& file) {
        // Each import gets its own converter, so the returned log holds the lines of this file
        // only.
        converter = std::make_unique<ZROlbraConverter>();
        EXPECT_TRUE(converter->OnOpenDocument(file.Write().Save(dir.File("drive.par")))) << converter->GetLog();
        // The indexes are converted before homing, and the log keeps that order: the expected
        // texts list the index warnings first.
        EXPECT_TRUE(indexing->ImportParValues(converter.get()));
        homing->ImportParValues(converter.get());
        return converter->GetLog();
    }

    TempDir dir;
    std::unique_ptr<ZRDrive> drive;
    std::unique_ptr<ZROlbraConverter> converter;
    ZRIndexing* indexing = nullptr;
    ZRHoming* homing = nullptr;
};

// A file whose eight indexes and homing settings all differ from the defaults.
ParFile Programmed(int version) {
    ParFile file;
    // Only the version differs between the files made here; the same values are set for every
    // format. A setting that stays at its default was therefore left out because of the format.
    file.version = version;
    file.values[215] = 1; // auto start
    // Each setting has its own run of slots, one per index from its base number. Nearly all the
    // values vary with i, so a value that lands in the wrong index is noticed.
    for (int i = 0; i < 8; ++i) {
        file.values[218 + i] = i % 2 ? 3 : 2;            // Jog, Registration
        file.values[227 + i] = -500 - i;                 // distance
        file.values[236 + i] = 10 + i;                   // batch count
        file.values[245 + i] = 20 + i;                   // dwell
        file.values[254 + i] = 300 + i;                  // registration distance
        // For i = 2 this is 2949120, and 2949120 x 1000 / 983040 = 3000 counts/s.
        file.values[263 + i] = 983040 * (i + 1);         // velocity: 1000 counts/s per step at L 1000
        // 150 x 1000 / 15 = 10000; the deceleration and the homing rate are converted in the same
        // way.
        file.values[272 + i] = 150;                      // accel: 10000
        file.values[281 + i] = 300;                      // decel: 20000
        file.values[299 + i] = 2;                        // start next on input
        // The last index names 8 as its successor, one past the eight in the file, and the test
        // expects that number to be stored as it is.
        file.values[308 + i] = i + 1;                    // next index
    }
    // The homing velocity is signed, unlike the velocities of the indexes, so its direction has to
    // survive the conversion.
    file.values[318] = -983040; // homing velocity: -1000
    file.values[319] = 60;      // homing accel: 4000
    file.values[320] = -77;
    file.values[321] = 1234;
    file.values[322] = 3; // To Sensor/Back to Marker
    file.values[323] = 2; // Active
    file.values[324] = 1;
    return file;
}

TEST_F(IndexingHomingImport, AFormatSevenFileSetsTheEightIndexesAndHoming) {
    // An empty log shows that no value was held or replaced; the checks that follow then compare
    // plain conversions.
    EXPECT_EQ(Import(Programmed(7)), "");
    EXPECT_TRUE(indexing->GetAutoStartIndexing()->GetValue());
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(indexing->GetMode(i)->GetAsString(), i % 2 ? "Jog" : "Registration");
        EXPECT_EQ(indexing->GetDistance(i)->GetInternalValue(), -500 - i);
        EXPECT_EQ(indexing->GetBatchCount(i)->GetInternalValue(), 10u + i);
        EXPECT_EQ(indexing->GetDwell(i)->GetInternalValue(), 20u + i);
        EXPECT_EQ(indexing->GetRegistrationDistance(i)->GetInternalValue(), 300u + i);
        EXPECT_EQ(indexing->GetVelocity(i)->GetInternalValue(), 1000u * (i + 1));
        EXPECT_EQ(indexing->GetAcceleration(i)->GetInternalValue(), 10000u);
        EXPECT_EQ(indexing->GetDeceleration(i)->GetInternalValue(), 20000u);
        EXPECT_EQ(indexing->GetActionWhenComplete(i)->GetAsString(), "Start next on input");
        EXPECT_EQ(indexing->GetNextIndex(i)->GetInternalValue(), static_cast<uint32_t>(i + 1));
    }
    // The older family had eight indexes.
    EXPECT_EQ(indexing->GetMode(8)->GetAsString(), "Incremental");
    // The ninth index still has its default distance; a loop that ran one too far would have
    // changed it.
    EXPECT_EQ(indexing->GetDistance(8)->GetInternalValue(), 1000);

    // -1000 + 0.5, truncated toward zero.
    EXPECT_EQ(homing->GetHomingVelocity()->GetInternalValue(), -999);
    EXPECT_EQ(homing->GetHomingAccelDecel()->GetInternalValue(), 4000u);
    EXPECT_EQ(homing->GetOffsetMoveDistance()->GetInternalValue(), -77);
    EXPECT_EQ(homing->GetHomePosition()->GetInternalValue(), 1234);
    EXPECT_EQ(homing->GetHomeType()->GetAsString(), "To Sensor/Back to Marker");
    EXPECT_EQ(homing->GetAutoStartHomingOnEnable()->GetAsString(), "Active");
    EXPECT_TRUE(homing->GetHomeSensorBackoff()->GetValue());
    // What the older family did not have keeps its value.
    EXPECT_EQ(homing->GetCreepVelocity()->GetInternalValue(), 10000);
}

TEST_F(IndexingHomingImport, OlderFormatsLeaveOutWhatTheyDoNotCarry) {
    // Format 6 brings the indexes but not the action, the next index or homing. The values in the
    // file differ from the defaults, so a default found below was not read from it.
    Import(Programmed(6));
    EXPECT_EQ(indexing->GetMode(0)->GetAsString(), "Registration");
    EXPECT_EQ(indexing->GetActionWhenComplete(0)->GetAsString(), "Stop");
    EXPECT_EQ(indexing->GetNextIndex(0)->GetInternalValue(), 0u);
    EXPECT_EQ(homing->GetHomingVelocity()->GetInternalValue(), 100000);
    EXPECT_EQ(homing->GetHomeType()->GetAsString(), "To Sensor/Fwd to Marker");

    // The import before has changed the drive, so the format 5 file needs a new one, and both
    // pointers are fetched again because the old blocks died with the old drive. The lines are not
    // set again, as no converted velocity is expected.
    drive = std::make_unique<ZRDrive>(tarvik::kIndexingDriveType);
    drive->Init();
    indexing = drive->GetOperMode()->GetIndexing();
    homing = drive->GetOperMode()->GetHoming();
    Import(Programmed(5));
    EXPECT_FALSE(indexing->GetAutoStartIndexing()->GetValue());
    EXPECT_EQ(indexing->GetMode(0)->GetAsString(), "Incremental");
    EXPECT_EQ(indexing->GetVelocity(0)->GetInternalValue(), 100000u);
}

TEST_F(IndexingHomingImport, ValuesOutOfRangeAreHeldAndLogged) {
    ParFile file = Programmed(8);
    // The lowest 32-bit number is one below the smallest distance allowed, so it is held at
    // -2147483647.
    file.values[227 + 1] = INT32_MIN;                  // distance
    file.values[254 + 2] = 0xFFFFFFFB;                 // registration distance -5
    // Rates are unsigned: a set top bit is a large value, never a negative one.
    file.values[263 + 4] = 0x80000000u;                // velocity: 2184533.3
    // 2147483648 x 1000 / 15 is about 143 thousand million and is held at 2147483647. Index 5 has
    // a value without the top bit and must end the same way.
    file.values[272 + 4] = 0x80000000u;                // accel
    file.values[272 + 5] = 2147483647;                 // accel
    file.values[281 + 6] = 2147483647;                 // decel
    file.values[319] = 0xFFFFFFFFu;                    // homing accel
    // The warnings count the indexes from 0 and come in index order. The log is compared whole, so
    // the accepted velocity of index 4 must leave no line.
    EXPECT_EQ(Import(file),
              "Warning: Index #1 distance value out of range. Setting to min allowed.\n"
              "Warning: Index #2 Registration Distance value out of range. Setting to min allowed.\n"
              "Warning: Index #4 Acceleration value out of range. Setting to max allowed.\n"
              "Warning: Index #5 Acceleration value out of range. Setting to max allowed.\n"
              "Warning: Index #6 Deceleration value out of range. Setting to max allowed.\n"
              "Warning: Homing acceleration value out of range. Setting to max allowed.\n");
    EXPECT_EQ(indexing->GetDistance(1)->GetInternalValue(), -2147483647);
    EXPECT_EQ(indexing->GetRegistrationDistance(2)->GetInternalValue(), 0u);
    EXPECT_EQ(indexing->GetVelocity(4)->GetInternalValue(), 2184533u);
    EXPECT_EQ(indexing->GetAcceleration(4)->GetInternalValue(), 2147483647u);
    EXPECT_EQ(indexing->GetAcceleration(5)->GetInternalValue(), 2147483647u);
    EXPECT_EQ(indexing->GetDeceleration(6)->GetInternalValue(), 2147483647u);
    EXPECT_EQ(homing->GetHomingAccelDecel()->GetInternalValue(), 2147483647u);
}

TEST_F(IndexingHomingImport, AStoredChoiceNoOptionHasKeepsTheSelection) {
    ParFile file = Programmed(7);
    // Only index 0 gets the bad mode and action; the other indexes keep the valid choices from
    // Programmed.
    file.values[218] = 9;  // mode
    file.values[299] = 7;  // action
    file.values[322] = 6;  // home type
    file.values[323] = 5;  // auto start homing
    // The switch for homing on enable is reported before the home type, although its slot comes
    // after it in the file.
    EXPECT_EQ(Import(file), "Warning: Mode value 9 is not an option. Kept Incremental.\n"
                            "Warning: Action When Complete value 7 is not an option. Kept Stop.\n"
                            "Warning: Auto Start Homing on Enable value 5 is not an option. Kept Inactive.\n"
                            "Warning: Home Type value 6 is not an option. Kept To Sensor/Fwd to Marker.\n");
    EXPECT_EQ(indexing->GetMode(0)->GetAsString(), "Incremental");
    // One choice without an option does not stop the import: the next index is still converted.
    EXPECT_EQ(indexing->GetMode(1)->GetAsString(), "Jog");
}

} // namespace

} // namespace unit_IndexingHomingImportTest
