// Windows of a Tarvik drive closed every way but their own Close: Window > Close All, the drive
// leaving the workspace, and the session's end (whose questions close nothing). Each way stops what
// the window started, and nothing of a closed window is left for a later window or for the drive's
// end to reach.
#include "TarvikLineFixture.h"
#include "tests/support/family/BusyLine.h"
#include "tests/support/family/DriveScan.h"

#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRIdleController.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRScopeView.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZRDriveNodeMgr.h"
#include "quorvance/tarvik/ZRNoxelScope.h"
#include "quorvance/tarvik/ZRScopeNodeMgr.h"
#include "quorvance/tarvik/ZRTuningNodeMgr.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/TarvikDriveSim.h"
#include "tests/support/wire/TarvikScopePlay.h"
#include "wirelink/SerialComm.h"

#include <QCoreApplication>

#include <functional>
#include <memory>
#include <string>

namespace unit_DriveWindowsCloseTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDNO;
using platform::core::IDOK;
using platform::core::IDYES;
using wiresim::Started;
using wiresim::TarvikDriveSim;
namespace param = tarvik::param;

constexpr uint8_t kNode = 1;
using wiresim::tarvikparam::kEnableInput;
using wiresim::tarvikparam::kHostControlMode;
constexpr uint32_t kVelocityFeedback = 22; // a scope signal
constexpr const char* kDisabledNotice =
    "The drive will be software disabled. Click the enable button on the toolbar to reenable.";

class DriveWindowsClose : public TarvikLineFixture {
protected:
    // The program with a project holding one inserted drive, which is off line.
    ZRDriveNodeMgr* OffLineDrive() {
        StartFrame(true, true);
        auto made = std::make_unique<ZRDrive>(tarvik::kStandardDriveType);
        made->Init();
        made->GetName().SetValue("Axis 1");
        ZRDrive* drive = made.get();
        {
            ModalScript script;
            ExpectDriveAdded(script, "Axis 1");
            App().GetOffLineRoot()->AddChild(std::move(made), true);
        }
        return dynamic_cast<ZRDriveNodeMgr*>(NodeUnder(App().GetOffLineItem(), drive));
    }
    template <class Node> Node* Child(ZRNodeMgr& parent) {
        return ChildNodeOf<Node>(*App().GetWorkspaceView(), parent);
    }
    static bool Open(ZRDriveNodeMgr& node, long mode) { return node.GetModeView() && node.GetMode() == mode; }
};

// Opens the velocity panel or the manual velocity tuning window of the drive.
struct ModeWindow {
    const char* name;
    long mode;
    std::function<void(ZRDriveNodeMgr&, ZRTuningNodeMgr&)> open;
};

const ModeWindow kModeWindows[] = {
    {"velocity panel", ZRDriveNodeMgr::kModeVelocityPanel,
     [](ZRDriveNodeMgr& drive, ZRTuningNodeMgr&) { drive.DoCommand(ID_VELOCITY_PANEL); }},
    {"manual velocity tuning", ZRTuningNodeMgr::kModeManualVelocity,
     [](ZRDriveNodeMgr&, ZRTuningNodeMgr& tuning) { tuning.DoCommand(ID_MANUAL_VELOCITY_TUNE); }},
};

} // namespace

TEST_F(DriveWindowsClose, CloseAllThenReopeningEitherModeWindowOffLine) {
    ZRDriveNodeMgr* node = OffLineDrive();
    ASSERT_NE(node, nullptr);
    auto* tuning = Child<ZRTuningNodeMgr>(*node);
    ASSERT_NE(tuning, nullptr);
    for (const ModeWindow& first : kModeWindows)
        for (const ModeWindow& then : kModeWindows) {
            SCOPED_TRACE(std::string(first.name) + " then " + then.name);
            first.open(*node, *tuning);
            ASSERT_TRUE(Open(*node, first.mode));
            CloseAll();
            EXPECT_EQ(node->GetModeView(), nullptr);
            EXPECT_EQ(node->GetModeFrame(), nullptr);
            EXPECT_EQ(node->GetMode(), ZRDriveNodeMgr::kModeNormal);
            then.open(*node, *tuning);
            ASSERT_TRUE(Open(*node, then.mode));
            CloseAll();
        }
    EXPECT_TRUE(Frame()->ChildFrames().empty());
}

