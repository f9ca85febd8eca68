// The jog, move, gear and cam windows of a Merrix drive closed every way: their own Close, Window >
// Close All, a rescan that takes the drive out of the workspace, leaving the program, and a pulled
// cable. Each way stops the motion the node started (the cam it enabled is disabled), and sends
// nothing for motion already stopped.
#include "MerrixMotionFixture.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/DockBar.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRCamNodeMgrMerrix.h"
#include "quorvance/online/ZROnLineStorage.h"
#include "quorvance/shell/ZROutputView.h"

#include <QCoreApplication>

#include <functional>
#include <string>
#include <vector>

namespace unit_MerrixMotionWindowsCloseTest {

namespace {

using namespace merrix;
using Bytes = std::vector<uint8_t>;
using Requests = std::vector<Bytes>;

class MerrixMotionWindowsClose : public MerrixMotionFixture {
protected:
    // What starts each node's motion, what stops it, and whether it runs.
    struct Kind {
        MerrixMotionBlockNodeMgr* node;
        const char* start;
        const char* stop;
        Requests started;
        Bytes stopped;
        std::function<bool()> moving;
    };
    std::vector<Kind> Kinds() {
        return {
            {jog,
             "Jog Forward",
             "Stop",
             {{kJogType, 128, 1}},
             {kJogType, 130, 1},
             [this] { return Play().Jogging(kNode); }},
            {move,
             "Start",
             "Stop",
             {{kMoveType, 128, 1}, {kMoveType, 129, 1}},
             {kMoveType, 130, 1},
             [this] { return Play().Profiling(kNode); }},
            {gear,
             "Enable Gear",
             "Disable Gear",
             {{kGearType, 128, 1}},
             {kGearType, 129, 1},
             [this] { return Play().Geared(kNode); }},
        };
    }
    // A jog velocity and a move profile the drive takes.
    void Program() {
        ASSERT_NO_FATAL_FAILURE(Enter(*jog, jog::kProgramVelocity, "500"));
        ASSERT_NO_FATAL_FAILURE(Enter(*move, move::kProfileDistance, "100000"));
        for (int32_t id : {move::kVelocity, move::kAcceleration, move::kDeceleration})
            ASSERT_NO_FATAL_FAILURE(Enter(*move, id, "1000"));
    }
    void OwnClose(ZRNodeMgr& node) {
        ZRPropertiesView* view = node.GetPropsView();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(platform::ui::ChildFrame::FrameOf(view)->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(node.GetPropsView(), nullptr);
    }
    // The drive's nodes once the rescan that took the drive out has found it again.
    bool FindNodesAgain() {
        ZROnLine* onLine = App().GetOnLine();
        for (int tick = 0; tick < 10 && onLine->IsScanning(); ++tick)
            ZRIdleController::Instance()->DoIdle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ZRObject* found = onLine->FindDrive(kNode);
        return found && TakeNodes(dynamic_cast<ZRPyrraNodeMgr*>(NodeUnder(App().GetOnLineItem(), found)));
    }
    static Requests With(Requests requests, const Bytes& last) {
        requests.push_back(last);
        return requests;
    }
    // The cam's enables and disables the drive took since the last call, as [class, service, instance].
    Requests CamServices() {
        const Requests all = line.Merrix().Requests();
        Requests taken;
        for (size_t i = std::min(m_CamSeen, all.size()); i < all.size(); ++i)
            if (all[i].size() >= 3 && all[i][0] == kCamType &&
                (all[i][1] == cam::svc::kEnable || all[i][1] == cam::svc::kDisable))
                taken.emplace_back(all[i].begin(), all[i].begin() + 3);
        m_CamSeen = all.size();
        return taken;
    }
    ZROutputView& OutputView() { return *dynamic_cast<ZROutputView*>(App().GetOutputView()); }
    // The Output window's text without its last line break.
    std::string OutputText() {
        std::string text = OutputView().GetText();
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }
    bool CamEnabled() { return line.Merrix().Long(kNode, kCamType, 1, cam::kState) == 1; }
    ZRCamNodeMgrMerrix* CamNode() { return driveNode ? Below<ZRCamNodeMgrMerrix>(*driveNode) : nullptr; }

    const Bytes camEnable{kCamType, cam::svc::kEnable, 1};
    const Bytes camDisable{kCamType, cam::svc::kDisable, 1};

private:
    size_t m_CamSeen = 0;
};

} // namespace

TEST_F(MerrixMotionWindowsClose, ItsOwnCloseAndCloseAllStopWhatTheWindowStarted) {
    ASSERT_TRUE(FindNodes());
    ASSERT_NO_FATAL_FAILURE(Program());
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.start);
        ASSERT_NO_FATAL_FAILURE(Press(*kind.node, kind.start));
        EXPECT_TRUE(kind.moving());
        EXPECT_EQ(Motion(), kind.started);
        ASSERT_NO_FATAL_FAILURE(OwnClose(*kind.node));
        EXPECT_FALSE(kind.moving());
        EXPECT_EQ(Motion(), Requests{kind.stopped});

