// The analog input and output blocks taking their part of an older-family parameter file: the
// values, the limits and the log lines, and a conversion whose divisor is 0.
#include "TarvikBlockFixture.h"
#include "support/model/ParFileWriter.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "quorvance/tarvik/TarvikAnalog.h"
#include "quorvance/tarvik/TarvikAnalogOut.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZRMotorTarvik.h"
#include "quorvance/tarvik/ZROperMode.h"

#include "support/TempDir.h"

namespace unit_TarvikAnalogConvertTest {

namespace {

// The tests compare these lines with the converter's whole log, so each keeps its closing newline
// and several are joined in the order the import writes them.
const std::string kVelocityMax =
    "Warning: Analog Velocity Command Scale value is out of range. Setting to max allowed.\n";
const std::string kVelocityMin =
    "Warning: Analog Velocity Command Scale value is out of range. Setting to min allowed.\n";
const std::string kTorqueMin = "Warning: Analog Torque Command Scale value is out of range. Setting to min allowed.\n";
const std::string kDecelMax = "Warning: Analog Deceleration limit value is out of range. Setting to max allowed.\n";
const std::string kNoOutput2 = "Warning: Cannot configure analog output 2, since it does not exist on the tarvik\n";
const std::string kOutputScaleMin =
    "Warning: Analog Output Scale value is out of range. Setting to min allowed.\n";
const std::string kNoSignal =
    "Warning: Cannot configure analog output, signal is not supported in tarvik; using default\n";

// Runs both analog blocks inside a complete drive, because their conversions take the motor's
// maximum speed, intermittent current and encoder lines as factors or divisors. A test sets the
// motor, opens a written file in a converter and hands that converter to the block's
// ImportParValues. Values are then read from the block and warnings from the converter's log. The
// two block pointers come from the drive and are not owned here.
class TarvikAnalogConvert : public TarvikBlockFixture {
protected:
    // The base runs first because it loads the motor catalogue, which has to be open before a
    // drive with its motor block is built.
    void SetUp() override {
        TarvikBlockFixture::SetUp();
        drive = std::make_unique<ZRDrive>(tarvik::kStandardDriveType);
        drive->Init();
        analog = drive->GetOperMode()->GetAnalog();
        output = drive->GetAnalogOut();
        ASSERT_NE(analog, nullptr);
        ASSERT_NE(output, nullptr);
    }
    // Speed and current are read back because the expected scales are worked out from exactly
    // these numbers. A failed assertion only leaves this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void Motor(double maxSpeed, double intermittent, double lines) {
        ZRMotorTarvik* motor = drive->GetMotor();
        ASSERT_TRUE(motor->GetMaximumSpeed()->SetValue(maxSpeed));
        ASSERT_TRUE(motor->GetIntermittentCurrent()->SetValue(intermittent));
        ASSERT_TRUE(motor->GetLinesRevolution()->SetValue(lines));
        ASSERT_DOUBLE_EQ(motor->GetMaximumSpeed()->GetValue(), maxSpeed);
        ASSERT_DOUBLE_EQ(motor->GetIntermittentCurrent()->GetValue(), intermittent);
    }
    // Saves the file to disk and loads it from there, so the converter goes through its real
    // reading path. It must succeed before a block imports from the converter.
    bool Open(const ParFile& file) {
        return converter.OnOpenDocument(file.Write().Save(dir.File("drive.par")));
    }

