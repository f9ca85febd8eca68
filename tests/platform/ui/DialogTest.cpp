#include "support/ui/UiTestApp.h"

#include "platform/core/Text.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Events.h"
#include "platform/ui/HelpRequest.h"
#include "platform/ui/QtModalHook.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"
#include "support/ui/RunEvents.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

namespace unit_DialogTest {

using namespace platform::ui;
using namespace platform::core;

namespace {

class EntryDialog : public Dialog {
public:
    EntryDialog()
        : Dialog(265, "Properties",
                 {ControlSpec::Static(1013, "Name:"), ControlSpec::Edit(1012),
                  ControlSpec::Static(1014, "Node:"), ControlSpec::Edit(1015),
                  ControlSpec::Check(1083, "Remember"), ControlSpec::Radio(1090, "Slow"),
                  ControlSpec::Radio(1091, "Fast"),
                  ControlSpec::Combo(1100, {"Decimal", "Binary", "Hexadecimal"}),
                  ControlSpec::DefaultButton(IDOK, "OK"), ControlSpec::Button(IDCANCEL, "Cancel"),
                  ControlSpec::Button(57670, "Help")}) {}

    std::string name = "drive";
    int node = 1;
    bool remember = false;
    int speed = 0;
    int format = 1;
    int helps = 0;

protected:
    void DoDataExchange(DataExchange& dx) override {
        dx.Text(1012, name, 8);
        dx.Number(1015, node, 0, 254);
        dx.Check(1083, remember);
        dx.Radio(1090, speed);
        dx.Selection(1100, format);
    }
    void OnButton(int id) override {
        if (id == 57670)
            ++helps;
    }
};

TEST(Dialog, ScriptFillsControlsByIdAndPressesOk) {
    TestApp();
    EntryDialog dialog;
    ModalScript script;
    script.Expect(ModalKind::Dialog, "Properties", PressDialogButton(IDOK, [](Dialog& d) {
                      EXPECT_EQ(d.GetItemText(1012), "drive"); // loaded by OnInitDialog
                      EXPECT_EQ(d.GetSelection(1100), 1);
                      d.SetItemText(1012, "a much longer name"); // the edit keeps 8 characters
                      d.SetItemText(1015, "17");
                      d.SetCheck(1083, 1);
                      d.SetCheck(1091, 1);
                      d.SetSelection(1100, 2);
                      d.ClickButton(57670);
                  }));
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.name, "a much l");
    EXPECT_EQ(dialog.node, 17);
    EXPECT_TRUE(dialog.remember);
    EXPECT_EQ(dialog.speed, 1);
    EXPECT_EQ(dialog.format, 2);
    EXPECT_EQ(dialog.helps, 1);
}

TEST(Dialog, ValueOutOfItsLimitKeepsTheDialogOpen) {
    TestApp();
    EntryDialog dialog;
    ModalScript script;
    script.Expect(ModalKind::Dialog, "Properties", [&](ModalRequest& r) {
        auto& d = *static_cast<Dialog*>(r.dialog);
        d.SetItemText(1015, "300");
        d.ClickButton(IDOK);
        EXPECT_FALSE(d.IsEnded());
        d.ClickButton(IDCANCEL);
        return d.Result();
    });
    script.ExpectMessage("Enter a whole number from 0 to 254.", IDOK);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.node, 1);
}

