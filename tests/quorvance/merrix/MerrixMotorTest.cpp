// The Merrix motor against the motor catalogue: a pick fills the values, or leaves them to a drive
// that identifies its motor; the identification switch, the motor type and the encoder decide what
// is sent, shown and offered; values from a copy never query the catalogue.
#include "MerrixCatalogue.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRMotorOptions.h"
#include "kitbase/model/ZROptions.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRStringChoiceRow.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRMotorMerrix.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRMasterRowFactory.h"
#include "support/ModalScript.h"
#include "support/model/FakeStorage.h"
#include "support/model/TestDevice.h"
#include "support/ui/UiTestApp.h"

#include <algorithm>

namespace unit_MerrixMotorTest {

namespace {

using platform::core::IDOK;
using namespace merrix::motor;

// Which of the two texts appears depends on the picked motor's encoder. In these tests it appears
// when the pick flips the identification switch: Enabled to Disabled for QV-R 40-1 A, Disabled to
// Enabled for QV-R 80-3 C.
constexpr const char* kSmartEncoder =
    "The motor selected has an intelligent encoder. Auto Motor Iden will be enabled.";
constexpr const char* kNoSmartEncoder =
    "The motor selected does not have an intelligent encoder. Auto Motor Iden will be disabled.";

// Member order matters: the device holds a pointer to the storage and the motor is given a pointer
// to the device, so each is declared before its user and destroyed after it. Tests start off line
// and go on line with SetOffLine(false).
class MerrixMotorTest : public ::testing::Test {
protected:
    void SetUp() override {
        motor.Init();
        motor.DoSetDevice(&device);
        // The instance becomes part of the storage key, so the first test looks for resistance
        // under instance 1.
        motor.SetInstance(1);
    }
    std::string Text(int32_t id) { return motor.GetAttribute(id)->GetAsString(); }
    // A null message means that the pick must pass without any message box. The ASSERT ends only
    // this helper, so a test carries on after a failed pick.
    void Pick(const char* model, const char* message) {
        ModalScript script;
        if (message)
            script.ExpectMessage(message, IDOK);
        ASSERT_TRUE(motor.GetMotorModel()->SetAsString(model)) << model;
    }

