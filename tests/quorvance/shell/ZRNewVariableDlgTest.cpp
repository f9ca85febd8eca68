/*
 * Runs the dialog for a new variable in its two modes: answered by a scripted user, or fed from
 * the self-test queue. In both, name, type and element count end up in the dialog's public
 * members, which the tests read after DoModal returns. Scripts and queued answers must be in place
 * before DoModal, since it does not return until the dialog is over.
 */
#include "SelfTestScope.h"

#include "support/ModalScript.h"
#include "support/ui/UiTestApp.h"

#include "quorvance/shell/ZRNewVariableDlg.h"

#include <gtest/gtest.h>

namespace unit_ZRNewVariableDlgTest {

using platform::core::IDCANCEL;
using platform::core::IDOK;
using platform::core::ModalKind;
using platform::ui::Dialog;
using platform::ui::PressDialogButton;

TEST(ZRNewVariableDlg, OkTakesNameTypeAndCount) {
    TestApp();
    ZRNewVariableDlg dlg;
    ModalScript script;
    script.Expect(ModalKind::Dialog, "Insert Variable", PressDialogButton(IDOK, [](Dialog& d) {
                      EXPECT_EQ(d.GetCheck(ZRNewVariableDlg::IDC_LONG), 0); // no type chosen yet
                      EXPECT_EQ(d.GetCheck(ZRNewVariableDlg::IDC_FLOAT), 0);
                      d.SetItemText(ZRNewVariableDlg::IDC_NAME, "Speeds");
                      d.SetCheck(ZRNewVariableDlg::IDC_FLOAT, 1);
                      d.SetItemText(ZRNewVariableDlg::IDC_ELEMENTS, "12");
                  }));
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_Name, "Speeds");
    EXPECT_EQ(dlg.m_Type, ZRNewVariableDlg::Float);
    EXPECT_EQ(dlg.m_Size, 12);
}

TEST(ZRNewVariableDlg, ACountThatIsNotANumberKeepsTheDialogOpen) {
    TestApp();
    ZRNewVariableDlg dlg;
    ModalScript script;
    // The click on OK inside the callback raises the message and leaves the dialog open; only then
    // does the script press Cancel. The dialog therefore stands before the message in the script,
    // and the count keeps its starting value of 0.
    script.Expect(ModalKind::Dialog, "Insert Variable", PressDialogButton(IDCANCEL, [](Dialog& d) {
                      d.SetItemText(ZRNewVariableDlg::IDC_NAME, "Count");
                      d.SetItemText(ZRNewVariableDlg::IDC_ELEMENTS, "many");
                      d.ClickButton(IDOK);
                      EXPECT_FALSE(d.IsEnded());
                  }));
    script.ExpectMessage("Enter a whole number", IDOK);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_Size, 0);
}

// The queue is read in a fixed order: count, name, type. Type 0 comes out as LongInt. The empty
// script says that no window is expected, and the queue must be used up at the end.
TEST(ZRNewVariableDlg, SelfTestTakesItsAnswersFromTheQueue) {
    TestApp();
    SelfTestScope tests;
    tests.Queue().AddResponseToQue(ZRTestEx::NumberResponse, 20);
    tests.Queue().AddResponseToQue("Table");
    tests.Queue().AddResponseToQue(ZRTestEx::NumberResponse, 0);
    ZRNewVariableDlg dlg;
    ModalScript none;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_Size, 20);
    EXPECT_EQ(dlg.m_Name, "Table");
    EXPECT_EQ(dlg.m_Type, ZRNewVariableDlg::LongInt);
    EXPECT_TRUE(tests.Queue().IsRespQueEmpty());
}

// Each case queues good answers up to the named field and then one of the wrong kind. For m_Name
// that is the number 3 for the count, then the number 9 where text is due. For m_Type it is 3,
// "Flags", then text where a number is due.
TEST(ZRNewVariableDlg, SelfTestAnswerOfTheWrongTypeIsReportedAndTheUserAsked) {
    TestApp();
    struct {
        const char* missing;
        int numbers;
        bool text;
    } cases[] = {{"m_Size", 0, false}, {"m_Name", 1, false}, {"m_Type", 1, true}};
    for (const auto& c : cases) {
        SelfTestScope tests;
        if (c.numbers)
            tests.Queue().AddResponseToQue(ZRTestEx::NumberResponse, 3);
        if (c.text)
            tests.Queue().AddResponseToQue("Flags");
        // The next answer is of the wrong kind for the field asked.
        if (c.text || !c.numbers)
            tests.Queue().AddResponseToQue("Wrong");
        else
            tests.Queue().AddResponseToQue(ZRTestEx::NumberResponse, 9);
        ZRNewVariableDlg dlg;
        ModalScript script;
        script.ExpectMessage(std::string("Test Error: ZRNewVariableDlg has wrong type for ") + c.missing,
                             IDOK);
        script.Expect(ModalKind::Dialog, "Insert Variable", PressDialogButton(IDCANCEL, [&](Dialog& d) {
                          // What was taken before shows in the dialog.
                          EXPECT_EQ(d.GetItemText(ZRNewVariableDlg::IDC_ELEMENTS), c.numbers ? "3" : "0");
                      }));
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << c.missing;
    }
}

} // namespace unit_ZRNewVariableDlgTest
