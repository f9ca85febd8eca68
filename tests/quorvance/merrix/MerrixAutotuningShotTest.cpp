// Not a check: a picture of an on-line Merrix drive's "Autotuning" window after a completed run, for
// docs/screenshots (tools/screenshots), from a drive the test serves itself.
#include "tests/quorvance/shell/DriveShot.h"

#include "kitbase/model/ZRIdleController.h"
#include "kitbase/ui/KitbaseIds.h"
#include "quorvance/merrix/MerrixAxisNodeMgr.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/shell/ZRDriveNodeCommands.h"
#include "support/ModalScript.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MerrixDriveSim.h"

#include <bit>
#include <set>

namespace unit_MerrixAutotuningShotTest {

namespace {

class MerrixAutotuningShot : public DriveShot {
protected:
    wiresim::Started<wiresim::MerrixDriveSim> m_Drive{std::set<uint8_t>{1}};
    FakeClock m_Fast{20};
};

TEST_F(MerrixAutotuningShot, AutotuningWindowOfAnOnLineMerrixDrive) {
    const char* target = Target();
    if (!target)
        GTEST_SKIP() << "set QUORVANCE_SCREENSHOT and run under an X server";
    m_Drive.SetText(1, merrix::kDriveType, 1, merrix::attr::kName, "Press 1");
    // The settings a user leaves at the drive's defaults.
    const auto bits = [](float value) { return std::bit_cast<uint32_t>(value); };
    m_Drive.SetLong(1, merrix::kVelocityRegulatorType, 1, merrix::vreg::kMaximumDistance, 1000000);
    m_Drive.SetLong(1, merrix::kVelocityRegulatorType, 1, merrix::vreg::kMaximumVelocity, bits(33));
    m_Drive.SetLong(1, merrix::kVelocityRegulatorType, 1, merrix::vreg::kStepCurrent, bits(10));
    ZRNodeMgr* drive = DriveShot::ScanDrive(
        m_Drive.Path(),
        "ScanFenwa=0\nScanZelna=0\nScanMerrix=1\nScanTarvik=0\nMerrixNodeFrom=1\nMerrixNodeTo=1\n");
    ASSERT_NE(drive, nullptr);
    auto* tuning = BlockNode<MerrixAxisNodeMgr>(drive, "Tuning");
    ASSERT_NE(tuning, nullptr);
    drive->GetTree()->SelectItem(tuning->GetNode());
    ASSERT_TRUE(tuning->OnCommand(ID_MERRIX_AUTOTUNING));
    ASSERT_NE(tuning->GetAutotuningFrame(), nullptr);
    {
        ModalScript script;
        script.ExpectMessage("Autotuning process will move the motor. Are you sure you want to continue?",
                             platform::core::IDYES);
        ASSERT_TRUE(tuning->OnCommand(ID_START_AUTOTUNE));
    }
    tuning->GetAutotuningFrame()->showMaximized();
    QCoreApplication::processEvents();
    // The status rows read the new gains one a tick.
    for (int tick = 0; tick < 200; ++tick)
        ZRIdleController::Instance()->DoIdle();
    Shoot(target);
}

} // namespace

} // namespace unit_MerrixAutotuningShotTest
