// A stop of every family pressed while the program waits on a drive whose cable was pulled. After
// Retry it reaches the drive and nothing is printed; after Cancel the Output window names the drive
// and the stop that was sent and never acknowledged, once, the window's close adding nothing. Without a stop, the
// window's own stop on its close is told the same way.
#include "../shell/ProjectFixture.h"

#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRIdleController.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Events.h"
#include "platform/ui/QtModalHook.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaNodeMgr.h"
#include "quorvance/merrix/MerrixBlock.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRJogNodeMgrMerrix.h"
#include "quorvance/shell/ZROutputView.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZRDriveNodeMgr.h"
#include "quorvance/zelna/ZelnaCommands.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "quorvance/zelna/ZelnaNodeMgr.h"
#include "support/ModalScript.h"
#include "tests/support/family/BusyLine.h"
#include "tests/support/ui/BoxClock.h"
#include "tests/support/ui/RunEvents.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MerrixMotionPlay.h"
#include "tests/support/wire/MixedLineSim.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace unit_StopNotSentTest {

namespace {

using namespace std::chrono_literals;
using platform::core::IDCANCEL;
using platform::core::IDOK;
using platform::core::IDRETRY;

constexpr uint8_t kTarvik = 1, kFenwa = 2, kZelna = 3, kMerrix = 4;
const std::string kQuestion = "Communications have been lost with the drive, Retry?";
const std::string kSoftwareDisabled =
    "The drive will be software disabled. Click the enable button on the toolbar to reenable.";

enum class Family { Tarvik, Fenwa, Zelna, Merrix };
// CancelHeard: the cable is back before Cancel, so the stop written before the question is heard
// when it goes again.
enum class Answer { Retry, Cancel, CancelWithoutStop, CancelHeard };

// A motion started from a window, the stop pressed there, and what the Output window names after
// Cancel: the stop, or the window's own stop on its close when no stop was pressed.
struct Road {
    const char* name;
    Family family;
    const char* stop;
    bool releaseOnly; // letting go of a hold-to-run button held down
    const char* told;
    const char* toldOnClose;
};

class StopNotSent : public ProjectFixture {
protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        StartFrame(false, true);
        OnLineAt(line.Path());
    }

