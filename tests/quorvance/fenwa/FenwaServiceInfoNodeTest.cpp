// The Fenwa "ServiceInfo" node in the running application, with and without the manufacturing
// switch, on a simulated line and off line: what it shows and offers, the edit window that reads
// working copies from the drive, and "Apply Changes", which writes them after the service write.
#include "../shell/FrameFixture.h"

#include "kitbase/model/ZRIdleController.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRAttributeRow.h"
#include "kitbase/ui/ZRChoiceRow.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZREditRow.h"
#include "kitbase/ui/ZRGroupRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "kitbase/ui/ZRStaticHeader.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Text.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaServiceInfo.h"
#include "quorvance/fenwa/FenwaServiceInfoNodeMgr.h"
#include "quorvance/online/ZROnLine.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MixedLineSim.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include <set>

namespace unit_FenwaServiceInfoNodeTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDOK;
using platform::core::ModalKind;
using platform::core::ModalRequest;
using Strings = std::vector<std::string>;

// The question is asked on every apply. The edit window test answers it twice, first with Cancel
// and then with OK.
constexpr const char* kOverwrite = "Are you sure you want to overwrite the service information?";
// The order is that of the rows under the "[Calibration]" group, and the sheets are compared as
// ordered lists. The edit window shows the same ten values in another order, so this list can't be
// reused for it.
const Strings kCalibration{"U Phase Current Offset",   "W Phase Current Offset",
                           "Error Filter Bandwidth",   "DC Bus Voltage Offset",
                           "DC Bus ADC Calibration",   "Regenerative Current Offset",
                           "Analog Output CH1 Offset", "Analog Output CH1 Scale",
                           "Analog Output CH2 Offset", "Analog Output CH2 Scale"};

// What the node's property window shows: status rows (a group as "[name]"), property rows and the
// captions of the command rows.
struct Sheet {
    Strings statuses, properties, commands;
};

// A missing grid and a grid without rows both give an empty list, so a test that must tell them
// apart has to look at the grid pointer itself. Rows that are neither attributes nor groups are
// skipped.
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

// Rows other than command rows are left out, and a null grid gives an empty list.
Strings Captions(ZRServicesGrid* grid) {
    Strings captions;
    if (grid)
        for (const auto& row : grid->GetRows())
            if (auto* command = dynamic_cast<ZRCommandRow*>(row.get()))
                captions.push_back(command->GetCaption());
    return captions;
}

// Opens the real property window, copies its texts into strings and closes it again, so the result
// stays usable when the view and its rows are gone. If no view comes up the sheet is empty, which
// the tests notice because they expect at least two status rows.
Sheet OpenSheet(ZRNodeMgr& node) {
    Sheet sheet;
    node.ShowProperties();
    ZRPropertiesView* view = node.GetPropsView();
    if (!view)
        return sheet;
    sheet.statuses = RowNames(view->m_pStatusGrid);
    sheet.properties = RowNames(view->m_pPropertiesGrid);
    sheet.commands = Captions(view->m_pServicesGrid);
    node.CloseWindows();
    return sheet;
}

// Lists the context menu in display order, with the entries of a submenu indented by two spaces
// behind their parent. Only one level of submenu is followed. The holder has to live as long as
// the menu is read, since the node may hand the menu's ownership to it.
Strings MenuTexts(ZRNodeMgr& node) {
    std::unique_ptr<QMenu> holder;
    QMenu* menu = node.CreateContextMenu(holder);
    Strings texts;
    for (QAction* action : menu ? menu->actions() : QList<QAction*>{}) {
        texts.push_back(platform::ui::FromQString(action->text()));
        if (action->menu())
            for (QAction* sub : action->menu()->actions())
                texts.push_back("  " + platform::ui::FromQString(sub->text()));
    }
    return texts;
}

// False has two causes that look the same here: the node does not handle the command, or it
// handles it and leaves it disabled.
bool Enabled(ZRNodeMgr& node, unsigned id) {
    platform::ui::CommandState state;
    return node.OnUpdateCommand(id, state) && state.enabled;
}

