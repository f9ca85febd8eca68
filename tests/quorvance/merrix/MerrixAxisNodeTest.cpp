// The "Tuning" node of a simulated Merrix drive found by a scan, as a user works it: the tuning
// services reach the regulators, a gain is changed in the property grid, the "Autotuning" window
// runs the drive's autotune to the end behind its cancel box or is cancelled half way (the drive
// gets the stop service and is disabled, the main window comes back), and the window closes every
// way a window can close, stopping what it started. The axis's enable state, as the drive's window
// shows it, is read no more often than the enable check reads it.
#include "../shell/ProjectFixture.h"
#include "../shell/PropertyRows.h"
#include "tests/support/ui/GridTyping.h"
#include "tests/support/ui/RunEvents.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRIdleController.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRCancelDlg.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRGroupRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Clock.h"
#include "platform/ui/CellControl.h"
#include "platform/ui/ChildFrame.h"
#include "quorvance/merrix/MerrixAxis.h"
#include "quorvance/merrix/MerrixAxisNodeMgr.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/PyrraStorage.h"
#include "quorvance/merrix/ZRPRegMerrix.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/merrix/ZRPyrraNodeMgr.h"
#include "quorvance/merrix/ZRVRegMerrix.h"
#include "quorvance/shell/ZRDriveNodeCommands.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MerrixAxisPlay.h"
#include "tests/support/wire/MerrixDriveSim.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPoint>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace unit_MerrixAxisNodeTest {

namespace {

using namespace std::chrono_literals;
using platform::core::IDNO;
using platform::core::IDOK;
using platform::core::IDYES;
using Bytes = std::vector<uint8_t>;
using Strings = std::vector<std::string>;
using namespace propertyrows;
using Play = wiresim::MerrixAxisPlay;

constexpr uint8_t kNode = 1;
constexpr uint8_t kAxis = merrix::kAxisType;
constexpr uint8_t kPReg = merrix::kPositionRegulatorType;
constexpr uint8_t kVReg = merrix::kVelocityRegulatorType;
constexpr const char* kQuestion =
    "Autotuning process will move the motor. Are you sure you want to continue?";
constexpr const char* kStopQuestion =
    "The controller is currently in a tuning state.\nWould you like to stop it?";

// Opens the collapsed group row of that caption.
void OpenGroup(ZRPropertiesGrid* grid, const std::string& caption) {
    for (const auto& row : grid->GetRows())
        if (auto* group = dynamic_cast<ZRGroupRow*>(row.get()))
            if (group->IsCollapsed() && grid->Value(group->GetRow(), 1) == caption)
                group->OnClicked(0);
}

Bytes FloatBytes(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
}

// The visible cancel box of a run, or null.
ZRCancelDlg* CancelBox() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = dynamic_cast<ZRCancelDlg*>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

class MerrixTuning : public ProjectFixture {
protected:
    void Scan() {
        WriteSettings(kQuietStart);
        ZRObject* drive = ScanNode(sim.Path(), kNode, [](ZRScanSettings& scan) {
            scan.scanMerrix = 1;
            scan.merrixFrom = scan.merrixTo = kNode;
        });
        m_Drive = dynamic_cast<ZRPyrra*>(drive);
        ASSERT_NE(m_Drive, nullptr);
        m_DriveNode = dynamic_cast<ZRPyrraNodeMgr*>(NodeUnder(App().GetOnLineItem(), drive));
        ASSERT_NE(m_DriveNode, nullptr);
        for (ZRNodeMgr* below : NodesBelow(*m_DriveNode))
            if (auto* tuning = dynamic_cast<MerrixAxisNodeMgr*>(below))
                m_Tuning = tuning;
        ASSERT_NE(m_Tuning, nullptr);
        m_Play = sim.FindPlay<Play>();
        ASSERT_NE(m_Play, nullptr);
        Taken();
    }
    // The axis, regulator and motor services the drive took since the last call.
    std::vector<Bytes> Taken() {
        std::vector<Bytes> taken;
        const std::vector<Bytes> all = sim.Services(kNode);
        for (size_t i = m_Seen; i < all.size(); ++i)
            if (!all[i].empty() && (all[i][0] == kAxis || all[i][0] == kPReg || all[i][0] == kVReg))
                taken.push_back(all[i]);
        m_Seen = all.size();
        return taken;
    }
    bool DriveEnabled() { return sim.Long(kNode, kAxis, 1, merrix::axis::kEnabled) != 0; }
    ZRPropertiesView* OpenAutotuning() {
        EXPECT_TRUE(m_Tuning->OnCommand(ID_MERRIX_AUTOTUNING));
        // The panes take their sizes, and the status rows start reading, once the window is laid out.
        QCoreApplication::processEvents();
        return m_Tuning->GetAutotuningView();
    }
    // Starts the autotune from the window's row, answering its question; `during` runs on a timer
    // while the cancel box is up, until it answers true.
    void RunAutotune(const std::function<bool(ZRCancelDlg&)>& during = {}) {
        QTimer timer;
        if (during) {
            QObject::connect(&timer, &QTimer::timeout, [&] {
                if (ZRCancelDlg* box = CancelBox(); box && during(*box))
                    timer.stop();
            });
            timer.start(1);
        }
        ModalScript script;
        script.ExpectMessage(kQuestion, IDYES);
        ASSERT_TRUE(m_Tuning->OnCommand(ID_START_AUTOTUNE));
    }
    static void ClickCancel(ZRCancelDlg& box) {
        static_cast<QAbstractButton*>(box.Item(platform::core::IDCANCEL))->click();
    }
    void Idle(const std::function<bool()>& until) {
        for (int round = 0; round < 400 && !until(); ++round)
            ZRIdleController::Instance()->DoIdle();
    }

