// The build in the running program: a project inserted, its sources written, Build on its node with
// the stand-in toolchain in the install directory, the outcome in the Output window, and a double
// click on a message that opens the source at its line.
#include "../../shell/FrameFixture.h"

#include "kitbase/model/ZRClipboard.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/DockBar.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/programming/ZRFile.h"
#include "quorvance/merrix/programming/ZRProgram.h"
#include "quorvance/merrix/programming/ZRProject.h"
#include "quorvance/merrix/programming/ZRProjectNodeMgr.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "quorvance/shell/ZROutputView.h"
#include "quorvance/shell/ZRProgramEditorHooks.h"
#include "support/toolchain/StandInInstall.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTextBlock>

#include <filesystem>
#include <fstream>
#include <string>

namespace unit_ProjectBuildRoadTest {

namespace {

using namespace platform::ui::ids;
using platform::core::IDNO;

struct Opened {
    ZRObject* file = nullptr;
    ZRNodeMgr* node = nullptr;
    int line = 0;
};
Opened s_Opened;

class BuildRoad : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        std::ofstream(Install() / "Versions.dat") << "Targeted Firmware:1.2.x,1.3.x";
        for (const char* dir : {"Lib_1_2_x", "Lib_1_3_x", "Include_1_3_x"})
            std::filesystem::create_directories(Install() / dir);
        StandInInstall::AddTools(Install());
        // The program's own registrations first, so the test's editor stays in place after them.
        ZRFamilyRegistry::Instance();
        m_Hooks = ZRGetProgramEditorHooks();
        ZRProgramEditorHooks hooks = m_Hooks;
        hooks.openSourceAt = [](ZRObject& file, ZRNodeMgr* node, int line) {
            s_Opened = {&file, node, line};
            return true;
        };
        ZRSetProgramEditorHooks(hooks);
        ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
    }
    void TearDown() override {
        ZRSetProgramEditorHooks(m_Hooks);
        ZRClipboard::Instance()->Clear();
        ModalScript script;
        script.ExpectMessage("Save changes", IDNO);
        EXPECT_TRUE(App().CloseDatabase());
        FrameFixture::TearDown();
    }

    static void SetText(ZRFile& file, const std::string& text) {
        file.GetContents().assign(text.begin(), text.end());
        file.SaveAll();
    }
    ZROutputView& Output() { return *dynamic_cast<ZROutputView*>(App().GetOutputView()); }
    static std::vector<ZRProgram*> Programs(ZRProject& project) {
        std::vector<ZRProgram*> found;
        for (ZRObject* child : project.GetChildren())
            if (auto* p = dynamic_cast<ZRProgram*>(child))
                found.push_back(p);
        return found;
    }
    // Double-clicks the Output window's line (counted from 0).
    void DoubleClickLine(int line) {
        QPlainTextEdit& view = Output();
        QTextCursor cursor(view.document()->findBlockByNumber(line));
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, view.cursorRect(cursor).center());
    }

    // Insert Project on the menu bar; the new project's node.
    ZRProjectNodeMgr* InsertProject() {
        MenuAction(ID_INSERT_PROJECT)->trigger();
        ZRObject* made = App().GetOffLineRoot()->GetChildren()[0];
        return dynamic_cast<ZRProjectNodeMgr*>(NodeUnder(App().GetOffLineItem(), made));
    }

    ZRProgramEditorHooks m_Hooks;
};

} // namespace

