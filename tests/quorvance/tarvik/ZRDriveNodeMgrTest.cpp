// The Tarvik drive node: its menu, its control-panel window and the host control mode behind it,
// paste, and the drive commands on a simulated drive (off-line drives: ZRDriveNodeMgrOffLineTest.cpp).
#include "NodeCommands.h"
#include "tests/support/family/DriveScan.h"
#include "tests/support/family/TarvikTraits.h"

#include "kitbase/model/ZRClipboard.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/ui/CommandIds.h"
#include "quorvance/online/ZROnLineNodeMgr.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZRDriveNodeMgr.h"
#include "quorvance/tarvik/ZRServiceInfo.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/TarvikDriveSim.h"

#include <QCoreApplication>
#include <QMenu>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace unit_ZRDriveNodeMgrTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDNO;
using platform::core::IDOK;
using platform::core::IDYES;
using wiresim::Started;
using wiresim::TarvikDriveSim;
namespace param = tarvik::param;

using wiresim::tarvikparam::kDriveName;
using wiresim::tarvikparam::kEnabledBit;
using wiresim::tarvikparam::kEnableInput;
using wiresim::tarvikparam::kHostControlMode;
using wiresim::tarvikparam::kSercosCapable;

// A drive on node 1 of a simulated line, found by a scan under "On-Line Drives".
class DriveNodeOnLine : public DriveScan<TarvikTraits> {
protected:
    // The view goes before the base class takes down the rest of the fixture. The clipboard is
    // shared between tests, and the paste and copy tests may leave a drive in it when an assertion
    // stops them early.
    void TearDown() override {
        m_View->OnDestroy();
        m_View.reset();
        ZRClipboard::Instance()->Clear();
        DriveScan::TearDown();
    }

    // The drive nodes of nodes 1 to last, in node order.
    std::vector<ZRDriveNodeMgr*> ScanNodes(TarvikDriveSim& line, int last) {
        // The scan moves on in idle time, so the loop gives it one idle pass for each node: a scan
        // of nodes 1 to 2 gets two. With fewer passes the list could be read before the last drive
        // has its node.
        StartScan(line.Path(), 1, last);
        for (int node = 1; node <= last; ++node)
            ZRIdleController::Instance()->DoIdle();
        return DriveNodes<ZRDriveNodeMgr>();
    }
    // For lines with a single drive. Null means that the scan did not leave the expected drive
    // node, so callers assert on the result.
    ZRDriveNodeMgr* Scan(TarvikDriveSim& line) {
        ScanNodes(line, 1);
        return OnlyDrive<ZRDriveNodeMgr>();
    }
    // Puts node 1 into the enabled state on the simulator's side: the input, the enable state and
    // the status bit are set together so that they agree. The drive object learns of it only when
    // it next reads them.
    static void Enable(TarvikDriveSim& line) {
        line.SetValue(1, param::kInputFunctionStates, 0, kEnableInput);
        line.SetValue(1, param::kEnableState, 0, 1);
        line.SetValue(1, param::kDriveStatus, 0, kEnabledBit);
    }
};

// The mode is written before the scan, as if the drive had been left in it. The scan itself then
// opens the panel, with no command given. Closing the windows must bring the drive back to mode 0.
TEST_F(DriveNodeOnLine, DriveFoundInCurrentPanelModeGetsItsPanelBack) {
    Started<TarvikDriveSim> line(std::set<uint8_t>{1});
    line.SetValue(1, kHostControlMode, 0, ZRDriveNodeMgr::kModeCurrentPanel);
    ZRDriveNodeMgr* node = Scan(line);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetMode(), ZRDriveNodeMgr::kModeCurrentPanel);
    ASSERT_NE(node->GetModeView(), nullptr);
    EXPECT_EQ(Caption(node->GetModeView()),
              node->GetDrive()->GetName().GetValue() + " - Current Control Panel");
    // Restoring the panel leaves the drive's mode as it was found, at 2.
    EXPECT_EQ(line.Value(1, kHostControlMode), 2u);
    // Its rows: the current command; the four commands; enabled and the two feedbacks.
    EXPECT_EQ(node->GetModeView()->m_pPropertiesGrid->GetRows().size(), 1u);
    EXPECT_EQ(node->GetModeView()->m_pServicesGrid->GetRows().size(), 4u);
    EXPECT_EQ(node->GetModeView()->m_pStatusGrid->GetRows().size(), 3u);
    // Asking again brings up the same window.
    ZRPropertiesView* view = node->GetModeView();
    // Comparing the pointers is what shows that no second view was made.
    node->DoCommand(ID_CURRENT_PANEL);
    EXPECT_EQ(node->GetModeView(), view);
    CloseTarvikWindows(*node);
    EXPECT_EQ(line.Value(1, kHostControlMode), 0u);
}

