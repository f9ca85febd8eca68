// The Tarvik drive node of an off-line drive in a project of the running application: its panel,
// what stays off, and Delete.
#include "../shell/FrameFixture.h"
#include "NodeCommands.h"

#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRClipboard.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Directories.h"
#include "platform/ui/CommandIds.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "quorvance/shell/ZRMessageNoshow.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/TarvikEncoderProgramming.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZRDigOutNodeMgrTarvik.h"
#include "quorvance/tarvik/ZRDigOutTarvik.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZRDriveNodeMgr.h"
#include "quorvance/tarvik/ZREncodersTarvik.h"

#include <QCoreApplication>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace unit_ZRDriveNodeMgrOffLineTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDOK;
using platform::core::IDYES;

// Off-line drives in a project of the running application.
class DriveNodeOffLine : public FrameFixture {
protected:
    // The drive's motor block reads the build's motor catalogue.
    void SetUp() override {
        // The path is resolved before the base SetUp runs, so it names the build's own install
        // directory whatever that SetUp does to InstallDir(). The copy has to wait until after it,
        // when Install() is ready.
        const std::filesystem::path catalogue = std::filesystem::path(platform::core::InstallDir()) / "Motors.mdb";
        FrameFixture::SetUp();
        // This overload throws when the source is missing or cannot be copied, so a build without
        // its catalogue fails here and not later inside a test. The option keeps a copy that is
        // already there from being an error.
        std::filesystem::copy_file(catalogue, Install() / "Motors.mdb",
                                   std::filesystem::copy_options::overwrite_existing);
        // No "has been added to the workspace" prompt.
        WriteSettings("[Tip Of Day]\nShowAtStartup=0\n[Message1]\nShowMessage=0\n");
    }
    // Puts a new drive of the given type under the off-line root and returns its tree node. The
    // project root takes ownership of the drive. The result is null when the tree shows no item or
    // the last item is no Tarvik drive node, so callers assert on it before use.
    ZRDriveNodeMgr* Insert(int32_t type) {
        auto drive = std::make_unique<ZRDrive>(type);
        // The product type goes in before Init(), and its drive bit has to agree with the class:
        // the indexing type gets kIndexingDrive, every other value kStandardDrive.
        drive->SetProductType(ZRDrive::kDrivePresent | ZRDrive::kFirmwareValid |
                              (type == tarvik::kIndexingDriveType ? ZRDrive::kIndexingDrive : ZRDrive::kStandardDrive));
        drive->Init();
        drive->GetName().SetValue("Axis");
        // The move leaves the local pointer empty, so everything the drive needs, its name
        // included, is set before this line. "Axis" later shows up in the window caption.
        App().GetOffLineRoot()->AddChild(std::move(drive), true);
        ZRNodeMgr* root = Shell().Root();
        std::vector<ZRTreeItem*> items = root->GetTree()->Children(root->GetNode());
        // The new drive is taken to be the last child of the root. Each test inserts a single
        // drive, so no other drive can be mistaken for it.
        return items.empty() ? nullptr : dynamic_cast<ZRDriveNodeMgr*>(root->GetTree()->NodeOf(items.back()));
    }
    // A pane that was not made counts as 0 rows, so a missing grid gives a failed comparison
    // instead of a null dereference.
    static size_t Rows(ZRPropertiesGrid* grid) { return grid ? grid->GetRows().size() : 0; }
    static size_t Rows(ZRServicesGrid* grid) { return grid ? grid->GetRows().size() : 0; }
    // Closes the panel under an empty script, since no question is expected off line, and then
    // delivers the pending deferred deletes. That way the old window is really gone before a
    // caller opens the panel again. The node must have a mode view when this is called.
    void CloseModeWindow(ZRDriveNodeMgr& node) {
        ModalScript script;
        platform::ui::ChildFrame::FrameOf(node.GetModeView())->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// A project given on the command line is open while start-up still runs (its tip of the day is up):
// a panel of its drive opened then comes bare. Once start-up is over the same panel has its command
// and status panes.
TEST_F(DriveNodeOffLine, PanelOpenedDuringStartUpHasNoStatusOrServicesPane) {
    // A fatal assertion inside a helper only returns from that helper. The wrapper stops the test
    // as well, so nothing below runs on a frame that did not start.
    ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
    ASSERT_NE(Insert(tarvik::kStandardDriveType), nullptr);
    {
        ModalScript script;
        // The dialog is answered with "panel", while the second run opens "panel.qdb": saving adds
        // the extension.
        script.ExpectFile(platform::core::ModalKind::SaveFile, WorkFile("panel"), IDOK);
        ASSERT_TRUE(App().SaveAsDatabase());
    }
    // The first run is taken down completely, the application first and the global data after it.
    // The second run must begin with start-up not complete, which the dialog callback checks.
    App().ExitInstance();
    m_pApp.reset();
    ZRGlobalDataMgr::DestroyInstance();

    // The settings of SetUp() are turned round: the tip has to appear this time, because its modal
    // dialog is what holds start-up open. The temporary stream closes at the end of the statement,
    // so the tip is on disk before the application reads it.
    std::ofstream(Install() / "Quorvance.tip") << "A tip\n";
    WriteSettings("[Tip Of Day]\nShowAtStartup=1\n[Message1]\nShowMessage=0\n");
    auto app = std::make_unique<FrameApp>();
    // The flag is set while the pointer still has the FrameApp type, and before InitInstance()
    // runs.
    app->m_bRealRoot = true;
    m_pApp = std::move(app);
    ZRDriveNodeMgr* node = nullptr;
    // 99 is a value the callback never writes. If the callback finds no node or no view, the
    // comparisons with 0 below fail instead of passing by accident.
    size_t services = 99, statuses = 99;
    {
        ModalScript script;
        // The callback runs inside InitInstance(), while the tip waits for its answer. It finds
        // the node of the project's only drive, opens the panel and records through the captured
        // references which panes exist. The checks follow once start-up has returned.
        script.Expect(platform::core::ModalKind::Dialog, "Tip of the Day", [&](platform::core::ModalRequest& r) {
            EXPECT_FALSE(ZRGlobalDataMgr::IsStartUpComplete());
            if (auto* drive = dynamic_cast<ZRDrive*>(OnlyOffLineChild()))
                node = dynamic_cast<ZRDriveNodeMgr*>(NodeUnder(Shell().Root()->GetNode(), drive));
            if (node) {
                node->DoCommand(ID_VELOCITY_PANEL);
                if (ZRPropertiesView* view = node->GetModeView()) {
                    services = view->m_pServicesGrid ? 1 : 0;
                    statuses = view->m_pStatusGrid ? 1 : 0;
                    // The command rows are there even now; it is the services and status grids
                    // that are missing.
                    EXPECT_EQ(Rows(view->m_pPropertiesGrid), 2u);
                }
            }
            auto* dialog = static_cast<platform::ui::Dialog*>(r.dialog);
            // Without the click the dialog would stay open and InitInstance() would not get past
            // it.
            dialog->ClickButton(IDOK);
            return dialog->Result();
        });
        ASSERT_TRUE(m_pApp->InitInstance({WorkFile("panel.qdb")}));
    }
    EXPECT_TRUE(ZRGlobalDataMgr::IsStartUpComplete());
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->GetModeView(), nullptr);
    EXPECT_EQ(services, 0u);
    EXPECT_EQ(statuses, 0u);

    // The bare window has to go first. While it is open there is a mode view already, and the
    // second command would not show how a panel made after start-up looks.
    ASSERT_NO_FATAL_FAILURE(CloseModeWindow(*node));
    node->DoCommand(ID_VELOCITY_PANEL);
    ASSERT_NE(node->GetModeView(), nullptr);
    // Compare with the 0 panes recorded above: the same command on the same node now gives four
    // command rows and three status rows.
    EXPECT_EQ(Rows(node->GetModeView()->m_pServicesGrid), 4u);
    EXPECT_EQ(Rows(node->GetModeView()->m_pStatusGrid), 3u);
}

// The other windows of an off-line drive that decide on their panes, opened once start-up is over:
// the override window with its toggles and output states, the encoder programming with its button
// and status.
TEST_F(DriveNodeOffLine, OverrideAndProgrammingWindowsHaveTheirPanesAfterStartUp) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
    ZRDriveNodeMgr* node = Insert(tarvik::kStandardDriveType);
    ASSERT_NE(node, nullptr);
    ZRDrive* drive = node->GetDrive();
    // The window belongs to the node of the outputs block, not to the drive's, so that block's
    // node is looked up below the drive first.
    auto* outputs = dynamic_cast<ZRDigOutNodeMgrTarvik*>(NodeUnder(node->GetNode(), drive->GetDigOut()));
    ASSERT_NE(outputs, nullptr);
    outputs->DoCommand(ID_OVERRIDE_OUTPUTS);
    ZRPropertiesView* view = outputs->GetOverrideView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Rows(view->m_pPropertiesGrid), 5u);
    EXPECT_EQ(Rows(view->m_pServicesGrid), 7u);
    EXPECT_EQ(Rows(view->m_pStatusGrid), 5u);

    ZRNodeMgr* encoders = NodeUnder(node->GetNode(), drive->GetEncoders());
    ASSERT_NE(encoders, nullptr);
    // The encoder window is opened by a function that takes the node and its block, so the plain
    // node pointer is enough and no cast is needed. The view variable is reused; the override
    // window stays open.
    view = tarvik::OpenProgramEncoderWindow(*encoders, *drive->GetEncoders());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Rows(view->m_pServicesGrid), 1u);
    EXPECT_EQ(Rows(view->m_pStatusGrid), 1u);
}

