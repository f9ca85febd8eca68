// The cam editor in the running program: opened through the program's registration on a cam file
// of the open project. Also the picture for docs/screenshots (tools/screenshots).
#include "tests/quorvance/shell/ProjectFixture.h"

#include "platform/ui/CommandIds.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/ZRCamMerrix.h"
#include "quorvance/merrix/ZRCamNodeMgrMerrix.h"
#include "quorvance/merrix/ZRMotion.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/merrix/programming/ZRCamFileNodeMgr.h"
#include "quorvance/merrix/programming/ZRCamPropsView.h"
#include "quorvance/shell/ZRNodeKit.h"
#include "support/ModalScript.h"
#include "support/ui/GridTyping.h"

#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "platform/core/FileSystem.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/programming/ZRCamEditorHook.h"
#include "quorvance/merrix/programming/ZRCamFile.h"
#include "quorvance/merrix/programming/ZRCamPositionView.h"
#include "quorvance/merrix/programming/ZRCamTableView.h"
#include "quorvance/merrix/programming/ZRCamView.h"
#include "quorvance/merrix/programming/ZRFolder.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <memory>

namespace unit_CamEditorInTheProgramTest {

namespace {

using platform::core::IDNO;
using platform::core::IDOK;
using platform::core::IDYES;
using namespace platform::ui::ids;

class CamEditorInTheProgram : public ProjectFixture {
protected:
    // A polynomial cam table in a cam folder of the program's project, its editor opened.
    ZRCamView* OpenProfile() {
        m_pFolder = std::make_unique<ZRFolder>();
        m_pFolder->SetClass(merrix::kCamType);
        m_pFolder->SetExtension("dir");
        m_pFolder->Init();
        m_pFolder->GetName().SetValue("Cam");
        m_pFolder->Create(App().GetOffLineDevice());
        auto file = std::make_unique<ZRCamFile>();
        file->Init();
        file->GetName().SetValue("LIFT.cam");
        m_pFile = file.get();
        m_pFolder->AddChild(std::move(file), false);
        m_pFile->Create(App().GetOffLineDevice());
        // Rise, dwell at the top, fall: a dwell segment between two polynomial ones.
        m_pFile->AddPoint(350, 600);
        m_pFile->AddPoint(650, 600);
        m_pFile->SetDwell(500);
        m_pFile->SetVelocity(1, 0.0);
        m_pFile->CalcCurves();
        ZRCamEditorWindow window = OpenCamEditor(*m_pFile);
        m_pEditor = window.frame;
        if (m_pEditor)
            m_pEditor->setWindowTitle(QStringLiteral("Press 1 - LIFT.cam"));
        return dynamic_cast<ZRCamView*>(static_cast<ZRMvcModel*>(window.view));
    }
    // An off-line drive inserted into the project, its cam node hung under its motion folder.
    ZRCamNodeMgrMerrix* InsertCamNode() {
        ZRWorkspaceView* tree = App().GetWorkspaceView();
        auto* drive = dynamic_cast<ZRPyrra*>(InsertDrive(ID_INSERT_MERRIX));
        ZRNodeMgr* driveNode = drive ? NodeUnder(Shell().Root()->GetNode(), drive) : nullptr;
        if (!driveNode)
            return nullptr;
        tree->Expand(driveNode->GetNode(), platform::ui::TreeExpand::Expand);
        ZRTreeItem* motion = nullptr;
        for (ZRTreeItem* item : tree->Children(driveNode->GetNode()))
            if (tree->ItemText(item) == "Motion")
                motion = item;
        ZRCamMerrix* cam = drive->GetMotion()->GetCam();
        return motion ? dynamic_cast<ZRCamNodeMgrMerrix*>(nodekit::AddBlockNode(
                            *tree, motion, "Cam", 0,
                            [&](ZRTreeItem* item) { return ZRCamNodeMgrMerrix::Make(cam, item, tree); }))
                      : nullptr;
    }
    // A new table of an off-line drive's cam node, open in its editor with an edit not yet saved,
    // and the table as stored before the edit.
    struct EditedTable {
        ZRCamFileNodeMgr* node = nullptr;
        ZRCamView* view = nullptr;
        ZRFile::Bytes saved;
    };
    void OpenEditedTable(EditedTable& edited) {
        ZRCamNodeMgrMerrix* camNode = InsertCamNode();
        ASSERT_NE(camNode, nullptr);
        camNode->OnInsertTable();
        edited.node = FileNodeUnder(camNode, 0);
        ASSERT_NE(edited.node, nullptr);
        edited.saved = Stored(*edited.node->GetCamFile());
        edited.node->OnLButtonDblClk(0, QPoint());
        ASSERT_NE(edited.node->GetEditorFrame(), nullptr);
        edited.view = dynamic_cast<ZRCamView*>(edited.node->GetEditorFrame()->widget());
        ASSERT_NE(edited.view, nullptr);
        ASSERT_NO_FATAL_FAILURE(
            TypeIntoCell(*edited.view->GetTableView(), 2, ZRCamTableView::kPositionCol, "555"));
    }
    ZRCamFileNodeMgr* FileNodeUnder(ZRCamNodeMgrMerrix* camNode, size_t index) {
        auto* cam = dynamic_cast<ZRCamMerrix*>(camNode->GetModel());
        if (!cam || cam->GetChildren().size() <= index)
            return nullptr;
        return dynamic_cast<ZRCamFileNodeMgr*>(NodeUnder(camNode->GetNode(), cam->GetChildren()[index]));
    }
    static ZRFile::Bytes Stored(ZRCamFile& file) {
        ZRFile::Bytes bytes;
        file.GetDevice()->GetStorage()->ReadFile(file.GetPath(), bytes);
        return bytes;
    }
    void TearDown() override {
        if (m_pEditor)
            m_pEditor->Destroy();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_pFile = nullptr;
        m_pFolder.reset();
        ProjectFixture::TearDown();
    }

