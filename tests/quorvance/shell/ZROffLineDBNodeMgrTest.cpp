/*
 * Exercises the tree node of the off-line project root: where new children are placed, what may be
 * pasted or dropped, how drives and projects are inserted, and how files are imported. The first
 * tests use RootTree, which joins an in-memory storage, a test factory, a root folder and a
 * workspace view without the main window. The last two start the whole frame, because they save,
 * open and close real project files. Objects are added to the root, and the tests then read the
 * labels or children that result.
 */
#include "FrameFixture.h"

#include "kitbase/model/ZRClipboard.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/ui/Command.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Dialog.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/QuorvanceTypeIds.h"
#include "quorvance/shell/ZRNoxelFolder.h"
#include "support/model/FakeStorage.h"
#include "support/model/TestDevice.h"
#include "support/model/TestObjects.h"

#include <filesystem>

namespace unit_ZROffLineDBNodeMgrTest {

using namespace platform::ui::ids;

using platform::core::IDNO;
using platform::core::IDOK;
using platform::core::ModalKind;

namespace {

constexpr int32_t kTarvik = -177, kIndexing = -178, kMerrix = 16, kFenwa = -151, kZelna = -136,
                  kProject = -199;

class PlainNode : public ZRNodeMgr {
public:
    using ZRNodeMgr::ZRNodeMgr;
    // Does nothing on purpose, so a child's node needs no set-up and the tests see the root node's
    // work alone.
    void Initialize() override {}
};

// The root's node as it will be once the families bring their node classes.
class FamilyRootNode : public ZROffLineDBNodeMgr {
public:
    using ZROffLineDBNodeMgr::ZROffLineDBNodeMgr;

protected:
    // Gives every child the same simple node, whatever its type, so placement in the tree cannot
    // depend on a family's own node class.
    ZRNodeMgr* CreateChildNode(ZRObject* child, ZRTreeItem* item) override {
        return new PlainNode(item, child, GetTree());
    }
};

// A project root on an in-memory storage, shown in a workspace tree.
class RootTree {
public:
    // Registers a plain test object for each known type, each lambda keeping its own copy of the
    // type id. The root gets its class and name before the node is made, and the node is stored as
    // the item's data before it is initialised.
    RootTree() {
        for (int32_t type : {kTarvik, kIndexing, kMerrix, kFenwa, kZelna, kProject})
            factory.Register(type, [type] { return std::make_unique<TestObject>(type); });
        root.Init();
        root.SetClass(kOffLineRootType);
        root.GetName().SetValue("plant.qdb");
        root.Create(&device);
        ZRTreeItem* item = view.InsertItem("Off-line: plant.qdb");
        node = new FamilyRootNode(item, &root, &view);
        view.SetItemData(item, node);
        node->Initialize();
    }
    // Tears the tree down while the root, device and storage are still alive, since members are
    // destroyed only after this body has run.
    ~RootTree() { view.OnDestroy(); }

    // The plain pointer is taken before the child is moved into the root. The root owns the object
    // from then on, so the result must not be deleted or used after the tree has gone.
    TestObject* Add(int32_t type, const std::string& name) {
        auto child = std::make_unique<TestObject>(type);
        child->Init();
        child->GetName().SetValue(name);
        TestObject* added = child.get();
        root.AddChild(std::move(child), true);
        return added;
    }
    std::vector<std::string> Labels() {
        std::vector<std::string> labels;
        for (ZRTreeItem* item : view.Children(node->GetNode()))
            labels.push_back(view.ItemText(item));
        return labels;
    }