// Covers what an off-line drive leaves alone: commands that need a real drive are off, paste is
// off, and closing a panel neither asks nor changes the stored mode.
TEST_F(DriveNodeOffLine, PanelClosesWithoutWritingAndPasteAndDriveCommandsStayOff) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
    ZRDriveNodeMgr* node = Insert(tarvik::kStandardDriveType);
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->IsCommandEnabled(ID_INDEXING_PANEL));
    for (unsigned id : {ID_CLEAR_FAULTS, ID_RESET_DRIVE, ID_FACTORY_RESET, ID_COPY_TO_OFFLINE})
        EXPECT_FALSE(Enabled(*node, id)) << id;
    // Cut and delete stay on, which shows that the commands above are off one by one and not
    // because the whole node is disabled.
    for (unsigned id : {platform::ui::ids::ID_EDIT_CUT, platform::ui::ids::ID_EDIT_CLEAR})
        EXPECT_TRUE(Enabled(*node, id)) << id;
    // Even its own copy does not paste onto an off-line drive.
    ASSERT_TRUE(node->Copy());
    EXPECT_FALSE(Enabled(*node, platform::ui::ids::ID_EDIT_PASTE));
    // The clipboard is a single shared object, so the copy would otherwise still be in it for
    // whatever runs next.
    ZRClipboard::Instance()->Clear();

    node->DoCommand(ID_VELOCITY_PANEL);
    ASSERT_NE(node->GetModeView(), nullptr);
    ZRIndexSelection* hostMode = node->GetDrive()->GetHostControlMode();
    EXPECT_EQ(hostMode->GetValue(), ZRDriveNodeMgr::kModeVelocityPanel);
    // No question, no disabling, no mode written: the window just goes.
    {
        ModalScript script;
        platform::ui::ChildFrame::FrameOf(node->GetModeView())->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(node->GetModeView(), nullptr);
    // On line the same close sets the drive to mode 0. Here the value is still the velocity
    // panel's, although no window is open.
    EXPECT_EQ(hostMode->GetValue(), ZRDriveNodeMgr::kModeVelocityPanel);

    // The indexing panel is an indexing drive's only.
    node->DoCommand(ID_INDEXING_PANEL);
    // The command is sent although it is reported as disabled for this type, so the handler itself
    // has to turn it down.
    EXPECT_EQ(node->GetModeView(), nullptr);
}

