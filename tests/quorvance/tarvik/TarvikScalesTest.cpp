/*
 * Checks the scale models, which turn raw drive values into displayed ones, and the unit models,
 * which give the matching text. The fixture owns a set of loose attributes and lists them in one
 * TarvikUnitSubjects; a test sets some attributes, connects a model to that list and compares its
 * factor, precision or text with numbers worked out by hand. ScaleValue divides by the factor, so
 * a factor of 1000 shows 5000 as 5. Models read the attributes when asked and pass on their
 * changes, and they must let go when an attribute is destroyed. The last tests do the same for the
 * scope's channel scales, which treat a missing drive as a failure.
 */
#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRFloatAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRUlongOptions.h"
#include "quorvance/tarvik/TarvikAccelScale.h"
#include "quorvance/tarvik/TarvikAccelUnits.h"
#include "quorvance/tarvik/TarvikAnalogCurrentScale.h"
#include "quorvance/tarvik/TarvikAnalogOutScale.h"
#include "quorvance/tarvik/TarvikAnalogOutUnits.h"
#include "quorvance/tarvik/TarvikAnalogPositionScale.h"
#include "quorvance/tarvik/TarvikAnalogPositionUnits.h"
#include "quorvance/tarvik/TarvikAnalogVelocityScale.h"
#include "quorvance/tarvik/TarvikAnalogVelocityUnits.h"
#include "quorvance/tarvik/TarvikAuxAccelScale.h"
#include "quorvance/tarvik/TarvikAuxAccelUnits.h"
#include "quorvance/tarvik/TarvikAuxPositionScale.h"
#include "quorvance/tarvik/TarvikAuxPositionUnits.h"
#include "quorvance/tarvik/ZRCurrentLimitScale.h"
#include "quorvance/tarvik/ZRCurrentScale.h"
#include "quorvance/tarvik/ZRCurrentUnits.h"
#include "quorvance/tarvik/ZRFBAccelScale.h"
#include "quorvance/tarvik/ZRFBAccelUnits.h"
#include "quorvance/tarvik/ZRFBPositionScale.h"
#include "quorvance/tarvik/ZRFBPositionUnits.h"
#include "quorvance/tarvik/ZRFBVelocityScale.h"
#include "quorvance/tarvik/ZRFBVelocityUnits.h"
#include "quorvance/tarvik/ZRGearScale.h"
#include "quorvance/tarvik/ZRInverseGearScale.h"
#include "quorvance/tarvik/ZRNoxelChannelScales.h"
#include "quorvance/tarvik/ZRPositionScale.h"
#include "quorvance/tarvik/ZRPositionUnits.h"
#include "quorvance/tarvik/ZRVelocityScale.h"
#include "quorvance/tarvik/ZRVelocityUnits.h"
#include "tests/support/model/ReasonRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace unit_TarvikScalesTest {

