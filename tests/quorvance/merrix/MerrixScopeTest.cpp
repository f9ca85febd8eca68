// The Merrix oscilloscope as an object: its signals, the window's trigger choice kept in step with
// the stored mode and edge, the channels' scale settings, arming, and a channel's upload, which
// never takes more samples than a block holds or the reply carries.
#include "kitbase/model/ZRChannelOption.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRFloatAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZROptions.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRUnits.h"
#include "quorvance/merrix/ZRChannelDataMerrix.h"
#include "quorvance/merrix/ZRChannelOptionListMerrix.h"
#include "quorvance/merrix/ZRScopeChannelMerrix.h"
#include "quorvance/merrix/ZRScopeMerrix.h"
#include "support/ModalScript.h"
#include "support/model/FakeStorage.h"
#include "support/model/TestDevice.h"

#include <cstring>
#include <memory>

namespace unit_MerrixScopeTest {

namespace {

using platform::core::IDOK;
using Bytes = std::vector<uint8_t>;

// A reply block: the count byte, then the samples.
Bytes Block(uint8_t count, size_t samples, float first) {
    // The count byte and the number of samples are given apart, so a reply can disagree with
    // itself: Block(32, 31, 400) says 32 but carries 31 floats, 400 to 430, in 125 bytes. Samples
    // rise by one, which lets a test tell from a value which reply and which place in it the value
    // came from.
    Bytes reply{count};
    for (size_t j = 0; j < samples; ++j) {
        const float value = first + static_cast<float>(j);
        uint8_t bytes[4];
        std::memcpy(bytes, &value, 4);
        reply.insert(reply.end(), bytes, bytes + 4);
    }
    return reply;
}

// A scope on line on the fake storage, its drive idle.
class MerrixScopeTest : public ::testing::Test {
protected:
    // Init comes first because the channels that the loop numbers have to exist by then. Channels
    // are indexed from 0 but their instances count from 1.
    void SetUp() override {
        scope.Init();
        scope.DoSetDevice(&device);
        scope.SetInstance(1);
        for (int i = 0; i < 4; ++i)
            scope.GetChannel(i)->SetInstance(i + 1);
        // This is the state that arming and IsDataReady look at: the tests below use 0 for idle, 2
        // for collecting and 3 for a finished capture.
        storage.longs[{4, 1, 128}] = 0;
    }
    // A signal of 0 takes the assignment away again.
    void Assign(int channel, uint32_t signal) {
        scope.GetChannel(channel)->GetInputSignal()->SetInternalValue(signal);
    }

