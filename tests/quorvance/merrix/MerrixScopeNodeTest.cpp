// The oscilloscope of an on-line Merrix drive as the user runs it in the program against the
// simulated drive: the node opens the scope window, the window's buttons arm the trigger, the idle
// ticks wait for the drive's capture, upload the four channels and plot them in their signals'
// units; the two refusals send nothing; and the window closes every way a window closes and never
// outlives its drive.
#include "../shell/ProjectFixture.h"

#include "kitbase/model/ZRIdleController.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRChoiceRow.h"
#include "kitbase/ui/ZRGraph.h"
#include "kitbase/ui/ZRGraphControl.h"
#include "kitbase/ui/ZRGroupRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRScopeServicesView.h"
#include "kitbase/ui/ZRScopeView.h"
#include "kitbase/ui/ZRStaticHeader.h"
#include "platform/ui/ChildFrame.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/merrix/ZRPyrraNodeMgr.h"
#include "quorvance/merrix/ZRScopeChannelMerrix.h"
#include "quorvance/merrix/ZRScopeMerrix.h"
#include "quorvance/merrix/ZRScopeNodeMgrMerrix.h"
#include "quorvance/merrix/ZRServiceInfoMerrix.h"
#include "quorvance/merrix/ZRServiceInfoNodeMgrMerrix.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/shell/ZRNoxelChannelRow.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MerrixDriveSim.h"
#include "tests/support/wire/MerrixScopePlay.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace unit_MerrixScopeNodeTest {

namespace {

using platform::core::IDOK;
using wiresim::MerrixScopePlay;
using Strings = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

constexpr uint8_t kNode = 3;
// One signal of each regulator and unit: command position (counts), feedback velocity
// (counts/sec), average current (amps) and U phase voltage (volts).
constexpr uint32_t kSignals[] = {0x900109, 0x92010A, 0x85010B, 0x8A010B};
const Strings kLegends = {"Command Position (PReg)", "Feedback Velocity (VReg)", "Average Current (IReg)",
                          "U Phase Voltage (IReg)"};
const Strings kUnits = {"counts", "counts/sec", "amps", "volts"};

class MerrixScopeNode : public ProjectFixture {
protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        play = sim.FindPlay<MerrixScopePlay>();
        ASSERT_NE(play, nullptr);
    }
    // The program on the simulated line, the drive found by a scan; its scope node.
    void Scan() {
        drive = dynamic_cast<ZRPyrra*>(ScanNode(sim.Path(), kNode, [](ZRScanSettings& scan) {
            scan.scanMerrix = 1;
            scan.merrixFrom = scan.merrixTo = kNode;
        }));
        ASSERT_NE(drive, nullptr);
        driveNode = dynamic_cast<ZRPyrraNodeMgr*>(NodeUnder(App().GetOnLineItem(), drive));
        ASSERT_NE(driveNode, nullptr);
        scope = drive->GetScope();
        node = dynamic_cast<ZRScopeNodeMgrMerrix*>(NodeUnder(driveNode->GetNode(), scope));
        ASSERT_NE(node, nullptr);
    }
    ZRScopeView* Open() {
        node->DefaultAction();
        return node->GetScopeView();
    }
    void Click(unsigned id) {
        auto* button =
            dynamic_cast<QPushButton*>(node->GetScopeView()->GetScopeServicesView()->Item(int(id)));
        ASSERT_NE(button, nullptr);
        // The button's own click, the same road to the command: a mouse click made up through the
        // test harness was lost when another scope test had run before in the same program.
        button->click();
    }
    // Ticks the idle loop, and the events where a window starts its polling, until done. The budget is
    // the drive's own progress, never the machine's speed: the trigger-status reads it answered.
    bool TickUntil(const std::function<bool()>& done, int polls = 30) {
        const int first = play->StatusReads(kNode);
        while (!done()) {
            if (play->StatusReads(kNode) - first >= polls)
                return done();
            QCoreApplication::processEvents();
            ZRIdleController::Instance()->DoIdle();
        }
        return true;
    }
    // Idle ticks in which nothing is expected to happen.
    static void Tick(int ticks) {
        for (int i = 0; i < ticks; ++i)
            ZRIdleController::Instance()->DoIdle();
    }
    void Assign(int channel, uint32_t signal) {
        ASSERT_TRUE(scope->GetChannel(channel)->GetInputSignal()->SetValue(signal));
    }
    // The object-service requests the drive took since the last call, but for the trigger-status
    // reads of the window's idle polling.
    std::vector<Bytes> Sent() {
        std::vector<Bytes> sent = sim.Requests();
        sim.ClearRequests();
        std::erase_if(sent, [](const Bytes& r) {
            return r.size() == 4 && r[0] == merrix::kScopeType && r[1] == 3 &&
                   r[3] == merrix::scope::kTriggerStatus;
        });
        return sent;
    }

