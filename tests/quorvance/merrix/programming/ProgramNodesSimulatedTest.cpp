// The program nodes of an on-line drive over a pseudo-terminal: a built program downloaded by
// paste, run and stopped with its image animating, a download the drive breaks off, and a start
// that never ends.
#include "../PyrraStorageFixture.h"

#include "kitbase/model/ZRClipboard.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/ui/Command.h"
#include "platform/ui/CommandIds.h"
#include "quorvance/merrix/MerrixFamily.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/merrix/ZRPyrraDevice.h"
#include "quorvance/merrix/programming/ZRProgram.h"
#include "quorvance/merrix/programming/ZRProgramNodeMgr.h"
#include "quorvance/merrix/programming/ZRProgramsNodeMgr.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRMasterFactory.h"
#include "quorvance/shell/ZRMasterRowFactory.h"
#include "support/ModalScript.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace unit_ProgramNodesSimulatedTest {

namespace {

using namespace pyrratest;
using namespace merrix;
using platform::core::IDOK;
using namespace platform::ui::ids;

// Where the drive files a program pasted under the default name P.exe. The tests compare it both
// with the simulated file system and with the path attribute read back from the drive.
constexpr const char* kPath = "Programs.dir/P.exe";

// Answers every message with OK and keeps its text.
class OkToAll : public platform::core::ModalHook {
public:
    // Installing the hook returns the one that was active, and the destructor puts that one back.
    // Nested hooks must therefore go out of scope in reverse order of creation.
    OkToAll() : m_previous(platform::core::SetModalHook(this)) {}
    ~OkToAll() override { platform::core::SetModalHook(m_previous); }
    int Run(platform::core::ModalRequest& request) override {
        // The text is recorded before the answer is given, so seen[0] is the first message the
        // code under test raised.
        seen.push_back(request.text);
        return IDOK;
    }
    std::vector<std::string> seen;

private:
    platform::core::ModalHook* m_previous;
};

// Fixture with one attached drive and the tree node of its programs folder. Tests act on the nodes
// and then compare three views of the result: the object tree under folder, the items in view, and
// what the simulated drive holds.
class ProgramNodes : public PyrraLine {
protected:
    void SetUp() override {
        PyrraLine::SetUp();
        RegisterMerrix(families);
        // The factory is installed globally before the drive exists, because the drive and its
        // children are created while it is in place. The global is a bare pointer, so TearDown has
        // to clear it before this member dies.
        factory = std::make_unique<ZRMasterFactory>(families);
        ZRObject::SetFactory(factory.get());
        device = std::make_unique<ZRPyrraDevice>(storage.get());
        device->SetVersion(0x20000);
        drive = std::make_unique<ZRPyrra>();
        drive->Init();
        drive->Attach(device.get(), 1);
        // The folder is picked out of the drive's children by class. A fatal failure in SetUp
        // makes GoogleTest skip the test body, so tests can use folder and node without checking
        // them.
        for (ZRObject* child : drive->GetChildren())
            if (child->GetClass() == kProgramsFolderType)
                folder = child;
        ASSERT_NE(folder, nullptr);
        ZRTreeItem* item = view.InsertItem("Programs");
        node = new ZRProgramsNodeMgr(folder, item, &view);
        view.SetItemData(item, node);
        node->Initialize();
    }
    void TearDown() override {
        // The limit is static and outlives the fixture. One test lowers it to 20, which would leak
        // into later tests without this line.
        ZRProgramNodeMgr::s_MaxStartReads = 500;
        // The view goes first because its nodes point at the folder inside the drive. The drive
        // then goes before the device it was attached to by raw pointer, and the base fixture,
        // which supplies the storage under the device, is torn down last.
        view.OnDestroy();
        ZRClipboard::Instance()->Clear();
        drive.reset();
        device.reset();
        ZRObject::SetFactory(nullptr);
        PyrraLine::TearDown();
    }

