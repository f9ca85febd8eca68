// A Merrix drive as a user meets it on line: a scan finds it beside a Tarvik drive, its node shows
// the drive's blocks, a choice made in its properties reaches the drive and the idle refresh brings
// the drive's own changes back, a refusal shows the drive's words, a reset never leaves the drive
// marked dead, and a drive that falls silent leaves the workspace alone.
#include "../shell/ProjectFixture.h"
#include "../shell/PropertyRows.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRIdleController.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/ZRGroupRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/ui/ChildFrame.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/PyrraStorage.h"
#include "quorvance/merrix/ZRCamNodeMgrMerrix.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/merrix/ZRPyrraNodeMgr.h"
#include "quorvance/merrix/programming/ZRCamFile.h"
#include "quorvance/merrix/programming/ZRCamFileNodeMgr.h"
#include "quorvance/merrix/programming/ZRCamPropsView.h"
#include "quorvance/merrix/programming/ZRCamTableView.h"
#include "quorvance/merrix/programming/ZRCamView.h"
#include "quorvance/shell/ZRDriveNodeCommands.h"
#include "quorvance/shell/ZRDrivers.h"
#include "support/ui/GridTyping.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MixedLineSim.h"

#include <QTest>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace unit_MerrixDriveRoadTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDNO;
using platform::core::IDOK;
using platform::core::IDYES;
using propertyrows::Choose;
using propertyrows::Shown;
using Strings = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

constexpr uint8_t kTarvikNode = 1;
constexpr uint8_t kMerrixNode = 2;
constexpr uint8_t kControl = merrix::kDriveType;

// The node's children of a fresh simulated drive, in tree order (it has no DeviceNet settings).
const Strings kChildren = {
    "Motion",          "Motor",         "Tuning",         "Encoders",         "Digital Inputs",
    "Digital Outputs", "Analog Inputs", "Analog Outputs", "Monitor",          "Oscilloscope",
    "Programs",        "Archives",      "Files",          "Global Variables", "Faults",
    "Service Info"};

// Waits as the link's clock does, but fails the first wait of the length given with something the
// link never throws.
class FailingWait : public WireClock {
public:
    explicit FailingWait(uint32_t failing) : m_Failing(failing), m_Previous(&WireClock::Get()) {
        WireClock::Install(this);
    }
    ~FailingWait() override { WireClock::Install(m_Previous); }
    uint32_t Now() override { return m_Previous->Now(); }
    void Sleep(uint32_t ms) override {
        if (ms == m_Failing)
            throw std::runtime_error("wait failed");
        m_Previous->Sleep(ms);
    }
    void WaitReadable(int fd, uint32_t ms) override { m_Previous->WaitReadable(fd, ms); }

private:
    uint32_t m_Failing;
    WireClock* m_Previous;
};

// Answers each box with the answer of the first text it contains, and counts what it was asked.
class AnswerByText : public platform::core::ModalHook {
public:
    explicit AnswerByText(std::vector<std::pair<std::string, int>> answers)
        : m_Answers(std::move(answers)), m_Previous(platform::core::SetModalHook(this)) {}
    ~AnswerByText() override { platform::core::SetModalHook(m_Previous); }
    AnswerByText(const AnswerByText&) = delete;
    AnswerByText& operator=(const AnswerByText&) = delete;
    int Run(platform::core::ModalRequest& request) override {
        m_Asked.push_back(request.text);
        for (const auto& [text, button] : m_Answers)
            if (request.text.find(text) != std::string::npos)
                return button;
        ADD_FAILURE() << "unexpected box: " << request.text;
        return IDCANCEL;
    }
    int Count(const std::string& text) const {
        return int(std::count_if(m_Asked.begin(), m_Asked.end(), [&text](const std::string& asked) {
            return asked.find(text) != std::string::npos;
        }));
    }
    std::string Asked() const {
        std::string all;
        for (const std::string& asked : m_Asked)
            all += asked + "\n";
        return all;
    }

private:
    std::vector<std::pair<std::string, int>> m_Answers;
    platform::core::ModalHook* m_Previous;
    std::vector<std::string> m_Asked;
};

