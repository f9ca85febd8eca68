// A whole drive from an older-family parameter file: product type, the drive's own settings, the
// warnings of the conversion log and the files the drive refuses.
#include "TarvikBlockFixture.h"
#include "support/model/ParDriveFile.h"

#include "kitbase/model/ZRError.h"
#include "quorvance/tarvik/TarvikBlockSetup.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZRDeviceNetTarvik.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZRMotorTarvik.h"
#include "quorvance/tarvik/ZRServiceInfo.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace unit_ZRDriveImportTest {

namespace {

using namespace tarvik;

// Splits on newlines without keeping them. A newline at the very end of the log adds no empty
// entry, so "a\nb\n" gives two lines, while a blank line in the middle stays as an empty string.
// The tail comparison in the first test relies on this: the last entry is real text.
std::vector<std::string> Lines(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Whether the lines appear in the log in this order (other lines may come between).
bool InOrder(const std::string& log, const std::vector<std::string>& expected) {
    // One forward pass: each search starts where the previous match ended. For a log of A, B, C
    // the list {A, C} passes and {C, A} fails, because nothing is left to search after C. An empty
    // list passes for whatever log is given.
    const std::vector<std::string> lines = Lines(log);
    auto at = lines.begin();
    for (const std::string& line : expected) {
        // Matches whole lines, not parts of them, so the expected text needs the leading "- " or
        // "Warning: " and the closing full stop exactly as logged.
        at = std::find(at, lines.end(), line);
        if (at == lines.end())
            return false;
        // Steps past the match, so a line listed twice has to be logged twice.
        ++at;
    }
    return true;
}

// A drive as Init leaves it, for its defaults.
std::unique_ptr<ZRDrive> FreshDrive(int32_t type) {
    // The tests compare against such a drive where a setting should stay untouched, instead of
    // repeating the default as a literal that would have to follow every change of the defaults.
    auto drive = std::make_unique<ZRDrive>(type);
    drive->Init();
    return drive;
}

// Seven parameters and the closing communication warning, in log order. The first test wants them
// as the very last lines of the log, so the order here matters and a line logged later belongs at
// the end of this list.
const std::vector<std::string> kUnsupportedTail = {
    "- Bemf Constant (Ke)",    "- Torque Scale Value",         "- Torque Scale Text",
    "- Current Feedforward",   "- Disable PWM Switching",      "- Motor Invert Rotation Flag",
    "- Fault actions",         "Warning: Using Tarvik default communication settings.",
};

// Adds to the block fixture a scratch directory and the conversion that most of these tests start
// with. The converter comes from the caller, so that its log can still be read once the drive has
// been returned.
class DriveImport : public TarvikBlockFixture {
protected:
    // Reads the file and converts it into a fresh drive of the type its model asks for, as the
    // import command does. The motor's lines and current and the drive size are first set as the file
    // gives them, so that the drive's own rules are seen whatever the blocks' conversions do.
    std::unique_ptr<ZRDrive> Convert(const ParFile& file, ZROlbraConverter& converter) {
        // The file has to be opened before the model is asked for, since the model read from it
        // decides which type of drive is built. A failed open is reported together with the log
        // but does not stop the helper, as a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(converter.OnOpenDocument(file.Write().Save(dir.File("drive.par")))) << converter.GetLog();
        auto drive =
            std::make_unique<ZRDrive>(converter.IsIndexingModel() ? kIndexingDriveType : kStandardDriveType);
        drive->Init();
        ZRMotorTarvik* motor = drive->GetMotor();
        // Goes in before ImportParValues, which needs the motor's lines and current as divisors
        // for the scale factors and current limits. A zero in the file is passed on as zero, and
        // the test of unusable divisors depends on that.
        motor->GetLinesRevolution()->SetInternalValue(static_cast<uint32_t>(file.values.at(50)));
        motor->GetIntermittentCurrent()->SetInternalValue(static_cast<uint32_t>(file.values.at(52)));
        SelectValue(*drive->GetServiceInfo()->GetDriveSize(), 1);
        drive->ImportParValues(&converter);
        return drive;
    }

    // Every Convert in a test writes the same drive.par here, so a loop over cases overwrites the
    // file of the previous case.
    TempDir dir;
};

// The one test that looks at the whole result of an unmodified DriveParFile. The tests below
// change single entries of that file and check only what the change touches.
TEST_F(DriveImport, AWholeFileFillsTheDriveWithItsWarnings) {
    ZROlbraConverter converter;
    const auto drive = Convert(DriveParFile(), converter);

    EXPECT_EQ(drive->GetName().GetValue(), "Axis 7");
    EXPECT_EQ(drive->GetProductType(), 0x0Eu);
    EXPECT_FALSE(drive->HasDeviceNetChild());
    // Both encoders take the same factors and labels.
    for (auto [scale, label] : {std::pair{drive->GetPositionScaleAttribute(), drive->GetPositionLabel()},
                                {drive->GetAuxEncoderPositionScale(), drive->GetAuxEncoderPositionLabel()}}) {
        EXPECT_FLOAT_EQ(scale->GetValue(), 2.0F);
        EXPECT_EQ(label->GetValue(), "mm");
    }
    for (auto [scale, label] : {std::pair{drive->GetVelocityScaleAttribute(), drive->GetVelocityLabel()},
                                {drive->GetAuxEncoderVelocityScale(), drive->GetAuxEncoderVelocityLabel()}}) {
        // The quotient is about 133.33 and has no exact float value, so it is compared with the
        // few units of rounding that EXPECT_FLOAT_EQ allows.
        EXPECT_FLOAT_EQ(scale->GetValue(), 8000.0F / 60.0F);
        EXPECT_EQ(label->GetValue(), "mm/s");
    }
    // The acceleration factor has the velocity's divisor.
    for (auto [scale, label] :
         {std::pair{drive->GetAccelerationScaleAttribute(), drive->GetAccelerationLabel()},
          {drive->GetAuxEncoderAccelerationScale(), drive->GetAuxEncoderAccelerationLabel()}}) {
        EXPECT_FLOAT_EQ(scale->GetValue(), 400.0F);
        EXPECT_EQ(label->GetValue(), "mm/s2");
    }
    // This is the cap and not the file's own number: the log below must hold the warning that the
    // address was out of range. The forward limit of 100 further down comes about the same way,
    // while the reverse limit of 50 is a converted value.
    EXPECT_EQ(drive->GetDriveAddress()->GetInternalValue(), 253u);
    EXPECT_EQ(drive->GetOperationMode()->GetAsString(), "Preset Current");
    EXPECT_EQ(drive->GetAcceleration()->GetInternalValue(), 4000u);
    EXPECT_EQ(drive->GetMotorForwardDir()->GetAsString(), "Reverse");
    EXPECT_EQ(drive->GetInPositionTime()->GetInternalValue(), 20u) << "0 is below the range: the default stays";
    EXPECT_EQ(drive->GetZeroSpeed()->GetInternalValue(), 2000u);
    EXPECT_EQ(drive->GetSpeedWindow()->GetInternalValue(), 4000u);
    EXPECT_EQ(drive->GetUpToSpeed()->GetInternalValue(), 6000u);
    EXPECT_EQ(drive->GetPositive()->GetInternalValue(), 100u);
    EXPECT_EQ(drive->GetNegative()->GetInternalValue(), 50u);
    EXPECT_EQ(drive->GetOperModeOverride()->GetAsString(), "Preset Velocity");
    EXPECT_EQ(drive->GetBroadcastAddress()->GetInternalValue(), 7u);
    EXPECT_EQ(drive->GetDisplayedUnits()->GetAsString(), "User");
    // The baud rate is compared with a fresh drive because the import leaves communication at its
    // defaults, which the last line of the log announces.
    EXPECT_EQ(drive->GetBaudRate()->GetValue(), FreshDrive(kStandardDriveType)->GetBaudRate()->GetValue());

    const std::string log = converter.GetLog();
    std::vector<std::string> expected = {
        "Warning: Drive address is out of range. Setting to max allowed.",
        "Warning: Forward current limit value is out of range. Setting to max allowed.",
        "Warning! The following parameters are not supported:",
        "- Velocity Update Rate",
        "- Repair History",
    };
    // The two parameters listed just above come before the shared tail; together they make the
    // nine unsupported entries of a Calto file.
    expected.insert(expected.end(), kUnsupportedTail.begin(), kUnsupportedTail.end());
    EXPECT_TRUE(InOrder(log, expected)) << log;
    const std::vector<std::string> lines = Lines(log);
    // Has to be fatal: with fewer lines than the tail, the iterator arithmetic below would point
    // before the start of the vector.
    ASSERT_GE(lines.size(), kUnsupportedTail.size());
    // InOrder would accept further lines after the tail or between its entries. This comparison
    // does not: the log must end with exactly these eight lines.
    EXPECT_TRUE(std::equal(kUnsupportedTail.begin(), kUnsupportedTail.end(), lines.end() - kUnsupportedTail.size()))
        << log;
}

TEST_F(DriveImport, ProductTypeFollowsTheModelWord) {
    // In these rows the 2 bit of the model picks the indexing drive: 5 (4+1) gives 0x2E on a
    // standard drive, 7 (4+2+1) gives 0x2D on an indexing one. Models 8 to 11 give 0x1E or 0x1D
    // and a DeviceNet child, yet 12 and 14 return to 0x0E and 0x0D without one. The last row has
    // the model of an indexing drive but a version too old for it to count.
    struct Case {
        int version;
        uint16_t model;
        uint32_t productType;
        bool deviceNet;
        int32_t type;
    } const cases[] = {
        {8, 0, 0x0E, false, kStandardDriveType},  {8, 1, 0x0E, false, kStandardDriveType},
        {8, 2, 0x0D, false, kIndexingDriveType},  {8, 3, 0x0D, false, kIndexingDriveType},
        {8, 5, 0x2E, false, kStandardDriveType},  {8, 7, 0x2D, false, kIndexingDriveType},
        {8, 8, 0x1E, true, kStandardDriveType},   {8, 9, 0x1E, true, kStandardDriveType},
        {8, 10, 0x1D, true, kIndexingDriveType},  {8, 11, 0x1D, true, kIndexingDriveType},
        {8, 12, 0x0E, false, kStandardDriveType}, {8, 14, 0x0D, false, kIndexingDriveType},
        {3, 7, 0x0E, false, kStandardDriveType}, // no model word: a standard Calto drive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << " version " << c.version);
        ParFile file = DriveParFile();
        file.version = c.version;
        file.model = c.model;
        ZROlbraConverter converter;
        const auto drive = Convert(file, converter);
        EXPECT_EQ(drive->GetClass(), c.type);
        EXPECT_EQ(drive->GetProductType(), c.productType);
        EXPECT_EQ(drive->HasDeviceNetChild(), c.deviceNet);
        const auto& children = drive->GetChildren();
        // The flag alone is not enough: the block must be among the children exactly once when the
        // model has DeviceNet, and must be absent otherwise. A block added twice would give 2 and
        // fail.
        EXPECT_EQ(std::count(children.begin(), children.end(), drive->GetDeviceNet()), c.deviceNet ? 1 : 0);
        // An Olbra file lists seven unsupported parameters, a Calto file nine.
        const bool olbra = c.version >= 4 && (c.model & 1);
        // These are the two entries that make the difference between nine and seven. The version 3
        // row has an odd model, 7, but still counts as Calto, so both lines are expected there.
        EXPECT_EQ(InOrder(converter.GetLog(), {"- Velocity Update Rate", "- Repair History"}), !olbra);
    }
}

// Does not go through Convert, because the exception would leave that helper and take the drive
// with it, and the drive is what has to be inspected afterwards.
TEST_F(DriveImport, CaltoSercosFilesAreRefusedBeforeTheDriveChanges) {
    for (uint16_t model : {4, 6}) {
        SCOPED_TRACE(model);
        ParFile file = DriveParFile();
        file.model = model;
        ZROlbraConverter converter;
        // Opening the file must succeed; the refusal comes from ImportParValues, not from reading.
        ASSERT_TRUE(converter.OnOpenDocument(file.Write().Save(dir.File("sercos.par"))));
        ZRDrive drive(kIndexingDriveType);
        drive.Init();
        const std::string name = drive.GetName().GetValue();
        EXPECT_THROW(drive.ImportParValues(&converter), ZRError);
        // Compares the whole log, so the refusal has to come before any other warning is written.
        EXPECT_EQ(converter.GetLog(), "Error: Calto Sercos is not supported.\n");
        EXPECT_EQ(drive.GetName().GetValue(), name);
        // Together with the unchanged name this shows that the model is checked before the first
        // setting is stored: the product type has not been assigned either.
        EXPECT_FALSE(drive.IsProductTypeKnown());
    }
}

// The mode pair maps to an option value; a value the drive does not offer keeps the selection.
TEST_F(DriveImport, ModePairsSelectTheirModeOrKeepTheOldOne) {
    // A null mode means that the default stays and a warning is logged. The second number matters
    // only for some modes: 1,1 and 1,9 both give Preset Current, and 2,5 selects the auxiliary
    // encoder follower although 5 appears nowhere else as a second number.
    struct Case {
        uint16_t model;
        int32_t a, b;
        const char* mode;
    } const cases[] = {
        {0, 0, 0, "Analog Velocity Input"},
        {0, 0, 1, "Analog Current Input"},
        {0, 0, 2, "Preset Velocity"},
        {0, 1, 0, "Preset Velocity"},
        {0, 1, 1, "Preset Current"},
        {0, 1, 9, "Preset Current"},
        {0, 2, 5, "Follower: Auxiliary Encoder"},
        {0, 3, 0, "Follower: Step/Direction"},
        {2, 5, 0, "Indexing"},
        {2, 7, 0, "Preset Position"},
        {0, 5, 0, nullptr}, // no indexing on a standard drive
        {0, 8, 0, nullptr},
        {0, -2, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "," << c.b);
        ParFile file = DriveParFile();
        file.model = c.model;
        // Entries 96 and 97 are the pair of the operation mode, 213 and 214 that of its override.
        // Both pairs get the same numbers, so one expected text serves for both attributes.
        file.values[96] = file.values[213] = c.a;
        file.values[97] = file.values[214] = c.b;
        ZROlbraConverter converter;
        // The default is taken from a drive of the same type as the converted one. The models in
        // this table are just 0 and 2, so a nonzero model means the indexing drive.
        const std::string before =
            FreshDrive(c.model ? kIndexingDriveType : kStandardDriveType)->GetOperationMode()->GetAsString();
        const auto drive = Convert(file, converter);
        const std::string expected = c.mode ? c.mode : before;
        EXPECT_EQ(drive->GetOperationMode()->GetAsString(), expected);
        EXPECT_EQ(drive->GetOperModeOverride()->GetAsString(), expected);
        const bool warned = converter.GetLog().find("Operation Mode value") != std::string::npos;
        // Checked in both directions: a pair that maps must not warn, and one that does not map
        // must not be dropped silently.
        EXPECT_EQ(warned, c.mode == nullptr) << converter.GetLog();
    }
}

TEST_F(DriveImport, OlderFormatsLeaveOverrideAndBroadcastAlone) {
    // Version 5 brings neither setting, 6 brings the override and 8 brings both. A null override
    // stands for the fresh drive's own selection, and 255 is what the broadcast address keeps when
    // the file does not supply it. As a field name override is legal, since C++ reserves the word
    // only in certain positions.
    struct Case {
        int version;
        const char* override;
        uint32_t broadcast;
    } const cases[] = {{5, nullptr, 255}, {6, "Preset Velocity", 255}, {8, "Preset Velocity", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        ParFile file = DriveParFile();
        file.version = c.version;
        ZROlbraConverter converter;
        const auto drive = Convert(file, converter);
        const std::string defaultOverride = FreshDrive(kStandardDriveType)->GetOperModeOverride()->GetAsString();
        EXPECT_EQ(drive->GetOperModeOverride()->GetAsString(), c.override ? c.override : defaultOverride);
        EXPECT_EQ(drive->GetBroadcastAddress()->GetInternalValue(), c.broadcast);
    }
}

TEST_F(DriveImport, CurrentLimitsAndAddressAreHeldWithinTheirRanges) {
    // With the motor current of this file 1920 is 100 percent, so 960 gives 50. At 1921 the result
    // is about 100.05, which would be stored as 100 anyway, but the warning is still due: the
    // range is judged before the fraction is lost. The address has its edge between 253 and 254.
    struct Case {
        int64_t forward, address;
        uint32_t limit, driveAddress;
        const char* warning;
    } const cases[] = {
        {1920, 253, 100, 253, nullptr},
        {1921, 253, 100, 253, "Warning: Forward current limit value is out of range. Setting to max allowed."},
        {960, 253, 50, 253, nullptr},
        {960, 254, 50, 253, "Warning: Drive address is out of range. Setting to max allowed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.forward << " " << c.address);
        ParFile file = DriveParFile();
        file.values[42] = c.forward;
        file.values[94] = c.address;
        ZROlbraConverter converter;
        const auto drive = Convert(file, converter);
        EXPECT_EQ(drive->GetPositive()->GetInternalValue(), c.limit);
        EXPECT_EQ(drive->GetDriveAddress()->GetInternalValue(), c.driveAddress);
        const std::vector<std::string> lines = Lines(converter.GetLog());
        const long warnings = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("Forward current") != std::string::npos || line.find("Drive address") != std::string::npos;
        });
        // Counts both kinds of message together, so a case that exceeds one range must not warn
        // about the other, nor warn twice.
        EXPECT_EQ(warnings, c.warning ? 1 : 0) << converter.GetLog();
        if (c.warning) {
            EXPECT_TRUE(InOrder(converter.GetLog(), {c.warning})) << converter.GetLog();
        }
    }
}

// Factors the drive cannot use (no lines, a zero or damaged float, no current base) keep their
// defaults, each with a warning, instead of storing infinity or garbage.
TEST_F(DriveImport, ValuesWithoutAUsableDivisorKeepTheirDefaults) {
    // NaN is tested next to zero because it compares false with every number, so a check for zero
    // or for a negative value alone would let it through. Convert copies the two zeros below into
    // the motor as well, so no usable lines or current are left there either.
    ParFile file = DriveParFile();
    file.values[13] = FloatBits(0.0F);
    file.values[14] = FloatBits(std::numeric_limits<float>::quiet_NaN());
    file.values[50] = 0; // no lines
    file.values[52] = 0; // no intermittent current
    ZROlbraConverter converter;
    const auto drive = Convert(file, converter);
    for (ZRFloatAttribute* factor :
         {drive->GetPositionScaleAttribute(), drive->GetAuxEncoderPositionScale(), drive->GetVelocityScaleAttribute(),
          drive->GetAuxEncoderVelocityScale(), drive->GetAccelerationScaleAttribute(),
          drive->GetAuxEncoderAccelerationScale()}) {
        EXPECT_TRUE(std::isfinite(factor->GetValue()));
        EXPECT_FLOAT_EQ(factor->GetValue(), 1.0F);
    }
    EXPECT_EQ(drive->GetPositive()->GetInternalValue(), 100u);
    // The telling one of the two limits: the unmodified file converts to 50 here, so 100 can only
    // be the default. For the forward limit 100 is also the cap, and just the log tells the two
    // apart.
    EXPECT_EQ(drive->GetNegative()->GetInternalValue(), 100u);
    EXPECT_EQ(drive->GetZeroSpeed()->GetInternalValue(), 0u);
    EXPECT_TRUE(InOrder(converter.GetLog(),
                        {
                            "Warning: Position scale value is out of range. Keeping the default.",
                            "Warning: Velocity scale value is out of range. Keeping the default.",
                            "Warning: Acceleration scale value is out of range. Keeping the default.",
                            "Warning: Forward current limit cannot be converted without a current rating. Keeping "
                            "the default.",
                            "Warning: Reverse current limit cannot be converted without a current rating. Keeping "
                            "the default.",
                        }))
        << converter.GetLog();
}

} // namespace

} // namespace unit_ZRDriveImportTest
