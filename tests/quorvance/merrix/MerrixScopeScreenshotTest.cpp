// Not a check: a picture of a Merrix drive's oscilloscope with a capture of its four channels for
// docs/screenshots (tools/screenshots), from a drive the test serves itself.
#include "tests/quorvance/shell/DriveShot.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRScopeServicesView.h"
#include "kitbase/ui/ZRScopeView.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRScopeChannelMerrix.h"
#include "quorvance/merrix/ZRScopeMerrix.h"
#include "quorvance/merrix/ZRScopeNodeMgrMerrix.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MerrixDriveSim.h"

#include <QAbstractButton>

#include <chrono>
#include <cstdint>
#include <set>

namespace unit_MerrixScopeScreenshotTest {

namespace {

using namespace std::chrono_literals;

class MerrixScopeShot : public DriveShot {
protected:
    wiresim::Started<wiresim::MerrixDriveSim> m_Drive{std::set<uint8_t>{1}};
    FakeClock m_Fast{20};
};

// The oscilloscope opened from the tree with a position, a velocity, a current and a voltage signal,
// armed with the window's button, and shot once the four channels are plotted.
TEST_F(MerrixScopeShot, ScopeWindowWithAFourChannelCapture) {
    const char* target = Target();
    if (!target)
        GTEST_SKIP() << "set QUORVANCE_SCREENSHOT and run under an X server";
    m_Drive.SetText(1, merrix::kDriveType, 1, merrix::attr::kName, "Press 1");
    const uint32_t inputs[] = {0x900109, 0x92010A, 0x85010B, 0x8A010B};
    for (uint8_t c = 0; c < 4; ++c)
        m_Drive.SetLong(1, merrix::kScopeChannelType, uint8_t(c + 1), merrix::channel::kInputSignal,
                        inputs[c]);
    m_Drive.SetLong(1, merrix::kScopeType, 1, merrix::scope::kTriggerMode, 1); // immediate
    ZRNodeMgr* drive =
        ScanDrive(m_Drive.Path(),
                  "ScanFenwa=0\nScanZelna=0\nScanMerrix=1\nScanTarvik=0\nMerrixNodeFrom=1\nMerrixNodeTo=1\n");
    ASSERT_NE(drive, nullptr);
    auto* node = BlockNode<ZRScopeNodeMgrMerrix>(drive, "Oscilloscope");
    ASSERT_NE(node, nullptr);
    node->DefaultAction();
    ASSERT_TRUE(
        RunEventsUntil([&] { return node->GetScopeFrame() && node->GetScopeFrame()->isVisible(); }, 30s));
    node->GetScopeFrame()->showMaximized();
    auto* scope = dynamic_cast<ZRScopeMerrix*>(node->GetModel());
    ASSERT_NE(scope, nullptr);
    auto* arm = dynamic_cast<QAbstractButton*>(
        node->GetScopeView()->GetScopeServicesView()->Item(static_cast<int>(IDC_ARM_TRIGGER)));
    ASSERT_NE(arm, nullptr);
    QTest::mouseClick(arm, Qt::LeftButton);
    ASSERT_TRUE(RunEventsUntil(
        [&] {
            for (int c = 0; c < 4; ++c)
                if (!scope->ChannelValid(c))
                    return false;
            return true;
        },
        30s))
        << "no capture was plotted";
    Shoot(target);
}

} // namespace

} // namespace unit_MerrixScopeScreenshotTest
