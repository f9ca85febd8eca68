// The drive menus of the running program with a drive of each family on line and off line: the
// node's pop-up offers the on-line commands only on line, and the main window's Commands menu runs
// the selected node's commands as its pop-up does.
#include "quorvance/shell/FrameFixture.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRIdleController.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "platform/ui/CommandIds.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/online/OnlineCommands.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZRNewDriveTypeDlg.h"
#include "quorvance/zelna/ZelnaCommands.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MixedLineSim.h"

#include <QCoreApplication>
#include <QToolBar>

#include <functional>
#include <map>
#include <set>

namespace unit_DriveMenusRoadTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDOK;
using platform::core::ModalKind;
using platform::core::ModalRequest;
using namespace platform::ui::ids;

class DriveMenusRoad : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        WriteSettings(kQuietStart);
        ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
        ZROnLine* online = OnLineAt(line.Path());
        ZRScanSettings& scan = online->GetScanSettings();
        scan.scanMerrix = 0;
        scan.scanTarvik = scan.scanFenwa = scan.scanZelna = 1;
        scan.tarvikFrom = scan.fenwaFrom = scan.zelnaFrom = 1;
        scan.tarvikTo = scan.fenwaTo = scan.zelnaTo = 3;
        RunScan(*online, 20);
        ASSERT_FALSE(online->IsScanning());
        ASSERT_EQ(App().GetWorkspaceView()->Children(App().GetOnLineItem()).size(), 3u);

        ModalScript script;
        script.Expect(ModalKind::Dialog, "Select New Drive", platform::ui::PressDialogButton(IDOK));
        MenuAction(ID_INSERT_TARVIK)->trigger();
        MenuAction(ID_INSERT_FENWA)->trigger();
        MenuAction(ID_INSERT_ZELNA)->trigger();
        ASSERT_EQ(App().GetOffLineRoot()->GetChildren().size(), 3u);
    }
    // The drive nodes under the tree item, in the tree's order.
    std::vector<ZRNodeMgr*> Nodes(platform::ui::TreeItem parent) {
        std::vector<ZRNodeMgr*> nodes;
        ZRWorkspaceView* view = App().GetWorkspaceView();
        for (ZRTreeItem* item : view->Children(parent))
            nodes.push_back(view->NodeOf(item));
        return nodes;
    }
    // Whether each item of the node's pop-up menu is enabled, by command id.
    std::map<unsigned, bool> PopupStates(ZRNodeMgr& node) {
        std::map<unsigned, bool> states;
        std::function<void(QMenu&)> collect = [&](QMenu& menu) {
            for (QAction* action : menu.actions()) {
                if (action->menu())
                    collect(*action->menu());
                else if (unsigned id = platform::ui::CommandId(*action))
                    states[id] = action->isEnabled();
            }
        };
        ModalScript script;
        script.Expect(ModalKind::PopupMenu, {}, [&](ModalRequest& request) {
            collect(*static_cast<QMenu*>(request.dialog));
            // The keyboard's menu opens on the node it is for, not at the tree's corner.
            ZRWorkspaceView* tree = App().GetWorkspaceView();
            const QRect label = tree->ItemRect(node.GetNode(), true);
            EXPECT_TRUE(QRect(tree->viewport()->mapToGlobal(label.topLeft()), label.size())
                            .contains(QPoint(request.x, request.y)))
                << tree->ItemText(node.GetNode());
            return 0;
        });
        OpenContextMenu(node.GetNode());
        return states;
    }

    // Tarvik at node 1, Fenwa at 2, Zelna at 3.
    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{1}, std::set<uint8_t>{2},
                                                 std::set<uint8_t>{3}};
    FakeClock fast{20};
};

