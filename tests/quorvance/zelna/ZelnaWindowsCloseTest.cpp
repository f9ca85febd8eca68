// The Zelna velocity panel and Indexing Control Panel closed by Window > Close All: the drive hears
// what the panel's own Close sends (JOG0 when enabled, then SVROF), and the panels open again. A
// drive whose link is lost leaves with both panels, asking nothing more.
#include "ZelnaLineFixture.h"

#include "kitbase/model/ZRIdleController.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/zelna/ZelnaCommands.h"
#include "quorvance/zelna/ZelnaIndexNodeMgr.h"
#include "quorvance/zelna/ZelnaNodeMgr.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MixedLineSim.h"

#include <QCoreApplication>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace unit_ZelnaWindowsCloseTest {

namespace {

class ZelnaWindowsClose : public ZelnaLineFixture {};

} // namespace

TEST_F(ZelnaWindowsClose, CloseAllStopsAndDisablesWhatEitherPanelStarted) {
    ZelnaNodeMgr* node = ScanZelna();
    ASSERT_NE(node, nullptr);
    ZelnaIndexNodeMgr* index = IndexNode(*node);
    ASSERT_NE(index, nullptr);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Velocity panel, jogging forward on an enabled drive.
        line.Zelna().SetEnabled(kNode, true);
        ASSERT_TRUE(node->OnCommand(ID_ZELNA_VELOCITY_PANEL));
        ASSERT_NE(node->GetPanelView(), nullptr);
        node->DoCommand2(ID_FENWA_JOG_FORWARD, 0);
        EXPECT_EQ(Motion(), Strings{"JOG+"});
        CloseAll();
        EXPECT_EQ(node->GetPanelView(), nullptr);
        EXPECT_EQ(Motion(), (Strings{"JOG0", "SVROF"}));
        EXPECT_FALSE(line.Zelna().Enabled(kNode));

        // Indexing Control Panel, an index started on an enabled drive.
        index->DoCommand(ID_INDEXING_PANEL);
        ASSERT_NE(index->GetPanelFrame(), nullptr);
        index->DoCommand(ID_PANEL_ENABLE_DRIVE);
        ASSERT_TRUE(line.Zelna().Enabled(kNode));
        index->DoCommand(ID_START_INDEX);
        Motion();
        CloseAll();
        EXPECT_EQ(index->GetPanelFrame(), nullptr);
        EXPECT_EQ(Motion(), Strings{"SVROF"});
        EXPECT_FALSE(line.Zelna().Enabled(kNode));

        // The drive's properties open beside the jogging panel: the panel closes first, so the
        // motor holds and the drive is disabled before the properties' close stores, which a drive
        // refuses while enabled (a box nobody asked for).
        line.Zelna().SetEnabled(kNode, true);
        node->ShowProperties();
        ASSERT_TRUE(node->OnCommand(ID_ZELNA_VELOCITY_PANEL));
        node->DoCommand2(ID_FENWA_JOG_FORWARD, 0);
        EXPECT_EQ(Motion(), Strings{"JOG+"});
        const size_t before = line.Zelna().Requests().size();
        CloseAll();
        EXPECT_EQ(Motion(), (Strings{"JOG0", "SVROF"}));
        const auto requests = line.Zelna().Requests();
        const auto first = [&](const std::string& prefix) {
            return std::find_if(requests.begin() + static_cast<std::ptrdiff_t>(before), requests.end(),
                                [&](const wiresim::CommandRequest& r) { return r.command.starts_with(prefix); });
        };
        EXPECT_LT(first("SVROF"), first("STR")) << "the store went while the drive was enabled";
    }
    EXPECT_TRUE(Frame()->ChildFrames().empty());
}

TEST_F(ZelnaWindowsClose, ADriveWhoseLinkIsLostLeavesWithBothPanelsAndNothingMoreToAsk) {
    ZelnaNodeMgr* node = ScanZelna();
    ASSERT_NE(node, nullptr);
    ZelnaIndexNodeMgr* index = IndexNode(*node);
    ASSERT_NE(index, nullptr);
    line.Zelna().SetEnabled(kNode, true);
    ASSERT_TRUE(node->OnCommand(ID_ZELNA_VELOCITY_PANEL));
    index->DoCommand(ID_INDEXING_PANEL);
    ASSERT_NE(index->GetPanelFrame(), nullptr);

    line.Zelna().PullCable();
    LostDriveLeaves(kNode, "Removing drive", [&] { node->DoCommand2(ID_FENWA_JOG_FORWARD, 0); });
}

} // namespace unit_ZelnaWindowsCloseTest
