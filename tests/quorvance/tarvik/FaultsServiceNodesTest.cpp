// The faults and service information nodes of an on-line drive, run against the simulated drive the
// way their menus and command rows run them: the fault history window, clearing faults, the
// drive's service values and the service commands.
#include "TarvikDriveFixture.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/ZRGridRow.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Modal.h"
#include "platform/ui/Command.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/MainWindow.h"
#include "quorvance/shell/ZRReportDoc.h"
#include "quorvance/shell/ZRReportView.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/TarvikStorage.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZRDriveNodeMgr.h"
#include "quorvance/tarvik/ZRFaults.h"
#include "quorvance/tarvik/ZRFaultsNodeMgr.h"
#include "quorvance/tarvik/ZRNoxelDevice.h"
#include "quorvance/tarvik/ZRServiceInfo.h"
#include "quorvance/tarvik/ZRServiceInfoNodeMgr.h"
#include "support/ModalScript.h"
#include "support/ui/UiTestApp.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/TarvikDriveSim.h"
#include "tests/support/wire/TarvikFaultPlay.h"
#include "wirelink/NoxelComm.h"
#include "wirelink/SerialComm.h"

#include <QCoreApplication>

#include <algorithm>
#include <sstream>

namespace unit_FaultsServiceNodesTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDNO;
using platform::core::IDOK;
using wiresim::TarvikFaultPlay;

constexpr uint8_t kNode = 1;
constexpr int kTimeInService = 154;
constexpr int kFaultStatus = 116;
constexpr int kFaultStatus2 = 414;
constexpr int kInputFunctionStates = 186;

// A history line is a space, "E" with a two-digit fault number, the time right-aligned in nine
// columns, two tabs and the fault's text.
const char* const kEmptySlot = " E00:     0:00\t\tNo Drive Error";

// The lines of a report window (which shows line ends as the platform's).
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A carriage return left by getline is cut off; without one, find returns npos and substr
    // keeps the whole line. A line end after the last entry adds no empty line, so the size is the
    // number of entries.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(0, line.find('\r')));
    return lines;
}

// The node with its property group and command rows in reach.
template <class Node> class Peek : public Node {
public:
    using Node::Node;
    // The base class depends on the template parameter, so its members have to be reached through
    // "this->".
    ZRPropertyGroup& Properties() { return this->m_Properties; }
    std::vector<std::string> Captions() {
        std::list<std::unique_ptr<ZRGridRow>> rows;
        // The rows are built into a local list, so the commands can be checked without opening the
        // properties window. Rows that are not command rows are left out, and the captions are
        // copied before the list goes.
        this->BuildCommandRows(rows);
        std::vector<std::string> captions;
        for (const auto& row : rows)
            if (auto* command = dynamic_cast<ZRCommandRow*>(row.get()))
                captions.push_back(command->GetCaption());
        return captions;
    }
};
using FaultsNode = Peek<ZRFaultsNodeMgr>;
using InfoNode = Peek<ZRServiceInfoNodeMgr>;

// A standard drive on a simulated line, with its drive node and the faults and service information
// nodes beneath it in a workspace tree; report windows open in a main window.
class FaultsServiceNodes : public TarvikDriveFixture {
protected:
    void SetUp() override {
        TarvikDriveFixture::SetUp();
        main.show();
        // Report windows are looked up beneath this main window, so it is registered before any
        // node command can open one.
        platform::ui::SetMainWindow(&main);
        AttachDrive(tarvik::kStandardDriveType);
        // The name becomes part of the report title, "Axis 1 - Fault History".
        drive->GetName().SetValue("Axis 1");
        faults = drive->GetFaults();
        info = drive->GetServiceInfo();
        ASSERT_TRUE(faults && info);
        play = sim.FindPlay<TarvikFaultPlay>();
        ASSERT_NE(play, nullptr);

        // The drive node is added first because its tree item is the parent of the two nodes that
        // follow.
        driveNode = AddNode<ZRDriveNodeMgr>(drive.get(), "Axis 1");
        faultsNode = AddNode<FaultsNode>(faults, "Faults", driveNode->GetNode());
        faultsNode->Initialize();
        infoNode = AddNode<InfoNode>(info, "Service Info", driveNode->GetNode());
        infoNode->Initialize();
    }
    void TearDown() override {
        // The view goes first, and then the deferred deletions are run by hand, since no event
        // loop is running to do it. The global pointer to the main window is cleared before the
        // fixture's member is destroyed, so it does not dangle.
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TarvikDriveFixture::TearDown();
        platform::ui::SetMainWindow(nullptr);
    }

    std::vector<ZRReportView*> Reports() {
        // The search finds report views at any depth below the main window. A closed one can still
        // be found until its deferred deletion has run.
        const QList<ZRReportView*> found = main.findChildren<ZRReportView*>();
        return {found.begin(), found.end()};
    }