    // A built program held on the clipboard, as Copy on a project's program leaves it.
    static void HoldProgram(const Bytes& executable, const std::string& name = "P.exe") {
        auto program = std::make_unique<ZRProgram>();
        program->Init();
        program->GetName().SetValue(name);
        program->GetContents() = executable;
        ZRClipboard::Instance()->SetObject(std::move(program));
    }
    // Gives null unless the folder's item has exactly one child and that child is a program node.
    // Tests that download several programs have to count the children instead.
    ZRProgramNodeMgr* ProgramNode() {
        std::vector<ZRTreeItem*> items = view.Children(node->GetNode());
        return items.size() == 1 ? dynamic_cast<ZRProgramNodeMgr*>(view.NodeOf(items[0])) : nullptr;
    }
    // Returns 0 both when the drive has no program and when it has several, so a nonzero result
    // also proves there is exactly one.
    uint8_t Instance() {
        const std::set<uint8_t> instances = sim.Instances(kNode, kProgramType);
        return instances.size() == 1 ? *instances.begin() : 0;
    }
    // Counts over everything the simulator has logged for the node, with no reset in between.
    // Expected values therefore add up through a test: a download followed by a delete gives 2.
    int SavedPowerUps() {
        int saves = 0;
        for (const Bytes& service : sim.Services(kNode))
            saves += service[0] == kDriveType && service[1] == drive::svc::kSavePowerUpValues;
        return saves;
    }
    // Counts requests for the state attribute of a program, told by their four-byte form. The size
    // is tested first so that the indexing stays in range. Tests call Sent() and drop its result
    // beforehand, which limits the count to what follows.
    int StateReads() {
        int reads = 0;
        for (const Bytes& request : Sent())
            reads += request.size() == 4 && request[0] == kProgramType && request[1] == 3 &&
                     request[3] == program::kState;
        return reads;
    }
    // Ticks of the workspace timer; the images the item had after each.
    std::vector<int> Ticks(ZRProgramNodeMgr& program, int ticks) {
        std::vector<int> images;
        ZRUpdate tick(ZRUpdate::RefreshTick);
        for (int i = 0; i < ticks; ++i) {
            // The tick goes straight to the node with the view as sender. No real timer is
            // involved, so the number of ticks, and with it the number of state reads, is exact.
            program.OnUpdate(static_cast<ZRMvcModel*>(&view), &tick);
            images.push_back(view.ItemImage(program.GetNode()));
        }
        return images;
    }
    // Common start for tests that need a program on the drive; it accounts for one power-up save.
    // A failed ASSERT returns from this helper only, and the calling test carries on.
    void Download() {
        HoldProgram(Bytes(500, 0x5A));
        node->OnPaste();
        ASSERT_NE(Instance(), 0);
        ASSERT_NE(ProgramNode(), nullptr);
    }

    ZRFamilyRegistry families;
    std::unique_ptr<ZRMasterFactory> factory;
    std::unique_ptr<ZRPyrraDevice> device;
    std::unique_ptr<ZRPyrra> drive;
    // Borrowed from the drive, which owns it as a child, so it dangles once TearDown has reset the
    // drive.
    ZRObject* folder = nullptr;
    ZRWorkspaceView view;
    ZRProgramsNodeMgr* node = nullptr;
};

} // namespace