    wiresim::Started<wiresim::MerrixDriveSim> sim{std::set<uint8_t>{kNode}};
    FakeClock fast{20};
    ZRPyrra* m_Drive = nullptr;
    ZRPyrraNodeMgr* m_DriveNode = nullptr;
    MerrixAxisNodeMgr* m_Tuning = nullptr;
    Play* m_Play = nullptr;
    size_t m_Seen = 0;
};

} // namespace

TEST_F(MerrixTuning, TheTuningNodeShowsTheGainsSendsTheTuningServicesAndWritesAGainOnLine) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    m_Tuning->OnLButtonDblClk(0, {}); // a double click on the node
    ZRPropertiesView* view = m_Tuning->GetPropsView();
    ASSERT_NE(view, nullptr);
    platform::ui::ChildFrame::FrameOf(view)->resize(900, 900);
    ZRPropertiesGrid* grid = view->m_pPropertiesGrid;
    const Strings captions = Captions(grid);
    for (const char* group :
         {"Velocity Regulator Gains", "Position Regulator Gains", "Velocity Tuning Setup",
          "Position Tuning Setup",
          "WARNING -- Excessive tuning step profile values may cause uncontrolled motion."})
        EXPECT_NE(std::find(captions.begin(), captions.end(), group), captions.end()) << group;
    EXPECT_EQ(Captions(view->m_pStatusGrid).front(), "Velocity Loop");
    EXPECT_EQ(Commands(view->m_pServicesGrid),
              (Strings{"Start Velocity Tuning", "Stop Velocity Tuning", "Start Position Tuning",
                       "Stop Position Tuning", "Autotuning..."}));

    // A gain typed into the grid reaches the drive.
    const int p = RowOf(grid, "P");
    ASSERT_GT(p, 0);
    OpenGroup(grid, "Velocity Regulator Gains");
    ASSERT_NO_FATAL_FAILURE(TypeIntoCell(*grid, p, 2, "345.5"));
    EXPECT_EQ(sim.Attribute(kNode, kVReg, 1, merrix::vreg::kP), FloatBytes(345.5f));

    const struct {
        unsigned id;
        Bytes sent;
    } commands[] = {
        {ID_START_POSITION_TUNING, {kPReg, 128, 1}},
        {ID_STOP_POSITION_TUNING, {kPReg, 129, 1}},
        {ID_START_VELOCITY_TUNING, {kVReg, 128, 1}},
        {ID_STOP_VELOCITY_TUNING, {kVReg, 129, 1}},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.id);
        platform::ui::CommandState state;
        ASSERT_TRUE(m_Tuning->OnUpdateCommand(command.id, state));
        EXPECT_TRUE(state.enabled);
        ASSERT_TRUE(m_Tuning->OnCommand(command.id));
        EXPECT_EQ(Taken(), (std::vector<Bytes>{command.sent}));
    }

    // The drive's monitor tree holds the autotune results and the three loops.
    ZRPropertyGroup* monitor = m_DriveNode->GetMonitorTree();
    ASSERT_NE(monitor, nullptr);
    Strings groups;
    std::function<void(ZRPropertyGroup&)> collect = [&](ZRPropertyGroup& group) {
        for (ZRPropertyGroup* sub : group.GetGroups()) {
            groups.push_back(sub->GetName());
            collect(*sub);
        }
    };
    collect(*monitor);
    for (const char* name : {"Autotuning", "Velocity Loop", "Position Loop", "Current Loop"})
        EXPECT_NE(std::find(groups.begin(), groups.end(), name), groups.end()) << name;
}

