// The Fenwa drive's scale and units models: factors, precisions and unit texts by the displayed
// units and the motor type, and how their changes reach the bound attributes.
#include "kitbase/model/ZRFloatAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongOptions.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "quorvance/fenwa/FenwaAccelScale.h"
#include "quorvance/fenwa/FenwaAccelUnits.h"
#include "quorvance/fenwa/FenwaAccelUserUnits.h"
#include "quorvance/fenwa/FenwaAnalogVelocityScale.h"
#include "quorvance/fenwa/FenwaAnalogVelocityUnits.h"
#include "quorvance/fenwa/FenwaBlockSetup.h"
#include "quorvance/fenwa/FenwaCurrentScale.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/fenwa/FenwaMotor.h"
#include "quorvance/fenwa/FenwaPositionScale.h"
#include "quorvance/fenwa/FenwaPositionUnits.h"
#include "quorvance/fenwa/FenwaVelocityScale.h"
#include "quorvance/fenwa/FenwaVelocityUnits.h"
#include "quorvance/fenwa/FenwaVelocityUserUnits.h"
#include "tests/support/model/ReasonRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace unit_FenwaScalesTest {

namespace {

using namespace fenwa;

// Starts from -1, which no case here expects, so a model that leaves its output untouched shows up
// as a wrong factor. The model's own success flag goes to ok when the caller passes one; without
// it a refusal shows in the number alone.
double Factor(ZRScale* scale, bool* ok = nullptr) {
    double factor = -1;
    const bool result = scale->GetScaleFactor(factor);
    if (ok)
        *ok = result;
    return factor;
}

// A drive whose motor block holds the values the models read, as the motor block defines them.
class FenwaScales : public ::testing::Test {
protected:
    // Init comes first, since the attributes filled below are reached through the initialised
    // drive and its motor. SetInternalValue takes the stored number: 512 stands for 2 m/s, so 256
    // per m/s, and 320 for 2.5 A, so 128 per ampere.
    void SetUp() override {
        drive = std::make_unique<FenwaDrive>();
        drive->Init();
        FenwaMotor* motor = drive->GetMotor();
        motorType = motor->GetMotorType();
        rpm = motor->GetMaximumSpeed();
        rpm->SetInternalValue(5000);
        linear = motor->GetMaximumSpeedLinear();
        linear->SetInternalValue(512); // 2 m/s
        current = motor->GetContinuousCurrent();
        current->SetInternalValue(320); // 2.5 A
        // The three user scales differ (2, 4 and 3), so a model that read its neighbour's scale
        // would give a wrong factor in the "User" cases.
        drive->GetVelocityScaleAttribute()->SetValue(2.0f);
        drive->GetPositionScaleAttribute()->SetValue(4.0f);
        drive->GetAccelerationScaleAttribute()->SetValue(3.0f);
        drive->GetVelocityLabel()->SetValue("mm/s");
        drive->GetPositionLabel()->SetValue("mm");
        drive->GetAccelerationLabel()->SetValue("mm/s/s");
    }
    void TearDown() override { drive.reset(); }

    // Both choices are made by caption and must be accepted. A failed ASSERT leaves this helper
    // alone; the calling test runs on with the old units or motor.
    void Choose(const char* units, const char* motor) {
        ASSERT_TRUE(drive->GetDisplayedUnits()->SetAsString(units));
        ASSERT_TRUE(motorType->SetAsString(motor));
    }

