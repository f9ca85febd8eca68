// The operation-modes block with its preset and follower blocks: on a simulated drive, in a project
// database, and copied.
#include "tests/support/family/DriveLine.h"
#include "tests/support/family/FenwaTraits.h"

#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRProgress.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "quorvance/fenwa/FenwaAnalog.h"
#include "quorvance/fenwa/FenwaDevice.h"
#include "quorvance/fenwa/FenwaFollower.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/fenwa/FenwaOperMode.h"
#include "quorvance/fenwa/FenwaPreset.h"

#include "support/ModalScript.h"
#include "support/model/ProjectDb.h"

#include <algorithm>

namespace unit_FenwaModesTest {

namespace {

using platform::core::IDOK;

// After Init the three child blocks exist with their start values, but the block has neither
// device nor instance. A test then calls Attach for existing data or Create for new rows, or uses
// the block as it is.
std::unique_ptr<FenwaOperMode> NewOperMode() {
    auto block = std::make_unique<FenwaOperMode>();
    block->Init();
    return block;
}

// The order of the children matters beyond this test: the project tests below rely on analog,
// preset and follower being linked in this order.
TEST(FenwaOperMode, MakesItsThreeBlocksAndFindsThemByClass) {
    auto block = NewOperMode();
    EXPECT_EQ(block->GetName().GetValue(), "Mode Configuration");
    EXPECT_EQ(block->GetVersion(), 77u);
    std::vector<int32_t> types;
    for (ZRObject* child : block->GetChildren())
        types.push_back(child->GetClass());
    EXPECT_EQ(types, (std::vector<int32_t>{fenwa::kAnalogInType, fenwa::kPresetType, fenwa::kFollowerType}));
    // The lookup by class must return the very object that the typed getter returns, not an equal
    // one.
    EXPECT_EQ(block->GetChild(fenwa::kPresetType), block->GetPreset());
    EXPECT_EQ(block->GetChild(fenwa::kAnalogInType), block->GetAnalog());
    EXPECT_EQ(block->GetChild(fenwa::kFollowerType), block->GetFollower());
    // A class that is not among the three gives null, and the size check that follows shows that
    // the failed lookup added no child.
    EXPECT_EQ(block->GetChild(fenwa::kDigInType), nullptr);
    EXPECT_EQ(block->GetChildren().size(), 3u) << "GetChild never makes a child";

    FenwaPreset* preset = block->GetPreset();
    EXPECT_EQ(preset->GetName().GetValue(), "Preset");
    // The name, as every object has it, then the seven velocities.
    ASSERT_EQ(preset->GetProperties().size(), 8u);
    EXPECT_EQ(preset->GetProperties()[0], &preset->GetName());
    // Indexes count from 0 and names from 1, and the block's name shifts the property list by one.
    // Index 6, for example, is attribute 211, "Preset Velocity 7", at property position 7.
    for (int i = 0; i < FenwaPreset::kPresetCount; ++i) {
        ZRLongAttribute* velocity = preset->GetPresetAttribute(i);
        EXPECT_EQ(preset->GetProperties()[static_cast<size_t>(i) + 1], velocity);
        EXPECT_EQ(velocity->GetAttribute(), 205 + i);
        EXPECT_EQ(velocity->GetName(), "Preset Velocity " + std::to_string(i + 1));
        EXPECT_EQ(velocity->GetInternalValue(), 0);
    }
    // The indexes just outside 0 to 6 give null, so a caller may probe a preset without checking
    // the range first.
    EXPECT_EQ(preset->GetPresetAttribute(7), nullptr);
    EXPECT_EQ(preset->GetPresetAttribute(-1), nullptr);
    // The drive's range, whatever the units.
    {
        ModalScript script;
        script.ExpectMessage("cannot be more than 5000", IDOK);
        EXPECT_FALSE(preset->GetPresetAttribute(0)->Validate("5001"));
    }
    // The lower limit itself is valid. It is tested outside the message script because no message
    // is due.
    EXPECT_TRUE(preset->GetPresetAttribute(0)->Validate("-5000"));
}

// A stand-alone operation-modes block on the simulated drive at node 1.
using FenwaModesOnLine = DriveLineTest<FenwaTraits>;

TEST_F(FenwaModesOnLine, PresetsAndGearCountsGoToTheDriveAndComeBack) {
    {
        // The first block lives only in this scope, so the values found later must come from the
        // drive and not from a block still in memory.
        auto block = NewOperMode();
        block->Attach(&device, 1);
        for (ZRObject* child : block->GetChildren())
            EXPECT_EQ(child->GetInstance(), 1) << child->GetClass();
        Sent();
        // Signs alternate to cover negative numbers: 0, -700, 1400, -2100, 2800, -3500, 4200, all
        // within the limit of 5000.
        for (int i = 0; i < FenwaPreset::kPresetCount; ++i)
            ASSERT_TRUE(block->GetPreset()->GetPresetAttribute(i)->SetValue(i % 2 ? -700.0 * i : 700.0 * i));
        // Index 1 is attribute 206, hex 0CE, and -700 is FFFFFD44 as a 32-bit two's complement
        // number.
        EXPECT_EQ(Sent()[1], "CHP0CEFFFFFD44") << "preset 2 as -700";
        ASSERT_TRUE(block->GetFollower()->GetGearRatio()->SetValue("3:7"));
        const std::vector<std::string> sent = Sent();
        // The ratio sets two parameters, and both are searched for in the list, so neither their
        // order nor further commands matter.
        EXPECT_NE(std::find(sent.begin(), sent.end(), "CHP12E0000000C"), sent.end())
            << "master 3 is 12 counts";
        EXPECT_NE(std::find(sent.begin(), sent.end(), "CHP12D00000007"), sent.end());
    }
    auto fresh = NewOperMode();
    fresh->Attach(&device, 1);
    for (int i = 0; i < FenwaPreset::kPresetCount; ++i) {
        ZRLongAttribute* velocity = fresh->GetPreset()->GetPresetAttribute(i);
        // The fresh block starts with zeros; the refresh fetches the drive's value, and the sign
        // must survive the way back.
        velocity->Refresh(true);
        EXPECT_EQ(velocity->GetInternalValue(), i % 2 ? -700 * i : 700 * i) << i;
    }
    // Only the ratio is refreshed, yet the master counts are right afterwards, so reading the
    // ratio brings its counts along.
    fresh->GetFollower()->GetGearRatio()->Refresh(true);
    EXPECT_EQ(fresh->GetFollower()->GetMasterCounts()->GetInternalValue(), 12u);
    EXPECT_EQ(fresh->GetFollower()->GetGearRatio()->GetValue(), "3:7");
}

// Blocks in a project database: written on creation, read back by a fresh block.
class FenwaModesProject : public testing::Test {
protected:
    // The ids of the children linked to the operation-modes block in row 1, which is the instance
    // the tests attach to.
    ZRStorage::Ids Links() const { return project.Links(fenwa::kOperModeType, 1); }

