// The Tarvik scope's model: the channel tree, the choice of a signal and what follows from it, and
// the decoding of the drive's sample blocks.
#include "TarvikBlockFixture.h"

#include "kitbase/model/ZRChannelOption.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "quorvance/tarvik/TarvikBlockSetup.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZRNoxelChannelOptionList.h"
#include "quorvance/tarvik/ZRNoxelScope.h"
#include "quorvance/tarvik/ZRVelocityUnits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <string>
#include <vector>

namespace unit_ZRNoxelScopeTest {

namespace {

// Takes the names in list order, so comparing the result checks the order of the lists as well as
// their presence.
std::vector<std::string> Names(const ZRChannelOptionList& list) {
    std::vector<std::string> names;
    for (const auto& child : list.GetChildren())
        names.push_back(child->GetName());
    return names;
}

// Looks at direct children only and returns null when none has the name; a nested list needs a
// second call on its parent.
const ZRChannelOptionList* Child(const ZRChannelOptionList& list, const std::string& name) {
    for (const auto& child : list.GetChildren())
        if (child->GetName() == name)
            return child.get();
    return nullptr;
}

// A null list gives no names, so a missing child shows up as a failed comparison instead of a
// crash. The cast is there because the list arrives const while its options are fetched through a
// non-const pointer.
std::vector<std::string> OptionNames(const ZRChannelOptionList* list) {
    std::vector<std::string> names;
    if (list)
        for (ZRChannelOption* option : const_cast<ZRChannelOptionList*>(list)->GetChannelOptions())
            names.push_back(option->GetName());
    return names;
}

TEST(ZRNoxelChannelOptionList, TheTreeLeavesOutWhatASercosDriveLacksAndAddsTheEngineeringSignals) {
    struct Case {
        const char* what;
        bool sercos;
        bool engineering;
        std::vector<std::string> lists;
        size_t currentSignals;
        std::vector<std::string> inputs;
    };
    // The standard and engineering trees have the same nine lists; the engineering signals add
    // entries inside a list, not a new list.
    const std::vector<std::string> full{"Drive Status",     "Operation Mode", "Position Signals",
                                        "Velocity Signals", "Current Signals", "Encoders",
                                        "Digital Inputs",   "Digital Outputs", "Faults"};
    const std::vector<std::string> inputs{"Input 1 State", "Input 2 State", "Input 3 State", "Input 4 State",
                                          "Input 5 State", "Input 6 State", "Input 7 State", "Input 8 State"};
    // Engineering raises the current signals from 8 to 15. A Sercos drive loses Operation Mode,
    // Digital Outputs and Faults, and its eight numbered inputs give way to six named ones.
    const Case cases[] = {
        {"standard", false, false, full, 8, inputs},
        {"engineering", false, true, full, 15, inputs},
        {"sercos",
         true,
         false,
         {"Drive Status", "Position Signals", "Velocity Signals", "Current Signals", "Encoders", "Digital Inputs"},
         8,
         {"Drive Enable (if assigned)", "Home Sensor", "Registration Sensor 1", "Registration Sensor 2",
          "Positive Overtravel", "Negative Overtravel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZRNoxelChannelOptionList list(nullptr, c.sercos, c.engineering);
        EXPECT_EQ(list.GetName(), "Channel Options");
        EXPECT_EQ(Names(list), c.lists);
        EXPECT_EQ(OptionNames(Child(list, "Current Signals")).size(), c.currentSignals);
        EXPECT_EQ(OptionNames(Child(list, "Digital Inputs")), c.inputs);
        // Every signal is made, shown or not; a signal in two lists is one option.
        EXPECT_EQ(list.AllOptions().size(), 129u);
    }
}

TEST(ZRNoxelChannelOptionList, SignalsFindTheirFirstOptionWithItsWidthAndKind) {
    ZRNoxelChannelOptionList list(nullptr, false, true);
    struct Case {
        uint32_t signal;
        const char* name; // null: no option
        bool analog = false;
        bool is16Bit = false;
        // Null means the units are not checked, not that the option has none.
        const char* units = nullptr;
    };
    // Width and kind are independent: 7 is analog but 32-bit, while 209 is digital and still
    // 16-bit. Numbers 0 and 999 check that an unknown signal gives null.
    const Case cases[] = {
        {36, "Current Feedback", true, true, "Amps"},
        {40, "Analog Command Input", true, true, "Volts"},
        {7, "Position Feedback", true, false, nullptr},
        {22, "Velocity Feedback", true, true, nullptr},
        {30, "Drive Temperature", true, true, "% of Drive Rating"},
        {29, "Current Loop Gain", true, true, "% of Nominal"},
        {209, "Brake", false, true, nullptr},
        {0, nullptr},
        {999, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        ZRChannelOption* option = list.FindOption(c.signal);
        if (!c.name) {
            EXPECT_EQ(option, nullptr);
            continue;
        }
        // Leaves the test on null, because the checks below dereference the option.
        ASSERT_NE(option, nullptr);
        EXPECT_EQ(option->GetName(), c.name);
        EXPECT_EQ(option->IsAnalogType(), c.analog);
        EXPECT_EQ(option->Is16BitData(), c.is16Bit);
        ASSERT_NE(option->GetScaleObject(), nullptr);
        if (c.units) {
            EXPECT_EQ(option->GetUnitsObject()->GetUnits(), c.units);
        }
    }
    // A digital signal reads as 0 or 1.
    double factor = 0;
    // The factor comes back through the argument. It starts at 0, so the 1.0 can only have come
    // from this call.
    list.FindOption(209)->GetScaleObject()->GetScaleFactor(factor);
    EXPECT_DOUBLE_EQ(factor, 1.0);
    const auto* modes = Child(list, "Operation Mode");
    ASSERT_NE(modes, nullptr);
    // Compares pointers, not names: signal 40 is listed under both Operation Mode / Analog and
    // Drive Status, and both must lead to the same object. That sharing is why the count of all
    // options takes a signal in two lists once.
    EXPECT_EQ(Child(*modes, "Analog")->FindOption(40), Child(list, "Drive Status")->FindOption(40));
}

TEST(TarvikChannelData, BlocksDecodeWithSignAndUnreadableTokensAreZero) {
    struct Case {
        const char* what;
        std::string text;
        bool is16Bit;
        std::vector<int32_t> first; // the leading samples; the rest are 0
    };
    // A 16-bit sample takes four hexadecimal digits and a 32-bit one eight, so 8000 reads as
    // -32768 and 00010000 as 65536. A bad token costs only its own sample: 00G1 gives 0 and 000A
    // after it still gives 10. A token cut short, such as 12, gives 0 too.
    const Case cases[] = {
        {"16-bit with sign", "FFFF00017FFF8000", true, {-1, 1, 32767, -32768}},
        {"32-bit", "FFFFFFFF0001000080000000", false, {-1, 65536, INT32_MIN}},
        {"not hexadecimal", "00G1000A", true, {0, 10}},
        {"short block", "12", true, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t samples[TarvikChannelData::kSamplesPerBlock];
        // Filled with 77 so that a sample the decoder leaves untouched is noticed; it has to write
        // the whole block, with zeros past the end of the text.
        std::fill(std::begin(samples), std::end(samples), 77);
        TarvikChannelData::DecodeBlock(c.text, c.is16Bit, samples);
        for (size_t j = 0; j < std::size(samples); ++j)
            EXPECT_EQ(samples[j], j < c.first.size() ? c.first[j] : 0) << j;
    }
}

// Gives the tests a scope that belongs to a whole drive, since the signals take their units from
// the drive's own objects.
class NoxelScope : public TarvikBlockFixture {
protected:
    void SetUp() override {
        TarvikBlockFixture::SetUp();
        // The base fixture is set up first, and the product type is set before Init builds the
        // drive's contents.
        drive = std::make_unique<ZRDrive>(tarvik::kStandardDriveType);
        drive->SetProductType(0x0E);
        drive->Init();
        scope = drive->GetScope();
        ASSERT_NE(scope, nullptr);
    }
    void TearDown() override {
        // The drive goes before the base fixture, the reverse of SetUp. The scope pointer is not
        // owned here and must not be used after this.
        drive.reset();
        TarvikBlockFixture::TearDown();
    }
    std::unique_ptr<ZRDrive> drive;
    ZRNoxelScope* scope = nullptr;
};

TEST_F(NoxelScope, AChosenSignalSetsTheDataParameterScaleAndLegend) {
    // Before a signal is chosen the channel has no data parameter, which is shown as attribute 0.
    EXPECT_EQ(scope->GetChannelLegend(2), "Unassigned");
    EXPECT_EQ(scope->GetChannelDataAttribute(2)->GetAttribute(), 0);
    scope->GetInputSignal(2)->SetValue(7); // a 32-bit position
    // The expected id belongs to channel 2 with a 32-bit signal; channel 1 with a 16-bit signal
    // gets a different one below.
    EXPECT_EQ(scope->GetChannelDataAttribute(2)->GetAttribute(), tarvik::AttributeId(265, 16));
    EXPECT_EQ(scope->GetChannelLegend(2), "Position Feedback");
    // The channel's scale uses the very scale object of the chosen option, not an equal one, so
    // the two cannot drift apart.
    EXPECT_EQ(scope->GetScale(2)->GetScaleObject(), scope->GetChannelOption(2)->GetScaleObject());
    EXPECT_EQ(scope->GetChannelUnits(2), "Counts");
    scope->GetInputSignal(1)->SetValue(36); // a 16-bit current
    EXPECT_EQ(scope->GetChannelDataAttribute(1)->GetAttribute(), tarvik::AttributeId(166, 8));
    EXPECT_EQ(scope->GetChannelUnits(1), "Amps");
    // A number no option has: no data to read and nothing to plot.
    scope->GetInputSignal(1)->SetValue(99);
    // Channel 1 held a valid signal a moment ago, so the unknown number must clear what that
    // choice set. With attribute 0, ReadChannel returns false.
    EXPECT_EQ(scope->GetChannelDataAttribute(1)->GetAttribute(), 0);
    EXPECT_EQ(scope->GetChannelLegend(1), "Unassigned");
    EXPECT_FALSE(scope->ReadChannel(1));
}

// The plot's time zero: the trigger position's share of the screen (stored in 127ths), none on a
// drive whose firmware has no trigger position.
TEST_F(NoxelScope, TheTriggerPositionPutsTimeZeroOnTheScreen) {
    ZRUlongAttribute* position = scope->GetTriggerPosition();
    // Both ends of the range: stored 0 is 0 percent and 127 is 100 percent. By the same formula a
    // stored 64 would be about 50.4.
    for (uint32_t stored : {0u, 127u}) {
        ASSERT_TRUE(position->SetInternalValue(stored));
        EXPECT_NEAR(scope->GetTriggerPercent(), stored * 100.0 / 127.0, 1e-9) << stored;
    }
    // The stored value is still 127 here, so the 0 comes from the missing support and not from the
    // value.
    position->SetSupported(false);
    EXPECT_EQ(scope->GetTriggerPercent(), 0.0);
}

TEST_F(NoxelScope, ScaleTypeAndTriggerSourceShowTheRowsThatApply) {
    // The threshold row follows the kind of the trigger signal: hidden for a digital one, shown
    // for an analog one.
    ZRLongAttribute* threshold = scope->GetTriggerThreshold();
    scope->GetTriggerSource()->SetValue(209); // digital
    EXPECT_TRUE(threshold->IsHidden());
    scope->GetTriggerSource()->SetValue(22); // analog
    EXPECT_FALSE(threshold->IsHidden());
    // Signal 22 is a velocity, so the threshold must use the drive's own velocity units object.
    // The cast makes both sides ZRUnits pointers for the comparison.
    EXPECT_EQ(threshold->GetUnitsObject(), static_cast<ZRUnits*>(drive->GetVelocityUnits()));

    // Scale and offset are hidden at first and appear once the type is Manual. Going back to Auto
    // must hide them again, which is checked on the offset.
    EXPECT_TRUE(scope->GetScale(3)->IsHidden());
    scope->GetScaleType(3)->SetAsString("Manual");
    EXPECT_FALSE(scope->GetScale(3)->IsHidden());
    EXPECT_FALSE(scope->GetOffset(3)->IsHidden());
    scope->GetScaleType(3)->SetAsString("Auto");
    EXPECT_TRUE(scope->GetOffset(3)->IsHidden());
}

} // namespace

} // namespace unit_ZRNoxelScopeTest
