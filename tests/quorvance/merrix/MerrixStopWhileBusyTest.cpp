// A Stop, Abort or Disable clicked in a Merrix motion window while the program waits on a drive
// whose cable was pulled: it outlives the lost-link question. After Retry it reaches the drive
// before anything else moves it; after Cancel the Output window says it was not sent.
#include "MerrixMotionFixture.h"

#include "platform/ui/ChildFrame.h"
#include "platform/ui/Events.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRCamNodeMgrMerrix.h"
#include "quorvance/shell/ZROutputView.h"
#include "support/ModalScript.h"
#include "tests/support/family/BusyLine.h"
#include "tests/support/ui/RunEvents.h"
#include "wirelink/HalvoMaster.h"
#include "wirelink/SerialComm.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace unit_MerrixStopWhileBusyTest {

namespace {

using namespace merrix;
using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

class MerrixStopWhileBusy : public MerrixMotionFixture {
protected:
    ZROutputView& OutputView() { return *dynamic_cast<ZROutputView*>(App().GetOutputView()); }
    std::string OutputText() {
        std::string text = OutputView().GetText();
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }
    // The services the drive took since the last call, as [class, service, instance], of the
    // motion blocks and the cam.
    std::vector<Bytes> Taken() {
        const std::vector<Bytes> all = line.Merrix().Requests();
        std::vector<Bytes> taken;
        for (size_t i = std::min(m_Seen, all.size()); i < all.size(); ++i)
            if (all[i].size() >= 3 && all[i][1] >= 128 &&
                (all[i][0] == kJogType || all[i][0] == kMoveType || all[i][0] == kGearType ||
                 all[i][0] == kCamType))
                taken.emplace_back(all[i].begin(), all[i].begin() + 3);
        m_Seen = all.size();
        return taken;
    }
    bool FindNodesAgain() {
        ZROnLine* onLine = App().GetOnLine();
        for (int tick = 0; tick < 10 && onLine->IsScanning(); ++tick)
            ZRIdleController::Instance()->DoIdle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ZRObject* found = onLine->FindDrive(kNode);
        return found && TakeNodes(dynamic_cast<ZRPyrraNodeMgr*>(NodeUnder(App().GetOnLineItem(), found)));
    }

private:
    size_t m_Seen = 0;
};

} // namespace

