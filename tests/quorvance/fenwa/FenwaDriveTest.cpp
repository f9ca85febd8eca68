// The Fenwa drive object on a simulated line: its parameters, the acceleration coupling, the
// current operating mode under the override input, the reset prompt, reset and save.
#include "tests/support/family/DriveLine.h"
#include "tests/support/family/FenwaTraits.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCompositeAttribute.h"
#include "kitbase/model/ZRIdleController.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "platform/core/Text.h"
#include "quorvance/fenwa/FenwaDevice.h"
#include "quorvance/fenwa/FenwaDigIn.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/fenwa/FenwaMotor.h"
#include "tests/support/ModalScript.h"

#include <algorithm>

namespace unit_FenwaDriveTest {

namespace {

using platform::core::IDNO;
using platform::core::IDOK;
using platform::core::IDYES;
using Strings = std::vector<std::string>;

// Both halves of the prompt test expect this same text, once answered No and once Yes.
constexpr const char* kPrompt = "The drive must be reset to make your change take effect. Reset drive now?";

// The two digital-input attributes are members here and the drive's block is given only their
// addresses. The drive is therefore declared after them and is also released first in TearDown(),
// so the block never points at a destroyed attribute.
class FenwaDriveLine : public DriveLineTest<FenwaTraits> {
protected:
    void SetUp() override {
        DriveLineTest::SetUp();
        drive = std::make_unique<FenwaDrive>();
        // The digital-input block's assignments: "Drive Enable" at character 3 of "Pr-0.05", the
        // override input at character 0 of "Pr-0.06".
        enableInput.SetName("Pr-0.05");
        // Each character of an assignment text is the number of an input, and 0 means none: "0004"
        // puts the function at character 3 on input 4, "3000" puts the one at character 0 on input
        // 3.
        enableInput.SetValue("0000");
        overrideInput.SetName("Pr-0.06");
        overrideInput.SetValue("0000");
        drive->GetDigIn()->AddProperty(&enableInput);
        drive->GetDigIn()->AddProperty(&overrideInput);
        drive->Init();
    }
    void TearDown() override {
        // The drive goes while the device it was attached to and the simulated line are still up;
        // the base class takes those down next.
        drive.reset();
        DriveLineTest::TearDown();
    }

    // Sent() returns the commands since its last call and empties the list. Calling it here drops
    // the traffic of attaching, so a test's next Sent() holds only what the test itself caused.
    void Attach() {
        drive->Attach(&device, 1);
        Sent();
    }
    ZRAttribute& Param(const char* name) {
        ZRAttribute* a = drive->GetAttribute(name);
        EXPECT_TRUE(a) << name;
        return *a;
    }
    // The input word of "IO Status" with the input's bit set (0: none).
    void SetInputOn(int input) {
        // Input n is bit n - 1 of a word of twelve hex digits: input 3 gives 1 << 2,
        // "000000000004". Input 0 is handled apart because a shift by -1 is undefined.
        sim.SetMonitor(1, 0x0F, input ? platform::core::Format("%012X", 1u << (input - 1)) : "000000000000");
        drive->GetIoStatus()->Refresh(false);
    }

