// The program editor in the running program: the main frame's motion library bar carries the
// shipped library, shows while an editor is the active window unless the user hid it (which is
// kept), and pastes into that editor. Also the picture for docs/screenshots (tools/screenshots).
#include "tests/quorvance/shell/FrameFixture.h"

#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "platform/core/FileSystem.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/DockBar.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/programming/ZREditDoc.h"
#include "quorvance/merrix/programming/ZREditFrame.h"
#include "quorvance/merrix/programming/ZREditView.h"
#include "quorvance/merrix/programming/ZRFile.h"
#include "quorvance/merrix/programming/ZRFileNodeMgr.h"
#include "quorvance/merrix/programming/ZRFolder.h"
#include "quorvance/merrix/programming/ZRMotionCmdsDlgBar.h"
#include "quorvance/merrix/programming/ZRProgramEditor.h"
#include "quorvance/merrix/programming/ZRProject.h"
#include "quorvance/merrix/programming/ZRProjectBuildHook.h"
#include "quorvance/merrix/programming/ZRProjectNodeMgr.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "quorvance/shell/ZROutputView.h"
#include "quorvance/shell/ZRProgramEditorHooks.h"
#include "support/ModalScript.h"
#include "support/toolchain/StandInInstall.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace unit_ProgramEditorInTheProgramTest {

namespace {

using namespace platform::ui::ids;
using platform::core::IDOK;

const char* const kSource = "/* Moves the axis back and forth until the drive asks it to stop. */\n"
                            "#include \"mxlib.h\"\n\n"
                            "int main()\n{\n"
                            "\tif (mxINIT_MAIN() != 0)\n\t\treturn -1;\n\n"
                            "\twhile (!mxSTOP_REQUESTED()) {\n"
                            "\t\tmxMOVD(mxCONST(1000, 0.0f), mxCONST(0, 0.0f));\n"
                            "\t\tmxDWELL(mxCONST(500, 0.0f));\n"
                            "\t\tmxMOVD(mxCONST(-1000, 0.0f), mxCONST(0, 0.0f));\n"
                            "\t\tmxDWELL(mxCONST(500, 0.0f));\n"
                            "\t}\n\n"
                            "\tmxSTOP_MAIN();\n"
                            "\treturn 0;\n}\n";

class ProgramEditorInTheProgram : public FrameFixture {
protected:
    // A project with one source in the program's open project; its editor is opened.
    ZREditFrame* OpenSource() {
        m_pProject = std::make_unique<ZRFolder>();
        m_pProject->SetClass(merrix::kProjectType);
        m_pProject->SetExtension("prj");
        m_pProject->Init();
        m_pProject->GetName().SetValue("SHUTTLE");
        m_pProject->Create(App().GetOffLineDevice());
        auto source = std::make_unique<ZRFile>();
        source->SetClass(merrix::kSourceFileType);
        source->Init();
        source->GetName().SetValue("MAIN.c");
        source->GetContents().assign(kSource, kSource + std::char_traits<char>::length(kSource));
        m_pFile = source.get();
        m_pProject->AddChild(std::move(source), false);
        return OpenProgramEditor(*m_pFile, nullptr, 0);
    }
    void TearDown() override {
        if (m_pFile)
            if (ZREditFrame* editor = FindProgramEditor(*m_pFile))
                editor->Destroy();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_pFile = nullptr;
        m_pProject.reset();
        FrameFixture::TearDown();
    }
    // Insert Project, then a new source in it: the project's node, the source and the source's node,
    // each null when it did not come.
    struct InsertedSource {
        ZRProjectNodeMgr* project = nullptr;
        ZRFile* source = nullptr;
        ZRFileNodeMgr* node = nullptr;
    };
    InsertedSource InsertSource() {
        InsertedSource inserted;
        MenuAction(ID_INSERT_PROJECT)->trigger();
        ZRObject* object = App().GetOffLineRoot()->GetChildren()[0];
        inserted.project = dynamic_cast<ZRProjectNodeMgr*>(NodeUnder(App().GetOffLineItem(), object));
        if (!inserted.project)
            return inserted;
        inserted.project->OnCommand(ID_INSERT_SOURCE_FILE);
        inserted.source = inserted.project->FindFile("Source.c");
        if (inserted.source)
            inserted.node =
                dynamic_cast<ZRFileNodeMgr*>(NodeUnder(inserted.project->GetNode(), inserted.source));
        return inserted;
    }
    // The firmware's library installed, the frame up, a new source inserted and open in its editor.
    void OpenInsertedSource(InsertedSource& inserted, ZREditFrame*& editor) {
        std::ofstream(Install() / "Versions.dat") << "Targeted Firmware:1.3.x";
        std::filesystem::create_directories(Install() / "Lib_1_3_x");
        ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
        inserted = InsertSource();
        ASSERT_NE(inserted.node, nullptr);
        inserted.node->OnLButtonDblClk(0, QPoint());
        editor = inserted.node->GetEditor();
        ASSERT_NE(editor, nullptr);
    }
    ZRMotionCmdsDlgBar* Bar() { return dynamic_cast<ZRMotionCmdsDlgBar*>(Frame()->GetMotionBar()->widget()); }
    void Idle() {
        for (int i = 0; i < 7; ++i)
            App().OnIdle(i);
    }