TEST_F(MerrixStopWhileBusy, AStopClickedWhileTheDriveIsLostGoesFirstAfterRetryAndIsToldAfterCancel) {
    ASSERT_TRUE(FindNodes());
    ASSERT_NO_FATAL_FAILURE(Enter(*jog, jog::kProgramVelocity, "500"));
    ASSERT_NO_FATAL_FAILURE(Enter(*move, move::kProfileDistance, "100000"));
    for (int32_t id : {move::kVelocity, move::kAcceleration, move::kDeceleration})
        ASSERT_NO_FATAL_FAILURE(Enter(*move, id, "1000"));
    const std::string drive = driveNode->GetModel()->GetName().GetValue();
    enum class Node { Jog, Move, Gear, Cam };
    const struct {
        Node node;
        const char* start;
        const char* stop;
        Bytes stopped;
    } cases[] = {
        {Node::Jog, "Jog Forward", "Stop", {kJogType, jog::svc::kStop, 1}},
        {Node::Jog, "Jog Reverse", "Abort", {kJogType, jog::svc::kAbort, 1}},
        {Node::Move, "Start", "Stop", {kMoveType, move::svc::kStop, 1}},
        {Node::Gear, "Enable Gear", "Disable Gear", {kGearType, gear::svc::kDisable, 1}},
        {Node::Cam, "Enable Cam", "Disable Cam", {kCamType, cam::svc::kDisable, 1}},
    };
    for (const bool retry : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.stop) + (retry ? " Retry" : " Cancel"));
            // Found anew after every Cancel.
            ZRNodeMgr* node = nullptr;
            switch (c.node) {
            case Node::Jog:
                node = jog;
                break;
            case Node::Move:
                node = move;
                break;
            case Node::Gear:
                node = gear;
                break;
            case Node::Cam:
                node = Below<ZRCamNodeMgrMerrix>(*driveNode);
                break;
            }
            ASSERT_NE(node, nullptr);
            ASSERT_NO_FATAL_FAILURE(Press(*node, c.start));
            const bool camEnabled = line.Merrix().Long(kNode, kCamType, 1, cam::kState) == 1;
            ASSERT_TRUE(Play().Moving(kNode) || camEnabled);
            Taken();
            OutputView().Clear();
            ZRServicesGrid* services = node->GetPropsView()->m_pServicesGrid;
            // A stop written at once went to the drive (an enabled cam's too: it runs until stopped),
            // never acknowledged.
            const std::string told = drive + ": " + c.stop + " was sent, but the drive was lost before it acknowledged it.";
            ASSERT_NE(services, nullptr);

            line.Merrix().PullCable();
            {
                ModalScript script;
                script.Expect(platform::core::ModalKind::MessageBox,
                              "Communications have been lost with the drive, Retry?",
                              [&](platform::core::ModalRequest&) {
                                  platform::ui::ModalScope box;
                                  if (retry)
                                      line.Merrix().PlugCable();
                                  return retry ? platform::core::IDRETRY : platform::core::IDCANCEL;
                              });
                if (!retry)
                    script
                        .ExpectMessage("Communications have been lost with node " + std::to_string(kNode),
                                       platform::core::IDOK)
                        .ExpectMessage("Removing drive", platform::core::IDOK);
                OnFirstWait click([&] { PostRowClick(*services, c.stop); });
                Read(*jog, jog::kCurrentPosition);
                EXPECT_TRUE(click.Ran());
                EXPECT_TRUE(platform::ui::HasKeptInput()) << "the click is kept for after the question";
                ASSERT_TRUE(RunEventsUntil([] { return !platform::ui::HasKeptInput(); }, 10s));
                if (retry) {
                    // The motion's stop written at once while the cable was out goes again for its
                    // own acknowledgement once the drive hears; the kept click's own stop follows.
                    const std::vector<Bytes> taken = Taken();
                    ASSERT_FALSE(taken.empty());
                    EXPECT_LE(taken.size(), 2u);
                    EXPECT_EQ(taken.back(), c.stopped);
                    EXPECT_FALSE(Play().Moving(kNode));
                    EXPECT_NE(line.Merrix().Long(kNode, kCamType, 1, cam::kState), 1u);
                    EXPECT_EQ(OutputText(), "");
                    continue;
                }
                EXPECT_EQ(OutputText(), told);
                // The drive leaves, and is found again with its motion stopped for the next case.
                for (int tick = 0; tick < 20 && !App().GetOnLine()->GetChildren().empty(); ++tick)
                    ZRIdleController::Instance()->DoIdle();
            }
            EXPECT_TRUE(Taken().empty());
            EXPECT_EQ(OutputText(), told);
            line.Merrix().PlugCable();
            EXPECT_TRUE(Taken().empty());
            App().GetOnLine()->Refresh();
            ASSERT_TRUE(FindNodesAgain());
            ZRNodeMgr* again = c.node == Node::Jog    ? static_cast<ZRNodeMgr*>(jog)
                               : c.node == Node::Move ? static_cast<ZRNodeMgr*>(move)
                               : c.node == Node::Gear ? static_cast<ZRNodeMgr*>(gear)
                                                      : Below<ZRCamNodeMgrMerrix>(*driveNode);
            ASSERT_NO_FATAL_FAILURE(Press(*again, c.stop));
            CloseAll();
            Taken();
        }
    }
}

// A jogging drive that still hears but whose answers are lost (a late line): its Jog window's Stop,
// clicked on a free line or while a read waits, reaches it before the lost-link question shows, so
// it holds while the question is up; after Cancel, given up and removed, it does not jog.
TEST_F(MerrixStopWhileBusy, AJoggingDriveWhoseAnswersAreLostHoldsUnderTheQuestionAndAfterCancel) {
    ASSERT_TRUE(FindNodes());
    ASSERT_NO_FATAL_FAILURE(Enter(*jog, jog::kProgramVelocity, "500"));
    for (const bool duringRead : {false, true}) {
        SCOPED_TRACE(duringRead ? "clicked while a read waits" : "clicked on a free line");
        ASSERT_NO_FATAL_FAILURE(Press(*jog, "Jog Forward"));
        ASSERT_TRUE(Play().Jogging(kNode));
        ZRServicesGrid* services = jog->GetPropsView()->m_pServicesGrid;
        ASSERT_NE(services, nullptr);
        bool joggingUnderBox = true;
        ModalScript script;
        script.Expect(platform::core::ModalKind::MessageBox, "Communications have been lost with the drive, Retry?",
                      [&](platform::core::ModalRequest& request) {
                          platform::ui::ModalScope box(false, request.unasked);
                          // Only the simulator's own thread stands between the write and the drive.
                          for (int waited = 0; waited < 100 && Play().Jogging(kNode); ++waited)
                              std::this_thread::sleep_for(10ms);
                          joggingUnderBox = Play().Jogging(kNode);
                          line.Calm();
                          box.Cancelled();
                          return platform::core::IDCANCEL;
                      });
        script.ExpectMessage("Communications have been lost with node " + std::to_string(kNode), platform::core::IDOK)
            .ExpectMessage("Removing drive", platform::core::IDOK);
        line.SetHostile(wiresim::PtySimulator::Hostile::Silent);
        if (duringRead) {
            OnFirstWait click([&] { PostRowClick(*services, "Stop"); });
            Read(*jog, jog::kCurrentPosition);
            EXPECT_TRUE(click.Ran());
        } else {
            CommandRow(*jog, "Stop")->OnClickedButton(1);
        }
        ASSERT_TRUE(RunEventsUntil([] { return !platform::ui::HasKeptInput(); }, 10s));
        EXPECT_FALSE(joggingUnderBox) << "told to stop before the question shows";
        for (int tick = 0; tick < 20 && !App().GetOnLine()->GetChildren().empty(); ++tick)
            ZRIdleController::Instance()->DoIdle();
        EXPECT_TRUE(App().GetOnLine()->GetChildren().empty());
        EXPECT_FALSE(Play().Jogging(kNode)) << "the drive given up runs on";
        EXPECT_EQ(script.Remaining(), 0u);
        App().GetOnLine()->Refresh();
        ASSERT_TRUE(FindNodesAgain());
    }
}