    std::unique_ptr<ZRFolder> m_pFolder;
    ZRCamFile* m_pFile = nullptr;
    QPointer<CSizableChildFrame> m_pEditor;
};

} // namespace

// A table inserted under an off-line drive's cam node opens in the editor from its node; the editor
// closes by its own Close, Window > Close All, the drive leaving the project and the project closing,
// asking about unsaved edits each time, and its end is the node's: a double click opens it again.
TEST_F(CamEditorInTheProgram, TheCamFileNodeOpensTheEditorWhichClosesEveryWay) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
    ZRWorkspaceView* tree = App().GetWorkspaceView();
    std::vector<ZRPyrra*> drives;
    std::vector<ZRCamFileNodeMgr*> nodes;
    for (int i = 0; i < 2; ++i) {
        auto* drive = dynamic_cast<ZRPyrra*>(InsertDrive(ID_INSERT_MERRIX));
        ASSERT_NE(drive, nullptr);
        ZRNodeMgr* driveNode = NodeUnder(Shell().Root()->GetNode(), drive);
        ASSERT_NE(driveNode, nullptr);
        tree->Expand(driveNode->GetNode(), platform::ui::TreeExpand::Expand);
        ZRTreeItem* motion = nullptr;
        for (ZRTreeItem* item : tree->Children(driveNode->GetNode()))
            if (tree->ItemText(item) == "Motion")
                motion = item;
        ASSERT_NE(motion, nullptr);
        // The cam node under the motion folder's item, as the motion folder's node hangs it.
        ZRCamMerrix* cam = drive->GetMotion()->GetCam();
        auto* camNode = dynamic_cast<ZRCamNodeMgrMerrix*>(
            nodekit::AddBlockNode(*tree, motion, "Cam", 0, [&](ZRTreeItem* item) {
                return ZRCamNodeMgrMerrix::Make(cam, item, tree);
            }));
        ASSERT_NE(camNode, nullptr);
        camNode->OnInsertTable();
        ASSERT_EQ(cam->GetChildren().size(), 1u);
        auto* fileNode =
            dynamic_cast<ZRCamFileNodeMgr*>(NodeUnder(camNode->GetNode(), cam->GetChildren()[0]));
        ASSERT_NE(fileNode, nullptr);
        drives.push_back(drive);
        nodes.push_back(fileNode);
    }
    ZRCamFileNodeMgr* node = nodes[0];
    ZRCamFile* file = node->GetCamFile();
    // Opens on a double click, with the last point's position typed into the grid (none: no edit).
    auto open = [&](ZRCamFileNodeMgr* fileNode, const std::string& position) -> ZRCamView* {
        tree->SelectItem(fileNode->GetNode());
        fileNode->OnLButtonDblClk(0, QPoint());
        CSizableChildFrame* frame = fileNode->GetEditorFrame();
        if (!frame)
            return nullptr;
        auto* view = dynamic_cast<ZRCamView*>(frame->widget());
        if (view && !position.empty())
            TypeIntoCell(*view->GetTableView(), 2, ZRCamTableView::kPositionCol, position);
        return view;
    };
    const char* question = "Do you want to save your changes to cam table: Table.cam?";