class MerrixRoad : public ProjectFixture {
protected:
    // Tarvik at node 1 and Merrix at node 2 on one line, scanned by the program; the Merrix node.
    void Scan() {
        // The Tarvik drive's arrival notice switched off, as its "Don't show this message again" does.
        WriteSettings(kQuietStart);
        ASSERT_NO_FATAL_FAILURE(StartFrame(false, true));
        ZROnLine* online = OnLineAt(line.Path());
        ZRScanSettings& scan = online->GetScanSettings();
        scan.scanFenwa = scan.scanZelna = 0;
        scan.scanTarvik = scan.scanMerrix = 1;
        scan.tarvikFrom = scan.tarvikTo = kTarvikNode;
        scan.merrixFrom = scan.merrixTo = kMerrixNode;
        RunScan(*online, 20);
        ASSERT_NO_FATAL_FAILURE(FindNode());
    }
    // A Rescan, as the user starts one once a drive given up answers again.
    void Rescan() {
        RunScan(*App().GetOnLine(), 20);
        ASSERT_NO_FATAL_FAILURE(FindNode());
    }
    // The Merrix drive's node after a scan.
    void FindNode() {
        ASSERT_FALSE(App().GetOnLine()->IsScanning());
        m_Node = nullptr;
        ZRWorkspaceView* view = App().GetWorkspaceView();
        const std::vector<ZRTreeItem*> drives = view->Children(App().GetOnLineItem());
        ASSERT_EQ(drives.size(), 2u);
        for (ZRTreeItem* item : drives)
            if (auto* node = dynamic_cast<ZRPyrraNodeMgr*>(view->NodeOf(item)))
                m_Node = node;
        ASSERT_NE(m_Node, nullptr);
        m_Drive = m_Node->GetDrive();
        ASSERT_NE(m_Drive, nullptr);
    }
    Strings ChildTexts() {
        Strings texts;
        ZRWorkspaceView* view = App().GetWorkspaceView();
        for (ZRTreeItem* item : view->Children(m_Node->GetNode()))
            texts.push_back(view->ItemText(item));
        return texts;
    }
    ZRPropertiesGrid* OpenProperties() {
        m_Node->ShowProperties();
        ZRPropertiesView* view = m_Node->GetPropsView();
        if (!view)
            return nullptr;
        platform::ui::ChildFrame::FrameOf(view)->resize(900, 900);
        QCoreApplication::processEvents();
        return view->m_pPropertiesGrid;
    }
    // The Control class services the drive took since the last call.
    std::vector<Bytes> ControlServices() {
        std::vector<Bytes> taken;
        const std::vector<Bytes> all = merrix.Services(kMerrixNode);
        for (size_t i = m_Seen; i < all.size(); ++i)
            if (!all[i].empty() && all[i][0] == kControl)
                taken.push_back(all[i]);
        m_Seen = all.size();
        return taken;
    }
    PyrraStorage& Storage() { return dynamic_cast<PyrraStorage&>(*m_Drive->GetDevice()->GetStorage()); }
    // Motion > Cam > Insert Table, its editor opened from its node and the second point's position
    // typed into the grid, not saved.
    void OpenEditedTable(const std::string& position, ZRCamFileNodeMgr*& node) {
        ZRWorkspaceView* view = App().GetWorkspaceView();
        ZRNodeMgr* motion = nullptr;
        for (ZRTreeItem* item : view->Children(m_Node->GetNode()))
            if (view->ItemText(item) == "Motion")
                motion = view->NodeOf(item);
        ASSERT_NE(motion, nullptr);
        ZRCamNodeMgrMerrix* camNode = nullptr;
        for (ZRTreeItem* item : view->Children(motion->GetNode()))
            if (auto* cam = dynamic_cast<ZRCamNodeMgrMerrix*>(view->NodeOf(item)))
                camNode = cam;
        ASSERT_NE(camNode, nullptr);
        camNode->OnInsertTable();
        const std::vector<ZRTreeItem*> tables = view->Children(camNode->GetNode());
        ASSERT_EQ(tables.size(), 1u);
        node = dynamic_cast<ZRCamFileNodeMgr*>(view->NodeOf(tables[0]));
        ASSERT_NE(node, nullptr);
        node->OnLButtonDblClk(0, QPoint());
        ASSERT_NO_FATAL_FAILURE(
            TypeIntoCell(*Editor(*node)->GetTableView(), 2, ZRCamTableView::kPositionCol, position));
        ASSERT_TRUE(node->GetCamFile()->IsModified());
    }
    static ZRCamView* Editor(ZRCamFileNodeMgr& node) {
        CSizableChildFrame* frame = node.GetEditorFrame();
        return frame ? dynamic_cast<ZRCamView*>(frame->widget()) : nullptr;
    }
    // The second point's position of the table the drive holds at the path.
    std::optional<double> DrivePosition(const std::string& path) {
        const std::optional<Bytes> bytes = merrix.File(kMerrixNode, path);
        if (!bytes)
            return std::nullopt;
        ZRCamFile table;
        table.GetContents() = *bytes;
        table.ParseContents();
        return table.GetPosition(1);
    }
    // An exchange with the drive, as the idle refresh makes one.
    void Exchange() { m_Drive->Find("Digital I/O Type")->Refresh(true); }
    // Idles until the Merrix drive has left the workspace.
    void IdleUntilTheDriveLeaves() {
        for (int tick = 0; tick < 20 && App().GetOnLine()->FindDrive(kMerrixNode); ++tick)
            ZRIdleController::Instance()->DoIdle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{kTarvikNode}, std::set<uint8_t>{},
                                                 std::set<uint8_t>{}, std::set<uint8_t>{kMerrixNode}};
    wiresim::MerrixDriveSim& merrix = line.Merrix();
    FakeClock fast{20};
    ZRPyrraNodeMgr* m_Node = nullptr;
    ZRPyrra* m_Drive = nullptr;
    size_t m_Seen = 0;
};

