// The indexing and homing nodes of an on-line indexing drive, run against the simulated drive the
// way the indexing control panel's rows and the node menus run them.
#include "TarvikDriveFixture.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRAttributeRow.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRGroupRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "kitbase/ui/ZRStaticHeader.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Modal.h"
#include "platform/ui/Command.h"
#include "quorvance/shell/ZRMessageNoshow.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/TarvikStorage.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZRDriveNodeMgr.h"
#include "quorvance/tarvik/ZRHoming.h"
#include "quorvance/tarvik/ZRHomingNodeMgr.h"
#include "quorvance/tarvik/ZRIndexing.h"
#include "quorvance/tarvik/ZRIndexingNodeMgr.h"
#include "quorvance/tarvik/ZRNoxelDevice.h"
#include "quorvance/tarvik/ZROperMode.h"
#include "support/ModalScript.h"
#include "support/ui/UiTestApp.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/TarvikDriveSim.h"
#include "wirelink/NoxelComm.h"
#include "wirelink/SerialComm.h"

#include <QCoreApplication>

#include <algorithm>

namespace unit_IndexingHomingNodesTest {

namespace {

using platform::core::IDOK;
using Flag = ZRIndexing::Flag;

constexpr uint8_t kNode = 1;
constexpr uint32_t kIndexingProduct = 0x0D; // indexing, present, firmware valid

// Drive status and input words of the simulated drive.
constexpr int kFaultState = 117;
constexpr int kInputFunctionStates = 186;
// The enable input is the top bit of the input word, so a word of 0 means that it is off.
constexpr uint32_t kEnableInput = 0x80000000u;

// The node between drive and blocks; only its place in the tree matters here.
class ModesNode : public ZRNodeMgr {
public:
    ModesNode(ZROperMode* modes, ZRTreeItem* item, ZRWorkspaceView* view) : ZRNodeMgr(item, modes, view) {}
    // Adds nothing to the tree; the fixture itself hangs the indexing and homing nodes under this
    // one.
    void Initialize() override {}
};

// An indexing drive on a simulated line, with the nodes of the drive, its operation modes, and its
// indexing and homing blocks in a workspace tree.
class IndexingHomingNodes : public TarvikDriveFixture {
protected:
    void SetUp() override {
        TarvikDriveFixture::SetUp();
        // The drive has to be attached before its blocks are fetched, and the nodes are then added
        // from the top down, because each needs the tree item of its parent.
        AttachDrive(tarvik::kIndexingDriveType, kIndexingProduct);
        indexing = drive->GetOperMode()->GetIndexing();
        homing = drive->GetOperMode()->GetHoming();
        ASSERT_TRUE(indexing && homing);

        driveNode = AddNode<ZRDriveNodeMgr>(drive.get(), "Drive");
        ZRTreeItem* modes =
            AddNode<ModesNode>(drive->GetOperMode(), "Mode Configuration", driveNode->GetNode())->GetNode();
        indexingNode = AddNode<ZRIndexingNodeMgr>(indexing, "Indexing", modes);
        indexingNode->Initialize();
        homingNode = AddNode<ZRHomingNodeMgr>(homing, "Homing", modes);
        homingNode->Initialize();
    }

    // Runs the command and expects exactly the one message (none when empty).
    void Run(ZRNodeMgr* node, unsigned id, const std::string& message = {}) {
        // The message opens inside DoCommand, so the expectation has to be in place before the
        // call.
        ModalScript modals;
        if (!message.empty())
            modals.ExpectMessage(message, IDOK);
        node->DoCommand(id);
    }
    // The rows of a grid by caption: an attribute's name, a group's caption in brackets.
    static std::vector<std::string> Captions(ZRPropertiesGrid* grid) {
        std::vector<std::string> captions;
        // Rows that are neither a group nor an attribute are left out of the list, so a comparison
        // does not notice them.
        for (const auto& row : grid->GetRows()) {
            if (auto* group = dynamic_cast<ZRGroupRow*>(row.get()))
                captions.push_back("[" + group->GetStaticHeader()->GetHeaderName() + "]");
            else if (auto* attribute = dynamic_cast<ZRAttributeRow*>(row.get()))
                captions.push_back(attribute->GetAttribute()->GetName());
        }
        return captions;
    }
    // Status reads until the move stops; how many showed it moving.
    int ReadsInMotion(ZRBoolAttribute* inMotion) {
        // The limit of 20 reads keeps a move that never ends from hanging the test. A result of 0
        // means that the first read already showed the axis at rest; the tests ask only for more
        // than 0.
        int moving = 0;
        while (moving < 20 && Read(inMotion))
            ++moving;
        return moving;
    }

