// The Fenwa drive node's velocity control panel and its jog thread on a simulated drive.
#include "FenwaScan.h"

#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "platform/core/AskedAt.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Events.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaJog.h"
#include "quorvance/fenwa/FenwaNodeMgr.h"
#include "quorvance/online/ZROnLine.h"
#include "tests/support/family/BusyLine.h"
#include "wirelink/FenwaComm.h"
#include "wirelink/SerialComm.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <memory>
#include <mutex>
#include <thread>

namespace unit_FenwaNodeJogTest {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using platform::core::IDCANCEL;
using platform::core::IDOK;

// The drive commands of the jog (JOG0, JOG+, JOG-, SVROF) the drive at node 2 received, timed. The
// simulator's thread may still be inside the handler as the log goes: the record outlives both.
class JogLog {
public:
    explicit JogLog(wiresim::FenwaDriveSim& sim) : m_sim(sim) {
        sim.SetHandler(
            [record = m_record](const wiresim::CommandRequest& r) -> std::optional<wiresim::CommandAnswer> {
                if (r.node == 2 && (r.command.rfind("JOG", 0) == 0 || r.command == "SVROF")) {
                    std::lock_guard lock(record->lock);
                    record->sent.push_back({r.command, Clock::now()});
                    record->lineAt.push_back(WireClock::Get().Now());
                }
                return std::nullopt;
            });
    }
    ~JogLog() { m_sim.SetHandler({}); }
    JogLog(const JogLog&) = delete;
    JogLog& operator=(const JogLog&) = delete;

