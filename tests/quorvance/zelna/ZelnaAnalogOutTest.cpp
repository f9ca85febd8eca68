// The Zelna analog outputs: a Scale takes the scale of its output's signal, and its units (the
// drive's units object of the output) follow the signal, the labels and the motor. The analog
// input's Velocity Scale starts where a Fenwa drive's does.
#include "quorvance/zelna/ZelnaAnalogOut.h"
#include "kitbase/model/ZRChannelScale.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRUnits.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/ZRGridRow.h"
#include "quorvance/fenwa/FenwaAnalog.h"
#include "quorvance/fenwa/FenwaChannelRow.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaOperMode.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRMasterRowFactory.h"
#include "quorvance/zelna/ZelnaAnalog.h"
#include "quorvance/zelna/ZelnaChannelRow.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "quorvance/zelna/ZelnaOperMode.h"
#include "tests/support/ModalScript.h"
#include "tests/support/model/ReasonRecorder.h"

#include "support/ui/UiTestApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace unit_ZelnaAnalogOutTest {

namespace {

using platform::core::IDOK;

// Each test starts from a newly initialised drive that is attached to no device, so the signals
// and scales have their starting values. The output block belongs to the drive and is only
// borrowed here.
class ZelnaAnalogOutputs : public ::testing::Test {
protected:
    void SetUp() override {
        drive = std::make_unique<ZelnaDrive>();
        drive->Init();
        out = drive->GetAnalogOut();
    }
    // Read from the drive at each call, so the expected text follows a label changed during a
    // test.
    std::string VelocityUnits() const { return drive->GetModels(stx::Model::Velocity).units->GetUnits(); }

    std::unique_ptr<ZelnaDrive> drive;
    ZelnaAnalogOut* out = nullptr;
};

TEST_F(ZelnaAnalogOutputs, TheInputsVelocityScaleStartsAt500InTheDrivesAnalogVelocityUnits) {
    auto* zelna =
        dynamic_cast<ZRLongAttribute*>(drive->GetOperMode()->GetAnalog()->GetAttribute("Velocity Scale"));
    ASSERT_NE(zelna, nullptr);
    // The scale object must be the drive's own, not an equal copy, so that a change to it reaches
    // this attribute.
    EXPECT_EQ(zelna->GetScaleObject(), drive->GetModels(stx::Model::AnalogVelocity).scale);
    EXPECT_EQ(zelna->GetAsString(), "500.0");
    FenwaDrive fenwa;
    fenwa.Init();
    // Compares the stored numbers, because equal display texts could hide different scales in the
    // two families.
    EXPECT_EQ(zelna->GetInternalValue(),
              fenwa.GetOperMode()->GetAnalog()->GetVelocityScale()->GetInternalValue());
}

TEST_F(ZelnaAnalogOutputs, AScaleFollowsItsSignal) {
    // From the start: output 1 carries "Velocity Feedback", output 2 "Velocity Command".
    ASSERT_FALSE(VelocityUnits().empty());
    for (int n : {1, 2}) {
        EXPECT_EQ(out->GetScale(n)->GetScaleObject(), drive->GetModels(stx::Model::Velocity).scale);
        EXPECT_EQ(out->GetScale(n)->GetUnits(), VelocityUnits() + "/Volt");
    }
    struct Case {
        uint32_t signal;
        double factor; // 0: no scale
        const char* units;
    };
    // One signal with a large factor, one without a scale and one with a small factor, so each
    // step has to replace what the signal before it left behind.
    const Case cases[] = {{3, 1000, "Amps/Volt"}, {11, 0, "Volts/Volt"}, {13, 10, "mVolts/Volt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        // A new recorder in each round, so the units change counted below comes from this round's
        // signal.
        ReasonRecorder scale(*out->GetScale(1));
        ASSERT_TRUE(out->GetSignal(1)->SetValue(c.signal));
        EXPECT_GE(scale.Count(ZRUpdate::UnitsChanged), 1);
        EXPECT_EQ(out->GetScale(1)->GetUnits(), c.units);
        ZRScale* taken = out->GetScale(1)->GetScaleObject();
        double factor = 0;
        // A missing scale object and one that gives no factor both count as 0, which is how the
        // table marks a signal without scale.
        EXPECT_EQ(taken && taken->GetScaleFactor(factor) ? factor : 0, c.factor);
    }
    EXPECT_EQ(out->GetScale(2)->GetUnits(), VelocityUnits() + "/Volt") << "the other output is its own";
}

TEST_F(ZelnaAnalogOutputs, ALabelChangeRedisplaysTheScaleOfAVelocitySignal) {
    ReasonRecorder first(*out->GetScale(1));
    // Output 2 leaves the velocity signals, so the new label may show in output 1's units but not
    // in its own.
    ASSERT_TRUE(out->GetSignal(2)->SetValue(11));
    ReasonRecorder second(*out->GetScale(2));
    ASSERT_TRUE(drive->GetVelocityLabel()->SetValue("mm/s"));
    EXPECT_GE(first.Count(ZRUpdate::UnitsChanged), 1);
    EXPECT_EQ(out->GetScale(1)->GetUnits(), VelocityUnits() + "/Volt");
    EXPECT_EQ(out->GetScale(2)->GetUnits(), "Volts/Volt");
}

TEST_F(ZelnaAnalogOutputs, AScaleTakesOneTo99999) {
    ZRUlongAttribute* scale = out->GetScale(1);
    // A signal without scale: the shown value is the drive value.
    ASSERT_TRUE(out->GetSignal(1)->SetValue(11));
    EXPECT_TRUE(scale->Validate("99999"));
    EXPECT_TRUE(scale->Validate("1"));
    // The nearest whole numbers outside the range, each refused with a message that has to be
    // answered.
    for (const char* refused : {"100000", "0"}) {
        ModalScript modals;
        modals.ExpectMessage("", IDOK);
        EXPECT_FALSE(scale->Validate(refused)) << refused;
    }
    // Validate only checks the text: even the accepted entries leave the stored value at its
    // starting 500.
    EXPECT_EQ(scale->GetInternalValue(), 500u);
}

TEST_F(ZelnaAnalogOutputs, ASignalRowNamesTheSignalOfTheOutputsList) {
    TestApp();
    // The factory picks the row class from the attribute, so the test sees the row the program
    // would show.
    std::unique_ptr<ZRGridRow> row =
        ZRMasterRowFactory::CreateRow(ZRFamilyRegistry::Instance(), out->GetSignal(2), false);
    auto* channel = dynamic_cast<ZelnaChannelRow*>(row.get());
    ASSERT_NE(channel, nullptr);
    // The two families have separate channel rows, and this one must not be a Fenwa row by
    // inheritance either.
    EXPECT_EQ(dynamic_cast<FenwaChannelRow*>(row.get()), nullptr);
    EXPECT_EQ(channel->OptionText(), "Velocity Command");
    // The outputs offer no digital signal.
    ASSERT_TRUE(out->GetSignal(2)->SetValue(15));
    EXPECT_EQ(channel->OptionText(), "Unassigned");
    EXPECT_EQ(out->GetScale(2)->GetUnits(), "") << "a signal the list lacks has no units";
}

} // namespace

} // namespace unit_ZelnaAnalogOutTest