    ZRIndexing* indexing = nullptr;
    ZRHoming* homing = nullptr;
    ZRDriveNodeMgr* driveNode = nullptr;
    ZRIndexingNodeMgr* indexingNode = nullptr;
    ZRHomingNodeMgr* homingNode = nullptr;
};

TEST_F(IndexingHomingNodes, StartIndexRefusesADisabledOrFaultedDriveAndRunsTheChosenIndex) {
    Run(indexingNode, ID_START_INDEX, "The drive is not enabled.");
    // The drive is still disabled here, yet the answer is now the fault: the fault is checked
    // before the enabled state.
    sim.SetValue(kNode, kFaultState, 0, 5);
    Run(indexingNode, ID_START_INDEX, "The drive is faulted");
    // Takes the fault away again; with this value the start further down goes through.
    sim.SetValue(kNode, kFaultState, 0, 255);
    // Both refusals came from the node itself, and the start service was never run on the drive.
    EXPECT_EQ(RanServices("0701"), 0);

    // The table is edited and written, the index chosen as the control panel's row does.
    ASSERT_TRUE(indexing->GetDistance(3)->SetAsString("2500"));
    ASSERT_TRUE(indexing->GetBatchCount(3)->SetAsString("4"));
    // Setting the attribute has already written to the drive: entry 3 of parameter 175 holds the
    // distance without a separate write.
    EXPECT_EQ(sim.Value(kNode, 175, 3), 2500u);
    ASSERT_TRUE(indexing->GetIndexNumber()->SetAsString("3"));
    EXPECT_EQ(sim.Value(kNode, 184), 3u);

    Run(homingNode, ID_ENABLE_DRIVE);
    // Ends the test if enabling failed, since the start below would then only bring up the
    // refusal.
    ASSERT_TRUE(device.IsEnabled());
    Run(indexingNode, ID_START_INDEX);
    EXPECT_EQ(RanServices("0701"), 1);
    // The status shows the move, then where it settled.
    EXPECT_GT(ReadsInMotion(indexing->GetFlag(Flag::InMotion)), 0);
    EXPECT_TRUE(Read(indexing->GetFlag(Flag::SequenceComplete)));
    EXPECT_TRUE(Read(indexing->GetFlag(Flag::InPosition)));
    // The attribute gives the value it last read, so it is refreshed before the comparison. The
    // position must match the 2500 written to index 3, which shows that the chosen index ran.
    indexing->GetPositionCommand()->Refresh(true);
    EXPECT_EQ(indexing->GetPositionCommand()->GetInternalValue(), 2500);
    indexing->GetSelectedIndex()->Refresh(true);
    EXPECT_EQ(indexing->GetSelectedIndex()->GetInternalValue(), 3u);
    indexing->GetBatchCountStatus()->Refresh(true);
    EXPECT_EQ(indexing->GetBatchCountStatus()->GetInternalValue(), 4u);
}

TEST_F(IndexingHomingNodes, HomingFromThePanelNeedsAnEnabledDriveWithItsEnableInput) {
    Run(indexingNode, ID_START_HOMING, "The drive is not enabled.");
    Run(indexingNode, ID_STOP_HOMING, "The drive is not enabled.");
    // Enabled, but the input has gone.
    sim.SetValue(kNode, 107, 0, 1);
    sim.SetValue(kNode, kInputFunctionStates, 0, 0);
    Run(indexingNode, ID_START_HOMING, "Drive enable input must be active to start homing.");
    Run(indexingNode, ID_STOP_HOMING, "Drive enable input not active.");
    // The sum is 0 only if neither the start (0CD1) nor the stop (11C1) service has run, so all
    // four refusals were made before the drive was asked.
    EXPECT_EQ(RanServices("0CD1") + RanServices("11C1"), 0);

    sim.SetValue(kNode, kInputFunctionStates, 0, kEnableInput);
    // This becomes the position once homing has finished; the last check of the test finds -400
    // there.
    ASSERT_TRUE(homing->GetHomePosition()->SetAsString("-400"));
    Run(indexingNode, ID_START_HOMING);
    EXPECT_TRUE(sim.IsMoving(kNode));
    EXPECT_TRUE(Read(homing->GetInMotion()));
    // Stopped in the middle of the move: the motion ends, but the axis must not count as homed.
    Run(indexingNode, ID_STOP_HOMING);
    EXPECT_EQ(RanServices("11C1"), 1);
    EXPECT_FALSE(Read(homing->GetInMotion()));
    EXPECT_FALSE(Read(homing->GetAxisHomed()));

    // A stopped homing can be started again, and this time it is left to run to its end.
    Run(indexingNode, ID_START_HOMING);
    EXPECT_GT(ReadsInMotion(homing->GetInMotion()), 0);
    EXPECT_TRUE(Read(homing->GetAtHome()));
    EXPECT_TRUE(Read(homing->GetAxisHomed()));
    indexing->GetActualPosition()->Refresh(true);
    EXPECT_EQ(indexing->GetActualPosition()->GetInternalValue(), -400);
}

TEST_F(IndexingHomingNodes, TheHomingNodeStartsHomingOnLineWithoutChecksOfItsOwn) {
    EXPECT_TRUE(Enabled(homingNode, ID_START_HOMING));
    // The drive refuses a start while disabled, and the command shows the drive's answer.
    {
        // Unlike the commands of the indexing node, this one is sent to the drive even when
        // disabled, so the text is the drive's and not "The drive is not enabled."
        ModalScript modals;
        modals.ExpectMessage("Invalid Drive State", IDOK);
        homingNode->DoCommand(ID_START_HOMING);
    }
    sim.SetValue(kNode, 107, 0, 1);
    Run(homingNode, ID_START_HOMING);
    // The count is 1 after two attempts: the start that the drive refused is not counted as run.
    EXPECT_EQ(RanServices("0CD1"), 1);
    EXPECT_TRUE(sim.IsMoving(kNode));

    // Off line the command is greyed; run anyway, it says why nothing happens.
    device.SetOffLine(true);
    EXPECT_FALSE(Enabled(homingNode, ID_START_HOMING));
    Run(homingNode, ID_START_HOMING, "The Drive is Offline.");
    Run(indexingNode, ID_START_INDEX, "The Drive is Offline.");
    Run(indexingNode, ID_START_HOMING, "The Drive is Offline.");
    // Still 1, so neither homing command reached the drive once it was off line.
    EXPECT_EQ(RanServices("0CD1"), 1);
}

TEST_F(IndexingHomingNodes, TheIndexingNodeOffersThePanelOfItsDriveAndLoadsIndexesOnDemand) {
    EXPECT_TRUE(Enabled(indexingNode, ID_INDEXING_PANEL));
    EXPECT_TRUE(indexingNode->HasCommand(ID_PROPERTIES));

    // The log of requests already holds the traffic of attaching the drive; only the lines from
    // this position on belong to opening the window.
    const size_t before = sim.Requests().size();
    indexingNode->ShowProperties();
    ASSERT_NE(indexingNode->GetPropsView(), nullptr);
    // Opening the sheet reads no index of the table: each index group loads when opened.
    const std::vector<std::string> lines = sim.Requests();
    // Characters 3 to 5 of a request are the parameter number in hex, and 175 is 0AF. The substr
    // call needs lines of at least three characters, as it throws on shorter ones.
    for (size_t i = before; i < lines.size(); ++i)
        EXPECT_NE(lines[i].substr(3, 3), "0AF") << lines[i]; // parameter 175, the distances
}

TEST_F(IndexingHomingNodes, TheHomingWindowShowsTheSettingsButNotTheBlocksName) {
    homingNode->ShowProperties();
    ZRPropertiesView* view = homingNode->GetPropsView();
    ASSERT_NE(view, nullptr);
    // The whole list is compared, so a row with the block's name would fail the test wherever it
    // stood.
    EXPECT_EQ(Captions(view->m_pPropertiesGrid),
              (std::vector<std::string>{"Home Type", "Auto Start Homing on Enable", "Home Sensor Back-off",
                                        "Homing Velocity", "Homing Accel/Decel", "Offset Move Distance",
                                        "Stop Home Decel", "Home Sensor Polarity", "Home Position",
                                        "Creep Velocity", "Home Current Value"}));
    ASSERT_NE(view->m_pStatusGrid, nullptr);
    EXPECT_EQ(Captions(view->m_pStatusGrid),
              (std::vector<std::string>{"In Motion", "At Home", "Within Position Window", "In Position",
                                        "Axis Homed"}));
}

TEST_F(IndexingHomingNodes, TheIndexingControlPanelsRowsRunTheIndexingNodesCommands) {
    {
        ModalScript modals;
        // Opening the panel brings up this notice first. The cast relies on the kind and the title
        // alone to pick the right dialog, and the result after the click is passed back as its
        // answer.
        modals.Expect(platform::core::ModalKind::Dialog, "Information", [](platform::core::ModalRequest& r) {
            auto* notice = static_cast<ZRMessageNoshow*>(r.dialog);
            notice->ClickButton(IDOK);
            return notice->Result();
        });
        driveNode->DoCommand(ID_INDEXING_PANEL);
    }
    ZRPropertiesView* panel = driveNode->GetModeView();
    ASSERT_NE(panel, nullptr);
    // Opening the panel also switches the drive: parameter 97 must hold the panel's mode.
    EXPECT_EQ(sim.Value(kNode, 97), static_cast<uint32_t>(ZRDriveNodeMgr::kModeIndexingPanel));
    ASSERT_NE(panel->m_pServicesGrid, nullptr);

    // A command row of the panel by caption.
    const auto row = [&](const std::string& caption) -> ZRCommandRow* {
        // Gives null when no row has the caption. The click helper below uses the result
        // unchecked, so each caption it is given has first been asserted in the loop over the
        // table.
        for (const auto& r : panel->m_pServicesGrid->GetRows())
            if (auto* command = dynamic_cast<ZRCommandRow*>(r.get());
                command && command->GetCaption() == caption)
                return command;
        return nullptr;
    };
    const struct {
        const char* caption;
        unsigned id;
        // The node that carries out the row's command. Both homing rows belong to the indexing
        // node, so they go through its checks for the enabled state and the enable input, which
        // the homing node does not make.
        ZRNodeMgr* owner;
    } rows[] = {
        {"Start Index", ID_START_INDEX, indexingNode},
        {"Start Homing", ID_START_HOMING, indexingNode},
        {"Stop Homing", ID_STOP_HOMING, indexingNode},
        {"Enable Drive", ID_PANEL_ENABLE_DRIVE, driveNode},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.caption);
        ZRCommandRow* command = row(r.caption);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->GetCommand(), r.id);
        EXPECT_EQ(command->GetOwner(), r.owner);
    }
    const auto click = [&](const std::string& caption, const std::string& message = {}) {
        ModalScript modals;
        if (!message.empty())
            modals.ExpectMessage(message, IDOK);
        // A click on the row's button, as the grid passes it on.
        row(caption)->OnClickedButton(1);
    };

