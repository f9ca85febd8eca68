// The node of a project's source or header file: it is what the registry makes for those types,
// opens the program editor bound to itself (at a line, for the build's messages), asks about unsaved
// edits before its windows close, adds the file's extension to a new name and runs the project's
// build.
#include "quorvance/merrix/programming/ZRFileNodeMgr.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRStringEntry.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/ui/CommandIds.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/programming/ZREditDoc.h"
#include "quorvance/merrix/programming/ZREditFrame.h"
#include "quorvance/merrix/programming/ZREditView.h"
#include "quorvance/merrix/programming/ZRFile.h"
#include "quorvance/merrix/programming/ZRFolder.h"
#include "quorvance/merrix/programming/ZRProgramEditor.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "support/ModalScript.h"
#include "support/model/ProjectDb.h"
#include "support/ui/ShownMainWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

#include <string>

namespace unit_ZRFileNodeMgrTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDNO;
using platform::core::IDOK;
using platform::core::ModalKind;

// The project's node as far as its files need it: it counts the builds it is asked for.
class ProjectNode : public ZRNodeMgr {
public:
    using ZRNodeMgr::ZRNodeMgr;
    // The empty body replaces the base's initialization; the fixture calls Initialize only on the
    // file nodes.
    void Initialize() override {}
    // Raised by one for each ID_BUILD that reaches this node, so a test can tell how many build
    // requests arrived.
    int builds = 0;

protected:
    // Handles ID_BUILD itself and chains to TailCommands() for the rest. The handler receives the
    // node as an argument, so the one table holds no node's state.
    const platform::ui::CommandTable* Commands() const override {
        using Row = platform::ui::CommandRow<ProjectNode>;
        // Static because the caller gets a pointer to it, which must stay valid after the return.
        static const platform::ui::CommandTable table{
            {Row(ID_BUILD, [](ProjectNode& node) { ++node.builds; })}, &TailCommands()};
        return &table;
    }
};

// Sets up a project with one source and one header file, plus the tree items and nodes for them.
// Index 0 is the source file and index 1 the header, in both files and nodes.
class FileNode : public ::testing::Test {
protected:
    FileNode() {
        project = std::make_unique<ZRFolder>();
        project->SetClass(merrix::kProjectType);
        project->SetExtension("prj");
        project->Init();
        project->GetName().SetValue("PROJ1");
        project->Create(&db.device);
        // The first pair spells out its type so that the plain braces of the second can convert to
        // it.
        for (auto [type, name] :
             {std::pair{merrix::kSourceFileType, "MAIN.c"}, {merrix::kHeaderFileType, "DEFS.h"}}) {
            auto file = std::make_unique<ZRFile>();
            file->SetClass(type);
            file->Init();
            file->GetName().SetValue(name);
            file->GetContents() = {'a', '\n', 'b', '\n', 'c', '\n'};
            // The plain pointer is taken before the move below hands the file to the project.
            files.push_back(file.get());
            project->AddChild(std::move(file), false);
        }
        auto* projectItem = tree.InsertItem("PROJ1");
        projectNode = new ProjectNode(projectItem, project.get(), &tree);
        tree.SetItemData(projectItem, projectNode);
        for (ZRFile* file : files) {
            auto* item = tree.InsertItem(file->GetName().GetValue(), projectItem);
            // The maker is looked up by the file's class instead of constructing the node
            // directly, so the registration is tested too. A class without a maker gives a null
            // node.
            ZRNodeMaker make = ZRFamilyRegistry::Instance().FindNode(file->GetClass());
            ZRNodeMgr* node = make ? make(file, item, &tree).release() : nullptr;
            tree.SetItemData(item, node);
            if (node)
                node->Initialize();
            // Pushed even when null, so the indexes of nodes stay in step with files. A node of
            // another type also ends up null here.
            nodes.push_back(dynamic_cast<ZRFileNodeMgr*>(node));
        }
    }
    // Editors go first, while the nodes and files they are bound to still exist, then the tree.
    // Pending deferred deletions are delivered last, still before any member is destroyed.
    ~FileNode() override {
        for (ZRFile* file : files)
            if (ZREditFrame* editor = FindProgramEditor(*file))
                editor->Destroy();
        tree.OnDestroy();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Members are destroyed in reverse order, so the database and the main window outlive the
    // project and the tree.
    ProjectDb db;
    ShownMainWindow main;
    std::unique_ptr<ZRFolder> project;
    // Not owning: the project holds the files.
    std::vector<ZRFile*> files;
    ZRWorkspaceView tree;
    ProjectNode* projectNode = nullptr;
    std::vector<ZRFileNodeMgr*> nodes;
};

} // namespace

