// The Zelna drive object: the acceleration group and its ramp times, the current operating mode
// under the override input, the reset prompt, and what a reset refuses.
#include "ZelnaMotorValues.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCompositeAttribute.h"
#include "kitbase/model/ZRFloatAttribute.h"
#include "kitbase/model/ZRIdleController.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/ui/ZRPropertyGroup.h"
#include "quorvance/shell/ZRMonitor.h"
#include "quorvance/zelna/ZelnaDigIn.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "quorvance/zelna/ZelnaIds.h"
#include "quorvance/zelna/ZelnaNodeMgr.h"
#include "tests/support/ModalScript.h"
#include "tests/support/model/FakeStorage.h"
#include "tests/support/model/TestDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace unit_ZelnaDriveTest {

namespace {

using namespace zelna;
using platform::core::IDNO;
using platform::core::IDOK;

// Compared with the message the drive raises, so the wording here and in the drive must change
// together.
constexpr const char* kPrompt = "The drive must be reset to make your change take effect. Reset drive now?";
// The largest signed 32-bit number, used as the drive's value for "no limit". It fits int32_t, so
// the casts to and from the stored longs lose nothing.
constexpr uint32_t kNoLimit = 2147483647;

class ZelnaDriveModel : public ::testing::Test {
protected:
    void SetUp() override {
        drive = std::make_unique<ZelnaDrive>();
        drive->Init();
        motor = std::make_unique<ZelnaMotorValues>(*drive);
        // A rotary motor with a maximum speed of 5000 rpm is the basis of the ramp times expected
        // in most tests.
        motor->Set("Rotary", 5000);
    }
    void TearDown() override {
        // The drive goes before the motor values. Left to the members' own order, the motor
        // values, declared last, would be destroyed first.
        drive.reset();
        motor.reset();
    }
    // Every stored value of an object and its children as the object holds it, so that attaching on
    // line reads what is there.
    void Seed(ZRObject& object, int32_t instance) {
        std::vector<ZRAttribute*> all{&object.GetName()};
        for (ZRObject::AttributeList* list :
             {&object.GetProperties(), &object.GetStatus(), &object.GetMiscAttributes()})
            all.insert(all.end(), list->begin(), list->end());
        for (ZRAttribute* a : all) {
            const int32_t id = a->GetAttribute();
            // An attribute with id -1 has no place in the storage, so there is nothing to seed for
            // it.
            if (id == -1)
                continue;
            // Children use the same instance number as their parent and are told apart by class.
            // Emplace leaves an entry that already exists as it is.
            const FakeStorage::Key key{object.GetClass(), instance, id};
            const std::string text = a->GetInternalAsString();
            // The value goes into a map for each type because the type an attribute will ask for
            // is not known here. A text that does not start with a number becomes 0 as a long and
            // as a float.
            storage.strings.emplace(key, text);
            storage.longs.emplace(key, static_cast<int32_t>(std::strtoll(text.c_str(), nullptr, 10)));
            storage.floats.emplace(key, std::strtof(text.c_str(), nullptr));
            storage.bools.emplace(key, false);
        }
        for (ZRObject* child : object.GetChildren())
            Seed(*child, instance);
    }
    // On line over an in-memory storage.
    void GoOnLine() {
        // Seeding has to come before Attach, which reads the storage. The monitor is seeded by a
        // call of its own, under instance -1 instead of 1.
        Seed(*drive, 1);
        Seed(*drive->GetMonitor(), -1);
        device.SetOffLine(false);
        drive->Attach(&device, 1);
    }
    ZRAttribute& Param(const char* name) {
        ZRAttribute* a = drive->GetAttribute(name);
        EXPECT_NE(a, nullptr) << name;
        return *a;
    }
    // Reads what the drive object stored as instance 1. The index operator adds a missing key with
    // 0, so an id that was never seeded reads as 0.
    int32_t Stored(int32_t id) { return storage.longs[{kDriveType, 1, id}]; }
    // The mirrors, both ramp times and "S-Curve Time" are shown together or hidden together.
    bool AccelerationsShown() {
        // Both flags start true and each attribute clears one of them. If some are hidden and some
        // shown, both end up false, which fails the check below and returns false.
        bool all = true;
        bool none = true;
        for (ZRAttribute* a :
             {static_cast<ZRAttribute*>(drive->GetAccelerationMirror()),
              static_cast<ZRAttribute*>(drive->GetDecelerationMirror()),
              static_cast<ZRAttribute*>(drive->GetAccelerationTime()),
              static_cast<ZRAttribute*>(drive->GetDecelerationTime()), &Param("S-Curve Time")}) {
            all = all && !a->IsHidden();
            none = none && a->IsHidden();
        }
        EXPECT_TRUE(all || none) << "shown and hidden mixed";
        return all;
    }