    // The order of these members matters: the device points to the storage and the installed scope
    // to the factory, so each is declared after what it uses and destroyed before it.
    FakeStorage storage;
    TestDevice device{&storage, true};
    TestFactory factory;
    ScopedFactory installed{&factory};
    ZRNoxelFolder root;
    ZRWorkspaceView view;
    FamilyRootNode* node = nullptr;
};

// Step by step the labels run P; F P; T F P; T M F P; T M Z F P; T M F2 Z F P; T I M F2 Z F P.
// Type 100 gets no label, and the selection stays on I, the last child that was shown.
TEST(ZROffLineDBNodeMgr, ChildrenTakeTheirFamilysPlace) {
    RootTree tree;
    tree.Add(kProject, "P");
    tree.Add(kFenwa, "F");
    tree.Add(kTarvik, "T");
    tree.Add(kMerrix, "M");
    // Zelna goes after the Merrix drives, ahead of Fenwa; a new Fenwa drive ahead of the Zelna ones.
    tree.Add(kZelna, "Z");
    tree.Add(kFenwa, "F2");
    tree.Add(kIndexing, "I");
    tree.Add(100, "unknown kind");
    EXPECT_EQ(tree.Labels(), (std::vector<std::string>{"T", "I", "M", "F2", "Z", "F", "P"}));
    EXPECT_EQ(tree.view.ItemText(tree.view.SelectedItem()), "I");
    EXPECT_EQ(tree.view.ItemImage(tree.view.SelectedItem()), 31);
}

TEST(ZROffLineDBNodeMgr, LabelFollowsTheProjectName) {
    RootTree tree;
    tree.root.GetName().SetValue("line 2.qdb");
    EXPECT_EQ(tree.view.ItemText(tree.node->GetNode()), "Off-line: line 2.qdb");
}

TEST(ZROffLineDBNodeMgr, DropsAndPastesTakeDrivesAndProjectsButNoSercosDrive) {
    RootTree tree;
    TestObject* sercos = tree.Add(kTarvik, "S");
    // The product type, parameter 0, with the SERCOS bit.
    sercos->Long(0).Define(0x0000FFFF);
    ASSERT_TRUE(sercos->Long(0).SetInternalAsString("32"));
    TestObject* plain = tree.Add(kTarvik, "T");
    TestObject* merrix = tree.Add(kMerrix, "M");
    TestObject* project = tree.Add(kProject, "P");

    // An object of no drive or project type, which must be refused just as the SERCOS drive is.
    auto other = std::make_unique<TestObject>();
    other->Init();
    ZRClipboard* clipboard = ZRClipboard::Instance();
    for (auto [object, accepted] : std::vector<std::pair<ZRObject*, bool>>{
             {sercos, false}, {plain, true}, {merrix, true}, {project, true}, {other.get(), false}}) {
        platform::ui::CommandState state;
        // Lent to the clipboard and taken back: the tree keeps owning it.
        clipboard->SetObject(std::unique_ptr<ZRObject>(object));
        // The node handles the command in either case; only the enabled flag tells whether the
        // object may be pasted.
        ASSERT_TRUE(tree.node->OnUpdateCommand(ID_EDIT_PASTE, state));
        EXPECT_EQ(state.enabled, accepted) << object->GetName().GetValue();
        (void)clipboard->TakeObject().release();

        ZRTreeItem* item = tree.view.InsertItem("dragged");
        PlainNode dragged(item, object, &tree.view);
        tree.view.SetItemData(item, &dragged);
        ZRTreeItem* dropItem = nullptr;
        // Both flags start opposite to the values expected on acceptance, so a CanDrop that left
        // them alone would fail the checks below.
        bool copyPlain = false, copyWithCtrl = true;
        tree.node->CanDrop(item, dropItem, copyPlain, copyWithCtrl);
        EXPECT_EQ(dropItem, accepted ? tree.node->GetNode() : nullptr);
        if (accepted) {
            EXPECT_TRUE(copyPlain);
            EXPECT_FALSE(copyWithCtrl);
        }
        // The dragged node lives on the stack, so the item gives up its pointer before it is
        // deleted.
        tree.view.SetItemData(item, nullptr);
        tree.view.DeleteItem(item);
    }
    // The clipboard is shared by the whole program, so it is removed here and later tests start
    // with a fresh one.
    ZRClipboard::DestroyInstance();
}

TEST(ZROffLineDBNodeMgr, NewDrivesGetUniqueNames) {
    RootTree tree;
    tree.node->NewFenwaDrive();
    tree.node->NewFenwaDrive();
    tree.node->NewProject();
    EXPECT_EQ(tree.Labels(), (std::vector<std::string>{"Drive", "Drive1", "Project"}));

    // A family the factory does not know adds nothing.
    tree.factory.Forget(kZelna);
    tree.node->NewZelnaDrive();
    {
        // The Tarvik insert asks for the drive's model first: cancelled, it adds nothing.
        ModalScript script;
        script.Expect(ModalKind::Dialog, "Select New Drive",
                      platform::ui::PressDialogButton(platform::core::IDCANCEL));
        tree.node->NewTarvikDrive();
    }
    // Two drives and one project remain: neither the forgotten type nor the cancelled dialog added
    // a child.
    EXPECT_EQ(tree.root.GetChildren().size(), 3u);
}

class ZROffLineRootTest : public FrameFixture {};

TEST_F(ZROffLineRootTest, ShowsTheStoredProjectName) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
    ZRWorkspaceView* view = App().GetWorkspaceView();
    EXPECT_EQ(view->ItemText(App().GetOffLineItem()), "Off-line: Unsaved");
    const std::string path = WorkFile("plant.qdb");
    {
        ModalScript script;
        script.ExpectFile(ModalKind::SaveFile, path, IDOK);
        ASSERT_TRUE(App().SaveAsDatabase());
    }
    // The label takes the file name alone, although the project was saved under a full path.
    EXPECT_EQ(view->ItemText(App().GetOffLineItem()), "Off-line: plant.qdb");
    ASSERT_TRUE(App().CloseDatabase());

