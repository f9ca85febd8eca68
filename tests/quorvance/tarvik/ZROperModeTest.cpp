// The operation-modes block: its children per drive type, copy rules and the project round trip.
#include "StandInDrive.h"

#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRGearAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRProgress.h"
#include "quorvance/tarvik/TarvikAnalog.h"
#include "quorvance/tarvik/ZRFollower.h"
#include "quorvance/tarvik/ZRHoming.h"
#include "quorvance/tarvik/ZRIndexing.h"
#include "quorvance/tarvik/ZROperMode.h"
#include "quorvance/tarvik/ZRPreset.h"

#include "support/ModalScript.h"
#include "support/model/ProjectDb.h"
#include "support/model/TestDevice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace unit_ZROperModeTest {

namespace {

using namespace tarvik;
using platform::core::IDOK;

// Init runs before a block is handed out, so the tests can go straight to its children and their
// attributes. They compare the children of the standard and indexing drive types, copy whole
// blocks and single pasted children between them, and store blocks in a project database. In the
// database tests one block writes inside its own scope and a fresh one attaches to the same
// instance, so what it shows must come from storage and not from memory.
std::unique_ptr<ZROperMode> NewOperMode(int32_t type) {
    auto block = std::make_unique<ZROperMode>(type);
    block->Init();
    return block;
}

// The order of GetChildren is kept, so comparing the result with a list checks the sequence as
// well as the types.
std::vector<int32_t> ChildTypes(ZRObject& block) {
    std::vector<int32_t> types;
    for (ZRObject* child : block.GetChildren())
        types.push_back(child->GetClass());
    return types;
}

// Both drive types share the first three children in the same order, and the indexing type adds
// two. The flag in each row also tells whether position and deceleration presets have a database
// attribute.
TEST(ZROperMode, ChildrenFollowTheDriveType) {
    struct Case {
        int32_t type;
        std::vector<int32_t> children;
        bool positionPresetsStored;
    };
    const Case cases[] = {
        {kOperModesType, {kAnalogInType, kPresetType, kFollowerType}, false},
        {kOperModesIndexingType,
         {kAnalogInType, kPresetType, kFollowerType, kIndexingType, kHomingType},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto block = NewOperMode(c.type);
        EXPECT_EQ(block->GetClass(), c.type);
        EXPECT_EQ(block->GetVersion(), kBlockVersion);
        EXPECT_EQ(block->GetName().GetValue(), "Mode Configuration");
        EXPECT_EQ(ChildTypes(*block), c.children);
        // All five types are asked for, also those the standard drive lacks, so that GetChild is
        // tried on absent children before the size is checked again.
        for (int32_t type : {kAnalogInType, kPresetType, kFollowerType, kIndexingType, kHomingType}) {
            const bool present = std::find(c.children.begin(), c.children.end(), type) != c.children.end();
            ZRObject* child = block->GetChild(type);
            EXPECT_EQ(child != nullptr, present) << type;
            if (child) {
                EXPECT_EQ(child->GetParent(), block.get());
            }
        }
        EXPECT_EQ(block->GetChild(kTuningType), nullptr);
        EXPECT_EQ(block->GetChildren().size(), c.children.size()) << "GetChild never makes a child";
        // The standard drive's position presets are neither read nor stored.
        for (int i = 0; i < ZRPreset::kPresetCount; ++i) {
            // The comparison yields a bool that is held against the flag: a standard drive must
            // give kNoAttribute here, an indexing drive a real id. The velocity presets below keep
            // their id in both.
            EXPECT_EQ(block->GetPreset()->GetPosition(i)->GetAttribute() != ZRObject::kNoAttribute,
                      c.positionPresetsStored);
            EXPECT_EQ(block->GetPreset()->GetDeceleration(i)->GetAttribute() != ZRObject::kNoAttribute,
                      c.positionPresetsStored);
        }
        EXPECT_NE(block->GetPreset()->GetPresetVelocity(7)->GetAttribute(), ZRObject::kNoAttribute);
    }
    // A preset block of its own keeps its position presets.
    ZRPreset alone;
    // With no parent block around it, the preset block gets an id for position 0. The missing ids
    // in a standard drive therefore come from the block that owns the presets and not from
    // ZRPreset itself.
    alone.Init();
    EXPECT_EQ(alone.GetPosition(0)->GetAttribute(), AttributeId(13, 0));
}

class ZROperModeCopy : public testing::Test {
protected:
    // The source has the indexing type because only that type has all five children. One attribute
    // in each gets a value that differs from its initial one, so a test can tell from a single
    // number whether that child was copied.
    ZROperModeCopy() : source(NewOperMode(kOperModesIndexingType)) {
        source->GetPreset()->GetPresetCurrent(3)->SetInternalValue(-77);
        source->GetAnalog()->GetVelocityOffset()->SetInternalValue(12);
        source->GetFollower()->GetSlewLimit()->SetInternalValue(5000);
        source->GetIndexing()->GetDistance(2)->SetInternalValue(4242);
        source->GetHoming()->GetHomePosition()->SetInternalValue(-9);
    }
    // ZRProgress is one shared instance, so a cancel left set would stop copies in later tests.
    // The destructor clears it even when an assertion ends a test early.
    ~ZROperModeCopy() override { ZRProgress::Instance()->SetCancelled(false); }

    std::unique_ptr<ZROperMode> source;
};

// The flag false passes a whole block, whose children are matched with those of the target. The
// indexing and homing values of the source have no counterpart in the standard drive and are
// dropped without adding children, hence the size of 3.
TEST_F(ZROperModeCopy, AWholeBlockCopiesWhatBothDrivesHave) {
    auto standard = NewOperMode(kOperModesType);
    standard->Copy(source.get(), false);
    EXPECT_EQ(standard->GetPreset()->GetPresetCurrent(3)->GetInternalValue(), -77);
    EXPECT_EQ(standard->GetAnalog()->GetVelocityOffset()->GetInternalValue(), 12);
    EXPECT_EQ(standard->GetFollower()->GetSlewLimit()->GetInternalValue(), 5000u);
    EXPECT_EQ(standard->GetChildren().size(), 3u);

    auto indexing = NewOperMode(kOperModesIndexingType);
    indexing->Copy(source.get(), false);
    EXPECT_EQ(indexing->GetIndexing()->GetDistance(2)->GetInternalValue(), 4242);
    EXPECT_EQ(indexing->GetHoming()->GetHomePosition()->GetInternalValue(), -9);
    // The children are the same objects: copying never replaces them.
    EXPECT_EQ(indexing->GetChildren().size(), 5u);
}

// With the flag true the source is a single child block, and its kind selects the child that
// receives it. The other children must keep their initial values, such as a preset current of 0
// and a distance of 1000.
TEST_F(ZROperModeCopy, APastedBlockGoesIntoItsOwnKindOfChildOrNowhere) {
    auto standard = NewOperMode(kOperModesType);
    standard->Copy(source->GetIndexing(), true); // the standard drive has no indexing: ignored
    standard->Copy(source->GetFollower(), true);
    EXPECT_EQ(standard->GetFollower()->GetSlewLimit()->GetInternalValue(), 5000u);
    EXPECT_EQ(standard->GetPreset()->GetPresetCurrent(3)->GetInternalValue(), 0);
    EXPECT_EQ(standard->GetChildren().size(), 3u);

    auto indexing = NewOperMode(kOperModesIndexingType);
    indexing->Copy(source->GetHoming(), true);
    EXPECT_EQ(indexing->GetHoming()->GetHomePosition()->GetInternalValue(), -9);
    EXPECT_EQ(indexing->GetIndexing()->GetDistance(2)->GetInternalValue(), 1000);
    // Neither a null source nor an object of another kind has a matching child. No assertion
    // follows; the calls only have to return.
    indexing->Copy(nullptr, true);
    ZRObject unrelated;
    indexing->Copy(&unrelated, true);
}

TEST_F(ZROperModeCopy, ACancelAfterThePresetsLeavesTheRestUnchanged) {
    auto target = NewOperMode(kOperModesIndexingType);
    // The cancel is set before the copy starts, yet the presets still arrive, so it takes effect
    // only after that first child. The other four keep their initial values: 0, 100000, 1000 and
    // 0.
    ZRProgress::Instance()->SetCancelled(true);
    target->Copy(source.get(), false);
    EXPECT_EQ(target->GetPreset()->GetPresetCurrent(3)->GetInternalValue(), -77);
    EXPECT_EQ(target->GetAnalog()->GetVelocityOffset()->GetInternalValue(), 0);
    EXPECT_EQ(target->GetFollower()->GetSlewLimit()->GetInternalValue(), 100000u);
    EXPECT_EQ(target->GetIndexing()->GetDistance(2)->GetInternalValue(), 1000);
    EXPECT_EQ(target->GetHoming()->GetHomePosition()->GetInternalValue(), 0);
}

// The copy is all or nothing: the velocity offset of 250 is acceptable, but the scale of 401 keeps
// it from being copied too. The scale of -400 then passes, and both values arrive.
TEST(TarvikAnalogCopy, AScaleOutsideThisDrivesRangeCopiesNothing) {
    TarvikAnalog source, target;
    source.Init();
    target.Init();
    source.GetVelocityOffset()->SetInternalValue(250);
    source.GetCurrentScale()->SetInternalValue(401); // the stored word holds it; the range does not
    {
        // The script lives only for the first copy, because the second one is expected to succeed
        // without a message.
        ModalScript script;
        script.ExpectMessage("Current Scale", IDOK);
        target.Copy(&source, true);
    }
    EXPECT_EQ(target.GetVelocityOffset()->GetInternalValue(), 0);
    EXPECT_EQ(target.GetCurrentScale()->GetInternalValue(), 100);

    source.GetCurrentScale()->SetInternalValue(-400);
    target.Copy(&source, true);
    EXPECT_EQ(target.GetVelocityOffset()->GetInternalValue(), 250);
    EXPECT_EQ(target.GetCurrentScale()->GetInternalValue(), -400);
}

// Blocks in a project database: written on creation, read back by a fresh block.
class TarvikBlocksProject : public testing::Test {
protected:
    ZRStorage::Ids Links(int32_t cls, int32_t instance) const { return project.Links(cls, instance); }

    ProjectDb project;
    // Both references bind to members of project, so project must stay declared before them:
    // members are built in the order of their declaration.
    std::unique_ptr<DBStorage>& db = project.db;
    TestDevice& device = project.device;
};

TEST_F(TarvikBlocksProject, AnOperationModesBlockComesBackWithEveryChildsValues) {
    {
        // The values are set after Create, so they reach the database through the attributes of an
        // attached block. The block is destroyed at the end of this scope, before the second one
        // reads.
        auto block = NewOperMode(kOperModesIndexingType);
        block->Create(&device);
        EXPECT_EQ(Links(kOperModesIndexingType, block->GetInstance()).size(), 5u);
        block->GetAnalog()->GetPositionScale()->SetInternalValue(-321);
        block->GetPreset()->GetPosition(6)->SetInternalValue(66);
        // A follower preset packs two numbers into one value: 7 in the low 16 bits and -3 in the
        // high 16 bits. It is shown low part first, as 7:-3.
        block->GetFollower()->GetPreset(4)->SetValue((-3 << 16) | 7);
        block->GetIndexing()->GetMode(63)->SetAsString("Jog");
        block->GetHoming()->GetHomeType()->SetAsString("Home to Marker");
    }
    auto block = NewOperMode(kOperModesIndexingType);
    // In a new project the block created above is instance 1. Attach connects the children with
    // their stored instances, and Refresh then reads the values of each child.
    block->Attach(&device, 1);
    for (ZRObject* child : block->GetChildren()) {
        EXPECT_GT(child->GetInstance(), 0) << child->GetClass();
        child->Refresh();
    }
    EXPECT_EQ(block->GetAnalog()->GetPositionScale()->GetInternalValue(), -321);
    EXPECT_EQ(block->GetPreset()->GetPosition(6)->GetInternalValue(), 66);
    EXPECT_EQ(block->GetFollower()->GetPreset(4)->GetAsString(), "7:-3");
    EXPECT_EQ(block->GetIndexing()->GetMode(63)->GetAsString(), "Jog");
    // The name of a distance follows the mode of the same index. Only Jog was stored for index 63,
    // so the changed name shows that the reloaded mode was applied there too.
    EXPECT_EQ(block->GetIndexing()->GetDistance(63)->GetName(), "Maximum Distance");
    EXPECT_EQ(block->GetHoming()->GetHomeType()->GetAsString(), "Home to Marker");
    EXPECT_EQ(Links(kOperModesIndexingType, 1).size(), 5u) << "reattaching adds no links";
}

TEST_F(TarvikBlocksProject, AStoredChoiceNoOptionHasShowsAsUnexpected) {
    {
        auto block = NewOperMode(kOperModesIndexingType);
        block->Create(&device);
        block->GetIndexing()->GetMode(0)->SetAsString("Absolute");
    }
    const int32_t indexing = kIndexingType, homing = kHomingType;
    // The numbers go straight into the database, since SetAsString could store only a choice that
    // has a text. Index 0 first gets a valid mode, so the later 9 replaces a good entry.
    db->WriteUlong(indexing, 1, AttributeId(param::kIndexMode, 0), 9, 1);
    db->WriteUlong(indexing, 1, AttributeId(param::kIndexActionWhenComplete, 3), 4, 1);
    db->WriteUlong(homing, 1, AttributeId(param::kHomeType), 6, 1);

    auto block = NewOperMode(kOperModesIndexingType);
    block->Attach(&device, 1);
    block->GetIndexing()->Refresh();
    block->GetHoming()->Refresh();
    for (ZRIndexSelection* selection :
         {block->GetIndexing()->GetMode(0), block->GetIndexing()->GetActionWhenComplete(3),
          block->GetHoming()->GetHomeType()}) {
        EXPECT_EQ(selection->GetAsString(), "Unexpected Value") << selection->GetName();
    }
    // An unknown mode leaves the distance with its ordinary name, and the neighbouring mode 1
    // still shows its initial choice, so one bad value does not spread.
    EXPECT_EQ(block->GetIndexing()->GetDistance(0)->GetName(), "Distance");
    EXPECT_EQ(block->GetIndexing()->GetMode(1)->GetAsString(), "Incremental");
}

TEST_F(TarvikBlocksProject, ExtraAndBrokenChildLinksAreHandled) {
    {
        auto block = NewOperMode(kOperModesType);
        block->Create(&device);
    }
    // A link to an object that is gone, ahead of the real ones, and one more than there are children.
    ZRStorage::Ids links = Links(kOperModesType, 1);
    ASSERT_EQ(links.size(), 3u);
    // The real links are removed and added again behind the broken one, because the order of the
    // links decides which are read. The list then has four entries for three children.
    for (uint32_t link : links)
        db->RemoveChild(kOperModesType, 1, static_cast<int32_t>(link));
    db->AddChild(kOperModesType, 1, 9999);
    for (uint32_t link : links)
        db->AddChild(kOperModesType, 1, static_cast<int32_t>(link));

    ModalScript script;
    // The message must be expected before Attach, which is the call that meets the link to the
    // missing object 9999.
    script.ExpectMessage("Corrupted project database. Data may have been lost.", IDOK);
    auto block = NewOperMode(kOperModesType);
    block->Attach(&device, 1);
    // Only as many links as children were read: the broken one and the first two real ones.
    EXPECT_GT(block->GetAnalog()->GetInstance(), 0);
    EXPECT_GT(block->GetPreset()->GetInstance(), 0);
    const ZRStorage::Ids after = Links(kOperModesType, 1);
    // Attach also repairs the stored list, so the next load will not meet the same broken link.
    EXPECT_EQ(std::count(after.begin(), after.end(), 9999u), 0) << "the broken link is removed";
}

} // namespace

} // namespace unit_ZROperModeTest