// Pastes 500 bytes and checks the order of requests on the line: all chunks, then the path, then
// the save. A path written earlier would name an executable that is not yet complete.
TEST_F(ProgramNodes, APastedProgramIsWrittenInChunksThenItsPathAndThePowerUpValuesAreSaved) {
    Bytes executable(500);
    // The pattern makes chunks differ, so a lost, repeated or swapped chunk shows up. Byte 0 is 0,
    // while byte 230, the first of the second chunk, is 1610 modulo 256, which is 74.
    for (size_t i = 0; i < executable.size(); ++i)
        executable[i] = static_cast<uint8_t>(i * 7);
    HoldProgram(executable);
    // Drops the requests logged so far, so that the indices below refer to the paste alone.
    Sent();
    node->OnPaste();

    const uint8_t instance = Instance();
    ASSERT_NE(instance, 0);
    EXPECT_EQ(sim.File(kNode, kPath), executable);
    std::string path;
    ASSERT_TRUE(storage->ReadString(kProgramType, instance, program::kPath, path));
    EXPECT_EQ(path, kPath);
    EXPECT_EQ(SavedPowerUps(), 1);
    // Chunks of 230 bytes, and the path only once the whole executable is in the drive.
    std::vector<int> chunks;
    // Each index ends up at the last matching request. One that never occurs stays 0, and the
    // strict comparisons below then fail for the path and for the save.
    size_t lastChunk = 0, pathSet = 0, saved = 0;
    const std::vector<Bytes> sent = Sent();
    for (size_t i = 0; i < sent.size(); ++i) {
        if (sent[i][0] == kFileType && sent[i][1] == fileservice::kWrite) {
            // Byte 7 of a write request carries the chunk's length; 500 bytes come out as 230, 230
            // and 40.
            chunks.push_back(sent[i][7]);
            lastChunk = i;
        }
        if (sent[i][0] == kProgramType && sent[i][1] == 4 && sent[i][3] == program::kPath)
            pathSet = i;
        if (sent[i][0] == kDriveType && sent[i][1] == drive::svc::kSavePowerUpValues)
            saved = i;
    }
    EXPECT_EQ(chunks, (std::vector<int>{230, 230, 40}));
    EXPECT_GT(pathSet, lastChunk);
    EXPECT_GT(saved, pathSet) << "the power-up values are saved once the program is complete";

    ZRProgramNodeMgr* program = ProgramNode();
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(view.ItemText(program->GetNode()), "P.exe");
    EXPECT_EQ(view.ItemImage(program->GetNode()), ZRImages::kProgram);

    // The drive's node makes these nodes through the family's registry.
    ZRNodeMaker makeFolder = families.FindNode(kProgramsFolderType);
    ZRNodeMaker makeProgram = families.FindNode(kProgramType);
    ASSERT_TRUE(makeFolder && makeProgram);
    // The makers are called without item or view because only the type of node matters. The node
    // returned is a temporary and is gone at the end of the statement.
    EXPECT_NE(dynamic_cast<ZRProgramsNodeMgr*>(makeFolder(folder, nullptr, nullptr).get()), nullptr);
    EXPECT_NE(dynamic_cast<ZRProgramNodeMgr*>(makeProgram(folder->GetChildren()[0], nullptr, nullptr).get()),
              nullptr);

    // Pasted again, the namesake is replaced only when the user agrees.
    {
        // The clipboard still holds the program after the first paste, so the same call runs into
        // its own namesake. With No as the answer nothing is stored, and the save count stays at
        // 1.
        ModalScript script;
        script.ExpectMessage("Child P.exe already exists, Replace it?", platform::core::IDNO);
        node->OnPaste();
    }
    EXPECT_EQ(SavedPowerUps(), 1);
}

TEST_F(ProgramNodes, ADoubleClickShowsThePowerUpModeTitledWithThePathAndFollowsARename) {
    Download();
    // The name holds a placeholder as QString::arg uses it. It has to reach the window title as
    // plain text and not be filled in with another part of the path.
    drive->GetName().SetValue("Cell %1");
    ZRProgramNodeMgr& program = *ProgramNode();
    // The row factory is a global setting that the properties grid needs for its rows, so it is
    // set before the double click and cleared at the end of the test.
    ZRNodeMgr::SetFactory(ZRMasterRowFactory::Instance());
    program.OnLButtonDblClk(0, {});
    ZRPropertiesView* properties = program.GetPropsView();
    ASSERT_NE(properties, nullptr);
    const std::string folderName = folder->GetName().GetValue();
    QWidget* frame = program.GetPropsFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->windowTitle().toStdString(), "Cell %1/" + folderName + "/P.exe");
    ASSERT_NE(properties->m_pPropertiesGrid, nullptr);
    ZRPropertiesGrid* grid = properties->m_pPropertiesGrid;
    std::vector<std::string> captions;
    // Grid rows count from 1, and column 1 holds the caption.
    for (int row = 1; row <= static_cast<int>(grid->GetRows().size()); ++row)
        captions.push_back(grid->Value(row, 1));
    EXPECT_NE(std::find(captions.begin(), captions.end(), "Powerup Mode"), captions.end());

    // The rename is made on the model, not through the window, so the title can only change if the
    // open frame is told of it.
    program.GetModel()->GetName().SetValue("Q.exe");
    EXPECT_EQ(frame->windowTitle().toStdString(), "Cell %1/" + folderName + "/Q.exe");
    frame->close();
    ZRNodeMgr::SetFactory(nullptr);
}