    wiresim::Started<wiresim::MerrixDriveSim> sim{std::set<uint8_t>{kNode}};
    FakeClock fast{20};
    MerrixScopePlay* play = nullptr;
    ZRPyrra* drive = nullptr;
    ZRPyrraNodeMgr* driveNode = nullptr;
    ZRScopeMerrix* scope = nullptr;
    ZRScopeNodeMgrMerrix* node = nullptr;
};

Strings GroupCaptions(ZRPropertiesGrid* grid) {
    Strings captions;
    for (const auto& row : grid->GetRows())
        if (auto* group = dynamic_cast<ZRGroupRow*>(row.get()))
            captions.push_back(group->GetStaticHeader()->GetHeaderName());
    return captions;
}

} // namespace

TEST_F(MerrixScopeNode, TheWindowShowsTheChannelsTheSweepAndTheRegulatorGains) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    EXPECT_EQ(node->GetTitleFormat(), "%s - Oscilloscope");
    EXPECT_EQ(node->GetHelpTopic(), merrix::kHelpTopicScope);
    ZRScopeView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(platform::ui::ChildFrame::FrameOf(view)->windowTitle().toStdString(),
              drive->GetName().GetValue() + " - Oscilloscope");
    ZRPropertiesGrid* grid = view->GetPropertyGrid();
    EXPECT_EQ(GroupCaptions(grid),
              (Strings{"Channel A", "Channel B", "Channel C", "Channel D", "Sweep Parameters",
                       "Velocity Regulator Gains", "Position Regulator Gains"}));
    int channelRows = 0;
    bool choice = false;
    for (const auto& row : grid->GetRows()) {
        if (dynamic_cast<ZRNoxelChannelRow*>(row.get()))
            ++channelRows;
        if (auto* c = dynamic_cast<ZRChoiceRow*>(row.get());
            c && c->GetAttribute() == scope->GetTriggerChoice())
            choice = true;
    }
    EXPECT_EQ(channelRows, 5); // four signals and the trigger source
    EXPECT_TRUE(choice);
    // The drive's sweep came in with the window: 0.125 ms a sample, 32 a division.
    EXPECT_DOUBLE_EQ(scope->GetMsecPerSample(), MerrixScopePlay::kSamplePeriod);
    EXPECT_EQ(scope->GetTimeDivision(), 32);
    // A second open brings the same window forward.
    EXPECT_EQ(Open(), view);
}

TEST_F(MerrixScopeNode, ArmWaitsForTheTriggerUploadsTheFourChannelsAndPlotsThemInTheirUnits) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    play->SetPollsPerState(2);
    ZRScopeView* view = Open();
    ASSERT_NE(view, nullptr);
    for (int c = 0; c < 4; ++c)
        Assign(c, kSignals[c]);
    ASSERT_TRUE(scope->GetTriggerChoice()->SetAsString("Immediate"));
    EXPECT_EQ(sim.Long(kNode, merrix::kScopeType, 1, merrix::scope::kTriggerMode), 1u); // "Auto"
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(sim.Long(kNode, merrix::kScopeChannelType, uint8_t(c + 1), merrix::channel::kInputSignal),
                  kSignals[c]);
    Sent();

    Click(IDC_ARM_TRIGGER);
    EXPECT_EQ(play->Arms(kNode), 1);
    // The drive awaits its trigger and collects for a few ticks before anything is read.
    ZRIdleController::Instance()->DoIdle();
    EXPECT_EQ(play->Blocks(kNode), 0);
    ASSERT_TRUE(TickUntil([&] {
        for (int c = 0; c < 4; ++c)
            if (!scope->ChannelValid(c))
                return false;
        return true;
    }));
    EXPECT_EQ(play->Captures(kNode), 1);
    EXPECT_EQ(play->Blocks(kNode), 16);
    // Not running continuously: the drive is sent back to idle once the capture is read.
    EXPECT_EQ(play->Stops(kNode), 1);

    ZRGraph* graph = view->GetGraphControl()->GetGraph();
    ZRScopeServicesView* services = view->GetScopeServicesView();
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(kLegends[size_t(c)]);
        EXPECT_EQ(scope->GetChannelUnits(c), kUnits[size_t(c)]);
        const std::string label = services->GetLabelText(c);
        EXPECT_EQ(label.rfind(kLegends[size_t(c)] + ": ", 0), 0u) << label;
        EXPECT_NE(label.find(" " + kUnits[size_t(c)] + "/grid"), std::string::npos) << label;
        const ZRGraph::Group& points = graph->GetGroup(c);
        ASSERT_EQ(points.size(), 128u);
        for (size_t i = 0; i < points.size(); ++i) {
            ASSERT_FLOAT_EQ(float(points[i].y), MerrixScopePlay::Sample(c, int(i))) << i;
            ASSERT_DOUBLE_EQ(points[i].x, i * 0.125) << i;
        }
    }

    // One capture: further ticks neither arm nor read again.
    Tick(10);
    EXPECT_EQ(play->Arms(kNode), 1);
    EXPECT_EQ(play->Blocks(kNode), 16);
}

