// The cam node and the cam file nodes of an on-line drive over a pseudo-terminal: ".cam" and CSV
// imports into the drive's cam directory, new tables, loading a table into the drive's cam memory
// (refused while the cam or the axis is enabled), the editor's opening and its save question, export
// to the disk, copy and rename.
#include "../PyrraStorageFixture.h"

#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRClipboard.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRStringEntry.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/FileSystem.h"
#include "platform/ui/Command.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Dialog.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixFamily.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRCamMerrix.h"
#include "quorvance/merrix/ZRCamNodeMgrMerrix.h"
#include "quorvance/merrix/ZRCamTable.h"
#include "quorvance/merrix/ZRMotion.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/merrix/ZRPyrraDevice.h"
#include "quorvance/merrix/programming/ZRCamEditorHook.h"
#include "quorvance/merrix/programming/ZRCamFile.h"
#include "quorvance/merrix/programming/ZRCamFileNodeMgr.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRMasterFactory.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

namespace unit_CamNodesSimulatedTest {

namespace {

using namespace pyrratest;
using namespace merrix;
using platform::core::IDCANCEL;
using platform::core::IDNO;
using platform::core::IDOK;
using platform::core::IDYES;
using platform::core::ModalKind;
using namespace platform::ui::ids;

// The bytes of a polynomial table made from CSV rows.
Bytes CamOf(const std::string& csv) {
    // Going through the importer keeps the expected bytes in step with the format the nodes store.
    // A CSV that fails to parse marks the test as failed but still returns the contents of the
    // file object.
    ZRCamFile file;
    std::string error;
    EXPECT_TRUE(file.ImportCsv(csv, error)) << error;
    return file.GetContents();
}

// Three rows, so three points. The middle row also gives a third value, which the other two leave
// out.
const std::string kProfile = "0,0\n250,100,0.5\n1000,400\n";

// The editor as the cam node sees it: a frame, and a view that says when it goes.
class FakeEditor {
public:
    FakeEditor() {
        // The opener is one shared registration, so the one it replaces is kept for the destructor
        // to put back. The lambda captures this and must not stay registered after the object is
        // gone.
        m_Previous = SetCamEditorOpener([this](ZRCamFile& file) {
            ++opened;
            shown = &file;
            // The count is taken at the moment of opening, because the tests edit the same table
            // afterwards.
            pointsWhenOpened = file.GetPointCount();
            frame = new CSizableChildFrame();
            // The frame's end is passed on as a Destroying update from the view, which is how the
            // node learns that its window has gone. The handler uses the view member, so the frame
            // has to go while this object still exists.
            QObject::connect(frame.data(), &QObject::destroyed,
                             [this] { view.Notify(ZRUpdate::Destroying); });
            return ZRCamEditorWindow{frame.data(), &view};
        });
    }
    ~FakeEditor() {
        // The opener is put back before the frame is deleted. The frame is deleted in the
        // destructor's body, where view is still alive to send its last update.
        SetCamEditorOpener(std::move(m_Previous));
        delete frame.data();
    }
    // Closes the frame as the user does; the view goes with it.
    void Close() {
        // Closing twice, or closing when nothing was opened, does nothing. Destroy may leave the
        // deletion to a posted event and no event loop runs here, so that event is delivered by
        // hand. The delete after it covers a frame that is still there, and is harmless once the
        // QPointer has become null.
        if (CSizableChildFrame* open = frame.data()) {
            open->Destroy();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            delete frame.data();
        }
    }