TEST_F(ProgramNodes, RunAndStopFollowTheDrivesStateAndTheImageAnimatesWhileItRuns) {
    Download();
    ZRProgramNodeMgr& program = *ProgramNode();
    // The drive reports the program as starting for a few reads. OnRun has to keep reading until
    // that is over, which is why the state is already running when it returns.
    sim.SetStartReads(kNode, 3);
    program.OnRun();
    EXPECT_EQ(sim.ProgramStateOf(kNode, Instance()), MerrixDriveSim::kRunning);
    {
        ModalScript script;
        script.ExpectMessage("Error: Program already starting.", IDOK);
        program.OnRun();
    }
    // Six images, one per tick; the sixth tick reads the state again.
    Sent();
    // The images cycle through 18 to 23, and the sixth tick wraps round to 18. Reading the state
    // once per cycle keeps the animation from putting a request on the line at each tick.
    EXPECT_EQ(Ticks(program, 6), (std::vector<int>{19, 20, 21, 22, 23, 18}));
    EXPECT_EQ(StateReads(), 1);

    program.OnStop();
    // Unlike OnRun, OnStop does not wait for the end: it returns while the drive is still
    // stopping, and later ticks find out that it has stopped.
    EXPECT_EQ(sim.ProgramStateOf(kNode, Instance()), MerrixDriveSim::kStopping);
    {
        ModalScript script;
        script.ExpectMessage("Program already stopping", IDOK);
        program.OnStop();
    }
    // Stopped, the item keeps the image it had last.
    const std::vector<int> images = Ticks(program, 12);
    EXPECT_EQ(sim.ProgramStateOf(kNode, Instance()), MerrixDriveSim::kIdle);
    // While the program runs, neighbouring ticks show different images, so two equal ones at the
    // end mean the animation has ceased.
    EXPECT_EQ(images.back(), images[images.size() - 2]);
    {
        ModalScript script;
        script.ExpectMessage("Program isn't running", IDOK);
        program.OnStop();
    }
}

TEST_F(ProgramNodes, AProgramThatEndsAtOnceTellsItsFaultAndOneWithoutFaultSaysNothing) {
    Download();
    ZRProgramNodeMgr& program = *ProgramNode();
    sim.SetStartReads(kNode, 0);
    program.OnRun(); // no fault: no message
    // Puts the program back to idle, so the next run reaches the start itself and is not turned
    // away as already running.
    sim.SetProgramState(kNode, Instance(), MerrixDriveSim::kIdle);
    sim.SetStartFault(kNode, -24);
    {
        ModalScript script;
        script.ExpectMessage("Program Fault: Invalid symbol\nProgram may be targeted for firmware newer",
                             IDOK);
        program.OnRun();
    }
    // No reset to idle is needed here: a start that ended in a fault leaves the program ready to
    // be run again. This code takes its text from the storage's error table, without the firmware
    // hint of the previous one.
    sim.SetStartFault(kNode, MerrixDriveSim::kFileSystemError);
    {
        ModalScript script;
        script.ExpectMessage("Program Fault: " + PyrraStorage::GetErrorText(MerrixDriveSim::kFileSystemError),
                             IDOK);
        program.OnRun();
    }
}

TEST_F(ProgramNodes, ARunOnAStoppingProgramKillsItFirstWhenTheUserAgrees) {
    Download();
    ZRProgramNodeMgr& program = *ProgramNode();
    sim.SetProgramState(kNode, Instance(), MerrixDriveSim::kStopping);
    {
        ModalScript script;
        script.ExpectMessage("Program stopping. Kill program and continue?", platform::core::IDCANCEL);
        program.OnRun();
    }
    EXPECT_EQ(sim.ProgramStateOf(kNode, Instance()), MerrixDriveSim::kStopping);
    // Set again so that the second half begins with a stopping program even if the check above
    // failed, since EXPECT does not end the test.
    sim.SetProgramState(kNode, Instance(), MerrixDriveSim::kStopping);
    {
        ModalScript script;
        script.ExpectMessage("Program stopping. Kill program and continue?", IDOK);
        program.OnRun();
    }
    EXPECT_EQ(sim.ProgramStateOf(kNode, Instance()), MerrixDriveSim::kRunning);
}