// A refused text is offered for replacing: its field takes the focus with the text selected, in an
// edit combo as in an edit.
TEST(Dialog, ARefusedTextIsSelectedInItsEditCombo) {
    TestApp();
    class Port : public Dialog {
    public:
        Port() : Dialog(266, "Port", {ControlSpec::EditCombo(1), ControlSpec::DefaultButton(IDOK, "OK")}) {}
        std::string port;

    protected:
        void DoDataExchange(DataExchange& dx) override { dx.Text(1, port, 8); }
    };
    Port dialog;
    ModalScript script;
    script.Expect(ModalKind::Dialog, "Port", [&](ModalRequest& r) {
        auto& d = *static_cast<Dialog*>(r.dialog);
        d.SetItemText(1, "/dev/ttyUSB10");
        d.ClickButton(IDOK);
        auto* combo = qobject_cast<QComboBox*>(d.Item(1));
        EXPECT_EQ(d.focusWidget(), combo);
        EXPECT_EQ(combo->lineEdit()->selectedText(), "/dev/ttyUSB10");
        d.ClickButton(IDCANCEL);
        return d.Result();
    });
    script.ExpectMessage("Enter no more than 8 characters.", IDOK);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST(Dialog, ControlsByIdAndModelessUse) {
    TestApp();
    class CancelBox : public Dialog {
    public:
        CancelBox()
            : Dialog(299, "Working",
                     {ControlSpec::Static(1077, "Busy"), ControlSpec::Progress(1059),
                      ControlSpec::List(1200, {"a"}), ControlSpec::Button(IDCANCEL, "Cancel")}) {}
        bool cancelled = false;

    protected:
        void OnCancel() override { cancelled = true; } // stays open
    } box;
    ASSERT_TRUE(box.Create());
    EXPECT_TRUE(box.isVisible());
    box.SetRange(1059, 0, 10);
    box.SetPos(1059, 4);
    EXPECT_EQ(box.GetPos(1059), 4);
    box.SetItems(1200, {"x", "y"});
    box.AddItem(1200, "z");
    EXPECT_EQ(box.GetItems(1200), (std::vector<std::string>{"x", "y", "z"}));
    box.ShowItem(1077, false);
    EXPECT_FALSE(box.IsItemShown(1077));
    box.EnableItem(IDCANCEL, false);
    EXPECT_FALSE(box.ClickButton(IDCANCEL));
    box.EnableItem(IDCANCEL, true);
    EXPECT_TRUE(box.ClickButton(IDCANCEL));
    EXPECT_TRUE(box.cancelled);
    EXPECT_TRUE(box.isVisible());
    box.DestroyWindow();
    EXPECT_FALSE(box.isVisible());
}

// Acts once a modal is up: a modal reads what is waiting, due timers included, before it shows.
void WhenModal(std::function<void()> act) {
    auto* timer = new QTimer;
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act)] {
        if (!QApplication::activeModalWidget())
            return;
        timer->stop();
        timer->deleteLater();
        act();
    });
    timer->start();
}

TEST(QtModalHook, ShowsRealMessageBoxesAndDialogs) {
    TestApp();
    ModalHook* previous = InstallQtModalHook();
    WhenModal([] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "Reset drive now?");
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(MessageBox("Reset drive now?", "", MB_YESNO | MB_ICONQUESTION), IDNO);

    EntryDialog dialog;
    WhenModal([&] {
        EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
        dialog.SetItemText(1012, "typed");
        dialog.ClickButton(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.name, "typed");
    SetModalHook(previous);
}

// A Yes or No question (save your changes?) is answered by one of its buttons: Escape and the
// window's close button leave it up, since they would answer No and throw the edits away. A box
// with Cancel still takes Escape as Cancel.
TEST(QtModalHook, AYesOrNoQuestionTakesNoEscape) {
    TestApp();
    ModalHook* previous = InstallQtModalHook();
    for (unsigned flags : {unsigned(MB_YESNO), unsigned(MB_YESNOCANCEL)}) {
        bool upAfterEscape = false;
        WhenModal([&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QTest::keyClick(box, Qt::Key_Escape);
            box->close();
            upAfterEscape = box->isVisible();
            if (upAfterEscape)
                box->button(QMessageBox::Yes)->click();
        });
        const int answer = MessageBox("Do you want to save your changes to cam table: Table.cam?", "", flags);
        EXPECT_EQ(upAfterEscape, flags == MB_YESNO) << flags;
        EXPECT_EQ(answer, flags == MB_YESNO ? IDYES : IDCANCEL) << flags;
    }
    SetModalHook(previous);
}

// The box shows the icon its flags ask for, from the program's own set; without an icon flag none.
TEST(QtModalHook, MessageBoxShowsTheIconItsFlagsAskFor) {
    TestApp();
    ModalHook* previous = InstallQtModalHook();
    for (unsigned icon : {unsigned(MB_ICONERROR), unsigned(MB_ICONQUESTION), unsigned(MB_ICONWARNING),
                          unsigned(MB_ICONINFORMATION), 0u}) {
        QImage shown;
        WhenModal([&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), "Drive \"Axis 1\" is not responding.");
            shown = box->iconPixmap().toImage();
            box->button(QMessageBox::Ok)->click();
        });
        EXPECT_EQ(MessageBox("Drive \"Axis 1\" is not responding.", "", MB_OK | icon), IDOK);
        EXPECT_EQ(shown.isNull(), icon == 0) << icon;
    }
    SetModalHook(previous);
}