        ASSERT_NO_FATAL_FAILURE(Press(*kind.node, kind.start));
        ASSERT_TRUE(kind.moving());
        CloseAll();
        EXPECT_FALSE(kind.moving());
        EXPECT_EQ(Motion(), With(kind.started, kind.stopped));
        EXPECT_EQ(kind.node->GetPropsView(), nullptr);

        // Motion the user stopped already is not stopped again.
        ASSERT_NO_FATAL_FAILURE(Press(*kind.node, kind.start));
        ASSERT_NO_FATAL_FAILURE(Press(*kind.node, kind.stop));
        CloseAll();
        EXPECT_EQ(Motion(), With(kind.started, kind.stopped));

        // Nor motion a box's stop ended, once the drive acknowledged it (the next exchange reads it).
        ASSERT_NO_FATAL_FAILURE(Press(*kind.node, kind.start));
        ZROnLineStorage::StopAllMotionAtOnce();
        EXPECT_FALSE(kind.moving());
        ZRObject* drive = App().GetOnLine()->FindDrive(kNode);
        ASSERT_NE(drive, nullptr);
        int32_t version = 0;
        ASSERT_TRUE(drive->GetDevice()->GetStorage()->ReadLong(kDriveType, 1, drive::kFirmwareVersion, version, 4));
        CloseAll();
        EXPECT_EQ(Motion(), With(kind.started, kind.stopped));
    }
    EXPECT_TRUE(Frame()->ChildFrames().empty());
}

TEST_F(MerrixMotionWindowsClose, ARescanAndLeavingTheProgramStopWhatTheNodesStarted) {
    ASSERT_TRUE(FindNodes());
    ASSERT_NO_FATAL_FAILURE(Program());
    // Started from the menu, with no window open: the node's end stops it.
    ASSERT_TRUE(jog->OnCommand(ID_MERRIX_JOG_FORWARD));
    ASSERT_TRUE(Play().Jogging(kNode));
    Motion();
    ZROnLine* onLine = App().GetOnLine();
    onLine->Refresh();
    EXPECT_TRUE(onLine->GetChildren().empty());
    EXPECT_FALSE(Play().Jogging(kNode));
    EXPECT_EQ(Motion(), (Requests{{kJogType, 130, 1}}));
    ASSERT_TRUE(FindNodesAgain());

    // Leaving the program ends the gearing its window enabled.
    ASSERT_NO_FATAL_FAILURE(Press(*gear, "Enable Gear"));
    ASSERT_TRUE(Play().Geared(kNode));
    ASSERT_TRUE(Frame()->close());
    EXPECT_FALSE(Play().Geared(kNode));
    EXPECT_EQ(Motion(), (Requests{{kGearType, 128, 1}, {kGearType, 129, 1}}));
    EXPECT_TRUE(Frame()->ChildFrames().empty());
}

TEST_F(MerrixMotionWindowsClose, ADriveWhoseCableIsPulledLeavesWithItsWindowsAskingNothingMore) {
    ASSERT_TRUE(FindNodes());
    ASSERT_NO_FATAL_FAILURE(Program());
    ASSERT_NO_FATAL_FAILURE(Press(*jog, "Jog Forward"));
    gear->ShowProperties();
    move->ShowProperties();
    ASSERT_TRUE(Play().Jogging(kNode));
    Motion();
    const std::string drive = driveNode->GetModel()->GetName().GetValue();
    line.Merrix().PullCable();
    LostDriveLeaves(kNode, "Removing drive", [&] { Read(*jog, jog::kCurrentPosition); });
    // The stop had no line to go on and was never acknowledged, and the user is told so, for the jog alone.
    EXPECT_TRUE(Motion().empty());
    EXPECT_EQ(OutputText(), drive + ": Stop was sent, but the drive was lost before it acknowledged it.");
}

