/*
 * Builds the signal lists that ZelnaChannelOptionList offers for a 32-bit mask and one of two
 * build forms, then checks which ids can be found and what scale, units and kind they carry. Make
 * creates lists that have no drive, and NameOf turns a lookup into a text that the case tables can
 * compare. The last test gives the list an initialised drive instead, because the scales and units
 * of position and velocity signals have to be that drive's own.
 */
#include "kitbase/model/ZRChannelOption.h"
#include "kitbase/model/ZRChannelScale.h"
#include "kitbase/model/ZRUnits.h"
#include "quorvance/zelna/ZelnaChannelOptionList.h"
#include "quorvance/zelna/ZelnaDrive.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace unit_ZelnaChannelOptionsTest {

namespace {

enum class Form { General, ScopeChannels };

// The null first argument leaves the list without a drive. The form selects which one of the two
// initialisers runs, so a list is never filled by both.
std::unique_ptr<ZelnaChannelOptionList> Make(uint32_t mask, Form form = Form::General) {
    auto list = std::make_unique<ZelnaChannelOptionList>(nullptr, mask);
    if (form == Form::General)
        list->Init();
    else
        list->InitScopeChannels();
    return list;
}

// A missing option becomes "Unassigned", which lets a table row state that an id must not be found
// in the same column as a name.
std::string NameOf(const ZelnaChannelOptionList& list, uint32_t id) {
    ZRChannelOption* option = list.FindOption(id);
    return option ? option->GetName() : "Unassigned";
}

} // namespace

TEST(ZelnaChannelOptions, EveryBitGivesTheFamilysTreeInOrder) {
    auto all = Make(0xFFFFFFFF);
    EXPECT_EQ(all->GetName(), "Channel Options");
    // An ASSERT, because the checks below index the list: entry 28 and the last one, 29, exist
    // only if the size is right.
    ASSERT_EQ(all->GetChannelOptions().size(), 30u);
    EXPECT_EQ(all->GetChannelOptions().front()->GetName(), "Motor Feedback Position");
    EXPECT_EQ(all->GetChannelOptions()[28]->GetName(), "Digital I/O");
    EXPECT_EQ(all->GetChannelOptions().back()->GetName(), "Fault");
    ASSERT_EQ(all->GetChildren().size(), 2u);
    EXPECT_EQ(all->GetChildren()[0]->GetName(), "Digital Inputs");
    EXPECT_EQ(all->GetChildren()[0]->GetChannelOptions().size(), 11u);
    EXPECT_EQ(all->GetChildren()[1]->GetName(), "Digital Outputs");
    EXPECT_EQ(all->GetChildren()[1]->GetChannelOptions().size(), 7u);
    // "Fault" shares its id with the alarm output, which the sub-lists hold.
    EXPECT_EQ(NameOf(*all, 271), "Alram Output");

    auto scope = Make(0xFFFFFFFF, Form::ScopeChannels);
    // One entry fewer than the general form. The list stops at "Digital I/O", which is index 28 in
    // the general form, and the inputs and outputs get no sub-lists.
    EXPECT_EQ(scope->GetChannelOptions().size(), 29u);
    EXPECT_EQ(scope->GetChannelOptions().back()->GetName(), "Digital I/O");
    EXPECT_TRUE(scope->GetChildren().empty());
}