TEST_F(MerrixRoad, AScanShowsTheDriveWithItsBlocksAndItsPropertiesTalkToTheDrive) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    EXPECT_EQ(App().GetWorkspaceView()->ItemText(m_Node->GetNode()), "Drive");
    EXPECT_EQ(ChildTexts(), kChildren);

    ZRPropertiesGrid* grid = OpenProperties();
    ASSERT_NE(grid, nullptr);
    constexpr uint8_t kIoType = merrix::drive::kDigitalIoType;
    ASSERT_EQ(Shown(grid, "Digital I/O Type"), "Sourcing");
    ASSERT_NO_FATAL_FAILURE(Choose(grid, "Digital I/O Type", "Sinking"));
    EXPECT_EQ(merrix.Long(kMerrixNode, kControl, 1, kIoType), 1u);

    // The drive changes it back on its own: the idle refresh shows it.
    merrix.SetLong(kMerrixNode, kControl, 1, kIoType, 0);
    for (int round = 0; round < 20 && Shown(grid, "Digital I/O Type") != "Sourcing"; ++round)
        ZRIdleController::Instance()->DoIdle();
    EXPECT_EQ(Shown(grid, "Digital I/O Type"), "Sourcing");

    // A refusal shows the drive's words and leaves both the drive and the grid as they were.
    {
        ModalScript script;
        script.ExpectMessage(PyrraStorage::GetErrorText(wiresim::MerrixDriveSim::kInvalidAccess), IDOK);
        merrix.Fail(wiresim::MerrixDriveSim::kInvalidAccess);
        ASSERT_NO_FATAL_FAILURE(Choose(grid, "Digital I/O Type", "Sinking"));
    }
    EXPECT_EQ(merrix.Long(kMerrixNode, kControl, 1, kIoType), 0u);
    EXPECT_EQ(Shown(grid, "Digital I/O Type"), "Sourcing");
}

TEST_F(MerrixRoad, TheDriveCommandsGoToTheDriveAndThePositionRegulator) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    constexpr uint8_t kPReg = merrix::kPositionRegulatorType;
    const struct {
        unsigned id;
        Bytes sent;
    } commands[] = {
        {ID_SAVE_POWER_UP_VALUES, {kControl, 128, 1}}, {ID_CLEAR_FAULTS, {kControl, 134, 1}},
        {ID_ENABLE_POSITION_LIMITS, {kPReg, 144, 1}},  {ID_DISABLE_POSITION_LIMITS, {kPReg, 145, 1}},
        {ID_RESET_POSITION_LIMITS, {kPReg, 146, 1}},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.id);
        platform::ui::CommandState state;
        ASSERT_TRUE(m_Node->OnUpdateCommand(command.id, state));
        EXPECT_TRUE(state.enabled);
        const size_t before = merrix.Services(kMerrixNode).size();
        ASSERT_TRUE(m_Node->OnCommand(command.id));
        const std::vector<Bytes> taken = merrix.Services(kMerrixNode);
        ASSERT_EQ(taken.size(), before + 1);
        EXPECT_EQ(taken.back(), command.sent);
    }
}

TEST_F(MerrixRoad, AResetAsksFirstAndNeverLeavesTheDriveMarkedDead) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    ControlServices();
    {
        ModalScript script;
        script.ExpectMessage("Are you sure you want to RESET the Drive?", IDNO);
        ASSERT_TRUE(m_Node->OnCommand(ID_RESET_DRIVE));
    }
    EXPECT_TRUE(ControlServices().empty());
    {
        ModalScript script;
        script.ExpectMessage("Are you sure you want to RESET the Drive?", IDYES);
        ASSERT_TRUE(m_Node->OnCommand(ID_RESET_DRIVE));
    }
    EXPECT_EQ(ControlServices(), (std::vector<Bytes>{{kControl, 131, 1}, {kControl, 130, 1}}));
    EXPECT_FALSE(Storage().IsBroken());

    // A failure between the two requests is shown, and the drive still answers afterwards.
    {
        FailingWait failing(500);
        ModalScript script;
        script.ExpectMessage("Are you sure you want to RESET the Drive?", IDYES)
            .ExpectMessage("Failed to reset the drive.", IDOK);
        ASSERT_TRUE(m_Node->OnCommand(ID_RESET_DRIVE));
    }
    EXPECT_FALSE(Storage().IsBroken());
    merrix.SetLong(kMerrixNode, kControl, 1, merrix::drive::kDigitalIoType, 1);
    ZRAttribute* io = m_Drive->Find("Digital I/O Type");
    ASSERT_NE(io, nullptr);
    io->Refresh(true);
    EXPECT_EQ(io->GetAsString(), "Sinking");
}

