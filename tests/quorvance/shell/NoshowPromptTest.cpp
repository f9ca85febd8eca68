/*
 * Drives the prompts that carry a "Don't show" box and checks what they answer, what they store in
 * the settings and how they come back. A ModalScript handles each dialog while DoModal or Show
 * runs, and its handler works the dialog and returns its result. A ticked box is stored as
 * ShowMessage=0 in the section named after the prompt, and from then on the prompt answers without
 * a dialog. The restore command sets the stored values back to 1.
 */
#include "AppFixture.h"

#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRChoicesNoshow.h"
#include "quorvance/shell/ZRMessageNoshow.h"

#include "support/ui/UiTestApp.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>

#include <tuple>

namespace unit_NoshowPromptTest {

using platform::core::IDCANCEL;
using platform::core::IDNO;
using platform::core::IDOK;
using platform::core::IDYES;
using platform::core::ModalKind;
using platform::core::ModalRequest;

class NoshowPrompt : public AppFixture {
protected:
    using ScriptedAnswer = platform::core::ScriptedModalHook::Answer;

    // The base fixture is set up first; the data manager is then initialised because the prompts
    // are used here without starting the whole program.
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(ZRGlobalDataMgr::Instance()->Init());
    }
    // Answers the prompt with the button, ticking "Don't show" first when asked.
    static ScriptedAnswer Press(int button, bool tick, unsigned long* helpSeen = nullptr) {
        // Captures by value because the handler runs later, inside DoModal, when Press has
        // returned. What helpSeen points to must outlive the script.
        return [=](ModalRequest& r) {
            auto* dialog = static_cast<platform::ui::Dialog*>(r.dialog);
            if (helpSeen)
                *helpSeen = ZRGlobalDataMgr::Instance()->m_HelpTopicOverride;
            // The two prompts have their own check box ids, so the template id of the open dialog
            // decides which one to tick.
            int box = dialog->TemplateId() == ZRChoicesNoshow::IDD ? int(ZRChoicesNoshow::IDC_NOSHOW)
                                                                   : int(ZRMessageNoshow::IDC_NOSHOW);
            // The box is set before the click, since the click ends the dialog and the tick must
            // be in place by then.
            dialog->SetCheck(box, tick ? 1 : 0);
            dialog->ClickButton(button);
            return dialog->Result();
        };
    }
};

TEST_F(NoshowPrompt, ATickedYesNoPromptIsSilentAndAnswersNo) {
    const char* text = "Do you want to copy on-line data to offline before saving?";
    unsigned long help = 0;
    {
        ModalScript script;
        script.Expect(ModalKind::Dialog, "Quorvance", Press(IDOK, false, &help));
        EXPECT_EQ(ZRChoicesNoshow("Message3", text, 32821).DoModal(), IDYES);
        EXPECT_EQ(help, 32821u);
        // The topic is set only while the prompt is up: 32821 inside the handler, 0 again once
        // DoModal returns.
        EXPECT_EQ(ZRGlobalDataMgr::Instance()->m_HelpTopicOverride, 0u);
    }
    {
        // "No" takes the tick along.
        ModalScript script;
        script.Expect(ModalKind::Dialog, "Quorvance", Press(IDCANCEL, true));
        EXPECT_EQ(ZRChoicesNoshow("Message3", text, 32821).DoModal(), IDNO);
    }
    EXPECT_NE(ReadSettings().find("[Message3]\nShowMessage=0"), std::string::npos);
    // No script is in place here, so the prompt has to answer by itself. A silenced question gives
    // No.
    EXPECT_EQ(ZRChoicesNoshow("Message3", text, 32821).DoModal(), IDNO);

    {
        ModalScript script;
        script.Expect(ModalKind::Dialog, "Information", Press(IDOK, true));
        ZRMessageNoshow("Message2", "note").Show();
    }
    ZRMessageNoshow("Message2", "note").Show();
}

// The prompt offers only Yes and No, as the scan's wizard question does: Escape and the close
// button leave it up, since they would answer No for the user.
TEST_F(NoshowPrompt, AYesNoPromptTakesNoEscapeAndNoCloseButton) {
    // Both start false, so a prompt that never reaches the handler fails the checks at the end.
    bool upAfterEscape = false, upAfterClose = false;
    ModalScript script;
    script.Expect(ModalKind::Dialog, "Quorvance", [&](ModalRequest& r) {
        auto* dialog = static_cast<platform::ui::Dialog*>(r.dialog);
        dialog->show();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(dialog, &escape);
        upAfterEscape = !dialog->IsEnded() && dialog->isVisible();
        dialog->close();
        upAfterClose = !dialog->IsEnded() && dialog->isVisible();
        // If the prompt is still up, Yes ends it so that DoModal can return; if Escape or the
        // close button ended it, that result goes back and the test fails.
        if (!dialog->IsEnded())
            dialog->ClickButton(IDOK);
        return dialog->Result();
    });
    EXPECT_EQ(ZRChoicesNoshow("Message3", "Would you like to run a wizard?", 0).DoModal(), IDYES);
    EXPECT_TRUE(upAfterEscape);
    EXPECT_TRUE(upAfterClose);
}