// The drive's properties window left open: its status pane's "Enabled" is the drive's enable state,
// which the enable check keeps for a second; the pane takes that kept state, so the idle window
// reads it at most once a second, and an enable the drive takes by itself still shows.
TEST_F(MerrixTuning, AnIdleDriveWindowReadsTheEnableStateAtMostOnceASecond) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    m_DriveNode->ShowProperties();
    ZRPropertiesView* view = m_DriveNode->GetPropsView();
    ASSERT_NE(view, nullptr);
    platform::ui::ChildFrame::FrameOf(view)->resize(900, 900);
    QCoreApplication::processEvents();
    ZRDevice* device = m_Drive->GetDevice();
    auto* enabled = dynamic_cast<ZRBoolAttribute*>(m_Drive->GetAxis()->GetAttribute(merrix::axis::kEnabled));
    ASSERT_NE(enabled, nullptr);
    // Idle rounds for the time, each followed by the enable check, as the program's rounds are;
    // the reads of the enable state they made, and the time they took.
    auto idleFor = [&](uint32_t ms, uint32_t& elapsed) {
        sim.ClearRequests();
        const uint32_t start = platform::core::TickCount();
        while (platform::core::TickCount() - start < ms) {
            ZRIdleController::Instance()->DoIdle();
            device->GetKnownEnabled();
        }
        elapsed = platform::core::TickCount() - start;
        size_t reads = 0;
        for (const Bytes& request : sim.Requests())
            if (request.size() >= 4 && request[0] == kAxis && request[3] == merrix::axis::kEnabled)
                ++reads;
        return reads;
    };
    uint32_t elapsed = 0;
    idleFor(1100, elapsed);
    EXPECT_FALSE(enabled->GetValue());
    sim.SetLong(kNode, kAxis, 1, merrix::axis::kEnabled, 1);
    const size_t reads = idleFor(2100, elapsed);
    EXPECT_TRUE(enabled->GetValue()) << "the drive's own enable shows";
    EXPECT_GE(reads, 2u);
    EXPECT_LE(reads, 1 + elapsed / ZRDevice::kEnabledKeptMs) << elapsed << " ms";
}