TEST_F(MerrixRoad, AFactoryResetFormatsTheDriveFirstAndARescanBringsItBack) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    const std::string ask = "Are you sure you want to RESET the Drive to factory settings?";
    merrix.PutFile(kMerrixNode, "Files.dir/old.txt", {1, 2, 3});
    ControlServices();
    {
        // A format the drive refuses ends it: no reset, no rescan.
        ModalScript script;
        script.ExpectMessage(ask, IDYES)
            .ExpectMessage(PyrraStorage::GetErrorText(wiresim::MerrixDriveSim::kFileSystemError), IDOK);
        merrix.Fail(wiresim::MerrixDriveSim::kFileSystemError);
        ASSERT_TRUE(m_Node->OnCommand(ID_MERRIX_FACTORY_RESET));
    }
    EXPECT_TRUE(ControlServices().empty());
    EXPECT_TRUE(merrix.File(kMerrixNode, "Files.dir/old.txt").has_value());
    EXPECT_FALSE(Storage().IsBroken());
    {
        // A reset that fails after the format is shown, asks for no rescan and leaves the drive
        // answering.
        FailingWait failing(500);
        ModalScript script;
        script.ExpectMessage(ask, IDYES).ExpectMessage("Failed to reset the drive.", IDOK);
        ASSERT_TRUE(m_Node->OnCommand(ID_MERRIX_FACTORY_RESET));
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(App().GetOnLine()->IsScanning());
    EXPECT_FALSE(Storage().IsBroken());
    EXPECT_EQ(ControlServices(), (std::vector<Bytes>{{kControl, 131, 1}}));
    merrix.PutFile(kMerrixNode, "Files.dir/old.txt", {1, 2, 3});

    {
        ModalScript script;
        script.ExpectMessage(ask, IDYES);
        ASSERT_TRUE(m_Node->OnCommand(ID_MERRIX_FACTORY_RESET));
    }
    EXPECT_FALSE(merrix.File(kMerrixNode, "Files.dir/old.txt").has_value());
    EXPECT_EQ(ControlServices(), (std::vector<Bytes>{{kControl, 131, 1}, {kControl, 130, 1}}));
    // Nothing talks to the drive until the rescan replaces it.
    EXPECT_TRUE(Storage().IsBroken());
    ZROnLine* online = App().GetOnLine();
    ZRObject* before = online->FindDrive(kMerrixNode);
    QCoreApplication::processEvents();
    for (int tick = 0; tick < 20 && online->IsScanning(); ++tick)
        ZRIdleController::Instance()->DoIdle();
    ASSERT_FALSE(online->IsScanning());
    ZRObject* after = online->FindDrive(kMerrixNode);
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_FALSE(after->GetDevice()->GetStorage()->IsBroken());
}

TEST_F(MerrixRoad, ASilentDriveAsksToRetryAndCancelRemovesOnlyThatDrive) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    ZRAttribute* io = m_Drive->Find("Digital I/O Type");
    ASSERT_NE(io, nullptr);
    {
        ModalScript script;
        script.ExpectMessage("Communications have been lost with the drive, Retry?", IDCANCEL)
            .ExpectMessage("Communications have been lost with node " + std::to_string(kMerrixNode), IDOK)
            .ExpectMessage("Removing drive", IDOK);
        merrix.PullCable();
        EXPECT_FALSE(io->SetAsString("Sinking"));
        for (int tick = 0; tick < 20 && App().GetOnLine()->FindDrive(kMerrixNode); ++tick)
            ZRIdleController::Instance()->DoIdle();
    }
    EXPECT_EQ(App().GetOnLine()->FindDrive(kMerrixNode), nullptr);
    EXPECT_NE(App().GetOnLine()->FindDrive(kTarvikNode), nullptr);
    EXPECT_EQ(App().GetWorkspaceView()->Children(App().GetOnLineItem()).size(), 1u);
}

// A silent drive given up while its cam editor holds a table that cannot be saved: the editor, four
// levels below the drive's node, asks once and goes with the drive after the failed save, which says
// that the changes were not saved.
TEST_F(MerrixRoad, ALostDriveAsksOnceAboutATableThatCannotBeSaved) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    ZRCamFileNodeMgr* fileNode = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenEditedTable("555", fileNode));
    // A table the writer cannot write.
    fileNode->GetCamFile()->GetVelocityData().SetValue(ZRCamFile::kPointValues, 1, 1e300);

    const std::string question = "Do you want to save your changes to cam table: Table.cam?";
    const std::string failed = "Failed to calculate segment 1 curve!";
    AnswerByText user({{"Communications have been lost with the drive, Retry?", IDCANCEL},
                       {"Communications have been lost with node", IDOK},
                       {"Removing drive", IDOK},
                       {question, IDYES},
                       {failed, IDOK}});
    merrix.PullCable();
    Exchange();
    IdleUntilTheDriveLeaves();
    ASSERT_EQ(App().GetOnLine()->FindDrive(kMerrixNode), nullptr);
    EXPECT_EQ(user.Count(question), 1) << user.Asked();
    EXPECT_EQ(user.Count(failed + "\nYour changes to cam table Table.cam were not saved."), 1)
        << user.Asked();
    EXPECT_TRUE(Frame()->ChildFrames().empty());
}