    ZRMvcModel view;
    // Becomes null by itself when the frame is deleted, whoever deletes it.
    QPointer<CSizableChildFrame> frame;
    ZRCamFile* shown = nullptr;
    int opened = 0;
    int pointsWhenOpened = 0;

private:
    ZRCamEditorOpener m_Previous;
};

// Builds the drive on the simulated line and a cam node in a workspace view by hand, without a
// main frame. The tests then drive that node and compare three things: the labels in the tree, the
// files in the simulator and the requests that were sent.
class CamNodes : public PyrraLine {
protected:
    void SetUp() override {
        PyrraLine::SetUp();
        // The factory is built over the families, so they are registered first. It is then set for
        // all ZRObjects, not only for this fixture, which is why TearDown has to clear it.
        RegisterMerrix(families);
        factory = std::make_unique<ZRMasterFactory>(families);
        ZRObject::SetFactory(factory.get());
        device = std::make_unique<ZRPyrraDevice>(storage.get());
        device->SetVersion(0x20000);
        drive = std::make_unique<ZRPyrra>();
        drive->Init();
        drive->Attach(device.get(), 1);
        drive->GetName().SetValue("Axis7");
        cam = drive->GetMotion()->GetCam();
        table = drive->GetMotion()->GetCamTable();
        // A failed assertion here skips the test's body, but TearDown still runs, so TearDown must
        // not rely on node being set.
        ASSERT_NE(cam->GetInstance(), -1);
        ASSERT_TRUE(sim.HasDirectory(kNode, "Cam.dir"));
        // The motion node makes the cam node through the family's registry.
        ZRNodeMaker make = families.FindNode(kCamType);
        ASSERT_TRUE(make);
        ZRTreeItem* item = view.InsertItem("Cam");
        node = dynamic_cast<ZRCamNodeMgrMerrix*>(make(cam, item, &view).release());
        ASSERT_NE(node, nullptr);
        view.SetItemData(item, node);
        node->Initialize();
        // Forgets the requests that setting up has caused, so that a test counts only its own.
        Sent();
    }
    void TearDown() override {
        // Taken down in the reverse of the order of building: the view and the clipboard let go of
        // their objects before the drive goes, the drive before the device it is attached to, and
        // the global factory pointer is cleared while the factory still exists.
        view.OnDestroy();
        ZRClipboard::Instance()->Clear();
        drive.reset();
        device.reset();
        ZRObject::SetFactory(nullptr);
        PyrraLine::TearDown();
    }

    // Lists the direct children in the order of the tree, so comparing the result also checks the
    // order.
    std::vector<std::string> Labels() {
        std::vector<std::string> labels;
        for (ZRTreeItem* item : view.Children(node->GetNode()))
            labels.push_back(view.ItemText(item));
        return labels;
    }
    // Null both when no child has the label and when the child's node is of another class. Tests
    // look a node up again after an action that may have replaced it.
    ZRCamFileNodeMgr* FileNode(const std::string& label) {
        for (ZRTreeItem* item : view.Children(node->GetNode()))
            if (view.ItemText(item) == label)
                return dynamic_cast<ZRCamFileNodeMgr*>(view.NodeOf(item));
        return nullptr;
    }
    int SavedPowerUps() {
        int saves = 0;
        // A record starts with the object type and then the service number. Both are compared,
        // since another type may use the same number. Each match adds one.
        for (const Bytes& service : sim.Services(kNode))
            saves += service[0] == kDriveType && service[1] == drive::svc::kSavePowerUpValues;
        return saves;
    }
    // Requests of the cam table's service since the last look.
    int TableServices(int32_t service) {
        int count = 0;
        // Sent also forgets what it returns, so a second call counts only newer requests, and two
        // services cannot be counted over the same stretch.
        for (const Bytes& request : Sent())
            count += request[0] == kCamTableType && request[1] == service;
        return count;
    }
    std::string Loaded() {
        ZRAttribute* loaded = table->Find("File Loaded");
        // Refreshed before it is read, so that the text follows the drive's present state and not
        // an earlier reading.
        loaded->Refresh(true);
        return loaded->GetAsString();
    }
    // The name serves twice: as the file on the local disk and as the name the node takes for the
    // drive's cam directory. A file of that name already in the temporary directory is
    // overwritten.
    void Import(const std::string& name, const Bytes& bytes) {
        const std::string path = dir.File(name);
        platform::core::FileSystem::WriteAll(path, bytes);
        node->ImportCamFile(path);
    }

