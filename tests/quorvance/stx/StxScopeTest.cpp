// The shared oscilloscope and its node, on a simulated Fenwa drive (whose scope is the shared one as
// it is): arming, polling until the capture is in, the upload into both traces and the plot, single
// and continuous runs, stopping, and uploads spoilt by a failed block or a token that is no number.
#include "tests/support/family/DriveInTree.h"
#include "tests/support/family/FenwaTraits.h"

#include "kitbase/model/ZRChannelOptionList.h"
#include "kitbase/model/ZRIdleController.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRGroupRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRScopeView.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/ui/Command.h"
#include "platform/ui/IdlePacer.h"
#include "quorvance/fenwa/FenwaChannelOptionList.h"
#include "quorvance/fenwa/FenwaChannelRow.h"
#include "quorvance/fenwa/FenwaDevice.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/fenwa/FenwaScope.h"
#include "quorvance/fenwa/FenwaScopeNodeMgr.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "support/ModalScript.h"
#include "support/ui/ShownMainWindow.h"
#include "support/ui/UiTestApp.h"
#include "wirelink/SerialComm.h"

#include <QCoreApplication>

#include <functional>
#include <optional>

namespace unit_StxScopeTest {

namespace {

using Strings = std::vector<std::string>;
using Answer = std::function<std::optional<wiresim::CommandAnswer>(const wiresim::CommandRequest&)>;

// The drive answers the one command with the reply text (with its status byte when the text is
// empty: a refusal).
Answer Replace(const std::string& command, const std::string& reply) {
    return [=](const wiresim::CommandRequest& r) -> std::optional<wiresim::CommandAnswer> {
        if (r.command != command)
            return std::nullopt;
        if (reply.empty())
            return wiresim::CommandAnswer::Status(wiresim::symbol::US);
        return wiresim::CommandAnswer::Text("#MOT" + reply);
    };
}

// An on-line Fenwa drive in a workspace tree, its "Oscilloscope" node hung by the drive's node.
class SharedScope : public DriveOnLine<FenwaTraits> {
protected:
    void SetUp() override {
        DriveOnLine::SetUp();
        scope = drive->GetScope();
        ASSERT_NE(scope, nullptr);
        node = NodeNamed<FenwaScopeNodeMgr>("Oscilloscope");
        ASSERT_NE(node, nullptr);
    }
    std::string DriveName() const override { return "Axis 2"; }
    // Polls as the view's idle ticks do; true once the capture is in.
    bool PollUntilReady(int ticks = 10) {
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
    // Opens the window large enough that the idle walk reaches every row, and forgets what opening sent.
    void OpenWithEveryRowInView() {
        node->DefaultAction();
        ASSERT_NE(node->GetScopeView(), nullptr);
        main.resize(1200, 1000);
        node->GetScopeView()->GetPropertyGrid()->resize(600, 900);
        QCoreApplication::processEvents();
        Sent();
    }
    // The arm argument the settings give: channels 0 and 1, trigger source 1, the drive's period
    // and position, then slope and threshold.
    std::string Armed(int slope, const std::string& threshold) {
        return "0001001050D" + std::to_string(slope) + "5" + threshold;
    }

    ShownMainWindow main;
    FenwaScope* scope = nullptr;
    FenwaScopeNodeMgr* node = nullptr;
};

TEST_F(SharedScope, TheFamilyMakesTheNodeAndItsMenu) {
    const ZRNodeMaker make = ZRFamilyRegistry::Instance().FindNode(fenwa::kScopeType);
    ASSERT_NE(make, nullptr);
    EXPECT_NE(dynamic_cast<FenwaScopeNodeMgr*>(make(scope, nullptr, nullptr).get()), nullptr);
    EXPECT_EQ(make(drive.get(), nullptr, nullptr), nullptr);
    for (unsigned id : {IDC_ARM_TRIGGER, IDC_RUN_CONTINUOUS, IDC_STOP_TRIGGERING}) {
        platform::ui::CommandState state;
        EXPECT_TRUE(node->OnUpdateCommand(id, state));
        EXPECT_TRUE(state.enabled) << id;
    }
    device.SetOffLine(true);
    platform::ui::CommandState state;
    node->OnUpdateCommand(IDC_ARM_TRIGGER, state);
    EXPECT_FALSE(state.enabled);
    node->DoCommand(IDC_ARM_TRIGGER);
    node->DoCommand(IDC_RUN_CONTINUOUS);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SharedScope, TheWindowGroupsChannelsSweepAndFoldedGains) {
    node->DefaultAction();
    ASSERT_NE(node->GetScopeView(), nullptr);
    EXPECT_EQ(node->GetScopeFrame()->windowTitle().toStdString(),
              drive->GetName().GetValue() + " - Oscilloscope");
    ZRPropertiesGrid* grid = node->GetScopeView()->GetPropertyGrid();
    Strings groups;
    for (const auto& row : grid->GetRows())
        if (auto* group = dynamic_cast<ZRGroupRow*>(row.get()))
            groups.push_back(grid->Value(group->GetRow(), 1) + (group->IsCollapsed() ? " (folded)" : ""));
    EXPECT_EQ(groups,
              (Strings{"Channel A", "Channel B", "Sweep Parameters", "Velocity Regulator Gains (folded)",
                       "Position Regulator Gains (folded)", "Current Regulator Gains (folded)"}));

    // The signals show by name; a number the channel list leaves out ("Digital I/O") is unassigned.
    auto shown = [&](ZRAttribute* signal) -> std::string {
        for (const auto& row : grid->GetRows())
            if (auto* channel = dynamic_cast<FenwaChannelRow*>(row.get());
                channel && channel->GetAttribute() == signal)
                return grid->Style(channel->GetRow(), 2).value;
        return "<no channel row>";
    };
    EXPECT_EQ(shown(scope->GetInputSignal(0)), "Velocity Feedback");
    EXPECT_EQ(shown(scope->GetTriggerSource()), "Velocity Command");
    scope->GetInputSignal(1)->SetValue(15);
    EXPECT_EQ(shown(scope->GetInputSignal(1)), "Unassigned");
    EXPECT_EQ(scope->GetChannelLegend(1), "Unassigned");
    // Only the trigger may follow a digital input.
    EXPECT_EQ(scope->GetChannelOptionList()->FindOption(257), nullptr);
    EXPECT_NE(scope->GetTriggerOptionList()->FindOption(257), nullptr);

    // Closing the window makes the drive keep what it changed.
    const int stores = sim.Stores(1);
    node->DoCloseWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(node->GetScopeView(), nullptr);
    EXPECT_EQ(sim.Stores(1), stores + 1);
}

// At idle the rows that cost no exchange are paced as idle work that waits on nothing, so the packed
// set-up, read once per walk of the rows, is read at most twice in a second of the program's pauses
// between rounds, however fast the machine runs the rounds themselves.
TEST_F(SharedScope, AnIdleWindowReadsThePackedSetUpAtMostTwiceASecond) {
    OpenWithEveryRowInView();
    ASSERT_FALSE(HasFatalFailure());
    // The program's pacer, fed the line's writes as the application feeds it.
    platform::ui::IdlePacer pacer;
    long pausedMs = 0;
    size_t reads = 0;
    for (int round = 0; round < 300; ++round) {
        const int delay = pacer.OnQueueEmpty();
        ASSERT_GE(delay, 0);
        pausedMs += delay;
        ASSERT_TRUE(pacer.BeginRound(true));
        const unsigned long writes = SerialComm::Writes();
        const bool more = ZRIdleController::Instance()->DoIdle() != 0;
        pacer.EndRound(more, SerialComm::Writes() != writes);
        for (const std::string& command : Sent()) {
            EXPECT_EQ(command, "SET3BE");
            ++reads;
        }
    }
    ASSERT_GE(reads, 3u);
    EXPECT_LE(reads * 500, static_cast<size_t>(pausedMs)) << reads << " reads in " << pausedMs << " ms";
}

TEST_F(SharedScope, SingleCaptureIsArmedPolledUploadedAndPlotted) {
    node->DefaultAction();
    ASSERT_NE(node->GetScopeView(), nullptr);
    // A capture left from before is stopped before the grid reads the settings.
    EXPECT_EQ(Sent().front(), "ESC");
    sim.SetScopePolls(2);
    scope->GetTriggerThreshold()->SetInternalValue(100);

    node->DoCommand(IDC_ARM_TRIGGER);
    EXPECT_EQ(sim.ScopeArms(1), Strings{Armed(2, "0064")});
    EXPECT_EQ(Status(), "Awaiting Trigger");
    EXPECT_FALSE(scope->IsDataReady());
    EXPECT_FALSE(scope->IsDataReady());
    EXPECT_TRUE(scope->IsDataReady());
    Sent();

    node->GetScopeView()->PlotData(true);
    const Strings sent = Sent();
    ASSERT_EQ(sent.size(), 14u); // 13 blocks of 20 numbers, then the stop
    EXPECT_EQ(sent.front(), "MOT00");
    EXPECT_EQ(sent[12], "MOT0C");
    EXPECT_EQ(sent.back(), "ESC");
    EXPECT_EQ(Status(), "Idle");
    ASSERT_TRUE(scope->ChannelValid(0) && scope->ChannelValid(1));
    // A is a sine of amplitude 1000, B a ramp of 16 a sample, both in drive units before the
    // velocity scale divides them.
    const std::vector<float> a = Trace(0), b = Trace(1);
    ASSERT_EQ(a.size(), 128u);
    const float ramp = b[1] - b[0];
    ASSERT_NE(ramp, 0.0f);
    EXPECT_NEAR((b[2] - b[1]) / ramp, 1.0, 1e-4);
    EXPECT_NEAR(a[16] * 16.0f / ramp, 1000.0, 1.0);
    EXPECT_EQ(node->GetScopeView()->GetSamples().size(), 128u);
    EXPECT_FALSE(scope->IsDataReady()); // nothing armed any more
}

TEST_F(SharedScope, SharedSignalFillsBothTracesFromOneSeries) {
    scope->GetInputSignal(1)->SetValue(0);
    scope->ArmTrigger();
    ASSERT_TRUE(PollUntilReady());
    Sent();
    EXPECT_TRUE(scope->ReadChannel(0));
    EXPECT_EQ(Sent().size(), 7u); // 128 numbers
    EXPECT_TRUE(scope->ReadChannel(1));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Trace(0), Trace(1));
}

TEST_F(SharedScope, ContinuousRunReArmsUntilStopped) {
    sim.SetScopePolls(0);
    node->DoCommand(IDC_RUN_CONTINUOUS);
    for (int capture = 0; capture < 2; ++capture) {
        ASSERT_TRUE(PollUntilReady());
        CollectScopeCapture(*scope);
        EXPECT_TRUE(scope->ChannelValid(0));
    }
    EXPECT_EQ(sim.ScopeArms(1).size(), 3u);
    // Running already: another "Run Continuous" does nothing.
    node->DoCommand(IDC_RUN_CONTINUOUS);
    EXPECT_EQ(sim.ScopeArms(1).size(), 3u);
    // "Arm Trigger" ends the run and arms one capture.
    const int stops = sim.ScopeStops(1);
    node->DoCommand(IDC_ARM_TRIGGER);
    EXPECT_EQ(sim.ScopeStops(1), stops + 1);
    EXPECT_EQ(sim.ScopeArms(1).size(), 4u);
    EXPECT_FALSE(scope->GetRunContinuous());

    node->DoCommand(IDC_STOP_TRIGGERING);
    EXPECT_EQ(sim.ScopeStops(1), stops + 2);
    EXPECT_EQ(Status(), "Idle");
    EXPECT_FALSE(scope->IsDataReady());
    EXPECT_FALSE(scope->ReadChannel(0));
}

TEST_F(SharedScope, ImmediateModeAndChangedSettingsReArm) {
    scope->GetTriggerMode()->SetValue(0);
    scope->ArmTrigger();
    ASSERT_EQ(sim.ScopeArms(1).size(), 1u);
    EXPECT_EQ(sim.ScopeArms(1)[0], "000101D050D150005");
    // Threshold changes mean nothing to an immediate capture; a new trigger mode re-arms it.
    scope->GetTriggerThreshold()->SetInternalValue(-100);
    EXPECT_EQ(sim.ScopeArms(1).size(), 1u);
    scope->GetTriggerMode()->SetValue(2);
    ASSERT_EQ(sim.ScopeArms(1).size(), 2u);
    EXPECT_EQ(sim.ScopeArms(1)[1], Armed(1, "FFFFFF9C"));
    // An edge-triggered capture is re-armed by a new threshold.
    scope->GetTriggerThreshold()->SetInternalValue(-1);
    ASSERT_EQ(sim.ScopeArms(1).size(), 3u);
    EXPECT_EQ(sim.ScopeArms(1)[2], Armed(1, "FFFFFFFF"));
}

// A failed block or a token that is no number leaves no trace, and the next upload starts afresh.
TEST_F(SharedScope, SpoiltUploadsLeaveNoTrace) {
    struct Case {
        const char* name;
        const char* message;
        Answer answer;
    };
    const Case cases[] = {
        {"failed block", "Command not supported by drive", Replace("MOT03", "")},
        {"bad token", "", Replace("MOT02", "0001&ZZ&0003")},
        {"empty token", "", Replace("MOT01", "0001&&0003")},
        {"over-long token", "", Replace("MOT01", "0001&123456789&0003")},
    };
    sim.SetScopePolls(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scope->ArmTrigger();
        ASSERT_TRUE(PollUntilReady());
        ASSERT_TRUE(scope->ReadChannel(0));
        scope->Idle();
        const std::vector<float> good = Trace(0);

        sim.SetHandler(c.answer);
        scope->ArmTrigger();
        ASSERT_TRUE(PollUntilReady());
        {
            ModalScript modals;
            if (*c.message)
                modals.ExpectMessage(c.message, platform::core::IDOK);
            EXPECT_FALSE(scope->ReadChannel(0));
            EXPECT_FALSE(scope->ReadChannel(1));
        }
        EXPECT_FALSE(scope->ChannelValid(0) || scope->ChannelValid(1));
        EXPECT_EQ(Trace(0), std::vector<float>(128, 0.0f));
        scope->Idle();
        sim.SetHandler(nullptr);

        scope->ArmTrigger();
        ASSERT_TRUE(PollUntilReady());
        ASSERT_TRUE(scope->ReadChannel(0));
        EXPECT_EQ(Trace(0), good);
        scope->Idle();
    }
}

// Every upload starts from empty traces, even when the last one ran out of blocks.
TEST_F(SharedScope, AnUploadThatRunsOutOfBlocksLeavesNothingForTheNext) {
    sim.SetScopePolls(0);
    // Ten numbers a block: 14 blocks bring 140 of the 256 numbers two signals need.
    sim.SetHandler([](const wiresim::CommandRequest& r) -> std::optional<wiresim::CommandAnswer> {
        if (r.command.size() != 5 || r.command.rfind("MOT", 0) != 0)
            return std::nullopt;
        return wiresim::CommandAnswer::Text("#MOT7FFF&7FFF&7FFF&7FFF&7FFF&7FFF&7FFF&7FFF&7FFF&7FFF");
    });
    scope->ArmTrigger();
    ASSERT_TRUE(PollUntilReady());
    Sent();
    EXPECT_FALSE(scope->ReadChannel(0));
    EXPECT_EQ(Sent().size(), 14u);
    scope->Idle();
    sim.SetHandler(nullptr);

    scope->ArmTrigger();
    ASSERT_TRUE(PollUntilReady());
    ASSERT_TRUE(scope->ReadChannel(0));
    const std::vector<float> b = Trace(1);
    // The drive's ramp from its first sample on, none of the stale numbers before it.
    EXPECT_NEAR(b[2] - b[1], b[1] - b[0], 1e-3);
    EXPECT_LT(b[0], 0.0f);
}

// The drive's scales go before its scope; the values that lose their units are no new settings.
TEST_F(SharedScope, ADriveThatGoesWithACaptureRunningSendsNothing) {
    FenwaDevice other;
    other.SetStorage(storage.get());
    other.SetOffLine(false);
    auto going = std::make_unique<FenwaDrive>();
    going->Init();
    going->Attach(&other, 1);
    going->GetScope()->ArmTrigger();
    ASSERT_EQ(going->GetScope()->GetTriggerStatus()->GetAsString(), "Awaiting Trigger");
    Sent();
    going.reset();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SharedScope, TokensAreSignedByWidthAndScaled) {
    // "Commutation Angle" (id 8) divides by 10 on both channels.
    scope->GetInputSignal(0)->SetValue(8);
    scope->GetInputSignal(1)->SetValue(8);
    std::string block = "FF9C&FFFFFF9C&0000FF9C";
    for (int i = 3; i < 128; ++i)
        block += "&0001";
    EXPECT_EQ(scope->ParseDataBlock(block), FenwaScope::Block::Complete);
    const std::vector<float> a = Trace(0);
    EXPECT_FLOAT_EQ(a[0], -10.0f);
    EXPECT_FLOAT_EQ(a[1], -10.0f);
    EXPECT_FLOAT_EQ(a[2], 6543.6f);
    EXPECT_EQ(scope->GetChannelUnits(0), "Degrees");
    EXPECT_EQ(scope->ParseDataBlock("12G4"), FenwaScope::Block::Bad);
}

} // namespace

} // namespace unit_StxScopeTest