// The road a user took: a table edited in its editor, the cable pulled and the retry given up; as
// the drive leaves, Yes to the save question cannot reach it. One box names the table, says why and
// that the changes were not saved; the drive, on line again, still holds the table it had.
TEST_F(MerrixRoad, YesForATableOfALostDriveTellsInOneBoxThatItWasNotSaved) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    ZRCamFileNodeMgr* node = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenEditedTable("600", node));
    const std::string path = node->GetCamFile()->GetPath();
    ASSERT_EQ(DrivePosition(path), 0.0);

    const std::string question = "Do you want to save your changes to cam table: Table.cam?";
    const std::string notSaved = "Your changes to cam table Table.cam were not saved.";
    AnswerByText user({{"Communications have been lost with the drive, Retry?", IDCANCEL},
                       {"Communications have been lost with node", IDOK},
                       {"Removing drive", IDOK},
                       {question, IDYES},
                       {notSaved, IDOK}});
    merrix.PullCable();
    Exchange();
    IdleUntilTheDriveLeaves();
    ASSERT_EQ(App().GetOnLine()->FindDrive(kMerrixNode), nullptr);
    EXPECT_EQ(user.Count(question), 1) << user.Asked();
    ASSERT_EQ(user.Count(notSaved), 1) << user.Asked();
    const std::string told = user.Asked();
    EXPECT_NE(told.find("Error trying to write the file " + path +
                        ".\nCommunications have been lost with the "
                        "drive.\n" +
                        notSaved),
              std::string::npos)
        << told;
    EXPECT_TRUE(Frame()->ChildFrames().empty());

    merrix.PlugCable();
    RunScan(*App().GetOnLine(), 20);
    ASSERT_NE(App().GetOnLine()->FindDrive(kMerrixNode), nullptr);
    EXPECT_EQ(DrivePosition(path), 0.0);
}

// A link given up back: Yes as the editor closes writes the table into the drive, and so does a Save
// that meets the pulled cable and is retried with the cable back.
TEST_F(MerrixRoad, YesAfterARetryWithTheCableBackWritesTheTableIntoTheDrive) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    ZRCamFileNodeMgr* node = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenEditedTable("600", node));
    const std::string path = node->GetCamFile()->GetPath();
    const auto plugAndRetry = [this](platform::core::ModalRequest&) {
        merrix.PlugCable();
        return platform::core::IDRETRY;
    };
    {
        ModalScript script;
        script.Expect(platform::core::ModalKind::MessageBox,
                      "Communications have been lost with the drive, Retry?", plugAndRetry);
        merrix.PullCable();
        Exchange();
    }
    {
        ModalScript script;
        script.ExpectMessage("Do you want to save your changes to cam table: Table.cam?", IDYES);
        node->GetEditorFrame()->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(node->IsWindowOpen());
    EXPECT_FALSE(node->GetCamFile()->IsModified());
    EXPECT_EQ(DrivePosition(path), 600.0);

    node->OnLButtonDblClk(0, QPoint());
    ASSERT_NE(Editor(*node), nullptr);
    ASSERT_NO_FATAL_FAILURE(
        TypeIntoCell(*Editor(*node)->GetTableView(), 2, ZRCamTableView::kPositionCol, "700"));
    {
        ModalScript script;
        script.Expect(platform::core::ModalKind::MessageBox,
                      "Communications have been lost with the drive, Retry?", plugAndRetry);
        merrix.PullCable();
        QTest::mouseClick(Editor(*node)->GetPropsView()->Item(merrix::IDC_CAM_SAVE), Qt::LeftButton);
    }
    EXPECT_FALSE(node->GetCamFile()->IsModified());
    EXPECT_EQ(DrivePosition(path), 700.0);
    EXPECT_NE(App().GetOnLine()->FindDrive(kMerrixNode), nullptr);
}