    platform::ui::MainWindow main;
    ZRFaults* faults = nullptr;
    ZRServiceInfo* info = nullptr;
    TarvikFaultPlay* play = nullptr;
    ZRDriveNodeMgr* driveNode = nullptr;
    FaultsNode* faultsNode = nullptr;
    InfoNode* infoNode = nullptr;
};

TEST_F(FaultsServiceNodes, FaultHistoryShowsEveryEntryNewestFirstInItsOwnWindow) {
    // A fault is stamped with the time in service at the moment it is raised, so the clock is set
    // before each call. The second stamp, 37, is smaller than the first, which shows that "newest
    // first" follows the order of raising and not the stamps.
    sim.SetValue(kNode, kTimeInService, 0, 0x1234);
    TarvikFaultPlay::Raise(sim, kNode, 34);
    sim.SetValue(kNode, kTimeInService, 0, 37);
    TarvikFaultPlay::Raise(sim, kNode, 4);
    ASSERT_TRUE(Enabled(faultsNode, ID_FAULT_HISTORY));
    ASSERT_TRUE(faultsNode->OnCommand(ID_FAULT_HISTORY));

    std::vector<ZRReportView*> reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    ZRReportView* report = reports.front();
    EXPECT_EQ(report->GetDocument()->GetTitle(), "Axis 1 - Fault History");
    EXPECT_EQ(report->GetHelpId(), 1108);
    EXPECT_EQ(report->GetFrame()->GetController(), faultsNode);
    // 0x1234 units of ten minutes are 776 hours 40 minutes; empty slots read as fault 0.
    const std::vector<std::string> lines = Lines(report->GetText());
    // Empty slots produce lines too, so the count is the full history size although just two
    // faults were raised.
    ASSERT_EQ(lines.size(), size_t(ZRFaults::kHistoryEntries));
    // 37 units of ten minutes are 370 minutes, or 6 hours 10 minutes.
    EXPECT_EQ(lines[0], " E04:     6:10\t\tMotor Overtemperature Fault");
    EXPECT_EQ(lines[1], " E34:   776:40\t\tGround Short Error");
    EXPECT_EQ(lines[2], kEmptySlot);
    EXPECT_EQ(lines[19], kEmptySlot);

    // Each call reads afresh into a window of its own.
    TarvikFaultPlay::Raise(sim, kNode, 18);
    faultsNode->DoCommand(ID_FAULT_HISTORY);
    reports = Reports();
    ASSERT_EQ(reports.size(), 2u);
    // The new window is found by being different from the first, so the test does not depend on
    // the order in which the views are listed.
    const auto fresh = std::find_if(reports.begin(), reports.end(), [&](ZRReportView* r) { return r != report; });
    EXPECT_EQ(Lines((*fresh)->GetText())[0], " E18:     6:10\t\tOverspeed Fault");
    EXPECT_EQ(Lines(report->GetText())[0], lines[0]) << "the first window keeps what it showed";
    EXPECT_TRUE(faultsNode->DoCloseWindows());

    // The text itself ends its lines as reports do.
    std::string text = "before\r\n";
    // The history is appended to the string, so text already in it must survive.
    faults->ReadFaultHistory(text);
    // rfind with position 0 equals 0 only when the text starts with the given string. Fault 18 is
    // therefore first and fault 4 has moved to second place.
    EXPECT_EQ(text.rfind("before\r\n E18:     6:10\t\tOverspeed Fault\r\n E04:", 0), 0u) << text;
}

TEST_F(FaultsServiceNodes, AGarbledEntryIsReportedAndTheEntriesBeforeItAreShown) {
    for (int fault : {9, 10, 11})
        TarvikFaultPlay::Raise(sim, kNode, fault);
    // Entries count from 0 with the newest first: 11 is entry 0, 10 is entry 1 and 9 is entry 2.
    // The garbled one is thus fault 9, and the lines for 11 and 10 remain.
    play->GarbleEntry(kNode, 2);
    {
        ModalScript modals;
        // One message is expected although many slots would follow, because reading stops at the
        // bad entry.
        modals.ExpectMessage("Drive returned wrong number of characters", IDOK);
        faultsNode->DoCommand(ID_FAULT_HISTORY);
    }
    const std::vector<ZRReportView*> reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    const std::vector<std::string> lines = Lines(reports.front()->GetText());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], " E10:     0:00\t\tBus Overvoltage Fault");

    // Garbled at once: the message, and no empty window.
    faultsNode->DoCloseWindows();
    // Without this the closed report could still be found beneath the main window, and the check
    // for no windows below would fail.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // With entry 0 garbled there is no earlier line to show, so no report is opened.
    play->GarbleEntry(kNode, 0);
    {
        ModalScript modals;
        modals.ExpectMessage("Drive returned wrong number of characters", IDOK);
        faultsNode->DoCommand(ID_FAULT_HISTORY);
    }
    EXPECT_TRUE(Reports().empty());
}

