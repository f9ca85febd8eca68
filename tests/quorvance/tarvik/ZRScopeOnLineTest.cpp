// The oscilloscope of an on-line Tarvik drive, run as the user runs it against the simulated drive:
// the node opens the scope window, the channel rows pick the signals from the channel tree, the
// window's buttons arm the trigger, and the idle ticks read and plot each capture.
#include "TarvikDriveFixture.h"

#include "kitbase/model/ZRFloatAttribute.h"
#include "kitbase/model/ZRIdleController.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRAttributeRow.h"
#include "kitbase/ui/ZRChannelSetup.h"
#include "kitbase/ui/ZRGroupRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRScopeServicesView.h"
#include "kitbase/ui/ZRScopeView.h"
#include "kitbase/ui/ZRStaticHeader.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Modal.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/TreeView.h"
#include "quorvance/shell/ZRNoxelChannelRow.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/TarvikStorage.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZRNoxelDevice.h"
#include "quorvance/tarvik/ZRNoxelScope.h"
#include "quorvance/tarvik/ZRScopeNodeMgr.h"
#include "quorvance/tarvik/ZRTuning.h"
#include "support/ModalScript.h"
#include "support/ui/TreeClicks.h"
#include "support/ui/UiTestApp.h"
#include "tests/support/model/ReasonRecorder.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/TarvikDriveSim.h"
#include "tests/support/wire/TarvikScopePlay.h"
#include "wirelink/NoxelComm.h"
#include "wirelink/SerialComm.h"

#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>

namespace unit_ZRScopeOnLineTest {

namespace {

using platform::core::IDOK;
using platform::core::ModalKind;
using platform::ui::TreeView;
using wiresim::TarvikScopePlay;

constexpr uint8_t kNode = 1;
constexpr uint32_t kStandardProduct = 0x0E; // standard, present, firmware valid
// Drive parameter that holds the chosen signals, one element per channel: index 0 is channel A,
// index 1 channel B.
constexpr int kInputSignal = 159;
constexpr int kSamplesPerDivision = 450;
// Signals of the channel tree.
constexpr uint32_t kVelocityFeedback = 22; // 16-bit
constexpr uint32_t kPositionFeedback = 7;  // 32-bit

class ScopeOnLine : public TarvikDriveFixture {
protected:
    // The base fixture comes first because the play is looked up in its simulator. The product
    // type is put on the simulated node before the line opens, and it is the same value that Build
    // gives the drive object, so both sides agree on what the drive is.
    void SetUp() override {
        TarvikDriveFixture::SetUp();
        play = sim.FindPlay<TarvikScopePlay>();
        ASSERT_NE(play, nullptr);
        sim.SetValue(kLineNode, 0, 0, kStandardProduct);
        OpenLine();
        Build();
    }
    // The drive as identified on the line, with its scope node.
    void Build() {
        // An ASSERT in here leaves this method alone, so a drive without a scope ends with node
        // still null. Drop checks for that before it closes a window.
        drive = std::make_unique<ZRDrive>(tarvik::kStandardDriveType);
        drive->SetProductType(kStandardProduct);
        drive->Init();
        drive->Attach(&device, 1);
        drive->GetName().SetValue("Axis 1");
        scope = drive->GetScope();
        ASSERT_NE(scope, nullptr);

        node = AddNode<ZRScopeNodeMgr>(scope, "Oscilloscope");
        node->Initialize();
    }
    // The window and the drive go first, while the device and the line that the base fixture takes
    // down still exist.
    void TearDown() override {
        Drop();
        TarvikDriveFixture::TearDown();
    }

    // Takes things down from the outside in: the window while its node still exists, then the
    // view, then the drive whose scope the node was given. It may run twice or after a setup that
    // stopped early, because the null check skips the window and resetting an empty pointer does
    // nothing.
    void Drop() {
        if (node)
            CloseWindow();
        node = nullptr;
        view.reset();
        drive.reset();
    }
    // The drive found again with other firmware.
    void Rebuild(uint32_t firmware) {
        Drop();
        // The low byte is the build number and the rest is the version: 0x12007 is stored as
        // version 0x120 and build 0x07. Both must be in the simulator before Build makes the new
        // drive.
        sim.SetValue(kNode, tarvik::param::kFirmwareVersion, 0, firmware >> 8);
        sim.SetValue(kNode, tarvik::param::kFirmwareBuildNumber, 0, firmware & 0xFF);
        Build();
    }

