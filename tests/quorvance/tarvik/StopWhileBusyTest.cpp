// A Disable Drive or Stop Tuning clicked in a Tarvik drive's velocity panel or manual tuning window
// while the program waits on the drive whose cable was pulled: it outlives the lost-link question
// and disables the drive after Retry; after Cancel nothing reaches the drive.
#include "TarvikLineFixture.h"
#include "tests/support/family/DriveScan.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRIdleController.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Events.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZRDriveNodeMgr.h"
#include "quorvance/tarvik/ZRTuningNodeMgr.h"
#include "support/ModalScript.h"
#include "tests/support/family/BusyLine.h"
#include "tests/support/ui/RunEvents.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/TarvikDriveSim.h"

#include <QCoreApplication>

#include <chrono>
#include <functional>
#include <string>

namespace unit_StopWhileBusyTest {

namespace {

using namespace std::chrono_literals;
using platform::core::IDOK;
using wiresim::Started;
using wiresim::TarvikDriveSim;
namespace param = tarvik::param;

constexpr uint8_t kNode = 1;
using wiresim::tarvikparam::kEnableInput;
const std::string kQuestion = "Communications have been lost with the drive, Retry?";
constexpr const char* kDisabledNotice =
    "The drive will be software disabled. Click the enable button on the toolbar to reenable.";

class StopWhileBusy : public TarvikLineFixture {
protected:
    // The cable pulled, the row of the mode window clicked while a read of the drive waits, the
    // question answered.
    void ClickWhileLost(TarvikDriveSim& line, ZRDriveNodeMgr& node, const std::string& caption, bool retry) {
        ZRPropertiesView* view = node.GetModeView();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->m_pServicesGrid, nullptr);
        ZRServicesGrid& services = *view->m_pServicesGrid;
        platform::ui::ChildFrame::FrameOf(view)->resize(900, 900);
        QCoreApplication::processEvents();
        line.PullCable();
        ModalScript script;
        script.Expect(platform::core::ModalKind::MessageBox, kQuestion, [&](platform::core::ModalRequest&) {
            platform::ui::ModalScope box;
            if (retry)
                line.PlugCable();
            return retry ? platform::core::IDRETRY : platform::core::IDCANCEL;
        });
        // After Cancel the disable meets the lost drive, and says so; the drive then leaves.
        if (!retry)
            script.ExpectMessage("Communications have been lost with node " + std::to_string(kNode), IDOK)
                .ExpectMessage("Problem with Disable function.", IDOK)
                .ExpectMessage("Removing drive", IDOK);
        {
            OnFirstWait click([&] { PostRowClick(services, caption); });
            EXPECT_EQ(node.GetDrive()->GetDriveEnabled()->Refresh(true), retry);
            EXPECT_TRUE(click.Ran());
        }
        EXPECT_TRUE(platform::ui::HasKeptInput());
        ASSERT_TRUE(RunEventsUntil([] { return !platform::ui::HasKeptInput(); }, 10s));
        if (retry)
            return;
        line.PlugCable();
        for (int tick = 0; tick < 20 && !App().GetOnLine()->GetChildren().empty(); ++tick)
            ZRIdleController::Instance()->DoIdle();
    }
};

} // namespace

TEST_F(StopWhileBusy, ADisableClickedWhileTheDriveIsLostDisablesItAfterRetry) {
    Started<TarvikDriveSim> line(std::set<uint8_t>{kNode});
    ZRDriveNodeMgr* node = ScanDrive(line);
    ASSERT_NE(node, nullptr);
    auto* tuning = ChildNodeOf<ZRTuningNodeMgr>(*App().GetWorkspaceView(), *node);
    ASSERT_NE(tuning, nullptr);
    line.SetValue(kNode, param::kInputFunctionStates, 0, kEnableInput);
    const struct {
        const char* name;
        std::function<void()> open;
        const char* stop;
    } windows[] = {
        {"velocity panel", [&] { node->DoCommand(ID_VELOCITY_PANEL); }, "Disable Drive"},
        {"manual velocity tuning", [&] { tuning->DoCommand(ID_MANUAL_VELOCITY_TUNE); }, "Stop Tuning"},
    };
    for (const auto& window : windows) {
        SCOPED_TRACE(window.name);
        window.open();
        ASSERT_NE(node->GetModeView(), nullptr);
        node->DoCommand(ID_PANEL_ENABLE_DRIVE);
        ASSERT_EQ(line.Value(kNode, param::kEnableState), 1u);
        ASSERT_NO_FATAL_FAILURE(ClickWhileLost(line, *node, window.stop, true));
        EXPECT_EQ(line.Value(kNode, param::kEnableState), 0u);
        {
            // Closing a mode window always says so.
            ModalScript script;
            script.ExpectMessage(kDisabledNotice, IDOK);
            CloseAll();
        }
        EXPECT_EQ(line.Value(kNode, param::kEnableState), 0u);
    }

    // Cancel: the drive leaves enabled, and nothing reaches it, not even once the cable is back.
    node->DoCommand(ID_VELOCITY_PANEL);
    node->DoCommand(ID_PANEL_ENABLE_DRIVE);
    ASSERT_EQ(line.Value(kNode, param::kEnableState), 1u);
    const size_t services = line.Services(kNode).size();
    ASSERT_NO_FATAL_FAILURE(ClickWhileLost(line, *node, "Disable Drive", false));
    EXPECT_TRUE(App().GetOnLine()->GetChildren().empty());
    EXPECT_EQ(line.Value(kNode, param::kEnableState), 1u);
    EXPECT_EQ(line.Services(kNode).size(), services);
}

} // namespace unit_StopWhileBusyTest