class FenwaServiceInfoNode : public FrameFixture {
protected:
    // The program started with the switches, with a new project or none.
    void StartWith(const std::vector<std::string>& args, bool project) {
        auto app = std::make_unique<FrameApp>();
        app->m_bRealRoot = true;
        m_pApp = std::move(app);
        // The start dialog comes up inside InitInstance, so its answer must be scripted
        // beforehand. A failed ASSERT in this helper leaves only the helper, which is why the
        // tests wrap the call in ASSERT_NO_FATAL_FAILURE.
        ModalScript script;
        ExpectStartDialog(script, project ? IDOK : IDCANCEL, 2);
        ASSERT_TRUE(m_pApp->InitInstance(args));
        ASSERT_NE(Frame(), nullptr);
        QCoreApplication::processEvents();
    }
    // The service node of the drive that a scan of node 2 finds.
    FenwaServiceInfoNodeMgr* ScanOnLine() {
        // The scan is narrowed to one family and one node, the only drive on the simulated line. A
        // drive that isn't found gives null, which each caller asserts on.
        ZROnLine* online = OnLineAt(line.Path());
        ZRScanSettings& scan = online->GetScanSettings();
        scan.scanTarvik = scan.scanZelna = scan.scanMerrix = 0;
        scan.scanFenwa = 1;
        scan.fenwaFrom = scan.fenwaTo = 2;
        RunScan(*online);
        m_pDrive = dynamic_cast<FenwaDrive*>(online->FindDrive(2));
        // The result is dropped on purpose: the call moves the mark past the requests of the scan,
        // so that the next call reports only what the test itself caused.
        Traffic();
        return m_pDrive ? NodeOf(App().GetOnLineItem(), m_pDrive) : nullptr;
    }
    // Goes down two levels of the tree, from the parent to the drive's node and from there to the
    // node of its service information. It serves both the on-line item and the off-line root, and
    // gives null if either level is missing.
    FenwaServiceInfoNodeMgr* NodeOf(platform::ui::TreeItem parent, FenwaDrive* drive) {
        ZRNodeMgr* driveNode = NodeUnder(parent, drive);
        if (!driveNode)
            return nullptr;
        return dynamic_cast<FenwaServiceInfoNodeMgr*>(
            NodeUnder(driveNode->GetNode(), drive->GetServiceInfo()));
    }
    // What the drive received since the last call about its service information: the "ETC"
    // exchanges and the reads and writes of its parameters (a write by its number only).
    Strings Traffic() {
        // Eleven of these are the parameters behind the edit window. 1FF is in no expected list,
        // so any read or write of it would make a comparison fail.
        static const std::set<std::string> numbers{"1FF", "25A", "25B", "25D", "2BC", "2BD",
                                                   "2BE", "2BF", "2C0", "2C1", "2C2", "2C3"};
        Strings texts;
        // One local copy serves both the loop and the new mark, so a request that arrives
        // meanwhile is not lost but reported by the next call.
        const std::vector<wiresim::CommandRequest> requests = sim.Requests();
        for (size_t i = m_Seen; i < requests.size(); ++i) {
            const std::string& c = requests[i].command;
            const std::string head = c.substr(0, 3);
            // The number is cut out only after the head has matched, so the text has at least
            // three characters and substr(3, 3) can't throw; a bare "SET" gives an empty number. A
            // write is shortened, for example "CHP2BD0007" to "CHP2BD", and its value is checked
            // in the simulated drive instead.
            if (head == "ETC" || ((head == "SET" || head == "CHP") && numbers.count(c.substr(3, 3))))
                texts.push_back(head == "CHP" ? c.substr(0, 6) : c);
        }
        m_Seen = requests.size();
        return texts;
    }
    ZRAttribute* Copy(FenwaServiceInfoNodeMgr& node, const std::string& name) {
        for (ZRAttribute* copy : node.GetWorkingCopies().GetProperties())
            if (copy->GetName() == name)
                return copy;
        // The failure is recorded with the name, so the log tells which copy was missing.
        ADD_FAILURE() << "no working copy " << name;
        return nullptr;
    }

    // The line has no Tarvik node and one Fenwa drive at node 2. It must be declared before the
    // reference below, which is bound to a part of it.
    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{}, std::set<uint8_t>{2}};
    wiresim::FenwaDriveSim& sim = line.Fenwa();
    FakeClock fast{20};
    // Set by ScanOnLine and not owned here; the off-line test leaves it null.
    FenwaDrive* m_pDrive = nullptr;

private:
    // Number of requests already reported by Traffic.
    size_t m_Seen = 0;
};

