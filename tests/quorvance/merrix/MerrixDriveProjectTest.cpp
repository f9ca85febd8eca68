// Merrix drives in a project of the running application: "Insert Merrix Drive", edits that a saved
// project keeps, copy and paste within the project, "Copy to Offline and Save" of a drive on a
// simulated line, and a project drive pasted onto the drive on line.
#include "../shell/ProjectFixture.h"

#include "kitbase/model/ZRClipboard.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "platform/db/Database.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Menu.h"
#include "quorvance/merrix/MerrixAnaInBank.h"
#include "quorvance/merrix/MerrixAxis.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixDigitalPoint.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRCamMerrix.h"
#include "quorvance/merrix/ZRDigInBankMerrix.h"
#include "quorvance/merrix/ZRMotion.h"
#include "quorvance/merrix/ZRPRegMerrix.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/merrix/ZRPyrraNodeMgr.h"
#include "quorvance/merrix/ZRVRegMerrix.h"
#include "quorvance/merrix/programming/ZRCamFile.h"
#include "quorvance/merrix/programming/ZRProgram.h"
#include "quorvance/merrix/programming/ZRProgramsFolder.h"
#include "quorvance/merrix/programming/ZRVariable.h"
#include "quorvance/merrix/programming/ZRVariablesList.h"
#include "quorvance/shell/ZRDriveNodeCommands.h"
#include "quorvance/shell/ZRDrivers.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MixedLineSim.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace unit_MerrixDriveProjectTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDOK;
using platform::core::ModalKind;
using namespace platform::ui::ids;
using Strings = std::vector<std::string>;

// The address of the single drive on the simulated line in the copy-to-offline test.
constexpr uint8_t kMerrixNode = 2;

// The captions of a drive node's command rows.
struct CommandRowsOf : ZRPyrraNodeMgr {
    // Builds the rows anew on each call, so a change in what the regulator supports shows up at
    // once. The member pointer is formed through CommandRowsOf because C++ lets a derived class
    // name a protected base member only through itself; the pointer still applies to a plain
    // ZRPyrraNodeMgr.
    static Strings Captions(ZRPyrraNodeMgr& node) {
        std::list<std::unique_ptr<ZRGridRow>> rows;
        (node.*(&CommandRowsOf::BuildCommandRows))(rows);
        Strings captions;
        // Rows of other kinds are passed over, so the result holds command captions only, in the
        // order of the rows.
        for (const auto& row : rows)
            if (auto* command = dynamic_cast<ZRCommandRow*>(row.get()))
                captions.push_back(command->GetCaption());
        return captions;
    }
};

