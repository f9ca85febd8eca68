// The indexing block of a Zelna drive: the two fields of each index's options, the ranges of the
// index numbers, and each index's ramp times following its own velocity and ramps.
#include "ZelnaMotorValues.h"

#include "kitbase/model/ZRCompositeAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "quorvance/zelna/ZelnaIndex.h"
#include "quorvance/zelna/ZelnaOperMode.h"
#include "tests/support/ModalScript.h"

#include <gtest/gtest.h>

#include <cmath>

namespace unit_ZelnaIndexTest {

namespace {

using platform::core::IDOK;

TEST(ZelnaIndexBlock, EachIndexOptionsTextHoldsModeAndAction) {
    ZelnaIndex index;
    index.Init();
    EXPECT_EQ(index.GetClass(), zelna::kIndexType);
    // That makes 707 properties: 64 indexes with 11 each, two settings and the name.
    EXPECT_EQ(index.GetProperties().size(), 1u + 2u + 64u * 11u) << "the name, two settings, the indexes";
    const ZelnaIndex::Entry& e = index.GetEntry(7);
    // Each index's options have their own parameter number, the base plus the index, so entry 7 is
    // kIndexOptions + 7.
    EXPECT_EQ(e.options->GetAttribute(), zelna::attr::kIndexOptions + 7);
    // The last digit is the mode, 1 for Incremental and 0 for Absolute; the digit before it is the
    // action, 0 for Stop and 1 for Start next index. The text therefore goes from 0001 to 0011 and
    // then to 0010, each change leaving the other digit alone.
    EXPECT_EQ(e.options->GetAsString(), "0001");
    EXPECT_EQ(e.mode->GetAsString(), "Incremental");
    EXPECT_EQ(e.action->GetAsString(), "Stop");
    ASSERT_TRUE(e.action->SetAsString("Start next index"));
    EXPECT_EQ(e.options->GetAsString(), "0011");
    ASSERT_TRUE(e.mode->SetAsString("Absolute"));
    EXPECT_EQ(e.options->GetAsString(), "0010");
    EXPECT_EQ(index.GetEntry(6).options->GetAsString(), "0001") << "each index has its own options";
}

TEST(ZelnaIndexBlock, IndexNumbersStopAt63) {
    ZelnaIndex index;
    index.Init();
    // The next index and the panel's index number share the limit of 63. The casts give the list
    // one element type.
    for (ZRAttribute* a : {static_cast<ZRAttribute*>(index.GetEntry(63).next),
                           static_cast<ZRAttribute*>(index.GetIndexNumber())}) {
        {
            ModalScript modals;
            modals.ExpectMessage(a->GetName() + ": Value cannot be more than 63", IDOK);
            EXPECT_FALSE(a->Validate("64"));
        }
        EXPECT_TRUE(a->Validate("63"));
    }
}

TEST(ZelnaIndexBlock, RampTimesFollowOnlyTheirOwnIndex) {
    // A whole drive is needed here, because the expected times come from its GetTimeToSpeed().
    ZelnaDrive drive;
    drive.Init();
    ZelnaMotorValues motor(drive);
    motor.Set("Rotary", 5000);
    ZelnaIndex& index = *drive.GetOperMode()->GetIndex();
    // Expected times are cut to whole numbers, not rounded: 12.9 would become 12. They use the
    // drive's own calculation, so the test checks which attributes follow which, not the formula.
    const auto time = [&](uint32_t ramp, uint32_t speed) {
        return static_cast<uint32_t>(std::trunc(drive.GetTimeToSpeed(ramp, speed)));
    };
    const ZelnaIndex::Entry& e = index.GetEntry(3);

    ASSERT_TRUE(e.velocity->SetInternalValue(3000));
    // 6250 is the ramp both directions start with, and 200 is the time an untouched index shows.
    // If the new time happened to be 200 too, the checks below couldn't tell an update from none.
    const uint32_t both = time(6250, 3000);
    ASSERT_NE(both, 200u);
    EXPECT_EQ(e.accelerationTime->GetInternalValue(), both);
    EXPECT_EQ(e.decelerationTime->GetInternalValue(), both);
    for (int other : {2, 4})
        EXPECT_EQ(index.GetEntry(other).accelerationTime->GetInternalValue(), 200u) << other;

    // A ramp moves its own time only.
    ASSERT_TRUE(e.acceleration->SetInternalValue(12500));
    EXPECT_EQ(e.accelerationTime->GetInternalValue(), time(12500, 3000));
    EXPECT_EQ(e.decelerationTime->GetInternalValue(), both);
    // The ramps now differ, 12500 up and 3125 down, so a time computed from the wrong one would
    // show. The acceleration time is checked once more to see that this change left it alone.
    ASSERT_TRUE(e.deceleration->SetInternalValue(3125));
    EXPECT_EQ(e.decelerationTime->GetInternalValue(), time(3125, 3000));
    EXPECT_EQ(e.accelerationTime->GetInternalValue(), time(12500, 3000));
}

} // namespace

} // namespace unit_ZelnaIndexTest