    static uint8_t NodeOf(Family family) {
        switch (family) {
        case Family::Tarvik:
            return kTarvik;
        case Family::Fenwa:
            return kFenwa;
        case Family::Zelna:
            return kZelna;
        case Family::Merrix:
            break;
        }
        return kMerrix;
    }
    // Scans the family's node alone (and also's); the family's drive node, or null.
    ZRNodeMgr* Scan(Family family, std::optional<Family> also = {}) {
        const uint8_t node = NodeOf(family);
        ZROnLine* online = App().GetOnLine();
        ZRScanSettings& scan = online->GetScanSettings();
        const auto scanned = [&](Family f) { return family == f || also == f; };
        scan.scanTarvik = scanned(Family::Tarvik);
        scan.scanFenwa = scanned(Family::Fenwa);
        scan.scanZelna = scanned(Family::Zelna);
        scan.scanMerrix = scanned(Family::Merrix);
        scan.tarvikFrom = scan.tarvikTo = kTarvik;
        scan.fenwaFrom = scan.fenwaTo = kFenwa;
        scan.zelnaFrom = scan.zelnaTo = kZelna;
        scan.merrixFrom = scan.merrixTo = kMerrix;
        {
            ModalScript script;
            if (scanned(Family::Tarvik)) {
                line.SetText(kTarvik, wiresim::tarvikparam::kDriveName, "Axis 1");
                ExpectDriveAdded(script, "Axis 1");
            }
            RunScan(*online);
        }
        ZRObject* drive = online->FindDrive(node);
        return drive ? NodeUnder(App().GetOnLineItem(), drive) : nullptr;
    }
    // Started, in a window large enough to show every row.
    ZRServicesGrid* StartShown(const Road& road, ZRNodeMgr& node) {
        ZRServicesGrid* grid = Start(road, node);
        if (grid) {
            platform::ui::ChildFrame::FrameOf(grid)->resize(900, 900);
            QCoreApplication::processEvents();
        }
        return grid;
    }
    // Opens the window of the road on the drive and starts its motion; the window's services grid.
    ZRServicesGrid* Start(const Road& road, ZRNodeMgr& node) {
        switch (road.family) {
        case Family::Tarvik: {
            auto& drive = dynamic_cast<ZRDriveNodeMgr&>(node);
            line.SetValue(kTarvik, tarvik::param::kInputFunctionStates, 0,
                          wiresim::tarvikparam::kEnableInput);
            drive.DoCommand(ID_VELOCITY_PANEL);
            drive.DoCommand(ID_PANEL_ENABLE_DRIVE);
            EXPECT_EQ(line.Value(kTarvik, tarvik::param::kEnableState), 1u);
            return Grid(drive.GetModeView());
        }
        case Family::Fenwa: {
            auto& drive = dynamic_cast<FenwaNodeMgr&>(node);
            line.Fenwa().SetEnabled(kFenwa, true);
            drive.DoCommand(ID_FENWA_VELOCITY_PANEL);
            drive.DoCommand(ID_FENWA_JOG_FORWARD);
            // Right after a forward jog, so that the read's wait comes before the thread's next one.
            const int jogs = line.Fenwa().JogCount(kFenwa);
            EXPECT_TRUE(RunEventsUntil(
                [&] { return line.Fenwa().JogCount(kFenwa) > jogs + 1 && line.Fenwa().Jog(kFenwa) == "+"; },
                10s));
            return Grid(drive.GetPanelView());
        }
        case Family::Zelna: {
            auto& drive = dynamic_cast<ZelnaNodeMgr&>(node);
            line.Zelna().SetEnabled(kZelna, true);
            EXPECT_TRUE(drive.OnCommand(ID_ZELNA_VELOCITY_PANEL));
            drive.DoCommand2(road.releaseOnly ? ID_FENWA_JOG_FORWARD : ID_ZELNA_CONTINUOUS_JOG_FORWARD, 0);
            EXPECT_EQ(line.Zelna().Jog(kZelna), "+");
            return drive.GetPanelFrame() ? drive.GetPanelFrame()->findChild<ZRServicesGrid*>() : nullptr;
        }
        case Family::Merrix:
            break;
        }
        ZRJogNodeMgrMerrix* jog = MerrixJog(node);
        if (!jog)
            return nullptr;
        EXPECT_TRUE(jog->GetBlock()->GetAttribute(merrix::jog::kProgramVelocity)->SetAsString("500"));
        jog->ShowProperties();
        ZRServicesGrid* grid = Grid(jog->GetPropsView());
        if (ZRCommandRow* forward = grid ? ServicesRow(*grid, "Jog Forward") : nullptr)
            forward->OnClickedButton(1);
        EXPECT_TRUE(Play().Jogging(kMerrix));
        return grid;
    }
    // A read of the drive, as the program's own refresh makes: the wait the question comes in.
    bool Read(Family family, ZRNodeMgr& node) {
        switch (family) {
        case Family::Tarvik:
            return dynamic_cast<ZRDriveNodeMgr&>(node).GetDrive()->GetDriveEnabled()->Refresh(true);
        case Family::Fenwa:
            return dynamic_cast<FenwaNodeMgr&>(node)
                .GetDrive()
                ->GetAttribute("Displayed Units")
                ->Refresh(true);
        case Family::Zelna:
            return dynamic_cast<ZelnaNodeMgr&>(node)
                .GetDrive()
                ->GetAttribute("Positive Software Limit")
                ->Refresh(true);
        case Family::Merrix:
            break;
        }
        ZRJogNodeMgrMerrix* jog = MerrixJog(node);
        return jog && jog->GetBlock()->GetAttribute(merrix::jog::kCurrentPosition)->Refresh(true);
    }
    // Whether the drive took the road's stop.
    bool Stopped(const Road& road) {
        switch (road.family) {
        case Family::Tarvik:
            return line.Value(kTarvik, tarvik::param::kEnableState) == 0;
        case Family::Fenwa:
            return line.Fenwa().Jog(kFenwa) == "0";
        case Family::Zelna:
            return road.releaseOnly ? line.Zelna().Jog(kZelna) == "0" : !line.Zelna().Enabled(kZelna);
        case Family::Merrix:
            break;
        }
        return !Play().Jogging(kMerrix);
    }
    void Pull(Family family, bool pulled) {
        switch (family) {
        case Family::Tarvik:
            return pulled ? line.PullCable() : line.PlugCable();
        case Family::Fenwa:
            return pulled ? line.Fenwa().PullCable() : line.Fenwa().PlugCable();
        case Family::Zelna:
            return pulled ? line.Zelna().PullCable() : line.Zelna().PlugCable();
        case Family::Merrix:
            break;
        }
        return pulled ? line.Merrix().PullCable() : line.Merrix().PlugCable();
    }