// A Save that does not reach the drive keeps the editor with its edits and its mark, and one box
// names the table and says why: the drive's refusal, or the lost link. Once the refusal is gone the
// next Save writes the table into the drive; a drive given up leaves, asking once more.
TEST_F(MerrixRoad, ASaveThatDoesNotReachTheDriveKeepsTheEditsAndSaysWhyInOneBox) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    ZRCamFileNodeMgr* node = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenEditedTable("600", node));
    ZRCamFile* file = node->GetCamFile();
    const std::string path = file->GetPath();
    const std::string writing = "Error trying to write the file " + path + ".\n";
    const auto save = [&] {
        QTest::mouseClick(Editor(*node)->GetPropsView()->Item(merrix::IDC_CAM_SAVE), Qt::LeftButton);
    };
    const auto kept = [&] {
        ASSERT_TRUE(node->IsWindowOpen());
        EXPECT_TRUE(file->IsModified());
        EXPECT_EQ(file->GetPosition(1), 600.0);
        EXPECT_EQ(Editor(*node)->GetTableView()->Value(2, ZRCamTableView::kPositionCol), "600");
        EXPECT_EQ(DrivePosition(path), 0.0);
    };

    {
        ModalScript script;
        script.ExpectMessage(writing + "Open File:  File system error", IDOK);
        merrix.Fail(wiresim::MerrixDriveSim::kFileSystemError);
        save();
    }
    ASSERT_NO_FATAL_FAILURE(kept());
    save();
    EXPECT_FALSE(file->IsModified());
    EXPECT_EQ(DrivePosition(path), 600.0);

    ASSERT_NO_FATAL_FAILURE(
        TypeIntoCell(*Editor(*node)->GetTableView(), 2, ZRCamTableView::kPositionCol, "650"));
    merrix.PullCable();
    {
        ModalScript script;
        script.ExpectMessage("Communications have been lost with the drive, Retry?", IDCANCEL)
            .ExpectMessage("Communications have been lost with node", IDOK)
            .ExpectMessage(writing + "Communications have been lost with the drive.", IDOK);
        save();
    }
    ASSERT_TRUE(node->IsWindowOpen());
    EXPECT_TRUE(file->IsModified());
    EXPECT_EQ(file->GetPosition(1), 650.0);
    {
        ModalScript script;
        script.ExpectMessage("Removing drive", IDOK)
            .ExpectMessage("Do you want to save your changes to cam table: Table.cam?", IDNO);
        IdleUntilTheDriveLeaves();
    }
    EXPECT_EQ(App().GetOnLine()->FindDrive(kMerrixNode), nullptr);
    EXPECT_EQ(DrivePosition(path), 600.0);
}

// Add... in the drive's Drivers dialog, which the test plays through the scripted modals.
class MerrixDrivers : public MerrixRoad {
protected:
    std::string Driver(const Bytes& bytes) {
        const std::string path = WorkFile("DRV.EXE");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // Opens the dialog, lets `play` press its buttons while `inside` scripts the modals they open,
    // and answers the list the dialog shows at the end.
    Strings Play(const std::function<void(ModalScript&)>& inside,
                 const std::function<void(platform::ui::Dialog&)>& play) {
        Strings listed;
        ModalScript script;
        script.Expect(platform::core::ModalKind::Dialog, "Drivers",
                      platform::ui::PressDialogButton(ZRDrivers::IDC_OK, [&](platform::ui::Dialog& d) {
                          play(d);
                          listed = d.GetItems(ZRDrivers::IDC_DRIVERS);
                      }));
        inside(script);
        m_Node->OnCommand(ID_MERRIX_DRIVERS);
        return listed;
    }
    std::set<uint8_t> Programs() { return merrix.Instances(kMerrixNode, merrix::kProgramType); }
    size_t PowerUpSaves() {
        size_t saves = 0;
        for (const Bytes& s : ControlServices())
            saves += s.size() >= 2 && s[1] == merrix::drive::svc::kSavePowerUpValues;
        return saves;
    }
    // The files of the drive's drivers folder and their sizes.
    std::map<std::string, long> DriverFiles() {
        std::map<std::string, long> drivers;
        for (const auto& [entry, size] : merrix.Entries(kMerrixNode))
            if (entry.rfind("Drivers.dir/", 0) == 0)
                drivers[entry] = size;
        return drivers;
    }
    // No side file of a load stays in the drive.
    void ExpectNoSideFile() {
        for (const auto& entry : merrix.Entries(kMerrixNode))
            EXPECT_EQ(entry.first.find('~'), std::string::npos) << entry.first << " left behind";
    }
    static Bytes Pattern(size_t size, uint8_t seed) {
        Bytes bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<uint8_t>(seed + i * 7);
        return bytes;
    }
    static constexpr const char* kPath = "Drivers.dir/DRV.EXE";
};

TEST_F(MerrixDrivers, AddInstallsTheDriverToRunAtPowerUpAndYesReplacesItsNamesake) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    ControlServices();
    const Bytes first = Pattern(20000, 1), second = Pattern(3000, 2), third = Pattern(100, 3);
    const std::string path = Driver(first);
    const auto inside = [&](ModalScript& script) {
        script.ExpectFile(platform::core::ModalKind::OpenFile, path)
            .ExpectFile(platform::core::ModalKind::OpenFile, path)
            .ExpectMessage("Overwrite existing file?", IDYES)
            .ExpectFile(platform::core::ModalKind::OpenFile, path)
            .ExpectMessage("Overwrite existing file?", IDNO);
    };
    const Strings listed = Play(inside, [&](platform::ui::Dialog& d) {
        d.ClickButton(ZRDrivers::IDC_ADD);
        EXPECT_EQ(d.GetItems(ZRDrivers::IDC_DRIVERS), Strings{"DRV.EXE"});
        Driver(second);
        d.ClickButton(ZRDrivers::IDC_ADD);
        Driver(third);
        d.ClickButton(ZRDrivers::IDC_ADD);
    });
    EXPECT_EQ(listed, Strings{"DRV.EXE"});
    EXPECT_EQ(merrix.File(kMerrixNode, kPath), second);
    const std::set<uint8_t> programs = Programs();
    ASSERT_EQ(programs.size(), 1u);
    EXPECT_EQ(
        merrix.Long(kMerrixNode, merrix::kProgramType, *programs.begin(), merrix::program::kPowerUpMode), 1u);
    EXPECT_EQ(PowerUpSaves(), 2u) << "after the new driver and after the replaced one";
    ExpectNoSideFile();
}