// Follows one drive through both questions. A No to the first changes nothing. A No to the second
// comes after the first panel has closed, so the drive ends up without a panel. Yes to the enabled
// question leads to the new mode.
TEST_F(DriveNodeOnLine, SecondPanelAsksToCloseTheFirstAndADeclinedEnabledQuestionLeavesModeNormal) {
    Started<TarvikDriveSim> line(std::set<uint8_t>{1});
    ZRDriveNodeMgr* node = Scan(line);
    ASSERT_NE(node, nullptr);
    node->DoCommand(ID_CURRENT_PANEL);
    ASSERT_NE(node->GetModeView(), nullptr);
    EXPECT_EQ(line.Value(1, kHostControlMode), 2u);

    // Declining the close keeps the current panel.
    {
        ModalScript script;
        script.ExpectMessage(
            "The drive is currently in Current Control Panel mode. The associated window must be "
            "closed to continue.\nDo you wish to proceed?",
            IDNO);
        node->DoCommand(ID_VELOCITY_PANEL);
    }
    EXPECT_EQ(node->GetMode(), ZRDriveNodeMgr::kModeCurrentPanel);

    // The panel closes first; then the enabled drive asks, and No leaves no window in mode 0.
    Enable(line);
    {
        // The order of the two expectations is the point: the question about the open window comes
        // before the one about the enabled drive.
        ModalScript script;
        script.ExpectMessage("The drive is currently in Current Control Panel mode.", IDYES)
            .ExpectMessage(
                "The drive is currently Enabled.\nThe drive will be disabled and placed in the requested "
                "mode.\nDo you wish to proceed?",
                IDNO);
        node->DoCommand(ID_VELOCITY_PANEL);
    }
    // The answer No undoes nothing: the current panel is already closed and the mode went from 2
    // to 0, while the drive keeps its enable state of 1.
    EXPECT_EQ(node->GetModeView(), nullptr);
    EXPECT_EQ(node->GetMode(), ZRDriveNodeMgr::kModeNormal);
    EXPECT_EQ(line.Value(1, kHostControlMode), 0u);
    EXPECT_EQ(line.Value(1, param::kEnableState), 1u);

    // Yes disables the drive and opens the panel in its mode.
    {
        // A single question is left this time, since no panel is open any more.
        ModalScript script;
        script.ExpectMessage("The drive is currently Enabled.", IDYES);
        node->DoCommand(ID_VELOCITY_PANEL);
    }
    EXPECT_EQ(node->GetMode(), ZRDriveNodeMgr::kModeVelocityPanel);
    EXPECT_EQ(line.Value(1, kHostControlMode), 1u);
    // The drive was disabled before the new mode took effect for the user: mode 1 now stands
    // beside an enable state of 0.
    EXPECT_EQ(line.Value(1, param::kEnableState), 0u);

    // The user's close disables and returns the drive to mode 0.
    {
        ModalScript script;
        // This message comes even though the enable state was read as 0 just above, so the script
        // has to answer it in any case.
        script.ExpectMessage(
            "The drive will be software disabled. Click the enable button on the toolbar to reenable.", IDOK);
        platform::ui::ChildFrame::FrameOf(node->GetModeView())->close();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(node->GetModeView(), nullptr);
    EXPECT_EQ(line.Value(1, kHostControlMode), 0u);
}

// The mode is changed on the simulator alone, as a drive would do by itself. The node notices when
// the attribute is refreshed, and the view is gone as soon as Refresh() returns, before any event
// is processed.
TEST_F(DriveNodeOnLine, ModeChangedByTheDriveClosesThePanel) {
    Started<TarvikDriveSim> line(std::set<uint8_t>{1});
    ZRDriveNodeMgr* node = Scan(line);
    ASSERT_NE(node, nullptr);
    node->DoCommand(ID_VELOCITY_PANEL);
    ASSERT_NE(node->GetModeView(), nullptr);
    line.SetValue(1, kHostControlMode, 0, 0);
    node->GetDrive()->GetHostControlMode()->Refresh(false);
    EXPECT_EQ(node->GetModeView(), nullptr);
    EXPECT_EQ(node->GetMode(), ZRDriveNodeMgr::kModeNormal);
    QCoreApplication::processEvents();
}

// The enable check costs one read in the normal mode; in a panel's mode it also reads the mode, so
// that the drive leaving it by itself closes the panel.
TEST_F(DriveNodeOnLine, TheEnableCheckReadsTheModeOnlyOutsideTheNormalMode) {
    Started<TarvikDriveSim> line(std::set<uint8_t>{1});
    ZRDriveNodeMgr* node = Scan(line);
    ASSERT_NE(node, nullptr);
    ZRDevice* device = node->GetDrive()->GetDevice();
    // The reads of the check, by parameter.
    const auto check = [&] {
        const size_t before = line.Requests().size();
        device->IsEnabled();
        std::vector<int> params;
        for (size_t i = before; i < line.Requests().size(); ++i)
            params.push_back(std::stoi(line.Requests()[i].substr(3, 3), nullptr, 16));
        return params;
    };
    EXPECT_EQ(check(), std::vector<int>{param::kEnableState});

    node->DoCommand(ID_VELOCITY_PANEL);
    ASSERT_NE(node->GetModeView(), nullptr);
    // The comparison is ordered: the mode is read first and the enable state second.
    EXPECT_EQ(check(), (std::vector<int>{kHostControlMode, param::kEnableState}));
    line.SetValue(1, kHostControlMode, 0, 0);
    // The check that discovers the change still costs both reads. It closes the panel on the way,
    // and the next check is down to one read again.
    EXPECT_EQ(check(), (std::vector<int>{kHostControlMode, param::kEnableState}));
    EXPECT_EQ(node->GetModeView(), nullptr);
    EXPECT_EQ(check(), std::vector<int>{param::kEnableState});
    QCoreApplication::processEvents();
}

// Each command is judged by the service numbers that reach the simulated drive. Questions are
// answered by scripts, and the name is read back to see what the object took over from the drive.
TEST_F(DriveNodeOnLine, ClearFaultsResetAndFactoryResetReachTheDrive) {
    Started<TarvikDriveSim> line(std::set<uint8_t>{1});
    ZRDriveNodeMgr* node = Scan(line);
    ASSERT_NE(node, nullptr);
    FakeClock fast{50};
    // Turns the first three hex digits of each service request into a number, so "06F" gives 111
    // and "06A" gives 106. The list runs from the start of the line, which is why every
    // expectation below repeats the earlier entries.
    const auto services = [&line] {
        std::vector<int> numbers;
        for (const std::string& request : line.Services(1))
            numbers.push_back(std::stoi(request.substr(0, 3), nullptr, 16));
        return numbers;
    };

    // The drive refuses a reset while its enable input is on.
    line.SetValue(1, param::kInputFunctionStates, 0, 0);
    line.SetValue(1, param::kFaultState, 0, 4);
    // Clearing faults asks nothing, so it needs no script; the reset below does.
    node->DoCommand(ID_CLEAR_FAULTS);
    EXPECT_EQ(services(), (std::vector<int>{111}));
    {
        ModalScript script;
        script.ExpectMessage("Are you sure you want to RESET the Drive?", IDYES);
        node->DoCommand(ID_RESET_DRIVE);
    }
    EXPECT_EQ(services(), (std::vector<int>{111, 106}));

    // Two questions; the name is read back even when the second is declined.
    line.SetText(1, kDriveName, "Renamed");
    {
        ModalScript script;
        script
            .ExpectMessage(
                "Do you want to reset the drive parameters to factory settings and reset the drive?", IDYES)
            .ExpectMessage("Are you sure you want to Reset the Personality EEPROM to factory settings?",
                           IDNO);
        node->DoCommand(ID_FACTORY_RESET);
    }
    // The list has not grown: declining the second question sent neither a factory reset nor a
    // drive reset.
    EXPECT_EQ(services(), (std::vector<int>{111, 106}));
    EXPECT_EQ(node->GetDrive()->GetName().GetValue(), "Renamed");

    // Set to 1 beforehand, so that the 2 found afterwards must come from the command and cannot be
    // a leftover.
    line.SetValue(1, param::kHostLink, 0, 1);
    {
        ModalScript script;
        script.ExpectMessage("Do you want to reset the drive parameters", IDYES)
            .ExpectMessage("Are you sure you want to Reset the Personality EEPROM", IDYES);
        node->DoCommand(ID_FACTORY_RESET);
    }
    // Two services are added, in this order: the factory reset, then the same 106 that the plain
    // reset sends.
    EXPECT_EQ(services(), (std::vector<int>{111, 106, param::kFactoryReset, 106}));
    EXPECT_EQ(line.Value(1, param::kHostLink), 2u);
    // "Renamed" has given way to the name the drive has after its factory reset, which again shows
    // that the object reads it back.
    EXPECT_EQ(node->GetDrive()->GetName().GetValue(), "Drive 1");
}

// The scanned drive gives the reference values. The first case matches in everything; each of the
// others differs in one respect only, so a refusal can be put down to that one.
TEST_F(DriveNodeOnLine, PasteTakesOnlyADriveOfTheSameProductTypeAndSize) {
    Started<TarvikDriveSim> line(std::set<uint8_t>{1});
    ZRDriveNodeMgr* node = Scan(line);
    ASSERT_NE(node, nullptr);
    ZRDrive* drive = node->GetDrive();
    const uint32_t product = drive->GetProductType();
    const int32_t size = drive->GetServiceInfo()->GetDriveSize()->GetValue();
    struct Case {
        int32_t type;
        uint32_t product;
        int32_t size;
        bool enabled;
    };
    // Always differs from the drive's own size: 0 becomes 1, and anything else becomes 0.
    const int32_t otherSize = size == 0 ? 1 : 0;
    for (const Case& c : {Case{tarvik::kStandardDriveType, product, size, true},
                          Case{tarvik::kStandardDriveType, product ^ ZRDrive::kDeviceNetPresent, size, false},
                          Case{tarvik::kStandardDriveType, product, otherSize, false},
                          Case{tarvik::kIndexingDriveType, product, size, false}}) {
        auto copy = std::make_unique<ZRDrive>(c.type);
        copy->SetProductType(c.product);
        copy->Init();
        copy->GetServiceInfo()->GetDriveSize()->SetValue(c.size);
        // The clipboard takes over the copy and each round replaces the last one, so the object is
        // finished before it is handed in.
        ZRClipboard::Instance()->SetObject(std::move(copy));
        EXPECT_EQ(Enabled(*node, platform::ui::ids::ID_EDIT_PASTE), c.enabled) << c.product << " " << c.size;
    }
    ZRClipboard::Instance()->Clear();
    EXPECT_FALSE(Enabled(*node, platform::ui::ids::ID_EDIT_PASTE));
}

// The compare polarity and the compare type rows show one array element each (parameter 350,
// elements 0 and 1): a copy of the drive reads each element once.
TEST_F(DriveNodeOnLine, ACopyReadsEachCompareElementOnce) {
    Started<TarvikDriveSim> line(std::set<uint8_t>{1});
    ZRDriveNodeMgr* node = Scan(line);
    ASSERT_NE(node, nullptr);
    ZRDrive* drive = node->GetDrive();
    // The target has the class and product type of the source, set before Init(), so that both
    // drives are built alike.
    auto copy = std::make_unique<ZRDrive>(drive->GetClass());
    copy->SetProductType(drive->GetProductType());
    copy->Init();
    // Taken after the scan and just before the copy, so the reads of the scan do not count.
    const size_t before = line.Requests().size();
    copy->Copy(drive, true);
    std::map<std::string, int> reads;
    // 350 is 15E in hex, and the element follows it in the request. The four characters compared
    // pick out this parameter, and the six kept as the key add the whole element: "15E001" is
    // element 1.
    for (size_t i = before; i < line.Requests().size(); ++i)
        if (line.Requests()[i].compare(3, 4, "15E0") == 0)
            ++reads[line.Requests()[i].substr(3, 6)];
    // Comparing whole maps also catches a third element or an element read twice, not just a
    // missing one.
    EXPECT_EQ(reads, (std::map<std::string, int>{{"15E000", 1}, {"15E001", 1}}));
}

// Two drives on one line differ only in the capability set for node 2. It is set before the scan,
// so the drive object can read it while it is being found.
TEST_F(DriveNodeOnLine, SercosCapableDriveTakesTheSercosSubMenu) {
    Started<TarvikDriveSim> line(std::set<uint8_t>{1, 2});
    line.SetValue(2, kSercosCapable, 0, 1);
    std::vector<ZRDriveNodeMgr*> nodes = ScanNodes(line, 2);
    ASSERT_EQ(nodes.size(), 2u);
    for (int i : {0, 1}) {
        ASSERT_NE(nodes[i], nullptr);
        std::vector<unsigned> ids = MenuIds(*nodes[i]);
        // The loop index is also the expected count: the drive of node 1 (index 0) has the entry 0
        // times, that of node 2 (index 1) once. Factory reset, on both menus, shows that the menus
        // were really built.
        EXPECT_EQ(std::count(ids.begin(), ids.end(), ID_SERCOS_ACTIVATION), i) << i;
        EXPECT_EQ(std::count(ids.begin(), ids.end(), ID_FACTORY_RESET), 1) << i;
    }
}

} // namespace

} // namespace unit_ZRDriveNodeMgrTest
