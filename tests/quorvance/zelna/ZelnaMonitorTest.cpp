// The monitor of a Zelna drive: its tree (every group of the drive's signals, the
// mode-configuration sub-groups among them), the properties window's "Setup..." over that tree,
// and the monitor window its node opens, off line and on a drive on line.
#include "../shell/MonitorWindow.h"
#include "../shell/ProjectFixture.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRMonitorSetup.h"
#include "kitbase/ui/ZRMonitorView.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRPropertyGroup.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/TreeView.h"
#include "quorvance/shell/ZRMonitorNodeMgr.h"
#include "quorvance/stx/StxFaults.h"
#include "quorvance/stx/StxTuning.h"
#include "quorvance/zelna/ZelnaCommands.h"
#include "quorvance/zelna/ZelnaDigIn.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "quorvance/zelna/ZelnaIds.h"
#include "quorvance/zelna/ZelnaNodeMgr.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MixedLineSim.h"

#include <QCoreApplication>

#include <set>

namespace unit_ZelnaMonitorTest {

namespace {

using Names = std::vector<std::string>;

// The drive is inserted into a new project without a line, so these tests need no simulator. SetUp
// leaves the drive and its tree node in the two pointers, both checked for null before a test body
// runs.
class ZelnaMonitor : public ProjectFixture {
protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        // A fatal assertion inside a called function only leaves that function. The wrapper makes
        // SetUp stop as well, so that no drive is inserted into a frame that failed to start.
        ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
        drive = dynamic_cast<ZelnaDrive*>(InsertDrive(ID_INSERT_ZELNA));
        ASSERT_NE(drive, nullptr);
        node = dynamic_cast<ZelnaNodeMgr*>(NodeUnder(Shell().Root()->GetNode(), drive));
        ASSERT_NE(node, nullptr);
    }
    // Looks up one of the drive's blocks by type number. The result is the base type, so callers
    // cast it and check the cast.
    ZRObject* Block(int32_t type) { return StxNodeMgr::Find(drive, type); }

    ZelnaDrive* drive = nullptr;
    ZelnaNodeMgr* node = nullptr;
};

// Compares names in order, so a group or signal that is added, dropped or moved fails the test.
// Where names are not enough, the attributes themselves are compared.
TEST_F(ZelnaMonitor, TreeHoldsEverySignalAndTheModeConfigurationSubGroups) {
    ZRPropertyGroup* tree = node->GetMonitorTree();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetName(), drive->GetName().GetValue());
    Names groups;
    for (ZRPropertyGroup* group : tree->GetGroups())
        groups.push_back(group->GetName());
    EXPECT_EQ(groups, (Names{"Drive Status", "Position Signals", "Velocity Signals", "Current Signals",
                             "Encoder Signals", "Digital Inputs", "Digital Outputs", "Power Status", "Faults",
                             "Mode Configuration"}));
    // Eight of the ten groups are listed here. "Faults" is checked against its block further down,
    // and "Mode Configuration" through its sub-groups.
    const std::vector<std::pair<std::string, Names>> members{
        {"Drive Status",
         {"Analog Command - Velocity", "Analog Command - Current", "Bus Voltage", "Enabled",
          "Commutation Angle", "Mechanical Angle", "Absolute Rotations", "Fault/Warning", "Firmware Version",
          "Motor Temperature", "Current Operating Mode", "Drive Utilization", "Brake State"}},
        {"Position Signals",
         {"Motor Feedback Position", "Master Position", "Follower Position", "Error",
          "Position Command Count Frequency", "Negative Overtravel", "Positive Overtravel",
          "Absolute Position Valid", "Within Near Window"}},
        {"Velocity Signals",
         {"Command Velocity", "Feedback Velocity", "Error", "Within Speed Window", "Up to Speed",
          "Velocity Limited", "Integrator Inhibit"}},
        {"Current Signals",
         {"Command Current", "Feedback Current", "U Phase Current", "V Phase Current", "W Phase Current",
          "Current Limited", "Current Limit: Negative", "Current Limit: Positive"}},
        {"Encoder Signals", {"Hall State:S1", "Hall State:S2", "Hall State:S3"}},
        {"Digital Inputs",
         {"Input 1 State", "Input 2 State", "Input 3 State", "Input 4 State", "Input 5 State",
          "Input 6 State", "Input 7 State", "Input 8 State", "Input 9 State", "Input 10 State",
          "Fault State"}},
        {"Digital Outputs",
         {"Output 1 State", "Output 2 State", "Output 3 State", "Output 4 State", "Output 5 State",
          "Output 6 State"}},
        {"Power Status", {"Shunt Power Limit Ratio", "Instantaneous shunt power"}},
    };
    for (const auto& [name, names] : members) {
        ZRPropertyGroup* group = GroupNamed(*tree, name);
        ASSERT_NE(group, nullptr) << name;
        EXPECT_EQ(NamesOf(*group), names) << name;
    }
    auto* tuning = dynamic_cast<StxTuning*>(Block(zelna::kTuningType));
    auto* faults = dynamic_cast<StxFaults*>(Block(zelna::kFaultsType));
    // Both casts are checked together because the lines below dereference the two blocks.
    ASSERT_TRUE(tuning && faults);
    // "Error" is the name of a row in both the position and the velocity group, so the name lists
    // cannot show a mix-up of the two. Comparing pointers at index 3 and index 2 ties each row to
    // its own attribute of the tuning block.
    EXPECT_EQ(GroupNamed(*tree, "Position Signals")->GetProperties()[3], tuning->GetPositionError());
    EXPECT_EQ(GroupNamed(*tree, "Velocity Signals")->GetProperties()[2], tuning->GetVelocityError());
    ZRPropertyGroup* faultGroup = GroupNamed(*tree, "Faults");
    // The group must have one row for each flag of the faults block. The fixed 45 on the next line
    // also catches a change that alters both sizes alike.
    ASSERT_EQ(faultGroup->GetProperties().size(), faults->GetFaultFlags().size());
    EXPECT_EQ(faultGroup->GetProperties().size(), 45u);