TEST_F(ProgramNodes, AStartThatNeverEndsIsGivenUpAfterItsReads) {
    Download();
    ZRProgramNodeMgr& program = *ProgramNode();
    // Must be lowered before OnRun. With the normal limit of 500 the same check would have to
    // expect 501 reads.
    ZRProgramNodeMgr::s_MaxStartReads = 20;
    sim.SetStartReads(kNode, -1);
    Sent();
    {
        ModalScript script;
        script.ExpectMessage("The program did not start: the drive still reports it starting.", IDOK);
        program.OnRun();
    }
    // One read of the state comes on top of the limited ones, so a limit of 20 gives 21 requests.
    EXPECT_EQ(StateReads(), 1 + 20);
}

TEST_F(ProgramNodes, ADriveThatRefusesAChunkMidDownloadKeepsNeitherProgramNorFile) {
    // 700 bytes need four chunks: three of 230 and one of 10. The drive takes the first and
    // refuses the second, so a partly written file exists that has to be removed again.
    HoldProgram(Bytes(700, 1));
    sim.RefuseChunkAfter(1, MerrixDriveSim::kFileSystemError);
    {
        // Used in place of a ModalScript because only the first message matters here, not how many
        // follow.
        OkToAll answers;
        node->OnPaste();
        ASSERT_FALSE(answers.seen.empty()) << "the failure is told";
        EXPECT_NE(answers.seen[0].find("Error trying to write the file Programs.dir/P.exe."),
                  std::string::npos)
            << answers.seen[0];
    }
    // The failed program must be gone from all four places: the object tree, the view, the drive's
    // instances and its file system.
    EXPECT_TRUE(folder->GetChildren().empty());
    EXPECT_TRUE(view.Children(node->GetNode()).empty());
    EXPECT_TRUE(sim.Instances(kNode, kProgramType).empty());
    EXPECT_EQ(sim.File(kNode, kPath), std::nullopt);
}

TEST_F(ProgramNodes, ADriveThatGoesSilentMidDownloadLeavesNoProgramReportedAsStored) {
    HoldProgram(Bytes(700, 1));
    sim.PullCableAfterChunks(1);
    // This hook answers OK to everything and so never asks for a retry, which lets the paste end
    // in failure.
    OkToAll answers;
    node->OnPaste();
    EXPECT_FALSE(answers.seen.empty()) << "the failure is told";
    // Only the program's side of the result is checked after this. With the cable out, no request
    // could reach the drive to remove what it had already stored.
    sim.PlugCable();
    EXPECT_TRUE(folder->GetChildren().empty());
    EXPECT_TRUE(view.Children(node->GetNode()).empty());
    EXPECT_EQ(SavedPowerUps(), 0);
}

// The cable pulled after the drive wrote a chunk of a pasted program and before its answer came
// back, plugged back while the question is up, and Retry: the drive holds the executable it runs at
// power-up once, not with a chunk twice.
TEST_F(ProgramNodes, APasteRetriedAfterALostAnswerDownloadsEveryChunkOnce) {
    Bytes executable(700); // four chunks
    // The pattern differs from chunk to chunk, so a chunk written twice changes the file's content
    // as well as possibly its length.
    for (size_t i = 0; i < executable.size(); ++i)
        executable[i] = static_cast<uint8_t>(i * 7);
    // The 700 bytes go out as 230, 230, 230 and 10, so skipping 0, 1 and 3 writes loses the answer
    // to the first, the second and the last chunk.
    const struct {
        const char* name;
        int skip; // chunks written before the one whose answer is lost
    } cases[] = {{"FIRST.exe", 0}, {"MIDDLE.exe", 1}, {"LAST.exe", 3}};
    size_t programs = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HoldProgram(executable, c.name);
        sim.PullCableBeforeReplyTo(static_cast<uint8_t>(kFileType), fileservice::kWrite, c.skip);
        {
            ModalScript script;
            script.Expect(platform::core::ModalKind::MessageBox,
                          "Communications have been lost with the drive, Retry?",
                          [this](platform::core::ModalRequest&) {
                              // The cable goes back in while the question is still open, so the
                              // line works again by the time Retry is returned.
                              sim.PlugCable();
                              return platform::core::IDRETRY;
                          });
            node->OnPaste();
        }
        EXPECT_EQ(sim.File(kNode, std::string("Programs.dir/") + c.name), executable);
        // The count is raised inside this check, and the next line relies on the new value. Each
        // case adds one program, because the names differ and none replaces another.
        EXPECT_EQ(folder->GetChildren().size(), ++programs);
        EXPECT_EQ(view.Children(node->GetNode()).size(), programs);
    }
    EXPECT_EQ(sim.Instances(kNode, kProgramType).size(), programs);
    // One save for each of the three pastes; a retry adds none.
    EXPECT_EQ(SavedPowerUps(), 3);
}

