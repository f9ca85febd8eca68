// The "Encoders" node of a drive found on a simulated line: its menu and command rows, the five
// encoder diagnostics in the drive's control-panel window, and the tests they start and stop.
#include "EncodersScan.h"
#include "NodeCommands.h"
#include "quorvance/shell/ZRMasterRowFactory.h"
#include "tests/support/family/DriveScan.h"
#include "tests/support/family/TarvikTraits.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRAttributeHeader.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRGroupRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "kitbase/ui/ZRStaticHeader.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/ui/CommandIds.h"
#include "quorvance/online/ZROnLineNodeMgr.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZRDriveNodeMgr.h"
#include "quorvance/tarvik/ZREncodersNodeMgrTarvik.h"
#include "quorvance/tarvik/ZREncodersTarvik.h"
#include "tests/support/wire/TarvikDriveSim.h"
#include "tests/support/wire/TarvikEncoderTestPlay.h"

#include <QCoreApplication>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace unit_EncodersNodeTest {

namespace {

using platform::core::IDOK;
using wiresim::Started;
using wiresim::TarvikDriveSim;
using wiresim::TarvikEncoderTestPlay;
namespace param = tarvik::param;

using wiresim::tarvikparam::kHostControlMode;
// The four feedback and marker tests raise this prompt when they are started with
// ID_START_ENCODER_TEST; the commutation test starts without it. The two literals join into one
// string, with a line feed between the sentences.
constexpr const char* kRotate = "You must manually rotate the Motor/Encoder now to complete this test.\n"
                                "(But close this message first to allow status to refresh!)";

// The row captions of a grid: an attribute's name, a group's caption, a button's text.
std::vector<std::string> Captions(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    std::vector<std::string> captions;
    for (auto& row : rows) {
        // The three casts are tried in turn, and a row that fits none of them adds nothing, so the
        // result can be shorter than the grid. A group shows in brackets and a button carries its
        // command number, which lets one comparison check caption, command and order, as in "Motor
        // Marker Diagnostics... 33095".
        if (auto* group = dynamic_cast<ZRGroupRow*>(row.get()))
            captions.push_back("[" + group->GetStaticHeader()->GetHeaderName() + "]");
        else if (auto* button = dynamic_cast<ZRCommandRow*>(row.get()))
            captions.push_back(button->GetCaption() + " " + std::to_string(button->GetCommand()));
        else if (auto* header = dynamic_cast<ZRAttributeHeader*>(row->GetHeader()))
            captions.push_back(header->GetAttribute()->GetName());
    }
    return captions;
}

// A drive on node 1 of a simulated line, found by a scan, and its "Encoders" node.
class EncodersNode : public DriveScan<TarvikTraits> {
protected:
    // The program's grid rows, as the global data give them at start-up.
    void SetUp() override {
        DriveScan::SetUp();
        // The factory is set through a static call, so it serves the node managers in general. It
        // has to be in place before a window is opened, since the tests read the rows of its
        // grids.
        ZRNodeMgr::SetFactory(ZRMasterRowFactory::Instance());
    }

    // This is kept apart from SetUp so that a test can first change the simulated drive, such as
    // its mode or firmware version. The helper fills driveNode and node by reference, and its
    // assertions return only from the helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
    // to avoid going on with null pointers.
    void Scan() { ScanEncoders(*m_Root, m_Link, *m_View, line, driveNode, node); }

    // Runs the command and expects exactly these messages, answered with OK.
    void Run(unsigned id, std::vector<std::string> messages = {}) {
        // The script lives on the stack around this one command, so its expectations do not reach
        // into the next. With the default empty list no message is expected, as for Stop Test.
        ModalScript script;
        for (const std::string& message : messages)
            script.ExpectMessage(message, IDOK);
        node->DoCommand(id);
    }
    std::string Shown(ZRIndexSelection* selection) {
        // The selection is refreshed first, so the text reflects the drive after the last command
        // and not a value read earlier.
        selection->Refresh(true);
        return selection->GetAsString();
    }
    void Enable() {
        line.SetValue(1, param::kEnableState, 0, 1);
    }

