// The Zelna follower's two gear ratios: the texts and their counts kept in step, decimals cut by the
// update manager, the grid's stricter test, and the cut-off selections in the block's composite.
#include "quorvance/zelna/ZelnaFollower.h"
#include "kitbase/model/ZRCompositeAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "quorvance/zelna/ZelnaOperMode.h"
#include "tests/support/ModalScript.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace unit_ZelnaFollowerTest {

namespace {

using platform::core::IDOK;

class ZelnaFollowerRatio : public ::testing::Test {
protected:
    void SetUp() override {
        drive = std::make_unique<ZelnaDrive>();
        drive->Init();
        follower = drive->GetOperMode()->GetFollower();
    }
    std::string Counts(int n) const {
        return follower->GetMasterCounts(n)->GetAsString() + "/" +
               follower->GetFollowerCounts(n)->GetAsString();
    }

    std::unique_ptr<ZelnaDrive> drive;
    ZelnaFollower* follower = nullptr;
};

TEST_F(ZelnaFollowerRatio, ANewBlockShowsItsInitialTexts) {
    EXPECT_EQ(follower->GetGearRatio(1)->GetAsString(), "1:4");
    EXPECT_EQ(Counts(1), "1/4");
    // Until the counts are read or changed the second text is its own.
    EXPECT_EQ(follower->GetGearRatio(2)->GetAsString(), "1:1");
    EXPECT_EQ(Counts(2), "1/4");
    EXPECT_EQ(follower->GetGearRatio(3), nullptr);
    EXPECT_EQ(follower->GetAttribute("Command Type")->GetAsString(), "Step Up/Step Down. Positive Logic");
    EXPECT_EQ(follower->GetAttribute("Open Collector Input")->GetAsString(), "0.625");
    EXPECT_EQ(follower->GetAttribute("Digital Filter")->GetAsString(), "0051");
    // The command type is a character of the drive's "Pr-3.00".
    ASSERT_TRUE(follower->GetAttribute("Command Type")->SetAsString("Auxiliary Encoder. x4"));
    EXPECT_EQ(drive->GetAttribute("Pr-3.00")->GetAsString().substr(3), "6");
}

TEST_F(ZelnaFollowerRatio, TheUpdateManagerCutsDecimalsAndReturnsToTheCountsOnARefusal) {
    struct Case {
        const char* text;
        const char* modal; // null: none
        const char* counts;
        const char* shown;
    };
    const Case cases[] = {
        {"2.7:5", nullptr, "2/5", "2:5"},
        {"6:3.99", nullptr, "6/3", "6:3"},
        {"0:5", "", "6/3", "6:3"},     // the master counts refuse 0
        {"7:70000", "", "6/3", "6:3"}, // the follower counts refuse it
        {"3/7", "Invalid Ratio Format", "6/3", "3/7"},
        {"nan:5", "Invalid Ratio Format", "6/3", "nan:5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        {
            ModalScript modals;
            if (c.modal)
                modals.ExpectMessage(c.modal, IDOK);
            ASSERT_TRUE(follower->GetGearRatio(1)->SetAsString(c.text));
        }
        EXPECT_EQ(Counts(1), c.counts);
        EXPECT_EQ(follower->GetGearRatio(1)->GetAsString(), c.shown);
    }
    // A count's change redisplays its ratio only.
    ASSERT_TRUE(follower->GetFollowerCounts(2)->SetAsString("5"));
    EXPECT_EQ(follower->GetGearRatio(2)->GetAsString(), "1:5");
    EXPECT_EQ(follower->GetGearRatio(1)->GetAsString(), "nan:5");
}

TEST_F(ZelnaFollowerRatio, TheGridTakesWholeNumbersAndWritesTheCounts) {
    ZRStringAttribute* ratio = follower->GetGearRatio(2);
    {
        ModalScript modals;
        modals.ExpectMessage("Invalid Ratio Format", IDOK);
        EXPECT_FALSE(ratio->Validate("2.7:5"));
    }
    {
        ModalScript modals;
        modals.ExpectMessage("", IDOK);
        modals.ExpectMessage("Please re-enter.", IDOK);
        EXPECT_FALSE(ratio->Validate("0:5"));
    }
    EXPECT_EQ(Counts(2), "1/4");
    EXPECT_TRUE(ratio->Validate("3:7"));
    EXPECT_EQ(Counts(2), "3/7");
    EXPECT_EQ(ratio->GetAsString(), "3:7");
}

} // namespace

} // namespace unit_ZelnaFollowerTest