    // These pointers are borrowed from the motor of the drive below and must not be used after
    // TearDown resets it.
    ZRIndexSelection* motorType = nullptr;
    ZRUlongAttribute* rpm = nullptr;
    ZRUlongAttribute* linear = nullptr;
    ZRUlongAttribute* current = nullptr;
    std::unique_ptr<FenwaDrive> drive;
};

TEST_F(FenwaScales, FactorsPrecisionsAndUnitsFollowTheDisplayedUnitsAndTheMotor) {
    const struct {
        const char* units;
        const char* motor;
        // Stored velocity is divided by this factor for display. Metric linear is 1000, English
        // linear 1000 / 39.37 = 25.40005, and "User" multiplies the rotary 1 or the linear 1000 by
        // the velocity scale 2.
        double velocity;
        int velocityPrecision;
        const char* velocityUnits;
        // Rotary gives 60 / 5000 rpm = 0.012 and linear 1 / 2 m/s = 0.5; English linear takes 0.5
        // * 0.0254 = 0.0127. "User" multiplies by the acceleration scale 3, so linear becomes 1.5.
        // Induction uses neither speed and starts from 1.
        double accel;
        int accelPrecision;
        const char* accelUnits;
        double position;
        const char* positionUnits;
        const char* velocityUser;
    } cases[] = {
        {"Metric", "Rotary", 1, 0, "RPM", 60.0 / 5000, 2, "Revs/s^2", 1, "Counts", "RPM per User Units"},
        {"English", "Rotary", 1, 0, "RPM", 60.0 / 5000, 2, "Revs/s^2", 1, "Counts", "RPM per User Units"},
        {"Metric", "Linear", 1000, 3, "m/s", 0.5, 3, "m/s^2", 1, "Counts", "m/s per User Units"},
        // 0.03937 inches per millimetre for velocities, 0.0254 m per inch for accelerations.
        {"English", "Linear", 25.4000508001016, 3, "in/s", 0.0127, 3, "in/s^2", 1, "Counts",
         "m/s per User Units"},
        {"User", "Rotary", 2, 2, "mm/s", 60.0 * 3 / 5000, 2, "mm/s/s", 4, "mm", "RPM per User Units"},
        {"User", "Linear", 2000, 2, "mm/s", 1.5, 3, "mm/s/s", 4, "mm", "m/s per User Units"},
        {"Metric", "Induction", 1, 0, "", 1, 2, "", 1, "Counts", ""},
        {"User", "Induction", 2, 2, "mm/s", 3, 2, "mm/s/s", 4, "mm", ""},
    };
    // One drive goes through all the cases in turn, so each also checks that nothing of the units
    // and motor chosen before it lingers in the models.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.units) + " " + c.motor);
        Choose(c.units, c.motor);
        EXPECT_NEAR(Factor(drive->GetVelocityScale()), c.velocity, 1e-9);
        // The analog scale is ten times the velocity scale, hence the tolerance that is ten times
        // wider as well.
        EXPECT_NEAR(Factor(drive->GetAnalogVelocityScale()), 10 * c.velocity, 1e-8);
        EXPECT_EQ(drive->GetVelocityScale()->GetPrecision(), c.velocityPrecision);
        EXPECT_EQ(drive->GetAnalogVelocityScale()->GetPrecision(), c.velocityPrecision);
        EXPECT_EQ(drive->GetVelocityUnits()->GetUnits(), c.velocityUnits);
        // "/Volt" is appended even when the velocity has no unit text: metric induction reads just
        // "/Volt".
        EXPECT_EQ(drive->GetAnalogVelocityUnits()->GetUnits(), std::string(c.velocityUnits) + "/Volt");
        EXPECT_NEAR(Factor(drive->GetAccelScale()), c.accel, 1e-12);
        EXPECT_EQ(drive->GetAccelScale()->GetPrecision(), c.accelPrecision);
        EXPECT_EQ(drive->GetAccelUnits()->GetUnits(), c.accelUnits);
        EXPECT_DOUBLE_EQ(Factor(drive->GetPositionScale()), c.position);
        EXPECT_EQ(drive->GetPositionScale()->GetPrecision(), c.position == 1 ? 0 : 2);
        EXPECT_EQ(drive->GetPositionUnits()->GetUnits(), c.positionUnits);
        EXPECT_EQ(drive->GetVelocityUserUnits()->GetUnits(), c.velocityUser);
        // The drive's own "Velocity Scale" shows the user units' text.
        EXPECT_EQ(drive->GetVelocityScaleAttribute()->GetUnits(), c.velocityUser);
        // Neither the displayed units nor the motor type touches the current factor: it stays 1 /
        // (2.5 * 0.001) = 400 throughout.
        EXPECT_DOUBLE_EQ(Factor(drive->GetCurrentScale()), 1 / (2.5 * 0.001));
        EXPECT_EQ(drive->GetCurrentScale()->GetPrecision(), 2);
    }
    Choose("User", "Linear");
    EXPECT_EQ(drive->GetAccelUserUnits()->GetUnits(), "m/s^2 per User Units");
    EXPECT_EQ(drive->GetAccelerationScaleAttribute()->GetUnits(), "m/s^2 per User Units");
}

