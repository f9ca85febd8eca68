// A Jog Disable or Disable Drive clicked in a Zelna panel while the program waits on the drive
// whose cable was pulled: it outlives the lost-link question and is the next command the drive
// takes after Retry; after Cancel nothing reaches the drive.
#include "ZelnaLineFixture.h"

#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRIdleController.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "platform/ui/Events.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/shell/ZROutputView.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/zelna/ZelnaCommands.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "quorvance/zelna/ZelnaIndexNodeMgr.h"
#include "quorvance/zelna/ZelnaNodeMgr.h"
#include "support/ModalScript.h"
#include "tests/support/family/BusyLine.h"
#include "tests/support/ui/RunEvents.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MixedLineSim.h"
#include "wirelink/SerialComm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace unit_ZelnaStopWhileBusyTest {

namespace {

using namespace std::chrono_literals;

const std::string kQuestion = "Communications have been lost with the drive, Retry?";

// The drive heard the stop and nothing else: once, or twice where the stop written at once while it
// could not hear went again for its own acknowledgement before the kept one.
// The clicked stop, once or twice, ending what the drive heard; before it at most the jog's stop, a
// stop written at once while the drive was lost and written again for its acknowledgement.
::testing::AssertionResult OnlyTheStop(const std::vector<std::string>& heard, const std::string& stop) {
    std::vector<std::string> own(heard);
    if (!own.empty() && own.front() == "JOG0" && stop != "JOG0")
        own.erase(own.begin());
    if (own.empty() || own.size() > 2 || std::count(own.begin(), own.end(), stop) != static_cast<long>(own.size()))
        return ::testing::AssertionFailure() << ::testing::PrintToString(heard);
    return ::testing::AssertionSuccess();
}

class ZelnaStopWhileBusy : public ZelnaLineFixture {
protected:
    // What the drive heard meanwhile, waiting for the events it follows.
    Strings Heard() {
        Strings all;
        RunEventsUntil(
            [&] {
                for (std::string& command : Motion())
                    all.push_back(std::move(command));
                return false;
            },
            100ms);
        return all;
    }
    // The enabled drive's velocity panel open, with its services grid and Jog Forward row.
    // A press or release of the held button, by Space or the pointer at `at`, as the user gives it;
    // nothing once the panel is gone.
    static void GiveHold(const QPointer<ZRServicesGrid>& services, const QPointF& at, bool byKey, bool press) {
        if (!services)
            return;
        if (byKey) {
            QKeyEvent key(press ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
            QCoreApplication::sendEvent(services, &key);
            return;
        }
        QWidget* viewport = services->viewport();
        QMouseEvent mouse(press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, at,
                          viewport->mapToGlobal(at), Qt::LeftButton, press ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &mouse);
    }
    struct JogPanel {
        ZelnaNodeMgr* node = nullptr;
        ZRServicesGrid* services = nullptr;
        ZRCommandRow* jog = nullptr;
    };
    void OpenJogPanel(JogPanel& panel) {
        panel.node = ScanZelna();
        ASSERT_NE(panel.node, nullptr);
        line.Zelna().SetEnabled(kNode, true);
        ASSERT_TRUE(panel.node->OnCommand(ID_ZELNA_VELOCITY_PANEL));
        CSizableChildFrame* frame = panel.node->GetPanelFrame();
        ASSERT_NE(frame, nullptr);
        frame->resize(900, 900);
        panel.services = frame->findChild<ZRServicesGrid*>();
        ASSERT_NE(panel.services, nullptr);
        panel.jog = ServicesRow(*panel.services, "Jog Forward");
        ASSERT_NE(panel.jog, nullptr);
    }
    // The panel in the active main window, its Jog Forward button current and focused.
    void FocusJogForward(JogPanel& panel) {
        ASSERT_NO_FATAL_FAILURE(OpenJogPanel(panel));
        Frame()->show();
        QApplication::setActiveWindow(Frame());
        panel.services->setFocus();
        ASSERT_TRUE(panel.services->SetCurrentCell(panel.jog->GetRow(), 1));
    }

    // The cable pulled, the row clicked while a read of the drive waits, the question answered.
    void ClickWhileLost(ZelnaNodeMgr& node, CSizableChildFrame& frame, const std::string& caption, bool retry,
                        bool releaseOnly = false) {
        ZRServicesGrid* services = frame.findChild<ZRServicesGrid*>();
        ASSERT_NE(services, nullptr);
        frame.resize(900, 900);
        QCoreApplication::processEvents();
        ZRAttribute* limit = node.GetDrive()->GetAttribute("Positive Software Limit");
        ASSERT_NE(limit, nullptr);
        Motion();
        line.Zelna().PullCable();
        ModalScript script;
        script.Expect(platform::core::ModalKind::MessageBox, kQuestion, [&](platform::core::ModalRequest&) {
            platform::ui::ModalScope box;
            // Whatever the drive heard while the cable was out, it took nothing.
            Motion();
            if (retry)
                line.Zelna().PlugCable();
            return retry ? platform::core::IDRETRY : platform::core::IDCANCEL;
        });
        if (!retry)
            script
                .ExpectMessage("Communications have been lost with node " + std::to_string(kNode),
                               platform::core::IDOK)
                .ExpectMessage("Removing drive", platform::core::IDOK);
        {
            OnFirstWait click([&] { PostRowClick(*services, caption, releaseOnly); });
            EXPECT_EQ(limit->Refresh(true), retry);
            EXPECT_TRUE(click.Ran());
        }
        EXPECT_TRUE(platform::ui::HasKeptInput());
        ASSERT_TRUE(RunEventsUntil([] { return !platform::ui::HasKeptInput(); }, 10s));
        if (retry)
            return;
        // The drive leaves.
        line.Zelna().PlugCable();
        for (int tick = 0; tick < 20 && !App().GetOnLine()->GetChildren().empty(); ++tick)
            ZRIdleController::Instance()->DoIdle();
    }
};

} // namespace

TEST_F(ZelnaStopWhileBusy, AStopClickedInAPanelWhileTheDriveIsLostIsTheNextCommandAfterRetry) {
    ZelnaNodeMgr* node = ScanZelna();
    ASSERT_NE(node, nullptr);
    ZelnaIndexNodeMgr* index = IndexNode(*node);
    ASSERT_NE(index, nullptr);

    // The velocity panel, jogging forward on an enabled drive: Jog Disable.
    line.Zelna().SetEnabled(kNode, true);
    ASSERT_TRUE(node->OnCommand(ID_ZELNA_VELOCITY_PANEL));
    ASSERT_NE(node->GetPanelFrame(), nullptr);
    node->DoCommand2(ID_ZELNA_CONTINUOUS_JOG_FORWARD, 0);
    ASSERT_EQ(Motion(), Strings{"JOG+"});
    ASSERT_NO_FATAL_FAILURE(ClickWhileLost(*node, *node->GetPanelFrame(), "Jog Disable", true));
    EXPECT_TRUE(OnlyTheStop(Motion(), "SVROF"));
    EXPECT_FALSE(line.Zelna().Enabled(kNode));
    CloseAll();

    // The Indexing Control Panel, an index started: Disable Drive.
    index->DoCommand(ID_INDEXING_PANEL);
    ASSERT_NE(index->GetPanelFrame(), nullptr);
    index->DoCommand(ID_PANEL_ENABLE_DRIVE);
    ASSERT_TRUE(line.Zelna().Enabled(kNode));
    index->DoCommand(ID_START_INDEX);
    ASSERT_NO_FATAL_FAILURE(ClickWhileLost(*node, *index->GetPanelFrame(), "Disable Drive", true));
    EXPECT_TRUE(OnlyTheStop(Motion(), "SVROF"));
    EXPECT_FALSE(line.Zelna().Enabled(kNode));
    CloseAll();
    Motion();

    // A held Jog Forward let go of while the drive is lost: the release outlives the question too.
    ASSERT_TRUE(node->OnCommand(ID_ZELNA_VELOCITY_PANEL));
    ASSERT_NE(node->GetPanelFrame(), nullptr);
    line.Zelna().SetEnabled(kNode, true);
    Motion();
    node->DoCommand2(ID_FENWA_JOG_FORWARD, 0);
    ASSERT_EQ(Motion(), Strings{"JOG+"});
    ASSERT_NO_FATAL_FAILURE(ClickWhileLost(*node, *node->GetPanelFrame(), "Jog Forward", true, true));
    EXPECT_TRUE(OnlyTheStop(Motion(), "JOG0"));
    CloseAll();
    Motion();

    // Cancel: the drive leaves, and nothing reaches it, not even once the cable is back.
    ASSERT_TRUE(node->OnCommand(ID_ZELNA_VELOCITY_PANEL));
    line.Zelna().SetEnabled(kNode, true);
    ASSERT_NO_FATAL_FAILURE(ClickWhileLost(*node, *node->GetPanelFrame(), "Jog Disable", false));
    EXPECT_TRUE(App().GetOnLine()->GetChildren().empty());
    EXPECT_EQ(Motion(), Strings{});
}

// Space held on Jog Forward jogs until the key is let go of; its repeats neither stop nor start the
// jog. Held while the drive goes silent, the question lets go of it: after Retry the drive holds,
// and the key's repeats and release then send nothing more.
TEST_F(ZelnaStopWhileBusy, SpaceHeldOnJogForwardJogsUntilTheKeyOrAQuestionLetsGo) {
    JogPanel panel;
    ASSERT_NO_FATAL_FAILURE(OpenJogPanel(panel));
    ZelnaNodeMgr* node = panel.node;
    ZRServicesGrid* services = panel.services;
    ZRCommandRow* jog = panel.jog;
    QCoreApplication::processEvents();
    services->setFocus();
    ASSERT_TRUE(services->SetCurrentCell(jog->GetRow(), 1));
    Motion();
    auto key = [&](QEvent::Type type, bool repeat) {
        QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, " ", repeat);
        QCoreApplication::sendEvent(services, &event);
    };
    auto repeat = [&] {
        for (int i = 0; i < 3; ++i) {
            key(QEvent::KeyRelease, true);
            key(QEvent::KeyPress, true);
        }
    };
    key(QEvent::KeyPress, false);
    EXPECT_EQ(Motion(), Strings{"JOG+"});
    repeat();
    EXPECT_TRUE(Motion().empty());
    key(QEvent::KeyRelease, false);
    EXPECT_EQ(Motion(), Strings{"JOG0"});

