// The Fenwa drive off line: saved into a project database and opened again, a broken child link,
// copies, and what an off-line drive refuses or never asks.
#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCompositeAttribute.h"
#include "kitbase/model/ZRFloatAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZROptions.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/fenwa/FenwaMotor.h"
#include "quorvance/fenwa/FenwaOperMode.h"
#include "quorvance/fenwa/FenwaPositionUnits.h"
#include "tests/quorvance/DriveValues.h"
#include "tests/support/ModalScript.h"
#include "tests/support/model/ProjectDb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>

namespace unit_FenwaDriveProjectTest {

namespace {

using namespace fenwa;
using platform::core::IDOK;

// The drive comes back initialized but tied to no project; the tests follow with Create for a new
// record, Attach for an existing one, or Copy.
std::unique_ptr<FenwaDrive> NewDrive() {
    auto drive = std::make_unique<FenwaDrive>();
    drive->Init();
    return drive;
}

// Values of every kind the drive keeps, set and checked by their display texts.
const struct {
    const char* name;
    const char* text;
} kValues[] = {
    {"Drive Address", "9"},   {"Operation Modes (Main/Override)", "Preset Velocity/Follower"},
    {"Speed Window", "33"},   {"Initial Current Bias", "-12"},
    {"Disable Delay", "20"},  {"Displayed Units", "English"},
    {"Position Label", "mm"}, {"Position Scale", "2.5"},
    {"Pr-0.02", "1002"},      {"Acceleration Time", "2000"},
};

// A refused value ends this helper at its ASSERT, while the calling test runs on.
void SetValues(FenwaDrive& drive) {
    drive.GetName().SetValue("Axis 1");
    for (const auto& v : kValues)
        ASSERT_TRUE(drive.GetAttribute(v.name)->SetAsString(v.text)) << v.name;
}

void ExpectValues(FenwaDrive& drive) {
    EXPECT_EQ(drive.GetName().GetAsString(), "Axis 1");
    for (const auto& v : kValues)
        EXPECT_EQ(drive.GetAttribute(v.name)->GetAsString(), v.text) << v.name;
    // What follows from them.
    EXPECT_EQ(drive.GetAttribute("Fault and Disable Braking")->GetAsString(), "Free Stop");
    EXPECT_EQ(drive.GetAttribute("Power Input")->GetAsString(), "DC");
    EXPECT_EQ(drive.GetAccelerationLimits()->GetAsString(), "Active");
    // No test sets 300 directly: it follows from the Acceleration Time of 2000 in the table.
    EXPECT_EQ(drive.GetAcceleration()->GetInternalValue(), 300u);
}

class FenwaDriveProject : public ::testing::Test {
protected:
    ProjectDb project;
};

TEST_F(FenwaDriveProject, ASavedDriveComesBackWithItsValues) {
    int32_t instance = 0;
    {
        // The first drive is gone when this block ends, so what the second one shows can have come
        // only from the database.
        auto drive = NewDrive();
        drive->Create(&project.device);
        instance = drive->GetInstance();
        ASSERT_GT(instance, 0);
        SetValues(*drive);
        // Off line nothing asks for a reset.
        ASSERT_TRUE(drive->GetOperationModes()->SetAsString("Dual Current Control/None"));
        EXPECT_FALSE(drive->IsResetPromptPending());
        // Back to the table's mode, since ExpectValues checks it after the drive is opened again.
        ASSERT_TRUE(drive->GetOperationModes()->SetAsString("Preset Velocity/Follower"));
        EXPECT_EQ(project.Links(kDriveType, instance).size(), 10u);
    }
    auto drive = NewDrive();
    drive->Attach(&project.device, instance);
    drive->Refresh();
    ExpectValues(*drive);
    // An instance above 0 shows that the child block is tied to a record of its own in the
    // project.
    for (ZRObject* child : drive->GetChildren())
        EXPECT_GT(child->GetInstance(), 0) << child->GetClass();
    EXPECT_EQ(project.Links(kDriveType, instance).size(), 10u) << "attaching again adds no links";

    ModalScript modals;
    modals.ExpectMessage("The Drive is Offline.", IDOK);
    drive->ResetDrive(true);
}

// Every writable stored property of the drive and of all its blocks, each moved off its initial
// value, comes back from the project.
TEST_F(FenwaDriveProject, EveryStoredPropertyOfEveryBlockComesBack) {
    int32_t instance = 0;
    DriveValues saved;
    size_t changed = 0;
    std::set<int32_t> blocks;
    {
        auto drive = NewDrive();
        drive->Create(&project.device);
        instance = drive->GetInstance();
        std::vector<ZRObject*> objects{drive.get()};
        // The list grows while it is walked, so it takes in children of children too. An index
        // stays good when push_back moves the elements, where an iterator would not.
        for (size_t i = 0; i < objects.size(); ++i)
            for (ZRObject* child : objects[i]->GetChildren())
                objects.push_back(child);
        for (ZRObject* object : objects)
            for (ZRAttribute* attribute : object->GetProperties()) {
                // Null entries, read-only properties and those with attribute number -1, which
                // stand for nothing stored, are passed over.
                if (!attribute || !attribute->IsWritable() || attribute->GetAttribute() == -1)
                    continue;
                const std::string before = attribute->GetInternalAsString();
                if (auto* choice = dynamic_cast<ZRIndexSelection*>(attribute)) {
                    // A choice flips between the values 0 and 1: 0 becomes 1 and anything else,
                    // say 3, becomes 0. With a single option there is nothing to flip to.
                    if (choice->GetOptions() && choice->GetOptions()->GetCount() > 1)
                        choice->SetValue(choice->GetValue() == 0 ? 1 : 0);
                } else if (!dynamic_cast<ZRStringAttribute*>(attribute)) {
                    // Texts (the assignment words among them) have their own rules.
                    char* end = nullptr;
                    // Only text that is a whole decimal number is changed: "12" becomes 13, while
                    // "2.5" stops at the dot and an empty text is skipped. If 13 is refused, as at
                    // the top of a range, 11 is tried instead.
                    const long value = std::strtol(before.c_str(), &end, 10);
                    if (!before.empty() && *end == '\0' &&
                        !attribute->SetInternalAsString(std::to_string(value + 1)))
                        attribute->SetInternalAsString(std::to_string(value - 1));
                }
                // A set may be refused or have no effect, so only a text that really differs
                // counts.
                if (attribute->GetInternalAsString() != before) {
                    ++changed;
                    // Classes are collected, so several blocks of one class count once.
                    blocks.insert(object->GetClass());
                }
            }
        // Taken after all the changes, since setting one property can alter another.
        saved = ValuesOf(*drive);
    }
    // The drive and the blocks with stored settings: motor, tuning, inputs, outputs, analog output,
    // encoder, scope, faults, service information and the three mode blocks.
    EXPECT_GE(blocks.size(), 10u);
    // Without these lower bounds the comparison below would also pass if nothing had been changed.
    EXPECT_GT(changed, 100u);
    auto drive = NewDrive();
    drive->Attach(&project.device, instance);
    EXPECT_TRUE(SameValues(saved, ValuesOf(*drive)));
}

TEST_F(FenwaDriveProject, ABrokenChildLinkIsReportedOnceAndRemoved) {
    int32_t instance = 0;
    int32_t operModeInstance = 0;
    {
        auto drive = NewDrive();
        drive->Create(&project.device);
        instance = drive->GetInstance();
        // Kept to show later that the drive found the same block again and did not make a new one.
        operModeInstance = drive->GetOperMode()->GetInstance();
    }
    // A preset linked at drive level is no block of the drive's: it is left alone.
    int32_t preset = 0;
    ASSERT_TRUE(project.db->Create(kPresetType, preset));
    // Links are made by id, not by instance, so the id of the new preset is looked up first.
    int32_t presetId = 0;
    ASSERT_TRUE(project.db->FindInstance(kPresetType, preset, presetId));
    ASSERT_TRUE(project.db->AddChild(kDriveType, instance, presetId));
    // No record was made for id 9999, so this link leads nowhere.
    ASSERT_TRUE(project.db->AddChild(kDriveType, instance, 9999));

    auto drive = NewDrive();
    {
        ModalScript modals;
        modals.ExpectMessage("Corrupted project database. Data may have been lost.", IDOK);
        drive->Attach(&project.device, instance);
    }
    EXPECT_EQ(drive->GetOperMode()->GetInstance(), operModeInstance);
    const ZRStorage::Ids links = project.Links(kDriveType, instance);
    EXPECT_EQ(std::count(links.begin(), links.end(), 9999u), 0);
    // Ten blocks, the preset and 9999 make 12 links before the attach; removing the broken one
    // leaves 11.
    EXPECT_EQ(links.size(), 11u);
}

TEST(FenwaDriveCopy, CopiesAnotherFenwaDriveAndNothingElse) {
    auto source = NewDrive();
    SetValues(*source);
    auto drive = NewDrive();
    drive->Copy(source.get(), true);
    EXPECT_EQ(drive->GetAttribute("Drive Address")->GetAsString(), "9");
    EXPECT_EQ(drive->GetAttribute("Speed Window")->GetAsString(), "33");
    EXPECT_EQ(drive->GetAttribute("Pr-0.02")->GetAsString(), "1002");
    EXPECT_EQ(drive->GetAcceleration()->GetInternalValue(), 300u) << "the copied ramp time couples";
    // The copy fills the target's own ten blocks and adds none.
    EXPECT_EQ(drive->GetChildren().size(), 10u);

    auto other = NewDrive();
    FenwaMotor motor;
    motor.Init();
    // A source of another class and the drive itself are both ignored as sources, so the drive
    // must still look like a fresh one.
    other->Copy(&motor, true);
    other->Copy(other.get(), true);
    auto fresh = NewDrive();
    // The loop indexes both lists by one counter, so unequal lengths must stop the test here.
    ASSERT_EQ(other->GetProperties().size(), fresh->GetProperties().size());
    for (size_t i = 0; i < fresh->GetProperties().size(); ++i)
        EXPECT_EQ(other->GetProperties()[i]->GetAsString(), fresh->GetProperties()[i]->GetAsString())
            << fresh->GetProperties()[i]->GetName();
}

} // namespace

} // namespace unit_FenwaDriveProjectTest