TEST_F(MerrixDrivers, ARefusedAddLeavesNothingAndACutLinkGoesOnAfterRetry) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    const Bytes bytes = Pattern(2000, 5);
    const std::string path = Driver(bytes);
    const auto add = [](platform::ui::Dialog& d) { d.ClickButton(ZRDrivers::IDC_ADD); };
    {
        merrix.RefuseChunkAfter(3, wiresim::MerrixDriveSim::kFileSystemError);
        const auto inside = [&](ModalScript& script) {
            script.ExpectFile(platform::core::ModalKind::OpenFile, path)
                .ExpectMessage("File system error", IDOK);
        };
        EXPECT_EQ(Play(inside, add), Strings{});
        EXPECT_EQ(merrix.File(kMerrixNode, kPath), std::nullopt);
        EXPECT_TRUE(Programs().empty());
        ExpectNoSideFile();
    }
    // The cable goes before the drive took the fourth chunk, or after it wrote it and before its
    // answer came back: after Retry the drive holds each chunk once.
    for (const bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "the chunk taken" : "the chunk not taken");
        if (taken)
            merrix.PullCableBeforeReplyTo(static_cast<uint8_t>(merrix::kFileType),
                                          merrix::fileservice::kWrite, 3);
        else
            merrix.PullCableAfterChunks(3);
        const auto inside = [&](ModalScript& script) {
            script.ExpectFile(platform::core::ModalKind::OpenFile, path);
            if (taken)
                script.ExpectMessage("Overwrite existing file?", IDYES);
            script.Expect(platform::core::ModalKind::MessageBox,
                          "Communications have been lost with the drive, Retry?",
                          [&](platform::core::ModalRequest&) {
                              merrix.PlugCable();
                              return platform::core::IDRETRY;
                          });
        };
        EXPECT_EQ(Play(inside, add), Strings{"DRV.EXE"});
        EXPECT_EQ(merrix.File(kMerrixNode, kPath), bytes);
        EXPECT_EQ(Programs().size(), 1u);
        ExpectNoSideFile();
    }
}

// A replace whose delete of the old driver, or whose rename of the new one into its place, the drive
// carried out before the link went, then Retry: the new driver is in the drive under its name, listed
// once, and nothing else is left in the folder.
TEST_F(MerrixDrivers, AReplaceRetriedAfterALostAnswerEndsWithTheNewDriver) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    const std::string path = Driver(Pattern(1000, 1));
    const auto add = [](platform::ui::Dialog& d) { d.ClickButton(ZRDrivers::IDC_ADD); };
    Play([&](ModalScript& script) { script.ExpectFile(platform::core::ModalKind::OpenFile, path); }, add);
    const struct {
        const char* what;
        uint8_t service;
    } cases[] = {{"the old driver's delete", merrix::fsservice::kDeleteFile},
                 {"the rename into its place", merrix::fsservice::kRename}};
    uint8_t seed = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes bytes = Pattern(1000, ++seed);
        Driver(bytes);
        merrix.PullCableBeforeReplyTo(static_cast<uint8_t>(merrix::kFileSystemClass), c.service);
        const auto inside = [&](ModalScript& script) {
            script.ExpectFile(platform::core::ModalKind::OpenFile, path)
                .ExpectMessage("Overwrite existing file?", IDYES)
                .Expect(platform::core::ModalKind::MessageBox,
                        "Communications have been lost with the drive, Retry?",
                        [&](platform::core::ModalRequest&) {
                            merrix.PlugCable();
                            return platform::core::IDRETRY;
                        });
        };
        EXPECT_EQ(Play(inside, add), Strings{"DRV.EXE"});
        EXPECT_EQ(DriverFiles(), (std::map<std::string, long>{{kPath, 1000}}));
        EXPECT_EQ(merrix.File(kMerrixNode, kPath), bytes);
        EXPECT_EQ(Programs().size(), 1u);
    }
}