namespace {

// Builds a selection from pairs of stored value and text, in list order. SetValue on the result
// takes the position in that list, not the stored value, so the order of the pairs given here
// matters to the tests.
std::unique_ptr<ZRIndexSelection> Selection(ZRDevice*& device, std::vector<std::pair<uint32_t, std::string>> options) {
    auto selection = std::make_unique<ZRIndexSelection>(device);
    auto list = std::make_unique<ZRUlongOptions>(nullptr, 1);
    for (auto& [value, text] : options)
        list->Add(value, text);
    selection->SetOptions(std::move(list));
    selection->SetValue(0);
    return selection;
}

// The attributes the models read, held apart from any drive.
class TarvikScales : public testing::Test {
protected:
    TarvikScales() {
        // Positions 0 to 2 equal the stored values, but position 3 stands for value 7, a unit
        // system that the models do not know.
        units = Selection(device, {{0, "Metric"}, {1, "English"}, {2, "User"}, {7, "Other"}});
        motorType = Selection(device, {{0, "Rotary"}, {1, "Linear"}, {2, "Unknown"}});
        auxType = Selection(device, {{0, "Rotary"}, {1, "Linear"}});
        encoder = Selection(device, {{0, "Incremental"}, {1, "Sine/Cosine"}});
        // Position i means a multiplier of 4 times 2 to the power i: position 2 is x16 and
        // position 6 is x256.
        interpolation = Selection(device, {{0, "x4"}, {1, "x8"}, {2, "x16"}, {3, "x32"}, {4, "x64"}, {5, "x128"},
                                           {6, "x256"}, {7, "x512"}, {8, "x1024"}});
        source = Selection(device, {{0, "Motor Encoder"}, {1, "Auxiliary Encoder"}});
        // By the expectations below, position 0 is a 15 A drive and position 1 a 30 A drive.
        driveSize = Selection(device, {{1, "1"}, {2, "2"}, {11, "11"}});
        signal = Selection(device, {{1, "Position"}, {22, "Velocity"}, {16, "Current"}, {40, "Other"}});
        // Starting at 1.0 keeps user units valid in tests that do not set a scale, because a zero
        // scale makes the model fail.
        for (auto* f : {&velocityScale, &positionScale, &accelScale, &auxVelocityScale, &auxPositionScale, &auxAccelScale}) {
            *f = std::make_unique<ZRFloatAttribute>(device);
            (*f)->SetValue(1.0F);
        }
        for (auto* t : {&velocityLabel, &positionLabel, &accelLabel, &currentLabel, &auxVelocityLabel, &auxPositionLabel,
                        &auxAccelLabel})
            *t = std::make_unique<ZRStringAttribute>(device, 16, PadRight, ' ');
        for (auto* u : {&precision, &linesRev, &linesMeter, &maxSpeed, &maxSpeedLinear, &intermittent, &auxLinesRev,
                        &auxLinesMeter, &numerator, &denominator})
            *u = std::make_unique<ZRUlongAttribute>(device, 4);
        gearBox = std::make_unique<ZRBoolAttribute>(device, 1, -1);
        s.displayedUnits = units.get();
        // One attribute serves as the precision of velocity, position, acceleration and current,
        // so setting it in a test moves the four together.
        s.velocityPrecision = s.positionPrecision = s.accelerationPrecision = s.currentPrecision = precision.get();
        s.velocityScale = velocityScale.get();
        s.positionScale = positionScale.get();
        s.accelerationScale = accelScale.get();
        s.velocityLabel = velocityLabel.get();
        s.positionLabel = positionLabel.get();
        s.accelerationLabel = accelLabel.get();
        s.currentLabel = currentLabel.get();
        s.auxVelocityScale = auxVelocityScale.get();
        s.auxPositionScale = auxPositionScale.get();
        s.auxAccelerationScale = auxAccelScale.get();
        s.auxVelocityLabel = auxVelocityLabel.get();
        s.auxPositionLabel = auxPositionLabel.get();
        s.auxAccelerationLabel = auxAccelLabel.get();
        s.motorType = motorType.get();
        s.encoder = encoder.get();
        s.linesRevolution = linesRev.get();
        s.linesMeter = linesMeter.get();
        s.maximumSpeed = maxSpeed.get();
        s.maximumSpeedLinear = maxSpeedLinear.get();
        s.intermittentCurrent = intermittent.get();
        s.gearBox = gearBox.get();
        s.gearNumerator = numerator.get();
        s.gearDenominator = denominator.get();
        s.feedbackSource = source.get();
        s.interpolation = interpolation.get();
        s.auxType = auxType.get();
        s.auxLinesRevolution = auxLinesRev.get();
        s.auxLinesMeter = auxLinesMeter.get();
        s.driveSize = driveSize.get();
        s.signal = signal.get();
    }

    // Makes a model without a device and hooks it to the fixture's attributes. The caller owns the
    // model. As a local of the test it goes before the fixture's members, so its subjects outlive
    // it unless a test resets one on purpose.
    template <class M> std::unique_ptr<M> Connected() {
        auto model = std::make_unique<M>(nullptr);
        model->Connect(s);
        return model;
    }
    // Asks a short-lived model for its factor. The result flag is dropped unless the caller passes
    // ok, so a failing scale looks like a plain 1.0 here; tests about failure call GetScaleFactor
    // themselves.
    template <class M> double Factor(bool* ok = nullptr) {
        double factor = 0;
        bool result = Connected<M>()->GetScaleFactor(factor);
        if (ok)
            *ok = result;
        return factor;
    }