TEST_F(MerrixScopeNode, RunContinuousRearmsEachCaptureUntilStopped) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    Open();
    Assign(1, kSignals[1]);
    ASSERT_TRUE(scope->GetTriggerChoice()->SetAsString("Immediate"));
    Click(IDC_RUN_CONTINUOUS);
    ASSERT_TRUE(TickUntil([&] { return play->Captures(kNode) >= 3; }));
    // Each read capture armed the next, with the drive not idle: the arm-again service.
    EXPECT_GE(play->Arms(kNode), 3);
    EXPECT_EQ(play->Stops(kNode), 0);
    EXPECT_EQ(play->Blocks(kNode) % 4, 0); // only the one channel, whole
    Click(IDC_STOP_TRIGGERING);
    const int arms = play->Arms(kNode);
    // The capture already armed still comes in, and then the drive goes idle.
    ASSERT_TRUE(TickUntil([&] { return play->Stops(kNode) == 1; }));
    Tick(10);
    EXPECT_EQ(play->Arms(kNode), arms);
}

TEST_F(MerrixScopeNode, ArmingRefusesWithoutSignalsOrWithoutAnEdgeTriggerSourceAndSendsNothing) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    Open();
    const struct {
        const char* message;
        std::function<void()> setUp;
    } cases[] = {
        {"No Input Signals selected!",
         [&] { ASSERT_TRUE(scope->GetTriggerChoice()->SetAsString("Immediate")); }},
        {"Trigger Source must be selected unless using Immediate triggering.",
         [&] {
             Assign(0, kSignals[0]);
             ASSERT_TRUE(scope->GetTriggerChoice()->SetAsString("Rising Edge"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        c.setUp();
        Sent();
        ModalScript script;
        script.ExpectMessage(c.message, IDOK);
        Click(IDC_ARM_TRIGGER);
        EXPECT_TRUE(Sent().empty());
    }
    EXPECT_EQ(play->Arms(kNode), 0);
    // With a source the edge trigger arms.
    ASSERT_TRUE(scope->GetTriggerSource()->SetValue(kSignals[0]));
    Click(IDC_ARM_TRIGGER);
    EXPECT_EQ(play->Arms(kNode), 1);
}

// A drive that answers a block with fewer samples than asked has not given the channel's capture:
// the channel is not plotted rather than shown with samples of an older capture in its tail.
TEST_F(MerrixScopeNode, AShortBlockLeavesItsChannelUnplotted) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    ZRScopeView* view = Open();
    Assign(0, kSignals[0]);
    ASSERT_TRUE(scope->GetTriggerChoice()->SetAsString("Immediate"));
    Click(IDC_ARM_TRIGGER);
    ASSERT_TRUE(TickUntil([&] { return scope->ChannelValid(0); }));
    EXPECT_EQ(view->GetGraphControl()->GetGraph()->GetGroup(0).size(), 128u);

    play->SetBlockSamples(20);
    Click(IDC_ARM_TRIGGER);
    ASSERT_TRUE(TickUntil([&] { return play->Captures(kNode) == 2 && !scope->ChannelValid(0); }));
    EXPECT_TRUE(view->GetGraphControl()->GetGraph()->GetGroup(0).empty());
    EXPECT_FALSE(view->GetScopeServicesView()->IsLabelShown(0));
}

// ---- The windows of the scope and the service information close every way a window closes.

TEST_F(MerrixScopeNode, TheWindowsCloseByTheirOwnCloseAndByCloseAllAndOpenAgain) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    auto* info =
        dynamic_cast<ZRServiceInfoNodeMgrMerrix*>(NodeUnder(driveNode->GetNode(), drive->GetServiceInfo()));
    ASSERT_NE(info, nullptr);
    for (const char* how : {"own close", "Close All"}) {
        SCOPED_TRACE(how);
        ZRScopeView* view = Open();
        ASSERT_NE(view, nullptr);
        info->ShowProperties();
        ASSERT_NE(info->GetPropsView(), nullptr);
        Assign(0, kSignals[0]);
        ASSERT_TRUE(scope->GetTriggerChoice()->SetAsString("Immediate"));
        Click(IDC_RUN_CONTINUOUS);
        if (std::string(how) == "own close") {
            platform::ui::ChildFrame::FrameOf(view)->close();
            platform::ui::ChildFrame::FrameOf(info->GetPropsView())->close();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            CloseAll();
        }
        EXPECT_EQ(node->GetScopeView(), nullptr);
        EXPECT_EQ(node->GetScopeFrame(), nullptr);
        EXPECT_EQ(info->GetPropsView(), nullptr);
        EXPECT_TRUE(Frame()->ChildFrames().empty());
        // Nothing polls the scope any more, and a continuous capture is not re-armed by a later window.
        const int arms = play->Arms(kNode);
        Tick(10);
        EXPECT_EQ(play->Arms(kNode), arms);
        EXPECT_FALSE(scope->GetRunContinuous());
    }
}

TEST_F(MerrixScopeNode, ADriveLeavingTheWorkspaceTakesItsWindowsAlong) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    Open();
    auto* info =
        dynamic_cast<ZRServiceInfoNodeMgrMerrix*>(NodeUnder(driveNode->GetNode(), drive->GetServiceInfo()));
    ASSERT_NE(info, nullptr);
    info->ShowProperties();
    Assign(0, kSignals[0]);
    ASSERT_TRUE(scope->GetTriggerChoice()->SetAsString("Immediate"));
    Click(IDC_RUN_CONTINUOUS);
    ASSERT_TRUE(TickUntil([&] { return scope->ChannelValid(0); }));
    ASSERT_EQ(Frame()->ChildFrames().size(), 2u);

    sim.PullCable();
    LostDriveLeaves(kNode, "Removing drive");
    // No window is left to poll a scope that has gone.
    for (int tick = 0; tick < 5; ++tick)
        ZRIdleController::Instance()->DoIdle();
}