    // Goes through the node's default action, as a double click would, so a window that is already
    // open is brought back instead of a second one being made. The result is null when the node
    // has no window.
    ZRScopeView* Open() {
        node->DefaultAction();
        return node->GetScopeView();
    }
    // The window's row showing the attribute.
    template <class Row> Row* RowOf(ZRAttribute* attribute) {
        // Rows are matched by the identity of their attribute, not by name, since the four
        // channels use the same row names. The cast skips rows of other kinds, and null means that
        // the window has no such row.
        for (auto& row : node->GetScopeView()->GetPropertyGrid()->GetRows())
            if (auto* r = dynamic_cast<Row*>(row.get()); r && r->GetAttribute() == attribute)
                return r;
        return nullptr;
    }
    // Picks the signal at the path of the channel tree through the row's chooser.
    void Choose(ZRNoxelChannelRow* row, std::initializer_list<const char*> path) {
        ModalScript script;
        // The answer has to be scripted before the row's button is pressed, because the dialog is
        // modal and OnClickedButton returns only after it has been closed.
        script.Expect(ModalKind::Dialog, "Channel Setup",
                      platform::ui::PressDialogButton(IDOK, [&](platform::ui::Dialog& d) {
                          d.show();
                          // The tree is clicked at a screen position, so the dialog has to be
                          // shown and laid out first.
                          ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
                          TreeView& t = *static_cast<ZRChannelSetup&>(d).GetTree();
                          platform::ui::TreeViewItem* item = TreeItemAt(t, path);
                          ASSERT_NE(item, nullptr);
                          // Opens each ancestor from the direct parent up to the root, because an
                          // item below a closed parent has no visible box to click.
                          for (auto* up = t.ParentItem(item); up; up = t.ParentItem(up))
                              t.Expand(up, platform::ui::TreeExpand::Expand);
                          ClickTreeBox(t, item);
                      }));
        row->OnClickedButton(2);
    }
    // Sends a real mouse click to the button, so a disabled button ignores it just as it would for
    // the user. A missing button fails the test but ends only this helper, not the test that
    // called it.
    void Click(unsigned id) {
        auto* button =
            dynamic_cast<QPushButton*>(node->GetScopeView()->GetScopeServicesView()->Item(int(id)));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Idle ticks, as the program runs them, and the events where a window starts its polling, until
    // done. The budget is the drive's own progress, never the machine's speed: the trigger-status
    // reads it answered.
    bool TickUntil(const std::function<bool()>& done, int polls = 50) {
        // The budget counts from the reads already made: with 12 at entry, the default of 50 gives
        // up at 62. Status reads are the one thing that uses it up, so call this with a capture
        // armed or running, or with a condition that polls the status itself.
        const int first = play->StatusReads(kNode);
        // The condition is asked before each tick, so one that is already met costs no tick. It
        // may read the status itself, as IsDataReady does, and such reads count against the budget
        // too.
        while (!done()) {
            if (play->StatusReads(kNode) - first >= polls)
                return done();
            QCoreApplication::processEvents();
            ZRIdleController::Instance()->DoIdle();
        }
        return true;
    }
    // Idle ticks in which nothing is expected to happen.
    static void Tick(int ticks) {
        for (int i = 0; i < ticks; ++i)
            ZRIdleController::Instance()->DoIdle();
    }
    int Arms() { return play->Arms(kNode); }
    // The window goes once its frame's deferred deletion has run.
    void CloseWindow() {
        // No event loop is running here to carry out the frame's deferred deletion, so the waiting
        // deletion events are sent by hand. The null receiver means those of every object.
        node->CloseWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Borrowed pointers. The play belongs to the simulator and outlasts Rebuild, while the scope
    // and the node are replaced by it, so a copy taken before Rebuild must not be used after it.
    TarvikScopePlay* play = nullptr;
    ZRNoxelScope* scope = nullptr;
    ZRScopeNodeMgr* node = nullptr;
};

TEST_F(ScopeOnLine, ChannelsSetUpFromTheTreeAreArmedReadAndPlottedOnce) {
    ZRScopeView* view = Open();
    ASSERT_NE(view, nullptr);
    Choose(RowOf<ZRNoxelChannelRow>(scope->GetInputSignal(0)),
           {"Channel Options", "Velocity Signals", "Velocity Feedback"});
    Choose(RowOf<ZRNoxelChannelRow>(scope->GetInputSignal(1)),
           {"Channel Options", "Position Signals", "Position Feedback"});
    // The choices are on the drive before anything is armed, so closing the chooser with OK is
    // what writes them.
    EXPECT_EQ(sim.Value(kNode, kInputSignal, 0), kVelocityFeedback);
    EXPECT_EQ(sim.Value(kNode, kInputSignal, 1), kPositionFeedback);
    EXPECT_EQ(RowOf<ZRNoxelChannelRow>(scope->GetInputSignal(0))->OptionText(), "Velocity Feedback");

    Click(IDC_ARM_TRIGGER);
    ASSERT_TRUE(TickUntil([&] { return scope->ChannelValid(0) && scope->ChannelValid(1); }));
    EXPECT_EQ(play->Captures(kNode), 1);
    // Both widths decode with their sign: the sine's lower half, the ramp's start below zero.
    const auto& sine = scope->GetChannelDataAttribute(0)->GetSamples();
    const auto& ramp = scope->GetChannelDataAttribute(1)->GetSamples();
    // Sample takes the number of the capture, the channel, the sample index and whether the signal
    // is 16 bits wide. This is the first capture, hence the 1.
    for (int i = 0; i < TarvikScopePlay::kSamples; ++i) {
        ASSERT_EQ(sine[size_t(i)], TarvikScopePlay::Sample(1, 0, i, true)) << i;
        ASSERT_EQ(ramp[size_t(i)], TarvikScopePlay::Sample(1, 1, i, false)) << i;
    }
    // Read without sign, a 16-bit -10000 would come in as 55536, so a deep minimum shows that the
    // sign was kept.
    EXPECT_LT(*std::min_element(sine.begin(), sine.end()), -10000);
    EXPECT_LT(ramp[0], 0);
    // Plotted under the signals' names; the unused channels have no label.
    ZRScopeServicesView* services = view->GetScopeServicesView();
    // Looks for the name inside the label and leaves room for other text around it.
    EXPECT_NE(services->GetLabelText(0).find("Velocity Feedback"), std::string::npos)
        << services->GetLabelText(0);
    EXPECT_NE(services->GetLabelText(1).find("Position Feedback"), std::string::npos);
    EXPECT_FALSE(services->IsLabelShown(2));

    // A single capture: more ticks neither arm nor read again.
    Tick(10);
    EXPECT_EQ(Arms(), 1);
    EXPECT_EQ(play->Captures(kNode), 1);
}

TEST_F(ScopeOnLine, RunContinuousRearmsUntilStoppedAndTheArmedCaptureStillComesIn) {
    Open();
    scope->GetInputSignal(0)->SetValue(kVelocityFeedback);
    Click(IDC_RUN_CONTINUOUS);
    // One click has to lead to three captures, so the scope must have re-armed at least twice by
    // itself.
    ASSERT_TRUE(TickUntil([&] { return play->Captures(kNode) >= 3; }));
    EXPECT_TRUE(scope->GetRunContinuous());
    // Each capture read is the drive's latest one.
    TickUntil([&] { return scope->ChannelValid(0); });
    Click(IDC_STOP_TRIGGERING);
    // Counted after the stop, when the last arming may still be waiting for its capture. With 4
    // armings and 3 captures at this point, the ticks must bring in the fourth capture without a
    // fifth arming, which makes both counts equal.
    const int armed = Arms();
    Tick(20);
    EXPECT_EQ(Arms(), armed);
    EXPECT_EQ(play->Captures(kNode), armed);
    const auto& samples = scope->GetChannelDataAttribute(0)->GetSamples();
    // The capture number goes into the expected sample, so data left over from an earlier capture
    // would not match.
    EXPECT_EQ(samples[0], TarvikScopePlay::Sample(armed, 0, 0, true));
}

TEST_F(ScopeOnLine, ArmingWithoutAnySignalSendsNothing) {
    Open();
    // No channel has been given a signal, and both ways to start are tried: the single capture and
    // the continuous run.
    Click(IDC_ARM_TRIGGER);
    Click(IDC_RUN_CONTINUOUS);
    EXPECT_EQ(Arms(), 0);
}

TEST_F(ScopeOnLine, AFailedStatusPollAfterACaptureIsNotReadyNotTheOldCapture) {
    scope->GetInputSignal(0)->SetValue(kVelocityFeedback);
    scope->ArmTrigger();
    // Completes and reads a first capture, so that the drive holds a finished status which the
    // next arming could mistake for its own.
    ASSERT_TRUE(TickUntil([&] { return scope->IsDataReady(); }));
    ASSERT_TRUE(scope->ReadChannel(0));
    // The next arming's first poll is refused: the drive's idle status of the last capture must
    // not pass for this one.
    scope->ArmTrigger();
    // Set after the arming, so the arming itself goes through and one status read is refused. The
    // poll after that is answered again.
    sim.Refuse(kNode, wiresim::TarvikDriveSim::kInvalidState, 1, 165);
    {
        ModalScript script;
        script.ExpectMessage("Trigger Status", platform::core::IDYES);
        EXPECT_FALSE(scope->IsDataReady());
    }
    // The second arming is still in force after the failed poll and gets its capture without being
    // sent again: two armings, two captures.
    EXPECT_TRUE(TickUntil([&] { return scope->IsDataReady(); }));
    EXPECT_EQ(play->Captures(kNode), 2);
}

TEST_F(ScopeOnLine, ARefusedArmingLeavesNothingArmedAndNeverReplotsTheLastCapture) {
    Open();
    scope->GetInputSignal(0)->SetValue(kVelocityFeedback);
    Click(IDC_ARM_TRIGGER);
    ASSERT_TRUE(TickUntil([&] { return scope->ChannelValid(0); }));
    // Attached after the first capture has been read, so its count starts at zero and any value
    // change it sees would be a replot.
    ReasonRecorder reads(*scope->GetChannelDataAttribute(0));
    // Refused once by itself, once as the start of a continuous run.
    for (unsigned button : {IDC_ARM_TRIGGER, IDC_RUN_CONTINUOUS}) {
        sim.Refuse(kNode, wiresim::TarvikDriveSim::kInvalidState, 1, 164);
        {
            ModalScript script;
            script.ExpectMessage("", IDOK);
            Click(button);
        }
        // A refused arming has to put the shown status back to idle; otherwise the ticks below
        // would go on polling for a capture that never starts.
        EXPECT_EQ(scope->GetTriggerStatus()->GetAsString(), "Idle") << button;
        EXPECT_FALSE(scope->IsDataReady()) << button;
        Tick(10);
        EXPECT_EQ(reads.Count(ZRUpdate::ValueChanged), 0) << button;
    }
    // The play counts only armings the drive accepted, so the two refused ones leave the count at
    // the one from the start of the test.
    EXPECT_EQ(Arms(), 1);
    EXPECT_EQ(play->Captures(kNode), 1);
    // The next arming the drive takes brings a new capture in.
    scope->SetRunContinuous(false);
    Click(IDC_ARM_TRIGGER);
    // Waits for a recorded value change and not for ChannelValid, which was already true after the
    // first capture.
    ASSERT_TRUE(TickUntil([&] { return reads.Count(ZRUpdate::ValueChanged) > 0; }));
    EXPECT_EQ(play->Captures(kNode), 2);
}

TEST_F(ScopeOnLine, WindowRowsFollowTheFirmware) {
    struct Case {
        uint32_t firmware;
        bool scale;     // channel "Scale" and "Offset"
        bool scaleType; // channel "Scale Type", "Samples per division" and "Kaff"
        bool triggerPosition;
    };
    // The first two and the last two versions are one build apart, so they fix the exact firmware
    // at which Scale and Offset, and later Trigger Position, appear. The scale type is pinned less
    // closely: it arrives after 0x10C18 and no later than 0x12006.
    const Case cases[] = {
        {0x10C17, false, false, false},
        {0x10C18, true, false, false},
        {0x12006, true, true, false},
        {0x12007, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.firmware);
        // Replaces the drive, the scope and the node, so everything taken from them below is
        // fetched anew in each round.
        Rebuild(c.firmware);
        // Listed from top to bottom, since comparing whole vectors also catches a row in the wrong
        // place. Brackets set group headers apart from attribute rows. The oldest firmware gives
        // 27 entries, 8 of them for the channels; the newest gives 42, with 20 for the channels.
        std::vector<std::string> expected;
        for (char channel : {'A', 'B', 'C', 'D'}) {
            expected.push_back(std::string("[Channel ") + channel + "]");
            expected.push_back("Input Signal");
            if (c.scaleType)
                expected.push_back("Scale Type");
            if (c.scale)
                expected.insert(expected.end(), {"Scale", "Offset"});
        }
        expected.insert(expected.end(), {"[Sweep Parameters]", "Sample Period"});
        if (c.scaleType)
            expected.push_back("Samples per division");
        expected.insert(expected.end(), {"Trigger Source", "Trigger Mode", "Trigger Threshold"});
        if (c.triggerPosition)
            expected.push_back("Trigger Position");
        expected.insert(expected.end(), {"Trigger Status", "[Velocity Regulator Gains]", "P", "I", "D",
                                         "[Position Regulator Gains]", "Kp", "Kd", "Kvff", "Ki", "Ki Zone"});
        if (c.scaleType)
            expected.push_back("Kaff");
        expected.insert(expected.end(), {"[Low Pass Filter]", "Enable", "Bandwidth"});

        // The rows every firmware has never ask whether the drive supports them.
        ZRTuning* tuning = drive->GetTuning();
        // This has to happen before the window opens, because its rows are made then. A row that
        // did ask would be missing from the shown list.
        for (ZRAttribute* always :
             std::initializer_list<ZRAttribute*>{scope->GetSamplePeriod(), scope->GetTriggerThreshold(),
                                                 tuning->GetP(), tuning->GetKiZone(), tuning->GetBandwidth()})
            always->SetSupported(false);
        ZRScopeView* view = Open();
        ASSERT_NE(view, nullptr);
        std::vector<std::string> shown;
        for (auto& row : view->GetPropertyGrid()->GetRows()) {
            if (auto* group = dynamic_cast<ZRGroupRow*>(row.get()))
                shown.push_back("[" + group->GetStaticHeader()->GetHeaderName() + "]");
            else if (auto* attributeRow = dynamic_cast<ZRAttributeRow*>(row.get()))
                shown.push_back(attributeRow->GetAttribute()->GetName());
        }
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(ScopeOnLine, ChannelScalesFollowTheDisplayedUnits) {
    scope->GetInputSignal(0)->SetValue(kPositionFeedback);
    scope->ArmTrigger();
    ASSERT_TRUE(TickUntil([&] { return scope->IsDataReady(); }));
    ASSERT_TRUE(scope->ReadChannel(0));
    std::vector<float> counts;
    scope->GetChannelData(0, counts);
    EXPECT_EQ(scope->GetChannelUnits(0), "Counts");

    ReasonRecorder replot(*scope);
    drive->GetPositionLabel()->SetValue("mm");
    // Eight counts make one displayed unit, so 4000 counts become 500 mm. The switch to user units
    // comes last, when label and scale are both in place.
    drive->GetPositionScaleAttribute()->SetValue(8.0F);
    drive->GetDisplayedUnits()->SetAsString("User");
    EXPECT_GT(replot.Count(ZRUpdate::ValueChanged), 0);
    EXPECT_EQ(scope->GetChannelUnits(0), "mm");
    std::vector<float> user;
    // Asks for the same capture again. Nothing was armed in between, so the stored samples are
    // merely converted anew and can be compared one by one.
    scope->GetChannelData(0, user);
    ASSERT_EQ(user.size(), counts.size());
    for (size_t i = 0; i < user.size(); ++i)
        ASSERT_FLOAT_EQ(user[i], counts[i] / 8.0F) << i;
}

TEST_F(ScopeOnLine, WindowOpensOnceWithChannelAAndSweepOpenAndFixesAZeroTimeBase) {
    // Zeroed before the window opens, because opening it is what replaces a zero with 32 on the
    // drive.
    sim.SetValue(kNode, kSamplesPerDivision, 0, 0);
    ZRScopeView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(sim.Value(kNode, kSamplesPerDivision), 32u);
    std::vector<std::pair<std::string, bool>> groups;
    for (auto& row : view->GetPropertyGrid()->GetRows())
        if (auto* g = dynamic_cast<ZRGroupRow*>(row.get()))
            groups.emplace_back(g->GetStaticHeader()->GetHeaderName(), g->IsCollapsed());
    // The flag is IsCollapsed, so false marks a group that starts open.
    const std::vector<std::pair<std::string, bool>> expected{{"Channel A", false},
                                                             {"Channel B", true},
                                                             {"Channel C", true},
                                                             {"Channel D", true},
                                                             {"Sweep Parameters", false},
                                                             {"Velocity Regulator Gains", true},
                                                             {"Position Regulator Gains", true},
                                                             {"Low Pass Filter", true}};
    EXPECT_EQ(groups, expected);
    // Asks whether the button would show once the view does, so the answer does not depend on the
    // window being on screen.
    EXPECT_FALSE(view->GetScopeServicesView()->Item(IDC_SNAPSHOT)->isVisibleTo(view));
    CSizableChildFrame* frame = node->GetScopeFrame();
    EXPECT_EQ(frame->windowTitle().toStdString(), "Axis 1 - Oscilloscope");
    // Renamed while the window is open, to show that the title follows the name and is not fixed
    // at opening.
    drive->GetName().SetValue("Axis 2");
    EXPECT_EQ(frame->windowTitle().toStdString(), "Axis 2 - Oscilloscope");

    // A second open brings the same window back, restored.
    frame->showMinimized();
    node->DefaultAction();
    EXPECT_EQ(node->GetScopeView(), view);
    EXPECT_FALSE(frame->isMinimized());

    // Closed by the workspace: the node forgets it.
    CloseWindow();
    // The view and frame pointers taken above are stale once the window is gone, so the node alone
    // is asked.
    EXPECT_EQ(node->GetScopeView(), nullptr);
    EXPECT_EQ(node->GetScopeFrame(), nullptr);
}

TEST_F(ScopeOnLine, CaptureCommandsNeedTheDriveOnLine) {
    for (unsigned id : {IDC_ARM_TRIGGER, IDC_RUN_CONTINUOUS, IDC_STOP_TRIGGERING}) {
        // The same state object serves both calls, so the off-line one has to clear the enabled
        // flag itself. No window is open here: the node answers for the commands alone.
        platform::ui::CommandState state;
        ASSERT_TRUE(node->OnUpdateCommand(id, state));
        EXPECT_TRUE(state.enabled) << id;
        device.SetOffLine(true);
        ASSERT_TRUE(node->OnUpdateCommand(id, state));
        EXPECT_FALSE(state.enabled) << id;
        // Back on line, so the next command starts from the same condition.
        device.SetOffLine(false);
    }
}

} // namespace

} // namespace unit_ZRScopeOnLineTest