    std::string OutputText() {
        std::string text = dynamic_cast<ZROutputView&>(*App().GetOutputView()).GetText();
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }
    void ClearOutput() { dynamic_cast<ZROutputView&>(*App().GetOutputView()).Clear(); }

    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{kTarvik}, std::set<uint8_t>{kFenwa},
                                                 std::set<uint8_t>{kZelna}, std::set<uint8_t>{kMerrix}};
    FakeClock fast{20};

private:
    static ZRServicesGrid* Grid(ZRPropertiesView* view) { return view ? view->m_pServicesGrid : nullptr; }
    ZRJogNodeMgrMerrix* MerrixJog(ZRNodeMgr& drive) {
        for (ZRNodeMgr* below : NodesBelow(drive))
            if (auto* jog = dynamic_cast<ZRJogNodeMgrMerrix*>(below))
                return jog;
        return nullptr;
    }
    wiresim::MerrixMotionPlay& Play() { return *line.Merrix().FindPlay<wiresim::MerrixMotionPlay>(); }
};

} // namespace

TEST_F(StopNotSent, AStopOnASilentDriveReachesItAfterRetryAndIsToldInTheOutputWindowAfterCancel) {
    const Road roads[] = {
        {"Tarvik Disable Drive", Family::Tarvik, "Disable Drive", false, "Disable Drive", "Disable Drive"},
        {"Fenwa Stop", Family::Fenwa, "Stop", false, "Stop", "Stop"},
        {"Zelna Jog Forward let go", Family::Zelna, "Jog Forward", true, "Stop of Jog Forward",
         "Jog Disable"},
        {"Zelna Jog Disable", Family::Zelna, "Jog Disable", false, "Jog Disable", "Jog Disable"},
        {"Merrix Stop", Family::Merrix, "Stop", false, "Stop", "Stop"},
    };
    for (const Road& road : roads) {
        for (const Answer answer : {Answer::Retry, Answer::Cancel, Answer::CancelWithoutStop, Answer::CancelHeard}) {
            const bool retry = answer == Answer::Retry;
            const bool stopped = answer == Answer::Cancel || answer == Answer::CancelHeard;
            SCOPED_TRACE(std::string(road.name) + (retry                           ? ", Retry"
                                                   : answer == Answer::Cancel      ? ", Cancel"
                                                   : answer == Answer::CancelHeard ? ", Cancel, the cable back"
                                                                                   : ", Cancel without a stop"));
            ZRNodeMgr* node = Scan(road.family);
            ASSERT_NE(node, nullptr);
            const std::string drive = node->GetModel()->GetName().GetValue();
            ZRServicesGrid* grid = StartShown(road, *node);
            ASSERT_NE(grid, nullptr);
            ClearOutput();

            Pull(road.family, true);
            ModalScript script;
            // The line's boxes are never the user's asking, whatever input the exchange served.
            script.Expect(platform::core::ModalKind::MessageBox, kQuestion,
                          [&](platform::core::ModalRequest& request) {
                              EXPECT_TRUE(request.unasked);
                              platform::ui::ModalScope box;
                              if (retry || answer == Answer::CancelHeard)
                                  Pull(road.family, false);
                              return retry ? IDRETRY : IDCANCEL;
                          });
            if (!retry)
                script.Expect(platform::core::ModalKind::MessageBox,
                              "Communications have been lost with node " +
                                  std::to_string(NodeOf(road.family)),
                              [](platform::core::ModalRequest& request) {
                                  EXPECT_TRUE(request.unasked);
                                  return IDOK;
                              });
            // The Tarvik disable says that it failed, as it always did; the drive then leaves.
            if (stopped && road.family == Family::Tarvik)
                script.ExpectMessage("Problem with Disable function.", IDOK);
            if (!retry)
                script.ExpectMessage("Removing drive", IDOK);
            {
                OnFirstWait click([&] {
                    if (answer != Answer::CancelWithoutStop)
                        PostRowClick(*grid, road.stop, road.releaseOnly);
                });
                EXPECT_EQ(Read(road.family, *node), retry);
                EXPECT_TRUE(click.Ran());
            }
            ASSERT_TRUE(RunEventsUntil([] { return !platform::ui::HasKeptInput(); }, 10s));
            if (retry) {
                // The Fenwa jog thread sends the hold.
                EXPECT_TRUE(RunEventsUntil([&] { return Stopped(road); }, 10s));
                EXPECT_EQ(OutputText(), "");
                if (road.family == Family::Tarvik)
                    script.ExpectMessage(kSoftwareDisabled, IDOK);
                CloseAll();
                EXPECT_EQ(OutputText(), "") << "the close of a window on a drive that answers says nothing";
                continue;
            }
            // The stop written at once before the question reached no drive: sent, never acknowledged.
            // A Tarvik drive enabled is no motion a box stops: without the user's stop nothing went.
            const bool sent = stopped || road.family != Family::Tarvik;
            // Heard again before the drive was given up, it was taken, and the motor holds. A disable's
            // own tries all went while the cable was out, before the question showed, so it is told
            // as never acknowledged; the box's stop of a Zelna jog is taken, so that motor holds,
            // still enabled.
            const bool disableGivenUp = answer == Answer::CancelHeard &&
                                        ((road.family == Family::Zelna && !road.releaseOnly) ||
                                         road.family == Family::Tarvik);
            const bool heard = answer == Answer::CancelHeard && !disableGivenUp;
            if (disableGivenUp && road.family == Family::Zelna) {
                EXPECT_EQ(line.Zelna().Jog(kZelna), "0");
            }
            const std::string told = drive + ": " + (stopped ? road.told : road.toldOnClose) +
                                     (heard  ? " was taken by the drive before it was lost."
                                      : sent ? " was sent, but the drive was lost before it acknowledged it."
                                             : " was not sent, the drive was lost.");
            // The stop is told as it is handed over.
            if (stopped) {
                EXPECT_EQ(OutputText(), told);
            }
            // The drive leaves with its window, and nothing more is said, nor sent once the cable is back.
            Pull(road.family, false);
            for (int tick = 0; tick < 20 && !App().GetOnLine()->GetChildren().empty(); ++tick)
                ZRIdleController::Instance()->DoIdle();
            ASSERT_TRUE(App().GetOnLine()->GetChildren().empty());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(OutputText(), told);
            EXPECT_EQ(Stopped(road), heard) << (heard ? "the motor runs on" : "the stop went after the drive left");
        }
    }
}

} // namespace unit_StopNotSentTest