TEST_F(DriveWindowsClose, CloseAllDisablesTheDriveOfAnEnabledPanelAndReturnsItToNormal) {
    Started<TarvikDriveSim> line(std::set<uint8_t>{kNode});
    ZRDriveNodeMgr* node = ScanDrive(line);
    ASSERT_NE(node, nullptr);
    auto* tuning = Child<ZRTuningNodeMgr>(*node);
    ASSERT_NE(tuning, nullptr);
    line.SetValue(kNode, param::kInputFunctionStates, 0, kEnableInput);
    for (const ModeWindow& window : kModeWindows) {
        SCOPED_TRACE(window.name);
        window.open(*node, *tuning);
        ASSERT_TRUE(Open(*node, window.mode));
        EXPECT_EQ(line.Value(kNode, kHostControlMode), uint32_t(window.mode));
        // Enable, 300 RPM.
        node->DoCommand(ID_PANEL_ENABLE_DRIVE);
        ASSERT_EQ(line.Value(kNode, param::kEnableState), 1u);
        if (window.mode == ZRDriveNodeMgr::kModeVelocityPanel) {
            ASSERT_TRUE(node->GetDrive()->GetVelocityCommand()->SetAsString("300"));
        }
        {
            ModalScript script;
            script.ExpectMessage(kDisabledNotice, IDOK);
            CloseAll();
        }
        EXPECT_EQ(line.Value(kNode, param::kEnableState), 0u);
        EXPECT_EQ(line.Value(kNode, kHostControlMode), 0u);
        EXPECT_EQ(node->GetModeView(), nullptr);
        // The window comes back, in its mode again.
        window.open(*node, *tuning);
        ASSERT_TRUE(Open(*node, window.mode));
        EXPECT_EQ(line.Value(kNode, kHostControlMode), uint32_t(window.mode));
        {
            ModalScript script;
            script.ExpectMessage(kDisabledNotice, IDOK);
            CloseAll();
        }
    }
}

TEST_F(DriveWindowsClose, DriveLeavingWithItsScopeCapturingTakesItsWindowsAlong) {
    Started<TarvikDriveSim> line(std::set<uint8_t>{kNode});
    FakeClock fast{20};
    ZRDriveNodeMgr* node = ScanDrive(line);
    ASSERT_NE(node, nullptr);
    auto* scopeNode = Child<ZRScopeNodeMgr>(*node);
    ASSERT_NE(scopeNode, nullptr);
    scopeNode->DefaultAction();
    ASSERT_NE(scopeNode->GetScopeView(), nullptr);
    auto* scope = dynamic_cast<ZRNoxelScope*>(scopeNode->GetModel());
    ASSERT_NE(scope, nullptr);
    scope->GetInputSignal(0)->SetValue(kVelocityFeedback);
    scope->SetRunContinuous(true);
    scope->ArmTrigger();
    auto* play = line.FindPlay<wiresim::TarvikScopePlay>();
    ASSERT_NE(play, nullptr);
    for (int tick = 0; tick < 50 && play->Captures(kNode) < 2; ++tick)
        ZRIdleController::Instance()->DoIdle();
    ASSERT_GE(play->Captures(kNode), 2);
    // Its property sheet and velocity panel are open too.
    node->ShowProperties();
    ASSERT_NE(node->GetPropsView(), nullptr);
    node->DoCommand(ID_VELOCITY_PANEL);
    ASSERT_TRUE(Open(*node, ZRDriveNodeMgr::kModeVelocityPanel));

    // Nothing reaches a drive whose link is gone: it leaves without the disabling notice.
    line.PullCable();
    LostDriveLeaves(kNode, "Removing drive Axis 1 from workspace...");
    // Idle work after the drive went reaches nothing of it.
    for (int tick = 0; tick < 5; ++tick)
        ZRIdleController::Instance()->DoIdle();
}

// A drive given up leaves with its windows on the next idle tick. Reset Drive in its property window
// meanwhile asks nothing, whether its own read of the enable input finds the drive lost or the loss
// was told before, and writes nothing: no question stands in front of the drive's leaving.
TEST_F(DriveWindowsClose, ResetDriveOnADriveGivenUpAsksNothingBeforeItLeaves) {
    Started<TarvikDriveSim> line(std::set<uint8_t>{kNode});
    FakeClock fast{20};
    ZRDriveNodeMgr* node = ScanDrive(line);
    ASSERT_NE(node, nullptr);
    node->ShowProperties();
    ZRPropertiesView* props = node->GetPropsView();
    ASSERT_NE(props, nullptr);
    ASSERT_NE(props->m_pServicesGrid, nullptr);
    ZRCommandRow* reset = ServicesRow(*props->m_pServicesGrid, "Reset Drive");
    ASSERT_NE(reset, nullptr);

    line.PullCable();
    {
        // The reset's read finds the drive lost; the loss is told, and nothing more.
        ModalScript script;
        script.ExpectMessage("Communications have been lost with the drive, Retry?", IDCANCEL)
            .ExpectMessage("Communications have been lost with node 1", IDOK);
        reset->OnClickedButton(1);
    }
    ASSERT_EQ(App().GetOnLine()->GetChildren().size(), 1u) << "the drive leaves on the next idle tick";
    ASSERT_EQ(node->GetPropsView(), props);
    {
        ModalScript script;
        const unsigned long writes = SerialComm::Writes();
        reset->OnClickedButton(1);
        EXPECT_EQ(SerialComm::Writes(), writes);
    }
    {
        ModalScript script;
        script.ExpectMessage("Removing drive Axis 1 from workspace...", IDOK);
        ZRIdleController::Instance()->DoIdle();
    }
    EXPECT_TRUE(App().GetOnLine()->GetChildren().empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Frame()->ChildFrames().empty());
}

