// The jog, move and gear windows of a Merrix drive closed every way: their own Close, Window > Close
// All, a rescan that takes the drive out of the workspace, leaving the program, and a pulled cable.
// Each way stops the motion the node started, and sends nothing for motion already stopped.
#include "MerrixMotionFixture.h"

#include "kitbase/ui/CSizableChildFrame.h"
#include "platform/ui/ChildFrame.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"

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
    static Requests With(Requests requests, const Bytes& last) {
        requests.push_back(last);
        return requests;
    }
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
    for (int tick = 0; tick < 10 && onLine->IsScanning(); ++tick)
        ZRIdleController::Instance()->DoIdle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ZRObject* found = onLine->FindDrive(kNode);
    ASSERT_NE(found, nullptr);
    ASSERT_TRUE(TakeNodes(dynamic_cast<ZRPyrraNodeMgr*>(NodeUnder(App().GetOnLineItem(), found))));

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
    line.Merrix().PullCable();
    LostDriveLeaves(kNode, "Removing drive", [&] { Read(*jog, jog::kCurrentPosition); });
    // The stop had no line to go on.
    EXPECT_TRUE(Motion().empty());
}

} // namespace unit_MerrixMotionWindowsCloseTest