// Adds to ProjectFixture what the Merrix tests share: a cam table, a project in the older layout,
// lookups from a drive to its table or tree node, and one set of edits. Helpers that use ASSERT
// return early without stopping the caller, so the tests wrap them in ASSERT_NO_FATAL_FAILURE.
class MerrixProject : public ProjectFixture {
protected:
    // A table with one point. BuildContents has to follow SetPoint, since it makes the bytes that
    // GetContents returns. The checks are EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    static ZRFile::Bytes CamTable() {
        ZRCamFile made;
        EXPECT_TRUE(made.SetPoint(1, 1000, 321.0));
        EXPECT_TRUE(made.BuildContents());
        return made.GetContents();
    }
    // "older.qdb", saved while every drive's cam tables shared one directory: the drives (nodes 1,
    // 2, ... of the line, closed after) each with the table "Table.cam", which all of them read from
    // the one "Cam.dir/Table.cam".
    void MakeOlderProject(wiresim::MixedLineSim& line, const Strings& drives, const ZRFile::Bytes& table) {
        wiresim::MerrixDriveSim& merrix = line.Merrix();
        for (size_t i = 0; i < drives.size(); ++i) {
            // Node addresses start at 1, so drives[0] sits at node 1 and the scan below runs from
            // 1 to the number of drives.
            const auto node = static_cast<uint8_t>(i + 1);
            merrix.SetText(node, merrix::kDriveType, 1, merrix::attr::kName, drives[i]);
            merrix.SetText(node, merrix::kCamType, 1, merrix::attr::kName, "Cam");
            // The directory is made on the simulated drive before the file that goes into it.
            merrix.AddDirectory(node, "Cam.dir");
            merrix.PutFile(node, "Cam.dir/Table.cam", table);
        }
        ASSERT_NE(ScanNode(line.Path(), 1,
                           [&](ZRScanSettings& scan) {
                               scan.scanMerrix = 1;
                               scan.merrixFrom = 1;
                               scan.merrixTo = static_cast<int32_t>(drives.size());
                           }),
                  nullptr);
        {
            // The project is first saved in the present way, through the same message and file box
            // a user would answer. The older layout is then made from it by editing the file's
            // table of paths.
            ModalScript script;
            script.ExpectMessage("All online drives will be copied to offline", IDOK)
                .ExpectFile(ModalKind::SaveFile, WorkFile("older"), IDOK);
            ASSERT_TRUE(App().OnFileSave());
        }
        // The application lets go of the project before the test opens the same file directly.
        ASSERT_TRUE(App().CloseDatabase());
        platform::db::Database db;
        db.Open(WorkFile("older.qdb"));
        // Moves the first drive's row to the shared path: for "Axis A", from "Axis
        // A.dir/Cam.dir/Table.cam" to "Cam.dir/Table.cam". This must come before the delete, whose
        // pattern would otherwise match that row too and leave no table at all.
        db.Execute("UPDATE Files SET Path = 'Cam.dir/Table.cam' WHERE Path = ?1",
                   {drives.front() + ".dir/Cam.dir/Table.cam"});
        // Removes the rows of the remaining drives. The shared path has no ".dir/" before
        // "Cam.dir", so the pattern does not match it and the row just moved stays.
        db.Execute("DELETE FROM Files WHERE Path LIKE '%.dir/Cam.dir/Table.cam'");
        ASSERT_EQ(db.QueryValue("SELECT count(*) FROM Files WHERE Path LIKE '%Table.cam'"),
                  platform::db::Value{int64_t{1}});
    }
    // The drive's one cam table, or null.
    ZRCamFile* CamTableOf(const std::string& drive) {
        auto* pyrra = dynamic_cast<ZRPyrra*>(DriveNamed(drive));
        // A missing drive, no table and more than one table all give null. The tests rely on this
        // to see that a deleted table is gone.
        if (!pyrra || pyrra->GetMotion()->GetCam()->GetChildren().size() != 1)
            return nullptr;
        return dynamic_cast<ZRCamFile*>(pyrra->GetMotion()->GetCam()->GetChildren().front());
    }
    // Searches below the shell's off-line root, so a drive on line is not found here and gives
    // null.
    ZRPyrraNodeMgr* OffLineNode(ZRObject* drive) {
        return dynamic_cast<ZRPyrraNodeMgr*>(NodeUnder(Shell().Root()->GetNode(), drive));
    }
    // False both when the node does not handle the command and when it handles it but reports it
    // disabled.
    bool Enabled(ZRNodeMgr& node, unsigned id) {
        platform::ui::CommandState state;
        return node.OnUpdateCommand(id, state) && state.enabled;
    }
    // Values of the drive and its blocks a user sets, one per kind of block.
    static void Edit(ZRPyrra& drive) {
        // One edit for the drive itself and for a regulator pair, an analog channel and a digital
        // point below it, so a block that is skipped by a save or copy shows up in the comparison.
        // Points count from 0: GetPoint(2) carries "Input 3".
        const struct {
            ZRObject* block;
            const char* name;
            const char* text;
        } edits[] = {
            {&drive, "Digital I/O Type", "Sinking"},
            {drive.GetAxis()->GetPReg(), "Positive Soft Limit", "123456"},
            {drive.GetAxis()->GetVReg(), "P", "0.25"},
            {drive.GetAnaIns()->GetChannel(0), "Scale", "2.5"},
            {drive.GetDigIns()->GetPoint(2), "Input 3", "Active Low"},
        };
        for (const auto& edit : edits) {
            ASSERT_NE(edit.block, nullptr) << edit.name;
            ZRAttribute* attribute = FindAttribute(*edit.block, edit.name);
            ASSERT_NE(attribute, nullptr) << edit.name;
            // A text the attribute refuses ends the helper, since a value left at its default
            // would prove nothing later on.
            ASSERT_TRUE(attribute->SetAsString(edit.text)) << edit.name;
        }
    }
};