// The cable goes while the motion runs and the user presses Stop or Abort, then Cancel: the command
// never leaves the program. The Output window names the drive and the command, once; nothing more
// goes to the drive, not even once the cable is back before it leaves the workspace.
TEST_F(MerrixMotionWindowsClose, AStopThatCouldNotBeSentIsToldInTheOutputWindow) {
    // The node is found anew with the drive each time.
    const std::function<MerrixMotionBlockNodeMgr*()> jogNode = [this] { return jog; };
    const std::function<MerrixMotionBlockNodeMgr*()> gearNode = [this] { return gear; };
    const struct {
        const std::function<MerrixMotionBlockNodeMgr*()>& node;
        const char* start;
        const char* stop;
    } cases[] = {{jogNode, "Jog Forward", "Stop"},
                 {jogNode, "Jog Reverse", "Abort"},
                 {gearNode, "Enable Gear", "Disable Gear"}};
    ASSERT_TRUE(FindNodes());
    ASSERT_NO_FATAL_FAILURE(Program());
    const std::string drive = driveNode->GetModel()->GetName().GetValue();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stop);
        MerrixMotionBlockNodeMgr& node = *c.node();
        ASSERT_NO_FATAL_FAILURE(Press(node, c.start));
        ASSERT_TRUE(Play().Moving(kNode));
        Motion();
        OutputView().Clear();
        App().GetOutputBar()->ShowBar(false);
        line.Merrix().PullCable();
        LostDriveLeaves(kNode, "Removing drive", [&] {
            Press(node, c.stop);
            line.Merrix().PlugCable();
        });
        EXPECT_TRUE(Motion().empty());
        EXPECT_TRUE(Play().Moving(kNode)) << "the motor runs on";
        EXPECT_EQ(OutputText(), drive + ": " + c.stop + " was sent, but the drive was lost before it acknowledged it.");
        EXPECT_TRUE(App().GetOutputBar()->IsBarShown());

        // The drive found again, its motion stopped for the next case.
        App().GetOnLine()->Refresh();
        ASSERT_TRUE(FindNodesAgain());
        ASSERT_NO_FATAL_FAILURE(Press(*c.node(), c.stop));
        CloseAll();
        ASSERT_FALSE(Play().Moving(kNode));
    }
}

} // namespace unit_MerrixMotionWindowsCloseTest

namespace unit_MerrixMotionWindowsCloseTest {

TEST_F(MerrixMotionWindowsClose, TheCamItsWindowEnabledIsDisabledEveryWayTheWindowCloses) {
    ASSERT_TRUE(FindNodes());
    ZRCamNodeMgrMerrix* cam = CamNode();
    ASSERT_NE(cam, nullptr);
    CamServices();
    ASSERT_NO_FATAL_FAILURE(Press(*cam, "Enable Cam"));
    EXPECT_TRUE(CamEnabled());
    ASSERT_NO_FATAL_FAILURE(OwnClose(*cam));
    EXPECT_FALSE(CamEnabled());
    EXPECT_EQ(CamServices(), (Requests{camEnable, camDisable}));

    ASSERT_NO_FATAL_FAILURE(Press(*cam, "Enable Cam"));
    CloseAll();
    EXPECT_FALSE(CamEnabled());
    EXPECT_EQ(CamServices(), (Requests{camEnable, camDisable}));

    // A cam the user disabled already is not disabled again.
    ASSERT_NO_FATAL_FAILURE(Press(*cam, "Enable Cam"));
    ASSERT_NO_FATAL_FAILURE(Press(*cam, "Disable Cam"));
    CloseAll();
    EXPECT_EQ(CamServices(), (Requests{camEnable, camDisable}));

    // Leaving the program disables it too.
    ASSERT_NO_FATAL_FAILURE(Press(*cam, "Enable Cam"));
    ASSERT_TRUE(Frame()->close());
    EXPECT_FALSE(CamEnabled());
    EXPECT_EQ(CamServices(), (Requests{camEnable, camDisable}));
}

TEST_F(MerrixMotionWindowsClose,
       ACamEnabledFromTheMenuIsDisabledWhenTheDriveLeavesAndALostLinkIsAskedNothing) {
    ASSERT_TRUE(FindNodes());
    ZRCamNodeMgrMerrix* cam = CamNode();
    ASSERT_NE(cam, nullptr);
    // Enabled from the menu, with no window open: the drive leaving the workspace disables it.
    ASSERT_TRUE(cam->OnCommand(ID_ENABLE_CAM));
    ASSERT_TRUE(CamEnabled());
    CamServices();
    ZROnLine* onLine = App().GetOnLine();
    onLine->Refresh();
    EXPECT_TRUE(onLine->GetChildren().empty());
    EXPECT_FALSE(CamEnabled());
    EXPECT_EQ(CamServices(), (Requests{camDisable}));
    ASSERT_TRUE(FindNodesAgain());
    cam = CamNode();
    ASSERT_NE(cam, nullptr);

    ASSERT_NO_FATAL_FAILURE(Press(*cam, "Enable Cam"));
    ASSERT_TRUE(CamEnabled());
    CamServices();
    line.Merrix().PullCable();
    LostDriveLeaves(kNode, "Removing drive", [&] { Read(*jog, jog::kCurrentPosition); });
    // The disable had no line to go on.
    EXPECT_TRUE(CamServices().empty());
}

} // namespace unit_MerrixMotionWindowsCloseTest