// The first opening shows the notice, where the box against further showing is ticked. The panels
// are then switched to velocity and back, and the second indexing opening has to come without it.
TEST_F(DriveNodeOffLine, IndexingPanelShowsItsNoticeOnceWhenSilenced) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
    ZRDriveNodeMgr* node = Insert(tarvik::kIndexingDriveType);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->IsCommandEnabled(ID_INDEXING_PANEL));
    {
        ModalScript script;
        script.Expect(platform::core::ModalKind::Dialog, "Information",
                      [](platform::core::ModalRequest& r) {
                          auto* dialog = static_cast<ZRMessageNoshow*>(r.dialog);
                          // rfind() with position 0 can match only at the start, so this tests for
                          // a prefix without searching the whole text.
                          EXPECT_EQ(dialog->m_Message.rfind("Notice: while the indexing control panel is open:\n", 0),
                                    0u);
                          // The box is ticked before OK, because the click ends the dialog and its
                          // state is taken from there.
                          dialog->SetCheck(ZRMessageNoshow::IDC_NOSHOW, 1);
                          dialog->ClickButton(IDOK);
                          return dialog->Result();
                      });
        node->DoCommand(ID_INDEXING_PANEL);
    }
    ASSERT_NE(node->GetModeView(), nullptr);
    EXPECT_EQ(node->GetModeFrame()->GetHelpTopic(), 1100u);
    EXPECT_EQ(Caption(node->GetModeView()), "Axis - Indexing Control Panel");
    {
        ModalScript script;
        script.ExpectMessage("The drive is currently in Indexing Control Panel mode.", IDYES);
        node->DoCommand(ID_VELOCITY_PANEL);
    }
    EXPECT_EQ(node->GetMode(), ZRDriveNodeMgr::kModeVelocityPanel);
    {
        ModalScript script;
        // The script holds the question about the open velocity panel and nothing else. A second
        // notice would be a dialog that the script does not expect.
        script.ExpectMessage("The drive is currently in Velocity Control Panel mode.", IDYES);
        node->DoCommand(ID_INDEXING_PANEL);
    }
    EXPECT_EQ(node->GetMode(), ZRDriveNodeMgr::kModeIndexingPanel);
    QCoreApplication::processEvents();
}