// Inserts two drives, edits the second, saves and reopens, and compares both the tree and the
// values. The reopened drive then serves to check which commands a drive off line offers.
TEST_F(MerrixProject, InsertedDrivesComeBackFromTheSavedProjectWithEveryValue) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
    ASSERT_TRUE(IsEnabled(ID_INSERT_MERRIX));
    // The off-line root's pop-up offers it too.
    const std::vector<platform::ui::MenuItem>* rootMenu = platform::ui::FindMenu(IDR_OFFLINE_ROOT_MENU);
    ASSERT_NE(rootMenu, nullptr);
    const auto& rootItems = rootMenu->at(1).items;
    EXPECT_TRUE(std::any_of(rootItems.begin(), rootItems.end(),
                            [](const platform::ui::MenuItem& item) { return item.id == ID_INSERT_MERRIX; }));

    // The first drive stays as inserted. It makes the second one take the next free name,
    // "Drive1", and shows after the reopening that a neighbour was not touched.
    InsertDrive(ID_INSERT_MERRIX);
    auto* drive = dynamic_cast<ZRPyrra*>(InsertDrive(ID_INSERT_MERRIX));
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(DriveNames(merrix::kDriveType), (Strings{"Drive", "Drive1"}));
    ZRPyrraNodeMgr* node = OffLineNode(drive);
    ASSERT_NE(node, nullptr);
    // Paths are relative to the drive's node, so the list stays valid when the drive is renamed
    // below and can be compared again after the reopening.
    const Strings tree = TreeBelow(*node);
    EXPECT_EQ(
        tree,
        (Strings{"Motion",        "Motion/Jog",     "Motion/Move",      "Motion/Cam",     "Motion/Gear",
                 "Motor",         "Tuning",         "Encoders",         "Digital Inputs", "Digital Outputs",
                 "Analog Inputs", "Analog Outputs", "Monitor",          "Oscilloscope",   "Programs",
                 "Archives",      "Files",          "Global Variables", "Faults",         "Service Info"}));

    drive->GetName().SetValue("Axis 1");
    ASSERT_NO_FATAL_FAILURE(Edit(*drive));
    // Taken after the rename and the edits, so the saved project is measured against what the user
    // last saw.
    const DriveValues before = ValuesBelowDrive(*drive);
    ASSERT_NO_FATAL_FAILURE(SaveAs("merrix"));
    ASSERT_NO_FATAL_FAILURE(Reopen(WorkFile("merrix.qdb")));

    EXPECT_EQ(DriveNames(merrix::kDriveType), (Strings{"Drive", "Axis 1"}));
    // The drive and its node are looked up again by name, because reopening the project builds new
    // objects and the earlier pointers must not be used.
    auto* reopened = dynamic_cast<ZRPyrra*>(DriveNamed("Axis 1"));
    ASSERT_NE(reopened, nullptr);
    ZRPyrraNodeMgr* reopenedNode = OffLineNode(reopened);
    ASSERT_NE(reopenedNode, nullptr);
    EXPECT_EQ(TreeBelow(*reopenedNode), tree);
    EXPECT_TRUE(SameValues(before, ValuesBelowDrive(*reopened)));

    // Off line the drive commands are disabled and say so when run anyway; nothing is sent.
    for (unsigned id : {ID_SAVE_POWER_UP_VALUES, ID_CLEAR_FAULTS, ID_RESET_DRIVE, ID_MERRIX_FACTORY_RESET,
                        ID_COPY_TO_OFFLINE})
        EXPECT_FALSE(Enabled(*reopenedNode, id)) << id;
    // Deleting is an operation on the project and not on the drive, so it stays enabled off line.
    EXPECT_TRUE(Enabled(*reopenedNode, ID_EDIT_CLEAR));
    ModalScript script;
    script.ExpectMessage("The Drive is Offline", IDOK).ExpectMessage("The Drive is Offline", IDOK);
    // The handlers are called directly, past the disabled state checked above. Each of the two
    // calls uses up one of the two scripted messages.
    reopenedNode->OnResetDrive();
    reopenedNode->OnResetToFactorySettings();

    {
        // Drivers... lists what the drive's drivers folder holds.
        ModalScript drivers;
        // The dialog is only looked at and cancelled. OnCommand still returns true, as the command
        // was handled.
        drivers.Expect(ModalKind::Dialog, "Drivers",
                       [](platform::core::ModalRequest&) { return int(IDCANCEL); });
        ASSERT_TRUE(reopenedNode->OnCommand(ID_MERRIX_DRIVERS));
    }
    // The drive's report opens in a window of its own.
    const size_t frames = Frame()->ChildFrames().size();
    ASSERT_TRUE(reopenedNode->OnCommand(ID_DRIVE_REPORT));
    EXPECT_EQ(Frame()->ChildFrames().size(), frames + 1);

    // The position-limit rows come only with a position regulator that has those services.
    const Strings commands = {"Save Power Up Values", "Clear Faults", "Reset Drive",
                              "Reset to Factory Settings"};
    // The same four captions with the three for position limits after them, in the order in which
    // the rows are built.
    Strings all = commands;
    all.insert(all.end(), {"Enable Position Limits", "Disable Position Limits", "Reset Position Limits"});
    EXPECT_EQ(CommandRowsOf::Captions(*reopenedNode), all);
    // Taking the support away from the three services is enough to drop their rows: the second
    // call of Captions gives the plain four without reopening anything.
    for (int32_t service :
         {merrix::preg::kEnableLimits, merrix::preg::kDisableLimits, merrix::preg::kResetLimits})
        reopened->GetAxis()->GetPReg()->FindCommand(service)->SetSupported(false);
    EXPECT_EQ(CommandRowsOf::Captions(*reopenedNode), commands);
}