// A jogging drive whose cable is pulled: the stop written as the lost-link question opens goes through
// its tries into the pulled cable and is given up. Retry with the cable back finds the drive, and the
// stop it is owed goes to it before anything else: it does not jog on.
TEST_F(MerrixStopWhileBusy, AStopTheDriveDidNotTakeWhileLostGoesFirstAfterRetry) {
    ASSERT_TRUE(FindNodes());
    ASSERT_NO_FATAL_FAILURE(Enter(*jog, jog::kProgramVelocity, "500"));
    ASSERT_NO_FATAL_FAILURE(Press(*jog, "Jog Forward"));
    ASSERT_TRUE(Play().Jogging(kNode));
    Taken();
    bool joggingUnderBox = false;
    ModalScript script;
    script.Expect(platform::core::ModalKind::MessageBox, "Communications have been lost with the drive, Retry?",
                  [&](platform::core::ModalRequest&) {
                      // Whoever looks at the line settles the stop's tries: all into the pulled cable.
                      SerialComm* port = HalvoMaster::Instance()->GetCommObject();
                      for (int round = 0; round < 5; ++round) {
                          const auto held = port->Lock();
                          port->TakeOwedAnswers();
                      }
                      joggingUnderBox = Taken().empty() && Play().Jogging(kNode);
                      line.Merrix().PlugCable();
                      return platform::core::IDRETRY;
                  });
    line.Merrix().PullCable();
    Read(*jog, jog::kCurrentPosition);
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_TRUE(joggingUnderBox) << "the stops went into the pulled cable";
    EXPECT_TRUE(RunEventsUntil([&] { return !Play().Jogging(kNode); }, 5s)) << "the drive jogs on after Retry";
    const std::vector<Bytes> taken = Taken();
    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(taken.front(), (Bytes{kJogType, jog::svc::kStop, 1})) << "the stop came first";
    CloseAll();
}

// Jog Forward and then Stop clicked while a read waits on a drive that answers late: both are kept.
// The Stop was given after the start was asked, so the start yields to it: the drive hears no
// start after the user's stop, only the stop, and does not jog. A Stop given before the start was
// asked does not hold back a later start.
TEST_F(MerrixStopWhileBusy, AJogClickedBeforeAStopWhileAReadWaitsNeverGoesAfterTheStop) {
    ASSERT_TRUE(FindNodes());
    ASSERT_NO_FATAL_FAILURE(Enter(*jog, jog::kProgramVelocity, "500"));
    jog->ShowProperties();
    ZRServicesGrid* services = jog->GetPropsView()->m_pServicesGrid;
    ASSERT_NE(services, nullptr);
    const Bytes forward{kJogType, jog::svc::kForward, 1}, stop{kJogType, jog::svc::kStop, 1};
    Taken();
    line.SetHostile(wiresim::PtySimulator::Hostile::LateWhileWaited, -1, 1, fast.LineTime(300));
    {
        OnWaits click(
            {[&] { PostRowClick(*services, "Jog Forward"); }, [&] { PostRowClick(*services, "Stop"); }});
        Read(*jog, jog::kCurrentPosition);
        EXPECT_TRUE(click.Ran());
    }
    EXPECT_TRUE(platform::ui::HasKeptInput());
    ASSERT_TRUE(RunEventsUntil([] { return !platform::ui::HasKeptInput(); }, 10s));
    line.Calm();
    const std::vector<Bytes> taken = Taken();
    EXPECT_EQ(std::count(taken.begin(), taken.end(), forward), 0)
        << "the start went after the user's stop: " << ::testing::PrintToString(taken);
    EXPECT_FALSE(Play().Jogging(kNode));
    EXPECT_EQ(OutputText(), "");

    // The next click of Jog Forward is asked after that stop: it jogs.
    ASSERT_NO_FATAL_FAILURE(Press(*jog, "Jog Forward"));
    EXPECT_EQ(Taken(), std::vector<Bytes>{forward});
    EXPECT_TRUE(Play().Jogging(kNode));
    ASSERT_NO_FATAL_FAILURE(Press(*jog, "Stop"));
    EXPECT_EQ(Taken(), std::vector<Bytes>{stop});
    CloseAll();
}

} // namespace unit_MerrixStopWhileBusyTest