    std::unique_ptr<ZRFolder> m_pProject;
    ZRFile* m_pFile = nullptr;
};

int s_Builds = 0;
void CountBuild(ZRProjectNodeMgr&) {
    ++s_Builds;
}

} // namespace

// Insert Project, a new source, a double click on its node: the editor opens bound to the node,
// saves into the project and builds it; deleting the project closes the edited editor unasked.
TEST_F(ProgramEditorInTheProgram, ASourceOfAnInsertedProjectOpensFromItsNode) {
    std::ofstream(Install() / "Versions.dat") << "Targeted Firmware:1.3.x";
    std::filesystem::create_directories(Install() / "Lib_1_3_x");
    ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
    const InsertedSource inserted = InsertSource();
    ZRProjectNodeMgr* projectNode = inserted.project;
    ZRFile* source = inserted.source;
    ZRFileNodeMgr* fileNode = inserted.node;
    ASSERT_NE(fileNode, nullptr);

    App().GetWorkspaceView()->SelectItem(fileNode->GetNode());
    fileNode->OnLButtonDblClk(0, QPoint());
    ZREditFrame* editor = fileNode->GetEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(ZRIsProgramEditorFrame(Frame()->ActiveChildFrame()));
    // The ancestors up to the off-line root, which is named after the project file.
    EXPECT_EQ(editor->windowTitle().toStdString(), "Unsaved/Project/Source.c");
    editor->GetView()->SetText("int main() { return 0; }\n");
    ASSERT_TRUE(editor->GetView()->OnCommand(ID_FILE_SAVE));
    EXPECT_EQ(std::string(source->GetContents().begin(), source->GetContents().end()),
              "int main() { return 0; }\n");

    // The program's build stays registered for the tests after this one.
    const ZRProjectBuildFn build = GetProjectBuild();
    SetProjectBuild(&CountBuild);
    s_Builds = 0;
    EXPECT_TRUE(editor->GetView()->OnCommand(ID_BUILD));
    EXPECT_EQ(s_Builds, 1);
    SetProjectBuild(build);

    editor->GetView()->InsertAtCaret("/* unsaved */");
    {
        ModalScript script;
        script.ExpectMessage("Warning: This will permanently delete this project", IDOK);
        projectNode->OnCommand(ID_EDIT_CLEAR);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(App().GetOffLineRoot()->GetChildren().empty());
    EXPECT_EQ(Frame()->ActiveChildFrame(), nullptr);
}

// A save started from the file's node or from the project while a write fails (switched on and off
// here): one box says what failed, the project is not saved, and the editor and the project keep
// their marks of changes; once the cause is gone the same save goes through with the edits.
TEST_F(ProgramEditorInTheProgram, ANodeOrProjectSaveThatFailsIsToldOnceAndGoesThroughOnceTheCauseIsGone) {
    InsertedSource inserted;
    ZREditFrame* editor = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenInsertedSource(inserted, editor));
    ZRFile* source = inserted.source;
    ZRFileNodeMgr* fileNode = inserted.node;
    {
        ModalScript script;
        script.ExpectFile(platform::core::ModalKind::SaveFile, WorkFile("plant.qdb"));
        ASSERT_TRUE(App().OnFileSave());
    }
    auto storedInProject = [&] {
        DBStorage project;
        project.OpenDB(WorkFile("plant.qdb"));
        ZRStorage::Bytes bytes;
        project.ReadFile(source->GetPath(), bytes);
        return std::string(bytes.begin(), bytes.end());
    };

    const struct {
        const char* road;
        const char* cause;
        std::string place;
        int error;
        const char* message;
        std::function<bool()> save;
    } cases[] = {
        {"the file's node", "working copy failing", App().GetProjectStorage()->GetTmpName(), EIO,
         "Error saving the file ", [&] { return fileNode->DoSave(); }},
        {"the project", "working copy failing", App().GetProjectStorage()->GetTmpName(), EIO,
         "Error saving the file ", [&] { return App().OnFileSave(); }},
        {"the project", "disk full under the project", WorkFile("plant.qdb"), ENOSPC, "Unable to save ",
         [&] { return App().OnFileSave(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.road) + ", " + c.cause);
        editor->GetView()->setCursorPosition(0, 0);
        editor->GetView()->InsertAtCaret(std::string("/* ") + c.cause + " */\n");
        const std::string edited = editor->GetView()->Text();
        const std::string saved = storedInProject();
        platform::core::FileSystem::SetWriteFault(c.place, c.error);
        {
            ModalScript script;
            script.ExpectMessage(c.message, IDOK);
            EXPECT_FALSE(c.save());
        }
        platform::core::FileSystem::SetWriteFault({}, 0);
        // The project's mark is its working copy's: only edits that reached it set it.
        EXPECT_EQ(App().GetProjectStorage()->IsModified(), c.error == ENOSPC);
        EXPECT_EQ(storedInProject(), saved);
        EXPECT_EQ(editor->GetView()->Text(), edited);
        EXPECT_EQ(editor->GetDocument()->IsModified(), c.error == EIO);

        EXPECT_TRUE(c.save());
        EXPECT_FALSE(editor->GetDocument()->IsModified());
        EXPECT_EQ(std::string(source->GetContents().begin(), source->GetContents().end()), edited);
        ASSERT_TRUE(App().OnFileSave());
        EXPECT_EQ(storedInProject(), edited);
    }
}

// Yes to the save question, and the save fails: every road that would close the editor keeps it
// open with its edits, and stops there; No then lets it go.
TEST_F(ProgramEditorInTheProgram, AFailedSaveKeepsTheEditorAndItsEditsOnEveryRoad) {
    InsertedSource inserted;
    ZREditFrame* editor = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenInsertedSource(inserted, editor));
    ZRFile* source = inserted.source;
    ZRFileNodeMgr* fileNode = inserted.node;
    const ZRFile::Bytes stored = source->GetContents();
    editor->GetView()->setCursorPosition(0, 0);
    editor->GetView()->InsertAtCaret("/* kept */\n");
    const std::string path = platform::core::FileSystem::SystemName(editor->GetDocument()->GetPathName());
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);

    const struct {
        const char* road;
        std::function<bool()> close;
    } roads[] = {
        {"its Close command",
         [&] {
             editor->OnCommand(ID_FILE_CLOSE);
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             return fileNode->GetEditor() == nullptr;
         }},
        {"its close box", [&] { return editor->close(); }},
        {"Window > Close All",
         [&] {
             CloseAll();
             return fileNode->GetEditor() == nullptr;
         }},
        {"closing the project", [&] { return App().CloseDatabase(); }},
        {"leaving the program", [&] { return Frame()->close(); }},
        // It closes nothing, but the user keeps the session.
        {"the session manager's questions", [&] { return Frame()->CommitSession(); }},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        {
            ModalScript script;
            script.ExpectMessage("Save changes to", platform::core::IDYES);
            script.ExpectMessage("is read only. Unable to save.", IDOK);
            EXPECT_FALSE(r.close());
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(fileNode->GetEditor(), editor);
        EXPECT_TRUE(App().IsDatabaseOpen());
        EXPECT_TRUE(editor->GetDocument()->IsModified());
        EXPECT_EQ(editor->GetView()->text(0).toStdString(), "/* kept */\n");
        EXPECT_EQ(source->GetContents(), stored);
    }
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);

    // No drops the edits, and the window goes.
    {
        ModalScript script;
        script.ExpectMessage("Save changes to", platform::core::IDNO);
        ASSERT_NO_FATAL_FAILURE(CloseAll());
    }
    EXPECT_EQ(fileNode->GetEditor(), nullptr);
    EXPECT_EQ(source->GetContents(), stored);
}