TEST_F(MerrixProject, ADriverAddedToAProjectDriveIsKeptWithTheProject) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
    auto* drive = dynamic_cast<ZRPyrra*>(InsertDrive(ID_INSERT_MERRIX));
    ASSERT_NE(drive, nullptr);
    ZRPyrraNodeMgr* node = OffLineNode(drive);
    ASSERT_NE(node, nullptr);
    // The zero byte and 0xFF would show a path that treats the file as text or stops at a
    // terminator.
    const std::vector<uint8_t> bytes{'M', 'Z', 0, 1, 2, 0xFF};
    const std::string path = WorkFile("DRV.EXE");
    // The stream is a temporary, so it is closed and its bytes are written by the end of this
    // statement, before the dialog reads the file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 6);
    {
        ModalScript script;
        // The dialog is expected before the file box because it opens first: clicking IDC_ADD
        // inside it brings up the file box, which the second entry answers with the path. The list
        // is checked while the dialog is still open.
        script
            .Expect(ModalKind::Dialog, "Drivers",
                    platform::ui::PressDialogButton(ZRDrivers::IDC_OK,
                                                    [](platform::ui::Dialog& d) {
                                                        d.ClickButton(ZRDrivers::IDC_ADD);
                                                        EXPECT_EQ(d.GetItems(ZRDrivers::IDC_DRIVERS),
                                                                  Strings{"DRV.EXE"});
                                                    }))
            .ExpectFile(ModalKind::OpenFile, path);
        node->OnCommand(ID_MERRIX_DRIVERS);
    }
    ASSERT_NO_FATAL_FAILURE(SaveAs("drivers"));
    ASSERT_NO_FATAL_FAILURE(Reopen(WorkFile("drivers.qdb")));
    // The drive was never renamed, so it is found under the default name that the insertion gave
    // it.
    auto* reopened = dynamic_cast<ZRPyrra*>(DriveNamed("Drive"));
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(reopened->GetDrivers()->GetChildren().size(), 1u);
    auto* driver = dynamic_cast<ZRProgram*>(reopened->GetDrivers()->GetChildren().front());
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->GetName().GetValue(), "DRV.EXE");
    // Refreshed before its contents are compared, so the bytes are those of the reopened project.
    driver->Refresh();
    EXPECT_EQ(driver->GetContents(), bytes);
    // Nothing in this test sets the mode, so "Run" is what a driver added through the dialog
    // starts with.
    EXPECT_EQ(driver->GetPowerupMode()->GetAsString(), "Run");
}

TEST_F(MerrixProject, ADriveIsCopiedAndPastedWithinTheProjectButNeverOntoAnOffLineDrive) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
    auto* drive = dynamic_cast<ZRPyrra*>(InsertDrive(ID_INSERT_MERRIX));
    ASSERT_NE(drive, nullptr);
    // Without edits a pasted drive full of defaults would pass the comparison below.
    ASSERT_NO_FATAL_FAILURE(Edit(*drive));
    ZRPyrraNodeMgr* node = OffLineNode(drive);
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(node->OnCommand(ID_EDIT_COPY));
    ASSERT_NE(ZRClipboard::Instance()->GetObject(), nullptr);
    // A drive goes onto a drive only on line.
    EXPECT_FALSE(Enabled(*node, ID_EDIT_PASTE));
    // The refusal concerns the kind of object and not the node: the same node accepts a list of
    // global variables.
    EXPECT_FALSE(node->CanPaste(drive));
    EXPECT_TRUE(node->CanPaste(drive->GetGlobalVariables()));

    const DriveValues copied = ValuesBelowDrive(*drive);
    // Renaming the original after the copy has two uses. The name "Drive" now belongs to the
    // pasted drive alone, so DriveNamed cannot return the original, and the paste shows that the
    // clipboard kept the state at the time of copying.
    drive->GetName().SetValue("Original");
    // The paste goes to the off-line root, which takes a drive as a new child.
    ASSERT_TRUE(Shell().Root()->OnCommand(ID_EDIT_PASTE));
    auto* pasted = dynamic_cast<ZRPyrra*>(DriveNamed("Drive"));
    ASSERT_NE(pasted, nullptr);
    ASSERT_NE(pasted, drive);
    EXPECT_TRUE(SameValues(copied, ValuesBelowDrive(*pasted)));
    ASSERT_NE(OffLineNode(pasted), nullptr);
    EXPECT_EQ(TreeBelow(*OffLineNode(pasted)), TreeBelow(*node));

    // Cut and Delete ask first and take the drive out of the project.
    {
        // The messages are answered in the order of the two commands: the cut of the pasted drive,
        // then the deletion of the original.
        ModalScript script;
        script.ExpectMessage("Warning: Cutting Drive will remove its files from your disk. Continue?", IDOK)
            .ExpectMessage("Warning: This will permanently delete this drive and all its contents. Continue?",
                           IDOK);
        ASSERT_TRUE(OffLineNode(pasted)->OnCommand(ID_EDIT_CUT));
        ASSERT_TRUE(node->OnCommand(ID_EDIT_CLEAR));
    }
    // Qt carries out a deferred delete only when its event is delivered. No event loop runs here,
    // so the events are sent by hand before the root is checked for being empty.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(App().GetOffLineRoot()->GetChildren().empty());
    EXPECT_TRUE(App().GetWorkspaceView()->Children(Shell().Root()->GetNode()).empty());
    // The clipboard still holds a drive although both drives have left the project, so what it
    // holds does not depend on the objects in the tree.
    ASSERT_NE(ZRClipboard::Instance()->GetObject(), nullptr);
    EXPECT_EQ(ZRClipboard::Instance()->GetObject()->GetClass(), merrix::kDriveType);
}