    ZRCamView* view = open(node, "400");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(node->GetEditorFrame()->windowTitle().toStdString(), "Drive - Table.cam");
    EXPECT_EQ(Frame()->ActiveChildFrame(), node->GetEditorFrame());
    EXPECT_EQ(file->GetPosition(1), 400.0);
    // Its own Close, answered No: the edit is dropped.
    {
        ModalScript script;
        script.ExpectMessage(question, IDNO);
        QTest::mouseClick(view->GetPropsView()->Item(ID_FILE_CLOSE), Qt::LeftButton);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(node->IsWindowOpen());
    EXPECT_EQ(file->GetPosition(1), 0.0);
    EXPECT_FALSE(file->IsModified());

    // The frame's own close box, answered Yes: the table is stored and comes back on opening.
    ASSERT_NE(open(node, "400"), nullptr);
    {
        ModalScript script;
        script.ExpectMessage(question, IDYES);
        node->GetEditorFrame()->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(node->IsWindowOpen());
    view = open(node, "");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTableView()->Value(2, 2), "400");
    ASSERT_NO_FATAL_FAILURE(TypeIntoCell(*view->GetTableView(), 2, ZRCamTableView::kPositionCol, "300"));

    // Window > Close All.
    {
        ModalScript script;
        script.ExpectMessage(question, IDNO);
        ASSERT_NO_FATAL_FAILURE(CloseAll());
    }
    EXPECT_FALSE(node->IsWindowOpen());
    EXPECT_TRUE(Frame()->ChildFrames().empty());

    // The drive leaving the project closes its editor first.
    ASSERT_NE(open(node, "200"), nullptr);
    {
        ModalScript script;
        script.ExpectMessage("Warning: This will permanently delete this drive", IDOK);
        script.ExpectMessage(question, IDNO);
        ASSERT_TRUE(NodeUnder(Shell().Root()->GetNode(), drives[0])->OnCommand(ID_EDIT_CLEAR));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Frame()->ChildFrames().empty());

    // The project closing closes the other drive's editor.
    ASSERT_NE(open(nodes[1], "100"), nullptr);
    {
        ModalScript script;
        script.ExpectMessage(question, IDNO);
        script.ExpectMessage("Save changes", IDNO);
        ASSERT_TRUE(App().CloseDatabase());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Frame()->ChildFrames().empty());
}

// A stored table away from (0, 0) opens and saves unchanged; a table the reader refuses is reported
// on opening and its bytes survive every road that could save it: the editor, copy and paste, and the
// project's save.
TEST_F(CamEditorInTheProgram, AStoredTableIsSavedAsItWasAndARefusedOneIsNeverWrittenOver) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
    ZRCamNodeMgrMerrix* first = InsertCamNode();
    ZRCamNodeMgrMerrix* second = InsertCamNode();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->OnInsertTable();
    ZRCamFileNodeMgr* node = FileNodeUnder(first, 0);
    ASSERT_NE(node, nullptr);
    ZRCamFile* file = node->GetCamFile();
    ZRStorage* storage = file->GetDevice()->GetStorage();