// The same replace given up instead (Cancel at the question): the box names the side file as the
// new driver's copy, not the load as failed, and once the drive answers again (a Rescan) the new
// driver has its name in the drive, listed once, with no side file left for the next load to take.
struct GivenUpStep {
    const char* what;
    uint8_t service;
    // Where the drive holds the new driver when it is given up.
    const char* held;
};

void PrintTo(const GivenUpStep& step, std::ostream* out) {
    *out << step.what;
}

class MerrixDriverGivenUp : public MerrixDrivers, public ::testing::WithParamInterface<GivenUpStep> {};

TEST_P(MerrixDriverGivenUp, EndsWithTheNewDriverUnderItsNameOnceTheDriveIsBack) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    const std::string path = Driver(Pattern(1000, 1));
    const auto add = [](platform::ui::Dialog& d) { d.ClickButton(ZRDrivers::IDC_ADD); };
    Play([&](ModalScript& script) { script.ExpectFile(platform::core::ModalKind::OpenFile, path); }, add);
    const Bytes bytes = Pattern(1500, 2);
    Driver(bytes);
    merrix.PullCableBeforeReplyTo(static_cast<uint8_t>(merrix::kFileSystemClass), GetParam().service);
    const auto inside = [&](ModalScript& script) {
        script.ExpectFile(platform::core::ModalKind::OpenFile, path)
            .ExpectMessage("Overwrite existing file?", IDYES)
            .ExpectMessage("Communications have been lost with the drive, Retry?", IDCANCEL)
            .ExpectMessage("Communications have been lost with node " + std::to_string(kMerrixNode), IDOK)
            .ExpectMessage(
                "Write File:  The drive was lost while Drivers.dir/DRV.EXE was loaded. The new file "
                "is whole in Drivers.dir/~LOADING.TMP",
                IDOK);
    };
    Play(inside, add);
    EXPECT_EQ(DriverFiles(), (std::map<std::string, long>{{GetParam().held, 1500}}));
    {
        ModalScript script;
        script.ExpectMessage("Removing drive", IDOK);
        IdleUntilTheDriveLeaves();
    }
    ASSERT_EQ(App().GetOnLine()->FindDrive(kMerrixNode), nullptr);
    merrix.PlugCable();
    ASSERT_NO_FATAL_FAILURE(Rescan());
    EXPECT_EQ(DriverFiles(), (std::map<std::string, long>{{kPath, 1500}}));
    EXPECT_EQ(merrix.File(kMerrixNode, kPath), bytes);
    EXPECT_EQ(Programs().size(), 1u);
    EXPECT_EQ(Play([](ModalScript&) {}, [](platform::ui::Dialog&) {}), Strings{"DRV.EXE"});
}

INSTANTIATE_TEST_SUITE_P(Steps, MerrixDriverGivenUp,
                         ::testing::Values(GivenUpStep{"TheOldDriversDelete", merrix::fsservice::kDeleteFile,
                                                       "Drivers.dir/~LOADING.TMP"},
                                           GivenUpStep{"TheRenameIntoItsPlace", merrix::fsservice::kRename,
                                                       "Drivers.dir/DRV.EXE"}),
                         [](const ::testing::TestParamInfo<GivenUpStep>& info) {
                             return std::string(info.param.what);
                         });

TEST_F(MerrixDrivers, TheRoomOfTheReplacedDriverCountsAndADriverThatCannotFitIsRefused) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    const Bytes first = Pattern(3000, 1), bigger = Pattern(5000, 2), tooBig = Pattern(7000, 3);
    const std::string path = Driver(first);
    const auto add = [](platform::ui::Dialog& d) { d.ClickButton(ZRDrivers::IDC_ADD); };
    Play([&](ModalScript& script) { script.ExpectFile(platform::core::ModalKind::OpenFile, path); }, add);
    // 3500 bytes free besides what the drive keeps for itself: the bigger driver fits only in the
    // room of the one it replaces.
    merrix.SetCapacity(kMerrixNode, 3000 + PyrraStorage::kReservedSpace + 3500);
    for (const Bytes* load : {&bigger, &tooBig}) {
        Driver(*load);
        const auto inside = [&](ModalScript& script) {
            script.ExpectFile(platform::core::ModalKind::OpenFile, path)
                .ExpectMessage("Overwrite existing file?", IDYES);
            if (load == &tooBig)
                script.ExpectMessage("Action failed - Not enough space.", IDOK);
        };
        EXPECT_EQ(Play(inside, add), Strings{"DRV.EXE"});
        EXPECT_EQ(merrix.File(kMerrixNode, kPath), bigger);
    }
    EXPECT_EQ(Programs().size(), 1u);
    ExpectNoSideFile();
}

} // namespace

} // namespace unit_MerrixDriveRoadTest
