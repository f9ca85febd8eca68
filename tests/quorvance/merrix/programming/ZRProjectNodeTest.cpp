// The road of a program project in the running program: Insert Project on the open project, the
// project's node and its commands.
#include "../../shell/FrameFixture.h"

#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRClipboard.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRAttributeRow.h"
#include "kitbase/ui/ZRChoiceRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "platform/core/FileSystem.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Text.h"
#include "quorvance/merrix/MerrixArchiveFolder.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/merrix/programming/ZRFile.h"
#include "quorvance/merrix/programming/ZRProject.h"
#include "quorvance/merrix/programming/ZRProjectBuildHook.h"
#include "quorvance/merrix/programming/ZRProjectNodeMgr.h"
#include "quorvance/shell/ZRDriveNodeCommands.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace unit_ZRProjectNodeTest {

namespace {

using namespace platform::ui::ids;
using platform::core::IDCANCEL;
using platform::core::IDNO;
using platform::core::IDOK;
using Strings = std::vector<std::string>;

// ID_EDIT_CLEAR asks this without naming the project, while the question for a cut holds the
// project's name.
const char* const kDeleteQuestion =
    "Warning: This will permanently delete this project and all its contents. Continue?";

// The build hook is a plain function pointer and can capture nothing, so RecordBuild leaves the
// node it was called with here. Tests set it back to null before each ID_BUILD, or a node recorded
// earlier would pass for a new build.
ZRProjectNodeMgr* s_Built = nullptr;
void RecordBuild(ZRProjectNodeMgr& node) {
    s_Built = &node;
}

// A file's item below a project node, as the file nodes hang there.
class FileNode : public ZRNodeMgr {
public:
    using ZRNodeMgr::ZRNodeMgr;
    void Initialize() override {}
};

// Drag and drop is handled by tree items, so a dragged file needs an item of its own whose data
// leads to the ZRFile.
ZRTreeItem* FileItem(ZRWorkspaceView& view, ZRProjectNodeMgr& node, ZRObject* file) {
    ZRTreeItem* item = view.InsertItem(file->GetName().GetValue(), node.GetNode());
    view.SetItemData(item, new FileNode(item, file, &view));
    return item;
}

class ProjectNodeRoad : public FrameFixture {
protected:
    // The install directory is filled before the frame starts, as projects take their firmware
    // choices from it. Each version in Versions.dat needs a library directory with underscores for
    // the dots, 1.2.x giving Lib_1_2_x, otherwise loading the list reports the version in a
    // message box.
    void SetUp() override {
        FrameFixture::SetUp();
        std::ofstream(Install() / "Versions.dat") << "Targeted Firmware:1.2.x,1.3.x";
        for (const char* lib : {"Lib_1_2_x", "Lib_1_3_x"})
            std::filesystem::create_directories(Install() / lib);
        ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
        // Read only after the frame has started, since the program registers its build on the way
        // up.
        m_Build = GetProjectBuild();
    }
    // The build the program registered, put back after a test replaced it.
    ZRProjectBuildFn m_Build = nullptr;
    // The build hook and the clipboard are shared by the whole process and would carry over into
    // the next test. The database is closed while the frame still stands, and the question about
    // saving is answered with No so that the test's changes are dropped.
    void TearDown() override {
        SetProjectBuild(m_Build);
        ZRClipboard::Instance()->Clear();
        ModalScript script;
        script.ExpectMessage("Save changes", IDNO);
        EXPECT_TRUE(App().CloseDatabase());
        FrameFixture::TearDown();
    }

    // Looks at the direct children of the off-line root only, in their order there. A project in a
    // drive's archive is not listed.
    Strings ProjectNames() {
        Strings names;
        for (ZRObject* child : App().GetOffLineRoot()->GetChildren())
            if (child->GetClass() == merrix::kProjectType)
                names.push_back(child->GetName().GetValue());
        return names;
    }
    // The index counts every child of the off-line root, not only the projects, so it fits as long
    // as the projects were inserted first. The result is null if the child's node is of another
    // kind, which callers check before they use it.
    ZRProjectNodeMgr* ProjectNode(size_t index) {
        ZRObject* project = App().GetOffLineRoot()->GetChildren()[index];
        return dynamic_cast<ZRProjectNodeMgr*>(NodeUnder(App().GetOffLineItem(), project));
    }
    // Leaves out the settings file, the one child of class kFileType, so that tests compare just
    // what the user put into the project.
    static Strings FileNames(ZRProject& project) {
        Strings names;
        for (ZRObject* child : project.GetChildren())
            if (child->GetClass() != merrix::kFileType)
                names.push_back(child->GetName().GetValue());
        return names;
    }
};

} // namespace