// Keys typed while the program was busy, which reach their window only after a question has opened
// over it, go to that window once the question is answered: a Return that ends a cell's edit is
// not lost.
TEST(QtModalHook, KeysTypedBeforeAQuestionReachTheirWindowAfterIt) {
    TestApp();
    QWidget window;
    auto* edit = new QLineEdit(&window);
    MarkCellEditor(edit);
    window.show();
    window.activateWindow();
    edit->setFocus();
    QApplication::processEvents();
    ASSERT_NE(window.windowHandle(), nullptr);
    int returns = 0;
    QObject::connect(edit, &QLineEdit::returnPressed, [&] { ++returns; });

    // Typed into the window before the question opens; read while it is up.
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QCoreApplication::postEvent(window.windowHandle(),
                                    new QKeyEvent(type, Qt::Key_7, Qt::NoModifier, "7"));
        QCoreApplication::postEvent(window.windowHandle(),
                                    new QKeyEvent(type, Qt::Key_Return, Qt::NoModifier, "\r"));
    }
    ModalHook* previous = InstallQtModalHook();
    WhenModal([] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::Retry)->click();
    });
    EXPECT_EQ(MessageBox("Communications have been lost with the drive, Retry?", "", MB_RETRYCANCEL),
              IDRETRY);
    SetModalHook(previous);
    EXPECT_EQ(edit->text(), "") << "nothing reaches the window while the question is up";
    EXPECT_TRUE(RunEventsUntil([&] { return returns == 1; }, std::chrono::seconds(2)));
    EXPECT_EQ(edit->text(), "7");
}

// F1 in a modal dialog, typed into whatever control has the focus: what the dialog's Help button
// does where it has one, else context help on the dialog's topic (0 when it has none, so that a
// topic the program has set for what is up takes its place).
TEST(QtModalHook, F1InAModalDialogAsksForTheDialogsOwnHelp) {
    TestApp();
    std::vector<std::pair<unsigned long, unsigned>> asked;
    HelpHandler previousHelp =
        SetHelpHandler([&](unsigned long topic, unsigned command) { asked.emplace_back(topic, command); });
    ModalHook* previous = InstallQtModalHook();
    // Never fatal here: the dialog must still be ended.
    auto pressF1 = [](Dialog& dialog, int focus) {
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.FocusItem(focus);
        QApplication::processEvents();
        QWidget* target = QApplication::focusWidget();
        EXPECT_EQ(target, dialog.Item(focus));
        QTest::keyClick(target ? target : &dialog, Qt::Key_F1);
    };
    for (unsigned long topic : {32903ul, 0ul}) {
        SCOPED_TRACE(topic);
        asked.clear();
        Dialog drivers(280, "Drivers",
                       {ControlSpec::List(1062, {"motion.exe"}), ControlSpec::Edit(1012),
                        ControlSpec::DefaultButton(1065, "Ok")});
        drivers.SetHelpTopic(topic);
        WhenModal([&] {
            pressF1(drivers, 1012);
            pressF1(drivers, 1062);
            drivers.EndDialog(1065);
        });
        EXPECT_EQ(drivers.DoModal(), 1065);
        using Asked = std::pair<unsigned long, unsigned>;
        EXPECT_EQ(asked, (std::vector<Asked>{{topic, HELP_CONTEXT}, {topic, HELP_CONTEXT}}));
    }

    asked.clear();
    EntryDialog entry;
    entry.SetHelpTopic(1059);
    WhenModal([&] {
        pressF1(entry, 1012);
        entry.ClickButton(IDCANCEL);
    });
    EXPECT_EQ(entry.DoModal(), IDCANCEL);
    EXPECT_EQ(entry.helps, 1);
    EXPECT_TRUE(asked.empty());
    SetModalHook(previous);
    SetHelpHandler(previousHelp);
}