    Started<TarvikDriveSim> line{std::set<uint8_t>{1}};
    // Both pointers are null until Scan fills them, and the fixture does not delete what they
    // point to.
    ZRDriveNodeMgr* driveNode = nullptr;
    ZREncodersNodeMgrTarvik* node = nullptr;
};

TEST_F(EncodersNode, OffersTheFiveDiagnosticsOnLineAndProgrammingOnlyWithTheBlobSwitch) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    // The menu holds the five diagnostics, "Program Encoder..." and "Properties...".
    const std::vector<unsigned> menu = MenuIds(*node);
    for (unsigned id : {ID_COMMUTATION_DIAGNOSTICS, ID_MOTOR_FEEDBACK_DIAGNOSTICS, ID_MOTOR_MARKER_DIAGNOSTICS,
                        ID_AUX_FEEDBACK_DIAGNOSTICS, ID_AUX_MARKER_DIAGNOSTICS, ID_PROGRAM_ENCODER, ID_PROPERTIES}) {
        EXPECT_TRUE(std::count(menu.begin(), menu.end(), id)) << id;
        // One comparison covers both outcomes: the expected state is false for ID_PROGRAM_ENCODER
        // and true for the other six. The programming command is therefore present in the menu but
        // disabled.
        EXPECT_EQ(Enabled(*node, id), id != ID_PROGRAM_ENCODER) << id;
    }

    // The properties window: the node's groups, and its command page with one row a diagnostic.
    node->ShowProperties();
    ZRPropertiesView* props = node->GetPropsView();
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(Caption(props), driveNode->GetDrive()->GetName().GetValue() + " - Encoders");
    // The command grid can be null, as it is for a drive that offers no diagnostics, so it is
    // checked before its rows are read.
    ASSERT_NE(props->m_pServicesGrid, nullptr);
    // Comparing the whole list also proves that no "Program Encoder..." row follows the five
    // diagnostics.
    EXPECT_EQ(Captions(props->m_pServicesGrid->GetRows()),
              (std::vector<std::string>{
                  "Commutation Diagnostics... 33093", "Motor Feedback Diagnostics... 33094",
                  "Motor Marker Diagnostics... 33095", "Auxiliary Feedback Diagnostics... 33096",
                  "Auxiliary Marker Diagnostics... 33097"}));
    const std::vector<std::string> shown = Captions(props->m_pPropertiesGrid->GetRows());
    // Here only the presence of the four names is checked, so further rows or another order would
    // not fail the test.
    for (const char* name : {"Output Signal", "Divider", "Lines/Revolution", "Encoder Ratio (Load:Motor)"})
        EXPECT_TRUE(std::count(shown.begin(), shown.end(), name)) << name;

    // Off line nothing of the drive's is offered.
    node->GetEncoders()->GetDevice()->SetOffLine(true);
    EXPECT_FALSE(Enabled(*node, ID_COMMUTATION_DIAGNOSTICS));
    EXPECT_FALSE(Enabled(*node, ID_AUX_MARKER_DIAGNOSTICS));
    // DoCommand runs the command without asking whether it is enabled, so the command itself has
    // to refuse with the message.
    Run(ID_START_ENCODER_TEST, {"The Drive is Offline."});
    node->GetEncoders()->GetDevice()->SetOffLine(false);
}