TEST_F(DriveMenusRoad, OnLineCommandsAreOfferedOnlyOnLine) {
    const std::vector<ZRNodeMgr*> onLine = Nodes(App().GetOnLineItem());
    const std::vector<ZRNodeMgr*> offLine = Nodes(Shell().Root()->GetNode());
    ASSERT_EQ(onLine.size(), 3u);
    ASSERT_EQ(offLine.size(), 3u);
    // Per family, in the order of the trees: Tarvik, Fenwa, Zelna.
    const std::vector<std::vector<unsigned>> onLineOnly{
        {ID_ENABLE_DRIVE, ID_COPY_TO_OFFLINE, ID_UPGRADE_FIRMWARE, ID_CLEAR_FAULTS, ID_RESET_DRIVE,
         ID_FACTORY_RESET},
        {ID_COPY_TO_OFFLINE, ID_UPGRADE_FIRMWARE, ID_FENWA_SAVE_PARAMETERS, ID_FENWA_VELOCITY_PANEL,
         ID_FENWA_FACTORY_RESET, ID_RESET_DRIVE},
        {ID_COPY_TO_OFFLINE, ID_UPGRADE_FIRMWARE, ID_ZELNA_SAVE_PARAMETERS, ID_ZELNA_VELOCITY_PANEL,
         ID_ZELNA_FACTORY_RESET, ID_RESET_DRIVE},
    };
    std::vector<ZRNodeMgr*> offLineByFamily(3);
    for (ZRNodeMgr* node : offLine)
        for (size_t family = 0; family < 3; ++family)
            if (node->GetModel()->GetClass() == onLine[family]->GetModel()->GetClass())
                offLineByFamily[family] = node;
    for (size_t family = 0; family < 3; ++family) {
        SCOPED_TRACE(family);
        ASSERT_NE(offLineByFamily[family], nullptr);
        const std::map<unsigned, bool> on = PopupStates(*onLine[family]);
        const std::map<unsigned, bool> off = PopupStates(*offLineByFamily[family]);
        for (unsigned id : onLineOnly[family]) {
            ASSERT_EQ(on.count(id), 1u) << id;
            EXPECT_TRUE(on.at(id)) << id;
            EXPECT_FALSE(off.at(id)) << id;
        }
        for (unsigned id : {unsigned(ID_EDIT_COPY), unsigned(ID_EXPORT), unsigned(ID_PROPERTIES)}) {
            EXPECT_TRUE(on.at(id)) << id;
            EXPECT_TRUE(off.at(id)) << id;
        }
        EXPECT_TRUE(off.at(ID_EDIT_CLEAR));
        EXPECT_FALSE(on.at(ID_EDIT_CLEAR));
    }

    // A disabled item picked anyway does nothing.
    {
        ModalScript script;
        script.ExpectMenu(ID_FENWA_FACTORY_RESET);
        OpenContextMenu(offLineByFamily[1]->GetNode());
    }

    // Nor do the command rows of the off-line drives' property windows; the rest still work.
    for (size_t family = 0; family < 3; ++family) {
        SCOPED_TRACE(family);
        ZRNodeMgr* node = offLineByFamily[family];
        node->ShowProperties();
        ZRPropertiesView* view = node->GetPropsView();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->m_pServicesGrid, nullptr);
        const size_t frames = Frame()->ChildFrames().size();
        int refused = 0;
        for (const auto& row : view->m_pServicesGrid->GetRows()) {
            auto* command = dynamic_cast<ZRCommandRow*>(row.get());
            if (!command)
                continue;
            platform::ui::CommandState state;
            if (!node->OnUpdateCommand(command->GetCommand(), state) || state.enabled)
                continue;
            ++refused;
            EXPECT_TRUE(view->m_pServicesGrid->IsReadOnly(command->GetRow(), 1)) << command->GetCaption();
            command->OnClickedButton(1); // a message box here fails the test
        }
        EXPECT_GE(refused, 2);
        EXPECT_EQ(Frame()->ChildFrames().size(), frames) << "no panel opened";
    }
}

TEST_F(DriveMenusRoad, TheCommandsMenuReachesTheSelectedDrive) {
    const std::vector<ZRNodeMgr*> onLine = Nodes(App().GetOnLineItem());
    ASSERT_EQ(onLine.size(), 3u);
    ZRWorkspaceView* tree = App().GetWorkspaceView();

    tree->SelectItem(onLine[1]->GetNode());
    ASSERT_NE(MenuAction(ID_FENWA_SETUP_WIZARD), nullptr);
    bool wizard = false;
    {
        ModalScript script;
        script.Expect(ModalKind::Dialog, "Fenwa Setup Wizard", [&](ModalRequest&) {
            wizard = true;
            return int(IDCANCEL);
        });
        MenuAction(ID_FENWA_SETUP_WIZARD)->trigger();
    }
    EXPECT_TRUE(wizard);

    tree->SelectItem(onLine[2]->GetNode());
    // The menu's own Properties... as well, however the focus lies.
    Frame()->setFocus();
    QMenu* commands = nullptr;
    for (QAction* top : Frame()->menuBar()->actions())
        if (top->text() == QStringLiteral("&Commands"))
            commands = top->menu();
    ASSERT_NE(commands, nullptr);
    // Its items are updated once it is open.
    commands->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    commands->close();
    ASSERT_NE(MenuAction(ID_PROPERTIES), nullptr);
    EXPECT_TRUE(MenuAction(ID_PROPERTIES)->isEnabled());
    MenuAction(ID_PROPERTIES)->trigger();
    EXPECT_NE(onLine[2]->GetPropsView(), nullptr);

    QAction* panel = MenuAction(ID_ZELNA_VELOCITY_PANEL);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(MenuAction(ID_FENWA_VELOCITY_PANEL), nullptr) << "the Fenwa drive's items left with it";
    panel->trigger();
    EXPECT_TRUE(onLine[2]->IsWindowOpen());
    EXPECT_FALSE(onLine[1]->IsWindowOpen());
}