TEST_F(ProgramNodes, DeletingAProgramTakesItOffTheDriveAndSavesThePowerUpValues) {
    Download();
    ZRProgramNodeMgr* program = ProgramNode();
    // For a program on the drive all of these commands are enabled, whatever its run state. A
    // project's built program offers only some of them.
    for (unsigned id : {ID_EDIT_CUT, ID_EDIT_CLEAR, ID_EDIT_COPY, ID_RUN, ID_STOP, ID_KILL}) {
        platform::ui::CommandState state;
        program->OnUpdateCommand(id, state);
        EXPECT_TRUE(state.enabled) << id;
    }
    std::string report;
    node->DoReport(report);
    // A search from the end limited to position 0 tests whether the report starts with this
    // heading.
    EXPECT_EQ(report.rfind("Programs\r\n", 0), 0u) << report;
    {
        ModalScript script;
        script.ExpectMessage("Warning: This will permanently delete this program. Continue?",
                             platform::core::IDCANCEL);
        program->OnDelete();
    }
    // After Cancel the program must still be on the drive. Only the second attempt, answered with
    // OK, removes the instance, the file and the tree item.
    EXPECT_NE(Instance(), 0);
    {
        ModalScript script;
        script.ExpectMessage("Warning: This will permanently delete this program. Continue?", IDOK);
        program->OnDelete();
    }
    EXPECT_TRUE(sim.Instances(kNode, kProgramType).empty());
    EXPECT_EQ(sim.File(kNode, kPath), std::nullopt);
    EXPECT_TRUE(view.Children(node->GetNode()).empty());
    EXPECT_EQ(SavedPowerUps(), 2); // after the download and after the delete
}

TEST_F(ProgramNodes, ACutProgramLeavesTheDriveAndPastesBackWhole) {
    Download();
    {
        ModalScript script;
        script.ExpectMessage("Warning: Cutting program P.exe will remove it from the drive. Continue?", IDOK);
        ProgramNode()->OnCut();
    }
    EXPECT_TRUE(sim.Instances(kNode, kProgramType).empty());
    EXPECT_EQ(sim.File(kNode, kPath), std::nullopt);
    EXPECT_EQ(SavedPowerUps(), 2);
    // The clipboard keeps ownership; this pointer is only for looking. Once the cut has removed
    // the drive's file, the contents held here are what the paste below has to restore.
    auto* held = dynamic_cast<ZRProgram*>(ZRClipboard::Instance()->GetObject());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetContents(), Bytes(500, 0x5A));

    node->OnPaste();
    EXPECT_EQ(sim.File(kNode, kPath), Bytes(500, 0x5A));
    // The download, the cut and the second paste each save once.
    EXPECT_EQ(SavedPowerUps(), 3);
}

TEST_F(ProgramNodes, ADroppedProgramIsDownloadedAndAResetTakesEveryProgramOff) {
    ZRObject project;
    project.SetClass(kProjectType);
    auto owned = std::make_unique<ZRProgram>();
    owned->Init();
    owned->GetName().SetValue("P.exe");
    owned->GetContents() = Bytes(300, 0x33);
    // Kept before ownership moves to the project, since the node needs the address afterwards. The
    // project is a local declared first, so it outlives the node that points into it.
    ZRProgram* built = owned.get();
    project.AddChild(std::move(owned), false);
    ZRTreeItem* item = view.InsertItem("P.exe");
    auto* source = new ZRProgramNodeMgr(built, item, &view);
    view.SetItemData(item, source);
    source->Initialize();

    // The dragged item leads to its node and from there to the program. The 300 bytes then go down
    // to the drive as a paste would send them.
    node->DragCopy(item);
    EXPECT_EQ(sim.File(kNode, kPath), Bytes(300, 0x33));
    EXPECT_EQ(view.Children(node->GetNode()).size(), 1u);
    EXPECT_EQ(SavedPowerUps(), 1);

    // Reset removes the program without asking, unlike a delete or a cut, so no script stands
    // ready for a message.
    node->Reset();
    EXPECT_TRUE(sim.Instances(kNode, kProgramType).empty());
    EXPECT_EQ(sim.File(kNode, kPath), std::nullopt);
    EXPECT_TRUE(view.Children(node->GetNode()).empty());
    // The item is parted from its node before it is removed, and the test then deletes the node it
    // created itself.
    view.SetItemData(item, nullptr);
    view.DeleteItem(item);
    delete source;
}