    // Must stay the first member: the two references below are bound to parts of it, and members
    // are initialized in the order of declaration.
    ProjectDb project;
    std::unique_ptr<DBStorage>& db = project.db;
    TestDevice& device = project.device;
};

TEST_F(FenwaModesProject, PresetsAndGearRatioComeBackFromTheProject) {
    {
        auto block = NewOperMode();
        // Create stores the block with its children and their links. Values set after it reach the
        // project without a separate save, since the block is gone before the reading starts.
        block->Create(&device);
        EXPECT_EQ(Links().size(), 3u);
        block->GetPreset()->GetPresetAttribute(6)->SetValue(-4321);
        block->GetFollower()->GetGearRatio()->SetValue("16383:65535");
    }
    auto block = NewOperMode();
    block->Attach(&device, 1);
    for (ZRObject* child : block->GetChildren()) {
        // In a project the children have instances of their own, whereas on the line they share
        // the parent's 1. Here only a number above 0 is required.
        EXPECT_GT(child->GetInstance(), 0) << child->GetClass();
        child->Refresh();
    }
    EXPECT_EQ(block->GetPreset()->GetPresetAttribute(6)->GetInternalValue(), -4321);
    // 16383 times 4 is 65532.
    EXPECT_EQ(block->GetFollower()->GetMasterCounts()->GetInternalValue(), 65532u);
    EXPECT_EQ(block->GetFollower()->GetGearRatio()->GetValue(), "16383:65535");
    EXPECT_EQ(Links().size(), 3u) << "reattaching adds no links";
}

TEST_F(FenwaModesProject, OnlyTheStoredChildrenAttach) {
    {
        auto block = NewOperMode();
        block->Create(&device);
    }
    // The link to the analog block is gone.
    const ZRStorage::Ids links = Links();
    ASSERT_EQ(links.size(), 3u);
    // The first link is the analog block's, because links come in the order of the children.
    db->RemoveChild(fenwa::kOperModeType, 1, static_cast<int32_t>(links[0]));

    auto block = std::make_unique<FenwaOperMode>();
    block->Init();
    // The steps are taken singly here instead of through Attach: the block needs its instance and
    // device before it can look up its links.
    block->SetInstance(1);
    block->SetDevice(&device);
    block->AttachDBChildren();
    // Instance 0 marks a block that has no row; the missing link must neither stop the other two
    // nor be made again.
    EXPECT_EQ(block->GetAnalog()->GetInstance(), 0) << "left unattached";
    EXPECT_GT(block->GetPreset()->GetInstance(), 0);
    EXPECT_GT(block->GetFollower()->GetInstance(), 0);
}

TEST_F(FenwaModesProject, ABrokenLinkIsReportedOnceAndRemovedAndTheRestAttach) {
    {
        auto block = NewOperMode();
        block->Create(&device);
    }
    // The analog link points at a row that is gone; preset and follower stay.
    ZRStorage::Ids links = Links();
    ASSERT_EQ(links.size(), 3u);
    // All links are removed and added anew so that the broken one comes first. The two good ones
    // follow it, which shows that attaching goes on after the error.
    for (uint32_t link : links)
        db->RemoveChild(fenwa::kOperModeType, 1, static_cast<int32_t>(link));
    db->AddChild(fenwa::kOperModeType, 1, 9999);
    db->AddChild(fenwa::kOperModeType, 1, static_cast<int32_t>(links[1]));
    db->AddChild(fenwa::kOperModeType, 1, static_cast<int32_t>(links[2]));

    ModalScript script;
    // The script expects this message once, and it has to be set up before Attach, which brings
    // the message up.
    script.ExpectMessage("Corrupted project database. Data may have been lost.", IDOK);
    auto block = NewOperMode();
    block->Attach(&device, 1);
    EXPECT_GT(block->GetPreset()->GetInstance(), 0);
    EXPECT_GT(block->GetFollower()->GetInstance(), 0);
    const ZRStorage::Ids after = Links();
    EXPECT_EQ(std::count(after.begin(), after.end(), 9999u), 0) << "the broken link is removed";
}

// The source differs from a new block in one preset and in the follower counts, so a test can tell
// for each of the two blocks whether it was copied.
class FenwaOperModeCopy : public testing::Test {
protected:
    FenwaOperModeCopy() : source(NewOperMode()) {
        source->GetPreset()->GetPresetAttribute(2)->SetValue(-77);
        source->GetFollower()->GetFollowerCounts()->SetValue(9);
    }
    // The cancel flag sits in an object shared by the whole process; left set, it would also stop
    // copies in later tests.
    ~FenwaOperModeCopy() override { ZRProgress::Instance()->SetCancelled(false); }