TEST_F(MerrixProject, TheDeviceNetSettingsAmongTheGlobalVariablesBringTheirNodeAndTakeItAway) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
    auto* drive = dynamic_cast<ZRPyrra*>(InsertDrive(ID_INSERT_MERRIX));
    ASSERT_NE(drive, nullptr);
    ZRPyrraNodeMgr* node = OffLineNode(drive);
    ASSERT_NE(node, nullptr);
    const Strings before = TreeBelow(*node);
    // Name and size are set before the variable joins the list, because the arrival in the list is
    // what makes the drive look for its DeviceNet settings. The plain pointer is taken before the
    // ownership moves to the list, and is used afterwards only to call Remove.
    const auto add = [&](const char* name, int32_t size) {
        auto variable = std::make_unique<ZRVariable>();
        variable->Init();
        variable->GetName().SetValue(name);
        variable->GetSizeAttribute()->SetValue(size);
        ZRObject* added = variable.get();
        drive->GetGlobalVariables()->AddChild(std::move(variable), true);
        return added;
    };
    // Another size is no DeviceNet configuration. Each variable has its node below the list.
    Strings listed = before;
    listed.insert(std::find(listed.begin(), listed.end(), "Global Variables") + 1,
                  "Global Variables/DNetConfigData");
    // The name is right but the size is 9, so the variable gets its own node and the drive has no
    // DeviceNet object.
    ZRObject* other = add("DNetConfigData", 9);
    EXPECT_EQ(TreeBelow(*node), listed);
    EXPECT_EQ(drive->GetDeviceNet(), nullptr);
    // Removed before the next one is added, so that just one variable of this name is in the list
    // and the expected tree holds one node for it.
    other->Remove();

    // With size 10 the same name counts as the configuration: the variable's node appears as
    // before, and "Device Net" with it, directly after "Faults".
    ZRObject* config = add("DNetConfigData", 10);
    ASSERT_NE(drive->GetDeviceNet(), nullptr);
    Strings with = listed;
    with.insert(std::find(with.begin(), with.end(), "Faults") + 1, "Device Net");
    EXPECT_EQ(TreeBelow(*node), with);

    // Removing the variable must take away both nodes, which brings the tree back to the list
    // recorded at the start.
    config->Remove();
    EXPECT_EQ(drive->GetDeviceNet(), nullptr);
    EXPECT_EQ(TreeBelow(*node), before);
}