// The plain letter of a button's access key answers a question (a Yes/No prompt) as it answers a
// message box, from the check box or a button that has the focus, beside a text field too; typed into
// the field it stays typing, and with Ctrl, or a letter of no button, it presses nothing. Any other
// dialog takes Alt and the letter only: a plain letter on a button or a check box presses nothing.
TEST(QtModalHook, APlainLetterPressesTheButtonOfItsAccessKeyOnlyInAQuestion) {
    TestApp();
    ModalHook* previous = InstallQtModalHook();
    constexpr int kField = 1012, kNoShow = 1083, kStayedUp = 99;
    const struct {
        const char* name;
        bool question;
        bool field; // the dialog has a text field
        int focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int answer; // kStayedUp: no button was pressed
        const char* typed;
    } cases[] = {
        {"N on the check box", true, false, kNoShow, Qt::Key_N, Qt::NoModifier, IDCANCEL, ""},
        {"Y on the check box", true, false, kNoShow, Qt::Key_Y, Qt::NoModifier, IDOK, ""},
        {"Shift+Y on the No button", true, false, IDCANCEL, Qt::Key_Y, Qt::ShiftModifier, IDOK, ""},
        {"Alt+N on the check box", true, false, kNoShow, Qt::Key_N, Qt::AltModifier, IDCANCEL, ""},
        {"Ctrl+N on the check box", true, false, kNoShow, Qt::Key_N, Qt::ControlModifier, kStayedUp, ""},
        {"a letter of no button", true, false, kNoShow, Qt::Key_Q, Qt::NoModifier, kStayedUp, ""},
        {"N on the check box beside a field", true, true, kNoShow, Qt::Key_N, Qt::NoModifier, IDCANCEL, ""},
        {"Y typed into the field", true, true, kField, Qt::Key_Y, Qt::NoModifier, kStayedUp, "y"},
        {"not a question: N on the check box", false, false, kNoShow, Qt::Key_N, Qt::NoModifier, kStayedUp,
         ""},
        {"not a question: Y on the No button", false, false, IDCANCEL, Qt::Key_Y, Qt::NoModifier, kStayedUp,
         ""},
        {"not a question: N on Yes beside a field", false, true, IDOK, Qt::Key_N, Qt::NoModifier, kStayedUp,
         ""},
        {"not a question: Alt+N on the check box", false, false, kNoShow, Qt::Key_N, Qt::AltModifier,
         IDCANCEL, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ControlSpec> controls{ControlSpec::Static(1116, "Copy on-line data to offline first?")};
        if (c.field)
            controls.push_back(ControlSpec::Edit(kField));
        controls.insert(controls.end(),
                        {ControlSpec::Check(kNoShow, "Don't show this message again"),
                         ControlSpec::DefaultButton(IDOK, "&Yes"), ControlSpec::Button(IDCANCEL, "&No")});
        std::unique_ptr<Dialog> dialog =
            c.question ? std::make_unique<Question>(303, "Quorvance", std::move(controls))
                       : std::make_unique<Dialog>(303, "Quorvance", std::move(controls));
        std::string typed;
        WhenModal([&] {
            dialog->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
            dialog->FocusItem(c.focus);
            QApplication::processEvents();
            QWidget* target = QApplication::focusWidget();
            EXPECT_EQ(target, dialog->Item(c.focus));
            QTest::keyClick(target ? target : dialog.get(), c.key, c.modifiers);
            // A mnemonic's click comes after the button's short press animation.
            static_cast<void>(QTest::qWaitFor([&] { return dialog->IsEnded(); }, 300));
            typed = dialog->GetItemText(kField);
            if (!dialog->IsEnded())
                dialog->EndDialog(kStayedUp);
        });
        EXPECT_EQ(dialog->DoModal(), c.answer);
        EXPECT_EQ(typed, c.typed);
    }
    // A message box is a question too.
    for (const auto& [key, answer] : {std::pair{Qt::Key_N, IDNO}, std::pair{Qt::Key_Y, IDYES}}) {
        SCOPED_TRACE(answer == IDNO ? "N in a box" : "Y in a box");
        WhenModal([key = key, other = answer == IDNO ? QMessageBox::Yes : QMessageBox::No] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(QTest::qWaitForWindowActive(box));
            QWidget* target = QApplication::focusWidget();
            QTest::keyClick(target ? target : box, key);
            static_cast<void>(QTest::qWaitFor([box] { return !box->isVisible(); }, 300));
            // Left up, it is answered the other way, so the test sees it.
            if (box->isVisible())
                box->button(other)->click();
        });
        EXPECT_EQ(MessageBox("Reset drive now?", "", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), answer);
    }
    SetModalHook(previous);
}