    // The device holds a pointer to the storage and the scope one to the device, so they are
    // declared in this order: members are destroyed in reverse, and the scope goes while both
    // still exist.
    FakeStorage storage;
    TestDevice device{&storage, false};
    ZRScopeMerrix scope;
};

} // namespace

TEST(MerrixScopeOptions, ThreeRegulatorListsOfSignalsWithTheirUnits) {
    ZRChannelOptionListMerrix list;
    list.Build();
    EXPECT_EQ(list.GetName(), "Channel Options");
    std::vector<std::string> lists;
    size_t options = 0;
    for (const auto& sub : list.GetChildren()) {
        lists.push_back(sub->GetName() + ":" + std::to_string(sub->GetChannelOptions().size()));
        options += sub->GetChannelOptions().size();
        for (ZRChannelOption* option : sub->GetChannelOptions())
            EXPECT_TRUE(option->IsAnalogType());
    }
    EXPECT_EQ(lists, (std::vector<std::string>{"Position Regulator:7", "Velocity Regulator:7",
                                               "Current Regulator:18"}));
    // The three lists add up to 7 + 7 + 18 = 32, which has to agree with the constant; a signal
    // added to a list needs both changed.
    EXPECT_EQ(options, ZRChannelOptionListMerrix::kOptionCount);
    const struct {
        uint32_t id;
        const char* name;
        const char* units; // null: none
    } cases[] = {
        {0x900109, "Command Position (PReg)", "counts"},
        {0xA50109, "Tune Feedback (PReg)", "counts"},
        {0x91010A, "Command Acceleration (VReg)", "counts/sec^2"},
        {0x95010A, "Output (VReg)", "amps"},
        {0x85010B, "Average Current (IReg)", "amps"},
        {0x84010B, "Loop Gain (IReg)", nullptr},
        {0x9B010B, "Field Output (IReg)", "volts"},
    };
    for (const auto& c : cases) {
        ZRChannelOption* option = list.FindOption(c.id);
        ASSERT_NE(option, nullptr) << c.name;
        EXPECT_EQ(option->GetName(), c.name);
        ZRUnits* units = option->GetUnitsObject();
        // A missing units object and a null in the table both become "none", so a signal without
        // units is compared like the others and no string is built from a null pointer.
        EXPECT_EQ(units ? units->GetUnits() : "none", c.units ? c.units : "none") << c.name;
    }
}

TEST_F(MerrixScopeTest, TheTriggerChoiceFollowsTheStoredModeAndEdgeAndWritesThem) {
    ZRIndexSelection& choice = *scope.GetTriggerChoice();
    // The choice has no attribute number of its own: it is derived from the stored mode (145) and
    // edge (146). With nothing read yet it stands where mode 0 and edge 0 would put it.
    EXPECT_EQ(choice.GetAttribute(), -1);
    EXPECT_EQ(choice.GetAsString(), "Falling Edge");
    const struct {
        const char* choice;
        // Mode 1 means immediate whatever the edge says; in mode 0 the edge decides, 1 for rising
        // and 0 for falling. Rising Edge is picked first so that the edge is 1 when Immediate must
        // leave it alone.
        int32_t mode, edge; // stored afterwards
    } picks[] = {
        {"Rising Edge", 0, 1},
        {"Immediate", 1, 1}, // the edge stays
        {"Falling Edge", 0, 0},
    };
    for (const auto& p : picks) {
        ASSERT_TRUE(choice.SetAsString(p.choice));
        EXPECT_EQ(storage.longs[FakeStorage::Key(4, 1, 145)], p.mode) << p.choice;
        EXPECT_EQ(storage.longs[FakeStorage::Key(4, 1, 146)], p.edge) << p.choice;
    }
    const struct {
        int32_t mode, edge; // read from the drive
        const char* choice;
    } reads[] = {{1, 0, "Immediate"}, {0, 1, "Rising Edge"}, {1, 1, "Immediate"}, {0, 0, "Falling Edge"}};
    for (const auto& r : reads) {
        storage.longs[{4, 1, 145}] = r.mode;
        storage.longs[{4, 1, 146}] = r.edge;
        // The calls are cleared just before the refreshes, so that the writes made by the picks
        // above are not counted.
        storage.ResetCalls();
        scope.GetTriggerMode()->Refresh(false);
        // The choice is checked after both refreshes because it depends on both values: going from
        // mode 1, edge 0 to mode 0, edge 1, the pair is 0 and 0 in between, which is a falling
        // edge.
        scope.GetTriggerEdge()->Refresh(false);
        EXPECT_EQ(choice.GetAsString(), r.choice);
        // Following the drive writes nothing back.
        EXPECT_EQ(storage.Calls("WriteLong"), 0);
    }
}

TEST_F(MerrixScopeTest, ChannelsOfferScaleTypesByPositionAndShowTheirScaleWhenManual) {
    for (int i = 0; i < 4; ++i) {
        ZRIndexSelection* type = scope.GetChnScaleType(i);
        EXPECT_EQ(type->GetObject(), scope.GetChannel(i));
        EXPECT_EQ(type->GetAttribute(), 131);
        // The list grows by one entry a channel, from 3 for Channel A to 6 for Channel D, since a
        // channel can share the scale of one before it, as Channel D does with "Same As ChC"
        // below.
        EXPECT_EQ(type->GetOptions()->GetCount(), 3 + i); // with the "Unexpected Value" placeholder
        EXPECT_EQ(scope.GetChannel(i)->GetName().GetAsString(), std::string("Channel ") + char('A' + i));
        EXPECT_EQ(scope.GetChannel(i)->GetProperties().size(), 5u);
    }
    ZRFloatAttribute* scale = scope.GetChannelScaleAttribute(3);
    EXPECT_TRUE(scale->IsHidden());
    // Manual comes up twice, so that the scale and offset are seen to appear, hide and appear
    // again, and not just to change once.
    for (const char* type : {"Manual", "Same As ChC", "Manual", "Auto"}) {
        ASSERT_TRUE(scope.GetChnScaleType(3)->SetAsString(type));
        const bool shown = std::string(type) == "Manual";
        EXPECT_EQ(scale->IsHidden(), !shown) << type;
        EXPECT_EQ(scope.GetChannelOffsetAttribute(3)->IsHidden(), !shown) << type;
    }
}

TEST_F(MerrixScopeTest, ASignalGivesItsChannelLegendUnitsAndScaleUnits) {
    EXPECT_EQ(scope.GetChannelLegend(1), "Unassigned");
    EXPECT_EQ(scope.GetChannelUnits(1), "");
    EXPECT_FALSE(scope.ChannelEnabled(1));
    Assign(1, 0x92010A);
    EXPECT_TRUE(scope.ChannelEnabled(1));
    EXPECT_EQ(scope.GetChannelLegend(1), "Feedback Velocity (VReg)");
    EXPECT_EQ(scope.GetChannelUnits(1), "counts/sec");
    // The scale is in the signal's own units, so assigning a signal changes the units of an
    // attribute that was itself not touched.
    EXPECT_EQ(scope.GetChannelScaleAttribute(1)->GetUnits(), "counts/sec");
    Assign(1, 0);
    EXPECT_EQ(scope.GetChannelLegend(1), "Unassigned");
    EXPECT_EQ(scope.GetChannelUnits(1), "");

    // The trigger source takes the same signal numbers as the channels, and the threshold follows
    // its units as a channel's scale does.
    static_cast<ZRUlongAttribute*>(scope.GetTriggerSource())->SetInternalValue(0x8A010B);
    EXPECT_EQ(scope.GetTriggerThreshold()->GetUnits(), "volts");
    EXPECT_FALSE(scope.GetTriggerThreshold()->IsHidden());
}

TEST_F(MerrixScopeTest, ArmingNeedsASignalAndInEdgeModeATriggerSource) {
    {
        // Neither a source nor a signal is set here, and the choice is still at its falling edge,
        // so this message also shows that the source is checked before the signals.
        ModalScript script;
        script.ExpectMessage("Trigger Source must be selected unless using Immediate triggering.", IDOK);
        scope.ArmTrigger();
    }
    // Immediate triggering needs no source, which lets the arming get as far as the check for
    // signals.
    scope.GetTriggerChoice()->SetAsString("Immediate");
    {
        ModalScript script;
        script.ExpectMessage("No Input Signals selected!", IDOK);
        scope.ArmTrigger();
    }
    // Both refusals happen before anything is sent to the drive.
    EXPECT_TRUE(storage.serviceCalls.empty());

    // One assigned channel is enough, and it need not be the first.
    Assign(2, 0x900109);
    scope.ArmTrigger(); // idle: arm
    storage.longs[{4, 1, 128}] = 2;
    scope.ArmTrigger(); // collecting: arm again
    ASSERT_EQ(storage.serviceCalls.size(), 2u);
    // The service depends on the state read from the drive: 128 when it is idle, 130 when it is
    // already collecting.
    EXPECT_EQ(storage.serviceCalls[0].service, 128);
    EXPECT_EQ(storage.serviceCalls[1].service, 130);

    EXPECT_FALSE(scope.IsDataReady());
    storage.longs[{4, 1, 128}] = 3;
    EXPECT_TRUE(scope.IsDataReady());
    // The state is still 3 here, so the scope itself has to remember that it has reported this
    // capture.
    EXPECT_FALSE(scope.IsDataReady()); // once per capture
    scope.Idle();
    EXPECT_EQ(storage.serviceCalls.back().service, 129);
}

TEST_F(MerrixScopeTest, AnUploadTakesFourBlocksAndNeverMoreThanABlockOrReplyHolds) {
    Assign(0, 0x900109);
    std::vector<float> data;
    // A block short of 32 samples would leave the rest of the channel to the capture before: the
    // upload fails instead, and the view does not plot the channel.
    const struct {
        const char* name;
        Bytes reply;
        bool read;
    } cases[] = {
        {"whole blocks", Block(32, 32, 100), true},
        {"short blocks", Block(5, 5, 200), false},
        {"a count beyond the block", Block(40, 40, 300), false},
        {"a count beyond the reply", Block(32, 31, 400), false},
        {"a reply beyond its count", Block(31, 32, 450), false},
        {"no samples at all", Bytes{}, false},
    };
    // The accepted reply is the first case, so the buffer holds known samples before the bad
    // replies come. This keeps the first sample of the last good upload.
    float previous = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storage.serviceReplies[144] = c.reply;
        // Cleared for each case, because the number of requests is what tells a full upload from
        // one given up at its first block.
        storage.serviceCalls.clear();
        EXPECT_EQ(scope.ReadChannel(0), c.read);
        EXPECT_EQ(scope.ChannelValid(0), c.read);
        scope.GetChannelData(0, data);
        ASSERT_EQ(data.size(), 128u);
        if (c.read) {
            ASSERT_EQ(storage.serviceCalls.size(), 4u);
            for (uint8_t b = 0; b < 4; ++b) {
                // The second byte steps through 0, 32, 64 and 96 while the last stays at 32, which
                // covers the 128 samples without gap or overlap.
                EXPECT_EQ(storage.serviceCalls[b].data, (Bytes{0, uint8_t(b * 32), 0, 0, 0, 32}));
            }
            const float first = data[0];
            for (size_t b = 0; b < 4; ++b) {
                for (size_t j = 0; j < 32; ++j) {
                    // The fake gives the same reply to each of the four requests, so the ramp
                    // starts again in each block: data[31] is 131 and data[32] is 100.
                    EXPECT_EQ(data[b * 32 + j], first + float(j));
                }
            }
            previous = first;
        } else {
            EXPECT_EQ(storage.serviceCalls.size(), 1u); // the first bad block ends it
            // A refused block must not reach the buffer: had the five samples from 200 been
            // copied, data[1] would be 201 and not 101.
            EXPECT_EQ(data[1], previous + 1);
        }
    }
    // A service that answers nothing leaves no block, though an earlier upload had replies.
    storage.serviceReplies[144] = Block(32, 32, 500);
    EXPECT_TRUE(scope.ReadChannel(0));
    storage.serviceReplies.erase(144);
    EXPECT_FALSE(scope.ReadChannel(0));
}

TEST_F(MerrixScopeTest, AnImportFillsTheFourChannelsInOrderAndSkipsMore) {
    // GetChild is no plain lookup here: each call with 26 hands out the next channel, so four
    // equal calls give four different objects and the fifth gives null.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(scope.GetChild(26), scope.GetChannel(i));
    EXPECT_EQ(scope.GetChild(26), nullptr);
    EXPECT_EQ(scope.GetChild(4), nullptr);
}

// Closing a project removes each object's children before the object goes: the scope then lets go
// of its channels' signals without reading them.
TEST(MerrixScopeRemoval, AScopeThatLostItsChannelsGoesCleanly) {
    // Held by pointer so that the test chooses when the destructor runs.
    auto scope = std::make_unique<ZRScopeMerrix>();
    scope->Init();
    EXPECT_EQ(scope->Remove(), nullptr); // no parent: it stays with its owner
    EXPECT_TRUE(scope->GetChildren().empty());
    // The destructor is what is tested: with the children gone, it must not reach for a channel.
    scope.reset();
}

} // namespace unit_MerrixScopeTest
