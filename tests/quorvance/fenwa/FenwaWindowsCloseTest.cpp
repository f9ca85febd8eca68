// Windows of a Fenwa drive closed every way but their own Close: Window > Close All ends the velocity
// control panel's jog as the panel's own Close does, with JOG0 and SVROF on the wire, and a drive
// leaving the workspace takes its capturing oscilloscope along.
#include "tests/support/ui/RunEvents.h"
#include "../shell/ProjectFixture.h"

#include "kitbase/model/ZRIdleController.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRScopeView.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaNodeMgr.h"
#include "quorvance/fenwa/FenwaScope.h"
#include "quorvance/fenwa/FenwaScopeNodeMgr.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MixedLineSim.h"

#include <QCoreApplication>

#include <chrono>
#include <set>
#include <string>
#include <vector>

namespace unit_FenwaWindowsCloseTest {

namespace {

using namespace std::chrono_literals;

// The simulated line, the scan range and the filter in Motion all use this number, so they can't
// drift apart.
constexpr uint8_t kNode = 2;

// Runs a project window against a simulated line with one Fenwa drive. ScanFenwa brings the drive
// into the tree and returns its node, and Motion then shows, step by step, what the jogging sent.
class FenwaWindowsClose : public ProjectFixture {
protected:
    // The scan covers one node number, from kNode to kNode. The result is null if no drive is
    // found or its node is of another kind, so callers check it before use.
    FenwaNodeMgr* ScanFenwa() {
        ZRObject* drive = ScanNode(line.Path(), kNode, [](ZRScanSettings& scan) {
            scan.scanFenwa = 1;
            scan.fenwaFrom = scan.fenwaTo = kNode;
        });
        return drive ? dynamic_cast<FenwaNodeMgr*>(NodeUnder(App().GetOnLineItem(), drive)) : nullptr;
    }
    // The drive's jog and servo commands since the last call.
    std::vector<std::string> Motion() {
        std::vector<std::string> texts;
        // The list is taken once, and m_Seen is set to the size of this same copy. Requests the
        // jog thread adds meanwhile are left for the next call. Asking the simulator for the size
        // again at the end would lose them.
        const std::vector<wiresim::CommandRequest> requests = line.Fenwa().Requests();
        for (size_t i = m_Seen; i < requests.size(); ++i)
            if (requests[i].node == kNode &&
                (requests[i].command.starts_with("JOG") || requests[i].command.starts_with("SVRO")))
                texts.push_back(requests[i].command);
        m_Seen = requests.size();
        return texts;
    }

    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{}, std::set<uint8_t>{kNode}};
    FakeClock fast{20};

private:
    size_t m_Seen = 0;
};

} // namespace

TEST_F(FenwaWindowsClose, CloseAllEndsTheJogWithJog0AndServoOffAndThePanelOpensAgain) {
    FenwaNodeMgr* node = ScanFenwa();
    ASSERT_NE(node, nullptr);
    line.Fenwa().SetEnabled(kNode, true);
    // The second round shows that closing through the frame leaves the node able to open the panel
    // and jog again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        node->DoCommand(ID_FENWA_VELOCITY_PANEL);
        ASSERT_TRUE(node->IsJogging());
        node->DoCommand(ID_FENWA_JOG_FORWARD);
        std::vector<std::string> jogged;
        ASSERT_TRUE(RunEventsUntil(
            [&] {
                // Motion hands out each command once, so the commands are gathered here over
                // several calls. The wait ends when the latest one is JOG+, which means the jog is
                // really running before the windows are closed.
                for (const std::string& sent : Motion())
                    jogged.push_back(sent);
                return !jogged.empty() && jogged.back() == "JOG+";
            },
            10s));
        CloseAll();
        // The close waited for the thread: its last words are on the wire.
        EXPECT_FALSE(node->IsJogging());
        EXPECT_EQ(node->GetPanelFrame(), nullptr);
        EXPECT_EQ(node->GetPanelView(), nullptr);
        const std::vector<std::string> sent = Motion();
        // Further JOG+ commands may have been sent before the close, so just the last two are
        // checked. Their order counts: first the speed goes to zero, then the servo goes off.
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ(sent[sent.size() - 2], "JOG0");
        EXPECT_EQ(sent.back(), "SVROF");
        EXPECT_FALSE(line.Fenwa().Enabled(kNode));
        // SVROF has left the drive disabled. It is enabled again for the next round.
        line.Fenwa().SetEnabled(kNode, true);
    }
    EXPECT_TRUE(Frame()->ChildFrames().empty());
}

TEST_F(FenwaWindowsClose, ADriveLeavingWithItsScopeCapturingTakesTheWindowAlong) {
    FenwaNodeMgr* node = ScanFenwa();
    ASSERT_NE(node, nullptr);
    FenwaScopeNodeMgr* scopeNode = nullptr;
    for (ZRNodeMgr* below : NodesBelow(*node))
        if (auto* found = dynamic_cast<FenwaScopeNodeMgr*>(below))
            scopeNode = found;
    ASSERT_NE(scopeNode, nullptr);
    auto* scope = dynamic_cast<FenwaScope*>(scopeNode->GetModel());
    ASSERT_NE(scope, nullptr);
    scopeNode->DefaultAction();
    ASSERT_NE(scopeNode->GetScopeView(), nullptr);
    line.Fenwa().SetScopePolls(0);
    scopeNode->DoCommand(IDC_RUN_CONTINUOUS);
    // The capture moves on with the idle calls. The loop stops at the first valid data on channel
    // 0, and after 50 calls without any the assertion below fails instead of the test hanging.
    for (int tick = 0; tick < 50 && !scope->ChannelValid(0); ++tick)
        ZRIdleController::Instance()->DoIdle();
    ASSERT_TRUE(scope->ChannelValid(0));

    // The cable is pulled while the continuous capture is still running, so the drive leaves with
    // its scope window open and busy.
    line.Fenwa().PullCable();
    LostDriveLeaves(kNode, "Removing drive");
    // Idle work goes on after the drive has left. If the scope were still registered there, these
    // calls would reach objects that are gone.
    for (int tick = 0; tick < 5; ++tick)
        ZRIdleController::Instance()->DoIdle();
}

} // namespace unit_FenwaWindowsCloseTest