    // The storage is declared before the device that receives its address, and both come before
    // the drive, so they are still there while the drive is destroyed.
    FakeStorage storage;
    TestDevice device{&storage, true};
    std::unique_ptr<ZelnaDrive> drive;
    std::unique_ptr<ZelnaMotorValues> motor;
};

TEST_F(ZelnaDriveModel, AFreshDriveRampsToMaximumSpeedIn200Ms) {
    EXPECT_EQ(drive->GetAccelerationLimits()->GetAsString(), "Active");
    for (ZRUlongAttribute* a : {drive->GetAcceleration(), drive->GetDeceleration(),
                                drive->GetAccelerationMirror(), drive->GetDecelerationMirror()})
        EXPECT_EQ(a->GetInternalValue(), 41667u);
    EXPECT_EQ(drive->GetAccelerationTime()->GetInternalValue(), 200u);
    EXPECT_EQ(drive->GetDecelerationTime()->GetInternalValue(), 200u);
    EXPECT_TRUE(AccelerationsShown());
    // Both ways of getting the time must agree: the attribute that is shown and the direct
    // calculation.
    EXPECT_EQ(drive->GetTimeToMaxSpeed(41667), 200);
}

TEST_F(ZelnaDriveModel, RampTimesFollowTheMotorTheUnitsAndGuardTheirDivisions) {
    // The rotary rows fit rpm * 100000 / 60 / acceleration, rounded to whole milliseconds: 5000 at
    // 41667 gives 200, and 3000 at 20000 gives 250. The linear rows use metres per second and
    // ignore rpm: 2 m/s at 1000 gives 2000.
    const struct {
        const char* motor;
        double rpm, metersPerSecond;
        const char* units;
        double acceleration;
        double toMax;
        unsigned long speed;
        double toSpeed;
    } cases[] = {
        {"Rotary", 5000, 1, "Metric", 41667, 200, 1000, 40},
        {"Rotary", 5000, 1, "English", 20000, 417, 3000, 250},
        {"Linear", 0, 2, "Metric", 1000, 2000, 500, 500},
        {"Induction", 0, 0, "Metric", 1000, 100, 0, 1},
        // User units: the acceleration scale (3) divides as well.
        {"Rotary", 6000, 1, "User", 1000, 3333, 100, 56},
        // Nothing to divide by: no time.
        {"Rotary", 0, 1, "Metric", 1000, 0, 100, 167},
        {"Rotary", 5000, 1, "Metric", 0, 0, 1000, 0},
        {"Linear", 5000, 2, "Metric", 1000, 2000, 0, 0},
    };
    // The scale is set for all rows, but only the one in user units is divided by it: 6000 rpm at
    // 1000 would take 10000 ms, and a third of that is 3333. The metric and English results stay
    // the same.
    drive->GetAccelerationScaleAttribute()->SetValue(3.0f);
    for (const auto& c : cases) {
        motor->Set(c.motor, c.rpm, c.metersPerSecond);
        ASSERT_TRUE(drive->GetDisplayedUnits()->SetAsString(c.units));
        EXPECT_EQ(drive->GetTimeToMaxSpeed(c.acceleration), c.toMax) << c.motor << " " << c.units;
        EXPECT_EQ(drive->GetTimeToSpeed(c.acceleration, c.speed), c.toSpeed) << c.motor << " " << c.units;
    }
}

TEST_F(ZelnaDriveModel, InactiveLimitsWriteNoLimitAndReadingItBackSwitchesThemOff) {
    // The drive must be on line, because this test checks what reaches the storage and what is
    // read back from it.
    GoOnLine();
    ASSERT_TRUE(drive->GetAccelerationLimits()->SetAsString("Inactive"));
    EXPECT_EQ(static_cast<uint32_t>(Stored(attr::kAcceleration)), kNoLimit);
    EXPECT_EQ(static_cast<uint32_t>(Stored(attr::kDeceleration)), kNoLimit);
    EXPECT_EQ(drive->GetAccelerationTime()->GetInternalValue(), 0u);
    EXPECT_EQ(drive->GetDecelerationTime()->GetInternalValue(), 0u);
    EXPECT_FALSE(AccelerationsShown());

    // Active again: the mirrors' values go to the drive.
    ASSERT_TRUE(drive->GetAccelerationLimits()->SetAsString("Active"));
    // The mirrors kept 41667 while the limits were off, which is how the old value can return
    // after the drive held "no limit".
    EXPECT_EQ(Stored(attr::kAcceleration), 41667);
    EXPECT_EQ(drive->GetAccelerationTime()->GetInternalValue(), 200u);
    EXPECT_TRUE(AccelerationsShown());

    // The drive's values read back: both without limit switch the limits off ...
    storage.longs[{kDriveType, 1, attr::kAcceleration}] = static_cast<int32_t>(kNoLimit);
    storage.longs[{kDriveType, 1, attr::kDeceleration}] = static_cast<int32_t>(kNoLimit);
    // The storage was changed behind the drive's back, as if the drive itself now held other
    // values. Only the acceleration is refreshed explicitly, yet the outcome depends on the
    // deceleration too, since one limited value is enough to keep the limits active.
    drive->GetAcceleration()->Refresh(true);
    EXPECT_EQ(drive->GetAccelerationLimits()->GetAsString(), "Inactive");
    EXPECT_FALSE(AccelerationsShown());

    // ... and a limited one switches them on, the mirror and its ramp time following.
    storage.longs[{kDriveType, 1, attr::kAcceleration}] = 20000;
    drive->GetAcceleration()->Refresh(true);
    EXPECT_EQ(drive->GetAccelerationLimits()->GetAsString(), "Active");
    EXPECT_TRUE(AccelerationsShown());
    EXPECT_EQ(drive->GetAccelerationMirror()->GetInternalValue(), 20000u);
    // 5000 rpm at 20000 takes 416.67 ms, rounded to 417.
    EXPECT_EQ(drive->GetAccelerationTime()->GetInternalValue(), 417u);
    EXPECT_EQ(drive->GetDecelerationMirror()->GetInternalValue(), kNoLimit);
    EXPECT_EQ(drive->GetDecelerationTime()->GetInternalValue(), 0u) << "no limit takes no time";

    // A mirror edited while limited reaches the drive value with its ramp time.
    ASSERT_TRUE(drive->GetDecelerationMirror()->SetInternalAsString("83334"));
    EXPECT_EQ(Stored(attr::kDeceleration), 83334);
    EXPECT_EQ(drive->GetDecelerationTime()->GetInternalValue(), 100u);
}

// The drive node's "Acceleration Limits" group shows the values in the display units, never the
// drive's raw 202 and 203 (41667, or 2147483647 without a limit).
TEST_F(ZelnaDriveModel, TheAccelerationGroupShowsTheDisplayValues) {
    ZelnaNodeMgr node(drive.get(), nullptr, nullptr);
    node.Initialize();
    // The member is reachable only from a derived class. Naming it through Open gives a member
    // pointer that works on a plain ZelnaNodeMgr, so the node under test need not be an Open
    // itself.
    struct Open : ZelnaNodeMgr {
        static ZRPropertyGroup& Properties(ZelnaNodeMgr& n) { return n.*(&Open::m_Properties); }
    };
    ZRPropertyGroup* group = nullptr;
    for (ZRPropertyGroup* g : Open::Properties(node).GetGroups())
        if (g->GetName() == "Acceleration Limits")
            group = g;
    ASSERT_NE(group, nullptr);
    const std::vector<ZRAttribute*> expected{drive->GetAccelerationLimits(), drive->GetAccelerationMirror(),
                                             drive->GetAccelerationTime(),   drive->GetDecelerationMirror(),
                                             drive->GetDecelerationTime(),   &Param("S-Curve Time")};
    // Compares pointers in order, so the group must hold these very attributes in this sequence.
    EXPECT_EQ(group->GetProperties(), expected);
    // The mirror holds 41667 internally, so a text different from that shows it has been converted
    // to the display units.
    EXPECT_NE(drive->GetAccelerationMirror()->GetAsString(), "41667");
    EXPECT_FALSE(drive->GetAccelerationMirror()->GetUnits().empty());
}

TEST_F(ZelnaDriveModel, OverrideInputSwitchesTheCurrentOperatingMode) {
    // Input n is bit n - 1 of the status word. Input 3 is on with 4 but off with 3, which sets
    // only inputs 1 and 2; input 10 is on with 512 and off with 511. With 0, B, C or an empty text
    // there is no override input, so even 4095, with twelve bits set, changes nothing.
    const struct {
        const char* assignment; // "AllocInputSignal02": its first character is the override input
        const char* ioStatus;   // a decimal word
        const char* shown;
    } cases[] = {
        {"3765", "4", "Follower"},           {"3765", "3", "Preset Velocity"},
        {"2765", "10", "Follower"},          {"A765", "512", "Follower"},         // input 10
        {"A765", "511", "Preset Velocity"},  {"B765", "4095", "Preset Velocity"}, // always on: no input
        {"0765", "4095", "Preset Velocity"}, {"", "4095", "Preset Velocity"},
        {"C", "4095", "Preset Velocity"},
    };
    // This gives the pair of modes checked on the next line. The mode before the slash applies
    // while the override input is off, the one after it while the input is on.
    drive->GetStatuses()->SetValue("PF00000RDY0");
    ASSERT_EQ(Param("Control Mode").GetAsString(), "Preset Velocity/Follower");
    ZRAttribute* assignment = drive->GetDigIn()->GetOverrideAssignment();
    // The inputs block and the drive share one attribute, so an assignment made through the block
    // is at once the drive's own.
    ASSERT_EQ(assignment, drive->GetOverrideInputLink());
    for (const auto& c : cases) {
        // Clearing the word first keeps the previous row's inputs from acting on the new
        // assignment, and makes the status set below a real change even where two rows both use
        // 4095.
        drive->GetIoStatus()->SetValue("0");
        {
            // The inputs' manager reports a text that is not four characters.
            ModalScript modals;
            if (std::string(c.assignment).size() != 4)
                modals.ExpectMessage("invalid assignment", IDOK);
            // The text is accepted even when the message appears, so the drive has to cope with an
            // assignment that is empty or too short.
            ASSERT_TRUE(assignment->SetAsString(c.assignment));
        }
        drive->GetIoStatus()->SetValue(c.ioStatus);
        EXPECT_EQ(drive->GetCurrentOperatingMode()->GetAsString(), c.shown)
            << c.assignment << " " << c.ioStatus;
    }
    // The last row left "C", which names no input and so gives 0.
    EXPECT_EQ(drive->GetOverrideInput(), 0);
    ASSERT_TRUE(assignment->SetAsString("A000"));
    EXPECT_EQ(drive->GetOverrideInput(), 10);
}

TEST_F(ZelnaDriveModel, AsksForAResetOncePerChangeOfModeOrAuxiliaryFunctions) {
    // The prompt is not shown when a value changes. It waits until the idle controller runs, which
    // the test does by hand.
    ZRIdleController* idle = ZRIdleController::Instance();
    ZRAttribute& modes = Param("Operation Modes (Main/Override)");
    // Off line nothing asks.
    ASSERT_TRUE(modes.SetAsString("Preset Velocity/None"));
    EXPECT_FALSE(drive->IsResetPromptPending());

    GoOnLine();
    // Two changes before the next idle run must lead to one prompt between them.
    ASSERT_TRUE(modes.SetAsString("Follower/None"));
    ASSERT_TRUE(modes.SetAsString("Preset Velocity/None"));
    EXPECT_TRUE(drive->IsResetPromptPending());
    {
        ModalScript modals;
        modals.ExpectMessage(kPrompt, IDNO);
        idle->DoIdle();
        // The second run must find nothing left to ask, since the script expects a single message.
        idle->DoIdle();
    }
    EXPECT_FALSE(drive->IsResetPromptPending());
    ASSERT_TRUE(modes.SetAsString("Preset Velocity/None"));
    EXPECT_FALSE(drive->IsResetPromptPending()) << "the same text again";

    ASSERT_TRUE(Param("Emergency Stop Input").SetAsString("Disable"));
    EXPECT_TRUE(drive->IsResetPromptPending()) << "every write of the auxiliary functions";
    {
        ModalScript modals;
        modals.ExpectMessage(kPrompt, IDNO);
        idle->DoIdle();
    }
}

TEST_F(ZelnaDriveModel, ResetIsRefusedOffLineAndWhileTheDriveIsEnabled) {
    {
        ModalScript modals;
        modals.ExpectMessage("The Drive is Offline.", IDOK);
        drive->ResetDrive(true);
    }
    GoOnLine();
    // Counting from 0, character 4 is the enable state, which is 1 here. The soft enable tested
    // further down is the last character.
    storage.strings[{kDriveType, 1, 0x10000}] = " P00100RDY0";
    // Going on line has already read from the storage. Clearing the counts leaves only the calls
    // made by the reset attempts.
    storage.ResetCalls();
    {
        ModalScript modals;
        modals.ExpectMessage("Can't reset drive while drive Enable active ", IDOK);
        drive->ResetDrive(true);
    }
    // If the total equals the number of string reads, no other kind of call took place, and in
    // particular no write.
    EXPECT_EQ(storage.Calls(), storage.Calls("ReadString")) << "only the statuses are read";

    storage.strings[{kDriveType, 1, 0x10000}] = " P00000RDY1"; // soft enabled is not enabled
    {
        ModalScript modals;
        modals.ExpectMessage("Are you sure you want to RESET the Drive?", IDNO);
        drive->ResetDrive(true);
    }
    // The counts run on from the first attempt. Answering No to the question must leave the
    // storage unwritten as well.
    EXPECT_EQ(storage.Calls(), storage.Calls("ReadString"));
}

} // namespace

} // namespace unit_ZelnaDriveTest