    std::unique_ptr<FenwaOperMode> source;
};

TEST_F(FenwaOperModeCopy, CopiesEachBlockIntoItsOwn) {
    auto target = NewOperMode();
    target->Copy(source.get(), false);
    EXPECT_EQ(target->GetPreset()->GetPresetAttribute(2)->GetInternalValue(), -77);
    EXPECT_EQ(target->GetFollower()->GetFollowerCounts()->GetInternalValue(), 9u);
    // The source keeps its 4 master counts, which read as 1, so the ratio follows from the copied
    // 9.
    EXPECT_EQ(target->GetFollower()->GetGearRatio()->GetValue(), "1:9");
    EXPECT_EQ(target->GetChildren().size(), 3u) << "copying never replaces the children";
}

TEST_F(FenwaOperModeCopy, ACancelStopsAfterThePresets) {
    auto target = NewOperMode();
    // Set before the copy begins. The presets still arrive while the follower keeps its starting
    // 1, so the stop takes effect between these two blocks.
    ZRProgress::Instance()->SetCancelled(true);
    target->Copy(source.get(), false);
    EXPECT_EQ(target->GetPreset()->GetPresetAttribute(2)->GetInternalValue(), -77);
    EXPECT_EQ(target->GetFollower()->GetFollowerCounts()->GetInternalValue(), 1u);
}

// The gear ratio text and its two counts.
class FenwaGearRatio : public testing::Test {
protected:
    // The follower has no device, so text and counts act on each other in memory alone.
    FenwaGearRatio() { follower.Init(); }
    ZRStringAttribute& Ratio() { return *follower.GetGearRatio(); }