TEST_F(MerrixScopeNode, ClosingTheProjectClosesTheWindowsOfItsDrive) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
    ZRObject* offLine = InsertDrive(ID_INSERT_MERRIX);
    auto* project = dynamic_cast<ZRPyrra*>(offLine);
    ASSERT_NE(project, nullptr);
    ZRNodeMgr* projectDrive = NodeUnder(Shell().Root()->GetNode(), project);
    ASSERT_NE(projectDrive, nullptr);
    auto* scopeNode =
        dynamic_cast<ZRScopeNodeMgrMerrix*>(NodeUnder(projectDrive->GetNode(), project->GetScope()));
    ASSERT_NE(scopeNode, nullptr);
    auto* info = dynamic_cast<ZRServiceInfoNodeMgrMerrix*>(
        NodeUnder(projectDrive->GetNode(), project->GetServiceInfo()));
    ASSERT_NE(info, nullptr);
    scopeNode->DefaultAction();
    ASSERT_NE(scopeNode->GetScopeView(), nullptr);
    // Off line the capture commands do nothing.
    platform::ui::CommandState state;
    EXPECT_TRUE(scopeNode->OnUpdateCommand(IDC_ARM_TRIGGER, state));
    EXPECT_FALSE(state.enabled);
    info->ShowProperties();
    ASSERT_EQ(Frame()->ChildFrames().size(), 2u);

    ModalScript script;
    script.ExpectMessage("Save changes to", platform::core::IDNO);
    ASSERT_TRUE(App().CloseDatabase());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Frame()->ChildFrames().empty());
}

} // namespace unit_MerrixScopeNodeTest
