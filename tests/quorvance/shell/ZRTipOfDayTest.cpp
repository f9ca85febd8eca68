/*
 * Runs the tip dialog over a small tip file and checks which tip it shows and what it hands back.
 * The constructor takes the file, a start number counted from 1 and the state of the startup box;
 * after DoModal, GetCurrentTip and GetShowAtStartup give the values to carry over to the next
 * start. The scripted lambdas act as the user while DoModal runs.
 */
#include "support/ModalScript.h"
#include "support/TempDir.h"
#include "support/ui/UiTestApp.h"

#include "platform/ui/HelpRequest.h"
#include "quorvance/shell/ZRTipOfDay.h"

#include <gtest/gtest.h>

#include <fstream>

namespace unit_ZRTipOfDayTest {

using platform::core::IDCANCEL;
using platform::core::IDOK;
using platform::core::ModalKind;
using platform::ui::Dialog;
using platform::ui::PressDialogButton;

namespace {
class ZRTipOfDayTest : public testing::Test {
protected:
    ZRTipOfDayTest() {
        // The stream below is a temporary, so the file is flushed and closed before a test opens
        // it.
        TestApp();
        // Written on Windows, with a blank line between tips.
        std::ofstream(temp.File("Quorvance.tip"), std::ios::binary)
            << "First tip.\r\n\r\nSecond tip.\r\nThird tip.\r\n";
    }
    std::string TipFile() const { return temp.File("Quorvance.tip"); }

    TempDir temp;
};
} // namespace

TEST_F(ZRTipOfDayTest, StepsThroughTheTipsAndWrapsAround) {
    // Start number 2 is the second tip although a blank line stands before it: blank lines are not
    // counted.
    ZRTipOfDay tips(TipFile(), 2, true);
    ModalScript script;
    script.Expect(ModalKind::Dialog, "Tip of the Day", PressDialogButton(IDOK, [](Dialog& d) {
                      EXPECT_EQ(d.GetItemText(ZRTipOfDay::IDC_TIP), "Second tip.");
                      d.ClickButton(ZRTipOfDay::IDC_NEXT_TIP);
                      EXPECT_EQ(d.GetItemText(ZRTipOfDay::IDC_TIP), "Third tip.");
                      d.ClickButton(ZRTipOfDay::IDC_NEXT_TIP);
                      // Next on tip 3 of 3 goes back to tip 1, and that is the number
                      // GetCurrentTip reports afterwards.
                      EXPECT_EQ(d.GetItemText(ZRTipOfDay::IDC_TIP), "First tip.");
                      d.SetCheck(ZRTipOfDay::IDC_SHOW_AT_STARTUP, 0);
                  }));
    EXPECT_EQ(tips.DoModal(), IDOK);
    EXPECT_EQ(tips.GetCurrentTip(), 1);
    EXPECT_FALSE(tips.GetShowAtStartup());
    // Four lines in the file give three tips, and the texts compared above carry no carriage
    // return.
    EXPECT_EQ(tips.GetTips().size(), 3u);
}

TEST_F(ZRTipOfDayTest, StartPastTheLastTipShowsTheFirstAndEscapeKeepsTheChoice) {
    // 4 is one past the three tips, so the dialog falls back to tip 1, as after a wrap.
    ZRTipOfDay tips(TipFile(), 4, false);
    ModalScript script;
    script.Expect(ModalKind::Dialog, "Tip of the Day", PressDialogButton(IDCANCEL, [](Dialog& d) {
                      EXPECT_EQ(d.GetItemText(ZRTipOfDay::IDC_TIP), "First tip.");
                      EXPECT_EQ(d.GetCheck(ZRTipOfDay::IDC_SHOW_AT_STARTUP), 0);
                      // The box is changed before the dialog is cancelled, and the change must
                      // survive: Cancel does not discard it.
                      d.SetCheck(ZRTipOfDay::IDC_SHOW_AT_STARTUP, 1);
                  }));
    tips.DoModal();
    EXPECT_EQ(tips.GetCurrentTip(), 1);
    EXPECT_TRUE(tips.GetShowAtStartup());
}

TEST_F(ZRTipOfDayTest, HelpOpensItsTopic) {
    unsigned long topic = 0;
    unsigned command = 0;
    // The lambda writes to locals by reference, so the previous handler is put back before they go
    // out of scope.
    auto previous = platform::ui::SetHelpHandler([&](unsigned long t, unsigned c) {
        topic = t;
        command = c;
    });
    ZRTipOfDay tips(TipFile(), 1, true);
    ModalScript script;
    script.Expect(ModalKind::Dialog, "Tip of the Day",
                  PressDialogButton(IDOK, [](Dialog& d) { d.ClickButton(ZRTipOfDay::IDC_HELP); }));
    tips.DoModal();
    platform::ui::SetHelpHandler(previous);
    EXPECT_EQ(topic, 1109u);
    EXPECT_EQ(command, platform::ui::HELP_CONTEXT);
}

TEST_F(ZRTipOfDayTest, AMissingFileSaysSo) {
    // With no tips, the start number 1 cannot be kept and the current tip becomes 0. The dialog
    // still opens, names the file in place of a tip and disables the Next button.
    ZRTipOfDay tips(temp.File("none.tip"), 1, true);
    ModalScript script;
    script.Expect(ModalKind::Dialog, "Tip of the Day", PressDialogButton(IDOK, [](Dialog& d) {
                      EXPECT_NE(d.GetItemText(ZRTipOfDay::IDC_TIP).find("none.tip"), std::string::npos);
                      EXPECT_FALSE(d.IsItemEnabled(ZRTipOfDay::IDC_NEXT_TIP));
                  }));
    tips.DoModal();
    EXPECT_EQ(tips.GetCurrentTip(), 0);
}

} // namespace unit_ZRTipOfDayTest