TEST_F(FaultsServiceNodes, AHistoryReadThatLosesTheDriveKeepsTheLinesReadBefore) {
    for (int fault : {22, 23})
        TarvikFaultPlay::Raise(sim, kNode, fault);
    sim.PullCable(2);
    {
        ModalScript modals;
        // Cancel declines the retry and ends the read. A further message box follows, which is
        // answered with OK.
        modals.ExpectMessage("Communications have been lost with the drive, Retry?", IDCANCEL);
        modals.Expect(platform::core::ModalKind::MessageBox, "", [](platform::core::ModalRequest&) { return IDOK; });
        faultsNode->DoCommand(ID_FAULT_HISTORY);
    }
    const std::vector<ZRReportView*> reports = Reports();
    // A lost connection still opens the report, with the two lines that had been read.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(Lines(reports.front()->GetText()).size(), 2u);
}

TEST_F(FaultsServiceNodes, ClearFaultsClearsBothFaultWordsOfTheDrive) {
    TarvikFaultPlay::Raise(sim, kNode, 4);
    TarvikFaultPlay::Raise(sim, kNode, 36);
    // The flags are seen set before the clear, so that reading them as false afterwards proves
    // something. Fault 5 was never raised and shows that a flag does not pick up its neighbour.
    EXPECT_TRUE(Read(faults->GetFault(4)));
    EXPECT_TRUE(Read(faults->GetFault(36)));
    EXPECT_FALSE(Read(faults->GetFault(5)));

    EXPECT_EQ(faultsNode->Captions(), (std::vector<std::string>{"Fault History...", "Clear Faults"}));
    ASSERT_TRUE(Enabled(faultsNode, ID_CLEAR_FAULTS));
    ASSERT_TRUE(faultsNode->OnCommand(ID_CLEAR_FAULTS));
    // The service must have run exactly once for the one command.
    EXPECT_EQ(RanServices("06F1"), 1);
    EXPECT_FALSE(Read(faults->GetFault(4)));
    EXPECT_FALSE(Read(faults->GetFault(36)));
    // The two words are combined with OR, so the result is 0 only if both are clear.
    EXPECT_EQ(sim.Value(kNode, kFaultStatus) | sim.Value(kNode, kFaultStatus2), 0u);
    // Clearing leaves the history as it was.
    EXPECT_EQ(TarvikFaultPlay::History(sim, kNode).size(), 2u);
}

TEST_F(FaultsServiceNodes, OffLineTheCommandsAreDisabledAndTheHistoryIsRefused) {
    device.SetOffLine(true);
    EXPECT_FALSE(Enabled(faultsNode, ID_FAULT_HISTORY));
    EXPECT_FALSE(Enabled(faultsNode, ID_CLEAR_FAULTS));
    {
        ModalScript modals;
        modals.ExpectMessage("No fault history available for off-line drive.", IDOK);
        // Running the command directly bypasses its disabled state, so this exercises the refusal
        // inside the command.
        faultsNode->DoCommand(ID_FAULT_HISTORY);
    }
    EXPECT_TRUE(Reports().empty());
}

