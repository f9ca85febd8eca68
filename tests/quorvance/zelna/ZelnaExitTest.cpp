// File > Exit with an oscilloscope, a velocity panel and the help window open while the line is
// busy: the program ends, and the drive hears what each window's close sends before it does.
#include "ZelnaLineFixture.h"

#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRDevice.h"
#include "platform/ui/Application.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/HelpRequest.h"
#include "quorvance/stx/StxScopeNodeMgr.h"
#include "quorvance/zelna/ZelnaCommands.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace unit_ZelnaExitTest {

namespace {

// Ends the test program when the work does not return in time: a hung exit must fail, not hang.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit)
        : m_thread([this, limit] {
              std::unique_lock lock(m_mutex);
              if (!m_done.wait_for(lock, limit, [this] { return m_finished; })) {
                  std::fprintf(stderr, "The exit did not end within %lld s\n",
                               static_cast<long long>(limit.count()));
                  std::_Exit(1);
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

class ZelnaExit : public ZelnaLineFixture {};

} // namespace

TEST_F(ZelnaExit, EndsWithScopePanelAndHelpOpenOnABusyLine) {
    ZelnaNodeMgr* node = ScanZelna();
    ASSERT_NE(node, nullptr);
    StxScopeNodeMgr* scope = nullptr;
    for (ZRNodeMgr* below : NodesBelow(*node))
        if (auto* found = dynamic_cast<StxScopeNodeMgr*>(below))
            scope = found;
    ASSERT_NE(scope, nullptr);
    line.Zelna().SetEnabled(kNode, true);
    scope->DefaultAction();
    ASSERT_NE(scope->GetChartFrame(), nullptr);
    ASSERT_TRUE(node->OnCommand(ID_ZELNA_VELOCITY_PANEL));
    ASSERT_NE(node->GetPanelView(), nullptr);
    platform::ui::ShowHelp(0, platform::ui::HELP_CONTENTS);
    Motion();
    const int stores = line.Zelna().Stores(kNode);
    // Every answer crawls, so each close's exchange is still on the line when the next event comes.
    line.SetByteDelay(std::chrono::microseconds(1500));

    // Return on each box, as the user answers them.
    ModalScript script;
    script.ExpectMessage("The drive software enable is active. Do you want to disable the drive?",
                         platform::core::IDNO);
    QTimer::singleShot(0, Frame(), [this] { MenuAction(platform::ui::ids::ID_APP_EXIT)->trigger(); });
    {
        Watchdog watchdog(std::chrono::seconds(30));
        platform::ui::Application::Instance()->Run();
    }
    line.SetByteDelay(std::chrono::microseconds(0));
    EXPECT_FALSE(Frame()->isVisible());
    // The panel stopped the motor and disabled the drive; the scope's close stored the settings.
    EXPECT_EQ(Motion(), (Strings{"JOG0", "SVROF"}));
    EXPECT_FALSE(line.Zelna().Enabled(kNode));
    EXPECT_GT(line.Zelna().Stores(kNode), stores);
}

// A log-out: the session manager asks for the program's data, with the save question and whether to
// disable the software-enabled drive, once; its Quit then asks nothing and acts on the answer. A
// checkpoint is the same data request with no Quit after it: its answer disables nothing.
struct SessionEndCase {
    const char* name;
    int answer;
    bool quits;
};
void PrintTo(const SessionEndCase& c, std::ostream* out) {
    *out << c.name;
}

class ZelnaSessionEnd : public ZelnaLineFixture, public testing::WithParamInterface<SessionEndCase> {};

TEST_P(ZelnaSessionEnd, AsksWhetherToDisableTheDriveOnceAndTheQuitActsOnTheAnswer) {
    const SessionEndCase& c = GetParam();
    ASSERT_NE(ScanZelna(), nullptr);
    line.Zelna().SetEnabled(kNode, true);
    ASSERT_TRUE(App().GetOnLine()->FindDrive(kNode)->GetDevice()->IsEnabled());
    App().NewDatabase();
    App().GetProjectStorage()->SetModified(true);
    {
        ModalScript script;
        script.ExpectMessage("Save changes to Unsaved?", platform::core::IDNO)
            .ExpectMessage("The drive software enable is active. Do you want to disable the drive?",
                           c.answer);
        ASSERT_TRUE(Frame()->CommitSession());
    }
    EXPECT_TRUE(line.Zelna().Enabled(kNode));
    if (c.quits) {
        ModalScript script;
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(qApp, &quit);
    }
    EXPECT_EQ(Frame()->isVisible(), !c.quits);
    EXPECT_EQ(line.Zelna().Enabled(kNode), !(c.quits && c.answer == platform::core::IDYES));
}

INSTANTIATE_TEST_SUITE_P(Answers, ZelnaSessionEnd,
                         testing::Values(SessionEndCase{"LogOutYes", platform::core::IDYES, true},
                                         SessionEndCase{"LogOutNo", platform::core::IDNO, true},
                                         SessionEndCase{"CheckpointYes", platform::core::IDYES, false}),
                         [](const testing::TestParamInfo<SessionEndCase>& info) { return info.param.name; });

} // namespace unit_ZelnaExitTest