    FenwaFollower follower;
};

TEST_F(FenwaGearRatio, StartsAtOneToOneWithTheMasterCountedInFours) {
    EXPECT_EQ(Ratio().GetValue(), "1:1");
    EXPECT_EQ(Ratio().GetUnits(), "Master Counts:Follower Counts");
    EXPECT_EQ(follower.GetMasterCounts()->GetInternalValue(), 4u);
    EXPECT_EQ(follower.GetFollowerCounts()->GetInternalValue(), 1u);
    EXPECT_EQ(follower.GetCommandType()->GetAsString(), "Step Up/Step Down");
    EXPECT_EQ(follower.GetControllerOutputType()->GetAsString(), "Line Drive");
    // The list holds the two counts but not the ratio text, which is derived from them, nor the
    // two type selections.
    EXPECT_EQ(follower.GetProperties(),
              (ZRObject::AttributeList{&follower.GetName(), follower.GetMasterCounts(), follower.GetFollowerCounts()}));
}

TEST_F(FenwaGearRatio, TextAndCountsFollowEachOther) {
    ASSERT_TRUE(Ratio().SetValue("3:7"));
    EXPECT_EQ(follower.GetMasterCounts()->GetInternalValue(), 12u);
    EXPECT_EQ(follower.GetFollowerCounts()->GetInternalValue(), 7u);
    EXPECT_EQ(Ratio().GetValue(), "3:7") << "the counts' own change does not bounce back";

    // The count is set in the units of the text: 2 appears as 2 in the ratio, although the value
    // kept inside is four times the one shown.
    follower.GetMasterCounts()->SetValue(2);
    follower.GetFollowerCounts()->SetValue(5);
    EXPECT_EQ(Ratio().GetValue(), "2:5");
}

TEST_F(FenwaGearRatio, ATextThatIsNoRatioIsRefused) {
    {
        ModalScript script;
        script.ExpectMessage("Invalid Ratio Format", IDOK);
        EXPECT_FALSE(Ratio().Validate("3/7"));
    }
    {
        // The master count refuses its part first, in its own words.
        ModalScript script;
        // 16384 would mean 65536 master counts, while 16383 gives 65532 and passes below. The
        // refusal takes two messages, and the script expects them in this order.
        script.ExpectMessage("Gear Ratio Master Counts", IDOK);
        script.ExpectMessage("Please re-enter.", IDOK);
        EXPECT_FALSE(Ratio().Validate("16384:7"));
    }
    EXPECT_TRUE(Ratio().Validate("16383:65535"));
    {
        // Set directly, a text that is no ratio changes no count.
        ModalScript script;
        script.ExpectMessage("Invalid Ratio Format", IDOK);
        Ratio().SetValue("x");
    }
    // Still the starting 4, so the text is checked as a whole before a count is touched.
    EXPECT_EQ(follower.GetMasterCounts()->GetInternalValue(), 4u);
}

} // namespace

} // namespace unit_FenwaModesTest
