// The monitor of a Fenwa drive's node: the tree with every signal of each group, each the attribute
// it names (the position "Error" is the position error), the blocks' hall states and fault flags
// that no list of theirs holds, the status flag that the operating mode renames under either name;
// and the window its node opens on a drive on line.
#include "../shell/MonitorWindow.h"
#include "../shell/ProjectFixture.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRPropertyGroup.h"
#include "quorvance/fenwa/FenwaAnalog.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/fenwa/FenwaNodeMgr.h"
#include "quorvance/stx/StxEncoder.h"
#include "quorvance/stx/StxFaults.h"
#include "quorvance/stx/StxTuning.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MixedLineSim.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace unit_FenwaMonitorTreeTest {

namespace {

using Names = std::vector<std::string>;

// The drive is initialized but has no device. Its blocks and their attributes exist all the same,
// which is all the tree needs.
class FenwaMonitorTree : public testing::Test {
protected:
    void SetUp() override { drive.Init(); }
    // Finds one of the drive's blocks by its type. The tests cast the result to the block's class
    // and stop if that gives null.
    ZRObject* Block(int32_t type) { return StxNodeMgr::Find(&drive, type); }

    FenwaDrive drive;
};

TEST_F(FenwaMonitorTree, HoldsEverySignalOfEachGroup) {
    FenwaNodeMgr node(&drive, nullptr, nullptr);
    // The tree is asked for only after Initialize, and the node gets nothing but the drive.
    node.Initialize();
    ZRPropertyGroup* tree = node.GetMonitorTree();
    ASSERT_NE(tree, nullptr);
    Names faults;
    auto* faultBlock = dynamic_cast<StxFaults*>(Block(fenwa::kFaultsType));
    ASSERT_NE(faultBlock, nullptr);
    for (const auto& flag : faultBlock->GetFaultFlags())
        faults.push_back(flag->GetName());
    // The fault names are taken from the block itself, so the fixed number guards against a short
    // or empty list that would match an equally short group.
    ASSERT_EQ(faults.size(), 40u);
    // Groups and members are compared in order. "Error" occurs in two groups, so a name identifies
    // a signal only together with its group.
    const std::vector<std::pair<std::string, Names>> expected{
        {"Drive Status",
         {"Analog Command - Velocity", "Analog Command - Current", "Bus Voltage", "Enabled",
          "Commutation Angle", "Fault/Warning", "Firmware Version", "Motor Temperature",
          "Current Operating Mode", "Drive Utilization"}},
        {"Position Signals",
         {"Motor Feedback Position", "Master Position", "Follower Position", "Error",
          "Position Command Count Frequency", "Negative Overtravel", "Positive Overtravel"}},
        {"Velocity Signals",
         {"Command Velocity", "Feedback Velocity", "Error", "In Speed Window", "Up to Speed"}},
        {"Current Signals",
         {"Command Current", "Feedback Current", "U Phase Current", "V Phase Current", "W Phase Current"}},
        {"Encoder Signals", {"S1", "S2", "S3"}},
        {"Digital Inputs",
         {"Input 1 State", "Input 2 State", "Input 3 State", "Input 4 State", "Input 5 State",
          "Input 6 State", "Input 7 State"}},
        {"Digital Outputs", {"Output 1 State", "Output 2 State", "Output 3 State"}},
        {"Power Status",
         {"Shunt Power Limit Ratio", "Instantaneous shunt power", "Output power limit ratio",
          "Instantaneous output power"}},
        {"Faults", faults},
    };
    std::vector<std::pair<std::string, Names>> shown;
    for (ZRPropertyGroup* group : tree->GetGroups())
        shown.emplace_back(group->GetName(), NamesOf(*group));
    EXPECT_EQ(shown, expected);

    // The members are the blocks' own attributes, not others of the same name.
    auto* tuning = dynamic_cast<StxTuning*>(Block(fenwa::kTuningType));
    auto* encoder = dynamic_cast<StxEncoder*>(Block(fenwa::kEncoderType));
    auto* analog = dynamic_cast<FenwaAnalog*>(Block(fenwa::kAnalogInType));
    ASSERT_TRUE(tuning && encoder && analog);
    // The index is the place in the expected lists above; for example, 3 in "Position Signals" is
    // "Error".
    const auto member = [&](const char* group, size_t i) {
        return GroupNamed(*tree, group)->GetProperties()[i];
    };
    // The names alone could not tell the two errors apart. The addresses show that each group
    // holds its own.
    EXPECT_EQ(member("Position Signals", 3), tuning->GetPositionError());
    EXPECT_EQ(member("Velocity Signals", 2), tuning->GetVelocityError());
    EXPECT_EQ(member("Position Signals", 0), tuning->GetMotorFeedbackPosition());
    EXPECT_EQ(member("Current Signals", 1), tuning->GetFeedbackCurrent());
    EXPECT_EQ(member("Drive Status", 0), analog->GetAnalogCommandVelocity());
    for (int i = 0; i < StxEncoder::kHallCount; ++i)
        EXPECT_EQ(member("Encoder Signals", size_t(i)), encoder->GetHallState(i));
    // The block owns its flags through pointers, and the tree must show the flag itself.
    EXPECT_EQ(member("Faults", 0), faultBlock->GetFaultFlags().front().get());
}

// In the position modes the flag is called "In Position"; a node built then still shows it.
TEST_F(FenwaMonitorTree, TheRenamedStatusFlagKeepsItsRowsInEveryMode) {
    // Looked up once, while it still has this name. The tests below keep to the pointer because
    // the name changes with the mode.
    ZRAttribute* flag = drive.GetAttribute("In Speed Window");
    ASSERT_NE(flag, nullptr);
    for (int32_t mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(drive.GetCurrentOperatingMode()->SetValue(mode));
        // Only mode 1 keeps "In Speed Window"; in modes 0 and 2 the same attribute is called "In
        // Position".
        EXPECT_EQ(flag->GetName(), mode == 1 ? "In Speed Window" : "In Position");
        // A new node is built after each change of mode, so it meets the flag under its current
        // name.
        FenwaNodeMgr node(&drive, nullptr, nullptr);
        node.Initialize();
        const auto& statuses = node.GetStatuses().GetProperties();
        ASSERT_EQ(statuses.size(), 6u);
        // The place is checked as well as the attribute: second of the six statuses, and below
        // fourth of the five velocity signals.
        EXPECT_EQ(statuses[1], flag);
        ZRPropertyGroup* velocity = GroupNamed(*node.GetMonitorTree(), "Velocity Signals");
        ASSERT_NE(velocity, nullptr);
        ASSERT_EQ(velocity->GetProperties().size(), 5u);
        EXPECT_EQ(velocity->GetProperties()[3], flag);
    }
}

} // namespace