// A name may have eight characters with its number. "Project" has seven and leaves room for one
// digit, up to Project9. The eleventh insert needs 10, so the base is cut to six characters and
// gives Projec10.
TEST_F(ProjectNodeRoad, InsertProjectAddsProjectsNamedUniquelyWithinEightCharacters) {
    ASSERT_TRUE(IsEnabled(ID_INSERT_PROJECT));
    for (int i = 0; i < 11; ++i)
        MenuAction(ID_INSERT_PROJECT)->trigger();
    EXPECT_EQ(ProjectNames(), (Strings{"Project", "Project1", "Project2", "Project3", "Project4", "Project5",
                                       "Project6", "Project7", "Project8", "Project9", "Projec10"}));
    auto* project = dynamic_cast<ZRProject*>(App().GetOffLineRoot()->GetChildren()[0]);
    ASSERT_NE(project, nullptr);
    // The newest firmware of the install directory and the current compiler.
    EXPECT_EQ(project->GetTargetFirmware()->GetAsString(), "1.3.x");
    // The compiler choices are 1.x at index 0 and 2.x at index 1, so a new project starts with the
    // last one.
    EXPECT_EQ(project->GetCompilerVersion()->GetAsString(), "2.x");
    ZRProjectNodeMgr* node = ProjectNode(0);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(App().GetWorkspaceView()->ItemText(node->GetNode()), "Project");
}

