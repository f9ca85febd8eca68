// A Zelna drive off line: made by the family's object factory, saved into a project database and
// loaded back the same way, and copied.
#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRMasterFactory.h"
#include "quorvance/zelna/ZelnaDigIn.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "quorvance/zelna/ZelnaFamily.h"
#include "quorvance/zelna/ZelnaHoming.h"
#include "quorvance/zelna/ZelnaIds.h"
#include "quorvance/zelna/ZelnaIndex.h"
#include "quorvance/zelna/ZelnaOperMode.h"
#include "quorvance/zelna/ZelnaPreset.h"
#include "tests/support/model/ProjectDb.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace unit_ZelnaDriveProjectTest {

namespace {

using namespace zelna;

// Values of the drive and of blocks at both levels, set and checked by their display texts.
const struct {
    // Selects the object in which the name is looked up. The text serves twice, as the input of
    // SetValues and as the result ExpectValues wants, so it must be written exactly as the
    // attribute displays it.
    int32_t block; // kDriveType: the drive itself
    const char* name;
    const char* text;
} kValues[] = {
    {kDriveType, "Drive Address", "9"},
    {kDriveType, "Operation Modes (Main/Override)", "Indexing/None"},
    {kDriveType, "Serial Port Cfg", "1102"},
    {kDriveType, "KVZ Motor Model", "KVS 1001B"},
    {kDriveType, "Positive Software Limit", "123456"},
    {kDriveType, "Acceleration", "20000"},
    {kDigInType, "AllocInputSignal02", "A765"},
    {kHomingType, "Homing Timeout", "30"},
    {kIndexType, "Auto Start Indexing", "on"},
    {kPresetType, "Preset Velocity 3", "-250"},
};

// Looks at the drive first, then at its direct children, then at the children of the operation
// modes. The digital inputs are found at the second step and homing at the third; a type found
// nowhere gives null.
ZRObject* BlockOf(ZelnaDrive& drive, int32_t type) {
    if (type == kDriveType)
        return &drive;
    if (ZRObject* block = drive.GetChild(type))
        return block;
    return drive.GetOperMode()->GetChild(type);
}

// The drive is asked through its own lookup, a block through the shared helper. SetValues checks
// the result for null before it uses it.
ZRAttribute* ValueOf(ZelnaDrive& drive, int32_t block, const char* name) {
    if (block == kDriveType)
        return drive.GetAttribute(name);
    return block::FindAttribute(BlockOf(drive, block), std::string(name));
}

class ZelnaDriveProject : public ::testing::Test {
protected:
    ZelnaDriveProject() {
        // The registry is filled before the factory is built from it, and as the member declared
        // first it is also destroyed after the factory.
        RegisterZelna(families);
        factory = std::make_unique<ZRMasterFactory>(families);
    }
    std::unique_ptr<ZelnaDrive> Make() {
        std::unique_ptr<ZRObject> made = factory->CreateObject(kDriveType);
        auto* drive = dynamic_cast<ZelnaDrive*>(made.get());
        EXPECT_NE(drive, nullptr);
        // Ownership moves from the base pointer to the typed one, so the first must let go before
        // the second takes over; otherwise both would delete the drive.
        made.release();
        std::unique_ptr<ZelnaDrive> owned(drive);
        if (owned)
            owned->Init();
        return owned;
    }
    void SetValues(ZelnaDrive& drive) {
        drive.GetName().SetValue("Axis Z");
        for (const auto& v : kValues) {
            ZRAttribute* a = ValueOf(drive, v.block, v.name);
            // ASSERT leaves only this function. The calling test carries on, with the remaining
            // rows unset.
            ASSERT_NE(a, nullptr) << v.name;
            ASSERT_TRUE(a->SetAsString(v.text)) << v.name;
        }
    }
    void ExpectValues(ZelnaDrive& drive) {
        EXPECT_EQ(drive.GetName().GetAsString(), "Axis Z");
        for (const auto& v : kValues)
            EXPECT_EQ(ValueOf(drive, v.block, v.name)->GetAsString(), v.text) << v.name;
        // What follows from them.
        EXPECT_EQ(drive.GetAttribute("Protocol")->GetAsString(), "MODBUS-RTU");
        // "AllocInputSignal02" was set to A765, and its first character, A, is hexadecimal for
        // input 10.
        EXPECT_EQ(drive.GetOverrideInput(), 10);
    }