TEST(Dialog, WideEnoughForItsTitleAndItsLinesUnwrapped) {
    TestApp();
    const std::string line = "Connected to Fenwa Drive: \"Axis 1\" on node 3.";
    Dialog dialog(100, "About Quorvance Drive Set-up and Commissioning",
                  {ControlSpec::Static(1056, line), ControlSpec::DefaultButton(IDOK, "OK")});
    ModalScript script;
    script.Expect(ModalKind::Dialog, "About", PressDialogButton(IDOK, [&](Dialog& d) {
                      d.show(); // lays the controls out
                      QFont bold = d.font();
                      bold.setBold(true);
                      EXPECT_GT(d.width(), QFontMetrics(bold).horizontalAdvance(d.windowTitle()));
                      QWidget* label = d.Item(1056);
                      ASSERT_NE(label, nullptr);
                      EXPECT_GE(label->width(),
                                QFontMetrics(label->font()).horizontalAdvance(QString::fromStdString(line)));
                  }));
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

// Texts without an id too, up to the measure, each on one line: a wizard's page is such lines one
// under the other, under a short title.
TEST(Dialog, LinesWithoutAnIdStayUnwrapped) {
    TestApp();
    Dialog dialog(
        100, "Step",
        {ControlSpec::Static(-1, "If you wish to proceed, click Next and all existing on-line drives will"),
         ControlSpec::Static(-1, "be removed from the workspace, otherwise click Cancel."),
         ControlSpec::DefaultButton(IDOK, "OK")});
    ModalScript script;
    script.Expect(
        ModalKind::Dialog, "Step", PressDialogButton(IDOK, [&](Dialog& d) {
            d.show();
            for (QLabel* text : d.findChildren<QLabel*>())
                EXPECT_LT(text->heightForWidth(text->width()), 2 * text->fontMetrics().lineSpacing())
                    << text->text().toStdString();
        }));
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

// A label's '&' marks its access key and is never shown: the key moves the focus to the control the
// label leads to, even across a label between them; "&&" shows one '&'.
TEST(Dialog, LabelAccessKeysLeadToTheNextControlAndShowNoMarker) {
    TestApp();
    Dialog dialog(100, "Host Command",
                  {ControlSpec::Static(1, "&Command"), ControlSpec::Static(2, ":"), ControlSpec::Edit(3),
                   ControlSpec::Static(4, "&Name"), ControlSpec::Edit(5), ControlSpec::Static(6, "R&&D only"),
                   ControlSpec::Static(7, "&Last words"), ControlSpec::Static(8, "&&")});
    dialog.Create();
    struct Case {
        int label;
        int buddy; // 0: none
        const char* shown;
    } cases[] = {{1, 3, "&Command"}, {2, 3, ":"},          {4, 5, "&Name"},
                 {6, 0, "R&D only"}, {7, 0, "Last words"}, {8, 0, "&"}};
    for (const Case& c : cases) {
        auto* label = qobject_cast<QLabel*>(dialog.Item(c.label));
        ASSERT_NE(label, nullptr) << c.label;
        EXPECT_EQ(label->buddy(), c.buddy ? dialog.Item(c.buddy) : nullptr) << c.label;
        EXPECT_EQ(label->text().toStdString(), c.shown) << c.label;
    }
    dialog.DestroyWindow();
}

// A wizard page sets its label when it is entered, long after the dialog was fitted to its texts:
// the label beside its field still shows each line whole.
TEST(Dialog, ATextSetLaterKeepsItsLinesWhole) {
    TestApp();
    Dialog dialog(100, "Value",
                  {ControlSpec::Static(1, {}), ControlSpec::Edit(2), ControlSpec::Static(3, {}),
                   ControlSpec::DefaultButton(IDOK, "OK")});
    dialog.Create();
    const std::string text =
        "To configure Analog Velocity Operation you\nneed to enter the desired velocity scale:";
    dialog.SetItemText(1, text);
    dialog.adjustSize();
    QApplication::processEvents();
    auto* label = qobject_cast<QLabel*>(dialog.Item(1));
    ASSERT_NE(label, nullptr);
    EXPECT_LT(label->heightForWidth(label->width()), 3 * label->fontMetrics().lineSpacing());
    dialog.DestroyWindow();
}

// A whole entry name typed into a dialog's drop-down list, closed or open, chooses that entry,
// spaces and all, where entries share their first letters.
TEST(Dialog, AWholeNameTypedIntoADropDownListChoosesThatEntry) {
    TestApp();
    const std::vector<std::string> modes{
        "Analog Current Input", "Analog Velocity Input",       "Preset Current",
        "Preset Velocity",      "Follower: Auxiliary Encoder", "Follower: Step/Direction"};
    struct Case {
        int start;
        const char* typed;
        int entry;
    };
    const Case cases[] = {
        {0, "Analog Velocity Input", 1}, {1, "Analog Current Input", 0},     {2, "Preset Velocity", 3},
        {3, "preset current", 2},        {0, "Follower: Step/Direction", 5},
    };
    for (bool open : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(Format("%s, typed \"%s\"", open ? "open" : "closed", c.typed));
            Dialog dialog(100, "Mode",
                          {ControlSpec::Combo(1100, modes), ControlSpec::DefaultButton(IDOK, "OK")});
            ASSERT_TRUE(dialog.Create());
            auto* combo = qobject_cast<QComboBox*>(dialog.Item(1100));
            ASSERT_NE(combo, nullptr);
            dialog.SetSelection(1100, c.start);
            dialog.FocusItem(1100);
            if (open) {
                combo->showPopup();
                ASSERT_TRUE(combo->view()->isVisible());
                QTest::keyClicks(combo->view(), c.typed);
                QTest::keyClick(combo->view(), Qt::Key_Return);
                EXPECT_FALSE(combo->view()->isVisible());
            } else {
                QTest::keyClicks(combo, c.typed);
                EXPECT_FALSE(combo->view()->isVisible());
            }
            EXPECT_EQ(dialog.GetSelection(1100), c.entry);
            dialog.DestroyWindow();
        }
    }
}

TEST(CommonDialogs, FileDialogGoesThroughTheHookWithItsDefaultExtension) {
    TestApp();
    ModalScript script;
    script.Expect(ModalKind::SaveFile, "Export To:", [](ModalRequest& r) {
        EXPECT_EQ(r.filter, "User data eXchange File (*.uxf)|*.uxf|All Files (*.*)|*.*||");
        EXPECT_EQ(r.value, "Axis1");
        r.value = "/tmp/out/Axis1";
        return IDOK;
    });
    FileDialog dialog(false, "uxf", "Axis1", FD_HIDEREADONLY | FD_OVERWRITEPROMPT,
                      "User data eXchange File (*.uxf)|*.uxf|All Files (*.*)|*.*||");
    dialog.SetTitle("Export To:");
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), "/tmp/out/Axis1.uxf");
    EXPECT_EQ(dialog.GetFileName(), "Axis1.uxf");
    EXPECT_EQ(dialog.GetFileTitle(), "Axis1");
    EXPECT_EQ(dialog.GetFileExt(), "uxf");
}