    ZRPropertyGroup* modes = GroupNamed(*tree, "Mode Configuration");
    ASSERT_NE(modes, nullptr);
    // This group has no signals of its own, only sub-groups, so its members are gathered one level
    // deeper than those of the other groups.
    EXPECT_TRUE(modes->GetProperties().empty());
    std::vector<std::pair<std::string, Names>> subGroups;
    for (ZRPropertyGroup* group : modes->GetGroups())
        subGroups.emplace_back(group->GetName(), NamesOf(*group));
    // Six fixed names are followed by inputs 0 to 5 and then outputs 0 to 5, 18 in all. The order
    // runs from "Index Select 0 Input" to "Index Select 5 Input", then from "Index Select 0
    // Output" to "Index Select 5 Output".
    Names indexing{"In Dwell", "In Motion", "Pause", "Start", "Stop", "End of Sequence"};
    for (const char* direction : {"Input", "Output"})
        for (int i = 0; i <= 5; ++i)
            indexing.push_back("Index Select " + std::to_string(i) + " " + direction);
    EXPECT_EQ(subGroups,
              (std::vector<std::pair<std::string, Names>>{
                  {"Preset", {"Preset Select 0", "Preset Select 1", "Preset Select 2", "Preset Direction"}},
                  {"Homing", {"Home Sensor", "Start Homing", "Stop Homing", "Axis Homed"}},
                  {"Indexing", indexing}}));
}

// In the position modes the flag is "Within Position Window"; a node built then still shows it.
TEST(ZelnaMonitorTree, TheRenamedStatusFlagKeepsItsRowsInEveryMode) {
    ZelnaDrive drive;
    drive.Init();
    // The flag is looked up once, under the name it has in a fresh drive. The pointer then stands
    // for it through the renames, when a search by this name could miss it.
    ZRAttribute* flag = drive.GetAttribute("Within Speed Window");
    ASSERT_NE(flag, nullptr);
    // Mode 0 names the flag "Within Position Window" and mode 1 "Within Speed Window". A new node
    // is built in each pass after the mode is set, so its groups are made while the flag bears
    // that mode's name.
    for (int32_t mode : {0, 1}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(drive.GetCurrentOperatingMode()->SetValue(mode));
        EXPECT_EQ(flag->GetName(), mode == 1 ? "Within Speed Window" : "Within Position Window");
        ZelnaNodeMgr node(&drive, nullptr, nullptr);
        node.Initialize();
        // The row is compared by identity, not by name, as the name differs between passes. The
        // at() call turns a list that is too short into a test failure instead of a read past its
        // end.
        EXPECT_EQ(node.GetStatuses().GetProperties().at(1), flag);
        ZRPropertyGroup* velocity = GroupNamed(*node.GetMonitorTree(), "Velocity Signals");
        ASSERT_NE(velocity, nullptr);
        EXPECT_EQ(velocity->GetProperties().at(3), flag);
    }
}