TEST_F(BuildRoad, BuildOnTheProjectNodeFillsTheOutputWindowAndAMessageOpensItsSourceLine) {
    ZRProjectNodeMgr* node = InsertProject();
    ASSERT_NE(node, nullptr);
    ZRProject* project = node->GetProject();
    node->OnCommand(ID_INSERT_SOURCE_FILE);
    node->OnCommand(ID_INSERT_SOURCE_FILE);
    ZRFile* second = project->GetSourceFiles().at(1);
    SetText(*project->GetSourceFiles().at(0), "int a;\n");
    SetText(*second, "int b;\n");
    ZRGlobalDataMgr::Instance()->m_CompileOptions = "-DNAME=\"two words\"";

    Output().AppendText("an older build\n");
    node->OnCommand(ID_BUILD);
    EXPECT_FALSE(App().GetOutputBar()->isHidden());
    EXPECT_EQ(Output().GetText(), "Compiling Source.c...\nCompiling Source1.c...\n"
                                  "Linking for target firmware version 1.3.x...\nlinked Project.exe\n"
                                  "Build completed successfully!\n");
    ASSERT_EQ(Programs(*project).size(), 1u);
    EXPECT_EQ(Programs(*project)[0]->GetName().GetValue(), "Project.exe");
    EXPECT_FALSE(Programs(*project)[0]->GetContents().empty());

    SetText(*second, "int b;\nSTANDIN_ERROR\n");
    node->OnCommand(ID_BUILD);
    EXPECT_EQ(Output().GetText(), "Compiling Source.c...\nCompiling Source1.c...\n"
                                  "Source1.c:2: error: STANDIN_ERROR\nBuild failed.\n");
    EXPECT_TRUE(Programs(*project).empty());

    s_Opened = {};
    DoubleClickLine(0);
    EXPECT_EQ(s_Opened.file, nullptr);
    DoubleClickLine(2);
    EXPECT_EQ(s_Opened.file, second);
    EXPECT_EQ(s_Opened.line, 2);
    // The editor is bound to the file's node where the project's node has made one.
    ZRTreeItem* item = node->FindChild(static_cast<ZRMvcModel*>(second));
    EXPECT_EQ(s_Opened.node, item ? App().GetWorkspaceView()->NodeOf(item) : nullptr);
}

// A source whose name is not ASCII: the tool names it in the system's text, the Output window shows
// the name as the project has it, and the message opens that source.
TEST_F(BuildRoad, AMessageNamingASourceInAnyLanguageShowsRightAndOpensIt) {
    ZRProjectNodeMgr* node = InsertProject();
    ASSERT_NE(node, nullptr);
    ZRProject* project = node->GetProject();
    node->OnCommand(ID_INSERT_SOURCE_FILE);
    ZRFile* source = project->GetSourceFiles().at(0);
    const std::string name = "m\xFD"
                             "f\xED"
                             "l\xE9.c";
    source->GetName().SetValue(name);
    SetText(*source, "int b;\nSTANDIN_ERROR\n");

    node->OnCommand(ID_BUILD);
    EXPECT_EQ(Output().GetText(),
              "Compiling " + name + "...\n" + name + ":2: error: STANDIN_ERROR\nBuild failed.\n");
    s_Opened = {};
    DoubleClickLine(1);
    EXPECT_EQ(s_Opened.file, source);
    EXPECT_EQ(s_Opened.line, 2);
}

// Not a check: a picture of the Output window after a failed build for docs/screenshots
// (tools/screenshots).
TEST_F(BuildRoad, ScreenshotOfTheOutputAfterAFailedBuild) {
    const char* target = std::getenv("QUORVANCE_SCREENSHOT");
    if (!target || QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "set QUORVANCE_SCREENSHOT and run under an X server";
    Frame()->setGeometry(QGuiApplication::primaryScreen()->geometry());
    ZRProjectNodeMgr* node = InsertProject();
    ASSERT_NE(node, nullptr);
    ZRProject* project = node->GetProject();
    node->OnCommand(ID_INSERT_SOURCE_FILE);
    node->OnCommand(ID_INSERT_SOURCE_FILE);
    node->OnCommand(ID_INSERT_HEADER_FILE);
    SetText(*project->GetSourceFiles().at(0), "#include \"Header.h\"\nint main(void) { return 0; }\n");
    SetText(*project->GetSourceFiles().at(1), "int speed;\nint limit;\nlimit = speed * STANDIN_ERROR;\n");
    App().GetWorkspaceView()->Expand(node->GetNode(), platform::ui::TreeExpand::Expand);
    node->OnCommand(ID_BUILD);
    QTest::qWait(1500);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromUtf8(target)));
}

} // namespace unit_ProjectBuildRoadTest