// The steps build on one another: the clipboard, the list of files and the project's name carry
// over from one block to the next, and the confirmed delete has to come last.
TEST_F(ProjectNodeRoad, TheProjectNodeAddsFilesAndOffersItsCommands) {
    MenuAction(ID_INSERT_PROJECT)->trigger();
    ZRProjectNodeMgr* node = ProjectNode(0);
    ASSERT_NE(node, nullptr);
    // Once the delete at the end is confirmed, the root no longer holds this project, so neither
    // the reference nor node is used after that.
    ZRProject& project = *node->GetProject();
    for (unsigned id : {ID_BUILD, ID_EDIT_COPY, ID_EDIT_CUT, ID_EDIT_CLEAR, ID_EDIT_PASTE, ID_EXPORT,
                        ID_IMPORT, ID_INSERT_HEADER_FILE, ID_INSERT_SOURCE_FILE, ID_PROPERTIES})
        EXPECT_TRUE(node->HasCommand(id)) << id;

    // Declared in the scope of the test, so that a menu handed over to it is still there while its
    // actions are read below.
    std::unique_ptr<QMenu> holder;
    QMenu* menu = node->CreateContextMenu(holder);
    ASSERT_NE(menu, nullptr);
    Strings items;
    // Separators are written as "-", so the comparison checks the grouping of the commands as well
    // as their order and their mnemonics.
    for (QAction* action : menu->actions())
        items.push_back(action->isSeparator() ? "-" : platform::ui::FromQString(action->text()));
    EXPECT_EQ(items, (Strings{"Cu&t", "&Copy", "&Paste", "&Delete", "-", "Insert &Source File",
                              "Insert &Header File", "-", "&Import", "&Export", "-", "&Build", "-",
                              "P&roperties..."}));

    // The number goes before the extension and the first file gets none, hence Source.c, Source1.c
    // and Source2.c. The header's name is still free and stays as it is.
    for (int i = 0; i < 3; ++i)
        node->OnCommand(ID_INSERT_SOURCE_FILE);
    node->OnCommand(ID_INSERT_HEADER_FILE);
    EXPECT_EQ(FileNames(project), (Strings{"Source.c", "Source1.c", "Source2.c", "Header.h"}));
    // A positive instance shows that the insert has already stored the file in the project
    // database, without a separate save.
    EXPECT_GT(project.GetSourceFiles().at(2)->GetInstance(), 0);
    EXPECT_EQ(node->FindFile("Header.h"), project.GetHeaderFiles().at(0));

    // Paste takes sources and headers only.
    const auto enabled = [&](unsigned id) {
        // A fresh state for each question, so that the answer for one command cannot leak into the
        // next.
        platform::ui::CommandState state;
        node->OnUpdateCommand(id, state);
        return state.enabled;
    };
    EXPECT_FALSE(enabled(ID_EDIT_PASTE));
    ASSERT_TRUE(node->Copy());
    EXPECT_FALSE(enabled(ID_EDIT_PASTE)); // a whole project
    auto source = std::make_unique<ZRFile>();
    // ZRFile stands for sources and headers alike. The class is what makes this one a source, and
    // so something a project can take.
    source->SetClass(merrix::kSourceFileType);
    source->Init();
    source->GetName().SetValue("Source.c");
    // Takes the place of the copied project on the clipboard, which is why paste changes from
    // disabled to enabled.
    ZRClipboard::Instance()->SetObject(std::move(source));
    EXPECT_TRUE(enabled(ID_EDIT_PASTE));

    // Build runs what the build registered, for a project of the open project.
    EXPECT_TRUE(enabled(ID_BUILD));
    // With no build registered there is nothing to run, and the command is greyed even though the
    // project lies in the right place.
    SetProjectBuild(nullptr);
    EXPECT_FALSE(enabled(ID_BUILD));
    SetProjectBuild(&RecordBuild);
    EXPECT_TRUE(enabled(ID_BUILD));
    s_Built = nullptr;
    node->OnCommand(ID_BUILD);
    EXPECT_EQ(s_Built, node);

    // The property view: the name edited, the three settings chosen.
    node->OnCommand(ID_PROPERTIES);
    ASSERT_NE(node->GetPropsView(), nullptr);
    // Compares the order of the rows as well as their kind. Rows that show no attribute are
    // skipped, and a row counts as a choice if it is a ZRChoiceRow.
    std::vector<std::pair<std::string, bool>> rows; // label, a choice
    for (const auto& row : node->GetPropsView()->m_pPropertiesGrid->GetRows())
        if (auto* shown = dynamic_cast<ZRAttributeRow*>(row.get()))
            rows.emplace_back(shown->GetAttribute()->GetName(),
                              dynamic_cast<ZRChoiceRow*>(row.get()) != nullptr);
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, bool>>{{"Name", false},
                                                               {"Powerup Mode", true},
                                                               {"Targeted Firmware", true},
                                                               {"Compiler Version", true}}));

    // Renamed in place; cut and delete ask first.
    std::string renamed = "Motion";
    EXPECT_TRUE(node->EditName(renamed));
    EXPECT_EQ(project.GetName().GetValue(), "Motion");
    // The path follows the name at once: Motion gives Motion.prj.
    EXPECT_EQ(project.GetPath(), "Motion.prj");
    {
        // Both questions are cancelled and the project must survive both. The cut's question
        // already holds the new name Motion, so it is put together when the command runs.
        ModalScript script;
        script.ExpectMessage(
            "Warning: Cutting project Motion will remove its files from your disk. Continue?", IDCANCEL);
        node->OnCommand(ID_EDIT_CUT);
        script.ExpectMessage(kDeleteQuestion, IDCANCEL);
        node->OnCommand(ID_EDIT_CLEAR);
    }
    EXPECT_EQ(ProjectNames().size(), 1u);
    {
        ModalScript script;
        script.ExpectMessage(kDeleteQuestion, IDOK);
        node->OnCommand(ID_EDIT_CLEAR);
    }
    EXPECT_TRUE(ProjectNames().empty());
}

