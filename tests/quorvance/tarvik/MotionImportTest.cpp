// The preset and follower blocks take their values from an older-family parameter file, through the
// operation-modes block of a drive, with the conversion log's warnings.
#include "support/model/ParFileWriter.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRGearAttribute.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZRFollower.h"
#include "quorvance/tarvik/ZRMotorTarvik.h"
#include "quorvance/tarvik/ZROperMode.h"
#include "quorvance/tarvik/ZRPreset.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace unit_MotionImportTest {

namespace {

using namespace tarvik;

// 983040 lines make the old velocity unit exactly one count. The motor shows its lines through
// its gear box: 49152 x 20 / 1.
constexpr uint32_t kLines = 49152;

// Joins a stand-alone drive, a parameter file built in memory and the converter that reads it. A
// test fills slots of the file, calls Open and then imports from the converter into the drive.
class MotionImport : public testing::Test {
protected:
    MotionImport() : drive(std::make_unique<ZRDrive>(kStandardDriveType)) {
        drive->Init();
        ZRMotorTarvik* motor = drive->GetMotor();
        motor->GetGearBox()->SetValue(true);
        motor->GetGearRatioNumerator()->SetInternalValue(1);
        motor->GetGearRatioDenominator()->SetInternalValue(20);
        motor->GetLinesRevolution()->SetInternalValue(kLines);
        // EXPECT and not ASSERT, because ASSERT returns from its function and cannot be used in a
        // constructor. If this fails, the scaled numbers in the tests mean nothing.
        EXPECT_DOUBLE_EQ(motor->GetLinesRevolution()->GetValue(), 983040.0);
        file.model = 0;
        // The first two entries are the follower and master counts. 1 and 1 form a valid ratio, so
        // a test about presets gets no gear ratio warning in its log.
        file.records[3] = {1, 1, 0, 0, 0, 0, 0, 0};
    }

    // Writes the file and reads it into the converter.
    void Open() {
        // Saves the file afresh on each call, so a test can change slots and open again; a failure
        // prints the converter's log.
        ASSERT_TRUE(converter.OnOpenDocument(file.Write().Save(dir.File("drive.par")))) << converter.GetLog();
    }
    ZRPreset& Preset() { return *drive->GetOperMode()->GetPreset(); }
    ZRFollower& Follower() { return *drive->GetOperMode()->GetFollower(); }

    TempDir dir;
    std::unique_ptr<ZRDrive> drive;
    ParFile file;
    ZROlbraConverter converter;
};

TEST_F(MotionImport, PresetsAreScaledByTheMotorLinesAndHeldInRange) {
    // The expected results fit adding one half and cutting toward zero: 100.5 gives 100, -99.5
    // gives -99 and -6.5 gives -6. Entries 2 and 3 sit at the two ends of the 32-bit range, where
    // the lower limit is -2147483647, one above the smallest integer.
    const int64_t velocities[8] = {100, -100, 2147483647, -2147483647 - 1LL, 0, 7, -7, 65536};
    for (int i = 0; i < 8; ++i) {
        // Velocities fill slots 98 to 105 and currents slots 106 to 113; the currents, -300 to
        // -293, come through unscaled.
        file.values[98 + i] = velocities[i];
        file.values[106 + i] = -300 + i;
    }
    file.values[117] = 0;
    file.values[118] = 10;         // 10 x 983040 x 4 / 60 counts
    file.values[119] = 0xFFFFFFFF; // a 32-bit unsigned value far beyond the drive's range
    ASSERT_NO_FATAL_FAILURE(Open());
    // A value the file could not supply by chance: had the import written or reset the position,
    // 55 would be lost.
    Preset().GetPosition(0)->SetInternalValue(55);

    drive->GetOperMode()->ImportParValues(&converter);

    const int32_t expected[8] = {100, -99, 2147483647, -2147483647, 0, 7, -6, 65536};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(Preset().GetPresetVelocity(i)->GetInternalValue(), expected[i]) << i;
        EXPECT_EQ(Preset().GetPresetCurrent(i)->GetInternalValue(), -300 + i) << i;
    }
    EXPECT_EQ(Preset().GetAcceleration()->GetInternalValue(), 655360u);
    EXPECT_EQ(Preset().GetDeceleration()->GetInternalValue(), 2147483647u);
    EXPECT_FALSE(Preset().GetAccelDecelLimits()->GetValue());
    EXPECT_EQ(Preset().GetPosition(0)->GetInternalValue(), 55) << "position presets keep their values";
    // The whole log is compared, so an extra warning fails too. Presets are numbered from 0, and
    // #2 is reported although its stored result equals the value in the file.
    EXPECT_EQ(converter.GetLog(),
              "Warning: Preset #2 Velocity value is out of range. Setting to max allowed.\n"
              "Warning: Preset #3 Velocity value is out of range. Setting to min allowed.\n"
              "Warning: Preset deceleration limit value is out of range. Setting to max allowed.\n");
}