TEST_F(FaultsServiceNodes, TheFaultsSheetShowsTheLimitsAndEveryFlagInNumberOrder) {
    struct Case {
        bool sercos;
        std::vector<ZRAttribute*> properties;
    };
    // The SERCOS form of the sheet keeps two of the seven limits, those of the velocity error.
    const Case cases[] = {
        {false,
         {faults->GetUserCurrentFault(), faults->GetUserVelocityFault(), faults->GetUserVelocityFaultEnable(),
          faults->GetVelocityErrorFaultLimit(), faults->GetVelocityErrorFaultTime(),
          faults->GetFollowingErrorLimit(), faults->GetFollowingErrorTime()}},
        {true, {faults->GetVelocityErrorFaultLimit(), faults->GetVelocityErrorFaultTime()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sercos);
        // The node is built without a tree, and a fresh one is used for each case because the flag
        // is given to the constructor.
        FaultsNode node(faults, nullptr, nullptr, c.sercos);
        node.Initialize();
        EXPECT_EQ(node.GetTitleFormat(), "%s - Faults");
        EXPECT_EQ(node.GetHelpTopic(), 1081u);
        EXPECT_EQ(node.GetPropsHelpTopic(), 1097u);
        EXPECT_EQ(node.Properties().GetName(), "Faults");
        // The lists hold pointers, so this checks that the sheet shows the model's own attributes
        // in this order.
        EXPECT_EQ(node.Properties().GetProperties(), c.properties);
        const std::vector<ZRAttribute*>& flags = node.GetStatuses().GetProperties();
        ASSERT_EQ(flags.size(), 40u);
        EXPECT_EQ(flags[0]->GetName(), "1:Non-Volatile Memory Endurance Exceeded");
        EXPECT_EQ(flags[5]->GetName(), "6:SERCOS Hardware Overtravel");
        // A flag's number is not always its index plus one: index 5 holds 6, but index 37 holds
        // 39, so one number is skipped in between.
        EXPECT_EQ(flags[37]->GetName(), "39:Self Sensing Startup Failed");
    }
}

TEST_F(FaultsServiceNodes, ServiceInformationShowsTheDriveValues) {
    sim.SetValue(kNode, kTimeInService, 0, 37);
    sim.SetText(kNode, 282, "TVK-010");
    sim.SetText(kNode, 150, "P-4711");
    struct Case {
        ZRAttribute* attribute;
        const char* shown;
    };
    // The order matters, because each status row is compared with the entry at the same index. The
    // sizes are asserted equal first, which keeps both indexes in range.
    const Case cases[] = {
        {info->GetDriveModel(), "TVK-010"},
        {info->GetPICSNumber(), "P-4711"},
        {info->GetFirmwareVersion(), "307"},
        {info->GetFirmwareBuildNumber(), "1"},
        {info->GetTimeInService(), "6:10"},
    };
    const std::vector<ZRAttribute*>& statuses = infoNode->GetStatuses().GetProperties();
    ASSERT_EQ(statuses.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(statuses[i]->GetName());
        EXPECT_EQ(statuses[i], cases[i].attribute);
        statuses[i]->Refresh(true);
        // Just the beginning of the text is compared, so a value may be followed by more, and the
        // full text is printed on failure.
        EXPECT_EQ(statuses[i]->GetAsString().rfind(cases[i].shown, 0), 0u) << statuses[i]->GetAsString();
    }
    EXPECT_EQ(infoNode->GetTitleFormat(), "%s - Service Information");
    // Without the manufacturing switch an on-line drive shows no properties and offers no commands.
    EXPECT_TRUE(infoNode->Properties().GetProperties().empty());
    EXPECT_TRUE(infoNode->Properties().GetGroups().empty());
    EXPECT_TRUE(infoNode->Captions().empty());
}

TEST_F(FaultsServiceNodes, ServiceCommandsResetClockAndHistoryOrAskTheDriveNode) {
    // 500 units are 5000 minutes, or 83:20, so a clock that was not reset could not pass for
    // "0:00".
    sim.SetValue(kNode, kTimeInService, 0, 500);
    TarvikFaultPlay::Raise(sim, kNode, 19);
    for (unsigned id : {ID_RESET_SERVICE_CLOCK, ID_RESET_FAULT_HISTORY, ID_RESET_DRIVE, ID_RESET_TO_FACTORY_SETTINGS})
        EXPECT_TRUE(Enabled(infoNode, id)) << id;

    infoNode->DoCommand(ID_RESET_SERVICE_CLOCK);
    EXPECT_EQ(RanServices("09B1"), 1);
    // The clock is reset in the drive, so the attribute has to be read again before its text is
    // compared.
    info->GetTimeInService()->Refresh(true);
    EXPECT_EQ(info->GetTimeInService()->GetAsString(), "0:00");
    infoNode->DoCommand(ID_RESET_FAULT_HISTORY);
    EXPECT_EQ(RanServices("09D1"), 1);
    EXPECT_TRUE(TarvikFaultPlay::History(sim, kNode).empty());
    infoNode->DoCommand(ID_RESET_SERVICE_EEPROM);
    EXPECT_EQ(RanServices("0051"), 1);

    // The resets of the drive are the drive node's own, with its questions.
    sim.SetValue(kNode, kInputFunctionStates, 0, 0);
    {
        // The three questions match the three commands below in order. The last two commands lead
        // to the same question, and each is answered No.
        ModalScript modals;
        modals.ExpectMessage("Are you sure you want to RESET the Drive?", IDNO);
        modals.ExpectMessage("reset the drive parameters to factory settings", IDNO);
        modals.ExpectMessage("reset the drive parameters to factory settings", IDNO);
        infoNode->DoCommand(ID_RESET_DRIVE);
        infoNode->DoCommand(ID_RESET_TO_FACTORY_SETTINGS);
        infoNode->DoCommand(ID_FACTORY_RESET);
    }
    // The counts of the two services are added, so 0 means that neither ran after the refusals.
    EXPECT_EQ(RanServices("06A1") + RanServices("0041"), 0);

    device.SetOffLine(true);
    EXPECT_FALSE(Enabled(infoNode, ID_RESET_SERVICE_CLOCK));
    EXPECT_FALSE(Enabled(infoNode, ID_CALCULATE_COMMAND_OFFSET));
}

} // namespace

} // namespace unit_FaultsServiceNodesTest