// Delete is followed through the three places that know the drive: the tree, the project's object
// list and the stored links. Cancel comes first, so that the same node can be asked again.
TEST_F(DriveNodeOffLine, DeleteAsksThenTheDriveLeavesTreeAndProject) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
    ZRDriveNodeMgr* node = Insert(tarvik::kStandardDriveType);
    ASSERT_NE(node, nullptr);
    ZRNodeMgr* root = Shell().Root();
    // Counts the child links stored for the off-line root, reading the project storage afresh on
    // each call. The object tree is not involved, so a drive removed from memory alone would still
    // be counted.
    const auto stored = [this] {
        ZRStorage::Ids ids;
        App().GetProjectStorage()->GetChildren(App().GetOffLineRoot()->GetClass(), App().GetOffLineRoot()->GetInstance(),
                                               ids);
        return ids.size();
    };
    ASSERT_EQ(stored(), 1u);
    const char* question = "Warning: This will permanently delete this drive and all its contents. Continue?";
    {
        ModalScript script;
        script.ExpectMessage(question, IDCANCEL);
        node->OnCommand(platform::ui::ids::ID_EDIT_CLEAR);
    }
    EXPECT_EQ(root->GetTree()->Children(root->GetNode()).size(), 1u);
    {
        ModalScript script;
        script.ExpectMessage(question, IDOK);
        node->OnCommand(platform::ui::ids::ID_EDIT_CLEAR);
    }
    // The node goes after the command.
    QCoreApplication::processEvents();
    // From here on the node pointer must not be used; the checks go through the root, which stays.
    EXPECT_TRUE(root->GetTree()->Children(root->GetNode()).empty());
    EXPECT_TRUE(App().GetOffLineRoot()->GetChildren().empty());
    EXPECT_EQ(stored(), 0u);
}

} // namespace

} // namespace unit_ZRDriveNodeMgrOffLineTest
