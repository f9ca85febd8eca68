// The indexing table's visibility rules and copy.
#include "StandInDrive.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRProgress.h"
#include "quorvance/tarvik/ZRIndexing.h"

#include <gtest/gtest.h>

namespace unit_ZRIndexingTest {

namespace {

// Fixture for the table's rules. The table is built under a drive whose rollover and single-turn
// settings the tests change, so they can watch rows react to the drive as well as to their own
// mode.
class ZRIndexingTest : public testing::Test {
protected:
    ZRIndexingTest() : indexing(InitBlockUnder<ZRIndexing>(&drive)) {}

    bool DirectionShown(int i) { return !indexing->GetAbsoluteDirection(i)->IsHidden(); }

    // Declared before the table because the constructor passes its address to it; it is also
    // destroyed after the table, which observes its settings.
    StandInDrive drive;
    std::unique_ptr<ZRIndexing> indexing;
};

TEST_F(ZRIndexingTest, TheModeNamesTheDistanceAndShowsWhatItUses) {
    struct Case {
        const char* mode;
        const char* distanceName;
        bool registrationShown;
    };
    const Case cases[] = {
        {"Registration", "Distance", true},
        {"Absolute", "Position", false},
        {"Jog", "Maximum Distance", false},
        {"Incremental", "Distance", false},
    };
    // The state before any mode is chosen: both optional rows start hidden.
    EXPECT_TRUE(indexing->GetRegistrationDistance(5)->IsHidden());
    EXPECT_FALSE(DirectionShown(5));
    // One index runs through the modes in turn, so a row shown by an earlier mode must be hidden
    // again: Registration shows the registration distance and Absolute, next, takes it away.
    for (const Case& c : cases) {
        ASSERT_TRUE(indexing->GetMode(5)->SetAsString(c.mode));
        EXPECT_EQ(indexing->GetDistance(5)->GetName(), c.distanceName) << c.mode;
        EXPECT_EQ(!indexing->GetRegistrationDistance(5)->IsHidden(), c.registrationShown) << c.mode;
        EXPECT_FALSE(DirectionShown(5)) << c.mode;
    }
    // Index 4 kept its mode, so renaming the distance of index 5 must not reach it.
    EXPECT_EQ(indexing->GetDistance(4)->GetName(), "Distance");
}

TEST_F(ZRIndexingTest, AbsoluteDirectionShowsWhenTheDriveIsAbsoluteAndTheModeIsAbsolute) {
    indexing->GetMode(1)->SetAsString("Absolute");
    indexing->GetMode(2)->SetAsString("Absolute");
    EXPECT_FALSE(DirectionShown(1));

    // The modes were set first, so this change on the drive has to update rows that are already
    // Absolute.
    drive.rollover->SetValue(true);
    for (int i = 0; i < ZRIndexing::kIndexCount; ++i)
        EXPECT_EQ(DirectionShown(i), i == 1 || i == 2) << i;
    indexing->GetMode(2)->SetAsString("Jog");
    EXPECT_FALSE(DirectionShown(2));
    // The opposite order: the drive is already absolute when the mode is chosen.
    indexing->GetMode(3)->SetAsString("Absolute");
    EXPECT_TRUE(DirectionShown(3));

    // A hidden setting does not count; the other one does.
    drive.rollover->SetHidden(true);
    // Going false and back to true changes the value while the setting is hidden. It ends true, so
    // it is the hiding that keeps the direction away.
    drive.rollover->SetValue(false);
    drive.rollover->SetValue(true);
    EXPECT_FALSE(DirectionShown(1));
    drive.singleTurn->SetValue(true);
    EXPECT_TRUE(DirectionShown(1));
    EXPECT_TRUE(DirectionShown(3));
}

TEST_F(ZRIndexingTest, ADriveSettingThatGoesIsForgotten) {
    EXPECT_EQ(indexing->GetObservedRollover(), drive.rollover.get());
    // Destroys the setting while the table still observes it. The table must drop its pointer,
    // since the mode change below evaluates the rule again.
    drive.rollover.reset();
    EXPECT_EQ(indexing->GetObservedRollover(), nullptr);
    indexing->GetMode(0)->SetAsString("Absolute");
    EXPECT_FALSE(DirectionShown(0));
    drive.singleTurn->SetValue(true);
    EXPECT_TRUE(DirectionShown(0));
    // The block may also go first: nothing is left observing.
    indexing.reset();
    drive.singleTurn->SetValue(false);
    EXPECT_TRUE(drive.singleTurn->GetObservers().empty());
}

TEST_F(ZRIndexingTest, CopyTakesEveryIndexAndStopsAtAnIndexOnCancel) {
    ZRIndexing source;
    source.Init();
    source.GetName().SetValue("Table");
    source.GetMode(0)->SetAsString("Registration");
    source.GetDistance(0)->SetInternalValue(-5);
    source.GetDistance(1)->SetInternalValue(6);
    indexing->Copy(&source, false);
    EXPECT_EQ(indexing->GetName().GetValue(), "Table");
    EXPECT_EQ(indexing->GetMode(0)->GetAsString(), "Registration");
    EXPECT_FALSE(indexing->GetRegistrationDistance(0)->IsHidden());
    EXPECT_EQ(indexing->GetDistance(1)->GetInternalValue(), 6);

    ZRIndexing other;
    other.Init();
    // The progress object is shared, so the flag is cleared straight after the copy and does not
    // leak into later tests.
    ZRProgress::Instance()->SetCancelled(true);
    other.Copy(&source, false);
    ZRProgress::Instance()->SetCancelled(false);
    EXPECT_EQ(other.GetName().GetValue(), "Table") << "the block's own values come before the first index";
    // The source holds -5 here, so 1000 shows that index 0 was not copied.
    EXPECT_EQ(other.GetDistance(0)->GetInternalValue(), 1000);
}

} // namespace

} // namespace unit_ZRIndexingTest
