// The "Service Info" node of an on-line Merrix drive in the running program, with and without the
// manufacturing switch, against the simulated drive: what it shows and offers, the peak-load reset
// of the four sequencer frames, the service commands, and the edit window whose "Apply Changes"
// rewrites the service-information block in the drive's flash, which the drive then reports back.
#include "../shell/FrameFixture.h"

#include "kitbase/model/ZRFloatAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRAttributeRow.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRGroupRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "kitbase/ui/ZRStaticHeader.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Text.h"
#include "quorvance/merrix/MerrixAnaInBank.h"
#include "quorvance/merrix/MerrixAnaOutBank.h"
#include "quorvance/merrix/MerrixBlock.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixDrive.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/merrix/ZRSequencerFrame.h"
#include "quorvance/merrix/ZRServiceInfoMerrix.h"
#include "quorvance/merrix/ZRServiceInfoNodeMgrMerrix.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/shell/ZRDriveNodeCommands.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MerrixDriveSim.h"
#include "tests/support/wire/MerrixServicePlay.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include <bit>
#include <set>

namespace unit_MerrixServiceInfoNodeTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDOK;
using Strings = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;
using Node = ZRServiceInfoNodeMgrMerrix;

// The simulator serves this node and the scan is narrowed to it, so the drive found is the
// simulated one.
constexpr uint8_t kNode = 4;
constexpr const char* kOverwrite = "Are you sure you want to overwrite the service information?";
// In the form RowNames gives, with the group's header in brackets. Both sheet tests append these
// rows to the statuses they expect, so a change in the order of the rows has to be made here once.
const Strings kLoads = {"[Sequencer Loads]", "Frame 1 Load",      "Frame 2 Load",
                        "Frame 3 Load",      "Frame 4 Load",      "Frame 1 Peak Load",
                        "Frame 2 Peak Load", "Frame 3 Peak Load", "Frame 4 Peak Load"};

// Holds copies of the names, so it stays valid after the window it was read from is closed.
struct Sheet {
    Strings statuses, properties, commands;
};

// Keeps the order of the grid and puts group headers in brackets, so an expected list checks the
// grouping along with the names. Rows of other kinds are passed over, and a null grid gives an
// empty list.
Strings RowNames(ZRPropertiesGrid* grid) {
    Strings names;
    if (!grid)
        return names;
    for (const auto& row : grid->GetRows()) {
        if (auto* attribute = dynamic_cast<ZRAttributeRow*>(row.get()))
            names.push_back(attribute->GetAttribute()->GetName());
        else if (auto* group = dynamic_cast<ZRGroupRow*>(row.get()))
            names.push_back("[" + group->GetStaticHeader()->GetHeaderName() + "]");
    }
    return names;
}

// The caption is what the window shows, which can differ from the menu's text: the menu has "Edit
// Service Info..." and the window "Edit Service Info".
Strings Captions(ZRServicesGrid* grid) {
    Strings captions;
    if (grid)
        for (const auto& row : grid->GetRows())
            if (auto* command = dynamic_cast<ZRCommandRow*>(row.get()))
                captions.push_back(command->GetCaption());
    return captions;
}

Sheet OpenSheet(ZRNodeMgr& node) {
    Sheet sheet;
    node.ShowProperties();
    ZRPropertiesView* view = node.GetPropsView();
    // Without a view the sheet comes back empty, and the caller's comparisons then fail on the
    // missing names rather than on a null pointer.
    if (!view)
        return sheet;
    sheet.statuses = RowNames(view->m_pStatusGrid);
    sheet.properties = RowNames(view->m_pPropertiesGrid);
    sheet.commands = Captions(view->m_pServicesGrid);
    node.CloseWindows();
    // Qt keeps an object passed to deleteLater until control returns to an event loop, and a test
    // body may not get there. Sending the deferred deletes by hand makes sure that a window closed
    // this way is gone before the test goes on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return sheet;
}