    TempDir dir;
    ZROlbraConverter converter;
    std::unique_ptr<ZRDrive> drive;
    TarvikAnalog* analog = nullptr;
    TarvikAnalogOut* output = nullptr;
};

TEST_F(TarvikAnalogConvert, AnalogInputTakesEveryValueAndLimitsWhatDoesNotFit) {
    ASSERT_NO_FATAL_FAILURE(Motor(500, 5, 1000));
    // The current scale is expected to be worked out from the motor's 5 A, which holds only while
    // the drive's peak current is higher.
    ASSERT_LT(5, drive->GetDrivePeakCurrent());
    ParFile file;
    // Pairs of old parameter number and raw value. 298 and 297 feed the position scale and offset,
    // 79 and 80 the velocity offset and scale, 81 and 82 the current offset and scale, 115 and 116
    // the acceleration and deceleration limits, and 114 switches those limits on.
    file.values = {{298, 2000}, {297, 150},  {79, -25},  {80, 150},  {81, 40},
                   {82, 256},   {115, 600}, {116, 0xFFFFFFFF}, {114, 1}};
    ASSERT_TRUE(Open(file)) << converter.GetLog();
    EXPECT_TRUE(analog->ImportParValues(&converter));

    EXPECT_EQ(analog->GetPositionScale()->GetInternalValue(), 2000);
    EXPECT_DOUBLE_EQ(analog->GetPositionOffset()->GetValue(), 150);
    EXPECT_DOUBLE_EQ(analog->GetVelocityOffset()->GetValue(), -25);
    // 150 x 1000 / 500 = 300, beyond the drive's 200.
    EXPECT_EQ(analog->GetVelocityScale()->GetInternalValue(), 200);
    EXPECT_DOUBLE_EQ(analog->GetCurrentOffset()->GetValue(), 40);
    // The motor's 5 A is below the drive's rating: 256 x 1000 / trunc(5 x 256) + 0.5.
    EXPECT_EQ(analog->GetCurrentScale()->GetInternalValue(), 200);
    // 600 x 1000 lines x 4 / 60 + 0.5.
    EXPECT_EQ(analog->GetAccelLimit()->GetInternalValue(), 40000u);
    // 4294967295 x 4000 / 60 is far beyond the limit's range, so it stops at 2^31 - 1 and is
    // logged; the acceleration limit fits and adds no line.
    EXPECT_EQ(analog->GetDecelLimit()->GetInternalValue(), 2147483647u);
    EXPECT_TRUE(analog->GetAccelDecelLimits()->GetValue());
    // Comparing the whole log also shows that the other values were taken without a warning, and
    // that velocity is converted before deceleration.
    EXPECT_EQ(converter.GetLog(), kVelocityMax + kDecelMax);
}

TEST_F(TarvikAnalogConvert, FormatFiveKeepsThePositionInputAndAZeroDivisorKeepsTheDefault) {
    // No maximum speed and no intermittent current: neither scale has a divisor.
    ASSERT_NO_FATAL_FAILURE(Motor(0, 0, 1000));
    // Values that differ from the 2000 and 150 in the file, so a position input that was imported
    // after all would show.
    analog->GetPositionScale()->SetInternalValue(1234);
    analog->GetPositionOffset()->SetValue(-7);
    ParFile file;
    // With this version the import passes over 298 and 297 but still takes 79, as the velocity
    // offset of 12 below shows.
    file.version = 5;
    file.values = {{298, 2000}, {297, 150}, {80, 150}, {82, 256}, {79, 12}};
    ASSERT_TRUE(Open(file)) << converter.GetLog();
    EXPECT_TRUE(analog->ImportParValues(&converter));
    EXPECT_EQ(analog->GetPositionScale()->GetInternalValue(), 1234);
    EXPECT_DOUBLE_EQ(analog->GetPositionOffset()->GetValue(), -7);
    EXPECT_DOUBLE_EQ(analog->GetVelocityOffset()->GetValue(), 12);
    // 150 x 1000 / 0 has no result, so the scale stays at 100 and the log gets the velocity line;
    // the current scale does the same with its own divisor of 0.
    EXPECT_EQ(analog->GetVelocityScale()->GetInternalValue(), 100);
    EXPECT_EQ(analog->GetCurrentScale()->GetInternalValue(), 100);
    EXPECT_EQ(converter.GetLog(), kVelocityMin + kTorqueMin);
}

TEST_F(TarvikAnalogConvert, VelocityScaleRoundsAndHoldsBothBounds) {
    ASSERT_NO_FATAL_FAILURE(Motor(500, 5, 1000));
    // With a maximum speed of 500 the scale is old x 1000 / 500 + 0.5, cut toward zero. So 51
    // gives 102.5 and then 102, and -50 gives -99.5 and then -99, not -100. -150 gives -299.5,
    // which is held at -200 and logged.
    struct Case {
        int64_t old;
        int32_t scale;
        std::string log;
    } const cases[] = {{-150, -200, kVelocityMin}, {-50, -99, ""}, {51, 102, ""}, {99, 198, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.old);
        // A new converter for each case, so the log holds only that case's lines. The block itself
        // is kept from case to case.
        ZROlbraConverter conv;
        ParFile file;
        // 82 is there to keep the log quiet: 128 x 1000 / 1280 + 0.5 gives a torque scale of 100,
        // which is in range.
        file.values = {{80, c.old}, {82, 128}};
        ASSERT_TRUE(conv.OnOpenDocument(file.Write().Save(dir.File("v.par"))));
        analog->ImportParValues(&conv);
        EXPECT_EQ(analog->GetVelocityScale()->GetInternalValue(), c.scale);
        EXPECT_EQ(conv.GetLog(), c.log);
    }
}

TEST_F(TarvikAnalogConvert, AnalogOutputMapsTheOldSignalAndConvertsItsScale) {
    ASSERT_NO_FATAL_FAILURE(Motor(500, 5, 1000));
    // Each row writes its code to parameter 83 and its scale to 87. For velocity signals the scale
    // depends on the motor's lines: 320 shows as 600 at 1000 lines. For current 1280 shows as 10,
    // and a position scale of 5000 stays 5000 in both widths. An unknown code keeps its 77
    // unconverted under Unassigned.
    struct Case {
        const char* what;
        uint16_t model; // bit 0: an Olbra file
        int64_t code;
        int64_t scale;
        double lines;
        std::string signal;
        double shown;   // the 2-byte scale's display value
        double shown32; // the 4-byte scale's, set for position signals only
        std::string log;
    } const cases[] = {
        {"velocity", 0, 6, 320, 1000, "Velocity Feedback", 600, 0, kNoOutput2},
        {"current", 0, 0, 1280, 1000, "Current Command", 10, 0, kNoOutput2},
        {"position", 0, 9, 5000, 1000, "Position Feedback", 5000, 5000, kNoOutput2},
        {"unknown code", 0, 5, 77, 1000, "Unassigned", 77, 0, kNoSignal + kNoOutput2},
        {"olbra", 1, 7, 1234, 1000, "Velocity Command", 1234, 0, ""},
        // No lines: no velocity conversion, the scale goes back to its default, and the log says so.
        {"no lines", 0, 8, 320, 0, "Velocity Error", 0, 0, kOutputScaleMin + kNoOutput2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(drive->GetMotor()->GetLinesRevolution()->SetValue(c.lines));
        // 99 is a leftover that each import has to replace, also when the scale only goes back to
        // its default. The wide scale starts at 0 and must still be 0 after a signal that is not a
        // position.
        output->GetScale()->SetInternalValue(99);
        output->GetScale32()->SetInternalValue(0);
        ZROlbraConverter conv;
        ParFile file;
        file.model = c.model;
        file.values = {{83, c.code}, {85, -300}, {87, c.scale}};
        ASSERT_TRUE(conv.OnOpenDocument(file.Write().Save(dir.File("out.par"))));
        EXPECT_TRUE(output->ImportParValues(&conv));
        EXPECT_EQ(output->GetSignal()->GetAsString(), c.signal);
        EXPECT_DOUBLE_EQ(output->GetOffset()->GetValue(), -300);
        // An Olbra file's scale is taken over as it stands, so the raw value is compared; in the
        // other files it was converted, so the display value is.
        if (c.model & 1)
            EXPECT_EQ(output->GetScale()->GetInternalValue(), c.scale);
        else
            // A display value goes through the drive's output scale and comes back within its step.
            EXPECT_NEAR(output->GetScale()->GetValue(), c.shown, 0.05);
        EXPECT_NEAR(output->GetScale32()->GetValue(), c.shown32, 0.05);
        EXPECT_EQ(conv.GetLog(), c.log);
    }
}

// A null converter has to be answered with false before anything is read from it.
TEST_F(TarvikAnalogConvert, NoFileConvertsNothing) {
    EXPECT_FALSE(analog->ImportParValues(nullptr));
    EXPECT_FALSE(output->ImportParValues(nullptr));
}

} // namespace

} // namespace unit_TarvikAnalogConvertTest