// Runs a drive through the whole circle: from the line into a project, through a saved file,
// changed there, and back onto the same drive on line. The simulated drive is asked at the end
// what it was given.
TEST_F(MerrixProject, CopyToOfflineGivesAnEqualDriveAndAProjectDrivePastesOntoTheDriveOnLine) {
    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{}, std::set<uint8_t>{},
                                                 std::set<uint8_t>{}, std::set<uint8_t>{kMerrixNode}};
    FakeClock fast{20};
    wiresim::MerrixDriveSim& merrix = line.Merrix();
    // A drive that has been set up: a value of its own, and its oscilloscope's channels named.
    merrix.SetLong(kMerrixNode, merrix::kDriveType, 1, merrix::drive::kDigitalIoType, 1);
    // Channels 1 to 4 are named "Channel A" to "Channel D": for channel 3, 'A' + 3 - 1 is 'C'.
    for (uint8_t channel = 1; channel <= 4; ++channel)
        merrix.SetText(kMerrixNode, merrix::kScopeChannelType, channel, merrix::attr::kName,
                       std::string("Channel ") + char('A' + channel - 1));
    auto* drive = dynamic_cast<ZRPyrra*>(ScanNode(line.Path(), kMerrixNode, [](ZRScanSettings& scan) {
        scan.scanMerrix = 1;
        scan.merrixFrom = scan.merrixTo = kMerrixNode;
    }));
    ASSERT_NE(drive, nullptr);
    ASSERT_FALSE(drive->GetDevice()->IsOffLine());
    // Recorded before the copy is made, so the copy is compared with the drive as it was found on
    // the line.
    const DriveValues onLine = CopiedValues(*drive);
    auto* node = dynamic_cast<ZRPyrraNodeMgr*>(NodeUnder(App().GetOnLineItem(), drive));
    ASSERT_NE(node, nullptr);
    {
        ModalScript script;
        script.ExpectFile(ModalKind::SaveFile, WorkFile("copied"), IDOK);
        ASSERT_TRUE(node->OnCommand(ID_COPY_TO_OFFLINE));
    }
    auto* copy = dynamic_cast<ZRPyrra*>(OnlyOffLineChild());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->GetDevice()->IsOffLine());
    EXPECT_TRUE(SameValues(onLine, CopiedValues(*copy)));
    EXPECT_EQ(copy->Find("Digital I/O Type")->GetAsString(), "Sinking");
    ASSERT_NO_FATAL_FAILURE(Reopen(WorkFile("copied.qdb")));
    // The reopening replaced the project's objects, so the copy has to be fetched again. The node
    // of the drive on line is not part of the project and is used further below.
    copy = dynamic_cast<ZRPyrra*>(OnlyOffLineChild());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(SameValues(onLine, CopiedValues(*copy)));

    // The project's drive, changed, pasted onto the drive on line: the drive takes its values and
    // keeps them at power-up.
    ASSERT_TRUE(copy->Find("Digital I/O Type")->SetAsString("Sourcing"));
    ZRPyrraNodeMgr* copyNode = OffLineNode(copy);
    ASSERT_NE(copyNode, nullptr);
    // Dropped, it goes onto the drive on line; the on-line drive goes onto no drive of the project.
    ZRTreeItem* dropItem = nullptr;
    // CanDrop is asked of the target, with the dragged node as its argument, and reports the
    // target through dropItem. The second call starts with the item left by the first, so it must
    // set it back to null to refuse.
    bool plain = false, withCtrl = false;
    node->CanDrop(copyNode->GetNode(), dropItem, plain, withCtrl);
    EXPECT_EQ(dropItem, node->GetNode());
    copyNode->CanDrop(node->GetNode(), dropItem, plain, withCtrl);
    EXPECT_EQ(dropItem, nullptr);
    ASSERT_TRUE(copyNode->OnCommand(ID_EDIT_COPY));
    ASSERT_TRUE(Enabled(*node, ID_EDIT_PASTE));
    // The count before the paste shows that the last service checked below was sent by the paste
    // and is not left over from an earlier step.
    const size_t services = merrix.Services(kMerrixNode).size();
    {
        ModalScript script;
        script.ExpectMessage("Are you sure you want to replace the Drive?", IDOK);
        ASSERT_TRUE(node->OnCommand(ID_EDIT_PASTE));
    }
    // The "Sourcing" set off line has arrived in the simulated drive itself and not only in the
    // object that stands for it.
    EXPECT_EQ(merrix.Long(kMerrixNode, merrix::kDriveType, 1, merrix::drive::kDigitalIoType), 0u);
    const std::vector<std::vector<uint8_t>> taken = merrix.Services(kMerrixNode);
    ASSERT_GT(taken.size(), services);
    // The last request goes to the drive object and comes after the values have been written, so
    // that what is kept at power-up includes them.
    EXPECT_EQ(taken.back(), (std::vector<uint8_t>{uint8_t(merrix::kDriveType), 128, 1}));
}

