// The Zelna host-command terminal against a simulated drive, typed into as a user does.
#include "quorvance/zelna/ZelnaHostCmnd.h"

#include "quorvance/zelna/ZelnaCommands.h"
#include "support/ModalScript.h"
#include "tests/quorvance/shell/FrameFixture.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/ZelnaDriveSim.h"
#include "wirelink/SerialComm.h"
#include "wirelink/ZelnaComm.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace unit_ZelnaHostCommandTest {

namespace {

using D = ZelnaHostCmnd;
using platform::core::IDOK;
using wiresim::CommandAnswer;
using wiresim::CommandRequest;

std::string Sum(const std::string& afterStx) {
    return std::string(1, wiresim::CommandDriveSim::Checksum(afterStx));
}

// A target ahead of the application that takes the terminal's id for a command of its own, as a
// node that uses the id does.
class Claimer : public platform::ui::CommandTarget {
public:
    bool OnCommand(unsigned id) override {
        if (id != ID_ZELNA_HOST_COMMANDS)
            return false;
        ++claimed;
        return true;
    }
    bool HasCommand(unsigned id) const override { return id == ID_ZELNA_HOST_COMMANDS; }
    int claimed = 0;
};

class ZelnaHostCommand : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartFrame(false, false));
        port.Init(sim.Path(), 38400);
        ZelnaComm::Instance()->Init(&port);
    }
    void TearDown() override {
        ZelnaComm::DestroyInstance();
        FrameFixture::TearDown();
    }
    // The main window's action of the key.
    QAction* Key() {
        for (QAction* action : Frame()->actions())
            if (action->shortcut() == QKeySequence(QStringLiteral("Ctrl+Shift+F12")))
                return action;
        return nullptr;
    }
    void Open() {
        QAction* key = Key();
        ASSERT_NE(key, nullptr);
        key->trigger();
        dialog = ZelnaHostCmnd::ShowShared();
        ASSERT_NE(dialog, nullptr);
    }
    QListWidget* History() { return qobject_cast<QListWidget*>(dialog->Item(D::IDC_HISTORY)); }
    void Type(int id, const std::string& text) {
        auto* edit = qobject_cast<QLineEdit*>(dialog->Item(id));
        edit->clear();
        QTest::keyClicks(edit, QString::fromStdString(text));
    }
    void Send(const std::string& node, const std::string& command) {
        Type(D::IDC_NODE, node);
        Type(D::IDC_COMMAND, command);
        ASSERT_TRUE(dialog->ClickButton(D::IDC_SEND)) << node << command;
    }
    void AnswerRaw(const std::string& bytes) {
        sim.SetHandler([bytes](const CommandRequest&) -> std::optional<CommandAnswer> {
            return CommandAnswer::Raw(bytes);
        });
    }

    wiresim::Started<wiresim::ZelnaDriveSim> sim;
    SerialComm port;
    FakeClock fast{20};
    ZelnaHostCmnd* dialog = nullptr;
};

// The key opens the terminal itself, even when a target ahead of the application takes the id.
TEST_F(ZelnaHostCommand, TheKeyOpensTheTerminalWithItsPresetHistory) {
    Claimer claimer;
    Frame()->SetCommandTargets({&claimer, &Shell()});
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(claimer.claimed, 0);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->Title(), "Zelna Host Command");
    ASSERT_EQ(History()->count(), 2);
    EXPECT_EQ(History()->item(0)->text(), "01#SET");
    EXPECT_EQ(History()->item(1)->text(), "01#LIV");
    EXPECT_EQ(dialog->GetItemText(D::IDC_NODE), "01");
    EXPECT_EQ(dialog->GetItemText(D::IDC_COMMAND), "#SET");
    EXPECT_EQ(dialog->GetItemText(D::IDC_COMMAND_CHECKSUM), Sum("01#SET:"));
    // In no menu: the key opens it again.
    EXPECT_EQ(MenuAction(ID_ZELNA_HOST_COMMANDS), nullptr);
    EXPECT_TRUE(dialog->ClickButton(D::IDC_CLOSE));
    Key()->trigger();
    EXPECT_EQ(claimer.claimed, 0);
    EXPECT_TRUE(dialog->isVisible());
    Frame()->SetCommandTargets({&Shell()});
}