// Ratios read master:follower. A flag of 1 turns the follower count's sign round: -4 with flag 1
// gives "3:4", while 4 with flag 1 gives "3:-4". With flag 0 the count keeps its own sign.
TEST_F(MotionImport, FollowerRatioTakesItsSignFromTheFlag) {
    struct Case {
        int16_t follower, master;
        int64_t signFlag;
        const char* ratio;
    } const cases[] = {
        {-4, 3, 1, "3:4"},
        {-4, 3, 0, "3:-4"},
        {4, 3, 0, "3:4"},
        {4, 3, 1, "3:-4"},
        {32767, 32767, 0, "32767:32767"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        file.records[3] = {c.follower, c.master, 0, 0, 0, 0, 0, 0};
        file.values[26] = c.signFlag;
        file.values[27] = 100;
        file.values[28] = 1;
        ASSERT_NO_FATAL_FAILURE(Open());
        EXPECT_TRUE(drive->GetOperMode()->ImportParValues(&converter));
        // The file holds a single ratio, and it goes to all eight presets.
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(Follower().GetPreset(i)->GetAsString(), c.ratio) << i;
        EXPECT_EQ(Follower().GetSlewLimit()->GetInternalValue(), 6553600u); // 983040 x 4 x 100 / 60
        EXPECT_EQ(Follower().GetSlewLimitEnable()->GetAsString(), "Active");
        EXPECT_EQ(converter.GetLog(), "");
    }
}

// A ratio the drive could not run (no follower count, no or a negative master count) is not taken.
TEST_F(MotionImport, DamagedRatiosAndHugeSlewLimitsAreRefusedWithAWarning) {
    // The last pair has a follower count of -32768, whose opposite, 32768, does not fit in 16
    // bits.
    const std::array<int16_t, 2> ratios[] = {{0, 3}, {5, 0}, {5, -3}, {-32768, 3}};
    for (const auto& r : ratios) {
        SCOPED_TRACE(r[0]);
        // A new converter per round, so that the log compared below holds the warnings of this
        // file alone.
        ZROlbraConverter fresh;
        file.records[3] = {r[0], r[1], 0, 0, 0, 0, 0, 0};
        file.values[27] = 0xFFFFFFFF;
        ASSERT_TRUE(fresh.OnOpenDocument(file.Write().Save(dir.File("bad.par"))));
        // Calls the follower block directly, without the operation modes. A refused ratio is no
        // failure: the import still returns true and goes on to the slew limit.
        EXPECT_TRUE(Follower().ImportParValues(&fresh));
        EXPECT_FALSE(Follower().GetSlewLimitEnable()->GetValue());
        // "1:1" is what the presets held before, as nothing in this test sets them; the bad ratio
        // has left all eight alone.
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(Follower().GetPreset(i)->GetAsString(), "1:1");
        EXPECT_EQ(Follower().GetSlewLimit()->GetInternalValue(), 2147483647u);
        EXPECT_EQ(fresh.GetLog(),
                  "Warning: Gear ratio value is out of range. Keeping the preset gear ratios.\n"
                  "Warning: Slew limit value out of range. Setting to max allowed.\n");
    }
}

} // namespace

} // namespace unit_MotionImportTest
