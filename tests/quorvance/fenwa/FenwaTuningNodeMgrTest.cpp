// The Fenwa "Tuning" node: its menu and command rows, autotuning on a simulated drive (refused off
// line, asked first, ending with the drive's new gains or, when the drive falls silent, with the
// link's failure) and the copy into the alternate gains from menu and row alike.
#include "tests/support/family/DriveInTree.h"
#include "tests/support/family/FenwaTraits.h"

#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/ui/Command.h"
#include "platform/ui/Text.h"
#include "quorvance/fenwa/FenwaCommand.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaDevice.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/fenwa/FenwaTuning.h"
#include "quorvance/fenwa/FenwaTuningNodeMgr.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "support/ModalScript.h"
#include "support/model/TestDevice.h"
#include "support/ui/UiTestApp.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace unit_FenwaTuningNodeMgrTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDNO;
using platform::core::IDOK;
using platform::core::IDYES;
using platform::core::ModalKind;
using platform::core::ModalRequest;
using Strings = std::vector<std::string>;

// Both the No and the Yes run, and the run that loses the drive, expect this one text, so a change
// to the node's question has to be made here too.
constexpr const char* kCaution =
    "Caution! Autotuning will run even with the Drive Disabled.\nThis will move the "
    "motor. Do you want to continue with Autotuning?";

// Redeclares BuildCommandRows as public, so that a test can fill a plain list of rows with no grid
// around it, and inherits the constructors, so that AddNode can build it like the real node.
class TestNode : public FenwaTuningNodeMgr {
public:
    using FenwaTuningNodeMgr::BuildCommandRows;
    using FenwaTuningNodeMgr::FenwaTuningNodeMgr;
};

// Runs the node on a tuning block that belongs to a drive. The block starts unattached, and a test
// that needs the simulated drive calls AttachTuning before it makes its node. Sent hands over the
// commands since its last call, so each check sees the traffic of one step.
class FenwaTuningNodeTest : public DriveInTree<FenwaTraits> {
protected:
    // The base set-up goes first because the last line already asks the drive for its tuning
    // block.
    void SetUp() override {
        DriveInTree::SetUp();
        TestApp();
        tuning = drive->GetTuning();
    }
    std::string DriveName() const override { return "Axis 3"; }
    TestNode* MakeNode() { return AddNode<TestNode>(tuning, "Tuning"); }
    // Only the tuning block goes on line.
    void AttachTuning() {
        // The 1 is the node number that the tests later pass to the simulator. Refresh reads the
        // block's values, and the Sent call after it throws that traffic away, so that a later
        // comparison holds the test's own commands alone.
        tuning->Attach(&device, 1);
        tuning->Refresh();
        Sent();
    }
    // The expectation on the return value matters: for an id the node doesn't handle, the state
    // would still hold its initial value, and that would be reported as if the node had set it.
    static bool Enabled(ZRNodeMgr& node, unsigned id) {
        platform::ui::CommandState state;
        EXPECT_TRUE(node.OnUpdateCommand(id, state));
        return state.enabled;
    }

    FenwaTuning* tuning = nullptr;
};

TEST_F(FenwaTuningNodeTest, TheFamilyMakesTheNodeForTheBlock) {
    const ZRNodeMaker make = ZRFamilyRegistry::Instance().FindNode(fenwa::kTuningType);
    ASSERT_NE(make, nullptr);
    EXPECT_NE(dynamic_cast<FenwaTuningNodeMgr*>(make(tuning, nullptr, nullptr).get()), nullptr);
    // The maker looks at the model it is given: a drive is not a tuning block, so the result is
    // null and not a node with the wrong model.
    EXPECT_EQ(make(drive.get(), nullptr, nullptr), nullptr);
}

TEST_F(FenwaTuningNodeTest, MenuAndCommandRows) {
    TestNode* node = MakeNode();
    std::unique_ptr<QMenu> holder;
    QMenu* menu = node->CreateContextMenu(holder);
    ASSERT_NE(menu, nullptr);
    Strings texts;
    for (QAction* action : menu->actions()) {
        texts.push_back(platform::ui::FromQString(action->text()));
        // Entries of a submenu get two leading blanks, so the flat list of texts still shows which
        // entries sit under "Commands".
        if (action->menu())
            for (QAction* sub : action->menu()->actions())
                texts.push_back("  " + platform::ui::FromQString(sub->text()));
    }
    EXPECT_EQ(texts,
              (Strings{"Properties...", "Commands", "  Start Autotuning", "  Save As Second Gain Group"}));

    std::list<std::unique_ptr<ZRGridRow>> rows;
    node->BuildCommandRows(rows);
    // Rows of other kinds fail the cast and are skipped. The captions differ from the menu on
    // purpose of the check: the copy has another text there, and "Save Parameters" exists as a row
    // without a menu entry.
    Strings captions;
    for (const auto& row : rows)
        if (auto* command = dynamic_cast<ZRCommandRow*>(row.get()))
            captions.push_back(command->GetCaption());
    EXPECT_EQ(captions, (Strings{"Start Autotuning", "Copy Main Gains To Alternate", "Save Parameters"}));
}