TEST_F(ProgramNodes, AProjectsBuiltProgramIsNeitherCutNorDeletedNorPastedOver) {
    ZRObject project;
    // Being the child of an object of the project class is what sets this program apart from one
    // on the drive.
    project.SetClass(kProjectType);
    auto owned = std::make_unique<ZRProgram>();
    owned->Init();
    ZRProgram* built = owned.get();
    project.AddChild(std::move(owned), false);
    ZRTreeItem* item = view.InsertItem("P.exe");
    auto* program = new ZRProgramNodeMgr(built, item, &view);
    view.SetItemData(item, program);
    program->Initialize();
    // With a program on the clipboard, a disabled Paste is due to the kind of node and not to an
    // empty clipboard.
    HoldProgram({1});
    // The first entry is spelled as a pair so that the type of the whole list can be deduced; the
    // others follow it.
    for (auto [id, enabled] : {std::pair{ID_EDIT_CUT, false},
                               {ID_EDIT_CLEAR, false},
                               {ID_EDIT_PASTE, false},
                               {ID_EDIT_COPY, true},
                               {ID_RUN, false}}) {
        platform::ui::CommandState state;
        program->OnUpdateCommand(id, state);
        EXPECT_EQ(state.enabled, enabled) << id;
    }
    view.DeleteItem(item);
    delete program;
}

TEST_F(ProgramNodes, AProgramDropsAsACopyAndAProgramsFolderAlsoAsAMove) {
    // A program and a programs folder elsewhere in the tree, and the folder's own program.
    auto heldProgram = std::make_unique<ZRProgram>();
    heldProgram->Init();
    heldProgram->GetName().SetValue("Q.exe");
    ZRTreeItem* programItem = view.InsertItem("Q.exe");
    auto* programNode = new ZRProgramNodeMgr(heldProgram.get(), programItem, &view);
    view.SetItemData(programItem, programNode);
    ZRObject* other = factory->CreateObject(kProgramsFolderType).release();
    // Takes back ownership of the folder released above, so it is freed at the end of the test,
    // after the node that points to it.
    std::unique_ptr<ZRObject> otherFolder(other);
    other->Init();
    ZRTreeItem* folderItem = view.InsertItem("Other");
    auto* folderNode = new ZRProgramsNodeMgr(other, folderItem, &view);
    view.SetItemData(folderItem, folderNode);

    struct Case {
        ZRTreeItem* dragged;
        // Whether a target is given at all, and whether a drop copies without and with the Ctrl
        // key; false means that it moves.
        bool offered, plainCopies, ctrlCopies;
    };
    for (const Case& c : {Case{programItem, true, true, true}, Case{folderItem, true, false, true}}) {
        // Starts as null, so a value afterwards shows that the folder accepted the drag.
        ZRTreeItem* target = nullptr;
        bool plain = false, ctrl = false;
        node->CanDrop(c.dragged, target, plain, ctrl);
        EXPECT_EQ(target != nullptr, c.offered) << view.ItemText(c.dragged);
        EXPECT_EQ(plain, c.plainCopies) << view.ItemText(c.dragged);
        EXPECT_EQ(ctrl, c.ctrlCopies) << view.ItemText(c.dragged);
    }
    Download();
    // Starts as a valid item this time, because a refusal has to clear it; starting from null
    // would prove nothing.
    ZRTreeItem* target = node->GetNode();
    bool plain = false, ctrl = false;
    node->CanDrop(ProgramNode()->GetNode(), target, plain, ctrl);
    EXPECT_EQ(target, nullptr) << "a program of this folder is no drop target here";
    view.DeleteItem(programItem);
    delete programNode;
    view.DeleteItem(folderItem);
    delete folderNode;
}

} // namespace unit_ProgramNodesSimulatedTest