TEST_F(FenwaServiceInfoNode, WithoutTheSwitchADriveShowsItsModelAndFirmwareAndOffersNoCommands) {
    ASSERT_NO_FATAL_FAILURE(StartWith({}, false));
    FenwaServiceInfoNodeMgr* node = ScanOnLine();
    ASSERT_NE(node, nullptr);
    const Sheet sheet = OpenSheet(*node);
    EXPECT_EQ(sheet.statuses, (Strings{"Drive Model", "Firmware Version"}));
    EXPECT_TRUE(sheet.properties.empty());
    EXPECT_TRUE(sheet.commands.empty());
    EXPECT_EQ(MenuTexts(*node), Strings{"Properties..."});
    EXPECT_EQ(node->GetTitleFormat(), "%s - Service Information");
    EXPECT_EQ(node->GetHelpTopic(), 1168u);
    EXPECT_EQ(node->GetPropsHelpTopic(), 1169u);
}

// The menu lists the commands in another order than the command rows do. Moving to the marker
// appears in neither list, yet the node enables and runs it.
TEST_F(FenwaServiceInfoNode, TheSwitchAddsTheCalibrationAndTheServiceCommandsOfAnOnLineDrive) {
    ASSERT_NO_FATAL_FAILURE(StartWith({"-mfg"}, false));
    FenwaServiceInfoNodeMgr* node = ScanOnLine();
    ASSERT_NE(node, nullptr);
    const Sheet sheet = OpenSheet(*node);
    Strings statuses{"Drive Model", "Firmware Version", "[Calibration]"};
    statuses.insert(statuses.end(), kCalibration.begin(), kCalibration.end());
    EXPECT_EQ(sheet.statuses, statuses);
    EXPECT_TRUE(sheet.properties.empty());
    EXPECT_EQ(sheet.commands,
              (Strings{"Reset Fault History", "Remove Current Feedback Offset", "Edit Service Information"}));
    EXPECT_EQ(MenuTexts(*node), (Strings{"Properties...", "Commands", "  Remove Current Feedback Offset",
                                         "  Reset Fault History", "  Edit Service Information"}));

    // The three service commands run until the drive has done them.
    for (unsigned id : {ID_RESET_FAULT_HISTORY, ID_FENWA_MOVE_TO_MARKER,
                        ID_FENWA_REMOVE_CURRENT_FEEDBACK_OFFSET, ID_FENWA_EDIT_SERVICE_INFO})
        EXPECT_TRUE(Enabled(*node, id)) << id;
    for (unsigned id :
         {ID_RESET_FAULT_HISTORY, ID_FENWA_MOVE_TO_MARKER, ID_FENWA_REMOVE_CURRENT_FEEDBACK_OFFSET})
        EXPECT_TRUE(node->OnCommand(id)) << id;
    // One entry for each command in the order of the loop. The list holds the starting commands
    // without the polls that wait for completion.
    EXPECT_EQ(sim.Services(2), (Strings{"ETC09", "TAT02", "TAT07"}));
}

// The command rows are built from the switch, while enabling depends on the drive being there:
// resetting the fault history is still listed off line but is not enabled.
TEST_F(FenwaServiceInfoNode, OffLineTheSwitchOffersNeitherTheCalibrationNorTheEditWindow) {
    ASSERT_NO_FATAL_FAILURE(StartWith({"-mfg"}, true));
    MenuAction(ID_INSERT_FENWA)->trigger();
    ASSERT_EQ(App().GetOffLineRoot()->GetChildren().size(), 1u);
    auto* drive = dynamic_cast<FenwaDrive*>(App().GetOffLineRoot()->GetChildren().front());
    ASSERT_NE(drive, nullptr);
    FenwaServiceInfoNodeMgr* node = NodeOf(Shell().Root()->GetNode(), drive);
    ASSERT_NE(node, nullptr);
    const Sheet sheet = OpenSheet(*node);
    EXPECT_EQ(sheet.statuses, (Strings{"Drive Model", "Firmware Version"}));
    EXPECT_EQ(sheet.commands, (Strings{"Reset Fault History", "Remove Current Feedback Offset"}));
    EXPECT_FALSE(Enabled(*node, ID_FENWA_EDIT_SERVICE_INFO));
    EXPECT_FALSE(Enabled(*node, ID_RESET_FAULT_HISTORY));
    // A command row still reaches the node: the drive is not there.
    ModalScript script;
    // DoCommand gets through although the command is disabled, and the answer is this message box,
    // so it must be scripted before the call.
    script.ExpectMessage("The Drive is Offline.", IDOK);
    node->DoCommand(ID_RESET_FAULT_HISTORY);
}

