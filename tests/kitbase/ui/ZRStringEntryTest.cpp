/*
 * Runs the text entry dialog through a script that answers it, and checks what ends up in
 * m_strValue. The script's function works on the open dialog while DoModal runs. OK stores the
 * text if there is no attribute or the attribute accepts it; Cancel leaves the value alone.
 */
#include "support/ui/UiTestApp.h"

#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRValStringLength.h"
#include "kitbase/ui/ZRStringEntry.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/HelpRequest.h"
#include "support/ModalScript.h"
#include "support/model/TestObjects.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace unit_ZRStringEntryTest {

using platform::core::IDCANCEL;
using platform::core::IDOK;
using platform::core::ModalKind;
using platform::ui::Dialog;
using platform::ui::PressDialogButton;

namespace {

TEST(ZRStringEntry, WithoutAttributeAnyTextIsTaken) {
    TestApp();
    std::vector<std::pair<unsigned long, unsigned>> help;
    // The handler refers to the local vector, so the previous one is put back before the test
    // ends.
    auto previous = platform::ui::SetHelpHandler(
        [&](unsigned long topic, unsigned command) { help.emplace_back(topic, command); });
    for (const char* typed : {"main.c", ""}) {
        ZRStringEntry entry("Name:", "File Properties");
        // A non-zero topic must arrive with HELP_CONTEXT and topic 0 with HELP_CONTENTS.
        entry.SetHelpTopic(*typed ? 1234 : 0);
        entry.m_strValue = "prog.c";
        ModalScript script;
        script.Expect(ModalKind::Dialog, "File Properties", PressDialogButton(IDOK, [&](Dialog& d) {
                          EXPECT_EQ(d.GetItemText(ZRStringEntry::IDC_VALUE), "prog.c");
                          EXPECT_EQ(d.GetItemText(ZRStringEntry::IDC_LABEL), "Name:");
                          // Help is asked for while the dialog is open and must not close it.
                          d.ClickButton(static_cast<int>(platform::ui::ids::ID_HELP));
                          d.SetItemText(ZRStringEntry::IDC_VALUE, typed);
                      }));
        EXPECT_EQ(entry.DoModal(), IDOK);
        EXPECT_EQ(entry.m_strValue, typed);
    }
    platform::ui::SetHelpHandler(previous);
    EXPECT_EQ(help, (std::vector<std::pair<unsigned long, unsigned>>{{1234, platform::ui::HELP_CONTEXT},
                                                                     {0, platform::ui::HELP_CONTENTS}}));
}

TEST(ZRStringEntry, TextTheAttributeRefusesKeepsTheDialogOpen) {
    TestApp();
    TestObject object;
    ZRStringAttribute name(object.GetDevice(), 0, NoPadding, ' ');
    name.SetName("Name");
    // Allows 1 to 8 characters: "longer_name.c" has 13 and is refused, "a.c" has 3 and passes.
    name.AddValidation(std::make_unique<ZRValStringLength>(8, 1));
    ZRStringEntry entry("Name:", "File Properties");
    entry.SetAttribute(&name);
    ModalScript script;
    // Presses OK itself, twice, because the first press must leave the dialog open with the
    // refused text still in it.
    script.Expect(ModalKind::Dialog, "File Properties", [](platform::core::ModalRequest& request) {
        auto& d = *static_cast<Dialog*>(request.dialog);
        d.SetItemText(ZRStringEntry::IDC_VALUE, "longer_name.c");
        d.ClickButton(IDOK);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(d.GetItemText(ZRStringEntry::IDC_VALUE), "longer_name.c");
        d.SetItemText(ZRStringEntry::IDC_VALUE, "a.c");
        d.ClickButton(IDOK);
        return d.Result();
    });
    // Scripted before DoModal, since the message comes up during the first OK.
    script.ExpectMessage("Name: Cannot be more than 8 characters", IDOK);
    EXPECT_EQ(entry.DoModal(), IDOK);
    EXPECT_EQ(entry.m_strValue, "a.c");

    ZRStringEntry cancelled("Name:", "File Properties");
    cancelled.m_strValue = "kept";
    // The typed text must be dropped on Cancel, although the field held it.
    script.Expect(ModalKind::Dialog, "File Properties", PressDialogButton(IDCANCEL, [](Dialog& d) {
                      d.SetItemText(ZRStringEntry::IDC_VALUE, "typed");
                  }));
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.m_strValue, "kept");
}

} // namespace

} // namespace unit_ZRStringEntryTest