    // (0, 100) to (1000, 500) as the writer writes it.
    ZRCamFile made;
    ASSERT_TRUE(made.SetPoint(0, 0, 100));
    ASSERT_TRUE(made.SetPoint(1, 1000, 500));
    ASSERT_TRUE(made.BuildContents());
    const ZRFile::Bytes lifted = made.GetContents();
    ASSERT_TRUE(storage->WriteFile(file->GetPath(), lifted));
    node->OnLButtonDblClk(0, QPoint());
    CSizableChildFrame* frame = node->GetEditorFrame();
    ASSERT_NE(frame, nullptr);
    auto* view = dynamic_cast<ZRCamView*>(frame->widget());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTableView()->Value(1, ZRCamTableView::kPositionCol), "100");
    QTest::mouseClick(view->GetPropsView()->Item(merrix::IDC_CAM_SAVE), Qt::LeftButton);
    EXPECT_EQ(Stored(*file), lifted);
    frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(node->IsWindowOpen());

    // Its inputs do not increase: segment 2 starts beyond the length.
    ZRFile::Bytes refused = lifted;
    refused[8] = 2; // two segments, the second a copy of the first at input 1200
    const ZRFile::Bytes record(lifted.begin() + 24, lifted.begin() + 52);
    refused.insert(refused.begin() + 52, record.begin(), record.end());
    refused[52] = 0xB0;
    refused[53] = 0x04;
    ASSERT_TRUE(storage->WriteFile(file->GetPath(), refused));
    const char* refusal = "A generic error occurred while reading Drive.dir/Cam.dir/Table.cam.";
    {
        ModalScript script;
        script.ExpectMessage(refusal, IDOK);
        node->OnLButtonDblClk(0, QPoint());
    }
    EXPECT_FALSE(node->IsWindowOpen());
    EXPECT_TRUE(file->IsRefused());
    EXPECT_EQ(Stored(*file), refused);

    // Copied to the other drive, byte for byte, the refusal told once.
    {
        ModalScript script;
        script.ExpectMessage(refusal, IDOK);
        node->OnCommand(ID_EDIT_COPY);
    }
    second->OnCommand(ID_EDIT_PASTE);
    ZRCamFileNodeMgr* pasted = FileNodeUnder(second, 0);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(Stored(*pasted->GetCamFile()), refused);

    // The project saved and opened again.
    ASSERT_NO_FATAL_FAILURE(SaveAs("cams"));
    EXPECT_EQ(Stored(*file), refused);
    EXPECT_EQ(Stored(*pasted->GetCamFile()), refused);
}

// The editor's Save while the project's working copy refuses writes (switched on and off here): one
// box says which file failed and why, the table stays marked with its edits and the stored table as
// it was; once the cause is gone the next Save stores the edits.
TEST_F(CamEditorInTheProgram, ASaveThatFailsIsToldInOneBoxAndTheNextSaveAfterTheCauseStoresTheEdits) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
    EditedTable edited;
    ASSERT_NO_FATAL_FAILURE(OpenEditedTable(edited));
    ZRCamFileNodeMgr* node = edited.node;
    ZRCamFile* file = node->GetCamFile();
    const ZRFile::Bytes saved = edited.saved;
    ZRCamView* view = edited.view;

    for (int error : {EIO, ENOSPC}) {
        SCOPED_TRACE(error);
        std::vector<std::string> shown;
        platform::core::FileSystem::SetWriteFault(App().GetProjectStorage()->GetTmpName(), error);
        {
            ModalScript script;
            script.Expect(platform::core::ModalKind::MessageBox,
                          "Error trying to write the file Drive.dir/Cam.dir/Table.cam.",
                          [&](platform::core::ModalRequest& r) {
                              shown.push_back(r.text);
                              return IDOK;
                          });
            QTest::mouseClick(view->GetPropsView()->Item(merrix::IDC_CAM_SAVE), Qt::LeftButton);
        }
        platform::core::FileSystem::SetWriteFault({}, 0);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].find(error == EIO ? "disk I/O error" : "disk is full"), std::string::npos)
            << shown[0];
        EXPECT_TRUE(file->IsModified());
        EXPECT_EQ(file->GetPosition(1), 555.0);
        EXPECT_EQ(Stored(*file), saved);
    }
    QTest::mouseClick(view->GetPropsView()->Item(merrix::IDC_CAM_SAVE), Qt::LeftButton);
    EXPECT_FALSE(file->IsModified());
    EXPECT_NE(Stored(*file), saved);
    EXPECT_EQ(file->GetPosition(1), 555.0);
}