TEST_F(EncodersNode, EachDiagnosticOpensTheDrivesWindowInItsModeWithItsRows) {
    struct Case {
        unsigned command;
        // The same number is expected twice: as the drive node's mode and as the value of the host
        // control mode held by the simulated drive.
        long mode;
        const char* title;
        const char* setting;
        unsigned start;
        std::vector<std::string> status;
    };
    // The modes run from 8 to 12. The two marker modes show the rows of their feedback
    // counterparts plus "Marker Position" and "Z".
    const Case cases[] = {
        {ID_COMMUTATION_DIAGNOSTICS, 8, "Commutation Diagnostics", "Test Current", ID_START_COMMUTATION_TEST,
         {"Test Status", "Test Results", "Measured Feedback Resolution", "Expected Feedback Resolution",
          "[Recommended Changes]", "S1 Connection", "S2 Connection", "S3 Connection", "A Connection",
          "B Connection", "U Connection", "V Connection", "W Connection", "Hall Offset"}},
        {ID_MOTOR_FEEDBACK_DIAGNOSTICS, 9, "Motor Feedback Diagnostics", "Test Distance", ID_START_ENCODER_TEST,
         {"Test Status", "Test Results", "Position - Motor Feedback", "A", "B"}},
        {ID_MOTOR_MARKER_DIAGNOSTICS, 10, "Motor Marker Diagnostics", "Test Distance", ID_START_ENCODER_TEST,
         {"Test Status", "Test Results", "Position - Motor Feedback", "Marker Position", "A", "B", "Z"}},
        {ID_AUX_FEEDBACK_DIAGNOSTICS, 11, "Auxiliary Feedback Diagnostics", "Test Distance", ID_START_ENCODER_TEST,
         {"Test Status", "Test Results", "Position - Auxiliary", "A", "B"}},
        {ID_AUX_MARKER_DIAGNOSTICS, 12, "Auxiliary Marker Diagnostics", "Test Distance", ID_START_ENCODER_TEST,
         {"Test Status", "Test Results", "Position - Auxiliary", "Marker Position", "A", "B", "Z"}},
    };
    ASSERT_NO_FATAL_FAILURE(Scan());
    ZREncodersTarvik* encoders = node->GetEncoders();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        {
            // The window of the diagnostic before asks to be closed.
            ModalScript script;
            // On the first pass no window is open and no question is expected. From the second
            // pass on, the window of the previous case is still there, and the answer Yes lets the
            // new mode replace it.
            if (driveNode->GetModeView())
                script.ExpectMessage("The associated window must be closed to continue.", platform::core::IDYES);
            node->DoCommand(c.command);
        }
        ZRPropertiesView* view = driveNode->GetModeView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(driveNode->GetMode(), c.mode);
        // This reads the simulated drive directly, so it shows that the mode was written over the
        // line and not just noted in the node.
        EXPECT_EQ(line.Value(1, kHostControlMode), static_cast<uint32_t>(c.mode));
        EXPECT_EQ(Caption(view), driveNode->GetDrive()->GetName().GetValue() + " - " + c.title);
        EXPECT_EQ(Captions(view->m_pPropertiesGrid->GetRows()), std::vector<std::string>{c.setting});
        // The start command differs between the commutation test and the other four, while the
        // stop command is shared by all five.
        EXPECT_EQ(Captions(view->m_pServicesGrid->GetRows()),
                  (std::vector<std::string>{"Start Test " + std::to_string(c.start),
                                            "Stop Test " + std::to_string(ID_STOP_ENCODER_TEST)}));
        EXPECT_EQ(Captions(view->m_pStatusGrid->GetRows()), c.status);
        // The window's close is the drive node's.
        EXPECT_EQ(platform::ui::ChildFrame::FrameOf(view), driveNode->GetModeFrame());

        // Asked again, the open window only comes forward.
        node->DoCommand(c.command);
        // The pointer must be the same as before: a second request neither builds a new view nor
        // asks for the open one to be closed.
        EXPECT_EQ(driveNode->GetModeView(), view);

        // The test runs while the drive is in the window's mode; the commutation test enables the
        // drive first.
        if (c.mode == 8)
            Run(c.start);
        else
            Run(c.start, {kRotate});
        // The running test is checked from both ends, first in the simulated drive's own value and
        // then through the model's status text.
        EXPECT_EQ(line.Value(1, TarvikEncoderTestPlay::kTestControl), 1u);
        EXPECT_EQ(Shown(encoders->GetTestStatus()), "Test in progress...");
        // Mode 8 expects 1 because its start enables the drive. The other modes expect 0: there
        // the motor is turned by hand, so the drive stays disabled.
        EXPECT_EQ(line.Value(1, param::kEnableState), c.mode == 8 ? 1u : 0u);
        Run(ID_STOP_ENCODER_TEST);
        EXPECT_EQ(Shown(encoders->GetTestStatus()), "Idle");
        EXPECT_EQ(Shown(encoders->GetTestResults()), "Test aborted by user");
        // Disabled again, as the window's "Disable Drive" does.
        node->GetEncoders()->GetDevice()->Disable();
    }

    // The user's close ends the mode, as for every window of the drive node.
    {
        // The script must exist before close() is called, because the question is raised during
        // the close.
        ModalScript script;
        script.ExpectMessage("The drive will be software disabled.", IDOK);
        platform::ui::ChildFrame::FrameOf(driveNode->GetModeView())->close();
    }
    // Events still queued by the close are run here, before the checks look at the node and the
    // drive.
    QCoreApplication::processEvents();
    EXPECT_EQ(driveNode->GetModeView(), nullptr);
    EXPECT_EQ(line.Value(1, kHostControlMode), 0u);
}