// The preview covers the node digits, the command and ':'; editing the node alone leaves it.
TEST_F(ZelnaHostCommand, ThePreviewFollowsTheCommandText) {
    ASSERT_NO_FATAL_FAILURE(Open());
    Type(D::IDC_NODE, "0a");
    EXPECT_EQ(dialog->GetItemText(D::IDC_NODE), "0A");
    EXPECT_EQ(dialog->GetItemText(D::IDC_COMMAND_CHECKSUM), Sum("01#SET:"));
    Type(D::IDC_COMMAND, "#ver");
    EXPECT_EQ(dialog->GetItemText(D::IDC_COMMAND), "#VER");
    EXPECT_EQ(dialog->GetItemText(D::IDC_COMMAND_CHECKSUM), Sum("0A#VER:"));
    ASSERT_TRUE(dialog->ClickButton(D::IDC_SEND));
    const std::string frame = sim.Requests().back().frame;
    EXPECT_EQ(frame.substr(1, frame.size() - 3), "0A#VER:");
    EXPECT_EQ(frame.substr(frame.size() - 2, 1), dialog->GetItemText(D::IDC_COMMAND_CHECKSUM));
    EXPECT_EQ(History()->item(0)->text(), "0A#VER");
}

// A command sent by a click leaves the focus on Send: a plain letter typed next (the next command
// begun before a click into the field) neither sends it again nor closes the terminal; Alt and the
// letter do.
TEST_F(ZelnaHostCommand, APlainLetterOnSendNeitherSendsNorCloses) {
    ASSERT_NO_FATAL_FAILURE(Open());
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    Type(D::IDC_NODE, "04");
    Type(D::IDC_COMMAND, "#VER");
    QWidget* send = dialog->Item(D::IDC_SEND);
    QTest::mouseClick(send, Qt::LeftButton);
    ASSERT_EQ(sim.RequestCount(), 1u);
    ASSERT_EQ(QApplication::focusWidget(), send);
    for (Qt::Key key : {Qt::Key_S, Qt::Key_O}) {
        QTest::keyClick(send, key);
        // Longer than a mnemonic's press animation, after which its click would come.
        QTest::qWait(300);
        EXPECT_EQ(sim.RequestCount(), 1u) << QKeySequence(key).toString().toStdString();
        EXPECT_TRUE(dialog->isVisible()) << QKeySequence(key).toString().toStdString();
    }
    QTest::keyClick(send, Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sim.RequestCount() == 2u; }, 1000));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 1000));
}

TEST_F(ZelnaHostCommand, CommandsThatCannotBeSentSayWhy) {
    ASSERT_NO_FATAL_FAILURE(Open());
    const struct {
        const char* node;
        const char* command;
        const char* message;
        const char* newest; // the history's first line after it
    } cases[] = {
        {"01", "#SE", "Invalid Command!", "01#SET"},
        {"1", "#SET", "Node Address Empty!", "01#SET"},
        {"G1", "#SET", "Invalid Node", "01#SET"},
        {"00", "#SET", "Invalid Node", "00#SET"},
    };
    for (const auto& c : cases) {
        ModalScript script;
        script.ExpectMessage(c.message, IDOK);
        Send(c.node, c.command);
        EXPECT_EQ(History()->item(0)->text().toStdString(), c.newest) << c.message;
    }
    EXPECT_EQ(sim.RequestCount(), 0u);
}

// The reply loses STX, its node characters, the checksum and ETX; a reply shorter than that is
// shown as it came with empty checksum and node fields; a failed exchange adds the link's reason.
TEST_F(ZelnaHostCommand, RepliesShowWithoutTheirFraming) {
    ASSERT_NO_FATAL_FAILURE(Open());
    const struct {
        const char* what;
        std::string bytes;
        std::string response;
        std::string checksum;
        std::string node;
    } cases[] = {
        {"a framed reply",
         "\x02"
         "01OK5\x03",
         "OK", "5", "01"},
        {"framing only",
         "\x02"
         "015\x03",
         "", "5", "01"},
        {"four bytes",
         "\x02"
         "01\x03",
         "\x02"
         "01\x03",
         "", ""},
        {"two bytes", "\x02\x03", "\x02\x03", "", ""},
    };
    for (const auto& c : cases) {
        AnswerRaw(c.bytes);
        Send("01", "#SET");
        EXPECT_EQ(dialog->GetItemText(D::IDC_RESPONSE), c.response) << c.what;
        EXPECT_EQ(dialog->GetItemText(D::IDC_RESPONSE_CHECKSUM), c.checksum) << c.what;
        EXPECT_EQ(dialog->GetItemText(D::IDC_RESPONSE_NODE), c.node) << c.what;
    }
    // Without a link the reason shows; nothing is used that has gone.
    ZelnaComm::DestroyInstance();
    Send("01", "#SET");
    EXPECT_NE(dialog->GetItemText(D::IDC_RESPONSE).find(' '), std::string::npos);
    EXPECT_EQ(dialog->GetItemText(D::IDC_RESPONSE_CHECKSUM), "");
}

} // namespace

} // namespace unit_ZelnaHostCommandTest