    // Declared before the two attributes because members are initialised in declaration order and
    // both take it. With no device behind them, setting them puts nothing on the line, which the
    // exact Sent() lists in the reset test count on.
    ZRDevice* none = nullptr;
    ZRStringAttribute enableInput{none, 0, NoPadding, ' '};
    ZRStringAttribute overrideInput{none, 0, NoPadding, ' '};
    std::unique_ptr<FenwaDrive> drive;
};

TEST_F(FenwaDriveLine, ReadsAndWritesItsParametersAndComposites) {
    // The simulated drive holds parameters as hex text. They are set before Attach() so that the
    // attributes have something other than the starting values to show.
    sim.SetParameter(1, 0x00D, "0007");
    sim.SetParameter(1, 0x000, "0001");
    sim.SetParameter(1, 0x002, "1003");
    sim.SetFault(1, "E22");
    Attach();
    EXPECT_EQ(device.GetDrive(), drive.get());
    EXPECT_EQ(drive->GetName().GetAsString(), "Drive") << "an unnamed drive gets a name";
    // The made-up name is also written to the drive, not just kept in the object.
    EXPECT_EQ(sim.Parameter(1, 0x3B7), "Drive");
    drive->Refresh();
    EXPECT_EQ(Param("Drive Address").GetAsString(), "7");
    EXPECT_EQ(Param("Operation Modes (Main/Override)").GetAsString(), "Follower/None");
    EXPECT_EQ(Param("Control Mode").GetAsString(), "Follower/None");
    EXPECT_EQ(Param("Fault/Warning").GetAsString(), "Motor Overtemperature Fault");
    EXPECT_EQ(Param("Fault and Disable Braking").GetAsString(), "Free Stop and hold");
    EXPECT_EQ(Param("Power Input").GetAsString(), "DC");
    // No line of this test sets the bus voltage, so 313 rests on the values the simulated line
    // starts with.
    EXPECT_EQ(Param("Bus Voltage").GetAsString(), "313");

    EXPECT_TRUE(Param("Positive Internal").SetAsString("250"));
    // 250 is 0xFA, sent as four hex digits.
    EXPECT_EQ(sim.Parameter(1, 0x191), "00FA");
    // This field is the last character of the word: it goes from 3 to 0 while the leading 1, which
    // belongs to another field, stays. A write that built the word from this field alone would
    // lose that 1.
    EXPECT_TRUE(Param("Fault and Disable Braking").SetAsString("Brake and hold"));
    EXPECT_EQ(sim.Parameter(1, 0x002), "1000") << "only the field's character changes";
    EXPECT_TRUE(Param("Displayed Units").SetAsString("User"));
    EXPECT_EQ(sim.Parameter(1, 0x3C0), "0002");

    // A code without a text of its own must replace the earlier fault text, not leave it standing.
    // Refreshing the statuses is enough to bring it in.
    sim.SetFault(1, "E99");
    drive->GetStatuses()->Refresh(false);
    EXPECT_EQ(Param("Fault/Warning").GetAsString(), "Unexpected Value");
    {
        // The script has to exist before Validate() runs, since Validate() shows the message
        // itself and then returns false.
        ModalScript modals;
        modals.ExpectMessage("Drive Address: Value cannot be more than 255", IDOK);
        EXPECT_FALSE(Param("Drive Address").Validate("256"));
    }
    EXPECT_EQ(drive->GetChild(fenwa::kMotorType), static_cast<ZRObject*>(drive->GetMotor()));
    EXPECT_EQ(drive->GetChild(-161), nullptr) << "the monitor is no child";
}

// Rate and ramp time are tied by rate = 600000 / time in all the figures below: 3000 gives 200,
// 4000 gives 150, and 7000 gives 85.7, cut to 85. The steps build on each other, so their order
// matters.
TEST_F(FenwaDriveLine, CouplesRampTimesAndAccelerationsBothWays) {
    Attach();
    ZRBoolAttribute& limits = *drive->GetAccelerationLimits();
    ZRUlongAttribute& up = *drive->GetAccelerationTime();
    ZRUlongAttribute& down = *drive->GetDecelerationTime();
    auto shown = [&] {
        return !drive->GetAcceleration()->IsHidden() && !drive->GetDeceleration()->IsHidden() &&
               !Param("S-Curve Time").IsHidden();
    };
    // The sequence starts from limits switched off, and without that start the later figures mean
    // nothing, hence the fatal checks.
    ASSERT_FALSE(limits.GetValue());
    ASSERT_FALSE(shown());

    // Switched on: the last ramp times come back (4000 each on a fresh drive) and go to the drive.
    EXPECT_TRUE(limits.SetAsString("Active"));
    EXPECT_TRUE(shown());
    // 0x0FA0 is 4000. Parameter 0x0CA holds the acceleration time and 0x0CB the deceleration time.
    EXPECT_EQ(sim.Parameter(1, 0x0CA), "0FA0");
    EXPECT_EQ(sim.Parameter(1, 0x0CB), "0FA0");

    // A ramp time gives its rate (truncated) and is kept as the last one.
    EXPECT_TRUE(up.SetAsString("3000"));
    EXPECT_EQ(drive->GetAcceleration()->GetInternalValue(), 200u);
    // Only the acceleration time was changed; the other side still has its 4000, so 600000 / 4000
    // = 150.
    EXPECT_EQ(drive->GetDeceleration()->GetInternalValue(), 150u);
    EXPECT_TRUE(down.SetAsString("7000"));
    EXPECT_EQ(drive->GetDeceleration()->GetInternalValue(), 85u);

    // A rate gives its ramp time, written to the drive.
    EXPECT_TRUE(drive->GetAcceleration()->SetInternalValue(300));
    // The same relation turned round: 600000 / 300 = 2000, which is 0x07D0 on the drive.
    EXPECT_EQ(up.GetInternalValue(), 2000u);
    EXPECT_EQ(sim.Parameter(1, 0x0CA), "07D0");

    // Switched off: both ramp times 0 on the drive, the rates hidden; on again restores them.
    EXPECT_TRUE(limits.SetAsString("Inactive"));
    EXPECT_FALSE(shown());
    EXPECT_EQ(sim.Parameter(1, 0x0CA), "0000");
    EXPECT_EQ(sim.Parameter(1, 0x0CB), "0000");
    EXPECT_TRUE(limits.SetAsString("Active"));
    // The 2000 came from a rate and the 7000 was entered as a time, so both ways of setting a ramp
    // time update the remembered one. The zeros written at switch-off must not, or there would be
    // nothing to restore.
    EXPECT_EQ(up.GetInternalValue(), 2000u);
    EXPECT_EQ(down.GetInternalValue(), 7000u);

    // Both ramp times 0 from outside switch the limits off.
    EXPECT_TRUE(up.SetAsString("0"));
    EXPECT_TRUE(limits.GetValue()) << "the other ramp time still limits";
    // A ramp time of 0 has no rate, as the division would be by zero, so the 300 from before
    // stays.
    EXPECT_EQ(drive->GetAcceleration()->GetInternalValue(), 300u) << "a ramp time of 0 leaves its rate";
    EXPECT_TRUE(down.SetAsString("0"));
    EXPECT_FALSE(limits.GetValue());
    EXPECT_FALSE(shown());
}

TEST_F(FenwaDriveLine, TheOverrideInputPicksTheCurrentOperatingMode) {
    Attach();
    // The override mode counts only while the input named at character 0 of the assignment is on.
    // With "0008" and "3000", input 3 gives Follower, while no input or input 2 gives Preset
    // Velocity. "0000" and an empty text name no input, so the main mode holds whatever is on.
    const struct {
        const char* mode; // operation mode parameter
        const char* assignment;
        int inputOn;
        const char* expected;
    } cases[] = {
        {"0008", "3000", 3, "Follower"},
        {"0008", "3000", 0, "Preset Velocity"},
        {"0008", "3000", 2, "Preset Velocity"},
        {"0008", "0000", 1, "Preset Velocity"},
        {"0006", "1000", 1, "Analog Velocity Input"},
        {"0006", "1000", 0, "Analog Current Input"},
        {"0001", "1000", 0, "Follower"},
        // "None" is no operating mode: the last one stays.
        {"0002", "1000", 1, "Follower"},
        {"000B", "", 1, "Dual Current Control"},
    };
    // One drive runs through all rows, so a row can depend on the one before: the "None" row
    // expects Follower only because the previous row left it there.
    for (const auto& c : cases) {
        overrideInput.SetValue(c.assignment);
        SetInputOn(c.inputOn);
        sim.SetParameter(1, 0x000, c.mode);
        // The assignment, the input word and the mode parameter are all in place before this
        // refresh, so the mode is picked from one consistent set.
        drive->GetStatuses()->Refresh(false);
        EXPECT_EQ(drive->GetCurrentOperatingMode()->GetAsString(), c.expected)
            << c.mode << " " << c.assignment << " " << c.inputOn;
    }
    // These two see the mode left by the last row, Dual Current Control. A different last row
    // could change the name under which the lamp is found.
    EXPECT_EQ(drive->GetAttribute("In Speed Window"), nullptr);
    EXPECT_NE(drive->GetAttribute("In Position"), nullptr) << "named after the operating mode";
}

TEST_F(FenwaDriveLine, AsksForAResetOncePerBatchOfDualCurrentChanges) {
    Attach();
    ZRAttribute& modes = Param("Operation Modes (Main/Override)");
    ZRIdleController* idle = ZRIdleController::Instance();

    EXPECT_TRUE(modes.SetAsString("Follower/None"));
    EXPECT_FALSE(drive->IsResetPromptPending());
    // Going into Dual Current Control and out again makes two changes before the program is idle,
    // and they must leave one prompt waiting, not two. The earlier choice of Follower leaves none.
    EXPECT_TRUE(modes.SetAsString("Dual Current Control/None"));
    EXPECT_TRUE(modes.SetAsString("Analog Velocity Input/None"));
    EXPECT_TRUE(drive->IsResetPromptPending());
    {
        ModalScript modals;
        modals.ExpectMessage(kPrompt, IDNO);
        idle->DoIdle();
        // Only one message is scripted, so this second idle round shows that answering No clears
        // the request and does not merely put it off.
        idle->DoIdle();
    }
    EXPECT_FALSE(drive->IsResetPromptPending());
    const Strings before = Sent();
    EXPECT_EQ(std::count(before.begin(), before.end(), "HWR"), 0);

    // Yes resets without asking again: stored parameters, "HWR".
    drive->RequestResetPrompt();
    {
        ModalScript modals;
        modals.ExpectMessage(kPrompt, IDYES);
        idle->DoIdle();
    }
    const Strings sent = Sent();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "STR00D00000001"), sent.end());
    EXPECT_NE(std::find(sent.begin(), sent.end(), "HWR"), sent.end());
    // The count covers the whole test: the round answered No stored nothing, the one answered Yes
    // stored once.
    EXPECT_EQ(sim.Stores(1), 1);
}