    merrix_test::Catalogue catalogue;
    FakeStorage storage;
    TestDevice device{&storage, true};
    ZRMotorMerrix motor;
};

} // namespace

TEST_F(MerrixMotorTest, APickOffLineFillsTheValuesOfTheCatalogue) {
    EXPECT_EQ(Text(kCommutation), "Sinusoidal");
    // Identification starts out on, which is why the first pick of a motor without an intelligent
    // encoder brings up a message.
    EXPECT_EQ(motor.GetAutoMotorIden()->GetAsString(), "Enabled");
    Pick("QV-R 40-1 A", kNoSmartEncoder);
    EXPECT_EQ(motor.GetAutoMotorIden()->GetAsString(), "Disabled");
    const struct {
        int32_t id;
        const char* text;
    } values[] = {
        {kMotorTypeSelection, "Rotary"},
        {kMotorFlag, "Standard"},
        {kResistance, "14.2"},
        {kInductance, "21.5"},
        {kContinuousCurrent, "1.5"},
        {kEncoder, "Incremental"},
        {kSinusoidalStartup, "Hall Inputs"},
        {kTorqueConstant, "0.18"},
        {kPolesPerRevolution, "8"},
        {kMaximumSpeedRpm, "6000"},
        {kLinesPerRevolution, "2000"},
    };
    for (const auto& v : values)
        EXPECT_EQ(Text(v.id), v.text) << v.id;
    // Every value went to the project.
    EXPECT_FLOAT_EQ(storage.floats[FakeStorage::Key(13, 1, kResistance)], 14.2f);

    // A model the catalogue does not have changes nothing.
    Pick("Somebody's Motor", nullptr);
    // The unknown name is still accepted as text, since Pick asserts that SetAsString succeeds;
    // only the values of the earlier pick stay.
    EXPECT_EQ(Text(kResistance), "14.2");
}

TEST_F(MerrixMotorTest, AModelTextWithAQuoteIsAPlainValue) {
    Pick("QV-R 40-1 A", kNoSmartEncoder);
    // Were the quote to end the string inside a lookup, the first text would match every row and
    // the second would find QV-L 25-1 A with its 9.8. A resistance still at 14.2 shows that
    // neither matched.
    for (const char* model : {"x' OR 'a'='a", "QV-L 25-1 A' --"}) {
        Pick(model, nullptr);
        EXPECT_EQ(Text(kResistance), "14.2") << model;
    }
}

TEST_F(MerrixMotorTest, ALinearMotorShowsTheLinearValues) {
    Pick("QV-L 25-1 A", kNoSmartEncoder);
    EXPECT_EQ(Text(kMotorTypeSelection), "Linear");
    EXPECT_EQ(Text(kResistance), "9.8");
    // The rotary values are hidden and their linear counterparts shown, for example torque
    // constant against force constant.
    for (int32_t id : {kTorqueConstant, kInertia, kPolesPerRevolution, kLinesPerRevolution, kMaximumSpeedRpm,
                       kTotalInertia})
        EXPECT_TRUE(motor.GetAttribute(id)->IsHidden()) << id;
    for (int32_t id :
         {kForceConstant, kMass, kTotalMovingMass, kElectricalCycle, kLinesPerMeter, kMaximumSpeedLinear})
        EXPECT_FALSE(motor.GetAttribute(id)->IsHidden()) << id;
}

TEST_F(MerrixMotorTest, OnLineAnIntelligentEncoderLeavesTheMotorToTheDrive) {
    device.SetOffLine(false);
    {
        ModalScript script; // switched off: the drive is told, errors shown
        ASSERT_TRUE(motor.GetAutoMotorIden()->SetAsString("Disabled"));
    }
    ASSERT_EQ(storage.serviceCalls.size(), 1u);
    EXPECT_EQ(storage.serviceCalls[0].service, kIdentificationOff);
    // Kept to compare after the pick: with identification on, the catalogue's resistance must not
    // replace it.
    const std::string resistance = Text(kResistance);

    Pick("QV-R 80-3 C", kSmartEncoder);
    EXPECT_EQ(motor.GetAutoMotorIden()->GetAsString(), "Enabled");
    // Exactly one more service, the encoder read, follows from the pick; the switch it turns on
    // sends it.
    ASSERT_EQ(storage.serviceCalls.size(), 2u);
    EXPECT_EQ(storage.serviceCalls[1].service, kReadEncoderData);
    EXPECT_EQ(Text(kResistance), resistance);

    // A failed read says so in our words.
    motor.GetAutoMotorIden()->SetAsString("Disabled");
    // The failure is set up only after switching off, because that step calls a service too and
    // would use it up.
    storage.FailNext(ZRError(3, "refused"), "InvokeService");
    ModalScript script;
    script.ExpectMessage("Drive was unable to read data from intelligent encoder", IDOK);
    motor.GetAutoMotorIden()->SetAsString("Enabled");
}

TEST_F(MerrixMotorTest, TheEncoderDecidesTheInterpolationAndOnLineTheSerialChoicesAreNotOffered) {
    ZRAttribute* interpolation = motor.GetAttribute(kMotorEncoderInterpolation);
    EXPECT_FALSE(interpolation->GetEnabled());
    // Incremental comes last so that the loop also sees interpolation go from enabled back to
    // disabled.
    for (const char* encoder : {"Sine/Cosine", "SRS/SRM", "Incremental"}) {
        ASSERT_TRUE(motor.GetEncoder()->SetAsString(encoder));
        EXPECT_EQ(interpolation->GetEnabled(), std::string(encoder) != "Incremental") << encoder;
    }
    device.SetOffLine(false);
    motor.SetVersion(3);
    const auto& encoders = motor.GetEncoder()->GetOptions()->GetStrings();
    // The lists are compared whole, so order counts: SRS/SRM, accepted off line above, is missing
    // here, and the invalid text closes each list.
    EXPECT_EQ(encoders, (std::vector<std::string>{"Incremental", "Sine/Cosine", ZROptions::InvalidText}));
    const auto& startups = motor.GetSinusoidalStartup()->GetOptions()->GetStrings();
    EXPECT_EQ(startups, (std::vector<std::string>{"Self-Sensing", "Hall Inputs", ZROptions::InvalidText}));
}

TEST_F(MerrixMotorTest, ACopyTakesTheSourcesValuesWithoutTheCatalogue) {
    ZRMotorMerrix source;
    source.Init();
    // Switched off first, so the source's pick below has no switch to flip and needs no scripted
    // message.
    source.GetAutoMotorIden()->SetAsString("Disabled");
    {
        ModalScript script;
        script.ExpectMessage(kNoSmartEncoder, IDOK);
        // The target starts as a linear motor, so "Rotary" at the end can only have come with the
        // copy.
        motor.GetMotorModel()->SetAsString("QV-L 25-1 A");
    }
    source.GetMotorModel()->SetAsString("QV-R 40-1 A");
    // Differs on purpose from the catalogue's 14.2 for this model: a lookup during the copy would
    // bring 14.2 back in place of 3.5.
    source.GetAttribute(kResistance)->SetAsString("3.5");
    ModalScript script; // no message, no lookup
    motor.Copy(&source, false);
    EXPECT_EQ(motor.GetMotorModel()->GetAsString(), "QV-R 40-1 A");
    EXPECT_EQ(Text(kResistance), "3.5");
    EXPECT_EQ(Text(kMotorTypeSelection), "Rotary");
}

TEST_F(MerrixMotorTest, TheModelRowOffersTheCatalogueMotorsThatPassTheFilter) {
    // Qt needs its application object before any widget is created.
    TestApp();
    std::unique_ptr<ZRGridRow> row =
        ZRMasterRowFactory::CreateRow(ZRFamilyRegistry::Instance(), motor.GetMotorModel(), false);
    auto* choice = dynamic_cast<ZRStringChoiceRow*>(row.get());
    EXPECT_NE(choice, nullptr);
    // What the row offers.
    ZRMotorOptions options(&motor, motor.GetMotorRS(), motor.GetMotorFilter());
    // A reference into the options object, which therefore has to stay alive through the searches
    // below.
    const std::vector<std::string>& models = options.GetStrings();
    for (const char* model : {"QV-R 40-1 A", "QV-R 80-3 C", "QV-L 25-1 A"})
        EXPECT_NE(std::find(models.begin(), models.end(), model), models.end()) << model;
    // A motor whose encoder the drive does not read is left out.
    EXPECT_EQ(std::find(models.begin(), models.end(), "QV-R 80-1 A"), models.end());
}

} // namespace unit_MerrixMotorTest
