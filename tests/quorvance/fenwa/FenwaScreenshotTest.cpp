// Not a check: pictures of an on-line Fenwa drive for docs/screenshots (tools/screenshots): its
// properties, its oscilloscope with a captured trace, its fault-detail window and its monitor.
#include "tests/quorvance/shell/DriveShot.h"

#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRScopeServicesView.h"
#include "kitbase/ui/ZRScopeView.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaFaultsNodeMgr.h"
#include "quorvance/fenwa/FenwaNodeMgr.h"
#include "quorvance/fenwa/FenwaScope.h"
#include "quorvance/fenwa/FenwaScopeNodeMgr.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/FenwaDriveSim.h"

#include <QAbstractButton>
#include <QTest>

#include <chrono>
#include <set>
#include <string>

namespace unit_FenwaScreenshotTest {

namespace {

using namespace std::chrono_literals;

constexpr int kOperationModes = 0x000, kCurrentBias = 0x196, kManualVelocityLimit = 0x0D4;

class FenwaShot : public DriveShot {
protected:
    FenwaNodeMgr* ScanDrive() {
        return dynamic_cast<FenwaNodeMgr*>(DriveShot::ScanDrive(
            m_Drive.Path(),
            "ScanFenwa=1\nScanZelna=0\nScanMerrix=0\nScanTarvik=0\nFenwaNodeFrom=1\nFenwaNodeTo=1\n"));
    }

    wiresim::Started<wiresim::FenwaDriveSim> m_Drive{std::set<uint8_t>{1}};
    FakeClock m_Fast{20};
};

TEST_F(FenwaShot, PropertiesOfAnOnLineFenwaDrive) {
    const char* target = Target();
    if (!target)
        GTEST_SKIP() << "set QUORVANCE_SCREENSHOT and run under an X server";
    // A drive that has been set up: values of its own, not the power-up ones.
    m_Drive.SetParameter(1, kOperationModes, "0008");
    m_Drive.SetParameter(1, kCurrentBias, "FFF6");
    m_Drive.SetParameter(1, kManualVelocityLimit, "0BB8");
    FenwaNodeMgr* drive = ScanDrive();
    ASSERT_NE(drive, nullptr);
    // Two groups open, to show scaled values with their units.
    ASSERT_NO_FATAL_FAILURE(OpenProperties(drive, {"Velocity Limits", "Speed Functions"}));
    Shoot(target);
}

// The oscilloscope opened from the tree, armed with the window's button, and shot once the drive's
// sine (channel A) and ramp (channel B) are plotted.
TEST_F(FenwaShot, ScopeWindowWithACapturedTrace) {
    const char* target = Target();
    if (!target)
        GTEST_SKIP() << "set QUORVANCE_SCREENSHOT and run under an X server";
    FenwaNodeMgr* drive = ScanDrive();
    ASSERT_NE(drive, nullptr);
    auto* node = BlockNode<FenwaScopeNodeMgr>(drive, "Oscilloscope");
    ASSERT_NE(node, nullptr);
    node->DefaultAction();
    ASSERT_TRUE(
        RunEventsUntil([&] { return node->GetScopeFrame() && node->GetScopeFrame()->isVisible(); }, 30s));
    node->GetScopeFrame()->showMaximized();
    auto* scope = dynamic_cast<FenwaScope*>(node->GetModel());
    ASSERT_NE(scope, nullptr);
    auto* arm = dynamic_cast<QAbstractButton*>(
        node->GetScopeView()->GetScopeServicesView()->Item(static_cast<int>(IDC_ARM_TRIGGER)));
    ASSERT_NE(arm, nullptr);
    QTest::mouseClick(arm, Qt::LeftButton);
    ASSERT_TRUE(RunEventsUntil([&] { return scope->ChannelValid(0) && scope->ChannelValid(1); }, 30s))
        << "no capture was plotted";
    Shoot(target);
}

TEST_F(FenwaShot, FaultDetailWindowWithItsCapture) {
    const char* target = Target();
    if (!target)
        GTEST_SKIP() << "set QUORVANCE_SCREENSHOT and run under an X server";
    // The capture the simulated drive keeps of its last fault.
    FenwaNodeMgr* drive = ScanDrive();
    ASSERT_NE(drive, nullptr);
    auto* node = BlockNode<FenwaFaultsNodeMgr>(drive, "Faults");
    ASSERT_NE(node, nullptr);
    node->DoCommand(ID_FENWA_FAULT_DETAIL);
    ASSERT_TRUE(RunEventsUntil(
        [&] { return node->GetFaultDetailFrame() && node->GetFaultDetailFrame()->isVisible(); }, 30s));
    node->GetFaultDetailFrame()->showMaximized();
    Shoot(target);
}

// The monitor window opened from the tree with a set-up of signals of each kind, read live.
TEST_F(FenwaShot, MonitorWindowWithLiveSignals) {
    const char* target = Target();
    if (!target)
        GTEST_SKIP() << "set QUORVANCE_SCREENSHOT and run under an X server";
    m_Drive.SetMonitor(1, 0x16, "04D2"); // feedback current
    FenwaNodeMgr* drive = ScanDrive();
    ASSERT_NE(drive, nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenMonitor(drive, {{"Drive Status", "Bus Voltage"},
                                                {"Drive Status", "Current Operating Mode"},
                                                {"Drive Status", "Analog Command - Velocity"},
                                                {"Velocity Signals", "Command Velocity"},
                                                {"Velocity Signals", "Feedback Velocity"},
                                                {"Velocity Signals", "Error"},
                                                {"Current Signals", "Feedback Current"},
                                                {"Encoder Signals", "S1"},
                                                {"Encoder Signals", "S2"},
                                                {"Encoder Signals", "S3"},
                                                {"Digital Inputs", "Input 1 State"},
                                                {"Digital Inputs", "Input 2 State"}}));
    Shoot(target);
}

} // namespace

} // namespace unit_FenwaScreenshotTest
