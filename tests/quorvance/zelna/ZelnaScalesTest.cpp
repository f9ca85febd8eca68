// The Zelna drive's scale and units models: the factors and precisions in which they differ from the
// Fenwa drive's, the shared unit texts, and how a change reaches the bound attributes.
#include "ZelnaMotorValues.h"

#include "kitbase/model/ZRChannelScale.h"
#include "kitbase/model/ZRFloatAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUnits.h"
#include "kitbase/model/ZRUpdate.h"
#include "quorvance/zelna/ZelnaAccelScale.h"
#include "quorvance/zelna/ZelnaAccelUnits.h"
#include "quorvance/zelna/ZelnaAnalogOut1Units.h"
#include "quorvance/zelna/ZelnaAnalogVelocityScale.h"
#include "quorvance/zelna/ZelnaAnalogVelocityUnits.h"
#include "quorvance/zelna/ZelnaCurrentScale.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "quorvance/zelna/ZelnaPositionScale.h"
#include "quorvance/zelna/ZelnaPositionUnits.h"
#include "quorvance/zelna/ZelnaVelocityScale.h"
#include "quorvance/zelna/ZelnaVelocityUnits.h"
#include "tests/support/model/ReasonRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace unit_ZelnaScalesTest {

namespace {

double Factor(ZRScale* scale) {
    // Starts at -1, a value no case expects, so a model that leaves the factor unset shows up in
    // the caller's comparison too. The check below is not fatal, and the value is returned even
    // when it fails.
    double factor = -1;
    EXPECT_TRUE(scale->GetScaleFactor(factor));
    return factor;
}

class ZelnaScales : public ::testing::Test {
protected:
    void SetUp() override {
        drive = std::make_unique<ZelnaDrive>();
        drive->Init();
        // Comes after Init so that a motor attribute the drive already has is used as it is. The
        // constructor adds what is missing and connects the scales again.
        motor = std::make_unique<ZelnaMotorValues>(*drive);
        // The user scales 2, 4 and 3 all differ, so a model that reads the wrong one gives a wrong
        // factor.
        drive->GetVelocityScaleAttribute()->SetValue(2.0f);
        drive->GetPositionScaleAttribute()->SetValue(4.0f);
        drive->GetAccelerationScaleAttribute()->SetValue(3.0f);
        drive->GetVelocityLabel()->SetValue("mm/s");
        drive->GetAccelerationLabel()->SetValue("mm/s/s");
    }
    void TearDown() override {
        drive.reset();
        motor.reset();
    }
    std::unique_ptr<ZelnaDrive> drive;
    std::unique_ptr<ZelnaMotorValues> motor;
};

TEST_F(ZelnaScales, FactorsPrecisionsAndUnitsByTheDisplayedUnitsAndTheMotor) {
    // In each row the analog factor is ten times the velocity factor and its precision one digit
    // more: linear English has 25.4 with 3 digits and 254 with 4. In user units the motor changes
    // no factor, but it still decides the acceleration precision, 3 for linear and 2 for rotary.
    const struct {
        const char* units;
        const char* motor;
        double velocity, accel, analog;
        int velocityPrecision, accelPrecision, analogPrecision;
        const char* velocityUnits;
        const char* accelUnits;
    } cases[] = {
        {"Metric", "Rotary", 1, 100, 10, 0, 2, 1, "RPM", "Revs/s^2"},
        {"English", "Rotary", 1, 100, 10, 0, 2, 1, "RPM", "Revs/s^2"},
        {"Metric", "Linear", 1000, 1000, 10000, 3, 3, 4, "m/s", "m/s^2"},
        {"English", "Linear", 25.4, 25.4, 254, 3, 3, 4, "in/s", "in/s^2"},
        {"Metric", "Induction", 1, 1, 10, 0, 2, 1, "", ""},
        // User units: the drive's scales whatever the motor.
        {"User", "Linear", 2, 3, 20, 2, 3, 3, "mm/s", "mm/s/s"},
        {"User", "Rotary", 2, 3, 20, 2, 2, 3, "mm/s", "mm/s/s"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(drive->GetDisplayedUnits()->SetAsString(c.units));
        // Whatever the motor's maximum speed: the accelerations no longer depend on it.
        motor->Set(c.motor, 1234, 7);
        const std::string what = std::string(c.units) + " " + c.motor;
        // User factors pass through single precision.
        EXPECT_NEAR(Factor(drive->GetVelocityScale()), c.velocity, 1e-6) << what;
        EXPECT_NEAR(Factor(drive->GetAccelScale()), c.accel, 1e-6) << what;
        // The tolerance is ten times wider than the two above because the factor itself is ten
        // times the velocity factor.
        EXPECT_NEAR(Factor(drive->GetAnalogVelocityScale()), c.analog, 1e-5) << what;
        EXPECT_EQ(drive->GetVelocityScale()->GetPrecision(), c.velocityPrecision) << what;
        EXPECT_EQ(drive->GetAccelScale()->GetPrecision(), c.accelPrecision) << what;
        EXPECT_EQ(drive->GetAnalogVelocityScale()->GetPrecision(), c.analogPrecision) << what;
        EXPECT_EQ(drive->GetVelocityUnits()->GetUnits(), c.velocityUnits) << what;
        EXPECT_EQ(drive->GetAccelUnits()->GetUnits(), c.accelUnits) << what;
        // The suffix is added even when the velocity has no unit text, so the induction row
        // expects just "/Volt".
        EXPECT_EQ(drive->GetAnalogVelocityUnits()->GetUnits(), std::string(c.velocityUnits) + "/Volt")
            << what;
        // The current scale is the same in every row, as neither the displayed units nor the motor
        // type enters into it.
        EXPECT_EQ(Factor(drive->GetCurrentScale()), 1000) << what;
        EXPECT_EQ(drive->GetCurrentScale()->GetPrecision(), 3) << what;
        EXPECT_EQ(Factor(drive->GetPositionScale()), std::string(c.units) == "User" ? 4 : 1) << what;
    }
}

TEST_F(ZelnaScales, UnconnectedModelsShowInternalValuesAndAZeroUserScaleDividesNothing) {
    // These two are built on the drive but never connected, so the current factor is 1 here, while
    // the drive's own connected model gives 1000 in the test above.
    ZelnaCurrentScale current(drive.get());
    ZelnaAnalogOut1Units outputUnits(drive.get());
    EXPECT_EQ(Factor(&current), 1.0);
    EXPECT_EQ(outputUnits.GetUnits(), "");

    ASSERT_TRUE(drive->GetDisplayedUnits()->SetAsString("User"));
    drive->GetAccelerationScaleAttribute()->SetValue(0.0f);
    double factor = -1;
    // The Factor helper would not do, as it expects success. The model reports failure for the
    // zero scale yet still replaces the -1 with 1, so a caller that ignores the result divides by
    // 1 and not by 0.
    EXPECT_FALSE(drive->GetAccelScale()->GetScaleFactor(factor));
    EXPECT_EQ(factor, 1.0);
}

TEST_F(ZelnaScales, AnAccelerationScaleChangeRedisplaysTheAccelerations) {
    ASSERT_TRUE(drive->GetDisplayedUnits()->SetAsString("User"));
    // The recorder is attached before the change so that it hears the update. SetUp left the scale
    // at 3, which makes 5 a real change.
    ReasonRecorder mirror(*drive->GetAccelerationMirror());
    drive->GetAccelerationScaleAttribute()->SetValue(5.0f);
    EXPECT_NE(std::find(mirror.reasons.begin(), mirror.reasons.end(), ZRUpdate::ValueChanged),
              mirror.reasons.end());
    // Proves that the new scale was used, and not merely that an update was sent: with the scale
    // of 3 from SetUp the same value would read 13889.00.
    EXPECT_EQ(drive->GetAccelerationMirror()->GetAsString(), "8333.40") << "41667 / 5, two decimals";
}

} // namespace

} // namespace unit_ZelnaScalesTest