// Two drives on line, each with its own cam table, saved into a project and saved again over their
// off-line copies: each copy holds its own drive's table, and replacing a copy says nothing more.
TEST_F(MerrixProject, ASaveCopiesEachDrivesCamTableOverItsOffLineCopy) {
    // The map is ordered by node, so the drives are set up as A, then B, which is also the order
    // in which the questions about replacing are expected.
    const std::map<uint8_t, std::string> drives{{1, "Axis A"}, {2, "Axis B"}};
    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{}, std::set<uint8_t>{},
                                                 std::set<uint8_t>{}, std::set<uint8_t>{1, 2}};
    FakeClock fast{20};
    wiresim::MerrixDriveSim& merrix = line.Merrix();
    // A table that tells the drive and the round apart by its end position.
    const auto table = [](uint8_t node, int round) {
        ZRCamFile file;
        EXPECT_TRUE(file.SetPoint(1, 1000, 100.0 * node + round));
        EXPECT_TRUE(file.BuildContents());
        return file.GetContents();
    };
    // Changes the files on the simulated drives only. The project sees the new tables when the
    // next save copies them.
    const auto putTables = [&](int round) {
        for (const auto& [node, name] : drives)
            merrix.PutFile(node, "Cam.dir/Table.cam", table(node, round));
    };
    for (const auto& [node, name] : drives) {
        merrix.SetText(node, merrix::kDriveType, 1, merrix::attr::kName, name);
        merrix.SetText(node, merrix::kCamType, 1, merrix::attr::kName, "Cam");
        merrix.AddDirectory(node, "Cam.dir");
    }
    putTables(1);
    ASSERT_NE(ScanNode(line.Path(), 1,
                       [](ZRScanSettings& scan) {
                           scan.scanMerrix = 1;
                           scan.merrixFrom = 1;
                           scan.merrixTo = 2;
                       }),
              nullptr);
    // Both drives must have been found, or the comparison of their tables would fail for a reason
    // that has nothing to do with saving.
    ASSERT_EQ(App().GetOnLine()->GetChildren().size(), 2u);
    {
        ModalScript script;
        script.ExpectMessage("All online drives will be copied to offline", IDOK)
            .ExpectFile(ModalKind::SaveFile, WorkFile("line"), IDOK);
        ASSERT_TRUE(App().OnFileSave());
    }
    // The tables as the project holds them, by drive.
    const auto stored = [&] {
        std::map<std::string, std::vector<ZRFile::Bytes>> tables;
        for (const auto& [node, name] : drives) {
            auto* copy = dynamic_cast<ZRPyrra*>(DriveNamed(name));
            if (!copy)
                continue;
            for (ZRObject* child : copy->GetMotion()->GetCam()->GetChildren()) {
                ZRFile::Bytes bytes;
                if (auto* file = dynamic_cast<ZRCamFile*>(child); file && file->ReadStored(bytes))
                    tables[name].push_back(bytes);
            }
        }
        return tables;
    };
    // Exactly one table for each drive, built by the same function that filled the simulated
    // drives.
    const auto expected = [&](int round) {
        std::map<std::string, std::vector<ZRFile::Bytes>> tables;
        for (const auto& [node, name] : drives)
            tables[name] = {table(node, round)};
        return tables;
    };
    EXPECT_EQ(stored(), expected(1));

    putTables(2);
    {
        ModalScript script;
        // The second save finds off-line copies already there, so it first shows a dialog and then
        // asks once for each drive. Any further box would not be in the script.
        script
            .Expect(ModalKind::Dialog, "Quorvance",
                    [](platform::core::ModalRequest& r) {
                        // Clicking OK ends the dialog, and its own result is passed on as the
                        // answer, so the code that opened it sees what a user's click would give.
                        auto* dialog = static_cast<platform::ui::Dialog*>(r.dialog);
                        dialog->ClickButton(IDOK);
                        return dialog->Result();
                    })
            .ExpectMessage("Child Axis A already exists, Replace it?", IDOK)
            .ExpectMessage("Child Axis B already exists, Replace it?", IDOK);
        ASSERT_TRUE(App().OnFileSave());
    }
    EXPECT_EQ(stored(), expected(2));
    // The comparison is repeated on the reopened file, since the first one could still be met by
    // objects in memory.
    ASSERT_NO_FATAL_FAILURE(Reopen(WorkFile("line.qdb")));
    EXPECT_EQ(stored(), expected(2));
}

// A project saved while every drive's cam tables shared one directory still shows its table, which
// the next save keeps under the drive's own directory.
TEST_F(MerrixProject, AProjectOfTheSharedCamDirectoryStillShowsItsTable) {
    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{}, std::set<uint8_t>{},
                                                 std::set<uint8_t>{}, std::set<uint8_t>{1}};
    FakeClock fast{20};
    const ZRFile::Bytes table = CamTable();
    ASSERT_NO_FATAL_FAILURE(MakeOlderProject(line, {"Axis A"}, table));
    ASSERT_NO_FATAL_FAILURE(Reopen(WorkFile("older.qdb")));
    auto* copy = dynamic_cast<ZRPyrra*>(DriveNamed("Axis A"));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetMotion()->GetCam()->GetChildren().size(), 1u);
    auto* file = dynamic_cast<ZRCamFile*>(copy->GetMotion()->GetCam()->GetChildren().front());
    ASSERT_NE(file, nullptr);
    ZRFile::Bytes bytes;
    // The row lies at the shared path, so this read succeeds only if the drive's own table is also
    // looked for there.
    ASSERT_TRUE(file->ReadStored(bytes));
    EXPECT_EQ(bytes, table);
    // Read as the cam editor reads it, and written back.
    file->Refresh();
    file->SaveAll();
    // SaveAll writes the table back into the open project, and this call puts the project into its
    // file before it is reopened.
    ASSERT_TRUE(App().SaveDatabase());
    ASSERT_NO_FATAL_FAILURE(Reopen(WorkFile("older.qdb")));
    copy = dynamic_cast<ZRPyrra*>(DriveNamed("Axis A"));
    ASSERT_NE(copy, nullptr);
    // The earlier file pointer belongs to the project that was closed, so the table is looked up
    // again.
    file = dynamic_cast<ZRCamFile*>(copy->GetMotion()->GetCam()->GetChildren().front());
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->ReadStored(bytes));
    EXPECT_EQ(bytes, table);
    platform::db::Database db;
    db.Open(WorkFile("older.qdb"), true);
    // The pattern is the exact path and the count has to be 1: the table now lies under the
    // drive's own directory, where the older project had no row.
    EXPECT_EQ(db.QueryValue("SELECT count(*) FROM Files WHERE Path = 'Axis A.dir/Cam.dir/Table.cam'"),
              platform::db::Value{int64_t{1}});
}