// The toolkit's dialog speaks Unicode: a picked name comes back in code page 1252, and one that the
// code page cannot hold is refused with a message naming it and the dialog asks again.
TEST(QtModalHook, FileDialogReturnsModelNamesAndRefusesOthersByName) {
    TestApp();
    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "M\xC3\xBCller");
    const std::string folder = dir.File("M\xFCller");
    ModalHook* previous = InstallQtModalHook();
    QStringList warnings;
    int step = 0;
    QTimer pilot;
    QObject::connect(&pilot, &QTimer::timeout, [&] {
        // The refusal box first: the file dialog stays open under it, and which of the two the
        // toolkit reports as the active modal window is not reliable.
        QMessageBox* box = nullptr;
        QFileDialog* files = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            if (auto* b = qobject_cast<QMessageBox*>(window))
                box = b;
            else if (auto* f = qobject_cast<QFileDialog*>(window))
                files = f;
        }
        if (box) {
            warnings << box->text();
            box->accept();
        } else if (files) {
            EXPECT_EQ(files->directory().dirName(), QString::fromUtf8("M\xC3\xBCller"));
            const QString name = QString::fromUtf8(step++ == 0 ? "\xE6\x97\xA5\xE6\x9C\xAC.qdb"
                                                               : "Pr\xC3\xBC"
                                                                 "fstand \xE2\x82\xAC.qdb");
            // Typed into the name field as a user does: selectFile alone can lose to the dialog's
            // directory model, which re-selects the earlier name once it has loaded the folder.
            if (auto* edit = files->findChild<QLineEdit*>("fileNameEdit"))
                edit->setText(name);
            else
                files->selectFile(name);
            static_cast<QDialog*>(files)->accept(); // the dialog's own accept checks the name
        }
    });
    pilot.start(20);
    FileDialog dialog(false, "qdb", folder + "/Unsaved", FD_HIDEREADONLY | FD_OVERWRITEPROMPT,
                      "Project (*.qdb)|*.qdb||");
    const int answer = dialog.DoModal();
    pilot.stop();
    SetModalHook(previous);
    ASSERT_EQ(answer, IDOK);
    EXPECT_EQ(dialog.GetPathName(), folder + "/Pr\xFC"
                                             "fstand \x80.qdb");
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC.qdb")))
        << warnings[0].toStdString();
}

