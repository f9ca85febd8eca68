// The Zelna tuning block: its fresh values and lists, the ranges, the integrator modes that hide the
// threshold, the copies of the main gains into the three alternate sets and the node's commands.
#include "quorvance/zelna/ZelnaTuning.h"
#include "kitbase/model/ZRCompositeAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "quorvance/zelna/ZelnaCommand.h"
#include "quorvance/zelna/ZelnaIds.h"
#include "support/ModalScript.h"
#include "support/model/FakeStorage.h"
#include "support/model/TestDevice.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace unit_ZelnaTuningTest {

namespace {

using Strings = std::vector<std::string>;
using Ids = std::vector<int32_t>;

// Keeps the order in which numbers are written.
class RecordingStorage : public FakeStorage {
public:
    // The attribute number is noted before the base class is called, so a write that the base
    // refuses is still listed. The base's result goes back unchanged and the fake keeps the value,
    // which lets a test check both the order and what was stored.
    bool WriteUlong(int32_t cls, int32_t instance, int32_t attribute, uint32_t value, int size) override {
        written.push_back(attribute);
        return FakeStorage::WriteUlong(cls, instance, attribute, value, size);
    }
    // Attribute numbers in call order, without class, instance or value; writes through other
    // methods do not show here. A test clears it just before the step it measures.
    std::vector<int32_t> written;
};

// A drive-like parent holding the two auxiliary function composites the block binds into.
class AuxDrive : public ZRObject {
public:
    AuxDrive() : aux1(GetDevice()), aux2(GetDevice()) {}
    // Has to run before the tuning block's Init, since the block binds into these two composites.
    // Both start as "0000", so a digit that differs later came from a selection made in the block.
    void Init() override {
        ZRObject::Init();
        for (auto [composite, id, name] :
             {std::tuple{&aux1, zelna::attr::kAuxiliaryFunctions1, "Auxiliary Funcion Selection 1"},
              std::tuple{&aux2, zelna::attr::kAuxiliaryFunctions2, "Auxiliary Funcion Selection 2"}}) {
            composite->SetObject(this);
            composite->Define(id);
            composite->SetName(name);
            composite->SetValue("0000");
            AddProperty(composite);
        }
    }
    ZRCompositeAttribute aux1, aux2;
};

class ZelnaTuningTest : public ::testing::Test {
protected:
    void SetUp() override {
        drive.Init();
        auto block = std::make_unique<ZelnaTuning>();
        // Taken before the move, because the local unique_ptr is empty afterwards. This pointer
        // does not own the block.
        tuning = block.get();
        drive.AddChild(std::move(block), false);
        // Initialised once it is the drive's child, so that the block can reach its parent's
        // composites.
        tuning->Init();
    }
    // On a drive that takes every write.
    void OnLine() {
        device.SetOffLine(false);
        // Attached here and not in SetUp, so a test that skips OnLine works on a block that was
        // given no device. The instance set next is part of the key under which the fake keeps a
        // value.
        tuning->SetDevice(&device);
        tuning->SetInstance(1);
        storage.written.clear();
    }