// Being off line is checked twice, in the state of the command and in the command itself.
// DoCommand runs here although the state says disabled, so the refusal has to come from the
// command, with its message and nothing sent. Copying the gains stays enabled.
TEST_F(FenwaTuningNodeTest, OffLineAutotuningOnlySaysSo) {
    TestDevice offLine(nullptr, true);
    tuning->SetDevice(&offLine);
    TestNode* node = MakeNode();
    EXPECT_FALSE(Enabled(*node, ID_FENWA_START_AUTOTUNING));
    EXPECT_TRUE(Enabled(*node, ID_FENWA_COPY_MAIN_GAINS));
    ModalScript modals;
    modals.ExpectMessage("The drive is off-line.", IDOK);
    node->DoCommand(ID_FENWA_START_AUTOTUNING);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(FenwaTuningNodeTest, AutotuningAsksFirstAndEndsWithTheDrivesNewGains) {
    AttachTuning();
    TestNode* node = MakeNode();
    EXPECT_TRUE(Enabled(*node, ID_FENWA_START_AUTOTUNING));
    {
        ModalScript modals;
        // The first answer is No. The flags are checked inside the answer because the request
        // exists only while the box is up: it must be a Yes/No box whose second button, No, is the
        // default, so that Enter alone doesn't move the motor.
        modals.Expect(ModalKind::MessageBox, kCaution, [](ModalRequest& r) {
            EXPECT_EQ(r.flags & platform::core::MB_TYPEMASK, platform::core::MB_YESNO);
            EXPECT_EQ(r.flags & platform::core::MB_DEFMASK, platform::core::MB_DEFBUTTON2);
            return IDNO;
        });
        node->DoCommand(ID_FENWA_START_AUTOTUNING);
    }
    // After No not even the start command may have gone out.
    EXPECT_TRUE(Sent().empty());

    {
        ModalScript modals;
        modals.ExpectMessage(kCaution, IDYES);
        // The menu command runs the same sequence as the row.
        EXPECT_TRUE(node->OnCommand(ID_FENWA_START_AUTOTUNING));
    }
    // TAT01 starts the run, and the bare TAT commands after it are the polls for its end. The
    // simulated drive needs four of them, so a fifth would mean that the node asks on after the
    // end.
    EXPECT_EQ(Sent(), (Strings{"TAT01", "TAT", "TAT", "TAT", "TAT"}));
    EXPECT_EQ(sim.Autotunes(1), 1);
    // No override cursor may be left on the application's stack once the command returns. The test
    // for the silent drive checks the same after a failure.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // P is read again before it is compared, and the comparison uses the internal number, so the
    // display format plays no part in it.
    EXPECT_TRUE(tuning->GetP()->Refresh(false));
    EXPECT_EQ(tuning->GetP()->GetInternalValue(), uint32_t(wiresim::FenwaDriveSim::kTunedP));
}

TEST_F(FenwaTuningNodeTest, ADriveThatFallsSilentWhileTuningEndsInTheLinksFailure) {
    AttachTuning();
    TestNode* node = MakeNode();
    // The drive takes the start, then answers no poll.
    sim.SetHandler([](const wiresim::CommandRequest& r) -> std::optional<wiresim::CommandAnswer> {
        // The comparison takes the whole command, so "TAT01" still reaches the simulator's own
        // code and the start is accepted. The polls and LIV get no answer. Returning nullopt
        // leaves a request to the simulator.
        if (r.command == "TAT" || r.command == "LIV")
            return wiresim::CommandAnswer::Silent();
        return std::nullopt;
    });
    {
        ModalScript modals;
        // The three boxes follow the course of the failure: the caution is accepted, the retry is
        // declined, and then the loss of node 1 is reported.
        modals.ExpectMessage(kCaution, IDYES);
        modals.ExpectMessage("Communications have been lost with the drive, Retry?", IDCANCEL);
        modals.ExpectMessage("Communications have been lost with node 1", IDOK);
        node->DoCommand(ID_FENWA_START_AUTOTUNING);
    }
    // The run was started but is not counted, since no poll was answered. The broken storage shows
    // that the failure reached the model and not just the message box.
    EXPECT_EQ(sim.Autotunes(1), 0);
    EXPECT_TRUE(storage->IsBroken());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FenwaTuningNodeTest, MenuCommandAndRowCopyTheSameGains) {
    AttachTuning();
    TestNode* node = MakeNode();
    // Each text is CHP, three digits of parameter number and eight hex digits of value: 263 gets
    // 3C, which is 60, and 267 gets 3E8, which is 1000. The order is part of the check, with 267
    // sent before 265 and 266.
    const Strings copy = {"CHP2630000003C", "CHP2640000001A", "CHP267000003E8", "CHP26500000014",
                          "CHP2660000012C"};
    // OnCommand is the menu's way in and DoCommand the row's. The second copy must send all five
    // writes again although the alternate gains already hold these values.
    EXPECT_TRUE(node->OnCommand(ID_FENWA_COPY_MAIN_GAINS));
    EXPECT_EQ(Sent(), copy);
    node->DoCommand(ID_FENWA_COPY_MAIN_GAINS);
    EXPECT_EQ(Sent(), copy);
}

} // namespace

} // namespace unit_FenwaTuningNodeMgrTest
