// Not a check: pictures of an on-line Zelna drive for docs/screenshots (tools/screenshots): its
// properties, its indexing control panel, its oscilloscope with a snapshot and its monitor.
#include "tests/quorvance/shell/DriveShot.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRScopeServicesView.h"
#include "kitbase/ui/ZRScopeView.h"
#include "platform/ui/Dialog.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/zelna/ZelnaIndexNodeMgr.h"
#include "quorvance/zelna/ZelnaNodeMgr.h"
#include "quorvance/zelna/ZelnaScope.h"
#include "quorvance/zelna/ZelnaScopeNodeMgr.h"
#include "support/ModalScript.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/ZelnaDriveSim.h"

#include <QAbstractButton>

#include <set>

namespace unit_ZelnaScreenshotTest {

namespace {

// The tests ask for a picture target first and skip without one, then scan the simulated drive,
// open a window and shoot it. Drive values that a picture needs are set before the scan.
class ZelnaShot : public DriveShot {
protected:
    // Limits the scan to the Zelna family and to node 1, where the simulated drive sits. The
    // result is null when the scan yields no Zelna node, so the tests assert on it before going
    // on.
    ZelnaNodeMgr* ScanDrive() {
        return dynamic_cast<ZelnaNodeMgr*>(DriveShot::ScanDrive(
            m_Drive.Path(),
            "ScanFenwa=0\nScanZelna=1\nScanMerrix=0\nScanTarvik=0\nZelnaNodeFrom=1\nZelnaNodeTo=1\n"));
    }

