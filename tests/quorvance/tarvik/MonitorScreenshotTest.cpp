// Not a check: the picture of an on-line Tarvik drive's monitor window for docs/screenshots
// (tools/screenshots), opened from the drive's "Monitor" node with signals of each kind.
#include "tests/quorvance/shell/DriveShot.h"

#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/TarvikDriveSim.h"

#include <set>

namespace unit_MonitorScreenshotTest {

namespace {

constexpr int kBusVoltage = 139, kVelocityFeedback = 133, kCurrentFeedback = 141;

// The simulated drive is declared first, so it is destroyed last and outlives the clock. Both last
// for the whole test, scan and picture included.
class TarvikMonitorShot : public DriveShot {
protected:
    wiresim::Started<wiresim::TarvikDriveSim> m_Drive{std::set<uint8_t>{1}};
    FakeClock m_Fast{20};
};

TEST_F(TarvikMonitorShot, MonitorWindowWithLiveSignals) {
    const char* target = Target();
    // Without a target the test is skipped before any scanning, so an ordinary test run writes no
    // picture.
    if (!target)
        GTEST_SKIP() << "set QUORVANCE_SCREENSHOT and run under an X server";
    // Set before the scan, so that the window has these readings to show from its first poll.
    m_Drive.SetValue(1, kBusVoltage, 0, 325);
    m_Drive.SetValue(1, kVelocityFeedback, 0, 20000);
    m_Drive.SetValue(1, kCurrentFeedback, 0, 150);
    // The other families are switched off and the address range is 1 to 1, which keeps the scan to
    // the one simulated drive.
    ZRNodeMgr* drive =
        ScanDrive(m_Drive.Path(),
                  "ScanFenwa=0\nScanZelna=0\nScanMerrix=0\nScanTarvik=1\nTarvikNodeFrom=1\nTarvikNodeTo=1\n");
    ASSERT_NE(drive, nullptr);
    // Each pair is a group and a property name as the monitor tree spells them. Leaving when this
    // fails avoids a picture of an incomplete window.
    ASSERT_NO_FATAL_FAILURE(OpenMonitor(drive, {{"Drive Status", "Bus Voltage"},
                                                {"Drive Status", "Drive Temperature"},
                                                {"Drive Status", "Fault State"},
                                                {"Position Signals", "Position - Error"},
                                                {"Velocity Signals", "Velocity - Command"},
                                                {"Velocity Signals", "Velocity - Motor Feedback"},
                                                {"Velocity Signals", "In Speed Window"},
                                                {"Current Signals", "Current - Feedback"},
                                                {"Digital Inputs", "Input 1 State"},
                                                {"Digital Inputs", "Input 2 State"}}));
    Shoot(target);
}

} // namespace

} // namespace unit_MonitorScreenshotTest