TEST_F(MerrixTuning, AnAutotuneRunsToCompleteAndTheWindowShowsTheNewGains) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    ASSERT_TRUE(m_Tuning->OnCommand(ID_ENABLE_DRIVE));
    ASSERT_TRUE(DriveEnabled());
    Taken();
    ZRPropertiesView* view = OpenAutotuning();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(platform::ui::ChildFrame::FrameOf(view)->windowTitle().toStdString(), "Drive - Autotuning");
    EXPECT_EQ(Captions(view->m_pPropertiesGrid),
              (Strings{"Autotune Settings", "Autotuning Direction", "Maximum Distance", "Maximum Velocity",
                       "Step Current", "Bandwidth Filter", "Velocity IGain", "Response"}));
    EXPECT_EQ(Commands(view->m_pServicesGrid), (Strings{"Start Autotune", "Clear Faults"}));
    const Strings status = Captions(view->m_pStatusGrid);
    EXPECT_EQ(Strings(status.begin(), status.begin() + 3),
              (Strings{"Autotuning State", "Total Inertia", "Total Moving Mass"}));

    MerrixAxis* axis = m_Drive->GetAxis();
    ASSERT_TRUE(axis->Find("Response")->SetAsString("1.5"));
    ASSERT_TRUE(axis->Find("Bandwidth Filter")->SetAsString("Enabled"));
    ASSERT_NO_FATAL_FAILURE(RunAutotune());
    EXPECT_FALSE(m_Tuning->IsAutotuning());
    EXPECT_EQ(CancelBox(), nullptr);
    EXPECT_TRUE(Frame()->isEnabled());

    Bytes settings = {kAxis, 130, 1};
    for (uint8_t byte : FloatBytes(1.5f))
        settings.push_back(byte);
    settings.insert(settings.end(), {2, 0, 0, 0});
    EXPECT_EQ(Taken(), (std::vector<Bytes>{{kAxis, 130, 1, 0, 0, 0, 0, 0, 0, 0, 0},
                                           {kVReg, 147, 1},
                                           {kVReg, 144, 1},
                                           {kVReg, 146, 1},
                                           settings,
                                           {kAxis, 129, 1}}));
    EXPECT_GE(m_Play->StateReads(), Play::kDefaultRunReads);
    EXPECT_FALSE(DriveEnabled());

    ZRPropertiesGrid* grid = view->m_pStatusGrid;
    // The status rows refresh one a tick.
    Idle([&] { return Shown(grid, "P") == "812.5" && Shown(grid, "Lower Limit") == "-12"; });
    EXPECT_EQ(Shown(grid, "Autotuning State"), "Complete");
    EXPECT_EQ(Shown(grid, "P"), "812.5");
    EXPECT_EQ(Shown(grid, "Lower Limit"), "-12");
    EXPECT_EQ(Shown(grid, "Total Inertia"), "1.85");
}

TEST_F(MerrixTuning, CancellingHalfWaySendsTheStopServiceDisablesTheDriveAndGivesTheMainWindowBack) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    m_Play->SetRunReads(-1);
    ASSERT_NE(OpenAutotuning(), nullptr);
    bool mainWindowOff = false;
    // The drive is enabled by the run itself.
    ASSERT_NO_FATAL_FAILURE(RunAutotune([&](ZRCancelDlg& box) {
        if (m_Play->StateReads() < 2)
            return false;
        mainWindowOff = !Frame()->isEnabled();
        EXPECT_EQ(box.GetItemText(ZRCancelDlg::IDC_MESSAGE), "Autotuning is in progress");
        ClickCancel(box);
        return true;
    }));
    EXPECT_TRUE(mainWindowOff);
    EXPECT_TRUE(Frame()->isEnabled());
    EXPECT_EQ(CancelBox(), nullptr);
    const std::vector<Bytes> taken = Taken();
    ASSERT_GE(taken.size(), 5u);
    EXPECT_EQ(taken.front(), (Bytes{kAxis, 128, 1})) << "enabled for the run";
    EXPECT_EQ(std::vector<Bytes>(taken.end() - 2, taken.end()),
              (std::vector<Bytes>{{kVReg, 145, 1}, {kAxis, 129, 1}}));
    EXPECT_FALSE(m_Play->IsRunning());
    EXPECT_FALSE(DriveEnabled());
    EXPECT_NE(m_Tuning->GetAutotuningFrame(), nullptr) << "the window stays";
}

TEST_F(MerrixTuning, AFailedRunSaysSoAfterTheDrivesWordsAndStillStopsTheMotor) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    sim.SetService(kVReg, merrix::vreg::kAutotuneStart, [](uint8_t, uint8_t, const Bytes&) {
        return wiresim::MerrixDriveSim::ServiceResult{{}, wiresim::MerrixDriveSim::kInvalidState};
    });
    ModalScript script;
    script.ExpectMessage(kQuestion, IDYES)
        .ExpectMessage(PyrraStorage::GetErrorText(wiresim::MerrixDriveSim::kInvalidState), IDOK)
        .ExpectMessage(MerrixAxisNodeMgr::kAutotuneAborted, IDOK);
    ASSERT_TRUE(m_Tuning->OnCommand(ID_START_AUTOTUNE));
    const std::vector<Bytes> taken = Taken();
    ASSERT_GE(taken.size(), 2u);
    EXPECT_EQ(std::vector<Bytes>(taken.end() - 2, taken.end()),
              (std::vector<Bytes>{{kVReg, 145, 1}, {kAxis, 129, 1}}));
    EXPECT_FALSE(DriveEnabled());
    EXPECT_TRUE(Frame()->isEnabled());
}