TEST(ZelnaChannelOptions, TheOwnersMasksAndFormsChooseTheSignals) {
    struct Case {
        uint32_t mask;
        Form form;
        uint32_t id;
        const char* shown;
    };
    // Each row reads: with this mask and form, looking up this id gives this name. Id 15 is found
    // under the scope channel mask but not under the analog output mask, and id 26 stays
    // unassigned even with every bit set.
    const Case cases[] = {
        {ZelnaChannelOptionList::kScopeChannelMask, Form::ScopeChannels, 15, "Digital I/O"},
        {ZelnaChannelOptionList::kScopeChannelMask, Form::ScopeChannels, 257, "Unassigned"},
        {ZelnaChannelOptionList::kScopeChannelMask, Form::ScopeChannels, 25, "Unassigned"},
        {ZelnaChannelOptionList::kScopeChannelMask, Form::ScopeChannels, 11, "Bus Voltage"},
        {ZelnaChannelOptionList::kScopeTriggerMask, Form::General, 266, "Digital Input #10"},
        {ZelnaChannelOptionList::kScopeTriggerMask, Form::General, 267, "Emergency Stop Input"},
        {ZelnaChannelOptionList::kScopeTriggerMask, Form::General, 274, "Digital Output #6"},
        {ZelnaChannelOptionList::kScopeTriggerMask, Form::General, 29, "Unassigned"},
        {ZelnaChannelOptionList::kAnalogOutputMask, Form::General, 15, "Unassigned"},
        {ZelnaChannelOptionList::kAnalogOutputMask, Form::General, 257, "Unassigned"},
        {ZelnaChannelOptionList::kAnalogOutputMask, Form::General, 271, "Unassigned"},
        {ZelnaChannelOptionList::kAnalogOutputMask, Form::General, 24, "Motor Feedback Position"},
        {ZelnaChannelOptionList::kFaultCaptureMask, Form::General, 28, "Drive Utilization"},
        {ZelnaChannelOptionList::kFaultCaptureMask, Form::General, 23, "Unassigned"},
        {0xFFFFFFFF, Form::General, 26, "Unassigned"},
        {0xFFFFFFFF, Form::General, 30, "Indexing Output Function State"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // A new list is built for each row. The temporary lives until the whole statement ends,
        // and NameOf returns a string of its own, so nothing refers to the list afterwards.
        EXPECT_EQ(NameOf(*Make(c.mask, c.form), c.id), c.shown);
    }
}

TEST(ZelnaChannelOptions, SignalsCarryTheirScaleUnitsAndKind) {
    struct Case {
        uint32_t id;
        double factor; // 0: no scale
        int precision;
        const char* units; // null: none
        bool analog;
    };
    // Where there is a scale, the factor is ten to the power of the precision: 1000 goes with 3,
    // 100 with 2 and 10 with 1. Scale and units are independent: id 11 has units but no scale, and
    // id 25 is analog with neither.
    const Case cases[] = {
        {3, 1000, 3, "Amps", true},          {13, 10, 1, "mVolts", true}, {20, 100, 2, "Volts", true},
        {7, 10, 1, "killocounts/sec", true}, {11, 0, 0, "Volts", true},   {25, 0, 0, nullptr, true},
        {15, 0, 0, nullptr, false},          {267, 0, 0, nullptr, false},
    };
    auto all = Make(0xFFFFFFFF);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ZRChannelOption* option = all->FindOption(c.id);
        ASSERT_NE(option, nullptr);
        EXPECT_EQ(option->IsAnalogType(), c.analog);
        EXPECT_TRUE(option->Is16BitData());
        if (c.factor == 0) {
            EXPECT_EQ(option->GetScaleObject(), nullptr);
        } else {
            // The factor comes back through the argument, and starting from 0, which no scaled row
            // expects, shows up a call that leaves it untouched.
            double factor = 0;
            ASSERT_TRUE(option->GetScaleObject()->GetScaleFactor(factor));
            EXPECT_EQ(factor, c.factor);
            EXPECT_EQ(option->GetScaleObject()->GetPrecision(), c.precision);
        }
        if (c.units)
            EXPECT_EQ(option->GetUnitsObject()->GetUnits(), c.units);
        else
            EXPECT_EQ(option->GetUnitsObject(), nullptr);
    }
}

TEST(ZelnaChannelOptions, MotionSignalsTakeTheDrivesScalesAndUnits) {
    ZelnaDrive drive;
    drive.Init();
    // The drive is declared before the list that receives its address, so it is destroyed after
    // it.
    ZelnaChannelOptionList list(&drive, ZelnaChannelOptionList::kAnalogOutputMask);
    list.Init();
    const block::ScaleUnits position = drive.GetModels(stx::Model::Position);
    const block::ScaleUnits velocity = drive.GetModels(stx::Model::Velocity);
    for (uint32_t id : {4u, 5u, 6u, 24u}) {
        // Pointers are compared, not values: the option must hand out the very scale and units
        // objects of the drive's model, and an equal copy would fail.
        EXPECT_EQ(list.FindOption(id)->GetScaleObject(), position.scale);
        EXPECT_EQ(list.FindOption(id)->GetUnitsObject(), position.units);
    }
    for (uint32_t id : {0u, 1u, 2u}) {
        EXPECT_EQ(list.FindOption(id)->GetScaleObject(), velocity.scale);
        EXPECT_EQ(list.FindOption(id)->GetUnitsObject(), velocity.units);
    }
}

} // namespace unit_ZelnaChannelOptionsTest