TEST_F(FenwaDriveLine, ResetIsRefusedWhileTheEnableInputIsOn) {
    Attach();
    // Character 3 is 4, so the enable input is input 4, which is bit 3 of the word: 0x8. The word
    // 0x4 further down is input 3 alone and does not block the reset.
    enableInput.SetValue("0004");
    sim.SetMonitor(1, 0x0F, "000000000008");
    {
        ModalScript modals;
        modals.ExpectMessage("Can't reset drive while Enable input active ", IDOK);
        drive->ResetDrive(true);
    }
    // The input word is asked for at the time of the reset, so the decision does not rest on an
    // older reading.
    EXPECT_EQ(Sent(), Strings{"MDM0F"}) << "nothing stored, no reset";

    sim.SetMonitor(1, 0x0F, "000000000004");
    {
        ModalScript modals;
        modals.ExpectMessage("Are you sure you want to RESET the Drive?", IDNO);
        // With the enable input off the reset gets as far as its question; the argument true asks
        // it, false goes ahead without.
        drive->ResetDrive(true);
    }
    EXPECT_EQ(Sent(), Strings{"MDM0F"});

    // A short assignment text has no input at character 3.
    enableInput.SetValue("04");
    sim.SetMonitor(1, 0x0F, "FFFFFFFFFFFF");
    drive->ResetDrive(false);
    const Strings sent = Sent();
    ASSERT_GE(sent.size(), 3u);
    // No MDM0F comes first this time: without an assigned enable input the word is not asked for,
    // so it does not matter that all its bits are set.
    EXPECT_EQ(sent[0], "SET00D");
    EXPECT_EQ(sent[1], "STR00D00000001");
    EXPECT_NE(std::find(sent.begin(), sent.end(), "HWR"), sent.end());
}

