// Not a check: pictures of an on-line drive for docs/screenshots (tools/screenshots). With
// QUORVANCE_SCREENSHOT naming a PNG file, under an X server (xvfb-run with QT_QPA_PLATFORM=xcb), a
// drive the test serves is found by Rescan in the running program and one of its windows is shown
// full screen; each test makes one picture, so run them one at a time.
#pragma once

#include "FrameFixture.h"
#include "MonitorWindow.h"
#include "tests/support/ui/RunEvents.h"

#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/ZRGroupRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "quorvance/online/OnlineCommands.h"
#include "quorvance/online/ZROnLine.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

class DriveShot : public FrameFixture {
protected:
    // The picture asked for; null (and the test is to skip) without one or without an X server.
    static const char* Target() {
        const char* target = std::getenv("QUORVANCE_SCREENSHOT");
        return target && QGuiApplication::platformName() == QStringLiteral("xcb") ? target : nullptr;
    }

    // The program started full screen on the port with the [ScanInfo] lines given, and the one drive
    // found by Rescan; its node, or null (the test has failed then).
    ZRNodeMgr* ScanDrive(const std::string& port, const std::string& scanInfo) {
        using namespace std::chrono_literals;
        WriteSettings("[Tip Of Day]\nShowAtStartup=0\n[Message1]\nShowMessage=0\n[Message2]\nShowMessage=0\n"
                      "[Message4]\nShowMessage=0\n[Serial Port]\nPort=\"" +
                      port + "\"\n[ScanInfo]\n" + scanInfo);
        std::filesystem::copy_file(
            QCoreApplication::applicationDirPath().toStdString() + "/../share/quorvance/Motors.mdb",
            Install() / "Motors.mdb", std::filesystem::copy_options::overwrite_existing);
        EXPECT_NO_FATAL_FAILURE(StartFrame(true, true));
        QScreen* screen = QGuiApplication::primaryScreen();
        Frame()->setGeometry(screen->geometry());
        Frame()->show();

        QAction* rescan = MenuAction(ID_RESCAN);
        EXPECT_NE(rescan, nullptr);
        if (!rescan)
            return nullptr;
        rescan->trigger();
        ZROnLine* onLine = App().GetOnLine();
        EXPECT_TRUE(RunEventsUntil([&] { return !onLine->IsScanning(); }, 60s));
        EXPECT_EQ(App().OnLineDriveCount(), 1);
        ZRNodeMgr* root = App().GetOnLineNodeMgr();
        ZRWorkspaceView* tree = root ? root->GetTree() : nullptr;
        if (!tree || tree->Children(root->GetNode()).size() != 1u) {
            ADD_FAILURE() << "no drive in the tree";
            return nullptr;
        }
        tree->Expand(root->GetNode(), platform::ui::TreeExpand::Expand);
        return tree->NodeOf(tree->Children(root->GetNode()).front());
    }

    // The node of the drive's block by its tree text.
    template <class Node> Node* BlockNode(ZRNodeMgr* drive, const std::string& text) {
        ZRWorkspaceView* tree = drive->GetTree();
        tree->Expand(drive->GetNode(), platform::ui::TreeExpand::Expand);
        for (ZRTreeItem* item : tree->Children(drive->GetNode()))
            if (tree->ItemText(item) == text)
                return dynamic_cast<Node*>(tree->NodeOf(item));
        return nullptr;
    }

    // The drive's properties opened by a double click in the tree, with the named groups open.
    void OpenProperties(ZRNodeMgr* drive, const std::set<std::string>& groups) {
        using namespace std::chrono_literals;
        ZRWorkspaceView* tree = drive->GetTree();
        tree->SelectItem(drive->GetNode());
        QCoreApplication::processEvents();
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {},
                           tree->ItemRect(drive->GetNode(), true).center());
        ASSERT_TRUE(RunEventsUntil(
            [&] { return drive->GetPropsFrame() && drive->GetPropsFrame()->isVisible(); }, 30s));
        ZRPropertiesGrid* grid = drive->GetPropsView()->m_pPropertiesGrid;
        for (const auto& row : grid->GetRows())
            if (auto* group = dynamic_cast<ZRGroupRow*>(row.get()))
                if (group->IsCollapsed() && groups.count(grid->Value(group->GetRow(), 1)))
                    group->OnClicked(0);
    }

    // The drive's monitor window opened from its node, filled by a default set-up of the members
    // (group, signal) and as large as the document area.
    void OpenMonitor(ZRNodeMgr* drive, const std::vector<std::pair<std::string, std::string>>& members) {
        ZRMonitorNodeMgr* monitor = MonitorNodeOf(*drive);
        ASSERT_NE(monitor, nullptr);
        ASSERT_NO_FATAL_FAILURE(StoreDefaultSetup(*monitor, "Commissioning", members));
        drive->GetTree()->Expand(drive->GetNode(), platform::ui::TreeExpand::Expand);
        drive->GetTree()->SelectItem(monitor->GetNode());
        ZRMonitorView* view = OpenMonitorWindow(*monitor);
        ASSERT_NE(view, nullptr);
        platform::ui::ChildFrame::FrameOf(view)->showMaximized();
    }

    // Painted, with the values read.
    void Shoot(const char* target) {
        QTest::qWait(1500);
        EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromUtf8(target)));
    }
};