// "Setup..." of the drive's properties offers the whole tree (it read freed memory before).
TEST_F(ZelnaMonitor, SetupOfThePropertiesWindowOffersTheTree) {
    node->ShowProperties();
    ZRPropertiesView* view = node->GetPropsView();
    ASSERT_NE(view, nullptr);
    Names top, modes;
    ModalScript script;
    // The dialog is modal, so its handling has to be scripted before the command that opens it.
    // The callback reads the tree while the dialog is open, and the dialog is then left through
    // Cancel.
    script.Expect(
        platform::core::ModalKind::Dialog, "Monitor Setup",
        platform::ui::PressDialogButton(platform::core::IDCANCEL, [&](platform::ui::Dialog& dialog) {
            platform::ui::TreeView* tree = static_cast<ZRMonitorSetup&>(dialog).GetTree();
            // A failed assertion in here leaves only the callback. The lists then stay empty or
            // partly filled, and the comparisons after the command fail too.
            ASSERT_NE(tree, nullptr);
            // The dialog shows a single root, and the groups are its children. That is why the
            // loop starts one level down.
            ASSERT_EQ(tree->Children(nullptr).size(), 1u);
            platform::ui::TreeViewItem* root = tree->Children(nullptr).front();
            for (platform::ui::TreeViewItem* item : tree->Children(root)) {
                top.push_back(tree->ItemText(item));
                if (tree->ItemText(item) == "Mode Configuration")
                    for (platform::ui::TreeViewItem* sub : tree->Children(item))
                        modes.push_back(tree->ItemText(sub));
            }
        }));
    ASSERT_TRUE(view->OnCommand(IDC_SETUP_MONITOR));
    EXPECT_EQ(top.size(), 10u);
    EXPECT_EQ(modes, (Names{"Preset", "Homing", "Indexing"}));
}

TEST_F(ZelnaMonitor, ItsNodeOpensAWindowWithTheZelnaSetupAndNoResetPeaks) {
    ZRMonitorNodeMgr* monitor = MonitorNodeOf(*node);
    ASSERT_NE(monitor, nullptr);
    // Character 13 is the Enter key, so the window is opened from the keyboard, as a user would do
    // it on the selected node.
    monitor->OnChar(13, 1, 0);
    // Pending Qt events are handled before the monitor views are counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(monitor->GetMonitorViews().size(), 1u);
    ZRMonitorView* view = monitor->GetMonitorViews().front();
    EXPECT_EQ(view->GetRegistryValueName(), "MonitorZelna");
    EXPECT_EQ(view->GetObject(), drive);
    // isVisibleTo asks whether the button would show if the view itself were shown. The check
    // therefore sees a button that was hidden on purpose, whether or not the window is on screen.
    EXPECT_FALSE(view->Item(IDC_RESET_PEAKS)->isVisibleTo(view));
    EXPECT_EQ(view->GetTitle(), drive->GetName().GetValue() + " - Monitor");
}

} // namespace

namespace {

// A separate fixture without the inserted drive of ZelnaMonitor, because here the drive has to
// come from a scan of the simulated line.
class ZelnaMonitorWindow : public ProjectFixture {};

TEST_F(ZelnaMonitorWindow, OpensFromTheNodeAndShowsTheDrivesValuesAsTheyChange) {
    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{}, std::set<uint8_t>{},
                                                 std::set<uint8_t>{3}};
    FakeClock fast{20};
    // From and to are both 3, the one address at which the simulator has a Zelna drive.
    auto* drive = dynamic_cast<ZelnaDrive*>(ScanNode(line.Path(), 3, [](ZRScanSettings& scan) {
        scan.scanZelna = 1;
        scan.zelnaFrom = scan.zelnaTo = 3;
    }));
    ASSERT_NE(drive, nullptr);
    ZRNodeMgr* node = NodeUnder(App().GetOnLineItem(), drive);
    ASSERT_NE(node, nullptr);
    ZRMonitorNodeMgr* monitor = MonitorNodeOf(*node);
    ASSERT_NE(monitor, nullptr);
    // The default setup is stored before the window opens, and it picks two signals from two
    // different groups.
    ASSERT_NO_FATAL_FAILURE(StoreDefaultSetup(
        *monitor, "Signals", {{"Current Signals", "Feedback Current"}, {"Digital Inputs", "Fault State"}}));
    // The simulated drive holds the raw text "1234", and the window is expected to show 1.234, a
    // thousandth of it. The value is in place before the window opens.
    line.Zelna().SetMonitor(3, 0x16, "1234");

    ZRMonitorView* view = OpenMonitorWindow(*monitor);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetRegistryValueName(), "MonitorZelna");
    EXPECT_EQ(view->GetGrid()->RowCount(), 4);
    // The wait runs the program's idle work until the text appears. If it does not, the message
    // gives the value shown instead.
    EXPECT_TRUE(IdleUntilMonitorShows(*view, "Feedback Current", "1.234"))
        << MonitorValue(*view, "Feedback Current");
    // The value changes while the window stays open, so a display filled only once would fail
    // here. The negative number also checks that the sign survives the scaling: "-2345" becomes
    // -2.345.
    line.Zelna().SetMonitor(3, 0x16, "-2345");
    EXPECT_TRUE(IdleUntilMonitorShows(*view, "Feedback Current", "-2.345"))
        << MonitorValue(*view, "Feedback Current");
}

} // namespace

} // namespace unit_ZelnaMonitorTest