// Closing every window hands the Commands menu back to the drive selected in the tree.
TEST_F(DriveMenusRoad, AfterCloseAllTheCommandsMenuServesTheSelectedDrive) {
    const std::vector<ZRNodeMgr*> onLine = Nodes(App().GetOnLineItem());
    ASSERT_EQ(onLine.size(), 3u);
    App().GetWorkspaceView()->SelectItem(onLine[2]->GetNode());
    ASSERT_NE(MenuAction(ID_ZELNA_VELOCITY_PANEL), nullptr);
    MenuAction(ID_ZELNA_VELOCITY_PANEL)->trigger();
    ASSERT_TRUE(onLine[2]->IsWindowOpen());
    onLine[2]->ShowProperties();

    ASSERT_NO_FATAL_FAILURE(CloseAll());
    EXPECT_FALSE(onLine[2]->IsWindowOpen());
    QAction* panel = MenuAction(ID_ZELNA_VELOCITY_PANEL);
    ASSERT_NE(panel, nullptr);
    panel->trigger();
    EXPECT_TRUE(onLine[2]->IsWindowOpen());
    ASSERT_NO_FATAL_FAILURE(CloseAll());
}

// With the drive selected and nothing touched, the drive disables itself (a fault, its enable
// input): the Enable button follows on the idle rounds that on-line drives keep going, with no
// event to bring the command states up to date, once its kept enable state has aged.
TEST_F(DriveMenusRoad, TheEnableButtonFollowsADriveThatChangesOnItsOwn) {
    const std::vector<ZRNodeMgr*> onLine = Nodes(App().GetOnLineItem());
    ASSERT_EQ(onLine.size(), 3u);
    QToolBar* bar = Frame()->GetToolBar(ID_BAR_ENABLE);
    ASSERT_NE(bar, nullptr);
    bar->show();
    QAction* button = nullptr;
    for (QAction* action : bar->actions())
        if (platform::ui::CommandId(*action) == ID_ENABLE_DRIVE)
            button = action;
    ASSERT_NE(button, nullptr);
    Frame()->activateWindow();
    // In the tree's order: Tarvik, Fenwa, Zelna.
    const std::function<void(bool)> setEnabled[] = {
        [&](bool on) { line.SetValue(1, tarvik::param::kEnableState, 0, on ? 1 : 0); },
        [&](bool on) { line.Fenwa().SetEnabled(2, on); },
        [&](bool on) { line.Zelna().SetEnabled(3, on); },
    };
    for (size_t drive = 0; drive < onLine.size(); ++drive) {
        SCOPED_TRACE(drive);
        ZRDevice* device = onLine[drive]->GetModel()->GetDevice();
        ASSERT_NE(device, nullptr);
        App().GetWorkspaceView()->SelectItem(onLine[drive]->GetNode());
        App().GetWorkspaceView()->setFocus();
        QCoreApplication::processEvents();
        setEnabled[drive](true);
        device->ForgetEnabled();
        // The round after an event: the framework brings the states up to date first.
        Frame()->UpdateCommandStates();
        App().OnIdle(0);
        ASSERT_TRUE(button->isChecked());

        for (bool enabled : {false, true}) {
            SCOPED_TRACE(enabled);
            setEnabled[drive](enabled);
            device->ForgetEnabled(); // the kept state has aged
            App().OnIdle(1);
            EXPECT_EQ(button->isChecked(), enabled);
        }
        setEnabled[drive](false);
    }
}

TEST_F(DriveMenusRoad, OffLineDrivesShowNoStatusValues) {
    for (platform::ui::TreeItem parent : {App().GetOnLineItem(), Shell().Root()->GetNode()}) {
        const bool offLine = parent != App().GetOnLineItem();
        for (ZRNodeMgr* node : Nodes(parent)) {
            SCOPED_TRACE(testing::Message()
                         << node->GetModel()->GetClass() << (offLine ? " off line" : " on line"));
            node->ShowProperties();
            ZRPropertiesView* view = node->GetPropsView();
            ASSERT_NE(view, nullptr);
            ZRPropertiesGrid* status = view->m_pStatusGrid;
            ASSERT_NE(status, nullptr);
            EXPECT_GT(status->GetRows().size(), 3u);
            EXPECT_GT(status->ColWidth(1), 0) << "the names stay";
            EXPECT_EQ(status->ColWidth(2) == 0, offLine);
            EXPECT_EQ(status->ColWidth(3) == 0, offLine);
            EXPECT_GT(view->m_pPropertiesGrid->ColWidth(2), 0) << "the parameters keep their values";
        }
    }
}

} // namespace

} // namespace unit_DriveMenusRoadTest