TEST_F(FileNode, EditOpensTheEditorBoundToTheNodeAndALineOpensItThere) {
    ASSERT_NE(nodes[0], nullptr);
    ASSERT_NE(nodes[1], nullptr);
    EXPECT_FALSE(nodes[0]->IsWindowOpen());
    ASSERT_TRUE(nodes[0]->OnCommand(ID_EDIT_FILE));
    ZREditFrame* editor = nodes[0]->GetEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetController(), nodes[0]);
    EXPECT_EQ(editor->windowTitle().toStdString(), "PROJ1/MAIN.c");
    EXPECT_EQ(editor->GetHelpTopic(), merrix::kHelpTopicSourceEditor);

    // No edit command precedes this for the header, so GoToLine has to open the editor itself.
    nodes[1]->GoToLine(3);
    ZREditFrame* header = nodes[1]->GetEditor();
    ASSERT_NE(header, nullptr);
    int line = -1, index = -1;
    header->GetView()->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(header->GetHelpTopic(), merrix::kHelpTopicHeaderEditor);

    // A renamed file's editor shows the new name.
    files[0]->GetName().SetValue("START.c");
    EXPECT_EQ(editor->windowTitle().toStdString(), "PROJ1/START.c");
}

TEST_F(FileNode, ClosingItsWindowsAsksAboutUnsavedEditsUnlessADeleteIsUnderWay) {
    nodes[0]->OnEdit();
    ZREditFrame* editor = nodes[0]->GetEditor();
    ASSERT_NE(editor, nullptr);
    // The insertion makes the document modified, which is what leads to the question on closing.
    editor->GetView()->InsertAtCaret("x");
    {
        ModalScript script;
        script.ExpectMessage("Save changes to PROJ1/MAIN.c?", IDCANCEL);
        // Cancel makes CloseWindows return false, and the editor stays open with its edit.
        EXPECT_FALSE(nodes[0]->CloseWindows());
    }
    EXPECT_TRUE(nodes[0]->IsWindowOpen());
    {
        ModalScript script;
        script.ExpectMessage("Save changes to PROJ1/MAIN.c?", IDNO);
        EXPECT_TRUE(nodes[0]->CloseWindows());
    }
    // No event loop runs here, so the test delivers deferred deletions itself before it looks for
    // the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(nodes[0]->IsWindowOpen());

    // The project's save takes the editor's text along.
    nodes[0]->OnEdit();
    nodes[0]->GetEditor()->GetView()->InsertAtCaret("z");
    EXPECT_TRUE(nodes[0]->DoSave());
    // The z stands first because the reopened editor's caret is at the start. There is no x, since
    // answering No dropped that edit.
    EXPECT_EQ(files[0]->GetContents(), (std::vector<uint8_t>{'z', 'a', '\n', 'b', '\n', 'c', '\n'}));
    EXPECT_FALSE(nodes[0]->GetEditor()->GetDocument()->IsModified());

    nodes[0]->GetEditor()->GetView()->InsertAtCaret("y");
    // The flag is static and so shared by all nodes; it is set back below so that later tests are
    // asked again.
    ZRFileNodeMgr::s_AskToSave = false;
    EXPECT_TRUE(nodes[0]->CloseWindows()); // no question
    ZRFileNodeMgr::s_AskToSave = true;
}

TEST_F(FileNode, ANewNameGetsItsFilesExtension) {
    // A bare name gains the extension of its node's file type, so main becomes main.c. A name that
    // already has it is kept, and go.C shows that case is ignored and preserved.
    const struct {
        size_t node;
        std::string typed;
        std::string name;
    } cases[] = {
        {0, "main", "main.c"}, {0, "start.c", "start.c"}, {0, "go.C", "go.C"},
        {1, "defs", "defs.h"}, {1, "io.h", "io.h"},
    };
    for (const auto& c : cases) {
        std::string name = c.typed;
        EXPECT_TRUE(nodes[c.node]->EditName(name)) << c.typed;
        EXPECT_EQ(files[c.node]->GetName().GetValue(), c.name);
    }
}

