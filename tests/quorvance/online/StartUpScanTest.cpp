// The running program's on-line root at start-up: the first scan of the line starts by itself, and
// "Upgrade Firmware..." without a drive says there is nothing to upgrade.
#include "quorvance/shell/FrameFixture.h"

#include "kitbase/model/ZRIdleController.h"
#include "quorvance/online/OnlineCommands.h"
#include "quorvance/online/ZRFWUpgrade.h"
#include "quorvance/online/ZROnLine.h"
#include "tests/support/wire/TarvikDriveSim.h"

namespace unit_StartUpScanTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDOK;
using platform::core::ModalKind;
using wiresim::Started;
using wiresim::TarvikDriveSim;
using D = ZRFWUpgrade;

class StartUpScan : public FrameFixture {};

TEST_F(StartUpScan, TheProgramScansTheLineOfItsSettingsWithoutARescan) {
    Started<TarvikDriveSim> line(std::set<uint8_t>{1});
    line.SetText(1, 6, "Axis 4");
    WriteSettings("[Tip Of Day]\nShowAtStartup=0\n[Message4]\nShowMessage=0\n[Serial Port]\nPort=\"" +
                  line.Path() +
                  "\"\n[ScanInfo]\nScanFenwa=0\nScanZelna=0\nScanMerrix=0\nScanTarvik=1\n"
                  "TarvikNodeFrom=1\nTarvikNodeTo=1\n");
    ASSERT_NO_FATAL_FAILURE(StartFrame(false, false, true));
    ZROnLine* online = App().GetOnLine();
    EXPECT_TRUE(online->IsScanning());
    {
        ModalScript script;
        ExpectDriveAdded(script, "Axis 4");
        for (int tick = 0; tick < 10 && online->IsScanning(); ++tick)
            ZRIdleController::Instance()->DoIdle();
    }
    EXPECT_FALSE(online->IsScanning());
    ASSERT_NE(online->FindDrive(1), nullptr);
    EXPECT_EQ(App().OnLineDriveCount(), 1);
}

// The menu item is disabled without a drive; a pop-up menu that runs the command anyway opens the
// dialog, whose Begin Load says so.
TEST_F(StartUpScan, UpgradeFirmwareWithoutADriveSaysThereIsNoneToUpgrade) {
    ASSERT_NO_FATAL_FAILURE(StartFrame());
    ASSERT_EQ(App().OnLineDriveCount(), 0);
    EXPECT_FALSE(Frame()->Router().Query(ID_UPGRADE_FIRMWARE).enabled);
    ModalScript script;
    script.Expect(ModalKind::Dialog, "Firmware Upgrade",
                  platform::ui::PressDialogButton(IDCANCEL, [](platform::ui::Dialog& d) {
                      EXPECT_TRUE(d.GetItems(D::IDC_DRIVES).empty());
                      d.ClickButton(D::IDC_BEGIN_LOAD);
                  }));
    script.ExpectMessage("No drives to upgrade", IDOK);
    EXPECT_TRUE(App().OnCommand(ID_UPGRADE_FIRMWARE));
}

} // namespace

} // namespace unit_StartUpScanTest