    std::vector<std::string> Commands() const {
        std::lock_guard lock(m_record->lock);
        std::vector<std::string> texts;
        for (const auto& sent : m_record->sent)
            texts.push_back(sent.first);
        return texts;
    }
    size_t Count(const std::string& command, size_t from = 0) const {
        const std::vector<std::string> texts = Commands();
        return size_t(std::count(texts.begin() + long(std::min(from, texts.size())), texts.end(), command));
    }
    // When the first command from `from` on came: the system's clock and the link's.
    std::optional<std::pair<Clock::time_point, uint32_t>> First(const std::string& command, size_t from) const {
        std::lock_guard lock(m_record->lock);
        for (size_t i = from; i < m_record->sent.size(); ++i)
            if (m_record->sent[i].first == command)
                return std::pair{m_record->sent[i].second, m_record->lineAt[i]};
        return std::nullopt;
    }
    // The gaps between the jog commands sent while jogging, leaving out the one at `skip` and those
    // of its kind right behind it (the stops written at once, outside the thread's period).
    std::vector<Clock::duration> Gaps(size_t skip = SIZE_MAX) const {
        std::lock_guard lock(m_record->lock);
        auto sent = m_record->sent;
        if (skip < sent.size()) {
            const auto first = sent[skip];
            size_t end = skip + 1;
            while (end < sent.size() && sent[end].first == first.first && sent[end].second - first.second < 50ms)
                ++end;
            sent.erase(sent.begin() + long(skip), sent.begin() + long(end));
        }
        std::vector<Clock::duration> gaps;
        for (size_t i = 1; i < sent.size(); ++i)
            gaps.push_back(sent[i].second - sent[i - 1].second);
        return gaps;
    }
    size_t Index(const std::string& command, size_t from) const {
        const std::vector<std::string> texts = Commands();
        return size_t(std::find(texts.begin() + long(std::min(from, texts.size())), texts.end(), command) -
                      texts.begin());
    }

private:
    struct Record {
        std::mutex lock;
        std::vector<std::pair<std::string, Clock::time_point>> sent;
        std::vector<uint32_t> lineAt;
    };
    wiresim::FenwaDriveSim& m_sim;
    std::shared_ptr<Record> m_record = std::make_shared<Record>();
};

class FenwaJogPanel : public FenwaScan {
protected:
    FenwaNodeMgr* ScanFenwa() {
        m_Root->GetScanSettings().scanTarvik = 0;
        Scan(2);
        const std::vector<ZRNodeMgr*> nodes = DriveNodes();
        return nodes.size() == 1 ? dynamic_cast<FenwaNodeMgr*>(nodes[0]) : nullptr;
    }
    bool Until(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
        return RunEventsUntil(done, limit);
    }
};

TEST_F(FenwaJogPanel, JogsEvery450MsAndClosingSendsJog0ThenServoOffAndEndsTheThread) {
    FenwaNodeMgr* node = ScanFenwa();
    ASSERT_NE(node, nullptr);
    JogLog log(fenwa);
    fenwa.SetEnabled(2, true);

    node->DoCommand(ID_FENWA_VELOCITY_PANEL);
    ASSERT_TRUE(node->IsJogging());
    CSizableChildFrame* frame = node->GetPanelFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(node->GetPanelView(), nullptr);
    EXPECT_EQ(node->GetJogState(), FenwaNodeMgr::JogHold);
    ASSERT_TRUE(Until([&] { return log.Count("JOG0") >= 2; }));
    node->DoCommand(ID_FENWA_JOG_FORWARD);
    ASSERT_TRUE(Until([&] { return log.Count("JOG+") >= 2; }));
    node->DoCommand(ID_FENWA_JOG_REVERSE);
    ASSERT_TRUE(Until([&] { return log.Count("JOG-") >= 2; }));
    const size_t stopped = log.Commands().size();
    node->DoCommand(ID_FENWA_STOP_JOG);
    // The hold is written at once; the thread's own follows a period after its last jog.
    ASSERT_TRUE(Until([&] { return log.Count("JOG0", stopped) >= 2; }));
    // A second open brings the same panel up: still one thread.
    node->DoCommand(ID_FENWA_VELOCITY_PANEL);
    EXPECT_EQ(node->GetPanelFrame(), frame);

    // The jog thread paces itself by the system's clock, and this measures its period on that clock:
    // the bound on the median assumes the machine runs the thread about on time.
    const std::vector<Clock::duration> gaps = log.Gaps(log.Index("JOG0", stopped));
    ASSERT_GE(gaps.size(), 6u);
    for (Clock::duration gap : gaps)
        EXPECT_GE(gap, 440ms);
    std::vector<Clock::duration> sorted = gaps;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_LT(sorted[sorted.size() / 2], 900ms);

    const size_t before = log.Commands().size();
    frame->close();
    // The close waited for the thread: its last words are already on the wire.
    EXPECT_FALSE(node->IsJogging());
    EXPECT_EQ(node->GetPanelFrame(), nullptr);
    const std::vector<std::string> sent = log.Commands();
    ASSERT_GE(sent.size(), before + 2);
    EXPECT_EQ(sent[sent.size() - 2], "JOG0");
    EXPECT_EQ(sent.back(), "SVROF");
    EXPECT_FALSE(fenwa.Enabled(2));
    // Nothing more goes out.
    Until([] { return false; }, 600ms);
    EXPECT_EQ(log.Commands().size(), sent.size());
}

// A drive that took a hold is told to hold again every period; that stops nothing, so it waits for the
// line like any exchange and is never written into another's (on a two-wire line it would garble both).
// The first hold after a jog still goes at once.
TEST_F(FenwaJogPanel, AHoldSentAgainToAHeldDriveWaitsItsTurnOnTheLine) {
    FenwaNodeMgr* node = ScanFenwa();
    ASSERT_NE(node, nullptr);
    JogLog log(fenwa);
    fenwa.SetEnabled(2, true);
    node->DoCommand(ID_FENWA_VELOCITY_PANEL);
    ASSERT_TRUE(Until([&] { return log.Count("JOG0") >= 2; }));
    SerialComm* port = FenwaComm::Instance()->GetCommObject();
    for (const bool jogged : {false, true}) {
        SCOPED_TRACE(jogged ? "just after a jog" : "held");
        if (jogged) {
            node->DoCommand(ID_FENWA_JOG_FORWARD);
            ASSERT_TRUE(Until([&] { return fenwa.Jog(2) == "+" && log.Count("JOG+") >= 2; }));
        }
        const uint64_t atOnce = port->WrittenAtOnce();
        const size_t before = log.Commands().size();
        {
            // Another exchange holds the line for more than two periods.
            const SerialComm::LineLock line = port->Lock();
            if (jogged)
                node->DoCommand(ID_FENWA_STOP_JOG);
            std::this_thread::sleep_for(2 * FenwaJog::kPeriod + 100ms);
        }
        ASSERT_TRUE(Until([&] { return log.Count("JOG0", before) >= 2; }));
        // Only the user's stop went out at once.
        EXPECT_EQ(port->WrittenAtOnce() - atOnce, jogged ? 1u : 0u);
        EXPECT_EQ(fenwa.Jog(2), "0");
    }
    node->GetPanelFrame()->close();
}

TEST_F(FenwaJogPanel, ADriveThatStopsAnsweringEndsTheJogAndIsReportedOnTheUserInterfaceThread) {
    FenwaNodeMgr* node = ScanFenwa();
    ASSERT_NE(node, nullptr);
    JogLog log(fenwa);
    node->DoCommand(ID_FENWA_VELOCITY_PANEL);
    node->DoCommand(ID_FENWA_JOG_FORWARD);
    ASSERT_TRUE(Until([&] { return log.Count("JOG+") >= 1; }));
    ModalScript script;
    script.ExpectMessage("Communications have been lost with the drive, Retry?", IDCANCEL)
        .ExpectMessage("Communications have been lost with node 2", IDOK);
    fenwa.PullCable();
    ASSERT_TRUE(Until([&] { return script.Remaining() == 0; }, 20s));
    EXPECT_FALSE(node->IsJogging());
    // The panel stays; its rows only change the state now, and closing sends nothing.
    ASSERT_NE(node->GetPanelFrame(), nullptr);
    node->DoCommand(ID_FENWA_JOG_REVERSE);
    const size_t sent = fenwa.RequestCount();
    node->GetPanelFrame()->close();
    EXPECT_EQ(fenwa.RequestCount(), sent);
    // The lost drive leaves on the next idle tick.
    ModalScript removal;
    removal.ExpectMessage("Removing drive", IDOK);
    ASSERT_TRUE(RunIdleUntil([&] { return m_Root->FindDrive(2) == nullptr; }, 5s));
}

// The drive takes the jog but answers too late: the jog thread writes the hold at once, so the motor
// does not run on while the question about the drive waits.
TEST_F(FenwaJogPanel, AJogTheDriveDidNotAnswerIsHeldBeforeTheQuestion) {
    FenwaNodeMgr* node = ScanFenwa();
    ASSERT_NE(node, nullptr);
    JogLog log(fenwa);
    node->DoCommand(ID_FENWA_VELOCITY_PANEL);
    node->DoCommand(ID_FENWA_JOG_FORWARD);
    ASSERT_TRUE(Until([&] { return log.Count("JOG+") >= 1; }));
    std::string jogAtQuestion;
    ModalScript script;
    script
        .Expect(platform::core::ModalKind::MessageBox, "Communications have been lost with the drive, Retry?",
                [&](platform::core::ModalRequest&) {
                    line.Calm();
                    jogAtQuestion = fenwa.Jog(2);
                    return IDCANCEL;
                })
        .ExpectMessage("Communications have been lost with node 2", IDOK);
    line.SetHostile(wiresim::PtySimulator::Hostile::Late, -1, 1, 100ms);
    ASSERT_TRUE(Until([&] { return script.Remaining() == 0; }, 20s));
    EXPECT_EQ(jogAtQuestion, "0");
    EXPECT_EQ(log.Commands().back(), "JOG0");
    ModalScript removal;
    removal.ExpectMessage("Removing drive", IDOK);
    ASSERT_TRUE(RunIdleUntil([&] { return m_Root->FindDrive(2) == nullptr; }, 5s));
}

// Whatever box opens while the panel jogs, the jog holds before it shows: its JOG0 is on the wire and
// the thread sends no JOG+ from then on, under the box or after it, until the user jogs again. The
// box comes at any moment of the thread's period.
TEST_F(FenwaJogPanel, ABoxHoldsTheJogBeforeItShows) {
    FenwaNodeMgr* node = ScanFenwa();
    ASSERT_NE(node, nullptr);
    JogLog log(fenwa);
    fenwa.SetEnabled(2, true);
    node->DoCommand(ID_FENWA_VELOCITY_PANEL);
    ASSERT_TRUE(node->IsJogging());
    const auto jogsSince = [&](size_t from) {
        const std::vector<std::string> sent = log.Commands();
        return std::count(sent.begin() + std::min(from, sent.size()), sent.end(), "JOG+");
    };
    for (int delay : {0, 150, 300}) {
        SCOPED_TRACE(delay);
        node->DoCommand(ID_FENWA_JOG_FORWARD);
        ASSERT_TRUE(Until([&] { return fenwa.Jog(2) == "+"; }));
        Until([] { return false; }, std::chrono::milliseconds(delay));
        std::string jogUnderBox;
        size_t heldAt = 0;
        long jogsUnderBox = 0;
        ModalScript script;
        script.Expect(platform::core::ModalKind::MessageBox, "A box over the jog",
                      [&](platform::core::ModalRequest&) {
                          platform::ui::ModalScope box;
                          // Only the simulator's own thread stands between the write and the drive.
                          for (int waited = 0; waited < 100 && fenwa.Jog(2) != "0"; ++waited)
                              std::this_thread::sleep_for(10ms);
                          jogUnderBox = fenwa.Jog(2);
                          heldAt = log.Commands().size();
                          std::this_thread::sleep_for(2 * FenwaJog::kPeriod);
                          jogsUnderBox = jogsSince(heldAt);
                          return IDOK;
                      });
        platform::core::MessageBox("A box over the jog");
        EXPECT_EQ(jogUnderBox, "0") << "held before the box shows";
        EXPECT_EQ(jogsUnderBox, 0);
        Until([] { return false; }, 2 * FenwaJog::kPeriod);
        EXPECT_EQ(jogsSince(heldAt), 0);
        EXPECT_EQ(node->GetJogState(), FenwaNodeMgr::JogHold);
    }
    node->GetPanelFrame()->close();
}

TEST_F(FenwaJogPanel, ARefusedJogIsReportedAndThePanelJogsAgain) {
    FenwaNodeMgr* node = ScanFenwa();
    ASSERT_NE(node, nullptr);
    // The drive refuses the first "JOG+" and logs the jog commands as JogLog does.
    std::mutex lock;
    std::vector<std::string> sent;
    bool refused = false;
    fenwa.SetHandler([&](const wiresim::CommandRequest& r) -> std::optional<wiresim::CommandAnswer> {
        if (r.node != 2 || (r.command.rfind("JOG", 0) != 0 && r.command != "SVROF"))
            return std::nullopt;
        std::lock_guard guard(lock);
        sent.push_back(r.command);
        if (r.command == "JOG+" && !refused) {
            refused = true;
            return wiresim::CommandAnswer::Status(wiresim::symbol::RS);
        }
        return std::nullopt;
    });
    auto count = [&](const std::string& command) {
        std::lock_guard guard(lock);
        return std::count(sent.begin(), sent.end(), command);
    };
    node->DoCommand(ID_FENWA_VELOCITY_PANEL);
    ASSERT_TRUE(node->IsJogging());
    {
        ModalScript script;
        script.ExpectMessage("Data value out of range", IDOK);
        node->DoCommand(ID_FENWA_JOG_FORWARD);
        ASSERT_TRUE(Until([&] { return script.Remaining() == 0; }));
    }
    EXPECT_FALSE(node->IsJogging());
    EXPECT_EQ(count("SVROF"), 1) << "the failed jog ended with its last words";
    ASSERT_NE(node->GetPanelFrame(), nullptr);

    // The panel's rows work again: forward, then reverse, on a new thread.
    node->DoCommand(ID_FENWA_JOG_FORWARD);
    EXPECT_TRUE(node->IsJogging());
    EXPECT_EQ(node->GetJogState(), FenwaNodeMgr::JogForward);
    ASSERT_TRUE(Until([&] { return count("JOG+") >= 2; }));
    node->DoCommand(ID_FENWA_JOG_REVERSE);
    ASSERT_TRUE(Until([&] { return count("JOG-") >= 1; }));
    node->GetPanelFrame()->close();
    EXPECT_FALSE(node->IsJogging());
    EXPECT_EQ(count("SVROF"), 2);
    // A row pressed with the panel closed starts nothing.
    node->DoCommand(ID_FENWA_JOG_FORWARD);
    EXPECT_FALSE(node->IsJogging());
}

// The panel's own hold while nobody jogs, which the user never gave, fails on the line: refused, or
// asked to repeat until its tries ran out; the first hold of the panel, or one to a drive that holds.
// The thread holds again a period later: it disables nothing and shows no box, and the user's jog
// and close work as ever.
TEST_F(FenwaJogPanel, AnIdleHoldThatFailsOnTheLineDisablesNothingAndShowsNoBox) {
    namespace sym = wiresim::symbol;
    FenwaNodeMgr* node = ScanFenwa();
    ASSERT_NE(node, nullptr);
    // In order, on one panel: the first case fails the panel's first hold.
    static const struct Case {
        const char* name;
        uint8_t answer;
        int times; // holds answered so in a row
    } cases[] = {
        {"the first hold refused", sym::US, 1},
        {"refused", sym::US, 1},
        {"out of tries", sym::SI, 3},
    };
    std::mutex lock;
    std::vector<std::string> sent;
    std::atomic<uint8_t> answer{cases[0].answer};
    std::atomic<int> failing{cases[0].times};
    std::atomic<int> held{0};
    fenwa.SetHandler([&](const wiresim::CommandRequest& r) -> std::optional<wiresim::CommandAnswer> {
        if (r.node != 2 || (r.command.rfind("JOG", 0) != 0 && r.command != "SVROF"))
            return std::nullopt;
        std::lock_guard guard(lock);
        sent.push_back(r.command);
        if (r.command == "JOG0" && failing.load() > 0) {
            --failing;
            return wiresim::CommandAnswer::Status(answer.load());
        }
        if (r.command == "JOG0")
            ++held;
        return std::nullopt;
    });
    const auto count = [&](const std::string& command) {
        std::lock_guard guard(lock);
        return size_t(std::count(sent.begin(), sent.end(), command));
    };
    fenwa.SetEnabled(2, true);
    ModalScript noBox;
    node->DoCommand(ID_FENWA_VELOCITY_PANEL);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases) {
            answer = c.answer;
            failing = c.times;
        }
        // The failed holds, then one the drive takes: the next case's hold goes to a drive that holds.
        const int before = held.load();
        ASSERT_TRUE(Until([&] { return failing.load() == 0 && held.load() > before; }));
        EXPECT_TRUE(node->IsJogging());
        EXPECT_EQ(count("SVROF"), 0u);
        EXPECT_TRUE(fenwa.Enabled(2));
    }
    {
        SCOPED_TRACE("the drive given up by a read of the user-interface thread meanwhile");
        ZRAttribute* units = node->GetDrive()->GetAttribute("Displayed Units");
        ASSERT_NE(units, nullptr);
        ModalScript script;
        script.Expect(platform::core::ModalKind::MessageBox, "Communications have been lost with the drive, Retry?",
                      [&](platform::core::ModalRequest&) {
                          platform::ui::ModalScope box;
                          // The panel's holds find the drive given up while the question waits.
                          std::this_thread::sleep_for(2 * FenwaJog::kPeriod);
                          fenwa.PlugCable();
                          return platform::core::IDRETRY;
                      });
        fenwa.PullCable();
        EXPECT_TRUE(units->Refresh(true));
        const int before = held.load();
        ASSERT_TRUE(Until([&] { return held.load() > before; }));
        EXPECT_TRUE(node->IsJogging());
        EXPECT_EQ(count("SVROF"), 0u);
        EXPECT_TRUE(fenwa.Enabled(2));
    }
    node->DoCommand(ID_FENWA_JOG_FORWARD);
    ASSERT_TRUE(Until([&] { return fenwa.Jog(2) == "+"; }));
    node->GetPanelFrame()->close();
    EXPECT_EQ(count("SVROF"), 1u);
    EXPECT_FALSE(fenwa.Enabled(2));
    fenwa.SetHandler({});
}