TEST_F(FileNode, PropertiesRenamesThroughTheNameDialogAndRefusesASiblingsName) {
    // A second source file beside MAIN.c.
    auto other = std::make_unique<ZRFile>();
    other->SetClass(merrix::kSourceFileType);
    other->Init();
    other->GetName().SetValue("OTHER.c");
    ZRFile* otherFile = other.get();
    project->AddChild(std::move(other), false);
    ZRTreeItem* otherItem = tree.InsertItem("OTHER.c", projectNode->GetNode());
    // Built directly and left out of nodes and files; the fixture's destructor therefore looks for
    // no editor of it, and this test opens none.
    auto* otherNode = new ZRFileNodeMgr(otherFile, otherItem, &tree);
    tree.SetItemData(otherItem, otherNode);
    otherNode->Initialize();

    platform::ui::CommandState state;
    ASSERT_TRUE(nodes[0]->OnUpdateCommand(ID_PROPERTIES, state));
    EXPECT_TRUE(state.enabled);
    std::vector<std::string> shown;
    // Types the text into the dialog of the title and presses the button.
    auto type = [&shown](const std::string& text, int button) {
        // text and button are copied because they are parameters of the outer lambda and gone when
        // the script runs this one; shown outlives the script and is captured by reference.
        return [&shown, text, button](platform::core::ModalRequest& request) {
            auto* entry = static_cast<ZRStringEntry*>(request.dialog);
            // Records what the dialog offers before overwriting it with the typed text.
            shown.push_back(entry->m_strValue);
            entry->m_strValue = text;
            return button;
        };
    };
    {
        ModalScript script;
        // OTHER is completed to OTHER.c, which the sibling already has, so the message appears and
        // the dialog opens again. The second entry, start, becomes start.c and is accepted.
        script.Expect(ModalKind::Dialog, "Source File Properties", type("OTHER", IDOK))
            .ExpectMessage("File OTHER.c already exists. Please enter a different name.", IDOK)
            .Expect(ModalKind::Dialog, "Source File Properties", type("start", IDOK));
        nodes[0]->OnCommand(ID_PROPERTIES);
    }
    // The reopened dialog offers the refused name with its extension added, not the file's current
    // name.
    EXPECT_EQ(shown, (std::vector<std::string>{"MAIN.c", "OTHER.c"}));
    EXPECT_EQ(files[0]->GetName().GetValue(), "start.c");
    EXPECT_EQ(tree.ItemText(nodes[0]->GetNode()), "start.c");
    {
        ModalScript script;
        // Two commands, two dialogs: the first is cancelled, the second accepted, and io becomes
        // io.h.
        script.Expect(ModalKind::Dialog, "Header File Properties", type("io", IDCANCEL))
            .Expect(ModalKind::Dialog, "Header File Properties", type("io", IDOK));
        nodes[1]->OnCommand(ID_PROPERTIES);
        nodes[1]->OnCommand(ID_PROPERTIES);
    }
    EXPECT_EQ(files[1]->GetName().GetValue(), "io.h");
}

// The file node passes the build on to the project's node, whose counter shows that both routes
// arrive there.
TEST_F(FileNode, BuildRunsTheProjectsBuildFromTheNodeAndFromItsEditor) {
    platform::ui::CommandState state;
    ASSERT_TRUE(nodes[0]->OnUpdateCommand(ID_BUILD, state));
    EXPECT_TRUE(state.enabled);
    EXPECT_TRUE(nodes[0]->OnCommand(ID_BUILD));
    nodes[0]->OnEdit();
    ZREditView* view = nodes[0]->GetEditor()->GetView();
    EXPECT_TRUE(view->CanBuild());
    EXPECT_TRUE(view->OnCommand(ID_BUILD));
    // One build from the node's command and one from the editor view's.
    EXPECT_EQ(projectNode->builds, 2);
}

} // namespace unit_ZRFileNodeMgrTest