// The session manager's questions, before a log-out or at a mere checkpoint: the editor stays open,
// saved after Yes, its edits kept after No; the Quit of the session's end then closes it without
// asking again, the edits answered No not saved.
TEST_F(ProgramEditorInTheProgram, TheSessionsQuestionsLeaveTheEditorOpenAndItsQuitAsksNoMore) {
    InsertedSource inserted;
    ZREditFrame* editor = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenInsertedSource(inserted, editor));
    ZRFile* source = inserted.source;
    const auto contents = [&] {
        return std::string(source->GetContents().begin(), source->GetContents().end());
    };
    for (int answer : {platform::core::IDYES, platform::core::IDNO}) {
        SCOPED_TRACE(answer);
        editor->GetView()->setCursorPosition(0, 0);
        editor->GetView()->InsertAtCaret(answer == platform::core::IDYES ? "/* saved */\n" : "/* kept */\n");
        const std::string edited = editor->GetView()->Text();
        const std::string before = contents();
        {
            ModalScript script;
            script.ExpectMessage("Save changes to Unsaved/Project/Source.c?", answer);
            script.ExpectMessage("Save changes to Unsaved?", platform::core::IDNO);
            ASSERT_TRUE(Frame()->CommitSession());
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(inserted.node->GetEditor(), editor);
        EXPECT_EQ(editor->GetView()->Text(), edited);
        EXPECT_EQ(editor->GetDocument()->IsModified(), answer == platform::core::IDNO);
        EXPECT_EQ(contents(), answer == platform::core::IDYES ? edited : before);
    }
    const std::string saved = contents();
    {
        ModalScript script;
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(qApp, &quit);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(inserted.node->GetEditor(), nullptr);
    EXPECT_FALSE(Frame()->isVisible());
    EXPECT_EQ(contents(), saved);
}

// A failed build's message in the Output window opens the source in the editor at its line.
TEST_F(ProgramEditorInTheProgram, ABuildMessageOpensTheSourceAtItsLine) {
    std::ofstream(Install() / "Versions.dat") << "Targeted Firmware:1.3.x";
    for (const char* dir : {"Lib_1_3_x", "Include_1_3_x"})
        std::filesystem::create_directories(Install() / dir);
    StandInInstall::AddTools(Install());
    ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
    const InsertedSource inserted = InsertSource();
    ZRProjectNodeMgr* projectNode = inserted.project;
    ZRFile* source = inserted.source;
    ASSERT_NE(source, nullptr);
    const std::string text = "int a;\nint b;\nSTANDIN_ERROR\n";
    source->GetContents().assign(text.begin(), text.end());
    source->SaveAll();
    projectNode->OnCommand(ID_BUILD);

    auto& output = *dynamic_cast<ZROutputView*>(App().GetOutputView());
    EXPECT_NE(output.GetText().find("Build failed."), std::string::npos) << output.GetText();
    ASSERT_TRUE(output.GoToSourceLine("Source.c:3: error: STANDIN_ERROR"));
    ZREditFrame* editor = FindProgramEditor(*source);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetController(), NodeUnder(projectNode->GetNode(), source));
    int line = -1, index = -1;
    editor->GetActiveEditView()->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 2);
    ModalScript script;
    script.ExpectMessage("Save changes", platform::core::IDNO);
    EXPECT_TRUE(App().CloseDatabase());
}