Strings MenuTexts(ZRNodeMgr& node) {
    // The holder can own the menu, so it has to live until the texts have been copied out of the
    // actions.
    std::unique_ptr<QMenu> holder;
    QMenu* menu = node.CreateContextMenu(holder);
    Strings texts;
    // The entries of a submenu follow their parent, indented by two spaces, one level deep. A null
    // menu gives an empty list.
    for (QAction* action : menu ? menu->actions() : QList<QAction*>{}) {
        texts.push_back(platform::ui::FromQString(action->text()));
        if (action->menu())
            for (QAction* sub : action->menu()->actions())
                texts.push_back("  " + platform::ui::FromQString(sub->text()));
    }
    return texts;
}

bool Enabled(ZRNodeMgr& node, unsigned id) {
    platform::ui::CommandState state;
    // False both for a command the node does not handle and for one it handles but disables.
    return node.OnUpdateCommand(id, state) && state.enabled;
}

// The simulator and the flash hold floats as 32-bit words, so expected values are compared as
// bits: 1.5f is 0x3FC00000.
uint32_t Bits(float value) {
    return std::bit_cast<uint32_t>(value);
}

// A text as the block holds it: a character a word, then a zero word.
std::vector<uint32_t> Words(const std::string& text) {
    // "C1" becomes 0x43, 0x31, 0, and an empty text is still one word, the zero.
    std::vector<uint32_t> words(text.begin(), text.end());
    words.push_back(0);
    return words;
}

class MerrixServiceInfoNode : public FrameFixture {
protected:
    // The assertions in here leave just this function, so the tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well. The arguments are the program's command line;
    // "-mfg" is the manufacturing switch.
    void StartWith(const std::vector<std::string>& args) {
        auto app = std::make_unique<FrameApp>();
        app->m_bRealRoot = true;
        m_pApp = std::move(app);
        ModalScript script;
        // The answer to the start dialog has to be queued before InitInstance, which brings the
        // dialog up and would otherwise find no answer.
        ExpectStartDialog(script, IDCANCEL, 2);
        ASSERT_TRUE(m_pApp->InitInstance(args));
        ASSERT_NE(Frame(), nullptr);
        QCoreApplication::processEvents();
    }
    // The service node of the drive that a scan finds.
    Node* Scan() {
        // The scan is limited to Merrix drives at one node. The function also sets the drive
        // member, which the tests use afterwards, so it has to run before anything touches that
        // member. Each step that finds nothing leads to a null result, which the callers assert
        // on.
        ZROnLine* online = OnLineAt(sim.Path());
        ZRScanSettings& scan = online->GetScanSettings();
        scan.scanTarvik = scan.scanFenwa = scan.scanZelna = 0;
        scan.scanMerrix = 1;
        scan.merrixFrom = scan.merrixTo = kNode;
        RunScan(*online, 20);
        drive = dynamic_cast<ZRPyrra*>(online->FindDrive(kNode));
        ZRNodeMgr* driveNode = drive ? NodeUnder(App().GetOnLineItem(), drive) : nullptr;
        // The lookup goes down two levels, first to the drive's node and then to the service node
        // below it, each found by the object it stands for.
        return driveNode ? dynamic_cast<Node*>(NodeUnder(driveNode->GetNode(), drive->GetServiceInfo()))
                         : nullptr;
    }
    static MerrixBlock* Channel(MerrixAnaBank* bank, size_t i) {
        // The index counts from 0, while the simulator's instances count from 1.
        return dynamic_cast<MerrixBlock*>(bank->GetChannel(i));
    }
    // The drive's value of the name, read again.
    std::string Read(ZRAttribute* attribute) {
        // This function returns a value, so a fatal assertion cannot be used: a null attribute is
        // recorded as a failure and read as an empty text.
        EXPECT_NE(attribute, nullptr);
        if (!attribute)
            return {};
        // Without the refresh the comparison would be with the value the object already held, not
        // with what the drive reports now.
        attribute->Refresh(false);
        return attribute->GetAsString();
    }

    wiresim::Started<wiresim::MerrixDriveSim> sim{std::set<uint8_t>{kNode}};
    FakeClock fast{20};
    ZRPyrra* drive = nullptr;
};

} // namespace