    key(QEvent::KeyPress, false);
    ASSERT_EQ(Motion(), Strings{"JOG+"});
    ZRAttribute* limit = node->GetDrive()->GetAttribute("Positive Software Limit");
    ASSERT_NE(limit, nullptr);
    line.Zelna().PullCable();
    ModalScript script;
    script.Expect(platform::core::ModalKind::MessageBox, kQuestion, [&](platform::core::ModalRequest&) {
        platform::ui::ModalScope box;
        Motion();
        line.Zelna().PlugCable();
        return platform::core::IDRETRY;
    });
    EXPECT_TRUE(limit->Refresh(true));
    ASSERT_TRUE(RunEventsUntil([] { return !platform::ui::HasKeptInput(); }, 10s));
    EXPECT_TRUE(OnlyTheStop(Motion(), "JOG0"));
    repeat();
    key(QEvent::KeyRelease, false);
    RunEventsUntil([] { return false; }, 50ms);
    EXPECT_TRUE(Motion().empty());
    CloseAll();
}

// Space held on Jog Forward while the user turns to the workspace tree, or to another program's
// window: the drive holds as the focus leaves the panel, once; the key's repeats and its release
// on the tree send nothing more, the button looks released, and the next Space jogs again.
TEST_F(ZelnaStopWhileBusy, SpaceHeldOnJogForwardHoldsOnceWhenTheUserTurnsElsewhere) {
    JogPanel panel;
    ASSERT_NO_FATAL_FAILURE(OpenJogPanel(panel));
    ZRServicesGrid* services = panel.services;
    ZRCommandRow* jog = panel.jog;
    QWidget* tree = App().GetWorkspaceView();
    ASSERT_NE(tree, nullptr);
    QWidget otherProgram;
    otherProgram.show();
    Frame()->show();
    const QRect cell = services->CellRect(jog->GetRow(), 1);
    const auto space = [&](QObject* to, QEvent::Type type, bool repeat = false) {
        QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, " ", repeat);
        QCoreApplication::sendEvent(to, &event);
    };
    const auto turnTo = [&](QWidget* panel) {
        QApplication::setActiveWindow(Frame());
        panel->setFocus();
    };
    turnTo(services);
    ASSERT_TRUE(services->SetCurrentCell(jog->GetRow(), 1));
    Heard();
    const QImage up = services->viewport()->grab(cell).toImage();
    const std::function<void()> turns[] = {[&] { turnTo(tree); },
                                           [&] { QApplication::setActiveWindow(&otherProgram); }};
    for (const auto& turn : turns) {
        space(services, QEvent::KeyPress);
        ASSERT_EQ(Heard(), Strings{"JOG+"});
        ASSERT_NE(services->viewport()->grab(cell).toImage(), up);
        turn();
        EXPECT_EQ(Heard(), Strings{"JOG0"});
        for (int i = 0; i < 3; ++i) {
            space(tree, QEvent::KeyRelease, true);
            space(tree, QEvent::KeyPress, true);
        }
        space(tree, QEvent::KeyRelease);
        EXPECT_TRUE(Heard().empty());
        turnTo(services);
        EXPECT_EQ(services->viewport()->grab(cell).toImage(), up) << "the button looks released";
        space(services, QEvent::KeyPress);
        EXPECT_EQ(Heard(), Strings{"JOG+"});
        space(services, QEvent::KeyRelease);
        EXPECT_EQ(Heard(), Strings{"JOG0"});
    }
    CloseAll();
}

