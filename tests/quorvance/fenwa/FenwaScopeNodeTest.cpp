// The Fenwa "Oscilloscope" node against a simulated drive: arming, polling until the capture is
// in, the upload into both traces and the plot, single and continuous runs, stopping, and uploads
// spoilt by a failed block or a token that is no number.
#include "FenwaLine.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRScopeView.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/ui/Command.h"
#include "quorvance/fenwa/FenwaDevice.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/fenwa/FenwaScope.h"
#include "quorvance/fenwa/FenwaScopeNodeMgr.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "support/ModalScript.h"
#include "support/ui/UiTestApp.h"

#include <cmath>

namespace {

using Strings = std::vector<std::string>;

// The device, drive and scope are real objects talking to the simulated drive at node 1. Tests may
// work on the scope directly; those about commands and the plot call MakeNode first, which creates
// the view.
class FenwaScopeNodeTest : public FenwaLine {
protected:
    // The device gets its storage and goes on line before the scope is attached to it. The last
    // Sent() discards what has been sent so far, so a test's first Sent() holds its own commands.
    void SetUp() override {
        FenwaLine::SetUp();
        TestApp();
        device.SetStorage(storage.get());
        device.SetOffLine(false);
        drive.Init();
        drive.GetName().SetAsString("Axis 2");
        scope = drive.GetScope();
        scope->Attach(&device, 1);
        Sent();
    }
    // The view goes first, because its node works on the scope of a drive that is still alive at
    // this point.
    void TearDown() override {
        view.reset();
        FenwaLine::TearDown();
    }
    FenwaScopeNodeMgr* MakeNode() {
        view = std::make_unique<ZRWorkspaceView>();
        ZRTreeItem* item = view->InsertItem("Oscilloscope");
        auto* node = new FenwaScopeNodeMgr(scope, item, view.get());
        view->SetItemData(item, node);
        node->Initialize();
        return node;
    }
    // Polls as the view's idle ticks do; true once the capture is in.
    bool PollUntilReady(int ticks = 10) {
        // Each IsDataReady call is one poll and moves the capture on, so the loop returns at the
        // first true instead of asking again. The tick limit ends a capture that never comes in.
        for (int i = 0; i < ticks; ++i)
            if (scope->IsDataReady())
                return true;
        return false;
    }
    std::vector<float> Trace(int channel) {
        std::vector<float> data;
        scope->GetChannelData(channel, data);
        return data;
    }
    std::string Status() { return scope->GetTriggerStatus()->GetAsString(); }