namespace {

class FenwaMonitorWindow : public ProjectFixture {};

// A signal the tree used to miss, read live from the drive while the window is open.
TEST_F(FenwaMonitorWindow, OpensFromTheNodeAndShowsTheDrivesValuesAsTheyChange) {
    // Only the second set has a node, the Fenwa drive at node 2.
    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{}, std::set<uint8_t>{2}};
    FakeClock fast{20};
    // The scan is limited to node 2 by giving the same first and last node. The cast gives null if
    // the scan finds no drive or one of another kind.
    auto* drive = dynamic_cast<FenwaDrive*>(ScanNode(line.Path(), 2, [](ZRScanSettings& scan) {
        scan.scanFenwa = 1;
        scan.fenwaFrom = scan.fenwaTo = 2;
    }));
    ASSERT_NE(drive, nullptr);
    ZRNodeMgr* node = NodeUnder(App().GetOnLineItem(), drive);
    ASSERT_NE(node, nullptr);
    ZRMonitorNodeMgr* monitor = MonitorNodeOf(*node);
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->GetSetupName(), "MonitorFenwa");
    // An ASSERT inside a helper only leaves the helper, so this wrapper is what ends the test when
    // storing the setup fails. The two signals stored here are the ones the window opens with.
    ASSERT_NO_FATAL_FAILURE(StoreDefaultSetup(
        *monitor, "Signals", {{"Current Signals", "Feedback Current"}, {"Encoder Signals", "S2"}}));
    // Hex 04D2 is 1234, shown as 1.234. It is set before the window opens, so the first reading
    // already has a known value.
    line.Fenwa().SetMonitor(2, 0x16, "04D2");

    ZRMonitorView* view = OpenMonitorWindow(*monitor);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTitle(), drive->GetName().GetValue() + " - Monitor [Signals] ");
    // Visibility is asked relative to the view, so the answer does not depend on whether the
    // window itself is on the screen.
    EXPECT_FALSE(view->Item(IDC_RESET_PEAKS)->isVisibleTo(view));
    EXPECT_EQ(view->GetGrid()->RowCount(), 4);
    // The value arrives only after the monitor has polled the drive, so the test waits for it; on
    // failure the text shown last is printed.
    EXPECT_TRUE(IdleUntilMonitorShows(*view, "Feedback Current", "1.234"))
        << MonitorValue(*view, "Feedback Current");
    // Hex 0929 is 2345. Changing it under the open window proves that the display follows the
    // drive and did not just read it once.
    line.Fenwa().SetMonitor(2, 0x16, "0929");
    EXPECT_TRUE(IdleUntilMonitorShows(*view, "Feedback Current", "2.345"))
        << MonitorValue(*view, "Feedback Current");
}

} // namespace

} // namespace unit_FenwaMonitorTreeTest