// The node is examined three ways, by its window, its menu and its command states, and then used
// to run a command. The window leaves out the commands that need the switch, while the menu still
// lists them, disabled.
TEST_F(MerrixServiceInfoNode, WithoutTheSwitchItShowsTheDriveAndItsLoadsAndResetsThePeaks) {
    ASSERT_NO_FATAL_FAILURE(StartWith({}));
    Node* node = Scan();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetTitleFormat(), "%s - Service Info");
    EXPECT_EQ(node->GetHelpTopic(), merrix::kHelpTopicServiceInfo);
    EXPECT_EQ(node->GetPropsHelpTopic(), merrix::kHelpTopicServiceInfoProps);
    const Sheet sheet = OpenSheet(*node);
    Strings statuses{"Drive Model",           "Series",       "PICS Number",   "Firmware Version",
                     "Boot Firmware Version", "FPGA Version", "Rated Current", "Peak Current",
                     "Service Clock"};
    statuses.insert(statuses.end(), kLoads.begin(), kLoads.end());
    EXPECT_EQ(sheet.statuses, statuses);
    EXPECT_EQ(sheet.properties, Strings{"Drive Type"});
    EXPECT_EQ(sheet.commands, Strings{"Reset Peak Loads"});
    EXPECT_EQ(MenuTexts(*node),
              (Strings{"Properties...", "Commands", "  Reset Service Clock", "  Reset Fault History",
                       "  Edit Service Info...", "  Reset Peak Loads"}));
    EXPECT_TRUE(Enabled(*node, ID_MERRIX_RESET_PEAK_LOADS));
    for (unsigned id : {ID_MERRIX_RESET_SERVICE_CLOCK, ID_RESET_FAULT_HISTORY, ID_MERRIX_EDIT_SERVICE_INFO})
        EXPECT_FALSE(Enabled(*node, id)) << id;

    // Each frame's peak load comes down to its load.
    for (uint8_t frame = 1; frame <= 4; ++frame) {
        // The loads are 10, 20, 30 and 40 and the peaks all 90, so a peak equal to its load can
        // only come from the reset.
        sim.SetLong(kNode, merrix::kSequencerFrameType, frame, merrix::frame::kLoad, Bits(10.0f * frame));
        sim.SetLong(kNode, merrix::kSequencerFrameType, frame, merrix::frame::kPeakLoad, Bits(90.0f));
    }
    EXPECT_TRUE(node->OnCommand(ID_MERRIX_RESET_PEAK_LOADS));
    auto* play = sim.FindPlay<wiresim::MerrixServicePlay>();
    ASSERT_NE(play, nullptr);
    // One command has to reach all four frames, each exactly once.
    EXPECT_EQ(play->PeakResets(kNode), (std::map<uint8_t, int>{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    EXPECT_EQ(Read(&drive->GetFrame(2)->GetPeakLoad()), Read(&drive->GetFrame(2)->GetLoad()));
    // Without the switch the service commands do nothing, whatever asks.
    sim.SetLong(kNode, merrix::kDriveType, 1, merrix::drive::kServiceClock, 3600);
    // DoCommand is called directly, so the refusal cannot rest on a disabled menu entry alone. The
    // clock is set to 3600 first, since a reset of a clock at zero would not be noticed.
    node->DoCommand(ID_MERRIX_RESET_SERVICE_CLOCK);
    node->DoCommand(ID_MERRIX_EDIT_SERVICE_INFO);
    EXPECT_EQ(sim.Long(kNode, merrix::kDriveType, 1, merrix::drive::kServiceClock), 3600u);
    EXPECT_EQ(node->GetEditView(), nullptr);
}

TEST_F(MerrixServiceInfoNode, TheSwitchAddsTheCalibrationAndIdentityAndTheServiceCommands) {
    ASSERT_NO_FATAL_FAILURE(StartWith({"-mfg"}));
    Node* node = Scan();
    ASSERT_NE(node, nullptr);
    const Sheet sheet = OpenSheet(*node);
    // With the switch, four rows on the service block follow the service clock, and the
    // calibration and network groups come after the loads.
    Strings statuses{
        "Drive Model",  "Series",         "PICS Number",  "Firmware Version", "Boot Firmware Version",
        "FPGA Version", "Rated Current",  "Peak Current", "Service Clock",    "Service Info Version",
        "Date Code",    "Create Version", "Assembly Rev"};
    statuses.insert(statuses.end(), kLoads.begin(), kLoads.end());
    // This sheet numbers the converters from 0, whereas the edit window in the next test starts
    // its outputs at "[DAC 1]".
    for (const char* group : {"[DAC 0]", "[DAC 1]", "[ADC 0]", "[ADC 1]"})
        statuses.insert(statuses.end(), {group, "Trim Gain", "Trim Offset"});
    statuses.insert(statuses.end(), {"[DeviceNet]", "ASA Vendor ID", "ASA Serial Number"});
    EXPECT_EQ(sheet.statuses, statuses);
    EXPECT_EQ(sheet.commands, (Strings{"Reset Service Clock", "Reset Fault History", "Edit Service Info",
                                       "Reset Peak Loads"}));
    for (unsigned id : {ID_MERRIX_RESET_SERVICE_CLOCK, ID_RESET_FAULT_HISTORY, ID_MERRIX_EDIT_SERVICE_INFO,
                        ID_MERRIX_RESET_PEAK_LOADS})
        EXPECT_TRUE(Enabled(*node, id)) << id;

    sim.SetLong(kNode, merrix::kDriveType, 1, merrix::drive::kServiceClock, 3600);
    EXPECT_TRUE(node->OnCommand(ID_MERRIX_RESET_SERVICE_CLOCK));
    EXPECT_EQ(sim.Long(kNode, merrix::kDriveType, 1, merrix::drive::kServiceClock), 0u);
    EXPECT_TRUE(node->OnCommand(ID_RESET_FAULT_HISTORY));
    // The last service the simulator received is compared byte by byte, as object type, service
    // and instance.
    EXPECT_EQ(sim.Services(kNode).back(), (Bytes{merrix::kDriveType, merrix::drive::svc::kReservedB, 1}));
}

TEST_F(MerrixServiceInfoNode, ApplyChangesRewritesTheBlockInFlashAndTheDriveReportsItBack) {
    // What the drive holds before: its identity and the calibration of an output and an input.
    sim.SetLong(kNode, merrix::kDriveType, 1, merrix::drive::kDateCode, 2401);
    sim.SetText(kNode, merrix::kDriveType, 1, merrix::drive::kPicsNumber, "PN-0001");
    sim.SetText(kNode, merrix::kDriveType, 1, merrix::drive::kDriveModel, "MX1-003-120");
    sim.SetLong(kNode, merrix::kDriveType, 1, merrix::drive::kDriveTypeSelection, 2);
    sim.SetAttribute(kNode, merrix::kDriveSettingsType, 1, merrix::settings::kSeries, Bytes{1});
    sim.SetLong(kNode, merrix::kAnalogOutType, 2, merrix::anaout::kTrimGain, Bits(1.5f));
    sim.SetLong(kNode, merrix::kAnalogInType, 3, merrix::anain::kTrimOffset, Bits(-0.25f));
    ASSERT_NO_FATAL_FAILURE(StartWith({"-mfg"}));
    Node* node = Scan();
    ASSERT_NE(node, nullptr);

    node->DoCommand(ID_MERRIX_EDIT_SERVICE_INFO);
    ZRPropertiesView* view = node->GetEditView();
    ASSERT_NE(view, nullptr);
    // The edit window is built from properties and a command alone, so its status grid is null;
    // code that uses this view has to allow for that.
    EXPECT_EQ(view->m_pStatusGrid, nullptr);
    EXPECT_EQ(platform::ui::ChildFrame::FrameOf(view)->windowTitle().toStdString(),
              drive->GetName().GetValue() + " - Edit Service Info");
    EXPECT_EQ(Captions(view->m_pServicesGrid), Strings{"Apply Changes"});
    Strings groups;
    for (const std::string& name : RowNames(view->m_pPropertiesGrid))
        if (name.front() == '[')
            groups.push_back(name);
    EXPECT_EQ(groups, (Strings{"[DAC 1]", "[DAC 2]", "[ADC-IFBU]", "[ADC-IFBW]", "[ADC-SINE]", "[ADC-COSINE]",
                               "[ADC-VBUS]", "[ADC-Analog Input 1]", "[ADC-Analog Input 2]", "[ADC-5 Volts]",
                               "[DeviceNet]"}));
    // The window shows what the drive holds.
    EXPECT_EQ(node->FindEdit("Date Code")->GetAsString(), "2401");
    EXPECT_EQ(node->FindEdit("PICS Number")->GetAsString(), "PN-0001");
    EXPECT_EQ(node->FindEdit("Drive Model")->GetAsString(), "MX1-003-120");
    EXPECT_EQ(node->FindEdit("Drive Type")->GetAsString(), "MX-1 3A 120V");
    EXPECT_EQ(node->FindEdit("Series")->GetAsString(), "A");
    // Instance 2 in the simulator is index 1 in the node, and likewise input instance 3 is index
    // 2.
    EXPECT_FLOAT_EQ(node->GetDacGain(1)->GetValue(), 1.5f);
    EXPECT_FLOAT_EQ(node->GetAdcOffset(2)->GetValue(), -0.25f);
    // A second open brings the window forward.
    node->DoCommand(ID_MERRIX_EDIT_SERVICE_INFO);
    // The same view is returned, so values typed into an open window are not in a second copy.
    EXPECT_EQ(node->GetEditView(), view);

    // The new identity, model (longer than the first part of its field) and calibration.
    ASSERT_TRUE(node->FindEdit("Drive Type")->SetAsString("MX-2 6A 240V"));
    // Twenty characters, so the text needs both parts of the field.
    ASSERT_TRUE(node->FindEdit("Drive Model")->SetAsString("MX2-006-240-A-COOLED"));
    ASSERT_TRUE(node->FindEdit("Series")->SetAsString("B"));
    ASSERT_TRUE(node->FindEdit("PICS Number")->SetAsString("PN-4711"));
    ASSERT_TRUE(node->FindEdit("Date Code")->SetAsString("2612"));
    ASSERT_TRUE(node->FindEdit("Create Version")->SetAsString("7"));
    ASSERT_TRUE(node->FindEdit("Assembly Rev")->SetAsString("C1"));
    ASSERT_TRUE(node->FindEdit("ASA Vendor ID")->SetAsString("1234"));
    ASSERT_TRUE(static_cast<ZRUlongAttribute*>(node->FindEdit("ASA Serial Number"))->SetValue(0xABCDEF));
    for (size_t i = 0; i < Node::kDacChannels; ++i) {
        // Each channel gets a value of its own, 1.01 and 1.02 for the gains and -0.02 and -0.04
        // for the offsets, so channels written in the wrong order would show in the flash.
        node->GetDacGain(i)->SetValue(1.0f + 0.01f * float(i + 1));
        node->GetDacOffset(i)->SetValue(-0.02f * float(i + 1));
    }
    for (size_t i = 0; i < Node::kAdcChannels; ++i) {
        node->GetAdcGain(i)->SetValue(1.0f + 0.01f * float(i + 1));
        node->GetAdcOffset(i)->SetValue(0.001f * float(i + 1));
    }
    // Taken after the editing and used twice: the cancelled attempt must leave the count as it is,
    // and the confirmed one is measured from it.
    const auto writesBefore = sim.Writes(kNode);
    {
        ModalScript script;
        script.ExpectMessage(kOverwrite, IDCANCEL);
        node->DoCommand(ID_MERRIX_APPLY_SERVICE_INFO);
    }
    EXPECT_EQ(sim.Writes(kNode), writesBefore);
    EXPECT_TRUE(sim.Erases(kNode).empty());
    {
        ModalScript script;
        // The question comes up again at the second attempt; the earlier Cancel is not remembered
        // and the edited values are still there.
        script.ExpectMessage(kOverwrite, IDOK);
        node->DoCommand(ID_MERRIX_APPLY_SERVICE_INFO);
    }
    // Only the service block was erased and written, one write a part, the checksum word last; the
    // drive restarted into its firmware.
    EXPECT_EQ(sim.Erases(kNode), std::vector<uint8_t>{1});
    EXPECT_EQ(sim.Writes(kNode) - writesBefore, 12);
    EXPECT_EQ(sim.Restarts(kNode), 1);
    EXPECT_FALSE(sim.IsBootMode(kNode));
    EXPECT_FALSE(sim.InUpgradeMode(kNode));
    // The whole flash image by address. Comparing the complete map also catches a word written
    // where none belongs.
    std::map<uint32_t, uint32_t> expected;
    auto put = [&](uint32_t address, const std::vector<uint32_t>& words) {
        for (size_t i = 0; i < words.size(); ++i)
            expected[address + uint32_t(i)] = words[i];
    };
    // The leading 3 is not typed in the window; it is the service information version that the
    // drive reports further down. The others are the date code, create version, vendor ID and
    // serial number.
    put(0x2000, {3, 2612, 7, 1234, 0xABCDEF});
    put(0x2010, Words("C1"));
    put(0x2020, Words("PN-4711"));
    // The drive type and the series are stored as numbers: the drive's series 1 was shown as "A",
    // so "B" is 2, and 8 is the type picked.
    put(0x2040, {8, 2});
    put(0x2050, Words("MX2-006-240-A-CO"));
    // The order of these two lines matters. The first sixteen characters and their zero word run
    // from 0x2050 to 0x2060, and "OLED" then replaces that zero with its "O", as a split model has
    // no zero between its parts.
    put(0x2060, Words("OLED"));
    for (uint32_t i = 0; i < 2; ++i) {
        expected[0x2080 + i] = Bits(1.0f + 0.01f * float(i + 1));
        expected[0x2090 + i] = Bits(-0.02f * float(i + 1));
    }
    // Eight channels take eight words from 0x20A0 for the gains and eight from 0x20B0 for the
    // offsets, in the order of the groups in the window.
    for (uint32_t i = 0; i < 8; ++i) {
        expected[0x20A0 + i] = Bits(1.0f + 0.01f * float(i + 1));
        expected[0x20B0 + i] = Bits(0.001f * float(i + 1));
    }
    // The sum wraps at 32 bits, and unwritten addresses take no part in it. It has to be finished
    // before the checksum's own word joins the map.
    uint32_t sum = 0;
    for (const auto& [address, word] : expected)
        sum += word;
    // The complement makes the sum and the checksum add up to 0xFFFFFFFF.
    expected[0x2FFF] = ~sum;
    EXPECT_EQ(sim.FlashWords(kNode), expected);

    // The drive reports the block: its own values, and the window opened again shows them.
    EXPECT_EQ(Read(drive->Find("Date Code")), "2612");
    EXPECT_EQ(Read(drive->Find("Create Version")), "7");
    EXPECT_EQ(Read(drive->Find("Assembly Rev")), "C1");
    EXPECT_EQ(Read(drive->Find("PICS Number")), "PN-4711");
    EXPECT_EQ(Read(drive->Find("Drive Model")), "MX2-006-240-A-COOLED");
    EXPECT_EQ(Read(drive->GetDriveType()), "MX-2 6A 240V");
    EXPECT_EQ(Read(&drive->GetDriveSettings()->GetSeries()), "B");
    EXPECT_EQ(Read(drive->Find("ASA Vendor ID")), "1234");
    EXPECT_EQ(Read(drive->Find("Service Info Version")), "3");
    auto* outputGain = dynamic_cast<ZRFloatAttribute*>(
        Channel(drive->GetAnaOuts(), 1)->GetAttribute(merrix::anaout::kTrimGain));
    ASSERT_NE(outputGain, nullptr);
    outputGain->Refresh(false);
    EXPECT_FLOAT_EQ(outputGain->GetValue(), 1.02f);
    // Analog input 1 is converter channel 6.
    auto* inputOffset = dynamic_cast<ZRFloatAttribute*>(
        Channel(drive->GetAnaIns(), 0)->GetAttribute(merrix::anain::kTrimOffset));
    ASSERT_NE(inputOffset, nullptr);
    inputOffset->Refresh(false);
    // The sixth channel was given 0.001 * 6, matching the sixth converter group in the window,
    // "[ADC-Analog Input 1]".
    EXPECT_FLOAT_EQ(inputOffset->GetValue(), 0.006f);

    platform::ui::ChildFrame::FrameOf(view)->close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The node must forget a closed view, or the next open would bring forward a window that no
    // longer exists.
    EXPECT_EQ(node->GetEditView(), nullptr);
    // The edit attributes belong to the node and outlive the window, so they can still be changed
    // here. Opening the window loads them from the drive again and drops what was never applied.
    ASSERT_TRUE(node->FindEdit("PICS Number")->SetAsString("typed, not applied"));
    node->GetAdcGain(7)->SetValue(0.0f);
    node->DoCommand(ID_MERRIX_EDIT_SERVICE_INFO);
    ASSERT_NE(node->GetEditView(), nullptr);
    EXPECT_EQ(node->FindEdit("PICS Number")->GetAsString(), "PN-4711");
    EXPECT_EQ(node->FindEdit("Drive Model")->GetAsString(), "MX2-006-240-A-COOLED");
    EXPECT_EQ(node->FindEdit("Series")->GetAsString(), "B");
    EXPECT_FLOAT_EQ(node->GetAdcGain(7)->GetValue(), 1.08f);
    EXPECT_FLOAT_EQ(node->GetDacOffset(1)->GetValue(), -0.04f);
}

// The model's field holds 16 characters, its rest from 0x2060; every text ends in a zero word.
TEST_F(MerrixServiceInfoNode, TheDriveModelIsSplitAfterSixteenCharacters) {
    ASSERT_NO_FATAL_FAILURE(StartWith({"-mfg"}));
    Node* node = Scan();
    ASSERT_NE(node, nullptr);
    const struct {
        std::string model;
        // An empty model is still one zero word. Sixteen characters take 17 words in one write,
        // whose zero lands on 0x2060, so no second write follows. With seventeen, the first part
        // is 16 words without a zero and the second holds "Q" and the zero.
        std::map<uint32_t, size_t> writes; // address, words
    } cases[] = {
        {"", {{0x2050, 1}}},
        {"ABCDEFGHIJKLMNOP", {{0x2050, 17}}},
        {"ABCDEFGHIJKLMNOPQ", {{0x2050, 16}, {0x2060, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        ASSERT_TRUE(node->FindEdit("Drive Model")->SetAsString(c.model));
        std::map<uint32_t, size_t> model;
        // The writes are asked for directly, with nothing sent to the drive by this loop. The
        // range keeps the model's two parts and drops the rest, whose next part begins at 0x2080.
        for (const Node::FlashWrite& write : node->BlockWrites())
            if (write.address >= 0x2050 && write.address < 0x2080)
                model[write.address] = write.words.size();
        EXPECT_EQ(model, c.writes);
    }
    // A text longer than its field is refused as it is typed.
    ModalScript script;
    script.Expect(platform::core::ModalKind::MessageBox, "",
                  [](platform::core::ModalRequest&) { return IDOK; });
    // Three characters are too many for this field, while the two of "C1" were accepted above.
    EXPECT_FALSE(node->FindEdit("Assembly Rev")->Validate("ABC"));
}

TEST_F(MerrixServiceInfoNode, AFailedEraseIsShownAndLeavesTheDriveRunning) {
    ASSERT_NO_FATAL_FAILURE(StartWith({"-mfg"}));
    Node* node = Scan();
    ASSERT_NE(node, nullptr);
    node->DoCommand(ID_MERRIX_EDIT_SERVICE_INFO);
    ASSERT_NE(node->GetEditView(), nullptr);
    // One failure is armed, for the erase that Apply Changes makes before it writes anything.
    sim.FailNextErase(kNode);
    const int writes = sim.Writes(kNode);
    ModalScript script;
    // The two messages are expected in this order: the question, then the failure after it was
    // confirmed.
    script.ExpectMessage(kOverwrite, IDOK);
    script.ExpectMessage("Failed to erase block", IDOK);
    node->DoCommand(ID_MERRIX_APPLY_SERVICE_INFO);
    // After a failed erase no part of the block may be written, so the count stays where it was
    // before the command.
    EXPECT_EQ(sim.Writes(kNode), writes);
    EXPECT_FALSE(sim.IsBootMode(kNode));
}

} // namespace unit_MerrixServiceInfoNodeTest