// After the reset the motor block re-reads its five key values, not the whole block.
TEST_F(FenwaDriveLine, AResetReReadsTheFiveMotorValues) {
    Attach();
    enableInput.SetValue("0000");
    Sent();
    drive->ResetDrive(false);
    const Strings sent = Sent();
    const auto reset = std::find(sent.begin(), sent.end(), "HWR");
    // Fatal, because the next line steps one past the found command, which would be out of range
    // if "HWR" were missing.
    ASSERT_NE(reset, sent.end());
    const Strings after(reset + 1, sent.end());
    EXPECT_EQ(after.size(), 5u) << testing::PrintToString(after);
}

TEST_F(FenwaDriveLine, SaveParametersSendsTheStoreCommandAndReadsSoftEnable) {
    Attach();
    drive->SaveParameters();
    // The whole exchange is compared, in order. The bare "STR" appears twice, yet the drive counts
    // one store.
    EXPECT_EQ(Sent(), (Strings{"SET00D", "STR00D00000001", "STR", "STR"}));
    EXPECT_EQ(sim.Stores(1), 1);

    EXPECT_FALSE(device.IsEnabled());
    // The new state has to agree in three places: the simulated drive, the device and the drive's
    // own soft-enable attribute.
    device.ToggleEnabled();
    EXPECT_TRUE(sim.Enabled(1));
    EXPECT_TRUE(device.IsEnabled());
    EXPECT_TRUE(drive->GetSoftEnabled()->GetValue());
}

} // namespace

} // namespace unit_FenwaDriveTest