// A question: its letters answer it without Alt, as a message box's do, and a No typed after ticking
// the box takes the tick along.
TEST_F(NoshowPrompt, APlainLetterAnswersTheYesNoPrompt) {
    // Y comes first, without a tick. The ticked N silences Message3, so a prompt after it would no
    // longer appear.
    for (const auto& [key, tick, answer] :
         {std::tuple{Qt::Key_Y, false, IDYES}, std::tuple{Qt::Key_N, true, IDNO}}) {
        SCOPED_TRACE(answer == IDYES ? "Y" : "N");
        bool answered = false;
        ModalScript script;
        // key and tick are copied by name because a lambda in C++17 cannot capture structured
        // bindings directly.
        script.Expect(ModalKind::Dialog, "Quorvance", [&, key = key, tick = tick](ModalRequest& r) {
            auto* dialog = static_cast<platform::ui::Dialog*>(r.dialog);
            EXPECT_TRUE(ShowActive(*dialog));
            // The focus is put on the check box, so the letter is typed where a user would be just
            // after ticking it.
            dialog->FocusItem(ZRChoicesNoshow::IDC_NOSHOW);
            QApplication::processEvents();
            QWidget* target = QApplication::focusWidget();
            EXPECT_EQ(target, dialog->Item(ZRChoicesNoshow::IDC_NOSHOW));
            if (target && tick)
                QTest::keyClick(target, Qt::Key_Space);
            if (target)
                QTest::keyClick(target, key);
            answered = dialog->IsEnded();
            // Should the letter fail, this click still ends the prompt; answered stays false and
            // reports it.
            if (!answered)
                dialog->ClickButton(IDOK);
            return dialog->Result();
        });
        EXPECT_EQ(ZRChoicesNoshow("Message3", "Would you like to run a wizard?", 0).DoModal(), answer);
        EXPECT_TRUE(answered);
    }
    EXPECT_NE(ReadSettings().find("[Message3]\nShowMessage=0"), std::string::npos);
}

TEST_F(NoshowPrompt, RestoreBringsBackEverySilencedPromptAndCreatesNoSection) {
    WriteSettings("[Message3]\nShowMessage=0\n[Message9]\nShowMessage=0\n[Tip Of Day]\nShowAtStartup=0\n");
    // SetUp initialised the data manager before these settings were written, so that instance is
    // dropped before the program starts on them.
    ZRGlobalDataMgr::DestroyInstance();
    StartEmpty();
    App().OnCommand(ID_RESTORE_MESSAGES);
    std::string settings = ReadSettings();
    EXPECT_NE(settings.find("[Message3]\nShowMessage=1"), std::string::npos) << settings;
    EXPECT_NE(settings.find("[Message9]\nShowMessage=1"), std::string::npos) << settings;
    EXPECT_NE(settings.find("[Tip Of Day]\nShowAtStartup=1"), std::string::npos) << settings;
    // Message4 had no section in the settings written above, and restoring must not add one.
    EXPECT_EQ(settings.find("[Message4]"), std::string::npos) << settings;
    ModalScript script;
    // The restored prompt shows again, so a script has to answer it this time.
    script.Expect(ModalKind::Dialog, "Quorvance", Press(IDOK, false));
    EXPECT_EQ(ZRChoicesNoshow("Message3", "question", 0).DoModal(), IDYES);
}

TEST_F(NoshowPrompt, DriveAddedMessageNamesTheDrive) {
    StartEmpty();
    ModalScript script;
    // The text is read inside the handler, while the dialog is up.
    script.Expect(ModalKind::Dialog, "Information", [](ModalRequest& r) {
        auto* dialog = static_cast<platform::ui::Dialog*>(r.dialog);
        EXPECT_EQ(
            dialog->GetItemText(ZRMessageNoshow::IDC_MESSAGE),
            "Drive \"Axis 1\" has been added to the workspace.\nDouble click on the drive icon to begin "
            "basic setup.");
        dialog->ClickButton(IDOK);
        return dialog->Result();
    });
    App().ShowDriveAddedMessage("Axis 1");
}

} // namespace unit_NoshowPromptTest