// The table of an older project is renamed and deleted where it is kept: a rename takes it under
// its drive, and while another drive still reads the shared file, that one keeps it.
TEST_F(MerrixProject, AnOlderProjectsSharedTableIsRenamedAndDeletedWhereItIsKept) {
    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{}, std::set<uint8_t>{},
                                                 std::set<uint8_t>{}, std::set<uint8_t>{1, 2}};
    FakeClock fast{20};
    const ZRFile::Bytes table = CamTable();
    ASSERT_NO_FATAL_FAILURE(MakeOlderProject(line, {"Axis A", "Axis B"}, table));
    const std::string older = WorkFile("older.qdb");
    // Finds the table at each call instead of keeping a pointer, because each case opens its own
    // project and with it new objects.
    const auto rename = [&] { CamTableOf("Axis A")->GetName().SetValue("Renamed.cam"); };
    // Deletes the table through its tree node, as a user would. The node is found by comparing
    // models, since the tables of both drives carry the same name. A failed ASSERT leaves only
    // this function, not the test around it.
    const auto remove = [&] {
        ZRNodeMgr* drive = NodeUnder(Shell().Root()->GetNode(), DriveNamed("Axis B"));
        ASSERT_NE(drive, nullptr);
        const std::vector<ZRNodeMgr*> nodes = NodesBelow(*drive);
        const auto node = std::find_if(nodes.begin(), nodes.end(),
                                       [&](ZRNodeMgr* n) { return n->GetModel() == CamTableOf("Axis B"); });
        ASSERT_NE(node, nodes.end());
        ModalScript script;
        script.ExpectMessage("Warning: This will permanently delete this file. Continue?", IDOK);
        ASSERT_TRUE((*node)->OnCommand(ID_EDIT_CLEAR));
        // The deferred deletes are delivered here, so the removed node and its objects are gone
        // before the caller looks at the drives again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // Both orders are needed because the first step always meets a shared file that the other
    // drive still reads, while the second is taken when no other drive needs it. Rename and delete
    // each have to work in both positions.
    const struct {
        const char* order;
        std::function<void()> first, second;
    } cases[] = {{"rename, then delete", rename, remove}, {"delete, then rename", remove, rename}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        // Each case works on its own copy of the older project, so the changes of the first order
        // do not reach the second.
        const std::string project = WorkFile(std::string("older ") + c.order + ".qdb");
        ASSERT_TRUE(std::filesystem::copy_file(older, project));
        ASSERT_NO_FATAL_FAILURE(Reopen(project));
        ASSERT_NE(CamTableOf("Axis A"), nullptr);
        ASSERT_NE(CamTableOf("Axis B"), nullptr);
        // No box: the file is found where it is kept, and each drive reads its table throughout.
        c.first();
        // A drive whose table was just deleted gives null and is passed over. In the first order
        // both drives still have a table, the renamed one and the shared one, and both must read
        // the same bytes.
        for (const char* drive : {"Axis A", "Axis B"}) {
            ZRFile::Bytes bytes;
            if (ZRCamFile* file = CamTableOf(drive)) {
                EXPECT_TRUE(file->ReadStored(bytes) && bytes == table) << drive;
            }
        }
        c.second();
        ASSERT_TRUE(App().SaveDatabase());
        ASSERT_NO_FATAL_FAILURE(Reopen(project));
        ZRCamFile* renamed = CamTableOf("Axis A");
        ASSERT_NE(renamed, nullptr);
        EXPECT_EQ(renamed->GetName().GetValue(), "Renamed.cam");
        ZRFile::Bytes bytes;
        EXPECT_TRUE(renamed->ReadStored(bytes));
        EXPECT_EQ(bytes, table);
        // The deletion has to survive the save: a table that was still found at the shared path
        // would bring it back here.
        EXPECT_EQ(CamTableOf("Axis B"), nullptr);
        // Closed first, so that the file is read directly with the application no longer holding
        // it.
        ASSERT_TRUE(App().CloseDatabase());
        // Nothing is left at the shared path.
        platform::db::Database db;
        db.Open(project, true);
        // Joins all matching paths into one text, so equality with a single path proves two things
        // at once: the renamed table is under its drive, and no other cam file is left in the
        // project.
        EXPECT_EQ(db.QueryValue("SELECT group_concat(Path) FROM Files WHERE Path LIKE '%.cam'"),
                  platform::db::Value{std::string("Axis A.dir/Cam.dir/Renamed.cam")});
    }
}

} // namespace

} // namespace unit_MerrixDriveProjectTest