TEST_F(FenwaScales, BoundValuesRedisplayOnceForEachModelThatChanged) {
    Choose("Metric", "Rotary");
    auto* window = dynamic_cast<ZRUlongAttribute*>(drive->GetAttribute("Speed Window"));
    ASSERT_TRUE(window);
    EXPECT_DOUBLE_EQ(window->GetValue(), 10);
    EXPECT_EQ(window->GetUnits(), "RPM");
    // Recording begins after the first Choose, so the counts below belong to the single switch to
    // "User".
    ReasonRecorder reasons(*window);
    ASSERT_TRUE(drive->GetDisplayedUnits()->SetAsString("User"));
    EXPECT_EQ(reasons.Count(ZRUpdate::ScaleChanged), 1);
    EXPECT_EQ(reasons.Count(ZRUpdate::UnitsChanged), 1);
    // The stored 10 has not changed; the factor went from 1 to the velocity scale 2, so 10 / 2 = 5
    // is shown.
    EXPECT_DOUBLE_EQ(window->GetValue(), 5);
    EXPECT_EQ(window->GetUnits(), "mm/s");

    // A value range is in stored units: 1000 RPM, shown as 500 user units.
    EXPECT_DOUBLE_EQ(window->GetMax(), 500);
}

TEST_F(FenwaScales, WithoutInputsTheFactorIsOneAndTheUnitsEmpty) {
    // Before Connect.
    FenwaDrive bare;
    // Init was not called on this drive, so its models have no inputs. That counts as success with
    // factor 1, unlike the zero divisor further down, which reports failure.
    for (ZRScale* scale : std::initializer_list<ZRScale*>{bare.GetVelocityScale(), bare.GetPositionScale(),
                                                          bare.GetAccelScale(), bare.GetCurrentScale()}) {
        bool ok = false;
        EXPECT_EQ(Factor(scale, &ok), 1.0);
        EXPECT_TRUE(ok);
    }
    // The fixed factor of ten remains when the velocity factor falls back to 1.
    EXPECT_EQ(Factor(bare.GetAnalogVelocityScale()), 10.0);
    for (ZRUnits* units : std::initializer_list<ZRUnits*>{
             bare.GetVelocityUnits(), bare.GetPositionUnits(), bare.GetAccelUnits(),
             bare.GetAnalogVelocityUnits(), bare.GetVelocityUserUnits(), bare.GetAccelUserUnits()})
        EXPECT_EQ(units->GetUnits(), "");

    // A zero divisor gives no factor: the value shows "Scaling Error" rather than infinity.
    Choose("Metric", "Rotary");
    // Continuous current divides in the current scale and maximum speed in the rotary acceleration
    // scale, so each zero spoils one of the two. Both models still write 1.0 beside their false
    // result.
    current->SetInternalValue(0);
    rpm->SetInternalValue(0);
    bool ok = true;
    EXPECT_EQ(Factor(drive->GetCurrentScale(), &ok), 1.0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Factor(drive->GetAccelScale(), &ok), 1.0);
    EXPECT_FALSE(ok);

    // Once a watched value goes, the model is disconnected for good: a stand-in motor type that
    // the models find first is connected, chosen and then destroyed.
    auto options = std::make_unique<ZRLongOptions>(drive->GetMotor(), 2);
    // Same captions as the motor's own list, so the models can tell the motor types apart by
    // either object.
    options->Add(0, "Rotary");
    options->Add(1, "Linear");
    options->Add(2, "Induction");
    // The variable gives the constructor argument the type ZRDevice*; a literal nullptr passed
    // through make_unique would arrive as std::nullptr_t.
    ZRDevice* none = nullptr;
    auto standIn = std::make_unique<ZRIndexSelection>(none);
    Bind(*standIn, nullptr, attr::kMotorTypeId, "Motor Type");
    standIn->SetOptions(std::move(options));
    auto& list = drive->GetMotor()->GetProperties();
    // The list takes a plain pointer while standIn keeps ownership. At the front it comes before
    // the motor's real type, which stays in the list.
    list.insert(list.begin(), standIn.get());
    drive->ConnectScales();
    ASSERT_TRUE(drive->GetDisplayedUnits()->SetAsString("User"));
    ASSERT_TRUE(standIn->SetAsString("Linear"));
    // The entry is taken out before the object is destroyed, or the motor's property list would
    // keep a dangling pointer.
    list.erase(std::find(list.begin(), list.end(), standIn.get()));
    standIn.reset();
    // The real motor type is still there, set to "Rotary", and "User" is still chosen, which
    // together would give 2. A factor of 1 therefore shows that the model did not fall back to the
    // other object.
    EXPECT_EQ(Factor(drive->GetVelocityScale()), 1.0);
    EXPECT_EQ(drive->GetVelocityUnits()->GetUnits(), "");
    EXPECT_EQ(drive->GetVelocityUserUnits()->GetUnits(), "");
    EXPECT_EQ(drive->GetPositionUnits()->GetUnits(), "mm") << "position never watched the motor";
}

} // namespace

} // namespace unit_FenwaScalesTest
