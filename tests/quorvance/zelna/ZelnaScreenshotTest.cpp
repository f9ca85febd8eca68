// Not a check: pictures of an on-line Zelna drive for docs/screenshots (tools/screenshots): its
// properties and its indexing control panel.
#include "tests/quorvance/shell/DriveShot.h"

#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/zelna/ZelnaIndexNodeMgr.h"
#include "quorvance/zelna/ZelnaNodeMgr.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/ZelnaDriveSim.h"

#include <set>

namespace {

class ZelnaShot : public DriveShot {
protected:
    ZelnaNodeMgr* ScanDrive() {
        return dynamic_cast<ZelnaNodeMgr*>(DriveShot::ScanDrive(
            m_Drive.Path(),
            "ScanFenwa=0\nScanZelna=1\nScanMerrix=0\nScanTarvik=0\nZelnaNodeFrom=1\nZelnaNodeTo=1\n"));
    }

    wiresim::Started<wiresim::ZelnaDriveSim> m_Drive{std::set<uint8_t>{1}};
    FakeClock m_Fast{20};
};

TEST_F(ZelnaShot, PropertiesOfAnOnLineZelnaDrive) {
    const char* target = Target();
    if (!target)
        GTEST_SKIP() << "set QUORVANCE_SCREENSHOT and run under an X server";
    // A drive that has been set up: software limits of its own.
    m_Drive.SetExtendedParameter(1, 4, "1");
    m_Drive.SetExtendedParameter(1, 5, "250000");
    m_Drive.SetExtendedParameter(1, 6, "-250000");
    ZelnaNodeMgr* drive = ScanDrive();
    ASSERT_NE(drive, nullptr);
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
    ZRNodeMgr* modes = BlockNode<ZRNodeMgr>(drive, "Mode Configuration");
    ASSERT_NE(modes, nullptr);
    auto* node = BlockNode<ZelnaIndexNodeMgr>(modes, "Indexing");
    ASSERT_NE(node, nullptr);
    drive->GetTree()->SelectItem(node->GetNode());
    node->DoCommand(ID_INDEXING_PANEL);
    ASSERT_TRUE(
        RunEventsUntil([&] { return node->GetPanelFrame() && node->GetPanelFrame()->isVisible(); }, 30s));
    Shoot(target);
}

} // namespace