TEST_F(EncodersNode, ADriveFoundInADiagnosticsModeGetsItsWindowBack) {
    // The mode is written before the scan, so the drive is already in mode 11, auxiliary feedback,
    // when it is found. No command is run in this test: the scan alone must open the window.
    line.SetValue(1, kHostControlMode, 0, 11);
    ASSERT_NO_FATAL_FAILURE(Scan());
    ZRPropertiesView* view = driveNode->GetModeView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(driveNode->GetMode(), 11);
    EXPECT_EQ(Caption(view), driveNode->GetDrive()->GetName().GetValue() + " - Auxiliary Feedback Diagnostics");
    EXPECT_EQ(Captions(view->m_pPropertiesGrid->GetRows()), std::vector<std::string>{"Test Distance"});
    EXPECT_EQ(driveNode->GetModeFrame()->GetHelpTopic(), 1129u);
    // Closing the window also ends the mode, which the next line sees as 0 in the drive.
    CloseTarvikWindows(*driveNode);
    EXPECT_EQ(line.Value(1, kHostControlMode), 0u);
}

TEST_F(EncodersNode, AStartTheDriveRefusesSaysSoAndAsksNothingMore) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    // Outside a diagnostics mode the drive takes no test.
    {
        ModalScript script;
        // The rotate prompt is missing from the script on purpose: it belongs to a start that the
        // drive has accepted.
        script.ExpectMessage("Invalid Drive State", IDOK);
        node->DoCommand(ID_START_ENCODER_TEST);
    }
    EXPECT_EQ(line.Value(1, TarvikEncoderTestPlay::kTestControl), 0u);

    // A commutation test whose drive stays disabled (its enable input is off) is not started.
    Run(ID_COMMUTATION_DIAGNOSTICS);
    // The input is cleared after the window has opened, so the drive is in the commutation mode
    // and the failure comes from enabling it. The next line makes the simulated drive refuse the
    // write to its enable state.
    line.SetValue(1, param::kInputFunctionStates, 0, 0);
    line.Refuse(1, TarvikDriveSim::kInvalidState, 1, param::kEnableState);
    {
        ModalScript script;
        // The two messages come in this order: first the reason the enable failed, then the
        // refusal of the test. The test control value stays 0.
        script.ExpectMessage("The Enable input is not active.", IDOK);
        script.ExpectMessage("Invalid Drive State", IDOK);
        node->DoCommand(ID_START_COMMUTATION_TEST);
    }
    EXPECT_EQ(line.Value(1, TarvikEncoderTestPlay::kTestControl), 0u);
    EXPECT_EQ(Shown(node->GetEncoders()->GetTestStatus()), "Idle");
    CloseTarvikWindows(*driveNode);
    EXPECT_EQ(line.Value(1, kHostControlMode), 0u);
}

TEST_F(EncodersNode, FirmwareWithoutTheEncoderTestsOffersNoDiagnostics) {
    // The high byte holds the major number and the low byte the minor one, so 0x109 gives 1 and 9.
    // It is set before the scan so that the drive is found with this version.
    line.SetValue(1, param::kFirmwareVersion, 0, 0x109); // 1.9
    ASSERT_NO_FATAL_FAILURE(Scan());
    EXPECT_FALSE(node->GetEncoders()->GetEncoderTestControl()->IsSupported());
    // The loop relies on the five command numbers being consecutive, 33093 to 33097.
    for (unsigned id = ID_COMMUTATION_DIAGNOSTICS; id <= ID_AUX_MARKER_DIAGNOSTICS; ++id)
        EXPECT_FALSE(Enabled(*node, id)) << id;
    node->ShowProperties();
    ASSERT_NE(node->GetPropsView(), nullptr);
    // With no command to show, the window has no command grid at all, rather than an empty one.
    EXPECT_EQ(node->GetPropsView()->m_pServicesGrid, nullptr);
}

} // namespace

} // namespace unit_EncodersNodeTest