// Copy of an edited table answered No: the clipboard gets the stored table, while the table, its
// editor and its mark keep the edit, which the editor's Save then stores.
TEST_F(CamEditorInTheProgram, ACopyAnsweredNoCopiesTheSavedTableAndKeepsTheEdits) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
    ZRCamNodeMgrMerrix* first = InsertCamNode();
    ZRCamNodeMgrMerrix* second = InsertCamNode();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->OnInsertTable();
    ZRCamFileNodeMgr* node = FileNodeUnder(first, 0);
    ASSERT_NE(node, nullptr);
    ZRCamFile* file = node->GetCamFile();
    const ZRFile::Bytes saved = Stored(*file);
    node->OnLButtonDblClk(0, QPoint());
    ASSERT_NE(node->GetEditorFrame(), nullptr);
    auto* view = dynamic_cast<ZRCamView*>(node->GetEditorFrame()->widget());
    ASSERT_NE(view, nullptr);
    ZRCamTableView& grid = *view->GetTableView();
    ASSERT_NO_FATAL_FAILURE(TypeIntoCell(grid, 2, ZRCamTableView::kPositionCol, "777"));
    ASSERT_TRUE(file->IsModified());

    {
        ModalScript script;
        script.ExpectMessage("Save changes to cam before copying?", IDNO);
        node->OnCommand(ID_EDIT_COPY);
    }
    EXPECT_EQ(file->GetPosition(1), 777.0);
    EXPECT_TRUE(file->IsModified());
    EXPECT_EQ(grid.Value(2, ZRCamTableView::kPositionCol), "777");
    EXPECT_EQ(Stored(*file), saved);
    second->OnCommand(ID_EDIT_PASTE);
    ZRCamFileNodeMgr* pasted = FileNodeUnder(second, 0);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(Stored(*pasted->GetCamFile()), saved);

    // Save stores what the editor shows; closing then asks nothing.
    QTest::mouseClick(view->GetPropsView()->Item(merrix::IDC_CAM_SAVE), Qt::LeftButton);
    EXPECT_FALSE(file->IsModified());
    ZRCamFile back;
    back.GetContents() = Stored(*file);
    ASSERT_NO_THROW(back.ParseContents());
    EXPECT_EQ(back.GetPosition(1), 777.0);
    node->GetEditorFrame()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(node->IsWindowOpen());
    EXPECT_EQ(file->GetPosition(1), 777.0);
}

// Yes to the save question, and the save fails: every road that would close the editor keeps it
// open with its edits, and stops there; No then lets it go.
TEST_F(CamEditorInTheProgram, AFailedSaveKeepsTheEditorAndItsEditsOnEveryRoad) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
    EditedTable edited;
    ASSERT_NO_FATAL_FAILURE(OpenEditedTable(edited));
    ZRCamFileNodeMgr* node = edited.node;
    ZRCamFile* file = node->GetCamFile();
    const ZRFile::Bytes saved = edited.saved;
    ZRCamView* view = edited.view;
    // A table the writer cannot write, as a table from outside could once become.
    file->GetVelocityData().SetValue(ZRCamFile::kPointValues, 1, 1e300);

    const char* question = "Do you want to save your changes to cam table: Table.cam?";
    const struct {
        const char* road;
        std::function<bool()> close;
    } roads[] = {
        {"its Close button",
         [&] {
             QTest::mouseClick(view->GetPropsView()->Item(ID_FILE_CLOSE), Qt::LeftButton);
             return !node->IsWindowOpen();
         }},
        {"its close box", [&] { return node->GetEditorFrame()->close(); }},
        {"Window > Close All",
         [&] {
             CloseAll();
             return !node->IsWindowOpen();
         }},
        {"closing the project", [&] { return App().CloseDatabase(); }},
        {"leaving the program", [&] { return Frame()->close(); }},
        // As the window manager closes it (Alt+F4): through the main window's native window.
        {"the window system closing the main window",
         [&] {
             Frame()->winId();
             return Frame()->windowHandle()->close();
         }},
        // It closes nothing, but the user keeps the session.
        {"the session manager's questions", [&] { return Frame()->CommitSession(); }},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        {
            ModalScript script;
            script.ExpectMessage(question, IDYES);
            script.ExpectMessage("Failed to calculate segment 1 curve!", IDOK);
            EXPECT_FALSE(r.close());
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(node->IsWindowOpen());
        EXPECT_TRUE(App().IsDatabaseOpen());
        EXPECT_TRUE(file->IsModified());
        EXPECT_EQ(file->GetPosition(1), 555.0);
        EXPECT_EQ(view->GetTableView()->Value(2, ZRCamTableView::kPositionCol), "555");
        EXPECT_EQ(Stored(*file), saved);
    }

    // No drops the edits, and the window goes.
    {
        ModalScript script;
        script.ExpectMessage(question, IDNO);
        ASSERT_NO_FATAL_FAILURE(CloseAll());
    }
    EXPECT_FALSE(node->IsWindowOpen());
    EXPECT_FALSE(file->IsModified());
    EXPECT_EQ(file->GetPosition(1), 0.0);
}