TEST_F(FenwaServiceInfoNode, TheEditWindowReadsTheDriveAndApplyChangesWritesEveryCopyAfterTheServiceWrite) {
    // Raw values are 16-bit two's complement, each with its own scale: 03E8 is 1000 and shows as
    // FW-1000, FE0C is -500 and shows as -5.00 in hundredths, 0019 is 25 and shows as 2.5 in
    // tenths, FFF6 is -10.
    for (auto [number, text] :
         {std::pair{0x2BC, "03E8"}, {0x25A, "FE0C"}, {0x2C3, "0019"}, {0x2BD, "FFF6"}, {0x25D, "0064"}})
        sim.SetParameter(2, number, text);
    ASSERT_NO_FATAL_FAILURE(StartWith({"-mfg"}, false));
    FenwaServiceInfoNodeMgr* node = ScanOnLine();
    ASSERT_NE(node, nullptr);

    node->DoCommand(ID_FENWA_EDIT_SERVICE_INFO);
    // Eleven reads, one for each copy. Their order is neither that of the rows nor that of the
    // writes below.
    EXPECT_EQ(Traffic(), (Strings{"SET2BC", "SET25A", "SET2BD", "SET2C3", "SET25B", "SET25D", "SET2BE",
                                  "SET2BF", "SET2C1", "SET2C0", "SET2C2"}));
    ZRPropertiesView* view = node->GetEditView();
    ASSERT_NE(view, nullptr);
    // Checked on the pointer because the edit window has no status grid at all, not merely an
    // empty one.
    EXPECT_EQ(view->m_pStatusGrid, nullptr);
    EXPECT_EQ(platform::ui::ChildFrame::FrameOf(view)->windowTitle().toStdString(),
              m_pDrive->GetName().GetValue() + " - Edit Service Info");
    EXPECT_EQ(Captions(view->m_pServicesGrid), Strings{"Apply Changes"});
    // The model is a choice, the numbers are typed; each shows what the drive holds.
    const Strings shown{
        "Drive Model=FW-1000",           "DC Bus Voltage Offset=-10",   "DC Bus ADC Calibration=2.5",
        "U Phase Current Offset=-5.00",  "W Phase Current Offset=0.00", "Error Filter Bandwidth=100",
        "Regenerative Current Offset=0", "Analog Output CH1 Offset=0",  "Analog Output CH2 Offset=0",
        "Analog Output CH1 Scale=0",     "Analog Output CH2 Scale=0"};
    Strings rows;
    for (const auto& row : view->m_pPropertiesGrid->GetRows()) {
        auto* attribute = dynamic_cast<ZRAttributeRow*>(row.get());
        ASSERT_NE(attribute, nullptr);
        const bool choice = dynamic_cast<ZRChoiceRow*>(row.get()) != nullptr;
        // The names are collected at the end of each pass, so the list is empty only for the first
        // row; that row, the model, must be the choice and the others must not be.
        EXPECT_EQ(choice, rows.empty()) << attribute->GetAttribute()->GetName();
        if (!choice) {
            EXPECT_NE(dynamic_cast<ZREditRow*>(row.get()), nullptr) << attribute->GetAttribute()->GetName();
        }
        rows.push_back(attribute->GetAttribute()->GetName() + "=" + attribute->GetAttribute()->GetAsString());
    }
    EXPECT_EQ(rows, shown);

    // The copies check as the drive's values do: a plain range and one on the stored value.
    {
        // Each refused value raises a message box that names the attribute. The block ends this
        // script before the next one is set up.
        ModalScript script;
        script.Expect(ModalKind::MessageBox, "DC Bus Voltage Offset", [](ModalRequest&) { return IDOK; });
        script.Expect(ModalKind::MessageBox, "U Phase Current Offset", [](ModalRequest&) { return IDOK; });
        EXPECT_FALSE(Copy(*node, "DC Bus Voltage Offset")->Validate("101"));
        EXPECT_FALSE(Copy(*node, "U Phase Current Offset")->Validate("500.01"));
        // Validate only checks: 500.00, or 50000 in stored hundredths, is accepted at the limit,
        // yet the copy keeps -5.00, as the FE0C written further down shows.
        EXPECT_TRUE(Copy(*node, "U Phase Current Offset")->Validate("500.00"));
    }

    // A second open brings the window forward without reading again; edits stay in the window.
    node->DoCommand(ID_FENWA_EDIT_SERVICE_INFO);
    EXPECT_EQ(node->GetEditView(), view);
    ASSERT_TRUE(Copy(*node, "Drive Model")->SetAsString("FW-200"));
    ASSERT_TRUE(Copy(*node, "DC Bus Voltage Offset")->SetAsString("7"));
    ASSERT_TRUE(Copy(*node, "DC Bus ADC Calibration")->SetAsString("-3.5"));
    ASSERT_TRUE(Copy(*node, "Analog Output CH2 Scale")->SetAsString("-999"));
    EXPECT_TRUE(Traffic().empty());

    ModalScript script;
    // Cancel must stop the whole operation, the service write included, so no traffic may follow.
    script.Expect(ModalKind::MessageBox, kOverwrite, [](ModalRequest& r) {
        EXPECT_EQ(r.flags & platform::core::MB_TYPEMASK, platform::core::MB_OKCANCEL);
        return IDCANCEL;
    });
    node->DoCommand(ID_FENWA_APPLY_SERVICE_INFO);
    EXPECT_TRUE(Traffic().empty());

    // The drive refuses one value; the others are written all the same.
    sim.SetHandler([](const wiresim::CommandRequest& r) -> std::optional<wiresim::CommandAnswer> {
        if (r.command.rfind("CHP2C3", 0) == 0)
            return wiresim::CommandAnswer::Status(wiresim::symbol::RS);
        return std::nullopt;
    });
    script.ExpectMessage(kOverwrite, IDOK);
    script.ExpectMessage("DC Bus ADC Calibration", IDOK);
    node->DoCommand(ID_FENWA_APPLY_SERVICE_INFO);
    // The service write comes first and is polled with bare "ETC" until the drive is done. Then
    // all eleven copies are written, unedited ones too, and the refusal of the third does not stop
    // the other eight.
    EXPECT_EQ(Traffic(), (Strings{"ETC0F", "ETC", "ETC", "CHP2BC", "CHP2BD", "CHP2C3", "CHP25A", "CHP25B",
                                  "CHP25D", "CHP2BE", "CHP2BF", "CHP2C1", "CHP2C0", "CHP2C2"}));
    EXPECT_EQ(sim.Services(2), Strings{"ETC0F"});
    // 2C3 still holds 0019 because the edit to -3.5 was refused, and 25A gets its old value back.
    // The edits show as FW-200 in 00C8, 7 in 0007 and -999 in FC19.
    for (auto [number, text] :
         {std::pair{0x2BC, "00C8"}, {0x2BD, "0007"}, {0x2C3, "0019"}, {0x25A, "FE0C"}, {0x2C2, "FC19"}})
        EXPECT_EQ(sim.Parameter(2, number), text) << std::hex << number;
    EXPECT_EQ(node->GetEditView(), view);

    // Closed by the user, the window is forgotten and the next one reads the drive again.
    platform::ui::ChildFrame::FrameOf(view)->close();
    QCoreApplication::processEvents();
    // Qt does not deliver deferred deletes from a plain processEvents call, so they are sent
    // explicitly; without this the view could still exist at the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(node->GetEditView(), nullptr);
    node->DoCommand(ID_FENWA_EDIT_SERVICE_INFO);
    EXPECT_NE(node->GetEditView(), nullptr);
    EXPECT_EQ(Traffic().size(), 11u);
    // The 7 now comes from the drive, where the apply has put it, and not from the copies of the
    // closed window.
    EXPECT_EQ(Copy(*node, "DC Bus Voltage Offset")->GetAsString(), "7");

    // Closed for it (its drive leaves, the project closes), the node forgets the window as well.
    ASSERT_TRUE(node->CloseWindows());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(node->GetEditView(), nullptr);
    node->DoCommand(ID_FENWA_EDIT_SERVICE_INFO);
    EXPECT_NE(node->GetEditView(), nullptr);
    EXPECT_EQ(Traffic().size(), 11u);
}

TEST(FenwaServiceInfoCopy, ACopiedDriveKeepsItsOwnServiceInformation) {
    FenwaDrive source, target;
    source.Init();
    target.Init();
    source.GetAttribute("Speed Window")->SetInternalAsString("33");
    source.GetServiceInfo()->GetDriveModel()->SetAsString("FW-1500");
    source.GetServiceInfo()->GetUPhaseCurrentOffset()->SetAsString("12.34");
    target.GetServiceInfo()->GetDriveModel()->SetAsString("FW-400");
    target.Copy(&source, true);
    EXPECT_EQ(target.GetAttribute("Speed Window")->GetInternalAsString(), "33");
    EXPECT_EQ(target.GetServiceInfo()->GetDriveModel()->GetAsString(), "FW-400");
    EXPECT_EQ(target.GetServiceInfo()->GetUPhaseCurrentOffset()->GetAsString(), "0.00");
}

} // namespace

} // namespace unit_FenwaServiceInfoNodeTest
