// The Zelna motor block against the motor catalogue: a pick copies the record and sets the drive's
// motor code, the start switches choose the list of motors, a fresh block's values, and model texts
// that are plain values.
#include "quorvance/zelna/ZelnaMotor.h"
#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRMotorOptions.h"
#include "kitbase/model/ZRMotorRS.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "platform/db/Database.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "quorvance/zelna/ZelnaIds.h"
#include "quorvance/zelna/ZelnaMotorCodes.h"
#include "support/ModalScript.h"
#include "support/ProgramData.h"
#include "support/model/FakeStorage.h"
#include "support/model/TestDevice.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace unit_ZelnaMotorTest {

namespace {

constexpr const char* kSmartEncoder =
    "The motor selected has an intelligent encoder. Auto Motor Iden will be enabled.";
constexpr const char* kNoSmartEncoder =
    "The motor selected does not have an intelligent encoder. Auto Motor Iden will be disabled.";

// A copy of the build's motor catalogue, opened as the program opens it.
class Catalogue : public ProgramData {
public:
    Catalogue() { EXPECT_TRUE(Load()); }
    platform::db::Database* Db() { return ZRGlobalDataMgr::Instance()->GetMotorDB(); }
    // A custom rotary motor of that name, with encoder type 4 and a flat flux row.
    void AddMotor(int id, const std::string& model) {
        auto& db = ZRGlobalDataMgr::Instance()->GetWritableMotorDB();
        db.Execute("INSERT INTO Motor (MotorID, Model, StandardMotor, TypeID, Resistance, Inductance, "
                   "IntermittentCurrent, ContinuousCurrent, EncoderID, CommutationID, StartupID, "
                   "HallInputOffset, RatedVoltage) VALUES (?, ?, 0, 0, 3.0, 1.0, 2.0, 1.0, 4, 2, 2, 0, 230)",
                   {id, model});
    }
};

// Off line, on the fake storage of a project.
class ZelnaMotorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(catalogue.Db(), nullptr);
        motor.Init();
        motor.Attach(&device, 1);
    }
    int32_t StoredCode() {
        return storage.longs[FakeStorage::Key(zelna::kMotorType, 1, zelna::attr::kKvzMotorModel)];
    }

    Catalogue catalogue;
    FakeStorage storage;
    TestDevice device{&storage, true};
    ZelnaMotor motor;
};

TEST_F(ZelnaMotorTest, AFreshBlockOffersTheMotorCodesHiddenAndARatioOfOne) {
    EXPECT_EQ(motor.GetClass(), zelna::kMotorType);
    EXPECT_EQ(motor.GetVersion(), 768u);
    EXPECT_EQ(motor.GetInertiaRatio()->GetAsString(), "1.00");
    ZRIndexSelection* code = motor.GetKvzMotorModel();
    EXPECT_TRUE(code->IsHidden());
    EXPECT_EQ(code->GetAsString(), "KV STANDARD");
    // The 161 codes and the selection's "Unexpected Value" placeholder.
    EXPECT_EQ(code->GetOptions()->GetStrings().size(), 162u);
    EXPECT_EQ(code->GetOptions()->GetStrings()[160], zelna::kMotorCodes[160].text);
    // First after the name, before "Auto Motor Iden".
    auto properties = motor.GetProperties().begin();
    EXPECT_EQ(*std::next(properties), static_cast<ZRAttribute*>(code));
    EXPECT_EQ(*std::next(properties, 2), static_cast<ZRAttribute*>(motor.GetAutoMotorIden()));
}

TEST_F(ZelnaMotorTest, AChosenModelCopiesItsRecordAndSetsTheMotorCode) {
    catalogue.AddMotor(91, "KVR 9999Z"); // a covered family, but no code of its own
    const struct {
        const char* model;
        const char* message; // the identification message the pick shows, if any
        const char* code;
    } cases[] = {
        {"KVR 0401A", nullptr, "KVR 0401A"},
        {"KVR 9999Z", nullptr, "KVR 0401A"},
        {"QV-R 40-1 A", kNoSmartEncoder, "KV STANDARD"},
        {"KVS 0751A", kSmartEncoder, "KVS 0751A"},
        {"QV-X 90-1 S", kNoSmartEncoder, "KV STANDARD"}, // a custom motor
        {"KVR 1502C", kSmartEncoder, "KVR 1502C"},
        {"Default Motor", nullptr, "KVR 1502C"}, // not in the catalogue: nothing changes
    };
    for (const auto& c : cases) {
        ModalScript script;
        if (c.message)
            script.ExpectMessage(c.message, platform::core::IDOK);
        ASSERT_TRUE(motor.GetMotorModel()->SetAsString(c.model)) << c.model;
        EXPECT_EQ(motor.GetKvzMotorModel()->GetAsString(), c.code) << c.model;
    }
    EXPECT_EQ(StoredCode(), 0x91036); // "KVR 1502C"
    EXPECT_EQ(motor.GetResistance()->GetAsString(), "0.410");
}

TEST_F(ZelnaMotorTest, AModelTextWithAQuoteIsAPlainValue) {
    {
        ModalScript script;
        ASSERT_TRUE(motor.GetMotorModel()->SetAsString("KVR 0401A"));
    }
    const uint32_t resistance = motor.GetResistance()->GetInternalValue();
    catalogue.AddMotor(92, "KVS 0'Neil");
    for (const char* model : {"x' OR 'a'='a", "QV-R 40-1 A' --"}) {
        ModalScript script;
        motor.GetMotorModel()->SetAsString(model);
        EXPECT_EQ(motor.GetResistance()->GetInternalValue(), resistance) << model;
        EXPECT_EQ(motor.GetKvzMotorModel()->GetAsString(), "KVR 0401A") << model;
    }
    ModalScript script;
    motor.GetMotorModel()->SetAsString("KVS 0'Neil");
    EXPECT_EQ(motor.GetResistance()->GetInternalValue(), 768u);
    EXPECT_EQ(motor.GetKvzMotorModel()->GetAsString(), "KVR 0401A"); // covered prefix, no code
}

TEST_F(ZelnaMotorTest, TheStartSwitchesChooseWhichMotorsAreOffered) {
    EXPECT_EQ(ZelnaMotor::FilterFor(true, true), ZelnaMotor::FilterFor(true, false));
    EXPECT_TRUE(ZelnaMotor::FilterFor(false, false).ends_with("= 0)) "));
    const struct {
        bool kvl, engineering;
        const char* model;
        bool offered;
    } cases[] = {
        {false, false, "KVR 0401A", true},    {false, false, "QV-R 40-1 A", true},
        {false, false, "QV-X 90-1 S", true},                                      // custom motors always
        {false, false, "QV-R 60-2 A", false},                                     // only with "KVL"
        {false, false, "QV-L 50-4 A", true},  {false, false, "KVS 1001B", false}, // its flux saturates
        {false, true, "KVS 1001B", true},     {false, true, "QV-R 60-2 A", false},
        {true, false, "QV-R 60-2 A", true},   {true, false, "QV-R 100-3 A", true},
        {true, false, "QV-R 130-4 A", false},
    };
    for (const auto& c : cases) {
        ZRMotorOptions options(&motor, motor.GetMotorRS(), ZelnaMotor::FilterFor(c.kvl, c.engineering));
        const auto& texts = options.GetStrings();
        EXPECT_EQ(std::find(texts.begin(), texts.end(), c.model) != texts.end(), c.offered)
            << c.model << " kvl " << c.kvl << " eng " << c.engineering;
    }
}

} // namespace

} // namespace unit_ZelnaMotorTest