    // The index chosen in the panel's own row runs.
    ASSERT_TRUE(indexing->GetDistance(2)->SetAsString("1500"));
    ASSERT_TRUE(indexing->GetIndexNumber()->SetAsString("2"));
    // The row gives the same refusal as the node's command; after the drive is enabled from the
    // panel the same row starts the move.
    click("Start Index", "The drive is not enabled.");
    click("Enable Drive");
    ASSERT_TRUE(device.IsEnabled());
    click("Start Index");
    EXPECT_EQ(RanServices("0701"), 1);
    EXPECT_TRUE(sim.IsMoving(kNode));
    EXPECT_GT(ReadsInMotion(indexing->GetFlag(Flag::InMotion)), 0);
    indexing->GetPositionCommand()->Refresh(true);
    EXPECT_EQ(indexing->GetPositionCommand()->GetInternalValue(), 1500);

    // The indexing node starts homing only with the enable input active, so the bit is set before
    // the click.
    sim.SetValue(kNode, kInputFunctionStates, 0, kEnableInput);
    click("Start Homing");
    EXPECT_EQ(RanServices("0CD1"), 1);
    EXPECT_TRUE(sim.IsMoving(kNode));
    click("Stop Homing");
    EXPECT_EQ(RanServices("11C1"), 1);
    EXPECT_FALSE(sim.IsMoving(kNode));

    {
        ModalScript modals;
        // The drive was enabled from the panel and still is, and closing the panel announces that
        // it will be disabled. The message is scripted first because it opens inside close().
        modals.ExpectMessage("The drive will be software disabled.", IDOK);
        platform::ui::ChildFrame::FrameOf(panel)->close();
    }
    // Handles the events that the close left behind before the node is asked whether its view is
    // gone.
    QCoreApplication::processEvents();
    EXPECT_EQ(driveNode->GetModeView(), nullptr);
}

} // namespace

} // namespace unit_IndexingHomingNodesTest
