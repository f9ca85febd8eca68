// The nodes of a drive's archive in a workspace tree: what they show, what they take, and the
// warnings before a cut or delete takes files off the drive.
#include "kitbase/model/ZRClipboard.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/ui/Command.h"
#include "platform/ui/CommandIds.h"
#include "quorvance/merrix/MerrixArchiveFolder.h"
#include "quorvance/merrix/MerrixArchivesNodeMgr.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/programming/ZRFile.h"
#include "quorvance/merrix/programming/ZRProgram.h"
#include "quorvance/merrix/programming/ZRProject.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRMasterFactory.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"
#include "support/model/FakeStorage.h"
#include "support/model/TestDevice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace unit_MerrixArchivesNodeTest {

namespace {

using namespace merrix;
using namespace platform::ui::ids;
using platform::core::IDCANCEL;
using platform::core::IDOK;
using Bytes = ZRStorage::Bytes;

// Item text, image and children of a subtree.
struct Shown {
    std::string text;
    int image;
    std::vector<Shown> children;
    // The defaulted comparison goes down through the children, so one check covers text, image,
    // order and nesting of a whole subtree.
    bool operator==(const Shown&) const = default;
};

// A drive's archive on line on an in-memory file system, shown under its node.
class ArchiveTree {
public:
    ArchiveTree() {
        // The version list, its library directory and the install directory are all in place
        // before the archive is attached and its projects are listed.
        std::ofstream(install.Path() / "Versions.dat") << "Targeted Firmware:1.2.x";
        std::filesystem::create_directories(install.Path() / "Lib_1_2_x");
        ZRGlobalDataMgr::Instance()->SetInstallDir(install.Path().string());
        ZRObject::SetFactory(&factory);
        // Paths are the keys and directories exist only as parts of them, so a test can check that
        // something left the drive by looking for its key, or for an empty map.
        storage.files = {{"Archives.dir/P.prj/Main.c", {1}},
                         {"Archives.dir/P.prj/Main.h", {2}},
                         {"Archives.dir/P.prj/P.exe", {3}},
                         {"Archives.dir/P.prj/Settings.prj", {'I', 'd', 'l', 'e', 0}},
                         {"Archives.dir/Loose.c", {4}}};
        archive.Init();
        archive.SetClass(kProjectsFolderType);
        archive.GetName().SetValue("Archives");
        // Attaching lists the storage into the archive. It has to come before the code below,
        // which takes the first child as project P, and before the node is built over the archive.
        archive.Attach(&device, -1);
        // A built program listed into the project, as an older copy may have left one there.
        auto program = std::make_unique<ZRProgram>();
        program->Init();
        program->SetInstance(-1);
        // The program gets the device and the name of the stored P.exe, so that dropping the
        // object can also take that file off the storage.
        program->SetDevice(&device);
        program->GetName().SetValue("P.exe");
        archive.GetChildren()[0]->AddChild(std::move(program), false);
        ZRTreeItem* item = view.InsertItem("Archives");
        // This class never deletes the node. It is handed to the view as the item's data, and the
        // destructor leaves it to the view's own teardown.
        node = new MerrixArchivesNodeMgr(&archive, item, &view);
        view.SetItemData(item, node);
        // Once this has run, the tree below the node is filled and the built program is gone from
        // both the archive and the storage, so each test starts from that state and not from the
        // five files listed above.
        node->Initialize();
    }
    ~ArchiveTree() {
        // The view is taken down first, while the archive its nodes point to, the device and the
        // storage are all still alive.
        view.OnDestroy();
        // The clipboard is shared by the whole process, so an object left on it would outlive this
        // tree and show up in a later test.
        ZRClipboard::Instance()->Clear();
        // The registered factory is a member of this object and must not stay reachable after it
        // is gone.
        ZRObject::SetFactory(nullptr);
        ZRGlobalDataMgr::Instance()->SetInstallDir({});
    }

    // Recurses through all levels below the parent, keeping the view's order; an item without
    // children gives an empty list, which ends the recursion.
    std::vector<Shown> Below(ZRTreeItem* parent) {
        std::vector<Shown> shown;
        for (ZRTreeItem* item : view.Children(parent))
            shown.push_back({view.ItemText(item), view.ItemImage(item), Below(item)});
        return shown;
    }
    // Looks at direct children only and returns the first whose text matches, or null, so callers
    // check the result before using it.
    ZRNodeMgr* NodeOf(const std::string& text, ZRTreeItem* parent) {
        for (ZRTreeItem* item : view.Children(parent))
            if (view.ItemText(item) == text)
                return view.NodeOf(item);
        return nullptr;
    }
    // Asks the node whether it would offer the command, without running it.
    static bool Enabled(ZRNodeMgr& node, unsigned id) {
        platform::ui::CommandState state;
        node.OnUpdateCommand(id, state);
        return state.enabled;
    }