    ZRFamilyRegistry families;
    std::unique_ptr<ZRMasterFactory> factory;
    ProjectDb project;
};

TEST_F(ZelnaDriveProject, TheFactoryMakesEveryKindWithItsTypeAndVersion) {
    for (int32_t type : {kDriveType, kOperModeType, kPresetType, kAnalogInType, kFollowerType, kIndexType,
                         kDigInType, kDigOutType, kScopeType, kEncoderType, kAnalogOutType, kFaultsType,
                         kServiceInfoType, kHomingType}) {
        std::unique_ptr<ZRObject> object = factory->CreateObject(type);
        ASSERT_NE(object, nullptr) << type;
        object->Init();
        EXPECT_EQ(object->GetClass(), type);
        EXPECT_EQ(object->GetVersion(), 768u) << type;
    }
    // The answer for this type is null, so a caller has to test the result before using it.
    EXPECT_EQ(factory->CreateObject(kBrokenDriveType), nullptr);
}

TEST_F(ZelnaDriveProject, ASavedDriveComesBackThroughTheFactory) {
    // Declared outside the block because the first drive is destroyed at its end. This number is
    // all the second drive gets to find the saved one.
    int32_t instance = 0;
    {
        auto drive = Make();
        ASSERT_TRUE(drive);
        // The stored object is created before the values are set. No separate save call follows,
        // so setting a value must be enough to store it.
        drive->Create(&project.device);
        instance = drive->GetInstance();
        ASSERT_GT(instance, 0);
        SetValues(*drive);
        EXPECT_FALSE(drive->IsResetPromptPending()) << "off line nothing asks";
        // One link for each child: ten below the drive, and five more below its operation modes.
        EXPECT_EQ(project.Links(kDriveType, instance).size(), 10u);
        EXPECT_EQ(project.Links(kOperModeType, drive->GetOperMode()->GetInstance()).size(), 5u);
    }
    auto drive = Make();
    ASSERT_TRUE(drive);
    // Attach takes up the existing instance where Create made a new one. The values are then read
    // by the loop below.
    drive->Attach(&project.device, instance);
    // Every object reads its values, the mode blocks under the operation modes too.
    std::vector<ZRObject*> objects{drive.get()};
    // The vector grows while it is walked, so the loop goes by index: push_back may move the
    // elements and would invalidate an iterator. Parents are refreshed before their children.
    for (size_t i = 0; i < objects.size(); ++i) {
        objects[i]->Refresh();
        for (ZRObject* child : objects[i]->GetChildren())
            objects.push_back(child);
    }
    ExpectValues(*drive);
    // The stored acceleration of 20000 is a real limit, so the limits must read as active although
    // nothing set them on this drive.
    EXPECT_EQ(drive->GetAccelerationLimits()->GetAsString(), "Active");
    EXPECT_EQ(drive->GetAccelerationMirror()->GetInternalValue(), 20000u) << "the stored value couples";
    for (ZRObject* child : drive->GetChildren())
        EXPECT_GT(child->GetInstance(), 0) << child->GetClass();
    EXPECT_GT(drive->GetOperMode()->GetHoming()->GetInstance(), 0);
    EXPECT_EQ(project.Links(kDriveType, instance).size(), 10u) << "attaching again adds no links";
}

TEST_F(ZelnaDriveProject, CopiesAnotherZelnaDriveAndNothingElse) {
    auto source = Make();
    SetValues(*source);
    auto drive = Make();
    // Neither drive is attached to a device here. The table also holds values of blocks at both
    // levels, so the copy has to reach the children as well as the drive.
    drive->Copy(source.get(), true);
    for (const auto& v : kValues)
        EXPECT_EQ(ValueOf(*drive, v.block, v.name)->GetAsString(), v.text) << v.name;
    // Still ten: the copied values went into the blocks the drive already had, and no child was
    // added.
    EXPECT_EQ(drive->GetChildren().size(), 10u);

    auto other = Make();
    ZelnaPreset preset;
    preset.Init();
    // A preset block is an object of another class, so this copy must leave the drive as Init made
    // it. The comparison with an untouched drive below shows that for each property.
    other->Copy(&preset, true);
    auto fresh = Make();
    ASSERT_EQ(other->GetProperties().size(), fresh->GetProperties().size());
    for (size_t i = 0; i < fresh->GetProperties().size(); ++i)
        EXPECT_EQ(other->GetProperties()[i]->GetAsString(), fresh->GetProperties()[i]->GetAsString())
            << fresh->GetProperties()[i]->GetName();
}

TEST(ZelnaOperModeBlock, FindsItsFiveChildrenByClass) {
    ZelnaOperMode modes;
    modes.Init();
    EXPECT_EQ(modes.GetChildren().size(), 5u);
    // The cast brings both sides to the base pointer type that GetChild returns.
    EXPECT_EQ(modes.GetChild(kHomingType), static_cast<ZRObject*>(modes.GetHoming()));
    EXPECT_EQ(modes.GetChild(kIndexType), static_cast<ZRObject*>(modes.GetIndex()));
    // The digital inputs hang directly below the drive, not below the operation modes, so this
    // lookup gives null.
    EXPECT_EQ(modes.GetChild(kDigInType), nullptr);
}

} // namespace

} // namespace unit_ZelnaDriveProjectTest