TEST_F(MerrixTuning, NothingMovesWhileATuningRunsTheDriveIsFaultedOrTheUserSaysNo) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    const struct {
        const char* name;
        std::function<void()> arrange;
        const char* message;
        int answer;
    } cases[] = {
        {"position tuning", [&] { ASSERT_TRUE(m_Tuning->OnCommand(ID_START_POSITION_TUNING)); },
         "Can not start Autotuning. Position Tuning is in progress.", IDOK},
        {"velocity tuning", [&] { ASSERT_TRUE(m_Tuning->OnCommand(ID_START_VELOCITY_TUNING)); },
         "Can not start Autotuning. Velocity Tuning is in progress.", IDOK},
        {"fault", [&] { sim.SetLong(kNode, merrix::kDriveType, 1, merrix::drive::kFault, 4); },
         "The drive is faulted. You must clear the fault condition before starting autotuning.", IDOK},
        {"no", [] {}, kQuestion, IDNO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // The tuning states as the drive reports them now.
        m_Drive->GetAxis()->GetPReg()->GetAttribute(merrix::preg::kTuningState)->Refresh(false);
        m_Drive->GetAxis()->GetVReg()->GetAttribute(merrix::vreg::kTuningState)->Refresh(false);
        Taken();
        {
            ModalScript script;
            script.ExpectMessage(c.message, c.answer);
            ASSERT_TRUE(m_Tuning->OnCommand(ID_START_AUTOTUNE));
        }
        EXPECT_TRUE(Taken().empty());
        EXPECT_FALSE(DriveEnabled());
        // Back to rest for the next case.
        ASSERT_TRUE(m_Tuning->OnCommand(ID_STOP_POSITION_TUNING));
        ASSERT_TRUE(m_Tuning->OnCommand(ID_STOP_VELOCITY_TUNING));
        sim.SetLong(kNode, merrix::kDriveType, 1, merrix::drive::kFault, 0);
    }
}

TEST_F(MerrixTuning, ClosingTheWindowsDuringARunStopsTheRunAndCloseAllOffersToStopATuning) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    m_Play->SetRunReads(-1);
    // Its own Close, then Window > Close All, each while the run goes on behind the box.
    const std::function<void()> closes[] = {
        [&] { m_Tuning->GetAutotuningFrame()->close(); },
        [&] { CloseAll(); },
    };
    for (const auto& close : closes) {
        ASSERT_NE(OpenAutotuning(), nullptr);
        Taken();
        ASSERT_NO_FATAL_FAILURE(RunAutotune([&](ZRCancelDlg&) {
            if (!m_Play->IsRunning() || m_Play->StateReads() < 2)
                return false;
            close();
            return true;
        }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(m_Tuning->GetAutotuningFrame(), nullptr);
        const std::vector<Bytes> taken = Taken();
        ASSERT_GE(taken.size(), 2u);
        EXPECT_EQ(std::vector<Bytes>(taken.end() - 2, taken.end()),
                  (std::vector<Bytes>{{kVReg, 145, 1}, {kAxis, 129, 1}}));
        EXPECT_FALSE(m_Play->IsRunning());
        EXPECT_TRUE(Frame()->isEnabled());
    }

    // A velocity tuning the program started is stopped as the tuning window goes, without the
    // question, whose box would stop it first.
    m_Tuning->OnLButtonDblClk(0, {}); // a double click on the node
    ASSERT_TRUE(m_Tuning->OnCommand(ID_START_VELOCITY_TUNING));
    m_Drive->GetAxis()->GetVReg()->GetAttribute(merrix::vreg::kTuningState)->Refresh(false);
    Taken();
    CloseAll();
    EXPECT_EQ(Taken(), (std::vector<Bytes>{{kVReg, 129, 1}}));
    EXPECT_TRUE(Frame()->ChildFrames().empty());

    // One the program did not start (the drive's own) is stopped on the user's word.
    m_Tuning->OnLButtonDblClk(0, {});
    sim.SetLong(kNode, kVReg, 1, merrix::vreg::kTuningState, 1);
    m_Drive->GetAxis()->GetVReg()->GetAttribute(merrix::vreg::kTuningState)->Refresh(false);
    Taken();
    {
        ModalScript script;
        script.ExpectMessage(kStopQuestion, IDYES);
        CloseAll();
    }
    EXPECT_EQ(Taken(), (std::vector<Bytes>{{kVReg, 129, 1}}));
    EXPECT_TRUE(Frame()->ChildFrames().empty());
}

TEST_F(MerrixTuning, TheAutotuningWindowComesUpOnceAndGoesWithTheDrive) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    ASSERT_NE(OpenAutotuning(), nullptr);
    // A second "Autotuning..." brings the same window up.
    CSizableChildFrame* frame = m_Tuning->GetAutotuningFrame();
    ASSERT_NE(OpenAutotuning(), nullptr);
    EXPECT_EQ(m_Tuning->GetAutotuningFrame(), frame);
    EXPECT_EQ(Frame()->ChildFrames().size(), 1u);
    sim.PullCable();
    LostDriveLeaves(kNode, "Removing drive");
}