    ASSERT_TRUE(App().OpenProjectFile(path));
    ASSERT_NE(Shell().Root(), nullptr);
    EXPECT_EQ(view->ItemText(App().GetOffLineItem()), "Off-line: plant.qdb");
    EXPECT_EQ(App().GetOffLineRoot()->GetClass(), kOffLineRootType);
    // The root's own commands reach it from its context menu's road.
    EXPECT_TRUE(Shell().Root()->HasCommand(ID_IMPORT));
}

TEST_F(ZROffLineRootTest, ImportsExchangeFilesAndTheProjectTemplate) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
    ZROffLineDBNodeMgr* root = Shell().Root();
    ASSERT_NE(root, nullptr);
    // A Merrix drive stands in by a test object of its type; its extension in capitals.
    TestFactory factory;
    factory.Register(kMerrix, [] { return std::make_unique<TestObject>(kMerrix); });
    ScopedFactory installed(&factory);
    const std::string exchange = WorkFile("drive.UXF");
    {
        // The exported drive has its own storage and device, all gone at the end of this block, so
        // the import below can take the drive only from the file.
        FakeStorage storage;
        TestDevice device(&storage);
        TestObject drive(kMerrix);
        drive.Init();
        drive.GetName().SetValue("M1");
        drive.Create(&device);
        PlainNode node(nullptr, &drive, nullptr);
        node.Export(exchange.c_str());
    }
    // A reference to the root's live list, so every later size check sees the current children.
    const ZRObject::Children& children = App().GetOffLineRoot()->GetChildren();
    {
        ModalScript script;
        script.ExpectFile(ModalKind::OpenFile, exchange, IDOK);
        root->OnImport();
    }
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0]->GetName().GetValue(), "M1");

    // Insert Project takes the install directory's template when there is one.
    std::filesystem::copy_file(exchange, Install() / "New Project.uxf");
    root->NewProject();
    ASSERT_EQ(children.size(), 2u);
    // The template is a copy of the exported drive. Finding a Merrix object here, not a project,
    // proves that the child came from the file.
    EXPECT_EQ(children[1]->GetClass(), kMerrix);

    // Cancel in the file dialog imports nothing.
    {
        ModalScript script;
        script.ExpectFile(ModalKind::OpenFile, "", platform::core::IDCANCEL);
        root->OnImport();
    }
    EXPECT_EQ(children.size(), 2u);
    ModalScript script;
    // The imports changed the project, so closing asks whether to save; the answer No lets the
    // close go through.
    script.ExpectMessage("Save changes", IDNO);
    EXPECT_TRUE(App().CloseDatabase());
}

} // namespace

} // namespace unit_ZROffLineDBNodeMgrTest