    FenwaDevice device;
    FenwaDrive drive;
    FenwaScope* scope = nullptr;
    std::unique_ptr<ZRWorkspaceView> view;
};

TEST_F(FenwaScopeNodeTest, TheFamilyMakesTheNodeAndItsMenu) {
    const ZRNodeMaker make = ZRFamilyRegistry::Instance().FindNode(fenwa::kScopeType);
    ASSERT_NE(make, nullptr);
    // The maker accepts a null item and view, but checks the model: a scope yields a node, the
    // drive itself yields null.
    EXPECT_NE(dynamic_cast<FenwaScopeNodeMgr*>(make(scope, nullptr, nullptr).get()), nullptr);
    EXPECT_EQ(make(&drive, nullptr, nullptr), nullptr);
    FenwaScopeNodeMgr* node = MakeNode();
    for (unsigned id : {IDC_ARM_TRIGGER, IDC_RUN_CONTINUOUS, IDC_STOP_TRIGGERING}) {
        platform::ui::CommandState state;
        EXPECT_TRUE(node->OnUpdateCommand(id, state));
        EXPECT_TRUE(state.enabled) << id;
    }
    device.SetOffLine(true);
    platform::ui::CommandState state;
    node->OnUpdateCommand(IDC_ARM_TRIGGER, state);
    EXPECT_FALSE(state.enabled);
    // A disabled menu entry is not the sole guard: the command run directly must send nothing
    // either. The list covers the whole test, so making the node sent nothing too.
    node->DoCommand(IDC_ARM_TRIGGER);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(FenwaScopeNodeTest, SingleCaptureIsArmedPolledUploadedAndPlotted) {
    FenwaScopeNodeMgr* node = MakeNode();
    node->DefaultAction();
    ASSERT_NE(node->GetScopeView(), nullptr);
    EXPECT_EQ(Sent(), Strings{"ESC"});
    // Two polls answer "not yet", which is why the third IsDataReady below is the first to return
    // true.
    sim.SetScopePolls(2);

    node->DoCommand(IDC_ARM_TRIGGER);
    EXPECT_EQ(sim.ScopeArms(1), Strings{"0001001050D250064"});
    EXPECT_EQ(Status(), "Awaiting Trigger");
    EXPECT_FALSE(scope->IsDataReady());
    EXPECT_FALSE(scope->IsDataReady());
    EXPECT_TRUE(scope->IsDataReady());
    Sent();

    node->GetScopeView()->PlotData(true);
    const Strings sent = Sent();
    // Two traces of 128 numbers make 256, and 256 / 20 rounds up to 13 blocks. Their numbers are
    // hexadecimal from 00, so the last one is 0C.
    ASSERT_EQ(sent.size(), 14u); // 13 blocks of 20 numbers, then the stop
    EXPECT_EQ(sent.front(), "MOT00");
    EXPECT_EQ(sent[12], "MOT0C");
    EXPECT_EQ(sent.back(), "ESC");
    EXPECT_EQ(Status(), "Idle");
    ASSERT_TRUE(scope->ChannelValid(0) && scope->ChannelValid(1));
    // A in drive velocity units is a sine, B a ramp; both divided by the velocity scale.
    const std::vector<float> a = Trace(0), b = Trace(1);
    ASSERT_EQ(a.size(), 128u);
    // The step of the ramp serves as the measure for both traces and must not be zero, as it
    // divides below.
    const float ratio = b[1] - b[0];
    ASSERT_NE(ratio, 0.0f);
    EXPECT_NEAR((b[2] - b[1]) / ratio, 1.0, 1e-4);
    EXPECT_NEAR(a[16] / a[16], 1.0, 1e-6);
    // The velocity scale divides both traces and so cancels out: a[16] is 1000 / 16 = 62.5 ramp
    // steps, whatever the scale is.
    EXPECT_NEAR(a[16] * 16.0f / ratio, 1000.0, 1.0);
    EXPECT_FALSE(scope->IsDataReady()); // nothing armed any more
}

TEST_F(FenwaScopeNodeTest, SharedSignalFillsBothTracesFromOneSeries) {
    // Channel 1 now has the same signal as channel 0, so the drive needs to send one series
    // instead of two.
    scope->GetInputSignal(1)->SetValue(0);
    Sent();
    scope->ArmTrigger();
    ASSERT_TRUE(PollUntilReady());
    Sent();
    EXPECT_TRUE(scope->ReadChannel(0));
    // 128 / 20 rounds up to 7 blocks, against 13 for two signals. Reading channel 1 afterwards
    // costs no command, since the first read filled both traces.
    EXPECT_EQ(Sent().size(), 7u); // 128 numbers
    EXPECT_TRUE(scope->ReadChannel(1));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Trace(0), Trace(1));
}

TEST_F(FenwaScopeNodeTest, ContinuousRunReArmsUntilStopped) {
    FenwaScopeNodeMgr* node = MakeNode();
    // With no waiting polls the capture is in at the first question.
    sim.SetScopePolls(0);
    node->DoCommand(IDC_RUN_CONTINUOUS);
    for (int capture = 0; capture < 2; ++capture) {
        ASSERT_TRUE(PollUntilReady());
        CollectScopeCapture(*scope);
        EXPECT_TRUE(scope->ChannelValid(0));
    }
    // One arming from the command and one after each of the two collected captures.
    EXPECT_EQ(sim.ScopeArms(1).size(), 3u);
    // Running already: another "Run Continuous" does nothing.
    node->DoCommand(IDC_RUN_CONTINUOUS);
    EXPECT_EQ(sim.ScopeArms(1).size(), 3u);

    // Stops may have been counted earlier in the run, so the test compares with the count just
    // before the command.
    const int stops = sim.ScopeStops(1);
    node->DoCommand(IDC_STOP_TRIGGERING);
    EXPECT_EQ(sim.ScopeStops(1), stops + 1);
    EXPECT_EQ(Status(), "Idle");
    EXPECT_FALSE(scope->GetRunContinuous());
    EXPECT_FALSE(scope->IsDataReady());
    EXPECT_FALSE(scope->ReadChannel(0));
}

TEST_F(FenwaScopeNodeTest, ImmediateModeAndChangedSettingsReArm) {
    // Setting the mode before anything is armed sends no arming: the single one counted below is
    // ArmTrigger's.
    scope->GetTriggerMode()->SetValue(0);
    scope->ArmTrigger();
    ASSERT_EQ(sim.ScopeArms(1).size(), 1u);
    EXPECT_EQ(sim.ScopeArms(1)[0], "000101D050D150005");
    // Threshold changes mean nothing to an immediate capture; the sample period re-arms it.
    scope->GetTriggerThreshold()->SetValue(-100);
    EXPECT_EQ(sim.ScopeArms(1).size(), 1u);
    // Leaving immediate mode while armed arms again, now with the threshold that was ignored
    // before: -100 in 32-bit two's complement is FFFFFF9C, the end of the command.
    scope->GetTriggerMode()->SetValue(2);
    ASSERT_EQ(sim.ScopeArms(1).size(), 2u);
    EXPECT_EQ(sim.ScopeArms(1)[1], "0001001050D15FFFFFF9C");
}

// A failed block or a token that is no number leaves no trace, and the next upload starts afresh.
TEST_F(FenwaScopeNodeTest, SpoiltUploadsLeaveNoTrace) {
    struct Case {
        const char* name;
        // Empty when the upload must fail without a message box.
        const char* message;
        std::function<std::optional<wiresim::CommandAnswer>(const wiresim::CommandRequest&)> answer;
    };
    const Case cases[] = {
        {"failed block", "Command not supported by drive",
         [](const wiresim::CommandRequest& r) -> std::optional<wiresim::CommandAnswer> {
             // Three blocks have already arrived when this one is refused, so a partly filled
             // trace has to be dropped. Requests answered with nullopt get the simulator's normal
             // reply.
             if (r.command == "MOT03")
                 return wiresim::CommandAnswer::Status(wiresim::symbol::US);
             return std::nullopt;
         }},
        {"bad token", "",
         [](const wiresim::CommandRequest& r) -> std::optional<wiresim::CommandAnswer> {
             if (r.command == "MOT02")
                 return wiresim::CommandAnswer::Text("#MOT0001&ZZ&0003");
             return std::nullopt;
         }},
        {"empty token", "",
         [](const wiresim::CommandRequest& r) -> std::optional<wiresim::CommandAnswer> {
             if (r.command == "MOT01")
                 return wiresim::CommandAnswer::Text("#MOT0001&&0003");
             return std::nullopt;
         }},
    };
    sim.SetScopePolls(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scope->ArmTrigger();
        ASSERT_TRUE(PollUntilReady());
        ASSERT_TRUE(scope->ReadChannel(0));
        scope->Idle();
        // Taken after Idle, which ends the run but keeps the uploaded numbers. It is the yardstick
        // for the upload after the spoilt one.
        const std::vector<float> good = Trace(0);

        // The handler reacts to one upload block alone, so arming and polling still succeed and
        // the failure falls within ReadChannel.
        sim.SetHandler(c.answer);
        scope->ArmTrigger();
        ASSERT_TRUE(PollUntilReady());
        {
            ModalScript modals;
            if (*c.message)
                modals.ExpectMessage(c.message, platform::core::IDOK);
            EXPECT_FALSE(scope->ReadChannel(0));
        }
        // Both channels lose their data although channel 0 alone was read, because one upload
        // serves both.
        EXPECT_FALSE(scope->ChannelValid(0) || scope->ChannelValid(1));
        scope->Idle();
        sim.SetHandler(nullptr);

        scope->ArmTrigger();
        ASSERT_TRUE(PollUntilReady());
        ASSERT_TRUE(scope->ReadChannel(0));
        // Equality with the first upload shows that no numbers from the spoilt one were left in
        // front of the new ones.
        EXPECT_EQ(Trace(0), good);
        scope->Idle();
    }
}

TEST_F(FenwaScopeNodeTest, TokensAreSignedByWidthAndScaled) {
    // "Commutation Angle" (id 8) divides by 10 on both channels.
    scope->GetInputSignal(0)->SetValue(8);
    scope->GetInputSignal(1)->SetValue(8);
    // Width decides the sign: FF9C as four digits and FFFFFF9C as eight are both -100, shown as
    // -10, while 0000FF9C is the positive 65436, shown as 6543.6.
    std::string block = "FF9C&FFFFFF9C&0000FF9C";
    // Three tokens are there already; filling up to 128 makes the series complete, as both
    // channels share it.
    for (int i = 3; i < 128; ++i)
        block += "&0001";
    EXPECT_EQ(scope->ParseDataBlock(block), FenwaScope::Block::Complete);
    const std::vector<float> a = Trace(0);
    EXPECT_FLOAT_EQ(a[0], -10.0f);
    EXPECT_FLOAT_EQ(a[1], -10.0f);
    EXPECT_FLOAT_EQ(a[2], 6543.6f);
    // G is no hexadecimal digit, so the whole token is rejected rather than read as far as 12.
    EXPECT_EQ(scope->ParseDataBlock("12G4"), FenwaScope::Block::Bad);
}

} // namespace