// A jog starts only from a press made while no jog is held. Space pressed while the pointer holds
// Jog Forward starts nothing, nor do its repeats (which the system does not always mark) once the
// pointer is let go of; Space held and Tab to the next row holds the drive at once. Each time the
// drive hears "+" once and "0" once, then nothing until Space is pressed again.
TEST_F(ZelnaStopWhileBusy, AJogStartsOnlyFromAFreshPress) {
    JogPanel panel;
    ASSERT_NO_FATAL_FAILURE(FocusJogForward(panel));
    ZRServicesGrid* services = panel.services;
    const int row = panel.jog->GetRow();
    QWidget* viewport = services->viewport();
    const QPointF at = services->CellRect(row, 1).center();
    const auto mouse = [&](QEvent::Type type) {
        QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    };
    unsigned long stamp = 1000;
    const auto key = [&](int code, QEvent::Type type, bool repeat = false, bool sameStamp = false) {
        QKeyEvent event(type, code, Qt::NoModifier, code == Qt::Key_Space ? " " : "", repeat);
        event.setTimestamp(sameStamp ? stamp : stamp += 100);
        QCoreApplication::sendEvent(services, &event);
    };
    // Repeats as the system sends them: a release and a press with one time stamp, marked or not.
    const auto repeats = [&] {
        for (bool marked : {false, true, false}) {
            key(Qt::Key_Space, QEvent::KeyRelease, marked);
            key(Qt::Key_Space, QEvent::KeyPress, marked, true);
        }
    };
    Heard();

    mouse(QEvent::MouseButtonPress);
    EXPECT_EQ(Heard(), Strings{"JOG+"});
    key(Qt::Key_Space, QEvent::KeyPress);
    repeats();
    mouse(QEvent::MouseButtonRelease);
    EXPECT_EQ(Heard(), Strings{"JOG0"});
    repeats();
    key(Qt::Key_Space, QEvent::KeyRelease);
    EXPECT_TRUE(Heard().empty()) << "Space pressed during the pointer's hold";

    // Space held, then Tab: the current row leaves Jog Forward.
    key(Qt::Key_Space, QEvent::KeyPress);
    EXPECT_EQ(Heard(), Strings{"JOG+"});
    key(Qt::Key_Tab, QEvent::KeyPress);
    EXPECT_EQ(Heard(), Strings{"JOG0"});
    int current = 0, col = 0;
    ASSERT_TRUE(services->GetCurrentCell(current, col));
    EXPECT_NE(current, row);
    key(Qt::Key_Tab, QEvent::KeyRelease);
    repeats();
    key(Qt::Key_Space, QEvent::KeyRelease);
    EXPECT_TRUE(Heard().empty()) << "Space held through Tab";

    // The pointer pressed while Space holds starts nothing either.
    ASSERT_TRUE(services->SetCurrentCell(row, 1));
    key(Qt::Key_Space, QEvent::KeyPress);
    EXPECT_EQ(Heard(), Strings{"JOG+"});
    mouse(QEvent::MouseButtonPress);
    key(Qt::Key_Space, QEvent::KeyRelease);
    EXPECT_EQ(Heard(), Strings{"JOG0"});
    mouse(QEvent::MouseButtonRelease);
    EXPECT_TRUE(Heard().empty()) << "the pointer pressed during Space's hold";
    mouse(QEvent::MouseButtonPress);
    EXPECT_EQ(Heard(), Strings{"JOG+"});
    mouse(QEvent::MouseButtonRelease);
    EXPECT_EQ(Heard(), Strings{"JOG0"});
    CloseAll();
}