// Off line, in a project: the gains are kept by the project, the window opens and refuses to run,
// and closing the project takes it along.
TEST_F(MerrixTuning, OffLineAGainIsKeptByTheProjectAndTheWindowGoesWithIt) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
    // The tuning node of a project drive, its window open on the position gains.
    const auto openGains = [&](ZRObject* drive, MerrixAxisNodeMgr*& tuning, ZRPropertiesGrid*& grid) {
        ZRNodeMgr* driveNode = NodeUnder(Shell().Root()->GetNode(), drive);
        ASSERT_NE(driveNode, nullptr);
        tuning = nullptr;
        for (ZRNodeMgr* below : NodesBelow(*driveNode))
            if (auto* found = dynamic_cast<MerrixAxisNodeMgr*>(below))
                tuning = found;
        ASSERT_NE(tuning, nullptr);
        tuning->OnLButtonDblClk(0, {});
        ZRPropertiesView* view = tuning->GetPropsView();
        ASSERT_NE(view, nullptr);
        platform::ui::ChildFrame::FrameOf(view)->resize(900, 900);
        grid = view->m_pPropertiesGrid;
        OpenGroup(grid, "Position Regulator Gains");
    };
    MerrixAxisNodeMgr* tuning = nullptr;
    ZRPropertiesGrid* grid = nullptr;
    ASSERT_NO_FATAL_FAILURE(openGains(InsertDrive(ID_INSERT_MERRIX), tuning, grid));
    const int kp = RowOf(grid, "Kp");
    ASSERT_GT(kp, 0);
    ASSERT_NO_FATAL_FAILURE(TypeIntoCell(*grid, kp, 2, "42.5"));
    // Off line the tuning services are not offered.
    platform::ui::CommandState state;
    ASSERT_TRUE(tuning->OnUpdateCommand(ID_START_VELOCITY_TUNING, state));
    EXPECT_FALSE(state.enabled);

    ASSERT_TRUE(tuning->OnCommand(ID_MERRIX_AUTOTUNING));
    ASSERT_NE(tuning->GetAutotuningView(), nullptr);
    {
        ModalScript script;
        script.ExpectMessage("Drive is offline", IDOK);
        ASSERT_TRUE(tuning->OnCommand(ID_START_AUTOTUNE));
    }
    ASSERT_NO_FATAL_FAILURE(SaveAs("tuning"));
    ASSERT_NO_FATAL_FAILURE(Reopen(WorkFile("tuning.qdb")));
    EXPECT_TRUE(Frame()->ChildFrames().empty());
    // The reopened project's window shows the gain the user typed.
    ASSERT_NO_FATAL_FAILURE(openGains(DriveNamed("Drive"), tuning, grid));
    EXPECT_EQ(Shown(grid, "Kp"), "42.5");
}

} // namespace unit_MerrixAxisNodeTest