// A stop of the user's while the drive jogs forward, right after a JOG+ reached it: on a calm line
// and on one whose answers come late, so the jog's tries hold the line. Its frame is on the line at
// once, or once the answer in flight has ended (the panel's Stop its JOG0, Disable All its JOG0 and
// SVROF), no JOG+ goes after it, and the
// jog holds until the user jogs again: an Enable after the servo off moves nothing.
TEST_F(FenwaJogPanel, AStopOfTheUsersIsOnTheLineAtOnceAndNoJogFollowsIt) {
    FenwaNodeMgr* node = ScanFenwa();
    ASSERT_NE(node, nullptr);
    // Line time in the link's milliseconds from here on.
    FakeClock lineTime;
    JogLog log(fenwa);
    fenwa.SetEnabled(2, true);
    node->DoCommand(ID_FENWA_VELOCITY_PANEL);
    ASSERT_NE(node->GetPanelView(), nullptr);
    ZRServicesGrid* services = node->GetPanelView()->m_pServicesGrid;
    ASSERT_NE(services, nullptr);
    platform::ui::ChildFrame::FrameOf(node->GetPanelView())->resize(900, 900);
    struct Case {
        const char* stop;
        int lateMs;
        const char* frame; // the stop's frame on the line
    };
    for (const Case& c : {Case{"Stop", 0, "JOG0"}, Case{"Stop", 300, "JOG0"}, Case{"Disable All", 0, "SVROF"},
                          Case{"Disable All", 300, "SVROF"}}) {
        SCOPED_TRACE(std::string(c.stop) + ", late " + std::to_string(c.lateMs));
        line.Calm();
        fenwa.SetEnabled(2, true);
        node->DoCommand(ID_FENWA_JOG_FORWARD);
        ASSERT_TRUE(Until([&] { return fenwa.Jog(2) == "+"; }));
        if (c.lateMs)
            line.SetHostile(wiresim::PtySimulator::Hostile::Late, -1, 1, lineTime.LineTime(c.lateMs));
        const size_t before = log.Commands().size();
        ASSERT_TRUE(Until([&] { return log.Count("JOG+", before) >= 1; }));
        const size_t clicked = log.Commands().size();
        // When the program's first frame written at once leaves for the line: the simulated drive
        // takes it up only once it has given its late answer, as a drive busy with one request does.
        SerialComm* port = FenwaComm::Instance()->GetCommObject();
        const uint64_t atOnce = port->WrittenAtOnce();
        std::atomic<uint32_t> writtenAt{0};
        std::atomic<bool> watching{true};
        std::thread watch([&] {
            while (watching && writtenAt == 0) {
                if (port->WrittenAtOnce() != atOnce)
                    writtenAt = lineTime.Now() | 1u;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        const uint32_t lineAt = lineTime.Now();
        if (std::string(c.stop) == "Stop") {
            PostRowClick(*services, "Stop");
            ASSERT_TRUE(Until([&] { return log.Count(c.frame, clicked) >= 1; }));
        } else {
            m_Root->DisableAllDrives();
        }
        Until([&] { return writtenAt != 0; });
        watching = false;
        watch.join();
        ASSERT_NE(writtenAt.load(), 0u) << "no frame went out at once";
        // At once, or once the late answer in flight has ended or its wait run out.
        EXPECT_LE(writtenAt - lineAt, static_cast<uint32_t>(c.lateMs) + 101u)
            << "line ms from the act to the stop's frame on the line";
        EXPECT_TRUE(log.First(c.frame, clicked));
        Until([] { return false; }, 2 * FenwaJog::kPeriod);
        EXPECT_EQ(log.Count("JOG+", clicked), 0u);
        EXPECT_EQ(fenwa.Jog(2), "0");
        EXPECT_EQ(node->GetJogState(), FenwaNodeMgr::JogHold);
        if (std::string(c.stop) == "Stop")
            continue;
        EXPECT_FALSE(fenwa.Enabled(2));
        line.Calm();
        node->GetDrive()->GetDevice()->ToggleEnabled();
        ASSERT_TRUE(fenwa.Enabled(2));
        Until([] { return false; }, 2 * FenwaJog::kPeriod);
        EXPECT_EQ(fenwa.Jog(2), "0") << "the Enable resumed no jog";
        EXPECT_EQ(log.Count("JOG+", clicked), 0u);
    }
    line.Calm();
    node->GetPanelFrame()->close();
}

// Jog Forward and then Stop pressed while the line was busy, both kept: the Stop goes first (its
// at-once part ran as it was kept), and the jog is handed over after it with the moment it was
// pressed. The jog yields to the Stop given after it: the thread sends no forward jog, however its
// cycle falls. A jog pressed after the Stop jogs.
TEST_F(FenwaJogPanel, AJogPressedBeforeAStopGoesNoMoreOnceTheStopWasGiven) {
    FenwaNodeMgr* node = ScanFenwa();
    ASSERT_NE(node, nullptr);
    JogLog log(fenwa);
    fenwa.SetEnabled(2, true);
    node->DoCommand(ID_FENWA_VELOCITY_PANEL);
    ASSERT_TRUE(Until([&] { return log.Count("JOG0") >= 1; }));
    const uint64_t pressed = platform::core::NextMoment();
    {
        // The Stop, pressed after the jog.
        const platform::core::AskedScope stop(platform::core::NextMoment());
        node->DoCommand(ID_FENWA_STOP_JOG);
    }
    const size_t before = log.Commands().size();
    {
        const platform::core::AskedScope jog(pressed);
        node->DoCommand(ID_FENWA_JOG_FORWARD);
    }
    Until([] { return false; }, 2 * FenwaJog::kPeriod);
    EXPECT_EQ(log.Count("JOG+", before), 0u);
    EXPECT_EQ(fenwa.Jog(2), "0");
    EXPECT_EQ(node->GetJogState(), FenwaNodeMgr::JogHold);

    node->DoCommand(ID_FENWA_JOG_FORWARD);
    EXPECT_TRUE(Until([&] { return log.Count("JOG+", before) >= 1; }));
    node->DoCommand(ID_FENWA_STOP_JOG);
    node->GetPanelFrame()->close();
}

TEST_F(FenwaJogPanel, RemovingTheDriveWhileJoggingStopsTheThreadFirst) {
    FenwaNodeMgr* node = ScanFenwa();
    ASSERT_NE(node, nullptr);
    JogLog log(fenwa);
    node->DoCommand(ID_FENWA_VELOCITY_PANEL);
    node->DoCommand(ID_FENWA_JOG_REVERSE);
    ASSERT_TRUE(Until([&] { return log.Count("JOG-") >= 1; }));
    m_Root->RemoveAllDrives();
    EXPECT_TRUE(DriveNodes().empty());
    const std::vector<std::string> sent = log.Commands();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[sent.size() - 2], "JOG0");
    EXPECT_EQ(sent.back(), "SVROF");
}

} // namespace

} // namespace unit_FenwaNodeJogTest
