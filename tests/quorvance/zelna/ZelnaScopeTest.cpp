// The Zelna oscilloscope: a channel on "Digital I/O" shows one bit of the input/output word, its
// legend names the bit's function, and the snapshot opens the last complete capture.
#include "tests/support/family/DriveInTree.h"
#include "tests/support/family/ZelnaTraits.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRAttributeRow.h"
#include "kitbase/ui/ZRGroupRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRScopeView.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/Command.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/Menu.h"
#include "quorvance/shell/ZRSnapShot.h"
#include "quorvance/zelna/ZelnaCommands.h"
#include "quorvance/zelna/ZelnaDigIn.h"
#include "quorvance/zelna/ZelnaDigOut.h"
#include "quorvance/zelna/ZelnaScope.h"
#include "quorvance/zelna/ZelnaScopeNodeMgr.h"
#include "support/ModalScript.h"
#include "support/ui/UiTestApp.h"

#include <QCoreApplication>

#include <vector>

namespace unit_ZelnaScopeTest {

namespace {

using platform::core::IDOK;
using platform::core::ModalKind;
using platform::ui::Dialog;
using platform::ui::PressDialogButton;

// Forces the channel's data to exactly count samples so it can be compared whole with an expected
// list: samples past count are cut off and missing ones are filled with 0.
std::vector<float> Trace(ZelnaScope& scope, int channel, size_t count) {
    std::vector<float> data;
    scope.GetChannelData(channel, data);
    data.resize(count);
    return data;
}

} // namespace

TEST(ZelnaScopeIo, MonitoredBitsOfTheUploadedWord) {
    // Channel A stays on "Digital I/O" in all cases. From 1 up, type n shows bit n-1. With two
    // different signals the words alternate, A first: 0004&0001&0003&FFFF gives A 0004 and 0003,
    // whose bit 2 is 1 and 0, and gives B 0001 and FFFF, read as 1 and -1.
    struct Case {
        int signalB;
        int typeA;
        int typeB;
        const char* block;
        std::vector<float> a;
        std::vector<float> b;
    };
    // Widened with its sign, 8000 would become FFFF8000 with bits 16 and 17 set, and types 17 and
    // 18 would read 1 instead of 0. In the last row both words belong to one series, so B also
    // shows bit 2 of each, 1 and 0; its own type 1 would have given 0 and 1.
    const Case cases[] = {
        // Input #3 is bit 2; B (another signal) keeps its numbers, a 16-bit word sign-extended.
        {0, 3, 0, "0004&0001&0003&FFFF", {1, 0}, {1, -1}},
        // Taken unsigned: bit 15 is output #5 and lights neither output #6 (16) nor the alarm (17).
        {0, 16, 0, "8000&0000", {1}, {0}},
        {0, 17, 0, "8000&0000", {0}, {0}},
        {0, 18, 0, "8000&0000", {0}, {0}},
        // The whole word as a number.
        {0, 0, 0, "0004&0000", {4}, {0}},
        // Both on "Digital I/O": one series, channel A's bit for both traces.
        {15, 3, 1, "0004&0001", {1, 0}, {1, 0}},
    };
    for (const Case& c : cases) {
        ZelnaScope scope;
        scope.Init();
        scope.GetInputSignal(0)->SetValue(ZelnaScope::kDigitalIo);
        scope.GetInputSignal(1)->SetValue(c.signalB);
        scope.GetMonitoringType(0)->SetValue(c.typeA);
        scope.GetMonitoringType(1)->SetValue(c.typeB);
        EXPECT_EQ(scope.ParseDataBlock(c.block), StxScope::Block::More) << c.block;
        EXPECT_EQ(Trace(scope, 0, c.a.size()), c.a) << c.block << " type " << c.typeA;
        EXPECT_EQ(Trace(scope, 1, c.b.size()), c.b) << c.block << " type " << c.typeA;
    }
}

class ZelnaScopeTest : public DriveOnLine<ZelnaTraits> {
protected:
    void SetUp() override {
        DriveOnLine::SetUp();
        // The base SetUp has to run first, since it supplies the drive this scope is borrowed
        // from. A null scope is a fatal failure, after which GoogleTest skips the test body, so
        // the tests use the pointer unchecked.
        scope = drive->GetScope();
        ASSERT_NE(scope, nullptr);
    }
    ZelnaScope* scope = nullptr;
};

TEST_F(ZelnaScopeTest, MonitoringTypeFollowsTheSignalAndNamesTheBitsFunction) {
    ZRIndexSelection* type = scope->GetMonitoringType(0);
    EXPECT_TRUE(type->IsHidden());
    scope->GetInputSignal(0)->SetValue(ZelnaScope::kDigitalIo);
    EXPECT_FALSE(type->IsHidden());
    EXPECT_EQ(type->GetAsString(), "Full I/O Data");
    EXPECT_EQ(scope->GetChannelLegend(0), "Digital I/O");

    // The expected names come from the drive's own input and output blocks, so the legend is
    // checked against whatever functions they hold. Outputs start at position 12, which makes
    // output #1 bit 11 of the word.
    const std::string input3 = drive->GetDigIn()->GetInput(3)->GetAsString();
    const std::string output1 = drive->GetDigOut()->GetOutput(1)->GetAsString();
    ASSERT_FALSE(input3.empty());
    const std::pair<int, std::string> legends[] = {{3, "Digital I/O : " + input3},
                                                   {11, "Digital I/O : Emergency Stop Input"},
                                                   {12, "Digital I/O : " + output1},
                                                   {18, "Digital I/O : Alram output"}};
    for (const auto& [position, legend] : legends) {
        type->SetValue(position);
        EXPECT_EQ(scope->GetChannelLegend(0), legend) << position;
    }
    // Another signal: its name alone, the monitoring type out of sight.
    scope->GetInputSignal(0)->SetValue(0);
    EXPECT_TRUE(type->IsHidden());
    EXPECT_EQ(scope->GetChannelLegend(0), "Velocity Feedback");
}

TEST_F(ZelnaScopeTest, CaptureOverTheLineAndItsSnapShot) {
    TestApp();
    scope->GetInputSignal(0)->SetValue(ZelnaScope::kDigitalIo);
    scope->GetMonitoringType(0)->SetValue(1); // input #1: bit 0
    scope->GetTriggerMode()->SetValue(0);     // immediate
    ModalScript none;
    // Nothing to show before a complete capture.
    EXPECT_FALSE(scope->CanShowSnapShot());
    scope->ShowSnapShot();

    // The simulator holds the data back for one poll, so of the two IsDataReady calls after arming
    // the first answers no and the second yes. An extra query in between would upset that count.
    sim.SetScopePolls(1);
    scope->ArmTrigger();
    ASSERT_EQ(sim.ScopeArms(1).size(), 1u);
    EXPECT_EQ(sim.ScopeArms(1).front().substr(0, 4), "0F01");
    EXPECT_FALSE(scope->IsDataReady());
    ASSERT_TRUE(scope->IsDataReady());
    ASSERT_TRUE(scope->ReadChannel(0));
    ASSERT_TRUE(scope->ReadChannel(1));
    // Both traces are copied now so that the dialog can be checked against them sample by sample.
    // Bit 0 is 0 for samples 0 to 7, 1 for 8 to 15 and 0 again from 16.
    const std::vector<float> a = Trace(*scope, 0, 128);
    const std::vector<float> b = Trace(*scope, 1, 128);
    // The simulated word counts up every 8 samples: bit 0 toggles with it.
    for (size_t i = 0; i < 128; ++i)
        ASSERT_EQ(a[i], static_cast<float>((i / 8) % 2)) << i;

    ModalScript script;
    // The script must be in place before the command runs, because the dialog is modal and holds
    // the command until it closes. The checks run in the callback while the snapshot is open, and
    // OK then closes it.
    script.Expect(ModalKind::Dialog, "Scope Snap Shot", PressDialogButton(IDOK, [&](Dialog&) {
                      ZRSnapShot* snap = scope->GetSnapShot();
                      ASSERT_NE(snap, nullptr);
                      // The snapshot counts channels from 1 and the scope from 0, so its channel 1
                      // is the scope's channel 0, here and in the sample loop.
                      EXPECT_EQ(snap->GetChannelName(1), "Ch1: " + scope->GetChannelLegend(0));
                      EXPECT_EQ(snap->GetChannelName(2), "Ch2: Velocity Command");
                      EXPECT_DOUBLE_EQ(snap->GetMsecPerSample(), scope->GetMsecPerSample());
                      for (int i = 0; i < 128; ++i) {
                          EXPECT_DOUBLE_EQ(snap->GetSample(i, 1), a[static_cast<size_t>(i)]) << i;
                          EXPECT_DOUBLE_EQ(snap->GetSample(i, 2), b[static_cast<size_t>(i)]) << i;
                      }
                  }));
    auto node = ZelnaScopeNodeMgr::Make(scope, nullptr, view.get());
    ASSERT_NE(node, nullptr);
    platform::ui::CommandState state;
    EXPECT_TRUE(node->OnUpdateCommand(IDC_SNAPSHOT, state));
    EXPECT_TRUE(state.enabled);
    node->DoCommand(IDC_SNAPSHOT);

    // Off line: neither the command nor the scope opens it.
    device.SetOffLine(true);
    // The complete capture has not been touched, so going off line is what turns this answer to
    // no.
    EXPECT_FALSE(scope->CanShowSnapShot());
    node->DoCommand(IDC_SNAPSHOT);
}

TEST_F(ZelnaScopeTest, TheWindowShowsChannelsSweepAndTheGainSetsWithFourFolded) {
    TestApp();
    platform::ui::MainWindow main;
    main.show();
    platform::ui::SetMainWindow(&main);
    // Making the node through the family registry also shows that the type is registered and
    // yields the right class. The node stays owned by made; the cast pointer is a typed view of
    // it.
    auto made = ZRFamilyRegistry::Instance().FindNode(zelna::kScopeType)(scope, nullptr, view.get());
    auto* node = dynamic_cast<ZelnaScopeNodeMgr*>(made.get());
    ASSERT_NE(node, nullptr);
    node->Initialize();
    EXPECT_EQ(node->GetHelpTopic(), 1202u);
    EXPECT_EQ(node->GetPropsHelpTopic(), 1203u);
    const std::vector<platform::ui::MenuItem>* menu = platform::ui::FindMenu(IDR_ZELNA_NODE_MENU);
    ASSERT_TRUE(menu && menu->size() > kZelnaScopeMenu);
    const platform::ui::MenuItem& popup = menu->at(kZelnaScopeMenu);
    EXPECT_EQ(popup.text, "Oscilloscope");
    ASSERT_EQ(popup.items.size(), 2u);
    ASSERT_EQ(popup.items[1].items.size(), 4u);
    EXPECT_EQ(popup.items[1].items[3].id, IDC_SNAPSHOT);

    node->DefaultAction();
    ASSERT_NE(node->GetScopeView(), nullptr);
    ZRPropertiesGrid* grid = node->GetScopeView()->GetPropertyGrid();
    std::vector<std::string> groups;
    int monitoringRows = 0;
    for (const auto& row : grid->GetRows()) {
        if (auto* group = dynamic_cast<ZRGroupRow*>(row.get()))
            groups.push_back(grid->Value(group->GetRow(), 1) + (group->IsCollapsed() ? " (folded)" : ""));
        else if (auto* attribute = dynamic_cast<ZRAttributeRow*>(row.get());
                 attribute && (attribute->GetAttribute() == scope->GetMonitoringType(0) ||
                               attribute->GetAttribute() == scope->GetMonitoringType(1)))
            ++monitoringRows;
    }
    EXPECT_EQ(groups, (std::vector<std::string>{
                          "Channel A", "Channel B", "Sweep Parameters", "Major Tuning Parameters",
                          "Main Velocity Regulator Gains", "Main Position Regulator Gains",
                          "Main Current Regulator Gains (folded)", "2nd Regulator Gains (folded)",
                          "3rd Regulator Gains (folded)", "4th Regulator Gains (folded)"}));
    // Neither channel is put on "Digital I/O" in this test, yet both monitoring types must have a
    // row in the grid.
    EXPECT_EQ(monitoringRows, 2);
    node->DoCloseWindows();
    // Qt carries out deleteLater when deferred deletions are delivered, and no event loop runs
    // here to do it. They are flushed while the main window still exists; the global pointer to
    // that local window is cleared last, before it goes out of scope.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::ui::SetMainWindow(nullptr);
}

} // namespace unit_ZelnaScopeTest