namespace unit_StopNotSentTest {

// The Fenwa Stop pressed while the line is calm but the drive already silent: the jog thread takes the
// hold and cannot send it, and its failure asks the question. After Cancel the panel, closing with the
// drive, says that the stop written at once was sent and never acknowledged.
TEST_F(StopNotSent, AFenwaStopTheJogThreadCouldNotSendIsToldWhenThePanelClosesWithTheLostDrive) {
    const Road road{"Fenwa Stop", Family::Fenwa, "Stop", false, "Stop", "Stop"};
    ZRNodeMgr* node = Scan(road.family);
    ASSERT_NE(node, nullptr);
    const std::string drive = node->GetModel()->GetName().GetValue();
    ZRServicesGrid* grid = Start(road, *node);
    ASSERT_NE(grid, nullptr);
    ClearOutput();
    Pull(road.family, true);
    {
        ModalScript script;
        script.ExpectMessage(kQuestion, IDCANCEL)
            .ExpectMessage("Communications have been lost with node " + std::to_string(kFenwa), IDOK)
            .ExpectMessage("Removing drive", IDOK);
        ZRCommandRow* stop = ServicesRow(*grid, road.stop);
        ASSERT_NE(stop, nullptr);
        stop->OnClickedButton(1);
        ASSERT_TRUE(RunEventsUntil([&] { return script.Remaining() < 3; }, 10s))
            << "the jog thread's question";
        Pull(road.family, false);
        for (int tick = 0; tick < 20 && !App().GetOnLine()->GetChildren().empty(); ++tick)
            ZRIdleController::Instance()->DoIdle();
        ASSERT_TRUE(App().GetOnLine()->GetChildren().empty());
    }
    EXPECT_EQ(OutputText(), drive + ": Stop was sent, but the drive was lost before it acknowledged it.");
    EXPECT_EQ(line.Fenwa().Jog(kFenwa), "+") << "the motor runs on";
}

} // namespace unit_StopNotSentTest