// The session manager's questions, before a log-out or at a mere checkpoint: No keeps the editor
// open with its edits; the Quit of the session's end then closes it without asking again, and the
// edits go unsaved.
TEST_F(CamEditorInTheProgram, TheSessionsQuestionsLeaveTheEditorOpenAndItsQuitAsksNoMore) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
    EditedTable edited;
    ASSERT_NO_FATAL_FAILURE(OpenEditedTable(edited));
    ZRCamFileNodeMgr* node = edited.node;
    ZRCamFile* file = node->GetCamFile();
    {
        ModalScript script;
        script.ExpectMessage("Do you want to save your changes to cam table: Table.cam?", IDNO);
        script.ExpectMessage("Save changes to Unsaved?", IDNO);
        ASSERT_TRUE(Frame()->CommitSession());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(node->IsWindowOpen());
    EXPECT_TRUE(file->IsModified());
    EXPECT_EQ(edited.view->GetTableView()->Value(2, ZRCamTableView::kPositionCol), "555");
    {
        ModalScript script;
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(qApp, &quit);
    }
    EXPECT_FALSE(node->IsWindowOpen());
    EXPECT_FALSE(Frame()->isVisible());
    EXPECT_EQ(Stored(*file), edited.saved);
}

// Deleting the off-line drive forces its windows closed: the editor of a table that cannot be
// saved, three levels below the drive, asks once, and goes with its node after the failed save,
// whose box says that the changes were not saved; the table and its edits go with the drive.
TEST_F(CamEditorInTheProgram, DeletingTheDriveAsksOnceAboutATableThatCannotBeSaved) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
    EditedTable edited;
    ASSERT_NO_FATAL_FAILURE(OpenEditedTable(edited));
    ZRCamFileNodeMgr* node = edited.node;
    node->GetCamFile()->GetVelocityData().SetValue(ZRCamFile::kPointValues, 1, 1e300);
    ZRObject* drive = OnlyOffLineChild();
    ASSERT_NE(drive, nullptr);
    ZRNodeMgr* driveNode = NodeUnder(App().GetOffLineItem(), drive);
    ASSERT_NE(driveNode, nullptr);

    const char* question = "Do you want to save your changes to cam table: Table.cam?";
    {
        ModalScript script;
        script.ExpectMessage("Warning: This will permanently delete this drive", IDOK);
        script.ExpectMessage(question, IDYES);
        script.ExpectMessage(
            "Failed to calculate segment 1 curve!\nYour changes to cam table Table.cam were not saved.",
            IDOK);
        ASSERT_TRUE(driveNode->OnCommand(ID_EDIT_CLEAR));
        EXPECT_EQ(std::count(script.Seen().begin(), script.Seen().end(), std::string(question)), 1);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(App().GetOffLineRoot()->GetChildren().empty());
    EXPECT_TRUE(Frame()->ChildFrames().empty());
}

TEST_F(CamEditorInTheProgram, ScreenshotOfTheCamEditor) {
    const char* target = std::getenv("QUORVANCE_SCREENSHOT");
    if (!target || QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "set QUORVANCE_SCREENSHOT and run under an X server";
    ASSERT_NO_FATAL_FAILURE(StartFrame(true));
    QScreen* screen = QGuiApplication::primaryScreen();
    Frame()->setGeometry(screen->geometry());
    Frame()->show();
    ZRCamView* view = OpenProfile();
    ASSERT_NE(view, nullptr);
    m_pEditor->showMaximized();
    m_pEditor->ActivateFrame();
    view->GetTableView()->SetCurrentCell(3, ZRCamTableView::kTypeCol);
    QTest::qWait(1500);
    EXPECT_TRUE(screen->grabWindow(0).save(QString::fromUtf8(target)));
}

} // namespace unit_CamEditorInTheProgramTest
