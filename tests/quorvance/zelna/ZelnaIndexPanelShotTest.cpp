// Not a check: a picture of an on-line Zelna drive's Indexing Control Panel for docs/screenshots
// (tools/screenshots).
#include "tests/quorvance/online/RunEvents.h"
#include "tests/quorvance/shell/FrameFixture.h"

#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "quorvance/online/OnlineCommands.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/zelna/ZelnaIndexNodeMgr.h"
#include "quorvance/zelna/ZelnaNodeMgr.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/ZelnaDriveSim.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

using namespace std::chrono_literals;

// With QUORVANCE_SCREENSHOT naming a PNG file, under an X server (xvfb-run with
// QT_QPA_PLATFORM=xcb), a Zelna drive the test serves is found by Rescan in the running program and
// its indexing control panel is shown over the full-screen main window.
class ZelnaPanelShot : public FrameFixture {
protected:
    // The simulated drive answers as node 1, the one address that the scan range in the settings
    // covers.
    wiresim::Started<wiresim::ZelnaDriveSim> m_Drive{std::set<uint8_t>{1}};
    FakeClock m_Fast{20};
};

TEST_F(ZelnaPanelShot, IndexingControlPanel) {
    const char* target = std::getenv("QUORVANCE_SCREENSHOT");
    // Without a target file or the xcb platform the test is skipped rather than failed, so an
    // ordinary test run passes over it.
    if (!target || QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "set QUORVANCE_SCREENSHOT and run under an X server";
    // The settings must be written before StartFrame(). They turn off the start-up tip and three
    // messages that could cover the picture, point the serial port at the simulator and limit the
    // scan to Zelna drives from node 1 to node 1.
    WriteSettings("[Tip Of Day]\nShowAtStartup=0\n[Message1]\nShowMessage=0\n[Message2]\nShowMessage=0\n"
                  "[Message4]\nShowMessage=0\n[Serial Port]\nPort=\"" +
                  m_Drive.Path() +
                  "\"\n[ScanInfo]\nScanFenwa=0\nScanZelna=1\nScanMerrix=0\nScanTarvik=0\n"
                  "ZelnaNodeFrom=1\nZelnaNodeTo=1\n");
    // The motor database is copied from the build's share directory into the test's install
    // directory before the program starts. Overwriting lets the copy succeed if a file is already
    // there; a missing source throws and fails the test.
    std::filesystem::copy_file(QCoreApplication::applicationDirPath().toStdString() +
                                   "/../share/quorvance/Motors.mdb",
                               Install() / "Motors.mdb", std::filesystem::copy_options::overwrite_existing);
    ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
    Frame()->setGeometry(QGuiApplication::primaryScreen()->geometry());
    Frame()->show();
    QAction* rescan = MenuAction(ID_RESCAN);
    ASSERT_NE(rescan, nullptr);
    rescan->trigger();
    ZROnLine* onLine = App().GetOnLine();
    // The scan goes on after trigger() returns and needs events to run, so the test pumps them
    // until scanning ends or 60 seconds pass.
    ASSERT_TRUE(RunEventsUntil([&] { return !onLine->IsScanning(); }, 60s));
    ZRNodeMgr* root = App().GetOnLineNodeMgr();
    ZRWorkspaceView* tree = root ? root->GetTree() : nullptr;
    // Exactly one child is required, so that front() below is the simulated drive.
    ASSERT_TRUE(tree && tree->Children(root->GetNode()).size() == 1u) << "no drive in the tree";
    tree->Expand(root->GetNode(), platform::ui::TreeExpand::Expand);
    ZRTreeItem* driveItem = tree->Children(root->GetNode()).front();
    tree->Expand(driveItem, platform::ui::TreeExpand::Expand);
    ZelnaIndexNodeMgr* node = nullptr;
    // The Indexing node is looked for two levels below the drive, by its text. A match of another
    // type leaves the pointer null, which the assertion after the loop catches.
    for (ZRTreeItem* item : tree->Children(driveItem)) {
        tree->Expand(item, platform::ui::TreeExpand::Expand);
        for (ZRTreeItem* child : tree->Children(item))
            if (tree->ItemText(child) == "Indexing")
                node = dynamic_cast<ZelnaIndexNodeMgr*>(tree->NodeOf(child));
    }
    ASSERT_NE(node, nullptr);
    tree->SelectItem(node->GetNode());
    node->DoCommand(ID_INDEXING_PANEL);
    ASSERT_TRUE(
        RunEventsUntil([&] { return node->GetPanelFrame() && node->GetPanelFrame()->isVisible(); }, 30s));
    // A visible frame need not be painted yet; the wait lets events run so that the contents are
    // drawn before the grab.
    QTest::qWait(1500);
    // Window 0 stands for the whole screen, which is why the main window was stretched over it.
    // save() takes the image format from the file's suffix and returns false if it can't write.
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromUtf8(target)));
}

} // namespace