    // Stays null, which keeps the attributes apart from any drive. Selection takes it by
    // reference, so it has to be a named variable rather than a literal nullptr.
    ZRDevice* device = nullptr;
    std::unique_ptr<ZRIndexSelection> units, motorType, auxType, encoder, interpolation, source, driveSize, signal;
    std::unique_ptr<ZRFloatAttribute> velocityScale, positionScale, accelScale, auxVelocityScale, auxPositionScale,
        auxAccelScale;
    std::unique_ptr<ZRStringAttribute> velocityLabel, positionLabel, accelLabel, currentLabel, auxVelocityLabel,
        auxPositionLabel, auxAccelLabel;
    std::unique_ptr<ZRUlongAttribute> precision, linesRev, linesMeter, maxSpeed, maxSpeedLinear, intermittent,
        auxLinesRev, auxLinesMeter, numerator, denominator;
    std::unique_ptr<ZRBoolAttribute> gearBox;
    // Holds plain pointers to the attributes above and owns none of them. Resetting an attribute
    // leaves its pointer here stale, so no model may be connected after that.
    TarvikUnitSubjects s;
};

// With units at 2 the factor and text come from the user attributes: 5000 / 1000 gives 5.0, and
// the analog model adds "/Volt" to the same label.
TEST_F(TarvikScales, UserUnitsUseTheScaleAndLabel) {
    units->SetValue(2);
    positionScale->SetValue(1000.0F);
    positionLabel->SetValue("mm");
    auto scale = Connected<ZRPositionScale>();
    double value = 5000;
    EXPECT_TRUE(scale->ScaleValue(value));
    EXPECT_DOUBLE_EQ(value, 5.0);
    EXPECT_EQ(Connected<ZRPositionUnits>()->GetUnits(), "mm");
    EXPECT_EQ(Connected<TarvikAnalogPositionUnits>()->GetUnits(), "mm/Volt");
    // The feedback models follow the source: the auxiliary encoder's own factor and label.
    auxPositionScale->SetValue(4.0F);
    auxPositionLabel->SetValue("deg");
    // Position 1 is the auxiliary encoder, so the feedback scale now answers 4.0 instead of the
    // motor's 1000.
    source->SetValue(1);
    EXPECT_DOUBLE_EQ(Factor<ZRFBPositionScale>(), 4.0);
    EXPECT_EQ(Connected<ZRFBPositionUnits>()->GetUnits(), "deg");
    EXPECT_DOUBLE_EQ(Factor<TarvikAuxPositionScale>(), 4.0);
}

// A rotary motor with 2000 lines gives 2000 * 4 = 8000 counts per revolution, and 8000 / 60 = 2000
// / 15 counts per second for each RPM. A sine/cosine encoder at x256 multiplies both by 256 / 4 =
// 64, while an incremental one ignores the interpolation choice. A linear motor counts 4 * 100000
// per metre, divided by 39.37 for inches. An unknown motor type keeps just the encoder's 16 / 4 =
// 4, and an unknown unit system gives 1; neither has a text.
TEST_F(TarvikScales, MotorFactorsByTypeEncoderAndUnitSystem) {
    struct Case {
        int units, type, encoder, interpolation;
        uint32_t lr, lm;
        double velocity, accel;
        const char* velocityText;
        const char* accelText;
    } cases[] = {
        {0, 0, 0, 3, 2000, 0, 2000.0 / 15, 8000, "RPM", "Revs/s^2"},
        {0, 0, 1, 6, 2000, 0, 2000.0 * 64 / 15, 8000 * 64, "RPM", "Revs/s^2"},
        {1, 1, 0, 0, 0, 100000, 4 * 100000 / 39.37, 4 * 100000 / 39.37, "in/s", "in/s^2"},
        {0, 1, 0, 0, 0, 100000, 400000, 400000, "m/s", "m/s^2"},
        {0, 2, 1, 2, 0, 0, 4, 4, "", ""},
        {3, 0, 0, 0, 2000, 0, 1, 1, "", ""},
    };
    for (const Case& c : cases) {
        // Each pass writes all six inputs, because the attributes are shared by the cases and
        // would otherwise keep the values of the case before.
        units->SetValue(c.units);
        motorType->SetValue(c.type);
        encoder->SetValue(c.encoder);
        interpolation->SetValue(c.interpolation);
        linesRev->SetValue(c.lr);
        linesMeter->SetValue(c.lm);
        SCOPED_TRACE(c.velocity);
        EXPECT_NEAR(Factor<ZRVelocityScale>(), c.velocity, 1e-9);
        // The feedback source stays at the motor encoder, so the feedback models must agree with
        // the motor's own.
        EXPECT_NEAR(Factor<ZRFBVelocityScale>(), c.velocity, 1e-9);
        EXPECT_NEAR(Factor<TarvikAccelScale>(), c.accel, 1e-9);
        EXPECT_NEAR(Factor<ZRFBAccelScale>(), c.accel, 1e-9);
        EXPECT_EQ(Connected<ZRVelocityUnits>()->GetUnits(), c.velocityText);
        EXPECT_EQ(Connected<TarvikAccelUnits>()->GetUnits(), c.accelText);
        EXPECT_EQ(Connected<ZRFBVelocityUnits>()->GetUnits(), c.velocityText);
    }
}

// The limit scale is in percent of the usable current, which is the smaller of motor current and
// drive rating. With a 10 A motor on a 15 A drive the factor is 100 / 10 = 10, so 50 percent shows
// as 5 A.
TEST_F(TarvikScales, CurrentLimitAndAnalogScales) {
    intermittent->SetValue(10);
    driveSize->SetValue(0); // 15 A
    auto limit = Connected<ZRCurrentLimitScale>();
    double value = 50;
    ASSERT_TRUE(limit->ScaleValue(value));
    EXPECT_DOUBLE_EQ(value, 5.0);
    // Follows the same pattern as analog velocity below: 1000 / 10 = 100.
    EXPECT_DOUBLE_EQ(Factor<TarvikAnalogCurrentScale>(), 100.0);
    precision->SetValue(2);
    // The analog current scale shows one decimal more than the shared precision, 3 for 2, while
    // the plain current scale takes it as it is.
    EXPECT_EQ(Connected<TarvikAnalogCurrentScale>()->GetPrecision(), 3);
    EXPECT_EQ(Connected<ZRCurrentScale>()->GetPrecision(), 2);
    EXPECT_DOUBLE_EQ(Factor<ZRCurrentScale>(), 128.0);
    // A motor current above the drive's rating counts the rating.
    intermittent->SetValue(40);
    EXPECT_DOUBLE_EQ(Factor<ZRCurrentLimitScale>(), 100.0 / 15);

    // Analog velocity: 1000 counts per volt per unit of the motor's maximum speed.
    maxSpeed->SetValue(4000);
    // 1000 / 4000 = 0.25.
    EXPECT_DOUBLE_EQ(Factor<TarvikAnalogVelocityScale>(), 0.25);
    EXPECT_EQ(Connected<TarvikAnalogVelocityUnits>()->GetUnits(), "RPM/Volt");
    // Analog output by signal group; a small motor current is held at the drive's lower bound.
    intermittent->SetValue(100);
    // The number is a position again: 2 picks the option stored as 16, Current. Likewise 1 below
    // picks Velocity and 3 picks Other, which has factor 1.0 and no text.
    signal->SetValue(2);
    EXPECT_DOUBLE_EQ(Factor<TarvikAnalogOutScale>(), 1048448.0 / 1292);
    EXPECT_EQ(Connected<TarvikAnalogOutUnits>()->GetUnits(), "Amps/Volt");
    signal->SetValue(1);
    // The velocity group uses the maximum speed of 4000 set above, so that line must stay ahead of
    // this one.
    EXPECT_DOUBLE_EQ(Factor<TarvikAnalogOutScale>(), 16383.0 / 4000);
    EXPECT_EQ(Connected<TarvikAnalogOutUnits>()->GetUnits(), "RPM/Volt");
    signal->SetValue(3);
    EXPECT_DOUBLE_EQ(Factor<TarvikAnalogOutScale>(), 1.0);
    EXPECT_EQ(Connected<TarvikAnalogOutUnits>()->GetUnits(), "");
}

TEST_F(TarvikScales, GearScalesFollowTheGearBox) {
    numerator->SetValue(3);
    denominator->SetValue(1);
    // The ratio is already 3 to 1, yet the factor stays 1.0 until the gear box flag is set.
    EXPECT_DOUBLE_EQ(Factor<ZRGearScale>(), 1.0);
    gearBox->SetValue(true);
    auto gear = Connected<ZRGearScale>();
    auto inverse = Connected<ZRInverseGearScale>();
    double speed = 1000, lines = 1000;
    // The two scales work in opposite directions on the same ratio: a speed of 1000 becomes 1000 *
    // 3 / 1 = 3000, and 1000 lines become 1000 * 1 / 3.
    ASSERT_TRUE(gear->ScaleValue(speed));
    ASSERT_TRUE(inverse->ScaleValue(lines));
    EXPECT_DOUBLE_EQ(speed, 3000.0);
    EXPECT_DOUBLE_EQ(lines, 1000.0 / 3);
}

// A zero divisor never gives an infinite or zero factor: the scale answers 1.0 and fails, so
// values are neither shown nor stored through it.
TEST_F(TarvikScales, ZeroDivisorsFailWithFactorOne) {
    gearBox->SetValue(true);
    // Both numbers are zero so that the gear scale and its inverse fail, whichever of the two each
    // one divides by.
    numerator->SetValue(0);
    denominator->SetValue(0);
    units->SetValue(0);
    motorType->SetValue(0); // rotary, no lines
    driveSize->SetValue(0);
    auto gear = Connected<ZRGearScale>();
    auto inverse = Connected<ZRInverseGearScale>();
    auto velocity = Connected<ZRVelocityScale>();
    auto accel = Connected<TarvikAccelScale>();
    auto limit = Connected<ZRCurrentLimitScale>();
    auto analog = Connected<TarvikAnalogVelocityScale>();
    // Connected now but asked later, after the units change to user; this works because a model
    // reads its subjects at each call.
    auto user = Connected<ZRPositionScale>();
    for (ZRScale* scale : std::initializer_list<ZRScale*>{gear.get(), inverse.get(), velocity.get(), accel.get(),
                                                          limit.get(), analog.get()}) {
        // Starts at 0 so that the 1.0 checked below must have been written by the failing call.
        double factor = 0;
        EXPECT_FALSE(scale->GetScaleFactor(factor));
        EXPECT_EQ(factor, 1.0);
        double value = 7;
        // A failed conversion must leave the caller's number alone in both directions, so 7 is
        // still 7 after the two calls.
        EXPECT_FALSE(scale->ScaleValue(value));
        EXPECT_FALSE(scale->UnscaleValue(value));
        EXPECT_EQ(value, 7);
    }
    units->SetValue(2);
    positionScale->SetValue(0.0F);
    double factor = 0;
    EXPECT_FALSE(user->GetScaleFactor(factor));
    EXPECT_EQ(factor, 1.0);
    // An interpolation choice outside the table has no multiplier either.
    units->SetValue(0);
    // The lines are filled in first so that the earlier zero divisor is gone and the interpolation
    // is the one reason left to fail.
    linesRev->SetValue(2000);
    encoder->SetValue(1);
    interpolation->SetInvalid();
    EXPECT_FALSE(velocity->GetScaleFactor(factor));
}

// These models succeed when unconnected, with a neutral factor, precision and text, unlike the
// scope's channel scales, which fail. Neutral is not 1.0 everywhere: analog velocity keeps its
// base of 1000.
TEST_F(TarvikScales, UnconnectedAnswersNeutralValues) {
    double factor = 0;
    EXPECT_TRUE(ZRVelocityScale(nullptr).GetScaleFactor(factor));
    EXPECT_EQ(factor, 1.0);
    EXPECT_TRUE(TarvikAnalogVelocityScale(nullptr).GetScaleFactor(factor));
    EXPECT_EQ(factor, 1000.0);
    EXPECT_EQ(TarvikAnalogPositionScale(nullptr).GetPrecision(), 1);
    EXPECT_EQ(ZRCurrentScale(nullptr).GetPrecision(), 1);
    EXPECT_EQ(ZRPositionUnits(nullptr).GetUnits(), "");
    EXPECT_EQ(TarvikAnalogVelocityUnits(nullptr).GetUnits(), "");
}

// A change of the unit system reaches a scale's listeners as ValueChanged and a unit model's
// listeners as UnitsChanged. Comparing whole vectors also proves that each model reports it
// exactly once.
TEST_F(TarvikScales, ChangesArePassedOnAndAGoneSubjectDetaches) {
    auto velocity = Connected<ZRVelocityScale>();
    auto position = Connected<ZRPositionScale>();
    auto velocityUnits = Connected<ZRVelocityUnits>();
    auto currentUnits = Connected<ZRCurrentUnits>();
    auto auxAccel = Connected<TarvikAuxAccelUnits>();
    // The recorders refer to the models and are declared after them, so they are destroyed first.
    ReasonRecorder v(*velocity), p(*position), vu(*velocityUnits), cu(*currentUnits), au(*auxAccel);
    units->SetValue(1);
    for (ReasonRecorder* scale : {&v, &p})
        EXPECT_EQ(scale->reasons, std::vector<int>{ZRUpdate::ValueChanged});
    for (ReasonRecorder* model : {&vu, &cu, &au})
        EXPECT_EQ(model->reasons, std::vector<int>{ZRUpdate::UnitsChanged});

    // The motor type goes: every model reading it falls back to not connected, the others stay.
    motorType.reset();
    EXPECT_FALSE(velocity->IsConnected());
    EXPECT_FALSE(velocityUnits->IsConnected());
    EXPECT_TRUE(position->IsConnected());
    EXPECT_EQ(velocityUnits->GetUnits(), "");
    // Clears what was recorded so far, so the next check sees just the effect of the new unit
    // change.
    v.Clear();
    // Losing one subject releases the others too: the units attribute still exists, yet its change
    // no longer passes through the velocity scale.
    units->SetValue(0);
    EXPECT_TRUE(v.reasons.empty());
}

} // namespace