    // The device is built with the address of storage, so storage is declared first and outlives
    // it. The drive comes after both and is destroyed before them.
    RecordingStorage storage;
    TestDevice device{&storage, true};
    AuxDrive drive;
    ZelnaTuning* tuning = nullptr;
};

TEST_F(ZelnaTuningTest, AFreshBlockHoldsItsInitialValuesListsAndCommands) {
    EXPECT_EQ(tuning->GetClass(), zelna::kTuningType);
    EXPECT_EQ(tuning->GetVersion(), 768u);
    // The off-line tuning mode's digit is set after "0700".
    EXPECT_EQ(tuning->GetOnlineTuning()->GetAsString(), "0701");
    EXPECT_EQ(tuning->GetAdaptiveTuningResponse()->GetAsString(), "Off");
    EXPECT_TRUE(tuning->GetAdaptiveTuningResponse()->IsHidden());
    EXPECT_EQ(tuning->GetAutotuningSpeed()->GetInternalValue(), 7u);
    EXPECT_EQ(tuning->GetOffLineTuningMode()->GetAsString(),
              "Inertia Moment Estimation and Resonant Frequency Detection");
    EXPECT_EQ(tuning->GetOvsMode()->GetAsString(), "0000");
    EXPECT_EQ(tuning->GetVelocityRegulatorConfig()->GetAsString(), "0000");
    EXPECT_EQ(tuning->GetGain()->GetAsString(), "Medium");
    EXPECT_EQ(tuning->GetIntegratorMode()->GetAsString(), "Always On");
    // The fresh mode is already "Always On", yet the threshold is still shown: it is selecting a
    // mode that hides it, as the integrator mode test checks.
    EXPECT_FALSE(tuning->GetIGainDisableThreshold()->IsHidden());
    EXPECT_EQ(tuning->GetGainSwitchLevel()->GetUnits(), "");
    EXPECT_EQ(tuning->GetGainSwitchDelay()->GetUnits(), ".2ms");

    // Name, then 46 entries; the drive's two composites travel with the block.
    const ZRObject::AttributeList& properties = tuning->GetProperties();
    ASSERT_EQ(properties.size(), 47u);
    Strings first;
    // Starts past the Name entry and collects four names. The size assertion above is what keeps
    // the iterator inside the list, as the loop itself has no check for its end.
    for (auto it = std::next(properties.begin()); first.size() < 4; ++it)
        first.push_back((*it)->GetName());
    EXPECT_EQ(first, (Strings{"Velocity Regulator Configuration", "Auxiliary Funcion Selection 1",
                              "Auxiliary Funcion Selection 2", "Delay Time of Gain Switching"}));
    // Compares pointers, so the last entry must be the error filter object itself and not just one
    // of the same name.
    EXPECT_EQ(properties.back(), tuning->GetErrorFilter());
    EXPECT_EQ(tuning->GetStatus().size(), 10u);

    ASSERT_EQ(tuning->GetCommands().size(), 2u);
    EXPECT_EQ(tuning->GetAutotuneCommand()->GetCommandText() + tuning->GetAutotuneCommand()->GetData(),
              "TAT01");
    EXPECT_EQ(tuning->GetSecondCommand()->GetCommandText() + tuning->GetSecondCommand()->GetData(), "ETC11");
}

TEST_F(ZelnaTuningTest, DigitsOfTheCompositesFollowTheirSelections) {
    ASSERT_TRUE(tuning->GetAdaptiveTuningResponse()->SetAsString("9 (Fastest)"));
    ASSERT_TRUE(tuning->GetOffLineTuningMode()->SetAsString("Resonant Frequency Detection"));
    EXPECT_EQ(tuning->GetOnlineTuning()->GetAsString(), "9702");
    ASSERT_TRUE(tuning->GetOvsGain()->SetAsString("High"));
    ASSERT_TRUE(tuning->GetOvsModeSelection()->SetAsString("Slow Velocity without Initial Value"));
    EXPECT_EQ(tuning->GetOvsMode()->GetAsString(), "0012");
    ASSERT_TRUE(tuning->GetGainChangeEnable()->SetAsString("Enable"));
    ASSERT_TRUE(tuning->GetGainSwitchingMode()->SetAsString("Position Command and Speed"));
    // These digits land in the parent's composites, not in the block's own. Each selection changes
    // one digit, the second from the left, and leaves the other three at 0: "0000" becomes "0100"
    // in one and "0900" in the other.
    EXPECT_EQ(drive.aux1.GetAsString(), "0100");
    EXPECT_EQ(drive.aux2.GetAsString(), "0900");
}

TEST_F(ZelnaTuningTest, RangesRefuseValuesOutsideThem) {
    // Both sides of a limit are tried where it matters: for the response level 1 and 150 are
    // taken, while 0 and 151 are refused with a message naming the limit.
    const struct {
        ZRAttribute* attribute;
        const char* text;
        const char* message; // null: taken
    } cases[] = {
        {tuning->GetResponseLevel(), "0", "Value cannot be less than 1"},
        {tuning->GetResponseLevel(), "1", nullptr},
        {tuning->GetResponseLevel(), "150", nullptr},
        {tuning->GetResponseLevel(), "151", "Value cannot be more than 150"},
        {tuning->GetSystemGain(), "9", "Value cannot be less than 10"},
        {tuning->GetSystemGain(), "501", "Value cannot be more than 500"},
        {tuning->GetP(), "10000", nullptr},
        {tuning->GetKffLowPass(), "2500", nullptr},
        {tuning->GetKffLowPass(), "2501", "Value cannot be more than 2500"},
        {tuning->GetResonantWidth2(), "0", "Value cannot be less than 1"},
        {tuning->GetResonantWidth2(), "21", "Value cannot be more than 20"},
        {tuning->GetGainSet(2).p, "10001", "Value cannot be more than 10000"},
        {tuning->GetGainSwitchHysteresis(), "10001", "Value cannot be more than 10000"},
    };
    for (const auto& c : cases) {
        // A new script for each case, so an expected message cannot carry over to the next one.
        ModalScript modals;
        if (c.message)
            modals.ExpectMessage(c.message, platform::core::IDOK);
        EXPECT_EQ(c.attribute->Validate(c.text), c.message == nullptr)
            << c.attribute->GetName() << " " << c.text;
    }
}

TEST_F(ZelnaTuningTest, AlwaysOnAndAutomaticDisableHideTheThreshold) {
    ZRUlongAttribute& threshold = *tuning->GetIGainDisableThreshold();
    const struct {
        const char* mode;
        bool hidden;
    } cases[] = {
        {"High Current Disable", false},     {"Always On", true},
        {"Velocity Command Disable", false}, {"Automatic Disable", true},
        {"Position Error Disable", false},
    };
    // The order matters: from the second case on, every mode flips the hidden state left by the
    // one before, so a selection that changed nothing would fail.
    for (const auto& c : cases) {
        ASSERT_TRUE(tuning->GetIntegratorMode()->SetAsString(c.mode)) << c.mode;
        EXPECT_EQ(threshold.IsHidden(), c.hidden) << c.mode;
    }
}

TEST_F(ZelnaTuningTest, CopiesWriteTheFiveMainGainsIntoTheirSetsInOrder) {
    using namespace zelna::attr;
    OnLine();
    ASSERT_TRUE(tuning->GetP()->SetAsString("90"));
    ASSERT_TRUE(tuning->GetCurrentLowPass()->SetAsString("444"));
    // Setting the two gains on line may write as well; clearing here leaves just the copy's own
    // writes to compare.
    storage.written.clear();

    tuning->CopyMainGainsTo3rd();
    // The order is not ascending: the set's highest number, 137, goes third, between 134 and 135.
    // The whole list is compared, so a reordered, missing or repeated write fails.
    EXPECT_EQ(storage.written, (Ids{133, 134, 137, 135, 136}));
    storage.written.clear();
    tuning->CopyMainGainsToAll();
    // Fifteen writes, set after set, each in the same pattern as above: first number plus 0, 1, 4,
    // 2, 3. The 3rd set is written again although it already holds these values.
    EXPECT_EQ(storage.written,
              (Ids{128, 129, 132, 130, 131, 133, 134, 137, 135, 136, 138, 139, 142, 140, 141}));
    for (int set = 0; set < 3; ++set) {
        EXPECT_EQ(tuning->GetGainSet(set).p->GetAsString(), "90");
        EXPECT_EQ(tuning->GetGainSet(set).currentLowPass->GetAsString(), "444");
    }
    // Looks past the attributes to the storage itself: the 90 set on the main gain arrived there
    // under the block's class and the instance given in OnLine.
    EXPECT_EQ((storage.longs[{zelna::kTuningType, 1, kGainSet4}]), 90);
}

} // namespace

} // namespace unit_ZelnaTuningTest