    // Node 1 has to match the ZelnaNodeFrom and ZelnaNodeTo range of the scan and the first
    // argument of the simulator's setters. Declared before the clock, the simulator is destroyed
    // after it.
    wiresim::Started<wiresim::ZelnaDriveSim> m_Drive{std::set<uint8_t>{1}};
    FakeClock m_Fast{20};
};

TEST_F(ZelnaShot, PropertiesOfAnOnLineZelnaDrive) {
    const char* target = Target();
    if (!target)
        GTEST_SKIP() << "set QUORVANCE_SCREENSHOT and run under an X server";
    // A drive that has been set up: software limits of its own.
    m_Drive.SetExtendedParameter(1, 4, "1");
    // The limits go into the simulator before the scan, so they are there from the program's first
    // read.
    m_Drive.SetExtendedParameter(1, 5, "250000");
    m_Drive.SetExtendedParameter(1, 6, "-250000");
    ZelnaNodeMgr* drive = ScanDrive();
    ASSERT_NE(drive, nullptr);
    // A fatal failure inside the helper returns from the helper alone. The wrapper makes it end
    // the test too, so no picture is taken of a window that did not open.
    ASSERT_NO_FATAL_FAILURE(OpenProperties(drive, {"Position Limits", "Motor Encoder Units"}));
    Shoot(target);
}

// The indexing node is under the mode configuration; its panel is shown over the main window.
TEST_F(ZelnaShot, IndexingControlPanel) {
    using namespace std::chrono_literals;
    const char* target = Target();
    if (!target)
        GTEST_SKIP() << "set QUORVANCE_SCREENSHOT and run under an X server";
    ZelnaNodeMgr* drive = ScanDrive();
    ASSERT_NE(drive, nullptr);
    // The indexing node is reached level by level: each node is found by its caption under the one
    // before and checked before the next step uses it.
    ZRNodeMgr* modes = BlockNode<ZRNodeMgr>(drive, "Mode Configuration");
    ASSERT_NE(modes, nullptr);
    auto* node = BlockNode<ZelnaIndexNodeMgr>(modes, "Indexing");
    ASSERT_NE(node, nullptr);
    drive->GetTree()->SelectItem(node->GetNode());
    node->DoCommand(ID_INDEXING_PANEL);
    // The frame may not exist or be visible yet when the command returns, so the null check comes
    // before isVisible, and events run until it shows or 30 seconds pass.
    ASSERT_TRUE(
        RunEventsUntil([&] { return node->GetPanelFrame() && node->GetPanelFrame()->isVisible(); }, 30s));
    Shoot(target);
}

// A capture with channel B on input #1 of the I/O word, then its snapshot over the scope window.
TEST_F(ZelnaShot, ScopeWindowWithASnapshot) {
    using namespace std::chrono_literals;
    const char* target = Target();
    if (!target)
        GTEST_SKIP() << "set QUORVANCE_SCREENSHOT and run under an X server";
    ZelnaNodeMgr* drive = ScanDrive();
    ASSERT_NE(drive, nullptr);
    auto* node = BlockNode<ZelnaScopeNodeMgr>(drive, "Oscilloscope");
    ASSERT_NE(node, nullptr);
    node->DefaultAction();
    ASSERT_TRUE(
        RunEventsUntil([&] { return node->GetScopeFrame() && node->GetScopeFrame()->isVisible(); }, 30s));
    node->GetScopeFrame()->showMaximized();
    auto* scope = dynamic_cast<ZelnaScope*>(node->GetModel());
    ASSERT_NE(scope, nullptr);
    // Index 1 is channel B. Its signal and type are chosen before the trigger is armed, so the
    // capture is taken with them.
    scope->GetInputSignal(1)->SetValue(ZelnaScope::kDigitalIo);
    scope->GetMonitoringType(1)->SetValue(1);
    ZRScopeServicesView* services = node->GetScopeView()->GetScopeServicesView();
    auto* arm = dynamic_cast<QAbstractButton*>(services->Item(static_cast<int>(IDC_ARM_TRIGGER)));
    auto* snap = dynamic_cast<QAbstractButton*>(services->Item(static_cast<int>(IDC_SNAPSHOT)));
    ASSERT_TRUE(arm && snap);
    QTest::mouseClick(arm, Qt::LeftButton);
    // The click starts the capture and the data arrives while events run, so the snapshot waits
    // until both channels are valid.
    ASSERT_TRUE(RunEventsUntil([&] { return scope->ChannelValid(0) && scope->ChannelValid(1); }, 30s))
        << "no capture was plotted";
    // The snapshot runs modally: the script shows it, takes the picture and closes it.
    bool shot = false;
    // In place before the click on the snapshot button, since that click does not return until the
    // dialog is closed.
    ModalScript script;
    script.Expect(platform::core::ModalKind::Dialog, "Scope Snap Shot",
                  platform::ui::PressDialogButton(platform::core::IDOK, [&](platform::ui::Dialog& dialog) {
                      dialog.show();
                      dialog.raise();
                      Shoot(target);
                      shot = true;
                  }));
    QTest::mouseClick(snap, Qt::LeftButton);
    // Ties the test to its picture: a click that opens no dialog leaves the flag false and fails
    // here.
    EXPECT_TRUE(shot) << "the snapshot did not open";
}

// The monitor window opened from the tree with a set-up of signals of each kind, read live.
TEST_F(ZelnaShot, MonitorWindowWithLiveSignals) {
    const char* target = Target();
    if (!target)
        GTEST_SKIP() << "set QUORVANCE_SCREENSHOT and run under an X server";
    m_Drive.SetMonitor(1, 0x16, "1234"); // feedback current
    ZelnaNodeMgr* drive = ScanDrive();
    ASSERT_NE(drive, nullptr);
    // Each pair is a block and one of its signals. The star separates nested blocks, so the last
    // pair names the Indexing block under Mode Configuration, as in the tree.
    ASSERT_NO_FATAL_FAILURE(OpenMonitor(drive, {{"Drive Status", "Bus Voltage"},
                                                {"Drive Status", "Current Operating Mode"},
                                                {"Drive Status", "Brake State"},
                                                {"Position Signals", "Motor Feedback Position"},
                                                {"Position Signals", "Error"},
                                                {"Velocity Signals", "Feedback Velocity"},
                                                {"Current Signals", "Feedback Current"},
                                                {"Encoder Signals", "Hall State:S1"},
                                                {"Encoder Signals", "Hall State:S2"},
                                                {"Encoder Signals", "Hall State:S3"},
                                                {"Digital Inputs", "Fault State"},
                                                {"Mode Configuration*Indexing", "In Motion"}}));
    Shoot(target);
}

} // namespace

} // namespace unit_ZelnaScreenshotTest