namespace unit_StopNotSentTest {

// The Tarvik velocity panel's Disable Drive, focused by Tab and given with Space while a read of
// the unplugged drive waits, after Cancel: the user answers each box that follows with Return,
// quickly, so that each Return reaches its box before it could be seen and is kept for the panel,
// where it lands on the focused Disable Drive. The drive is told once that the stop could not be
// sent: one "Problem with Disable function." and one Output line.
TEST_F(StopNotSent, AKeptDisableIsToldOnceHoweverQuicklyTheBoxesAfterItAreAnswered) {
    const Road road{"Tarvik Disable Drive", Family::Tarvik, "Disable Drive", false,
                    "Disable Drive",        "Disable Drive"};
    ZRNodeMgr* node = Scan(road.family);
    ASSERT_NE(node, nullptr);
    const std::string drive = node->GetModel()->GetName().GetValue();
    ZRServicesGrid* grid = StartShown(road, *node);
    ASSERT_NE(grid, nullptr);
    ZRCommandRow* disable = ServicesRow(*grid, road.stop);
    ASSERT_NE(disable, nullptr);
    grid->setFocus();
    ASSERT_TRUE(grid->SetCurrentCell(disable->GetRow(), 1));
    ClearOutput();

    long long now = 0;
    platform::ui::SetInputClock([&now] { return now; }, platform::ui::InputTime::Handled);
    platform::core::ModalHook* scripted = platform::ui::InstallQtModalHook();
    std::vector<std::string> boxes;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !box->windowHandle()->isExposed() ||
            box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        boxes.push_back(box->text().toStdString());
        now += platform::ui::kBoxSeenAfterMs / 5;
        QTest::keyClick(box->windowHandle(), Qt::Key_Return);
        now += platform::ui::kBoxSeenAfterMs;
        QAbstractButton* cancel = box->button(QMessageBox::Cancel);
        (cancel ? cancel : box->button(QMessageBox::Ok))->click();
    });
    user.start(5);

    Pull(road.family, true);
    {
        OnFirstWait space([&] {
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(grid, new QKeyEvent(type, Qt::Key_Space, Qt::NoModifier, " "));
        });
        EXPECT_FALSE(Read(road.family, *node));
        EXPECT_TRUE(space.Ran());
    }
    ASSERT_TRUE(RunEventsUntil([] { return !platform::ui::HasKeptInput(); }, 10s));
    Pull(road.family, false);
    for (int tick = 0; tick < 20 && !App().GetOnLine()->GetChildren().empty(); ++tick)
        ZRIdleController::Instance()->DoIdle();
    ASSERT_TRUE(App().GetOnLine()->GetChildren().empty());
    RunEventsUntil([] { return !platform::ui::HasKeptInput(); }, 1s);
    user.stop();
    platform::core::SetModalHook(scripted);
    SeeBoxesAtOnce();

    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), "Problem with Disable function."), 1)
        << ::testing::PrintToString(boxes);
    EXPECT_EQ(OutputText(), drive + ": Disable Drive was sent, but the drive was lost before it acknowledged it.");
    EXPECT_FALSE(Stopped(road)) << "the motor runs on";
}

} // namespace unit_StopNotSentTest