TEST_F(ProgramEditorInTheProgram, TheMotionBarFollowsTheEditorKeepsTheUsersHidingAndPastesIntoIt) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(true));
    ZRMotionCmdsDlgBar* bar = Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_GE(bar->GroupBox()->count(), 3);
    EXPECT_FALSE(Frame()->GetMotionBar()->IsBarShown());

    ZREditFrame* editor = OpenSource();
    ASSERT_NE(editor, nullptr);
    Idle();
    EXPECT_TRUE(Frame()->GetMotionBar()->IsBarShown());
    // The status bar's line pane shows the caret.
    editor->GetView()->setCursorPosition(6, 2);
    Frame()->UpdateCommandStates();
    EXPECT_TRUE(Frame()->GetLinePane()->isEnabled());
    EXPECT_EQ(Frame()->GetLinePane()->text().toStdString(), "Ln 7 Col 9");
    EXPECT_FALSE(ZRGlobalDataMgr::Instance()->GetHideMotionCmds());

    // Paste goes into the active editor at its caret.
    editor->GetView()->setCursorPosition(3, 0);
    bar->CommandList()->setCurrentRow(1);
    const std::string& pasted = bar->GetGroups()[0]->commands[1]->text;
    QTest::mouseClick(bar->PasteButton(), Qt::LeftButton);
    const std::string source(kSource);
    EXPECT_EQ(editor->GetView()->Text(),
              source.substr(0, source.find("int main")) + pasted + source.substr(source.find("int main")));
    editor->GetView()->setModified(false);

    // The user hides it: the choice is stored, and idle leaves it hidden.
    Frame()->OnMotionLibrary();
    EXPECT_FALSE(Frame()->GetMotionBar()->IsBarShown());
    EXPECT_TRUE(ZRGlobalDataMgr::Instance()->GetHideMotionCmds());
    Idle();
    EXPECT_FALSE(Frame()->GetMotionBar()->IsBarShown());
    Frame()->OnMotionLibrary();
    EXPECT_FALSE(ZRGlobalDataMgr::Instance()->GetHideMotionCmds());

    // Without an editor the program hides it, and that is not the user's choice.
    editor->Destroy();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Idle();
    EXPECT_FALSE(Frame()->GetMotionBar()->IsBarShown());
    EXPECT_FALSE(ZRGlobalDataMgr::Instance()->GetHideMotionCmds());
    Frame()->UpdateCommandStates();
    EXPECT_FALSE(Frame()->GetLinePane()->isEnabled());
}

TEST_F(ProgramEditorInTheProgram, ScreenshotOfTheEditorAndTheMotionBar) {
    const char* target = std::getenv("QUORVANCE_SCREENSHOT");
    if (!target || QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "set QUORVANCE_SCREENSHOT and run under an X server";
    ASSERT_NO_FATAL_FAILURE(StartFrame(true));
    QScreen* screen = QGuiApplication::primaryScreen();
    Frame()->setGeometry(screen->geometry());
    Frame()->show();
    ZREditFrame* editor = OpenSource();
    ASSERT_NE(editor, nullptr);
    editor->showMaximized();
    editor->GetView()->GoToLine(10);
    Bar()->GroupBox()->setCurrentIndex(1);
    Bar()->OnSelEndOkGroup();
    Idle();
    QTest::qWait(1500);
    EXPECT_TRUE(screen->grabWindow(0).save(QString::fromUtf8(target)));
}

} // namespace unit_ProgramEditorInTheProgramTest
