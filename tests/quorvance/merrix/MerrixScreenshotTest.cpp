// Not a check: pictures of an on-line Merrix drive's properties for docs/screenshots
// (tools/screenshots) and of its jog window as it opens, from a drive the test serves itself.
#include "tests/quorvance/shell/DriveShot.h"

#include "quorvance/merrix/MerrixIds.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MerrixDriveSim.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <set>
#include <utility>

namespace unit_MerrixScreenshotTest {

namespace {

class MerrixShot : public DriveShot {
protected:
    wiresim::Started<wiresim::MerrixDriveSim> m_Drive{std::set<uint8_t>{1}};
    FakeClock m_Fast{20};
};

TEST_F(MerrixShot, PropertiesOfAnOnLineMerrixDrive) {
    const char* target = Target();
    if (!target)
        GTEST_SKIP() << "set QUORVANCE_SCREENSHOT and run under an X server";
    // A drive that has been named and set up: sinking inputs and soft limits of its own.
    m_Drive.SetText(1, merrix::kDriveType, 1, merrix::attr::kName, "Press 1");
    m_Drive.SetLong(1, merrix::kDriveType, 1, merrix::drive::kDigitalIoType, 1);
    m_Drive.SetLong(1, merrix::kPositionRegulatorType, 1, merrix::preg::kPositiveSoftLimit, 250000);
    m_Drive.SetLong(1, merrix::kPositionRegulatorType, 1, merrix::preg::kNegativeSoftLimit,
                    static_cast<uint32_t>(-250000));
    for (auto [id, amps] :
         {std::pair{merrix::drive::kRatedCurrent, 6.0f}, std::pair{merrix::drive::kPeakCurrent, 12.0f}}) {
        uint32_t bits = 0;
        std::memcpy(&bits, &amps, sizeof bits);
        m_Drive.SetLong(1, merrix::kDriveType, 1, static_cast<uint8_t>(id), bits);
    }
    ZRNodeMgr* drive = DriveShot::ScanDrive(
        m_Drive.Path(),
        "ScanFenwa=0\nScanZelna=0\nScanMerrix=1\nScanTarvik=0\nMerrixNodeFrom=1\nMerrixNodeTo=1\n");
    ASSERT_NE(drive, nullptr);
    drive->GetTree()->Expand(drive->GetNode(), platform::ui::TreeExpand::Expand);
    ASSERT_NO_FATAL_FAILURE(OpenProperties(drive, {"Position Limits"}));
    Shoot(target);
}

// At a real line's pace: the window opens while its values are read.
class MerrixLineShot : public DriveShot {
protected:
    wiresim::Started<wiresim::MerrixDriveSim> m_Drive{std::set<uint8_t>{1}};
};

TEST_F(MerrixLineShot, JogWindowOfAnOnLineMerrixDriveAsItOpens) {
    const char* target = Target();
    if (!target)
        GTEST_SKIP() << "set QUORVANCE_SCREENSHOT and run under an X server";
    ZRNodeMgr* drive = DriveShot::ScanDrive(
        m_Drive.Path(),
        "ScanFenwa=0\nScanZelna=0\nScanMerrix=1\nScanTarvik=0\nMerrixNodeFrom=1\nMerrixNodeTo=1\n");
    ASSERT_NE(drive, nullptr);
    // A byte's time at 38400 baud.
    m_Drive.SetByteDelay(std::chrono::microseconds(260));
    ZRNodeMgr* motion = BlockNode<ZRNodeMgr>(drive, "Motion");
    ASSERT_NE(motion, nullptr);
    ZRNodeMgr* jog = BlockNode<ZRNodeMgr>(motion, "Jog");
    ASSERT_NE(jog, nullptr);
    jog->ShowProperties();
    Shoot(target);
}

} // namespace

} // namespace unit_MerrixScreenshotTest