    ZRFamilyRegistry families;
    std::unique_ptr<ZRMasterFactory> factory;
    std::unique_ptr<ZRPyrraDevice> device;
    std::unique_ptr<ZRPyrra> drive;
    // The cam and the table are reached through the drive and are not to be used once TearDown has
    // reset it.
    ZRCamMerrix* cam = nullptr;
    ZRCamTable* table = nullptr;
    ZRWorkspaceView view;
    ZRCamNodeMgrMerrix* node = nullptr;
    TempDir dir;
};

} // namespace

TEST_F(CamNodes, AnImportedCamFileGoesIntoTheCamDirectoryAndLoadsIntoCamMemory) {
    const Bytes profile = CamOf(kProfile);
    Import("PROFILE.cam", profile);
    EXPECT_EQ(sim.File(kNode, "Cam.dir/PROFILE.cam"), profile);
    EXPECT_EQ(Labels(), std::vector<std::string>{"PROFILE.cam"});
    // One import makes the drive save its power-up values once. The refused imports further down
    // expect none.
    EXPECT_EQ(SavedPowerUps(), 1);
    ZRCamFileNodeMgr* file = FileNode("PROFILE.cam");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(view.ItemImage(file->GetNode()), ZRImages::kCamFile);
    EXPECT_EQ(file->GetCamFile()->GetPointCount(), 3);

    EXPECT_EQ(Loaded(), "No");
    platform::ui::CommandState state;
    ASSERT_TRUE(file->OnUpdateCommand(ID_LOAD_IN_MEMORY, state));
    EXPECT_TRUE(state.enabled);
    // Drops the requests made so far, so that the count below belongs to the load command alone.
    Sent();
    ASSERT_TRUE(file->OnCommand(ID_LOAD_IN_MEMORY));
    EXPECT_EQ(TableServices(camtable::svc::kLoad), 1);
    // The drive is given the path with a leading slash, while the simulator lists the same file
    // without one.
    EXPECT_EQ(table->GetFileName()->GetAsString(), "/Cam.dir/PROFILE.cam");
    EXPECT_EQ(Loaded(), "Yes");
    ZRAttribute* count = table->Find("Count");
    count->Refresh(true);
    // The profile's three points read back as a count of 2.
    EXPECT_EQ(count->GetAsString(), "2");

    // The node's commands reach the cam table and the cam.
    ASSERT_TRUE(node->OnCommand(ID_UNLOAD_CAM_TABLE));
    EXPECT_EQ(Loaded(), "No");
    ASSERT_TRUE(node->OnCommand(ID_ENABLE_CAM));
    // Read from the simulator and not through the cam object, which proves that the command
    // reached the drive.
    EXPECT_EQ(sim.Long(kNode, kCamType, 1, cam::kState), 1u);
    ASSERT_TRUE(node->OnCommand(ID_DISABLE_CAM));
    EXPECT_EQ(sim.Long(kNode, kCamType, 1, cam::kState), 0u);
}

TEST_F(CamNodes, ALoadIsRefusedWhileTheCamOrTheAxisIsEnabled) {
    Import("PROFILE.cam", CamOf(kProfile));
    ZRCamFileNodeMgr* file = FileNode("PROFILE.cam");
    ASSERT_NE(file, nullptr);
    node->OnCommand(ID_ENABLE_CAM);
    Sent();
    {
        ModalScript script;
        script.ExpectMessage("Cam must be disabled before a cam file can be loaded", IDOK);
        file->OnCommand(ID_LOAD_IN_MEMORY);
    }
    // The node itself refuses while the cam is enabled: no load request leaves for the drive.
    EXPECT_EQ(TableServices(camtable::svc::kLoad), 0);
    // The cam has to be disabled again, or its own refusal would come first and hide the one for
    // the axis.
    node->OnCommand(ID_DISABLE_CAM);

    sim.SetLong(kNode, kAxisType, 1, axis::kEnabled, 1);
    {
        ModalScript script;
        script.ExpectMessage(PyrraStorage::GetErrorText(MerrixDriveSim::kInvalidState), IDOK);
        file->OnCommand(ID_LOAD_IN_MEMORY);
    }
    // With the axis enabled the request is sent, hence 1 here, and it is the drive that refuses.
    // The message is therefore the storage's text for an invalid state. TableServices forgot the
    // earlier requests, so this is not a running total.
    EXPECT_EQ(TableServices(camtable::svc::kLoad), 1);
    EXPECT_EQ(Loaded(), "No");
}

TEST_F(CamNodes, ImportsRefuseOversizedDamagedAndInvalidFilesAndChangeNothing) {
    // 400000 bytes pass the size check (then the version refuses them); one more does not.
    Bytes big(400000, 0);
    {
        ModalScript script;
        script.ExpectMessage("Unrecognized cam file version. Unable to open.", IDOK);
        script.ExpectMessage("BIG.cam", IDOK); // the file's error names it
        Import("BIG.cam", big);
    }
    // Now 400001 bytes, and the refusal comes from the size and no longer from the version.
    big.push_back(0);
    {
        ModalScript script;
        script.ExpectMessage("Cam files must be a size less than 400Kb.", IDOK);
        Import("BIG.cam", big);
    }
    Bytes damaged = CamOf(kProfile);
    // Much shorter than the 96 bytes that the editor test below finds for a stored table of three
    // points.
    damaged.resize(40);
    {
        ModalScript script;
        script.ExpectMessage("BAD.cam", IDOK);
        Import("BAD.cam", damaged);
    }
    {
        ModalScript script;
        script.ExpectMessage("No such file", IDOK);
        // This path was never written, so the failure comes from reading the local disk.
        node->ImportCamFile(dir.File("MISSING.cam"));
    }
    // A name that is no 8.3 cam name is asked for again.
    {
        using platform::ui::Dialog;
        ModalScript script;
        script.ExpectMessage(
            "File name not valid. File name must be 8 characters max with a \".cam\" extension.", IDOK);
        // Cancelling the dialog gives up the import. The contents are a good table, so the name
        // alone is at fault.
        script.Expect(ModalKind::Dialog, "File Properties", platform::ui::PressDialogButton(IDCANCEL));
        Import("profile.txt", CamOf(kProfile));
    }
    EXPECT_TRUE(Labels().empty());
    // The tree alone would not show a file left on the drive without a node, so the simulator's
    // entries are checked too.
    EXPECT_EQ(sim.Entries(kNode).count("Cam.dir/BIG.cam"), 0u);

    // CSV: the parser's text after the heading; nothing is added.
    platform::core::FileSystem::WriteAll(dir.File("t.csv"),
                                         Bytes{'0', ',', '0', ',', '1', '\n', '9', ',', '0'});
    {
        ModalScript script;
        // The first row is 0,0,1 and the last is 9,0: a velocity of 1 at the start and none given
        // at the end.
        script.ExpectMessage("CSV Import failed:\nInitial and final velocity must be equal", IDOK);
        node->ImportCsvFile(dir.File("t.csv"));
    }
    EXPECT_TRUE(Labels().empty());
    EXPECT_EQ(SavedPowerUps(), 0);
}

TEST_F(CamNodes, NewTablesAndCsvTablesGetUniqueNamesAndAnImportAsksBeforeItOverwrites) {
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(node->OnCommand(ID_INSERT_CAM_TABLE));
    // The first free name is taken: no number for the first table, then 1, 2 and so on.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Table.cam", "Table1.cam", "Table2.cam"}));
    EXPECT_EQ(sim.File(kNode, "Cam.dir/Table1.cam"), ZRCamFile().GetContents());
    const std::string csv = dir.File("p.csv");
    platform::core::FileSystem::WriteAll(csv, Bytes(kProfile.begin(), kProfile.end()));
    node->ImportCsvFile(csv);
    // A CSV import takes its name from the same series as a new table, not from p.csv.
    EXPECT_EQ(Labels().back(), "Table3.cam");
    EXPECT_EQ(sim.File(kNode, "Cam.dir/Table3.cam"), CamOf(kProfile));

    const Bytes other = CamOf("0,0\n500,-50\n1000,0\n");
    {
        ModalScript script;
        script.ExpectMessage("Overwrite existing file?", IDNO);
        Import("Table.cam", other);
    }
    // After No the drive still holds the bytes of an untouched new table.
    EXPECT_EQ(sim.File(kNode, "Cam.dir/Table.cam"), ZRCamFile().GetContents());
    {
        ModalScript script;
        script.ExpectMessage("Overwrite existing file?", IDYES);
        Import("Table.cam", other);
    }
    EXPECT_EQ(sim.File(kNode, "Cam.dir/Table.cam"), other);
    // Points are counted from 0, so this is the row 500,-50. It shows that the node's own table
    // was replaced along with the drive's file.
    EXPECT_EQ(FileNode("Table.cam")->GetCamFile()->GetPosition(1), -50.0);
    // Overwriting adds no second node: three new tables and one from CSV.
    EXPECT_EQ(Labels().size(), 4u);

    // A copy pasted under its own name replaces the namesake only when the user agrees.
    FileNode("Table2.cam")->OnCommand(ID_EDIT_COPY);
    {
        ModalScript script;
        script.ExpectMessage("Child Table2.cam already exists, Replace it?", IDNO);
        node->OnCommand(ID_EDIT_PASTE);
    }
    EXPECT_EQ(Labels().size(), 4u);
}

TEST_F(CamNodes, TheEditorOpensOnTheStoredTableAndAsksAboutItsEditsWhenItCloses) {
    node->OnCommand(ID_INSERT_CAM_TABLE);
    ZRCamFileNodeMgr* file = FileNode("Table.cam");
    ASSERT_NE(file, nullptr);
    // This local hides the fixture's table member: here it is the cam file, not the drive's cam
    // table.
    ZRCamFile* table = file->GetCamFile();
    table->AddPoint(500, 200); // an edit that was never saved

    // Without an editor nothing opens.
    ZRCamEditorOpener registered = SetCamEditorOpener({});
    file->OnLButtonDblClk(0, {});
    EXPECT_FALSE(file->IsWindowOpen());
    // Put back before the fake editor is made, so that the fake keeps the real opener and restores
    // it at the end.
    SetCamEditorOpener(std::move(registered));

    FakeEditor editor;
    table->AddPoint(500, 200);
    file->OnLButtonDblClk(0, {});
    ASSERT_TRUE(file->IsWindowOpen());
    EXPECT_EQ(editor.shown, table);
    // A new table has two points and the edit would make three, so 2 shows that the table was read
    // again on opening.
    EXPECT_EQ(editor.pointsWhenOpened, 2) << "the stored table, not the edits";
    EXPECT_EQ(editor.frame->windowTitle().toStdString(), "Axis7 - Table.cam");
    // The title follows the drive's name while the window is open.
    drive->GetName().SetValue("Axis8");
    EXPECT_EQ(editor.frame->windowTitle().toStdString(), "Axis8 - Table.cam");
    file->OnCommand(ID_PROPERTIES); // brings the open editor up
    EXPECT_EQ(editor.opened, 1);

    // Closing an unmodified table asks nothing.
    editor.Close();
    EXPECT_FALSE(file->IsWindowOpen());

    file->OnCommand(ID_PROPERTIES);
    // The edit has to come after the opening, which reads the stored table again and would drop
    // it.
    table->AddPoint(500, 200);
    {
        ModalScript script;
        script.ExpectMessage("Do you want to save your changes to cam table: Table.cam?", IDYES);
        EXPECT_TRUE(file->CloseWindows());
        // The frame's deletion is a posted event, which nothing else delivers during a test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_FALSE(file->IsWindowOpen());
    // 24 + 56 + 16 = 96 bytes for the three points: two parts of 28, one fewer than the points.
    EXPECT_EQ(sim.File(kNode, "Cam.dir/Table.cam")->size(), 24u + 28 * 2 + 16);

    file->OnCommand(ID_PROPERTIES);
    // Leaves two points, so the 3 expected after No can only be the stored table.
    table->DeletePoint(1);
    {
        ModalScript script;
        script.ExpectMessage("Do you want to save your changes to cam table: Table.cam?", IDNO);
        editor.Close();
    }
    EXPECT_EQ(table->GetPointCount(), 3) << "the edits are dropped";

    // The editor never outlives its node.
    file->OnCommand(ID_PROPERTIES);
    // A second guarded pointer to the frame, which turns null however the frame is deleted. No
    // question is scripted below, since the table was not edited after this opening.
    QPointer<CSizableChildFrame> frame = editor.frame;
    node->Reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
}

TEST_F(CamNodes, ExportCopyAndRenameWorkOnTheStoredTable) {
    node->OnCommand(ID_INSERT_CAM_TABLE);
    ZRCamFileNodeMgr* file = FileNode("Table.cam");
    ZRCamFile* table = file->GetCamFile();
    table->AddPoint(500, 200);
    const std::string path = dir.File("out.cam");
    {
        ModalScript script;
        script.ExpectFile(ModalKind::SaveFile, path);
        // No means that the stored version is exported. The file on the disk therefore equals a
        // new table, without the point added above.
        script.ExpectMessage("Save changes to cam before exporting?", IDNO);
        file->OnCommand(ID_EXPORT_CAM_FILE);
    }
    EXPECT_EQ(platform::core::FileSystem::ReadAll(path), ZRCamFile().GetContents());
    EXPECT_EQ(table->GetPointCount(), 2) << "No drops the edits";

    // Added again, because answering No to the export dropped the first edit.
    table->AddPoint(500, 200);
    {
        ModalScript script;
        script.ExpectMessage("Save changes to cam before copying?", IDNO);
        file->OnCommand(ID_EDIT_COPY);
    }
    auto* held = dynamic_cast<ZRCamFile*>(ZRClipboard::Instance()->GetObject());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetContents(), ZRCamFile().GetContents()) << "the stored version is copied";
    // Unlike the export, the copy leaves the edits in place after No: two stored points and the
    // added one.
    EXPECT_EQ(table->GetPointCount(), 3) << "the edits stay";

    for (auto [given, kept] : {std::pair{"profile", "profile.cam"}, {"a.txt", "a.txt.cam"}}) {
        // EditName takes the text by reference and writes back the name it really used. Only a
        // missing ".cam" is added, so a.txt keeps its own ending and becomes a.txt.cam.
        std::string name = given;
        EXPECT_TRUE(file->EditName(name));
        EXPECT_EQ(name, kept);
    }
    // The second rename started from profile.cam, and the file on the drive has followed to the
    // last name.
    EXPECT_TRUE(sim.File(kNode, "Cam.dir/a.txt.cam").has_value());

    // Off line nothing can be loaded.
    device->SetOffLine(true);
    platform::ui::CommandState state;
    file->OnUpdateCommand(ID_LOAD_IN_MEMORY, state);
    EXPECT_FALSE(state.enabled);
    // Back on line before the deletion, which has to reach the drive.
    device->SetOffLine(false);

    {
        ModalScript script;
        script.ExpectMessage("Warning: This will permanently delete this file. Continue?", IDOK);
        file->OnCommand(ID_EDIT_CLEAR);
    }
    EXPECT_FALSE(sim.File(kNode, "Cam.dir/a.txt.cam").has_value());
}

} // namespace unit_CamNodesSimulatedTest