TEST(CommonDialogs, FilterTextsBecomeToolkitFilters) {
    std::vector<FileFilter> filters =
        ParseFileFilter("Project (*.qdb)|*.qdb|Scripts|*.txt;*.s|All Files (*.*)|*.*||");
    ASSERT_EQ(filters.size(), 3u);
    EXPECT_EQ(ToToolkitFilter(filters[0]), "Project (*.qdb *.QDB)");
    EXPECT_EQ(ToToolkitFilter(filters[1]), "Scripts (*.txt *.TXT *.s *.S)");
    EXPECT_EQ(ToToolkitFilter(filters[2]), "All Files (*)");
    EXPECT_TRUE(ParseFileFilter("").empty());
    EXPECT_EQ(ParseFileFilter("Odd|").size(), 1u);

    struct Case {
        const char* path;
        const char* ext;
        const char* result;
    };
    for (const Case& c :
         {Case{"/a/b/proj", "qdb", "/a/b/proj.qdb"}, Case{"/a/b/proj.qdb", "qdb", "/a/b/proj.qdb"},
          Case{"/a/b.d/proj", ".qdb", "/a/b.d/proj.qdb"}, Case{"/a/.hidden", "x", "/a/.hidden.x"},
          Case{"name.txt", "qdb", "name.txt"}, Case{"name", "", "name"}})
        EXPECT_EQ(WithDefaultExtension(c.path, c.ext), c.result) << c.path;
}

TEST(CommonDialogs, ColourAndTextPromptsKeepTheirValueOnCancel) {
    TestApp();
    ModalScript script;
    script.Expect(ModalKind::Colour, "", [](ModalRequest& r) {
        r.colour = 0x00FF0000;
        return IDCANCEL;
    });
    script.ExpectText("Name", "new", IDOK);
    uint32_t colour = 0x000000FF;
    EXPECT_FALSE(ChooseColour(colour));
    EXPECT_EQ(colour, 0x000000FFu);
    std::string text = "old";
    EXPECT_TRUE(PromptText("Rename", "Name", text));
    EXPECT_EQ(text, "new");
}

TEST(Dialog, FileEditBrowsesFromItsTextWithItsFilter) {
    TestApp();
    Dialog dialog(258, "Load",
                  {ControlSpec::FileEdit(1002, "Firmware Files (*.hex)|*.hex||", "hex"),
                   ControlSpec::Button(IDCANCEL, "Close")});
    ModalScript script;
    script.Expect(ModalKind::OpenFile, "", [](ModalRequest& r) {
        EXPECT_EQ(r.filter, "Firmware Files (*.hex)|*.hex||");
        EXPECT_EQ(r.value, "old.hex");
        r.value = "/tmp/new";
        return IDOK;
    });
    script.ExpectFile(ModalKind::OpenFile, "/tmp/other.hex", IDCANCEL);
    ASSERT_TRUE(dialog.Create());
    dialog.SetItemText(1002, "old.hex");
    EXPECT_TRUE(dialog.BrowseFile(1002));
    EXPECT_EQ(dialog.GetItemText(1002), "/tmp/new.hex"); // the default extension added
    EXPECT_FALSE(dialog.BrowseFile(1002));               // cancelled: the text stays
    EXPECT_EQ(dialog.GetItemText(1002), "/tmp/new.hex");
    // Disabled, the edit takes its browse button along.
    dialog.EnableItem(1002, false);
    EXPECT_FALSE(dialog.IsItemEnabled(1002));
    EXPECT_FALSE(dialog.BrowseFile(1002));
    dialog.DestroyWindow();
}

} // namespace

} // namespace unit_DialogTest