namespace unit_StopNotSentTest {

// Close All and a Rescan close the windows of a drive that may be moving before any other drive's:
// the Zelna jog (node 4) is held before the Tarvik velocity panel (node 1) disables its drive and
// says so, though the tree lists the Tarvik drive first.
TEST_F(StopNotSent, CloseAllAndRescanStopAMovingDriveBeforeOtherDrivesWindowsClose) {
    const Road tarvik{"Tarvik Disable Drive", Family::Tarvik, "Disable Drive", false, "", ""};
    const Road zelna{"Zelna Jog Forward", Family::Zelna, "Jog Forward", false, "", ""};
    for (const bool rescan : {false, true}) {
        SCOPED_TRACE(rescan ? "Rescan" : "Close All");
        ZRNodeMgr* first = Scan(Family::Tarvik, Family::Zelna);
        ASSERT_NE(first, nullptr);
        ZRObject* second = App().GetOnLine()->FindDrive(kZelna);
        ASSERT_NE(second, nullptr);
        ZRNodeMgr* moving = NodeUnder(App().GetOnLineItem(), second);
        ASSERT_NE(moving, nullptr);
        ASSERT_NE(Start(tarvik, *first), nullptr);
        ASSERT_NE(Start(zelna, *moving), nullptr);
        // Whether the Tarvik drive was still enabled as the Zelna drive heard its hold.
        std::optional<bool> enabledAtHold;
        line.Zelna().SetHandler([&](const wiresim::CommandRequest& r) -> std::optional<wiresim::CommandAnswer> {
            if (r.node == kZelna && r.command == "JOG0" && !enabledAtHold)
                enabledAtHold = line.Value(kTarvik, tarvik::param::kEnableState) == 1;
            return std::nullopt;
        });
        {
            ModalScript script;
            script.ExpectMessage(kSoftwareDisabled, IDOK);
            if (rescan) {
                ExpectDriveAdded(script, "Axis 1");
                RunScan(*App().GetOnLine());
            } else {
                App().OnCloseAll();
            }
        }
        line.Zelna().SetHandler(nullptr);
        ASSERT_TRUE(enabledAtHold.has_value()) << "the jog was never held";
        EXPECT_TRUE(*enabledAtHold) << "the Tarvik window closed before the jog was held";
        EXPECT_EQ(line.Value(kTarvik, tarvik::param::kEnableState), 0u);
        EXPECT_NE(line.Zelna().Jog(kZelna), "+");
    }
}

} // namespace unit_StopNotSentTest