// ---- the scope's channel scales

TEST_F(TarvikScales, ScopeChannelFactorsFollowTheDriveAndFailWithoutIt) {
    struct Case {
        const char* what;
        std::function<void()> set;
        std::function<bool(double&)> factor;
        double expected;
        bool ok;
    };
    // Turns a scale type into a function that asks a new model of that type for its factor. The
    // pointer argument is null and carries just the type. The model is connected when the function
    // is called, after the case has set its inputs.
    auto of = [this]<class M>(M*) {
        return std::function<bool(double&)>([this](double& factor) { return Connected<M>()->GetScaleFactor(factor); });
    };
    using Current = ZRNoxelCurrentChannelScale*;
    using Position = ZRNoxelPositionChannelScale*;
    using FBPosition = ZRNoxelFBPositionChannelScale*;
    using AuxPosition = TarvikAuxPositionChannelScale*;
    using Velocity = ZRNoxelVelocityChannelScale*;
    // The lowest current counted for a 30 A drive, about 20.2 A. A 10 A motor is raised to it,
    // giving 8191 / 20.2, or about 405.6; a 40 A motor is cut to 30, and one of 25 A is used as it
    // is.
    const double least30 = 0.673187255859375 * 30;
    const Case cases[] = {
        {"current, small motor on a 30 A drive", [&] { driveSize->SetValue(1); intermittent->SetValue(10); },
         of(Current{}), 8191 / least30, true},
        {"current, motor above the rating", [&] { driveSize->SetValue(1); intermittent->SetValue(40); },
         of(Current{}), 8191.0 / 30, true},
        {"current, motor between", [&] { driveSize->SetValue(1); intermittent->SetValue(25); }, of(Current{}),
         8191.0 / 25, true},
        {"position, metric", [&] { positionScale->SetValue(8.0F); }, of(Position{}), 1.0, true},
        {"position, user", [&] { units->SetValue(2); positionScale->SetValue(8.0F); }, of(Position{}), 8.0, true},
        {"feedback position, motor source",
         [&] { units->SetValue(2); positionScale->SetValue(8.0F); auxPositionScale->SetValue(3.0F); },
         of(FBPosition{}), 8.0, true},
        {"feedback position, auxiliary source",
         [&] { units->SetValue(2); source->SetValue(1); auxPositionScale->SetValue(3.0F); }, of(FBPosition{}), 3.0,
         true},
        {"auxiliary position, user", [&] { units->SetValue(2); auxPositionScale->SetValue(3.0F); },
         of(AuxPosition{}), 3.0, true},
        {"velocity, rotary metric", [&] { maxSpeed->SetValue(3000); }, of(Velocity{}), 16383.0 / 3000, true},
        {"velocity, linear english", [&] { motorType->SetValue(1); maxSpeedLinear->SetValue(5); units->SetValue(1); },
         of(Velocity{}), 16383.0 / 5 * 0.025400050800101603, true},
        {"velocity, rotary user",
         [&] {
             // The base factor is 16383 / 3000 = 5.461 per RPM. User units divide it by the 2000 /
             // 15 counts per second in one RPM and multiply by the user scale of 2, which gives
             // 0.081915.
             maxSpeed->SetValue(3000);
             units->SetValue(2);
             linesRev->SetValue(2000);
             velocityScale->SetValue(2.0F);
         },
         of(Velocity{}), 16383.0 / 3000 / 2000 * 15 * 2, true},
        {"velocity, interpolated encoder in user units",
         [&] {
             maxSpeed->SetValue(3000);
             units->SetValue(2);
             encoder->SetValue(1);
             // Position 2 is x16, four times the x4 of an incremental encoder, hence the extra
             // division by 4 in the expected value.
             interpolation->SetValue(2);
             linesRev->SetValue(2000);
         },
         of(Velocity{}), 16383.0 / 3000 / 4 / 2000 * 15, true},
        // An interpolation choice outside the table only fails the user units it divides.
        {"velocity, unknown interpolation in metric units",
         [&] {
             maxSpeed->SetValue(3000);
             encoder->SetValue(1);
             interpolation->SetInvalid();
         },
         of(Velocity{}), 16383.0 / 3000, true},
        {"velocity, unknown interpolation in english units",
         [&] {
             motorType->SetValue(1);
             // 16383 / 5 = 3276.6 per m/s, times 0.0254 metres per inch, gives about 83.23 per
             // in/s; no line count enters, so the invalid interpolation does no harm.
             maxSpeedLinear->SetValue(5);
             units->SetValue(1);
             encoder->SetValue(1);
             interpolation->SetInvalid();
         },
         of(Velocity{}), 16383.0 / 5 * 0.025400050800101603, true},
        {"velocity, unknown interpolation in user units",
         [&] {
             maxSpeed->SetValue(3000);
             units->SetValue(2);
             encoder->SetValue(1);
             interpolation->SetInvalid();
             // The lines are given so that the failure can come from the interpolation alone.
             linesRev->SetValue(2000);
         },
         of(Velocity{}), 1.0, false},
        {"velocity, no maximum speed", [&] { maxSpeed->SetValue(0); }, of(Velocity{}), 1.0, false},
        {"velocity, no lines in user units", [&] { maxSpeed->SetValue(3000); units->SetValue(2); },
         of(Velocity{}), 1.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the shared choices back before the case applies its own. Drive size, motor current,
        // maximum speeds and position scales are not reset and carry over, so a case that reads
        // one of them has to set it. The last case relies on the lines being back at 0.
        units->SetValue(0);
        motorType->SetValue(0);
        encoder->SetValue(0);
        interpolation->SetValue(0);
        source->SetValue(0);
        linesRev->SetValue(0);
        velocityScale->SetValue(1.0F);
        c.set();
        double factor = 0;
        EXPECT_EQ(c.factor(factor), c.ok);
        // Failing cases are compared too: their factor must be 1.0.
        EXPECT_NEAR(factor, c.expected, 1e-9);
    }

    // Without a drive every scale answers 1.0 and failure.
    ZRNoxelTempChannelScale temperature;
    ZRNoxelVelocityChannelScale unbound(nullptr);
    double factor = 0;
    EXPECT_FALSE(temperature.GetScaleFactor(factor));
    EXPECT_DOUBLE_EQ(factor, 1.0);
    EXPECT_FALSE(unbound.GetScaleFactor(factor));
    EXPECT_DOUBLE_EQ(factor, 1.0);
    temperature.SetReference(intermittent.get());
    intermittent->SetValue(64);
    EXPECT_TRUE(temperature.GetScaleFactor(factor));
    // The factor is a hundredth of the reference: 64 / 100 = 0.64.
    EXPECT_DOUBLE_EQ(factor, 0.64);
}

// Like the other scales, a channel scale must report a unit system change once to its listeners,
// so that traces drawn with the old factor can be redrawn.
TEST_F(TarvikScales, ScopeChannelScalesPassOnTheUnitSystemChanges) {
    auto position = Connected<ZRNoxelPositionChannelScale>();
    auto velocity = Connected<ZRNoxelVelocityChannelScale>();
    ReasonRecorder positionSeen(*position);
    ReasonRecorder velocitySeen(*velocity);
    units->SetValue(2);
    EXPECT_EQ(positionSeen.Count(ZRUpdate::ValueChanged), 1);
    EXPECT_EQ(velocitySeen.Count(ZRUpdate::ValueChanged), 1);
    // A subject that goes is let go of; the scale then answers as unbound.
    positionScale.reset();
    double factor = 0;
    // The position scale attribute was destroyed while the model was connected, so the model must
    // have dropped its pointer to answer at all, and it answers with failure.
    EXPECT_FALSE(position->GetScaleFactor(factor));
}

} // namespace unit_TarvikScalesTest