TEST_F(DriveWindowsClose, ARescanAndLeavingTheProgramDisableTheDriveOfAnEnabledPanel) {
    Started<TarvikDriveSim> line(std::set<uint8_t>{kNode});
    ZRDriveNodeMgr* node = ScanDrive(line);
    ASSERT_NE(node, nullptr);
    line.SetValue(kNode, param::kInputFunctionStates, 0, kEnableInput);
    const auto openEnabledPanel = [&](ZRDriveNodeMgr& drive) {
        drive.DoCommand(ID_VELOCITY_PANEL);
        ASSERT_TRUE(Open(drive, ZRDriveNodeMgr::kModeVelocityPanel));
        drive.DoCommand(ID_PANEL_ENABLE_DRIVE);
        ASSERT_EQ(line.Value(kNode, param::kEnableState), 1u);
        ASSERT_EQ(line.Value(kNode, kHostControlMode), 1u);
    };
    ASSERT_NO_FATAL_FAILURE(openEnabledPanel(*node));

    // The rescan takes the drive out of the workspace, its panel first.
    ZROnLine* onLine = App().GetOnLine();
    {
        ModalScript script;
        script.ExpectMessage(kDisabledNotice, IDOK);
        ExpectDriveAdded(script, "Axis 1");
        onLine->Refresh();
        EXPECT_TRUE(onLine->GetChildren().empty());
        EXPECT_EQ(line.Value(kNode, param::kEnableState), 0u);
        EXPECT_EQ(line.Value(kNode, kHostControlMode), 0u);
        for (int tick = 0; tick < 10 && onLine->IsScanning(); ++tick)
            ZRIdleController::Instance()->DoIdle();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Frame()->ChildFrames().empty());
    ZRObject* found = onLine->FindDrive(kNode);
    ASSERT_NE(found, nullptr);
    node = dynamic_cast<ZRDriveNodeMgr*>(NodeUnder(App().GetOnLineItem(), found));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetModeView(), nullptr);

    // Leaving the program closes the panel as its own Close does, while the main window still shows.
    ASSERT_NO_FATAL_FAILURE(openEnabledPanel(*node));
    {
        ModalScript script;
        script.Expect(platform::core::ModalKind::MessageBox, kDisabledNotice,
                      [this](platform::core::ModalRequest&) {
                          EXPECT_TRUE(Frame()->isVisible());
                          return IDOK;
                      });
        ASSERT_TRUE(Frame()->close());
    }
    EXPECT_EQ(line.Value(kNode, param::kEnableState), 0u);
    EXPECT_EQ(line.Value(kNode, kHostControlMode), 0u);
    EXPECT_TRUE(Frame()->ChildFrames().empty());
}

// The session manager's questions come before a log-out and at a mere checkpoint alike: they close
// nothing, so the drive's windows stay and what they run goes on. Only the Quit of a session's end
// closes them, as leaving the program does, without asking again.
TEST_F(DriveWindowsClose, TheSessionsQuestionsCloseNothingAndItsQuitDisablesTheDrive) {
    Started<TarvikDriveSim> line(std::set<uint8_t>{kNode});
    ZRDriveNodeMgr* node = ScanDrive(line);
    ASSERT_NE(node, nullptr);
    line.SetValue(kNode, param::kInputFunctionStates, 0, kEnableInput);
    App().NewDatabase();
    App().GetProjectStorage()->SetModified(true);
    node->ShowProperties();
    ASSERT_NE(node->GetPropsView(), nullptr);
    node->DoCommand(ID_VELOCITY_PANEL);
    ASSERT_TRUE(Open(*node, ZRDriveNodeMgr::kModeVelocityPanel));
    node->DoCommand(ID_PANEL_ENABLE_DRIVE);
    ASSERT_EQ(line.Value(kNode, param::kEnableState), 1u);
    const size_t windows = Frame()->ChildFrames().size();
    {
        ModalScript script;
        script.ExpectMessage("Save changes to Unsaved?", IDNO);
        ASSERT_TRUE(Frame()->CommitSession());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Frame()->ChildFrames().size(), windows);
    EXPECT_NE(node->GetPropsView(), nullptr);
    EXPECT_TRUE(Open(*node, ZRDriveNodeMgr::kModeVelocityPanel));
    EXPECT_EQ(line.Value(kNode, param::kEnableState), 1u);
    EXPECT_EQ(line.Value(kNode, kHostControlMode), 1u);
    EXPECT_TRUE(App().IsDatabaseOpen());
    EXPECT_TRUE(App().GetProjectStorage()->IsModified());
    EXPECT_TRUE(Frame()->isVisible());

    {
        ModalScript script;
        script.ExpectMessage(kDisabledNotice, IDOK);
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(qApp, &quit);
    }
    EXPECT_EQ(line.Value(kNode, param::kEnableState), 0u);
    EXPECT_EQ(line.Value(kNode, kHostControlMode), 0u);
    EXPECT_TRUE(Frame()->ChildFrames().empty());
    EXPECT_FALSE(Frame()->isVisible());
}

} // namespace unit_DriveWindowsCloseTest