// Build is offered wherever a project's node lies below the off-line root's item, however deep
// (below an off-line drive's archive), and nowhere else.
TEST_F(ProjectNodeRoad, BuildIsEnabledAnywhereBelowTheOffLineRootAndNowhereElse) {
    MenuAction(ID_INSERT_PROJECT)->trigger();
    ZRProjectNodeMgr* top = ProjectNode(0);
    ASSERT_NE(top, nullptr);
    MenuAction(ID_INSERT_MERRIX)->trigger();
    // The drive was inserted after the project, so it is the last child of the root.
    auto* drive = dynamic_cast<ZRPyrra*>(App().GetOffLineRoot()->GetChildren().back());
    ASSERT_NE(drive, nullptr);
    // Goes down two levels, from the off-line item to the drive's node and from that node's item
    // to the node of its archive.
    ZRNodeMgr* archive = NodeUnder(NodeUnder(App().GetOffLineItem(), drive)->GetNode(), drive->GetArchive());
    ASSERT_NE(archive, nullptr);
    ZRWorkspaceView& view = *App().GetWorkspaceView();
    SetProjectBuild(&RecordBuild);
    // A null parent means the node the program made itself. For the other cases the test hangs a
    // node of its own below the given item.
    const struct {
        const char* where;
        ZRTreeItem* parent;
        bool enabled;
    } cases[] = {
        {"in the open project", nullptr, true},
        {"in an off-line drive's archive", archive->GetNode(), true},
        {"below the on-line root", App().GetOnLineItem(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        ZRProjectNodeMgr* node = top;
        ZRTreeItem* item = nullptr;
        if (c.parent) {
            item = view.InsertItem("Project", c.parent);
            // The new node shows the same project as top, so the place in the tree is the only
            // thing that differs between the cases. The tree item keeps a plain pointer, hence the
            // release; the test deletes the node itself at the end of the pass.
            node = static_cast<ZRProjectNodeMgr*>(
                ZRProjectNodeMgr::Make(top->GetProject(), item, &view).release());
            view.SetItemData(item, node);
        }
        platform::ui::CommandState state;
        // The command counts as handled even where it is disabled: the return value stays true and
        // only the enabled flag changes.
        ASSERT_TRUE(node->OnUpdateCommand(ID_BUILD, state));
        EXPECT_EQ(state.enabled, c.enabled);
        s_Built = nullptr;
        // Sent even where the command is disabled. The node must then refuse by itself, leaving
        // s_Built null, and not rely on the menu being grey.
        node->OnCommand(ID_BUILD);
        EXPECT_EQ(s_Built, c.enabled ? node : nullptr);
        if (item) {
            // As the tree removes a node: the manager lets go of what it observes before its item goes.
            node->Cleanup();
            // The item lets go of its pointer before the node is deleted, so it never points to a
            // dead manager. The item itself goes last.
            view.SetItemData(item, nullptr);
            delete node;
            view.DeleteItem(item);
        }
    }
}

TEST_F(ProjectNodeRoad, AnExportedProjectImportsWithItsSettingsFilesAndOneSettingsFile) {
    MenuAction(ID_INSERT_PROJECT)->trigger();
    ZRProjectNodeMgr* node = ProjectNode(0);
    ASSERT_NE(node, nullptr);
    ZRProject& source = *node->GetProject();
    node->OnCommand(ID_INSERT_SOURCE_FILE);
    node->OnCommand(ID_INSERT_HEADER_FILE);
    source.GetSourceFiles().at(0)->GetContents() = {'i', 'n', 't', ' ', 'a', ';'};
    source.GetSourceFiles().at(0)->SaveAll();
    // Both values differ from those of a new project here, which starts with Idle and 1.3.x. Run
    // and 1.2.x in the import can therefore only come from the exported file.
    source.GetPowerupMode()->SetValue(1);
    source.GetTargetFirmware()->SetValue(0);
    const std::string path = WorkFile("project.uxf");
    node->Export(path.c_str());

    Shell().Root()->Import(path.c_str());
    // The original still holds its name, so the import is numbered like a newly inserted project.
    EXPECT_EQ(ProjectNames(), (Strings{"Project", "Project1"}));
    auto* imported = dynamic_cast<ZRProject*>(App().GetOffLineRoot()->GetChildren()[1]);
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->GetPowerupMode()->GetAsString(), "Run");
    EXPECT_EQ(imported->GetTargetFirmware()->GetAsString(), "1.2.x");
    EXPECT_EQ(FileNames(*imported), (Strings{"Source.c", "Header.h"}));
    // The source, the header and one settings file, which FileNames leaves out. A second settings
    // file brought in by the import would make it four.
    EXPECT_EQ(imported->GetChildren().size(), 3u);
    ZRFile* file = imported->GetSourceFiles().at(0);
    file->Refresh();
    EXPECT_EQ(file->GetContents(), (ZRStorage::Bytes{'i', 'n', 't', ' ', 'a', ';'}));
}

// The copy has the namesake's storage paths: replacing the namesake must not take the copy's stored
// sources along with it.
TEST_F(ProjectNodeRoad, AProjectPastedOverItsNamesakeKeepsItsStoredSources) {
    MenuAction(ID_INSERT_PROJECT)->trigger();
    ZRProjectNodeMgr* node = ProjectNode(0);
    ASSERT_NE(node, nullptr);
    node->OnCommand(ID_INSERT_SOURCE_FILE);
    ZRFile* source = node->GetProject()->GetSourceFiles().at(0);
    // The contents have to be saved as well as set, because the test is about what lies in storage
    // under the path both projects share.
    source->GetContents() = {'i', 'n', 't', ' ', 'a', ';'};
    source->SaveAll();
    node->OnCommand(ID_EDIT_COPY);
    {
        ModalScript script;
        script.ExpectMessage("Child Project already exists, Replace it?", IDOK);
        Shell().Root()->OnCommand(ID_EDIT_PASTE);
    }
    EXPECT_EQ(ProjectNames(), (Strings{"Project"}));
    // Fetched anew from the root, since node and source belong to the project that has just been
    // replaced.
    auto* pasted = dynamic_cast<ZRProject*>(App().GetOffLineRoot()->GetChildren()[0]);
    ASSERT_NE(pasted, nullptr);
    ZRFile* file = pasted->GetSourceFiles().at(0);
    // Emptied first, so that the comparison can only succeed with bytes that Refresh has read back
    // from storage.
    file->GetContents().clear();
    file->Refresh();
    EXPECT_EQ(file->GetContents(), (ZRStorage::Bytes{'i', 'n', 't', ' ', 'a', ';'}));
}

TEST_F(ProjectNodeRoad, ASourceDroppedOnAProjectIsCopiedAndNumberedInItsOwnProject) {
    MenuAction(ID_INSERT_PROJECT)->trigger();
    MenuAction(ID_INSERT_PROJECT)->trigger();
    ZRProjectNodeMgr* from = ProjectNode(0);
    ZRProjectNodeMgr* to = ProjectNode(1);
    ASSERT_TRUE(from && to);
    from->OnCommand(ID_INSERT_SOURCE_FILE);
    ZRWorkspaceView& view = *App().GetWorkspaceView();
    ZRTreeItem* source = FileItem(view, *from, from->GetProject()->GetSourceFiles().at(0));

    ZRTreeItem* dropItem = nullptr;
    bool copyPlain = false;
    bool copyWithCtrl = false;
    // CanDrop answers through its arguments: dropItem becomes the item that would take the drop,
    // and the two flags say whether a plain drop and one with Ctrl held would copy.
    to->CanDrop(source, dropItem, copyPlain, copyWithCtrl);
    EXPECT_EQ(dropItem, to->GetNode());
    EXPECT_TRUE(copyPlain && copyWithCtrl); // never a move
    // A whole project is no file of a project.
    to->CanDrop(from->GetNode(), dropItem, copyPlain, copyWithCtrl);
    // dropItem still held the node's item from the call before, so null shows that a refusal
    // clears it.
    EXPECT_EQ(dropItem, nullptr);

    // The target has no Source.c yet, so the copy keeps its name. Dropped on its own project the
    // same file meets itself and becomes Source1.c.
    to->DragCopy(source);
    from->DragCopy(source);
    EXPECT_EQ(FileNames(*to->GetProject()), (Strings{"Source.c"}));
    EXPECT_EQ(FileNames(*from->GetProject()), (Strings{"Source.c", "Source1.c"}));
}

TEST_F(ProjectNodeRoad, NewFileNamesKeepTheirExtensionAndFitTheLength) {
    MenuAction(ID_INSERT_PROJECT)->trigger();
    ZRProjectNodeMgr* node = ProjectNode(0);
    ASSERT_NE(node, nullptr);
    // The limit of eight counts the name without its extension. Header10 has exactly eight
    // characters and stays whole, while Longname is full already and loses its last letter to the
    // digit, giving Longnam1.c.
    const struct {
        const char* name;
        Strings taken;
        const char* unique;
    } cases[] = {
        {"Source.c", {}, "Source.c"},
        {"Source.c", {"Source.c", "Source1.c"}, "Source2.c"},
        {"Header.h",
         {"Header.h", "Header1.h", "Header2.h", "Header3.h", "Header4.h", "Header5.h", "Header6.h",
          "Header7.h", "Header8.h", "Header9.h"},
         "Header10.h"},
        {"Longname.c", {"Longname.c"}, "Longnam1.c"},
    };
    for (const auto& c : cases) {
        ZRProject& project = *node->GetProject();
        // Clears out the files of the case before, which would otherwise count as taken names.
        // RemoveChild hands the file back, and gone deletes it at the end of each pass.
        for (ZRFile* file : project.GetSourceFiles())
            std::unique_ptr<ZRObject> gone = project.RemoveChild(file);
        for (ZRFile* file : project.GetHeaderFiles())
            std::unique_ptr<ZRObject> gone = project.RemoveChild(file);
        const int32_t type =
            std::string(c.name).ends_with(".h") ? merrix::kHeaderFileType : merrix::kSourceFileType;
        for (const std::string& name : c.taken) {
            auto file = std::make_unique<ZRFile>();
            file->SetClass(type);
            file->Init();
            file->GetName().SetValue(name);
            project.AddChild(std::move(file), false);
        }
        std::string name = c.name;
        // The name is changed in place; it goes in as the wanted name and comes out as the free
        // one.
        node->MakeUnique(name, type, 8);
        EXPECT_EQ(name, c.unique) << c.name;
    }
}

// A cut or a delete of a program project that the project's working copy refuses is told in one
// box that says which change failed and why; the project and its files stay, and once the cause is
// gone the cut goes through.
TEST_F(ProjectNodeRoad, ACutOrDeleteTheWorkingCopyRefusesIsToldInOneBox) {
    MenuAction(ID_INSERT_PROJECT)->trigger();
    ZRProjectNodeMgr* node = ProjectNode(0);
    ASSERT_NE(node, nullptr);
    node->OnCommand(ID_INSERT_SOURCE_FILE);
    node->OnCommand(ID_INSERT_HEADER_FILE);
    ZRFile* source = node->GetProject()->GetSourceFiles().at(0);
    source->GetContents() = {'i', 'n', 't', ' ', 'a', ';'};
    source->SaveAll();
    const char* const cutQuestion =
        "Warning: Cutting project Project will remove its files from your disk. Continue?";
    // With reads refused too, the copy a cut makes first cannot read the files it would hold.
    const struct {
        unsigned command;
        const char* question;
        bool reads;
        const char* told;
    } changes[] = {
        {ID_EDIT_CUT, cutQuestion, false, "Project was not deleted: disk I/O error (Input/output error)"},
        {ID_EDIT_CLEAR, kDeleteQuestion, false,
         "Project was not deleted: disk I/O error (Input/output error)"},
        {ID_EDIT_CUT, cutQuestion, true, "Project was not cut: disk I/O error (Input/output error)"},
        {ID_EDIT_CLEAR, kDeleteQuestion, true,
         "Project was not deleted: disk I/O error (Input/output error)"},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(testing::Message() << c.command << (c.reads ? " reads refused" : ""));
        // The fault is set on the file of the working copy, and only after the project and its
        // files have been stored. EIO is where the text "Input/output error" comes from.
        platform::core::FileSystem::SetWriteFault(App().GetProjectStorage()->GetTmpName(), EIO, c.reads);
        std::vector<std::string> told;
        {
            ModalScript script;
            script.ExpectMessage(c.question, IDOK);
            // The handler keeps the text of the box that follows the question. Comparing the list
            // with a single entry then checks both that the box came and what it said.
            script.Expect(platform::core::ModalKind::MessageBox, "", [&](platform::core::ModalRequest& r) {
                told.push_back(r.text);
                return IDOK;
            });
            node->OnCommand(c.command);
            // Runs what the command has posted while the script can still answer, so a box raised
            // from a posted event would be caught here too.
            QCoreApplication::processEvents();
        }
        // Lifted before the next pass and before the last cut, which has to find a working copy
        // that accepts changes.
        platform::core::FileSystem::SetWriteFault({}, 0);
        EXPECT_EQ(told, (Strings{c.told}));
        EXPECT_EQ(ProjectNames(), (Strings{"Project"}));
        // Read through the same node in every pass, so a refused change has to leave the node in
        // the tree as well as the project and its files.
        EXPECT_EQ(FileNames(*node->GetProject()), (Strings{"Source.c", "Header.h"}));
    }
    {
        ModalScript script;
        script.ExpectMessage(cutQuestion, IDOK);
        node->OnCommand(ID_EDIT_CUT);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(ProjectNames().empty());
    EXPECT_NE(ZRClipboard::Instance()->GetObject(), nullptr);
}

} // namespace unit_ZRProjectNodeTest