// Taps of Jog Forward, by Space and by the pointer, on a line slowed byte by byte, given as the
// system gives them: the press while a read of the drive waits or on a free line, the release the
// tap's length later, whatever the program does then. Each tap starts on a line gone quiet after
// the one before. After each tap the drive holds: it heard nothing, or a jog and then its stop; a
// tap released while its read was still on the line never pressed the button, and it heard nothing.
TEST_F(ZelnaStopWhileBusy, ATapOfJogForwardOnASlowLineLeavesTheDriveHolding) {
    JogPanel panel;
    ASSERT_NO_FATAL_FAILURE(FocusJogForward(panel));
    ZRServicesGrid* services = panel.services;
    const int row = panel.jog->GetRow();
    ZRAttribute* limit = panel.node->GetDrive()->GetAttribute("Positive Software Limit");
    ASSERT_NE(limit, nullptr);
    QWindow* native = services->window()->windowHandle();
    ASSERT_NE(native, nullptr);
    QWidget* viewport = services->viewport();
    const QPointF at = services->CellRect(row, 1).center();
    const QPointF global = viewport->mapToGlobal(at);
    // Line time as it passes: the slow bytes are a slow drive, not a silent one.
    FakeClock real{1};
    line.SetByteDelay(4ms);
    const auto stamp = [] {
        return static_cast<quint64>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
    };
    const auto give = [&](bool byKey, bool press) {
        if (byKey) {
            auto* key = new QKeyEvent(press ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Space,
                                      Qt::NoModifier, " ");
            key->setTimestamp(stamp());
            QCoreApplication::postEvent(native, key);
        } else {
            auto* mouse =
                new QMouseEvent(press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, at, global,
                                Qt::LeftButton, press ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            mouse->setTimestamp(stamp());
            QCoreApplication::postEvent(viewport, mouse);
        }
    };
    Heard();
    for (bool byKey : {true, false})
        for (bool duringRead : {true, false})
            for (int ms : {10, 30, 60, 100, 200}) {
                SCOPED_TRACE(std::string(byKey ? "Space" : "the pointer") +
                             (duringRead ? ", during a read" : "") + ", " + std::to_string(ms) + " ms");
                std::atomic<bool> over{false};
                // The release is given while the read is still on the line: the press never reached
                // the button, and the drive hears nothing.
                std::atomic<bool> releasedInRead{false};
                std::atomic<bool> reading{duringRead};
                std::thread tap;
                const auto start = [&] {
                    give(byKey, true);
                    tap = std::thread([&, ms] {
                        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                        give(byKey, false);
                        releasedInRead = reading.load();
                        over = true;
                    });
                };
                if (duringRead) {
                    OnFirstWait first(start);
                    EXPECT_TRUE(limit->Refresh(true));
                    reading = false;
                } else {
                    start();
                }
                RunEventsUntil([&] { return over.load(); }, 5s);
                tap.join();
                // What the drive hears until the line has been quiet a while.
                Strings heard;
                for (int quiet = 0; quiet < 3;) {
                    const Strings more = Heard();
                    quiet = more.empty() && !platform::ui::HasKeptInput() ? quiet + 1 : 0;
                    heard.insert(heard.end(), more.begin(), more.end());
                }
                if (releasedInRead)
                    EXPECT_TRUE(heard.empty()) << ::testing::PrintToString(heard);
                else // a release that ended the hold during the press's own read leaves only the stop;
                     // one kept during the start's exchange is written at once, then pressed (and a
                     // stop that crossed another frame is asked again)
                    EXPECT_TRUE(heard.empty() ||
                                (std::count(heard.begin(), heard.end(), "JOG+") <= 1 &&
                                 std::all_of(heard.begin() + (heard.front() == "JOG+" ? 1 : 0), heard.end(),
                                             [](const std::string& c) { return c == "JOG0"; }) &&
                                 heard.back() == "JOG0"))
                        << ::testing::PrintToString(heard);
                EXPECT_NE(line.Zelna().Jog(kNode), "+");
            }
    line.SetByteDelay(0ms);
    CloseAll();
}

// How a held jog meets the lost drive: the start's answer lost (the cable pulled as it goes out),
// the start taken but answered too late, or the read of the enable state before it unanswered (the
// cable out before the press).
enum class Loss { StartDropped, StartLate, StatusRead };
struct HeldJogLoss {
    const char* name;
    Loss loss;
    bool retry;
};

class ZelnaHeldJogLost : public ZelnaStopWhileBusy, public ::testing::WithParamInterface<HeldJogLoss> {
protected:
    std::string OutputText() {
        std::string text = dynamic_cast<ZROutputView&>(*App().GetOutputView()).GetText();
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }
};

// The pointer holds Jog Forward and the link is lost on the way; the question lets go of the hold.
// A start that got no answer is followed by its stop before the question, so a drive that took it
// holds while the question waits. No start goes out after the question: after Retry the drive
// hears the kept stop alone. After Cancel the stop written before the question is settled before
// the drive is given up: one the drive did not hear goes again now that it hears, and the Output
// window says what the drive took of it.
TEST_P(ZelnaHeldJogLost, NoJogGoesOutAfterTheQuestionNorRunsWhileItWaits) {
    const HeldJogLoss loss = GetParam();
    JogPanel panel;
    ASSERT_NO_FATAL_FAILURE(FocusJogForward(panel));
    // After Cancel the panel goes with the drive.
    const QPointer<QWidget> viewport = panel.services->viewport();
    const QPointF at = panel.services->CellRect(panel.jog->GetRow(), 1).center();
    const auto mouse = [&](QEvent::Type type) {
        if (!viewport)
            return;
        QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    };
    const std::string drive = panel.node->GetModel()->GetName().GetValue();
    dynamic_cast<ZROutputView&>(*App().GetOutputView()).Clear();
    Heard();

    // The first JOG+ meets the fault.
    auto armed = std::make_shared<std::atomic<bool>>(loss.loss == Loss::StatusRead);
    line.Zelna().SetHandler(
        [this, armed, loss](const wiresim::CommandRequest& request) -> std::optional<wiresim::CommandAnswer> {
            if (request.node != kNode || request.command != "JOG+" || armed->exchange(true))
                return std::nullopt;
            if (loss.loss == Loss::StartLate) {
                line.SetHostile(wiresim::PtySimulator::Hostile::Late, -1, 1, 300ms);
                return std::nullopt;
            }
            line.Zelna().PullCable();
            return wiresim::CommandAnswer::Silent();
        });
    if (loss.loss == Loss::StatusRead)
        line.Zelna().PullCable();
    Strings atQuestion;
    std::string jogAtQuestion;
    ModalScript script;
    script.Expect(platform::core::ModalKind::MessageBox, kQuestion, [&](platform::core::ModalRequest&) {
        platform::ui::ModalScope box;
        atQuestion = Motion();
        line.Calm();
        jogAtQuestion = line.Zelna().Jog(kNode);
        line.Zelna().PlugCable();
        return loss.retry ? platform::core::IDRETRY : platform::core::IDCANCEL;
    });
    if (!loss.retry)
        script
            .ExpectMessage("Communications have been lost with node " + std::to_string(kNode),
                           platform::core::IDOK)
            .ExpectMessage("Removing drive", platform::core::IDOK);
    mouse(QEvent::MouseButtonPress);
    EXPECT_EQ(script.Remaining(), loss.retry ? 0u : 1u);
    ASSERT_TRUE(RunEventsUntil([] { return !platform::ui::HasKeptInput(); }, 10s));
    mouse(QEvent::MouseButtonRelease);
    const Strings after = Heard();

    if (loss.loss == Loss::StatusRead) {
        EXPECT_TRUE(atQuestion.empty()) << ::testing::PrintToString(atQuestion);
    } else {
        ASSERT_FALSE(atQuestion.empty());
        EXPECT_EQ(atQuestion.front(), "JOG+");
        EXPECT_EQ(atQuestion.back(), "JOG0") << "the stop is written before the question";
    }
    EXPECT_NE(jogAtQuestion, "+") << "the drive runs on while the question waits";
    if (loss.retry) {
        EXPECT_TRUE(OnlyTheStop(after, "JOG0"));
        EXPECT_EQ(OutputText(), "");
    } else {
        // The stop whose tries went unanswered before the question is written again, and taken.
        EXPECT_EQ(after, loss.loss == Loss::StatusRead ? Strings{} : Strings{"JOG0"})
            << ::testing::PrintToString(after);
        EXPECT_EQ(OutputText(), drive + ": Stop of Jog Forward " +
                                    (loss.loss == Loss::StatusRead ? "was not sent, the drive was lost."
                                                                   : "was taken by the drive before it was lost."));
        // The drive leaves.
        for (int tick = 0; tick < 20 && !App().GetOnLine()->GetChildren().empty(); ++tick)
            ZRIdleController::Instance()->DoIdle();
        EXPECT_TRUE(App().GetOnLine()->GetChildren().empty());
    }
    line.Zelna().SetHandler(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Losses, ZelnaHeldJogLost,
                         ::testing::Values(HeldJogLoss{"StartDroppedRetry", Loss::StartDropped, true},
                                           HeldJogLoss{"StartDroppedCancel", Loss::StartDropped, false},
                                           HeldJogLoss{"StartLateRetry", Loss::StartLate, true},
                                           HeldJogLoss{"StartLateCancel", Loss::StartLate, false},
                                           HeldJogLoss{"StatusReadRetry", Loss::StatusRead, true},
                                           HeldJogLoss{"StatusReadCancel", Loss::StatusRead, false}),
                         [](const ::testing::TestParamInfo<HeldJogLoss>& info) {
                             return std::string(info.param.name);
                         });

// What opens a box while Jog Forward is held and the drive jogs: work posted for the free line (a
// question the line asks, such as another drive's lost link), a timer whose work reads the drive and
// then tells of the line on its own, or a read of the held drive whose answers are lost while the
// drive hears.
enum class BoxFrom { PostedWork, Timer, FailedRead };
struct BoxOverHold {
    const char* name;
    BoxFrom from;
    bool retry;
    bool byKey;
};

class ZelnaBoxOverHold : public ZelnaStopWhileBusy, public ::testing::WithParamInterface<BoxOverHold> {};

// Whatever the box is about, the drive is told to hold before it shows, and holds while it is up.
// After Retry or Cancel no start follows, and the let-go given after the box starts nothing.
TEST_P(ZelnaBoxOverHold, TheDriveHoldsBeforeTheBoxShows) {
    const BoxOverHold c = GetParam();
    JogPanel panel;
    ASSERT_NO_FATAL_FAILURE(FocusJogForward(panel));
    // After Cancel of the drive's own question the panel goes with the drive.
    const QPointer<ZRServicesGrid> services = panel.services;
    const QPointF at = services->CellRect(panel.jog->GetRow(), 1).center();
    const auto give = [&](bool press) { GiveHold(services, at, c.byKey, press); };
    ZRAttribute* limit = panel.node->GetDrive()->GetAttribute("Positive Software Limit");
    ASSERT_NE(limit, nullptr);
    Heard();
    give(true);
    ASSERT_EQ(Heard(), Strings{"JOG+"});
    ASSERT_EQ(line.Zelna().Jog(kNode), "+");

    const std::string text = c.from == BoxFrom::FailedRead ? kQuestion : "A box over the hold";
    bool answered = false;
    std::string jogUnderBox;
    ModalScript script;
    script.Expect(platform::core::ModalKind::MessageBox, text, [&](platform::core::ModalRequest& request) {
        platform::ui::ModalScope box(false, request.unasked);
        // Only the simulator's own thread stands between the write and the drive.
        for (int waited = 0; waited < 100 && line.Zelna().Jog(kNode) != "0"; ++waited)
            std::this_thread::sleep_for(10ms);
        jogUnderBox = line.Zelna().Jog(kNode);
        line.Calm();
        answered = true;
        if (!c.retry)
            box.Cancelled();
        return c.retry ? platform::core::IDRETRY : platform::core::IDCANCEL;
    });
    if (c.from == BoxFrom::FailedRead && !c.retry)
        script
            .ExpectMessage("Communications have been lost with node " + std::to_string(kNode),
                           platform::core::IDOK)
            .ExpectMessage("Removing drive", platform::core::IDOK);
    switch (c.from) {
    case BoxFrom::PostedWork:
        platform::ui::PostLater(services, [] {
            platform::core::UnaskedMessageBox("A box over the hold", platform::core::MB_RETRYCANCEL);
        });
        break;
    case BoxFrom::Timer:
        QTimer::singleShot(1, services, [limit] {
            limit->Refresh(true);
            platform::core::UnaskedMessageBox("A box over the hold", platform::core::MB_RETRYCANCEL);
        });
        break;
    case BoxFrom::FailedRead:
        line.SetHostile(wiresim::PtySimulator::Hostile::Silent);
        EXPECT_EQ(limit->Refresh(true), c.retry);
        break;
    }
    ASSERT_TRUE(RunEventsUntil([&] { return answered && !platform::ui::HasKeptInput(); }, 10s));
    give(false);
    const Strings after = Heard();

    EXPECT_EQ(jogUnderBox, "0") << "told to hold before the box shows";
    EXPECT_EQ(std::count(after.begin(), after.end(), "JOG+"), 0) << ::testing::PrintToString(after);
    EXPECT_EQ(line.Zelna().Jog(kNode), "0");
    if (c.from == BoxFrom::FailedRead && !c.retry) {
        // The drive leaves, and its panel with it.
        for (int tick = 0; tick < 20 && !App().GetOnLine()->GetChildren().empty(); ++tick)
            ZRIdleController::Instance()->DoIdle();
        EXPECT_TRUE(App().GetOnLine()->GetChildren().empty());
        return;
    }
    CloseAll();
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, ZelnaBoxOverHold,
    ::testing::Values(BoxOverHold{"PostedWorkRetry", BoxFrom::PostedWork, true, true},
                      BoxOverHold{"PostedWorkCancel", BoxFrom::PostedWork, false, false},
                      BoxOverHold{"TimerRetry", BoxFrom::Timer, true, false},
                      BoxOverHold{"TimerCancel", BoxFrom::Timer, false, true},
                      BoxOverHold{"FailedReadRetry", BoxFrom::FailedRead, true, true},
                      BoxOverHold{"FailedReadCancel", BoxFrom::FailedRead, false, false}),
    [](const ::testing::TestParamInfo<BoxOverHold>& info) { return std::string(info.param.name); });

// On a calm line the hold's stop, the box's stop of the drive that may be moving and the let-go are
// one stop: the drive hears it once before the box, and at most once more for the let-go, by Space
// or by the pointer, under a box the line opens as under one the program asks.
struct BoxOverHoldOnce {
    const char* name;
    bool byKey;
    bool unasked;
};

class ZelnaBoxOverHoldOnce : public ZelnaStopWhileBusy, public ::testing::WithParamInterface<BoxOverHoldOnce> {};

TEST_P(ZelnaBoxOverHoldOnce, TheDriveHearsTheStopOnceBeforeTheBoxAndTheLetGoAddsAtMostOne) {
    const BoxOverHoldOnce c = GetParam();
    JogPanel panel;
    ASSERT_NO_FATAL_FAILURE(FocusJogForward(panel));
    const QPointer<ZRServicesGrid> services = panel.services;
    const QPointF at = services->CellRect(panel.jog->GetRow(), 1).center();
    const auto give = [&](bool press) { GiveHold(services, at, c.byKey, press); };
    Heard();
    give(true);
    ASSERT_EQ(Heard(), Strings{"JOG+"});

    Strings underBox;
    bool answered = false;
    ModalScript script;
    script.Expect(platform::core::ModalKind::MessageBox, "A box over the hold",
                  [&](platform::core::ModalRequest& request) {
                      platform::ui::ModalScope box(false, request.unasked);
                      underBox = Heard();
                      answered = true;
                      return platform::core::IDOK;
                  });
    platform::ui::PostLater(services, [unasked = c.unasked] {
        if (unasked)
            platform::core::UnaskedMessageBox("A box over the hold");
        else
            platform::core::MessageBox("A box over the hold");
    });
    ASSERT_TRUE(RunEventsUntil([&] { return answered && !platform::ui::HasKeptInput(); }, 10s));
    give(false);
    const Strings after = Heard();

    ASSERT_FALSE(underBox.empty());
    EXPECT_EQ(underBox.front(), "JOG0") << "told to hold before the box shows";
    Strings all = underBox;
    all.insert(all.end(), after.begin(), after.end());
    EXPECT_EQ(std::count(all.begin(), all.end(), "JOG+"), 0) << ::testing::PrintToString(all);
    EXPECT_LE(std::count(all.begin(), all.end(), "JOG0"), 2) << ::testing::PrintToString(all);
    EXPECT_EQ(line.Zelna().Jog(kNode), "0");
    CloseAll();
}

INSTANTIATE_TEST_SUITE_P(LetGo, ZelnaBoxOverHoldOnce,
                         ::testing::Values(BoxOverHoldOnce{"SpaceUnderAskedBox", true, false},
                                           BoxOverHoldOnce{"PointerUnderAskedBox", false, false},
                                           BoxOverHoldOnce{"SpaceUnderTheLinesBox", true, true},
                                           BoxOverHoldOnce{"PointerUnderTheLinesBox", false, true}),
                         [](const ::testing::TestParamInfo<BoxOverHoldOnce>& info) {
                             return std::string(info.param.name);
                         });

// A box that the press's own read of the drive opens, about anything, ends the hold it began: the
// start does not follow the box.
TEST_F(ZelnaStopWhileBusy, ABoxFromThePresssOwnReadEndsItsHoldBeforeTheStart) {
    JogPanel panel;
    ASSERT_NO_FATAL_FAILURE(FocusJogForward(panel));
    Heard();
    // The drive refuses the read of its status, as "invalid command".
    line.Zelna().MisbehaveStatus(wiresim::symbol::US, 1);
    bool asked = false;
    ModalScript script;
    script.Expect(platform::core::ModalKind::MessageBox, "", [&](platform::core::ModalRequest&) {
        platform::ui::ModalScope box;
        asked = true;
        return platform::core::IDYES;
    });
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QCoreApplication::sendEvent(panel.services, &press);
    EXPECT_TRUE(asked);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
    QCoreApplication::sendEvent(panel.services, &release);
    const Strings after = Heard();
    EXPECT_EQ(std::count(after.begin(), after.end(), "JOG+"), 0) << ::testing::PrintToString(after);
    EXPECT_NE(line.Zelna().Jog(kNode), "+");
    CloseAll();
}

// A held Jog Forward let go of, by the pointer or Space, while a read of the drive waits: on a slow
// drive the stop is on the line before the read ends, not behind it; on a drive whose
// answers are lost it is there before the question shows, and after Cancel the drive, given up,
// holds. The kept let-go still goes once the line is free, and no start follows.
struct LetGoInRead {
    const char* name;
    bool byKey;
    bool lost;
};

class ZelnaLetGoInRead : public ZelnaStopWhileBusy, public ::testing::WithParamInterface<LetGoInRead> {};

TEST_P(ZelnaLetGoInRead, TheStopGoesBetweenTheReadsFrames) {
    const LetGoInRead c = GetParam();
    JogPanel panel;
    ASSERT_NO_FATAL_FAILURE(FocusJogForward(panel));
    const QPointer<ZRServicesGrid> services = panel.services;
    QWindow* native = services->window()->windowHandle();
    ASSERT_NE(native, nullptr);
    const QPointF at = services->CellRect(panel.jog->GetRow(), 1).center();
    ZRAttribute* limit = panel.node->GetDrive()->GetAttribute("Positive Software Limit");
    ASSERT_NE(limit, nullptr);
    Heard();
    if (c.byKey) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
        press.setTimestamp(1000);
        QCoreApplication::sendEvent(services, &press);
    } else {
        QWidget* viewport = services->viewport();
        QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &press);
    }
    ASSERT_EQ(Heard(), Strings{"JOG+"});
    // As the system gives it, to the window: the hold takes it from the pump of the read's wait.
    const auto release = [&] {
        if (c.byKey) {
            auto* key = new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
            key->setTimestamp(2000);
            QCoreApplication::postEvent(native, key);
            return;
        }
        QWidget* viewport = services->viewport();
        QCoreApplication::postEvent(viewport, new QMouseEvent(QEvent::MouseButtonRelease, at,
                                                              viewport->mapToGlobal(at), Qt::LeftButton,
                                                              Qt::NoButton, Qt::NoModifier));
    };
    // What the drive took while nothing is handed over: no events run.
    const auto takenMeanwhile = [&] {
        Strings taken;
        for (int waited = 0; waited < 50 && taken.empty(); ++waited) {
            std::this_thread::sleep_for(10ms);
            taken = Motion();
        }
        return taken;
    };

    Strings beforeBox;
    std::string jogUnderBox;
    std::optional<FakeClock> real;
    ModalScript script;
    if (c.lost) {
        script.Expect(platform::core::ModalKind::MessageBox, kQuestion, [&](platform::core::ModalRequest& r) {
            platform::ui::ModalScope box(false, r.unasked);
            beforeBox = takenMeanwhile();
            jogUnderBox = line.Zelna().Jog(kNode);
            line.Calm();
            box.Cancelled();
            return platform::core::IDCANCEL;
        });
        script
            .ExpectMessage("Communications have been lost with node " + std::to_string(kNode),
                           platform::core::IDOK)
            .ExpectMessage("Removing drive", platform::core::IDOK);
        line.SetHostile(wiresim::PtySimulator::Hostile::Silent);
        OnFirstWait letGo(release);
        EXPECT_FALSE(limit->Refresh(true));
        // Unacknowledged, it goes again with a found drive's tries as soon as each turn passes, and
        // the box writes the stop of the drive that may be moving, with its tries, before it shows.
        EXPECT_FALSE(beforeBox.empty()) << "written before the question shows";
        EXPECT_LE(beforeBox.size(), static_cast<size_t>(2 * SerialComm::kAtOnceTries));
        EXPECT_EQ(std::count(beforeBox.begin(), beforeBox.end(), "JOG0"), static_cast<long>(beforeBox.size()));
        EXPECT_EQ(jogUnderBox, "0");
    } else {
        // Line time as it passes: the drive answers 300 ms after each request, past the time it may
        // stay silent, and the Space's release waits its moment for a repeat inside the read.
        real.emplace(1);
        line.SetTurnaround(300ms);
        {
            OnFirstWait letGo(release);
            EXPECT_TRUE(limit->Refresh(true));
        }
        EXPECT_EQ(takenMeanwhile(), Strings{"JOG0"}) << "written while the read waited";
        line.SetTurnaround(0ms);
    }
    ASSERT_TRUE(RunEventsUntil([] { return !platform::ui::HasKeptInput(); }, 10s));
    const Strings after = Heard();
    EXPECT_EQ(std::count(after.begin(), after.end(), "JOG+"), 0) << ::testing::PrintToString(after);
    EXPECT_EQ(line.Zelna().Jog(kNode), "0");
    // The drive took the stop written while the read waited: the let-go adds at most that stop once.
    if (!c.lost) {
        EXPECT_LE(std::count(after.begin(), after.end(), "JOG0"), 1) << ::testing::PrintToString(after);
    }
    if (c.lost) {
        for (int tick = 0; tick < 20 && !App().GetOnLine()->GetChildren().empty(); ++tick)
            ZRIdleController::Instance()->DoIdle();
        EXPECT_TRUE(App().GetOnLine()->GetChildren().empty());
        EXPECT_EQ(line.Zelna().Jog(kNode), "0") << "the drive given up holds";
        return;
    }
    CloseAll();
}

INSTANTIATE_TEST_SUITE_P(LetGoes, ZelnaLetGoInRead,
                         ::testing::Values(LetGoInRead{"PointerSlowDrive", false, false},
                                           LetGoInRead{"SpaceSlowDrive", true, false},
                                           LetGoInRead{"PointerLostCancel", false, true}),
                         [](const ::testing::TestParamInfo<LetGoInRead>& info) {
                             return std::string(info.param.name);
                         });

} // namespace unit_ZelnaStopWhileBusyTest