    TempDir install;
    ZRMasterFactory factory;
    // The order of these members matters: the device takes the address of the storage, so the
    // storage comes first, and the view comes after the archive so that it is destroyed before it.
    FakeStorage storage;
    TestDevice device{&storage, false};
    MerrixArchiveFolder archive;
    ZRWorkspaceView view;
    MerrixArchivesNodeMgr* node = nullptr;
};

} // namespace

TEST(MerrixArchivesNode, ShowsProjectsAndSourcesAndDropsBuiltPrograms) {
    ArchiveTree tree;
    EXPECT_EQ(
        tree.Below(tree.node->GetNode()),
        (std::vector<Shown>{{"P",
                             ZRImages::kProject,
                             {{"Main.c", ZRImages::kSourceFile, {}}, {"Main.h", ZRImages::kHeaderFile, {}}}},
                            {"Loose.c", ZRImages::kSourceFile, {}}}));
    // The program went from the drive as well as from the tree.
    EXPECT_EQ(tree.storage.files.count("Archives.dir/P.prj/P.exe"), 0u);
    // The settings stay a child of the project but get no item in the tree, which is why three
    // children go with the two items shown above.
    EXPECT_EQ(tree.archive.GetChildren()[0]->GetChildren().size(), 3u); // two files and the settings

    // The archive takes whole projects and single source or header files. A built program and a
    // file of the plain type are refused.
    for (auto [type, accepted] : {std::pair{kProjectType, true},
                                  {kSourceFileType, true},
                                  {kHeaderFileType, true},
                                  {kProgramType, false},
                                  {kFileType, false}}) {
        std::unique_ptr<ZRObject> held = tree.factory.CreateObject(type);
        ASSERT_NE(held, nullptr);
        held->Init();
        // The clipboard takes ownership and each pass replaces the object of the one before, so
        // the paste check always sees just the type under test.
        ZRClipboard::Instance()->SetObject(std::move(held));
        EXPECT_EQ(ArchiveTree::Enabled(*tree.node, ID_EDIT_PASTE), accepted) << type;
    }
}

TEST(MerrixArchivesNode, CutAndDeleteWarnThatTheDrivesFilesGo) {
    ArchiveTree tree;
    ZRNodeMgr* loose = tree.NodeOf("Loose.c", tree.node->GetNode());
    ASSERT_NE(loose, nullptr);
    {
        // Each command has to raise exactly the message scripted just before it, and the script
        // supplies the button pressed.
        ModalScript script;
        script.ExpectMessage("Warning: Cutting file Loose.c will remove its file from the drive. Continue?",
                             IDCANCEL);
        // The cut is cancelled, so Loose.c stays and the same node can be used for the delete that
        // follows.
        loose->OnCommand(ID_EDIT_CUT);
        script.ExpectMessage("Warning: This will permanently delete this file. Continue?", IDOK);
        // Confirmed this time, so the file's item goes from the tree and the node pointer is not
        // used again.
        loose->OnCommand(ID_EDIT_CLEAR);
    }
    EXPECT_EQ(tree.storage.files.count("Archives.dir/Loose.c"), 0u);
    // Only project P is left.
    EXPECT_EQ(tree.archive.GetChildren().size(), 1u);

    ZRNodeMgr* project = tree.NodeOf("P", tree.node->GetNode());
    ASSERT_NE(project, nullptr);
    {
        ModalScript script;
        script.ExpectMessage("Warning: Cutting project P will remove its files from the drive. Continue?",
                             IDCANCEL);
        // Cancelled as well; the project must still be there for the delete below.
        project->OnCommand(ID_EDIT_CUT);
        script.ExpectMessage(
            "Warning: This will permanently delete this project and all its contents. Continue?", IDOK);
        project->OnCommand(ID_EDIT_CLEAR);
    }
    EXPECT_TRUE(tree.archive.GetChildren().empty());
    // Deleting the project takes its settings file along with its sources. P.exe had already gone
    // when the tree was built.
    EXPECT_TRUE(tree.storage.files.empty());
    EXPECT_TRUE(tree.Below(tree.node->GetNode()).empty());
}

TEST(MerrixArchivesNode, AResetPassedDownTheTreeTakesEveryArchivedObjectOffTheDrive) {
    ArchiveTree tree;
    // Makes sure there is something to remove, since the empty checks at the end would otherwise
    // prove nothing.
    ASSERT_FALSE(tree.storage.files.empty());
    // No message is scripted, as the reset is expected to remove everything without asking. The
    // archive's own node and item survive it and are used on the next line.
    tree.node->Reset();
    EXPECT_TRUE(tree.view.Children(tree.node->GetNode()).empty());
    EXPECT_TRUE(tree.archive.GetChildren().empty());
    EXPECT_TRUE(tree.storage.files.empty());
}

} // namespace unit_MerrixArchivesNodeTest
