// File > Exit with an oscilloscope, a velocity panel and the help window open while the line is
// busy: the program ends, and the drive hears what each window's close sends before it does.
#include "ZelnaLineFixture.h"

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

} // namespace unit_ZelnaExitTest
