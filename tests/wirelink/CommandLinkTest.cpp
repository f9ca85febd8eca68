// The Fenwa and Zelna command protocols, side by side where they agree and apart where they
// differ.
#include "WireTest.h"
#include "tests/support/wire/FakeClock.h"

#include "tests/support/wire/CommandDriveSim.h"
#include "tests/support/wire/MixedLineSim.h"
#include "tests/support/wire/ZelnaDriveSim.h"
#include "wirelink/FenwaComm.h"
#include "wirelink/HalvoMaster.h"
#include "wirelink/NoxelComm.h"
#include "wirelink/SerialComm.h"
#include "wirelink/ZelnaComm.h"

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>
#include <vector>

namespace unit_CommandLinkTest {

namespace {

using wiresim::CommandAnswer;
using wiresim::CommandDriveSim;
using wiresim::CommandRequest;
using Fault = CommandDriveSim::Fault;
namespace sym = wiresim::symbol;

std::string Framed(const std::string& inner) {
    return std::string(1, '\x02') + inner + CommandDriveSim::Checksum(inner) + '\x03';
}

// A drive with two parameters whose replies carry the same command letters, and a write with a range.
std::optional<CommandAnswer> TwoParametersAndAWrite(const CommandRequest& r) {
    if (r.command == "SET0C9")
        return CommandAnswer::Text("#SET3E8");
    if (r.command == "SET0CA")
        return CommandAnswer::Text("#SET7D0");
    if (r.command.starts_with("CHP0C9"))
        return CommandAnswer::Status(std::stoi(r.command.substr(6), nullptr, 16) <= 0x100 ? sym::ACK
                                                                                          : sym::RS);
    return std::nullopt;
}

// While it lives, the first wait on the line writes a stop at once (JOG0 to node 1 unless told
// otherwise), as a let-go or a Stop the wait's pump takes does; Took says whether its own answer
// came (-1: not told yet).
class StopFromPump {
public:
    explicit StopFromPump(CommandLink* link, short node = 1, const char* command = "JOG0")
        : m_previous(WireClock::GetWaitHook()) {
        s_link = link;
        s_node = node;
        s_command = command;
        s_given = false;
        s_took = -1;
        WireClock::SetWaitHook([] {
            if (!s_given.exchange(true))
                s_link->WriteCommand(s_node, s_command, [](bool took) { s_took = took ? 1 : 0; });
        });
    }
    ~StopFromPump() { WireClock::SetWaitHook(m_previous); }
    StopFromPump(const StopFromPump&) = delete;
    StopFromPump& operator=(const StopFromPump&) = delete;
    static bool Given() { return s_given.load(); }
    static int Took() { return s_took.load(); }

private:
    WireClock::WaitHook m_previous;
    static inline CommandLink* s_link = nullptr;
    static inline short s_node = 1;
    static inline const char* s_command = nullptr;
    static inline std::atomic<bool> s_given{false};
    static inline std::atomic<int> s_took{-1};
};

// One fixture for both families; `zelna` picks the protocol and the simulated drive.
class CommandLinkTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        port.Init(drive.Path(), 38400);
        link()->Init(&port);
    }
    void TearDown() override {
        FenwaComm::DestroyInstance();
        ZelnaComm::DestroyInstance();
    }

    bool zelna() const { return GetParam(); }
    CommandLink* link() {
        return zelna() ? static_cast<CommandLink*>(ZelnaComm::Instance()) : FenwaComm::Instance();
    }
    // The exchange on the family's link, with the command error as a plain number (0 for none).
    template <typename Exchange> int OnLink(Exchange exchange) {
        if (zelna()) {
            auto e = ZelnaComm::NoError;
            exchange(*ZelnaComm::Instance(), e);
            return e;
        }
        auto e = FenwaComm::NoError;
        exchange(*FenwaComm::Instance(), e);
        return e;
    }
    int Ack(short node, std::string_view command) {
        return OnLink([&](auto& link, auto& e) { link.SendAndGetAck(node, command, e); });
    }
    int Stop(short node, std::string_view command) {
        return OnLink([&](auto& link, auto& e) { link.SendStopAndGetAck(node, command, e); });
    }
    int Hold(short node, std::string_view command) {
        return OnLink([&](auto& link, auto& e) { link.SendHoldAndGetAck(node, command, e); });
    }
    int Response(short node, std::string_view command, std::string& reply) {
        return OnLink([&](auto& link, auto& e) { link.SendAndGetResponse(node, command, reply, e); });
    }
    int UntilTok(short node, std::string_view command, std::string_view data) {
        return OnLink([&](auto& link, auto& e) { link.SendUntilTOK(node, command, data, e); });
    }
    void MakeActive() {
        link()->RefreshNode(1);
        ASSERT_TRUE(link()->IsNodeActive(1));
    }
    uint8_t RetryStatus() const { return zelna() ? sym::NAK : sym::SI; }
    void AnswerWith(CommandAnswer answer) {
        drive.SetHandler([answer](const CommandRequest&) { return std::optional<CommandAnswer>(answer); });
    }

    wiresim::Started<CommandDriveSim> drive{GetParam() ? CommandDriveSim::Family::Zelna
                                                       : CommandDriveSim::Family::Fenwa,
                                            std::set<uint8_t>{1, 10}};
    SerialComm port;
    // Real speed, but standing still while the drive is late, so a busy machine cannot fake silence.
    FakeClock lineTime;
};

INSTANTIATE_TEST_SUITE_P(Families, CommandLinkTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Zelna" : "Fenwa"; });

TEST(CommandLinkHelpers, ChecksumDigit) {
    const unsigned char frame[] = "\x02"
                                  "01#MV:";
    EXPECT_EQ(FenwaComm::CalcChecksum(frame, 7), '1');
    EXPECT_EQ(ZelnaComm::ToAsciiVal(0xAB), 'B');
}

TEST_P(CommandLinkTest, FramesCommandsAndTerminalText) {
    EXPECT_EQ(Ack(1, "MV"), 0);
    EXPECT_EQ(drive.Requests().back().frame, std::string("\x02"
                                                         "01#MV:1\x03"));
    Ack(10, "MV");
    EXPECT_EQ(drive.Requests().back().frame, Framed("0A#MV:"));
    std::string reply;
    link()->DumbTerminalMsg(10, "VER", reply);
    EXPECT_EQ(drive.Requests().back().frame, Framed("0AVER:"));
    EXPECT_EQ(reply, Framed("0AVER:"));
}

// A retried request's late ACK can arrive after this request went out: it is not part of the reply.
TEST_P(CommandLinkTest, TerminalReplyStartsAtItsFrame) {
    std::string reply;
    AnswerWith(CommandAnswer::Raw("\x06" + Framed("01VER:")));
    link()->DumbTerminalMsg(1, "VER", reply);
    EXPECT_EQ(reply, Framed("01VER:"));
}

// The terminal writes at once: a stray byte waiting costs no half second of purging, and a line
// that keeps talking neither holds the command back nor hides the reply.
TEST_P(CommandLinkTest, TerminalWritesWithoutPurging) {
    std::string reply;
    drive.StartStream('~', std::chrono::milliseconds(100));
    ASSERT_TRUE(WaitFor([&] { return drive.BytesSent() > 0; }));
    drive.StopStream();
    uint32_t start = lineTime.Now();
    link()->DumbTerminalMsg(1, "VER", reply);
    EXPECT_LT(Elapsed(start, lineTime.Now()), 400);
    EXPECT_EQ(reply, Framed("01VER:"));

    // Bytes every 100 ms: never the half second of silence a purge waits for.
    const size_t sent = drive.BytesSent();
    drive.StartStream('~', std::chrono::milliseconds(100));
    ASSERT_TRUE(WaitFor([&] { return drive.BytesSent() > sent; }));
    const size_t requests = drive.RequestCount();
    reply.clear();
    EXPECT_NO_THROW(link()->DumbTerminalMsg(1, "VER", reply));
    EXPECT_EQ(drive.RequestCount(), requests + 1);
    // A stray byte may follow the frame, never stand before it.
    EXPECT_TRUE(reply.starts_with(Framed("01VER:"))) << reply;
    drive.StopStream();
}

TEST_P(CommandLinkTest, RefusesBeforeWriting) {
    EXPECT_EQ(Ack(1, std::string(400, 'A')), 0);
    EXPECT_COMM_ERROR(Ack(1, std::string(401, 'A')), ZRCommError::ProtocolError,
                      "Message to be sent to Node is too long");
    EXPECT_COMM_ERROR(UntilTok(1, std::string(200, 'A'), std::string(201, '0')), ZRCommError::ProtocolError,
                      "Message to be sent to Node is too long");
    for (short node : {0, 256, -1})
        EXPECT_COMM_ERROR(Ack(node, "MV"), ZRCommError::ProtocolError,
                          std::to_string(node) + " is not a valid node number");
    EXPECT_COMM_ERROR(link()->RefreshNode(0x100), ZRCommError::ProtocolError, "0 is not a valid node number");
    EXPECT_EQ(drive.RequestCount(), 1u);
    link()->Init(nullptr);
    std::string reply;
    EXPECT_COMM_ERROR(Ack(1, "MV"), ZRCommError::NotInitialized,
                      "Datalink is not initialized for communication.");
    EXPECT_COMM_ERROR(link()->RefreshNode(1), ZRCommError::NotInitialized,
                      "Datalink is not initialized for communication.");
    EXPECT_COMM_ERROR(link()->DumbTerminalMsg(1, "X", reply), ZRCommError::NotInitialized,
                      "Datalink is not initialized for communication.");
}

TEST_P(CommandLinkTest, StatusAnswers) {
    MakeActive();
    struct Case {
        uint8_t status;
        int error;
    };
    std::vector<Case> cases = {{sym::ACK, 0}, {sym::GS, 1}, {sym::RS, 2}, {sym::US, 3}};
    if (zelna())
        cases.push_back({sym::CAN, 4});
    for (const auto& c : cases) {
        AnswerWith(CommandAnswer::Status(c.status));
        EXPECT_EQ(Ack(1, "EN"), c.error) << int(c.status);
        EXPECT_TRUE(link()->IsNodeActive(1));
    }
    // Noise before the status is skipped.
    drive.SetHandler({});
    drive.Misbehave(Fault::Garbage);
    drive.SetByteDelay(std::chrono::microseconds(0));
    size_t before = drive.RequestCount();
    EXPECT_EQ(Ack(1, "EN"), 0);
    EXPECT_EQ(drive.RequestCount(), before + 2) << "noise alone ends in silence and a second try";
}

// The drive's answer to a stop written at once, without its exchange, comes after the next request
// went out: that request takes its own answer, not the stop's.
TEST_P(CommandLinkTest, TheAnswerToAStopWrittenAtOnceIsNotTheNextRequests) {
    MakeActive();
    drive.SetHandler([](const CommandRequest& request) {
        if (request.command != "JOG0")
            return std::optional<CommandAnswer>(CommandAnswer::Status(sym::US));
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return std::optional<CommandAnswer>(CommandAnswer::Status(sym::ACK));
    });
    link()->WriteCommand(1, "JOG0");
    EXPECT_EQ(Ack(1, "EN"), 3);
}

// A stop given while another thread's read holds a late line goes out at once, and is asked again
// once for an answer that can only be its own: that asking waits for the late drive, which hears the
// stop twice, never a third time. Once the line is free, a stop goes once.
TEST_P(CommandLinkTest, AStopOnABusyLateLineIsHeardTwiceAtMost) {
    using Hostile = wiresim::PtySimulator::Hostile;
    drive.SetHandler(TwoParametersAndAWrite);
    MakeActive();
    drive.SetHostile(Hostile::Late, -1, 1, std::chrono::milliseconds(300));
    const size_t before = drive.Requests().size();
    std::atomic<bool> reading{false};
    std::thread read([&] {
        std::string reply;
        reading = true;
        EXPECT_EQ(Response(1, "SET0C9", reply), 0);
    });
    ASSERT_TRUE(WaitFor([&] { return reading.load(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Stop(1, "JOG0"), 0);
    read.join();
    const auto requests = drive.Requests();
    EXPECT_EQ(std::count_if(requests.begin() + static_cast<std::ptrdiff_t>(before), requests.end(),
                            [](const CommandRequest& r) { return r.command == "JOG0"; }),
              2);
    // On the free line that has answered late, the stop goes once and waits for its late answer.
    const size_t free = drive.Requests().size();
    EXPECT_EQ(Stop(1, "JOG0"), 0);
    EXPECT_EQ(drive.Requests().size(), free + 1);
    drive.Calm();
}

// A stop goes to the line once the earlier frame's wait has run out: it waits for no answer still
// owed past that wait (the owed answers and its own are read after it), and a stop written at once
// is not held up by another thread's exchange waiting out what is owed.
TEST_P(CommandLinkTest, AStopWaitsForNoOwedAnswer) {
    using Hostile = wiresim::PtySimulator::Hostile;
    MakeActive();
    drive.SetHandler(
        [](const CommandRequest&) { return std::optional<CommandAnswer>(CommandAnswer::Status(sym::ACK)); });
    WireClock& clock = WireClock::Get();
    // The drive hears and does not answer.
    drive.SetHostile(Hostile::Silent);
    link()->WriteCommand(1, "JOG0");
    size_t before = drive.RequestCount();
    uint32_t start = clock.Now();
    std::thread stop([&] { EXPECT_THROW(Stop(1, "JOG0"), ZRCommError); });
    EXPECT_TRUE(WaitFor([&] { return drive.RequestCount() > before; }));
    EXPECT_LT(Elapsed(start, clock.Now()), LineDue::kGapMs + 100)
        << "the stop exchange waited for the owed answer";
    stop.join();

    link()->WriteCommand(1, "JOG0");
    before = drive.RequestCount();
    std::atomic<bool> reading{false};
    std::thread read([&] {
        std::string reply;
        reading = true;
        EXPECT_THROW(Response(1, "SET0C9", reply), ZRCommError);
    });
    ASSERT_TRUE(WaitFor([&] { return reading.load(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    start = clock.Now();
    link()->WriteCommand(1, "JOG0");
    EXPECT_LT(Elapsed(start, clock.Now()), LineDue::kGapMs + 100)
        << "held behind the read's wait for what is owed";
    EXPECT_TRUE(WaitFor([&] { return drive.RequestCount() > before; }));
    const auto requests = drive.Requests();
    EXPECT_EQ(requests.at(before).command, "JOG0") << "the stop goes before the read";
    read.join();

    // A stop to a drive that answers: its own answer is read after the owed ones.
    drive.Calm();
    MakeActive();
    drive.SetHostile(Hostile::LateWhileWaited, 1, 1, lineTime.LineTime(150));
    link()->WriteCommand(1, "JOG0");
    EXPECT_EQ(Stop(1, "JOG0"), 0);
    std::string reply;
    AnswerWith(CommandAnswer::Text("#SET3E8"));
    EXPECT_EQ(Response(1, "SET0C9", reply), 0);
    EXPECT_EQ(reply, "3E8");
}

// A drive that answers a read with a frame's start and then bytes without end keeps the line no
// longer than the longest frame a drive sends: the read ends as a bad response, and a stop handed
// over meanwhile goes within about a second, not after the read's whole 20 s.
TEST_P(CommandLinkTest, AStopWaitsBehindNoEndlessAnswer) {
    MakeActive();
    drive.SetHandler([this](const CommandRequest& r) -> std::optional<CommandAnswer> {
        if (r.command != "SET0C9")
            return CommandAnswer::Status(sym::ACK);
        drive.StartStream('A', std::chrono::milliseconds(1));
        return CommandAnswer::Raw("\x02");
    });
    WireClock& clock = WireClock::Get();
    std::atomic<bool> reading{false};
    std::atomic<uint32_t> readEnded{0};
    std::thread read([&] {
        std::string reply;
        reading = true;
        EXPECT_THROW(Response(1, "SET0C9", reply), ZRCommError);
        readEnded = clock.Now() | 1u;
    });
    EXPECT_TRUE(WaitFor([&] { return reading.load(); }));
    EXPECT_TRUE(WaitFor([&] { return drive.BytesSent() > 5; }));
    const uint32_t given = clock.Now();
    link()->WriteCommand(1, "JOG0");
    const uint32_t written = clock.Now();
    read.join();
    drive.StopStream();
    EXPECT_LT(Elapsed(given, written), 1000) << "the stop waited behind the stream";
    EXPECT_LT(Elapsed(given, readEnded), 2000) << "the read held the line for the stream";
    drive.SetHandler(TwoParametersAndAWrite);
    drive.Calm();
}

TEST_P(CommandLinkTest, AStopGoesBetweenTheFramesOfTheExchangeInProgress) {
    MakeActive();
    link()->RefreshNode(10);
    ASSERT_TRUE(link()->IsNodeActive(10));
    // Node 10 refuses to enable (the drive is in the wrong state) and loses its first answer; the
    // stop to node 1 is acknowledged at once.
    std::atomic<int> enables{0};
    drive.SetHandler([&](const CommandRequest& r) -> std::optional<CommandAnswer> {
        if (r.command == "EN")
            return ++enables == 1 ? CommandAnswer::Silent() : CommandAnswer::Status(sym::GS);
        return CommandAnswer::Status(sym::ACK);
    });
    WireClock& clock = WireClock::Get();
    for (const bool sameThread : {false, true}) {
        SCOPED_TRACE(sameThread ? "the stop given in the exchange's own wait" : "from another thread");
        enables = 0;
        const size_t before = drive.RequestCount();
        std::atomic<uint32_t> given{0};
        std::atomic<bool> reading{false};
        int error = -1;
        if (sameThread) {
            // As the user-interface thread's event pump does while its own exchange waits.
            static CommandLink* s_link;
            static std::atomic<uint32_t>* s_given;
            static int s_calls;
            s_link = link();
            s_given = &given;
            s_calls = 0;
            const WireClock::WaitHook previous = WireClock::GetWaitHook();
            WireClock::SetWaitHook([] {
                if (++s_calls != 3)
                    return;
                *s_given = WireClock::Get().Now();
                s_link->WriteCommand(1, "JOG0");
            });
            error = Ack(10, "EN");
            WireClock::SetWaitHook(previous);
        } else {
            std::thread enable([&] {
                reading = true;
                error = Ack(10, "EN");
            });
            ASSERT_TRUE(WaitFor([&] { return reading.load(); }));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            given = clock.Now();
            link()->WriteCommand(1, "JOG0");
            enable.join();
        }
        EXPECT_EQ(error, zelna() ? int{ZelnaComm::NotConfirmed} : int{FenwaComm::NotConfirmed})
            << "the stop's acknowledgement was taken for the enable's answer";
        std::vector<std::string> sent;
        for (const auto& request : drive.Requests())
            sent.push_back(request.command);
        sent.erase(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(before));
        EXPECT_EQ(sent, (std::vector<std::string>{"EN", "JOG0", "JOG0"}))
            << "the stop waited for the exchange's next try, or the enable went again after it";
        ASSERT_NE(given.load(), 0u);
    }
}

// A start waits out what the line owes before its frame; a hold let go of in that wait (the user's
// input is pumped there, and the stop written at once) ends the start: its frame never follows the
// stop.
TEST_P(CommandLinkTest, AStartWhoseHoldEndsWhileItWaitsOutOwedAnswersIsNotWritten) {
    using Hostile = wiresim::PtySimulator::Hostile;
    MakeActive();
    drive.SetHandler(
        [](const CommandRequest&) { return std::optional<CommandAnswer>(CommandAnswer::Status(sym::ACK)); });
    drive.SetHostile(Hostile::LateWhileWaited, 1, 1, lineTime.LineTime(150));
    const size_t before = drive.RequestCount();
    // The answer of an earlier stop is still owed when the start comes.
    link()->WriteCommand(1, "JOG0");
    {
        const StopFromPump stop(link());
        const CommandLink::TriesWhile tries([] { return StopFromPump::Given(); });
        EXPECT_COMM_ERROR(Ack(1, "JOG+"), ZRCommError::NoResponse, "No response from drive");
    }
    ASSERT_TRUE(StopFromPump::Given()) << "the start waited for nothing";
    std::vector<std::string> sent;
    for (const auto& request : drive.Requests())
        sent.push_back(request.command);
    sent.erase(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(sent, (std::vector<std::string>{"JOG0", "JOG0"})) << "a start went after its stop";
}

// Two drives on one two-wire line at 9600 baud answer bare statuses, which name neither: a write
// to drive 1, which refuses it, and a stop to drive 10 handed over while the write waits. The stop
// goes only once drive 1's answer has ended or its wait has run out, so each takes its own drive's
// status and nothing collides. Drive 1 answers 2, 60, 160 or 300 ms late. One 300 ms late and not
// heard so before is past its wait: its write is not confirmed, never told done; its late answer
// tells how late it is, and from then on its wait fits it.
TEST_P(CommandLinkTest, AWriteAndAStopToAnotherDriveEachTakeTheirOwnDrivesStatus) {
    using Hostile = wiresim::PtySimulator::Hostile;
    drive.SetLineSpeed(9600);
    drive.SetTwoWire(true);
    port.Init(drive.Path(), 9600);
    link()->Init(&port);
    MakeActive();
    link()->RefreshNode(10);
    ASSERT_TRUE(link()->IsNodeActive(10));
    const int notConfirmed = zelna() ? int{ZelnaComm::NotConfirmed} : int{FenwaComm::NotConfirmed};
    static const struct Case {
        int late;
        int error; // the write's
    } cases[] = {{2, 1}, {60, 1}, {160, 1}, {300, -1}, {300, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.late);
        std::atomic<int> stopsHeard{0};
        drive.SetHandler([&](const CommandRequest& r) -> std::optional<CommandAnswer> {
            if (r.node == 1 && r.command == "EN") {
                drive.SetHostile(Hostile::Late, 1, 1, std::chrono::milliseconds(c.late));
                return CommandAnswer::Status(sym::GS);
            }
            if (r.node == 10 && r.command == "JOG0") {
                ++stopsHeard;
                return CommandAnswer::Status(sym::ACK);
            }
            return TwoParametersAndAWrite(r);
        });
        int error = 0;
        {
            const StopFromPump stop(link(), 10, "JOG0");
            error = Ack(1, "EN");
        }
        ASSERT_TRUE(StopFromPump::Given());
        EXPECT_EQ(error, c.error < 0 ? notConfirmed : c.error) << "the write took another drive's status";
        // What is owed is waited out before the next request, which takes its own reply.
        std::string reply;
        EXPECT_EQ(Response(1, "SET0C9", reply), 0);
        EXPECT_EQ(reply, "3E8");
        EXPECT_EQ(StopFromPump::Took(), 1) << "the stop's own acknowledgement";
        EXPECT_EQ(stopsHeard.load(), 1);
        EXPECT_EQ(drive.Collisions(), 0);
        drive.Calm();
    }
}

// A start crossed by a stop, to its own drive or another, is written once, whatever answers are
// lost. The stop goes only once the start's answer has come or its wait has run out, so a status
// heard before it is the start's own, whatever becomes of the stop's. With the start's answer
// lost, the stop's is no answer of the start's: the stop is asked again for its own answer where
// needed and the start is not confirmed. At a real line speed, with the drives' turn-around.
TEST_P(CommandLinkTest, AStartCrossedByAStopIsWrittenOnceAndTheStopIsAnswered) {
    drive.SetLineSpeed(9600);
    // Long enough for a pulse of the user's input, where the let-go is given, while the start waits.
    drive.SetTurnaround(std::chrono::milliseconds(WireClock::kPulseMs + 10));
    MakeActive();
    link()->RefreshNode(10);
    ASSERT_TRUE(link()->IsNodeActive(10));
    const int notConfirmed = zelna() ? int{ZelnaComm::NotConfirmed} : int{FenwaComm::NotConfirmed};
    static const struct Case {
        const char* name;
        short stopNode;
        bool startAnswerLost;
        bool stopAnswerLost;
        bool confirmed;
    } cases[] = {
        {"both answered", 1, false, false, true},
        {"the start's answer lost", 1, true, false, false},
        {"the stop's answer lost", 1, false, true, true},
        {"another drive's stop", 10, false, false, true},
        {"another drive's stop, the start's answer lost", 10, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<int> starts{0}, stops{0};
        drive.SetHandler([&](const CommandRequest& r) -> std::optional<CommandAnswer> {
            if (r.command == "JOG+")
                return ++starts == 1 && c.startAnswerLost ? CommandAnswer::Silent() : CommandAnswer::Status(sym::ACK);
            if (r.command == "JOG0")
                return ++stops == 1 && c.stopAnswerLost ? CommandAnswer::Silent() : CommandAnswer::Status(sym::ACK);
            return CommandAnswer::Status(sym::ACK);
        });
        const size_t before = drive.RequestCount();
        int error = 0;
        {
            // Given while the start waits for its answer, as a let-go is.
            const StopFromPump stop(link(), c.stopNode, "JOG0");
            error = Ack(1, "JOG+");
        }
        ASSERT_TRUE(StopFromPump::Given());
        EXPECT_EQ(error, c.confirmed ? 0 : notConfirmed);
        // What is owed is waited out before the next request, which takes its own reply.
        std::string reply;
        drive.SetHandler(TwoParametersAndAWrite);
        EXPECT_EQ(Response(1, "SET0C9", reply), 0);
        EXPECT_EQ(reply, "3E8");
        std::vector<std::string> heard;
        for (const auto& request : drive.Requests())
            heard.push_back(request.command);
        heard.erase(heard.begin(), heard.begin() + static_cast<std::ptrdiff_t>(before));
        std::vector<std::string> expected{"JOG+", "JOG0"};
        if (c.startAnswerLost != c.stopAnswerLost)
            expected.push_back("JOG0");
        expected.push_back("SET0C9");
        EXPECT_EQ(heard, expected) << "a start went twice, or after its stop, or the stop went unanswered";
    }
}

// A hold (or a stop the drive was told at once) that waits its turn on the line, crossed by a stop
// written at once to its own drive or another, its answer lost: the answer that came cannot be told
// for its own, so it is written again, never told as not confirmed as a start would be. A drive
// silent to it and to the stop through a found drive's tries is lost.
TEST_P(CommandLinkTest, AHoldCrossedByAStopIsWrittenAgainNeverLeftUnconfirmed) {
    drive.SetLineSpeed(9600);
    // Long enough for a pulse of the user's input, where the stop is given, while the hold waits.
    drive.SetTurnaround(std::chrono::milliseconds(WireClock::kPulseMs + 10));
    static const struct Case {
        const char* name;
        short stopNode;
        bool silent; // the drive answers neither
    } cases[] = {
        {"its answer lost", 1, false},
        {"its answer lost, another drive's stop", 10, false},
        {"a silent drive", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeActive();
        link()->RefreshNode(10);
        ASSERT_TRUE(link()->IsNodeActive(10));
        std::atomic<int> holds{0};
        drive.SetHandler([&](const CommandRequest& r) -> std::optional<CommandAnswer> {
            if (r.node == 1 && (c.silent || (r.command == "JOG0" && ++holds == 1)))
                return CommandAnswer::Silent();
            return CommandAnswer::Status(sym::ACK);
        });
        const size_t before = drive.RequestCount();
        {
            const StopFromPump stop(link(), c.stopNode, "SVROF");
            if (c.silent) {
                EXPECT_COMM_ERROR(Hold(1, "JOG0"), ZRCommError::NoResponse, "No response from drive");
                EXPECT_FALSE(link()->IsNodeActive(1));
            } else {
                EXPECT_EQ(Hold(1, "JOG0"), 0) << "a hold was told as not confirmed";
            }
        }
        ASSERT_TRUE(StopFromPump::Given());
        std::vector<std::string> heard;
        for (const auto& request : drive.Requests())
            heard.push_back(request.command);
        heard.erase(heard.begin(), heard.begin() + static_cast<std::ptrdiff_t>(before));
        // The hold took the one answer that came; the stop is written again for its own (up to its
        // tries), and then the hold.
        const std::vector<std::string> expected =
            c.silent ? std::vector<std::string>{"JOG0", "SVROF", "SVROF", "SVROF", "JOG0", "JOG0"}
                     : std::vector<std::string>{"JOG0", "SVROF", "SVROF", "JOG0"};
        EXPECT_EQ(heard, expected);
        drive.SetHandler(TwoParametersAndAWrite);
        if (!c.silent) {
            // What is owed is waited out before the next request, which takes its own reply.
            std::string reply;
            EXPECT_EQ(Response(1, "SET0C9", reply), 0);
            EXPECT_EQ(reply, "3E8");
        }
    }
}

// A stop written at once counts as taken only once its own answer came: one the drive did not answer
// goes again, ahead of the next request, with a found drive's tries; then it is given up. The writer
// hears which.
TEST_P(CommandLinkTest, AStopWrittenAtOnceIsWrittenAgainUntilItsOwnAnswerComes) {
    using Hostile = wiresim::PtySimulator::Hostile;
    MakeActive();
    drive.SetHandler(
        [](const CommandRequest&) { return std::optional<CommandAnswer>(CommandAnswer::Status(sym::ACK)); });
    const std::string stop = Framed("01#JOG0:");
    for (const int lost : {0, 1, 2, 3}) {
        SCOPED_TRACE(lost);
        drive.Calm();
        if (lost > 0)
            drive.SetHostile(Hostile::Silent, lost);
        std::vector<bool> told;
        const size_t before = drive.RequestCount();
        port.WriteAtOnce(reinterpret_cast<const unsigned char*>(stop.data()), stop.size(), &CommandLink::AnswerStep,
                         [&](bool answered) { told.push_back(answered); });
        // The next request's wait for what is owed.
        std::string reply;
        drive.SetHandler(TwoParametersAndAWrite);
        const int error = Response(1, "SET0C9", reply);
        drive.SetHandler(
            [](const CommandRequest&) { return std::optional<CommandAnswer>(CommandAnswer::Status(sym::ACK)); });
        EXPECT_EQ(told, std::vector<bool>{lost < SerialComm::kAtOnceTries});
        std::vector<std::string> heard;
        for (const auto& request : drive.Requests())
            heard.push_back(request.command);
        heard.erase(heard.begin(), heard.begin() + static_cast<std::ptrdiff_t>(before));
        std::vector<std::string> expected(static_cast<size_t>(std::min(lost + 1, SerialComm::kAtOnceTries)), "JOG0");
        expected.push_back("SET0C9");
        ASSERT_GE(heard.size(), expected.size());
        heard.resize(expected.size());
        EXPECT_EQ(heard, expected) << "the stop went unanswered, or a request went before it was";
        if (lost < SerialComm::kAtOnceTries)
            EXPECT_EQ(error, 0);
        else
            (void)error;
        MakeActive();
    }
}

// The user-interface thread waiting for the line while another thread's exchange holds it still
// takes the user's input (its wait hook): a stop given then goes between that exchange's frames,
// and that exchange, crossed, is not tried again.
TEST_P(CommandLinkTest, AThreadWaitingForTheLineTakesInputAndItsStopGoesBeforeTheHoldersNextTry) {
    MakeActive();
    link()->RefreshNode(10);
    ASSERT_TRUE(link()->IsNodeActive(10));
    // Node 10 stays silent through all its tries.
    drive.SetHandler([](const CommandRequest& r) -> std::optional<CommandAnswer> {
        if (r.command == "EN")
            return CommandAnswer::Silent();
        return CommandAnswer::Status(sym::ACK);
    });
    const size_t before = drive.RequestCount();
    std::thread holder([&] { EXPECT_EQ(Ack(10, "EN"), zelna() ? int{ZelnaComm::NotConfirmed} : int{FenwaComm::NotConfirmed}); });
    ASSERT_TRUE(WaitFor([&] { return drive.RequestCount() > before; }));
    static CommandLink* s_link;
    static std::thread::id s_waiter;
    static std::atomic<bool> s_given;
    s_link = link();
    s_waiter = std::this_thread::get_id();
    s_given = false;
    const WireClock::WaitHook previous = WireClock::GetWaitHook();
    WireClock::SetWaitHook([] {
        if (std::this_thread::get_id() == s_waiter && !s_given.exchange(true))
            s_link->WriteCommand(1, "JOG0");
    });
    EXPECT_EQ(Ack(1, "SVRON"), 0);
    WireClock::SetWaitHook(previous);
    holder.join();
    std::vector<std::string> sent;
    for (const auto& request : drive.Requests())
        sent.push_back(request.command);
    sent.erase(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(before));
    // The stop's acknowledgement came while the enable waited, the only one for the two: the stop is
    // asked again for its own.
    EXPECT_EQ(sent, (std::vector<std::string>{"EN", "JOG0", "JOG0", "SVRON"}))
        << "the stop waited for the other thread's exchange, or the exchange it crossed went again";
}

// A start crossed by a stop where the line garbled both the start's answer and the stop's first write
// (a two-wire line on which the stop met a late drive's answer): the stop written again is answered,
// so the drive is there. The start is not confirmed; the drive is not taken for lost.
TEST_P(CommandLinkTest, AStartWhoseDriveAnsweredTheStopWrittenAgainIsNotConfirmedNotLost) {
    MakeActive();
    std::atomic<int> stops{0};
    drive.SetHandler([&](const CommandRequest& r) -> std::optional<CommandAnswer> {
        if (r.command == "JOG+" || (r.command == "JOG0" && stops++ == 0))
            return CommandAnswer::Silent();
        return CommandAnswer::Status(sym::ACK);
    });
    int error = 0;
    {
        const StopFromPump stop(link());
        error = Ack(1, "JOG+");
    }
    EXPECT_TRUE(StopFromPump::Given());
    EXPECT_EQ(error, zelna() ? int{ZelnaComm::NotConfirmed} : int{FenwaComm::NotConfirmed});
    EXPECT_TRUE(link()->IsNodeActive(1)) << "a drive that answered the stop was taken for lost";
    EXPECT_EQ(stops.load(), 2);
}

// A stop's own answer is its own: after a read that the drive left unanswered, the stop that the
// drive acknowledges at once is done, with a found drive's tries, not taken for lost.
TEST_P(CommandLinkTest, AStopTheDriveAcknowledgedIsDoneAfterUnansweredTries) {
    MakeActive();
    drive.SetHandler(TwoParametersAndAWrite);
    drive.Misbehave(Fault::Silent, 3);
    std::string reply;
    EXPECT_COMM_ERROR(Response(1, "SET0C9", reply), ZRCommError::NoResponse, "No response from drive");
    EXPECT_FALSE(link()->IsNodeActive(1));
    const size_t before = drive.RequestCount();
    const uint32_t start = WireClock::Get().Now();
    EXPECT_EQ(Stop(1, "JOG0"), 0);
    EXPECT_TRUE(link()->IsNodeActive(1));
    EXPECT_EQ(drive.Requests().at(before).command, "JOG0");
    EXPECT_LT(Elapsed(start, WireClock::Get().Now()), 1500);
    // The next request takes its own reply.
    EXPECT_EQ(Response(1, "SET0CA", reply), 0);
    EXPECT_EQ(reply, "7D0");
}

// A read crossed by a stop takes its own framed reply, and the stop's acknowledgement that came
// first costs the next request no wait.
TEST_P(CommandLinkTest, AReadCrossedByAStopKeepsItsReplyAndTheNextRequestWaitsForNothing) {
    MakeActive();
    std::atomic<int> reads{0};
    drive.SetHandler([&](const CommandRequest& r) -> std::optional<CommandAnswer> {
        if (r.command == "SET0C9")
            return ++reads == 1 ? CommandAnswer::Silent() : CommandAnswer::Text("#SET3E8");
        return TwoParametersAndAWrite(r).value_or(CommandAnswer::Status(sym::ACK));
    });
    std::string reply;
    std::atomic<bool> reading{false};
    int error = -1;
    std::thread read([&] {
        reading = true;
        error = Response(1, "SET0C9", reply);
    });
    ASSERT_TRUE(WaitFor([&] { return reading.load(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    link()->WriteCommand(1, "JOG0");
    read.join();
    EXPECT_EQ(error, 0);
    EXPECT_EQ(reply, "3E8");
    const uint32_t start = WireClock::Get().Now();
    EXPECT_EQ(Response(1, "SET0CA", reply), 0);
    EXPECT_EQ(reply, "7D0");
    EXPECT_LT(Elapsed(start, WireClock::Get().Now()), 500) << "waited for an answer that had come";
}

// On a line that answers every request late, past the gap, a stop written during a read's first try:
// the read's retry takes neither the first try's late reply nor the stop's acknowledgement.
TEST_P(CommandLinkTest, AReadCrossedByAStopOnALateLineTakesItsOwnReply) {
    using Hostile = wiresim::PtySimulator::Hostile;
    MakeActive();
    drive.SetHandler(TwoParametersAndAWrite);
    drive.SetHostile(Hostile::LateWhileWaited, -1, 1, lineTime.LineTime(300));
    std::string reply;
    std::atomic<bool> reading{false};
    int error = -1;
    std::thread read([&] {
        reading = true;
        error = Response(1, "SET0CA", reply);
    });
    ASSERT_TRUE(WaitFor([&] { return reading.load(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    link()->WriteCommand(1, "JOG0");
    read.join();
    EXPECT_EQ(error, 0) << "the stop's acknowledgement was taken for the read's answer";
    EXPECT_EQ(reply, "7D0");
    EXPECT_EQ(Response(1, "SET0C9", reply), 0);
    EXPECT_EQ(reply, "3E8");
}

TEST_P(CommandLinkTest, RetryStatusIsTriedThreeTimesOnAnActiveNode) {
    const int exhausted = zelna() ? 6 : 5;
    EXPECT_EQ(Ack(1, "EN"), 0);
    drive.MisbehaveStatus(RetryStatus());
    EXPECT_EQ(Ack(1, "EN"), exhausted) << "inactive node: one try";
    EXPECT_EQ(drive.RequestCount(), 2u);

    MakeActive();
    drive.MisbehaveStatus(RetryStatus());
    EXPECT_EQ(Ack(1, "EN"), 0);
    EXPECT_EQ(drive.RequestCount(), 5u);
    drive.MisbehaveStatus(RetryStatus(), 3);
    EXPECT_EQ(Ack(1, "EN"), exhausted);
    EXPECT_EQ(drive.RequestCount(), 8u);
    EXPECT_TRUE(link()->IsNodeActive(1));
}

// A silent found drive is lost within its three tries' span (0.6 s): a read is written three
// times, 200 ms apart; a command the drive acts on twice, its first wait counting as two tries, so a
// drive a little late acts on it once. A drive not found gets one try.
TEST_P(CommandLinkTest, SilenceIsTriedThreeTimesThenTheNodeIsLost) {
    FakeClock fast(10);
    for (const bool acts : {true, false}) {
        SCOPED_TRACE(acts ? "servo on" : "a read");
        MakeActive();
        const int writes = acts ? 2 : 3;
        drive.Misbehave(Fault::Silent, writes);
        const size_t before = drive.RequestCount();
        const uint32_t start = fast.Now();
        std::string reply;
        EXPECT_COMM_ERROR(acts ? Ack(1, "EN") : Response(1, "MV", reply), ZRCommError::NoResponse,
                          "No response from drive");
        EXPECT_GE(Elapsed(start, fast.Now()), 3 * 200);
        // It measures the link's own waits: a loaded machine adds to them, less than one more wait.
        EXPECT_LT(Elapsed(start, fast.Now()), 4 * 200);
        EXPECT_EQ(drive.RequestCount(), before + writes);
        EXPECT_FALSE(link()->IsNodeActive(1));
    }
    drive.Misbehave(Fault::Silent);
    std::string reply;
    const size_t before = drive.RequestCount();
    EXPECT_COMM_ERROR(Response(1, "MV", reply), ZRCommError::NoResponse, "No response from drive");
    EXPECT_EQ(drive.RequestCount(), before + 1);
}

TEST_P(CommandLinkTest, TextReplies) {
    // Nine characters are too few for a frame.
    AnswerWith(CommandAnswer::Text("#MV"));
    std::string reply;
    EXPECT_COMM_ERROR(Response(1, "MV", reply), ZRCommError::ProtocolError, "Bad response from the drive");
    const struct {
        std::string text, reply;
    } cases[] = {
        {"#MV 1234", "1234"}, {"#MV 12:34", "12"},      {"#MVX", ""},
        {"#SETBSY", "BSY"},   {"#TOK", "TOK"},          {"#SETTOKYO", "TOKYO"},
        {"#SETBSY1", "BSY1"}, {"#SETMm/TOK", "Mm/TOK"}, {"#XXTOK 5", "OK 5"},
    };
    for (const auto& c : cases) {
        AnswerWith(CommandAnswer::Text(c.text));
        std::string reply = "old";
        EXPECT_EQ(Response(1, "MV", reply), 0) << c.text;
        EXPECT_EQ(reply, c.reply) << c.text;
    }
    // A poll's BSY, the whole word: the drive has no value yet, as a bare ACK says.
    AnswerWith(CommandAnswer::Text("#BSY"));
    reply = "old";
    EXPECT_EQ(Response(1, "MV", reply),
              zelna() ? int(ZelnaComm::UnexpectedAck) : int(FenwaComm::UnexpectedAck));
    EXPECT_EQ(reply, "old");
}

// A bare acknowledgement where a read's reply was due means the drive has no value yet, except on a
// line that answers late, where it may be a stop's come past its bound: the read is asked once more.
TEST_P(CommandLinkTest, ABareAcknowledgementToAReadOnALateLineIsAskedOnceMore) {
    MakeActive();
    const int notReady = zelna() ? int(ZelnaComm::UnexpectedAck) : int(FenwaComm::UnexpectedAck);
    // Read on the drive's thread: what its handler takes is its own copy or atomic.
    std::atomic<int> asked{0};
    for (const bool late : {false, true}) {
        SCOPED_TRACE(late ? "late line" : "calm line");
        if (late) {
            const auto line = port.Lock();
            port.HeardLate();
        }
        for (const bool drivesOwn : {false, true}) {
            SCOPED_TRACE(drivesOwn ? "the drive's own not-ready" : "a stray acknowledgement");
            asked = 0;
            drive.SetHandler([&asked, drivesOwn](const CommandRequest&) -> std::optional<CommandAnswer> {
                if (asked++ == 0 || drivesOwn)
                    return CommandAnswer::Status(sym::ACK);
                return CommandAnswer::Text("#MV 1234");
            });
            std::string reply = "old";
            const int error = Response(1, "MV", reply);
            EXPECT_EQ(error, late && !drivesOwn ? 0 : notReady);
            EXPECT_EQ(reply, late && !drivesOwn ? "1234" : "old");
            EXPECT_EQ(asked.load(), late ? 2 : 1);
        }
    }
}

TEST_P(CommandLinkTest, BadTextReplies) {
    MakeActive();
    AnswerWith(CommandAnswer::Text("#MV 1234"));
    std::string reply;
    drive.Misbehave(Fault::ShortFrame);
    EXPECT_COMM_ERROR(Response(1, "MV", reply), ZRCommError::ProtocolError, "Bad response from the drive");

    // Zelna asks again after a wrong checksum; Fenwa gives up at once.
    drive.Misbehave(Fault::BadChecksum);
    size_t before = drive.RequestCount();
    if (zelna()) {
        EXPECT_EQ(Response(1, "MV", reply), 0);
        EXPECT_EQ(reply, "1234");
        EXPECT_EQ(drive.RequestCount(), before + 2);
        drive.Misbehave(Fault::BadChecksum, 3);
        EXPECT_EQ(Response(1, "MV", reply), ZelnaComm::ChecksumError);
    } else {
        EXPECT_COMM_ERROR(Response(1, "MV", reply), ZRCommError::ProtocolError,
                          "Bad response from the drive");
        EXPECT_EQ(drive.RequestCount(), before + 1);
    }
}

// A well-formed reply framed by another node belongs to that drive's exchange: it is passed over, and
// the request reads on for its own reply within its time-outs.
TEST_P(CommandLinkTest, AReplyFramedForAnotherNodeIsPassedOver) {
    MakeActive();
    std::string reply = "old";
    AnswerWith(
        CommandAnswer::Raw(CommandDriveSim::Frame(2, "#MV 99") + CommandDriveSim::Frame(1, "#MV 1234")));
    size_t before = drive.RequestCount();
    EXPECT_EQ(Response(1, "MV", reply), 0);
    EXPECT_EQ(reply, "1234");
    EXPECT_EQ(drive.RequestCount(), before + 1);

    // Nothing of its own follows: that is silence, so an active node is asked again.
    AnswerWith(CommandAnswer::Text("#MV 5678"));
    drive.Misbehave(Fault::OtherNode);
    before = drive.RequestCount();
    EXPECT_EQ(Response(1, "MV", reply), 0);
    EXPECT_EQ(reply, "5678");
    EXPECT_EQ(drive.RequestCount(), before + 2);
    link()->Init(&port);
    drive.Misbehave(Fault::OtherNode);
    reply = "old";
    EXPECT_COMM_ERROR(Response(1, "MV", reply), ZRCommError::NoResponse, "No response from drive");
    EXPECT_EQ(reply, "old");

    // Another drive's "TOK", behind a bare ACK, does not end this command's polls.
    std::atomic<bool> polled{false};
    drive.SetHandler([&polled](const CommandRequest& r) {
        if (r.command != "SV")
            return std::optional<CommandAnswer>(CommandAnswer::Status(sym::ACK));
        if (polled.exchange(true))
            return std::optional<CommandAnswer>(CommandAnswer::Text("#TOK"));
        return std::optional<CommandAnswer>(CommandAnswer::Raw("\x06" + CommandDriveSim::Frame(2, "#TOK") +
                                                               CommandDriveSim::Frame(1, "#BSY")));
    });
    MakeActive();
    before = drive.RequestCount();
    EXPECT_EQ(UntilTok(1, "SV", "0042"), 0);
    EXPECT_EQ(drive.RequestCount(), before + 3);
}

// A drive busy for a moment answers a request past the gap: the link tries again and takes that late
// answer, while the answer to its second try is still on its way. A write is tried again only past
// its tries' whole span, so its drive is later still. The next request to the drive, read or write,
// gets its own answer, never that one: a read's value is the value asked for, and a refused write is
// refused.
TEST_P(CommandLinkTest, AnAnswerOwedByTheDriveIsNeverTheNextRequests) {
    using Hostile = wiresim::PtySimulator::Hostile;
    drive.SetHandler(TwoParametersAndAWrite);
    const int refused = 2;
    const struct {
        const char* name;
        const char* first;
        const char* second;
        const char* firstResult;
        const char* secondResult;
    } pairs[] = {
        {"read then read", "SET0C9", "SET0CA", "3E8", "7D0"},
        {"write then refused write", "CHP0C9050", "CHP0C9FFF", "0", "2"},
        {"read then refused write", "SET0C9", "CHP0C9FFF", "3E8", "2"},
        {"write then read", "CHP0C9050", "SET0CA", "0", "7D0"},
    };
    const auto run = [&](const char* command) {
        std::string reply;
        if (std::string_view(command).starts_with("SET")) {
            const int error = Response(1, command, reply);
            return error ? std::to_string(error) : reply;
        }
        return std::to_string(Ack(1, command));
    };
    ASSERT_EQ(refused, zelna() ? int(ZelnaComm::OutOfRange) : int(FenwaComm::OutOfRange));
    for (int late : {1, 2}) {
        for (const auto& pair : pairs) {
            SCOPED_TRACE(std::string(pair.name) + (late == 1 ? ", one answer late" : ", both answers late"));
            // A drive not heard late before: once heard, its waits would fit it and no request
            // would be tried again.
            port.Init(drive.Path(), 38400);
            link()->Init(&port);
            MakeActive();
            const size_t before = drive.RequestCount();
            const bool writes = !std::string_view(pair.first).starts_with("SET");
            drive.SetHostile(Hostile::Late, late, 1, std::chrono::milliseconds(writes ? 500 : 250));
            EXPECT_EQ(run(pair.first), pair.firstResult);
            EXPECT_EQ(run(pair.second), pair.secondResult);
            EXPECT_EQ(drive.RequestCount(), before + 3) << "the first request tried twice, the second once";
            drive.Calm();
            EXPECT_EQ(run(pair.second), pair.secondResult) << "nothing is left over for a later request";
        }
    }
}

// A line whose answers come late throughout: whether the exchange took one of them or none, what it
// left unanswered is owed, for answers up to a second after their try, and the next request takes
// its own answer or none, never an earlier request's value or refusal.
TEST_P(CommandLinkTest, OnALineLateThroughoutNoRequestTakesAnothersAnswer) {
    using Hostile = wiresim::PtySimulator::Hostile;
    std::atomic<int> asked{0};
    std::chrono::microseconds secondLate{0};
    drive.SetHandler([&](const CommandRequest& r) {
        // The answer to the retry comes later still than the first one.
        if (r.command != "LIV" && ++asked == 2 && secondLate.count() > 0)
            drive.SetHostile(Hostile::Late, 1, 1, secondLate);
        return TwoParametersAndAWrite(r);
    });
    // The reply, the command error, or "lost".
    const auto run = [&](const char* command) {
        try {
            std::string reply;
            if (std::string_view(command).starts_with("SET")) {
                const int error = Response(1, command, reply);
                return error ? std::to_string(error) : reply;
            }
            return std::to_string(Ack(1, command));
        } catch (const ZRCommError& e) {
            EXPECT_EQ(e.GetError(), ZRCommError::NoResponse);
            return std::string("lost");
        }
    };

    // Every answer later than the three tries of a found drive: the read is lost (or, where the
    // machine held the reader back past the answer, takes its own), and the next one finds its own
    // value or nothing.
    MakeActive();
    drive.SetHostile(Hostile::Late, -1, 1, lineTime.LineTime(650));
    const std::string first = run("SET0C9");
    EXPECT_TRUE(first == "lost" || first == "3E8") << first;
    const std::string next = run("SET0CA");
    EXPECT_TRUE(next == "lost" || next == "7D0") << next;
    drive.Calm();
    MakeActive();
    EXPECT_EQ(run("SET0CA"), "7D0");
    EXPECT_EQ(run("SET0C9"), "3E8");

    // The first answer comes past the gap and the retry's 600 ms after the retry.
    const struct {
        const char* first;
        const char* second;
        const char* firstResult;
        const char* secondResult;
    } pairs[] = {
        {"SET0C9", "SET0CA", "3E8", "7D0"},
        {"CHP0C9050", "CHP0C9FFF", "0", "2"},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.first);
        MakeActive();
        asked = 0;
        secondLate = lineTime.LineTime(600);
        drive.SetHostile(Hostile::Late, 1, 1, lineTime.LineTime(250));
        EXPECT_EQ(run(pair.first), pair.firstResult);
        EXPECT_EQ(run(pair.second), pair.secondResult);
        secondLate = {};
        drive.Calm();
    }
}

// A drive takes one request at a time and answers each a pause after it took it up, so the answers
// a request's tries are still owed come one pause after another, long after the last try. Each is
// waited for up to a second after the answer before it: every read gets its own value. A drive
// whose answers come after its three tries is lost, never given another read's value; its late
// answers tell how late it is, and from then on its waits fit it.
TEST_P(CommandLinkTest, OnALineLateThroughoutByUpToASecondEachReadGetsItsOwnValue) {
    using Hostile = wiresim::PtySimulator::Hostile;
    drive.SetHandler(TwoParametersAndAWrite);
    FakeClock fast(20);
    drive.SetTurnaround(fast.LineTime(2));
    // Well past the three tries' waits: a loaded machine's scheduling, at twenty times line speed,
    // can move a wait's end by tens of line milliseconds.
    const struct {
        int late;
        int lost; // of the four reads
    } cases[] = {{800, 1}, {500, 0}, {900, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.late);
        MakeActive();
        drive.SetHostile(Hostile::LateWhileWaited, -1, 1, fast.LineTime(c.late));
        int lost = 0;
        for (const std::string command : {"SET0C9", "SET0CA", "SET0C9", "SET0CA"}) {
            // A Retry asks a drive lost with a found drive's tries.
            if (!link()->IsNodeActive(1))
                link()->RefreshNode(1, true);
            std::string reply = "none";
            try {
                EXPECT_EQ(Response(1, command, reply), 0) << command;
                EXPECT_EQ(reply, command == "SET0C9" ? "3E8" : "7D0") << command;
            } catch (const ZRCommError& e) {
                EXPECT_EQ(e.GetError(), ZRCommError::NoResponse);
                EXPECT_EQ(reply, "none");
                ++lost;
            }
        }
        EXPECT_EQ(lost, c.lost);
        drive.Calm();
    }
    MakeActive();
    std::string reply;
    EXPECT_EQ(Response(1, "SET0CA", reply), 0);
    EXPECT_EQ(reply, "7D0");
}

// A command the drive acts on (a jog start, servo on) is written once to a drive that answers late,
// up to two of its tries' waits: the drive acts once. A drive later than that, not heard late before,
// is tried again, as one that did not hear it, and its first answer is the command's; one silent
// through the tries' span is lost. Once heard so late, its waits fit it and the command goes once.
TEST_P(CommandLinkTest, ACommandADriveActsOnIsWrittenOnceToALateDrive) {
    using Hostile = wiresim::PtySimulator::Hostile;
    drive.SetHandler(TwoParametersAndAWrite);
    const struct {
        bool fresh;
        int late;
        int writes;
        bool lost;
    } cases[] = {{true, 300, 1, false}, {true, 500, 2, false}, {true, 700, 2, true}, {false, 450, 1, false},
                 {false, 700, 1, false}};
    for (const auto& [fresh, late, writes, lost] : cases) {
        SCOPED_TRACE(std::to_string(late) + (fresh ? ", not heard late before" : ""));
        if (fresh) {
            port.Init(drive.Path(), 38400);
            link()->Init(&port);
        }
        MakeActive();
        const size_t before = drive.RequestCount();
        drive.SetHostile(Hostile::Late, 1, 1, std::chrono::milliseconds(late));
        if (lost)
            EXPECT_COMM_ERROR(Ack(1, "EN"), ZRCommError::NoResponse, "No response from drive");
        else
            EXPECT_EQ(Ack(1, "EN"), 0);
        EXPECT_EQ(drive.RequestCount() - before, static_cast<size_t>(writes));
        drive.Calm();
        std::string reply;
        EXPECT_EQ(Response(1, "SET0CA", reply), 0) << "nothing is left over for the next request";
        EXPECT_EQ(reply, "7D0");
    }
}

// A store on a line late throughout is written once: its acknowledgement is waited for, as the
// drive stores again on a second asking. One acknowledged later than two of its tries' waits, by a
// drive not heard so late before, is written again: the acknowledgement that retry is owed comes before any
// poll's answer and is no poll's answer. Either way the store the drive took is told done, and nothing is
// left for the request after it. Each poll is answered too, only after its retry went out: a drive busy for
// several polls is still there.
TEST_P(CommandLinkTest, AStoreOnALateLineIsToldDone) {
    using Hostile = wiresim::PtySimulator::Hostile;
    // The first store late past its tries goes twice; its lateness heard, the next goes once.
    const struct {
        int busy;
        bool storeLate;
        int writes;
    } cases[] = {{1, true, 2}, {4, true, 1}, {1, false, 1}, {4, false, 1}};
    for (const auto& [busy, storeLate, writes] : cases) {
        SCOPED_TRACE(std::to_string(busy) + (storeLate ? ", the store's answer past its tries" : ""));
        drive.SetLongCommand("STR", busy);
        MakeActive();
        const auto stores = [this] {
            const auto requests = drive.Requests();
            return std::count_if(requests.begin(), requests.end(),
                                 [](const CommandRequest& r) { return r.command == "STR00D00000003"; });
        };
        const auto before = stores();
        FakeClock fast(20);
        drive.SetTurnaround(fast.LineTime(2));
        if (storeLate) {
            drive.SetHostile(Hostile::LateWhileWaited, 1, 1, fast.LineTime(500));
            drive.SetHandler([&](const CommandRequest& r) {
                // Its polls late too, once the store's retry went out.
                if (r.command == "STR00D00000003" && stores() - before == 2)
                    drive.SetHostile(Hostile::LateWhileWaited, -1, 1, fast.LineTime(250));
                return std::optional<CommandAnswer>();
            });
        } else {
            drive.SetHostile(Hostile::LateWhileWaited, -1, 1, fast.LineTime(250));
        }
        EXPECT_EQ(UntilTok(1, "STR", "00D00000003"), 0);
        EXPECT_EQ(stores() - before, writes);
        drive.SetHandler(nullptr);
        drive.Calm();
        EXPECT_EQ(Ack(1, "EN"), 0);
    }
}

// One lost answer makes no late line: the exchange that lost it and took its retry's answer leaves
// that one answer owed, waited for once, and the probes of empty nodes after it cost their
// silences alone, as on a line that never lost one.
TEST_P(CommandLinkTest, OneLostAnswerMakesNoLateLine) {
    using Hostile = wiresim::PtySimulator::Hostile;
    drive.SetHandler(TwoParametersAndAWrite);
    MakeActive();
    FakeClock fast(20);
    drive.SetTurnaround(fast.LineTime(2));
    drive.SetHostile(Hostile::Silent, 1);
    std::string reply;
    EXPECT_EQ(Response(1, "SET0C9", reply), 0);
    EXPECT_EQ(reply, "3E8");
    const uint32_t start = fast.Now();
    for (short node = 2; node < 10; ++node) {
        link()->RefreshNode(node);
        EXPECT_FALSE(link()->IsNodeActive(node));
    }
    // The owed second once, then eight gaps of 200 ms.
    EXPECT_LT(Elapsed(start, fast.Now()), static_cast<int32_t>(SerialComm::kOwedAnswerMs) + 8 * 200 + 400);
    EXPECT_FALSE(port.AnswersLate());
}

// Of the two answers a read's retries are still owed, the first is lost and the second comes after
// the wait for them ended, while the next read of the drive waits for its own: that reply carries the
// letters of the earlier read, whose answers may come up to a second after one another, and is
// passed over.
TEST_P(CommandLinkTest, ALateReplyOfAnEarlierReadStillOwedIsPassedOver) {
    using Hostile = wiresim::PtySimulator::Hostile;
    FakeClock fast(5);
    drive.SetTurnaround(fast.LineTime(2));
    std::atomic<int> asked{0};
    drive.SetHandler([&](const CommandRequest& r) {
        if (r.command != "STS")
            return TwoParametersAndAWrite(r);
        // The first try answered in the third try's gap, the second's lost, the third's 1.1 s late.
        switch (++asked) {
        case 1:
            drive.SetHostile(Hostile::LateWhileWaited, 1, 1, fast.LineTime(500));
            break;
        case 2:
            drive.SetHostile(Hostile::Silent, 1);
            break;
        default:
            drive.SetHostile(Hostile::LateWhileWaited, 1, 1, fast.LineTime(1100));
            break;
        }
        return std::optional<CommandAnswer>(CommandAnswer::Text("#STS 0"));
    });
    MakeActive();
    std::string reply;
    EXPECT_EQ(Response(1, "STS", reply), 0);
    EXPECT_EQ(reply, " 0");
    EXPECT_EQ(Response(1, "SET0CA", reply), 0);
    EXPECT_EQ(reply, "7D0");
    EXPECT_EQ(drive.HostileCount(), 3);
}

// Waiting for an owed answer costs only the wait for it: a drive that answers at once costs
// nothing, and one that never answers costs the bound once, not every request after it.
TEST_P(CommandLinkTest, AnOwedAnswerIsWaitedForWithinItsBound) {
    using Hostile = wiresim::PtySimulator::Hostile;
    MakeActive();
    AnswerWith(CommandAnswer::Text("#SET3E8"));
    WireClock& clock = WireClock::Get();
    // The first try's answer is lost, the second's taken: the first's is owed, but never comes.
    drive.SetHostile(Hostile::Silent, 1);
    std::string reply;
    EXPECT_EQ(Response(1, "SET0C9", reply), 0);
    uint32_t start = clock.Now();
    EXPECT_EQ(Response(1, "SET0C9", reply), 0);
    const int32_t owedWait = Elapsed(start, clock.Now());
    // The bound counts from the try the answer is owed for, which went out a turnaround before.
    EXPECT_GE(owedWait, static_cast<int32_t>(SerialComm::kOwedAnswerMs) - 60);
    EXPECT_LT(owedWait, static_cast<int32_t>(SerialComm::kOwedAnswerMs) + 150);
    start = clock.Now();
    EXPECT_EQ(Response(1, "SET0C9", reply), 0);
    EXPECT_LT(Elapsed(start, clock.Now()), 100) << "the debt was settled once";
}

// A drive played by the line's clock itself, so that an answer arrives at an exact moment of the
// exchange: the answer to request number `late` just after the link stopped waiting for the request
// `after` requests later (0: for that request itself); every answer before it at once, and every
// one after it lateMs after its request, in order, as a drive takes one request at a time. Request n
// takes answers[n - 1], the last answer when there are fewer.
class AnswerAfterTheGap final : public WireClock {
public:
    AnswerAfterTheGap(std::vector<std::string> answers, int late, int after = 0, uint32_t lateMs = 0)
        : m_answers(std::move(answers)), m_late(late), m_after(after), m_lateMs(lateMs) {
        if (::openpty(&m_master, &m_slave, nullptr, nullptr, nullptr) != 0)
            throw std::runtime_error("openpty failed");
        ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
        m_path = ::ttyname(m_slave);
        WireClock::Install(this);
    }
    ~AnswerAfterTheGap() override {
        WireClock::Install(m_previous);
        ::close(m_slave);
        ::close(m_master);
    }
    const std::string& Path() const { return m_path; }
    int Requests() const { return static_cast<int>(m_requestAt.size()); }

    uint32_t Now() override { return m_now; }
    // A reader's yield between two looks at the line brings nothing: its wait for input does.
    void Sleep(uint32_t ms) override { m_now += ms; }
    void WaitReadable(int, uint32_t ms) override { Wait(ms); }

private:
    // The link's wait runs from the request's end: its 12 characters take 4 ms at 38400 baud.
    static constexpr uint32_t kGapMs = 200 + 4;

    // Whether the answer to request number n (from 1) is due now; those before it were sent.
    bool Due(size_t n) const {
        if (static_cast<int>(n) < m_late)
            return true;
        if (static_cast<int>(n) == m_late)
            return m_requestAt.size() >= n + m_after && m_now - m_requestAt[n - 1 + m_after] > kGapMs;
        return m_now - std::max(m_requestAt[n - 1], m_answeredAt) >= m_lateMs;
    }
    void Wait(uint32_t ms) {
        char byte;
        while (::read(m_master, &byte, 1) == 1) {
            if (byte == '\x03')
                m_requestAt.push_back(m_now);
        }
        while (m_sent < m_requestAt.size() && Due(m_sent + 1)) {
            const std::string& answer = m_answers[std::min(m_sent + 1, m_answers.size()) - 1];
            (void)!::write(m_master, answer.data(), answer.size());
            pollfd p{m_slave, POLLIN, 0};
            ::poll(&p, 1, 1000);
            m_answeredAt = m_now;
            ++m_sent;
        }
        m_now += ms;
    }

    WireClock* const m_previous = &WireClock::Get();
    const std::vector<std::string> m_answers;
    const int m_late;
    const int m_after;
    const uint32_t m_lateMs;
    std::string m_path;
    int m_master = -1, m_slave = -1;
    uint32_t m_now = 0, m_answeredAt = 0;
    std::vector<uint32_t> m_requestAt;
    size_t m_sent = 0;
};

// An answer that comes just as the wait for a try ended is the request's: it is read, not dropped by
// the purge before the next try, so a drive that answers within its tries' time (a first try's answer
// 400 ms late on a line late throughout) is never lost, and the next read waits only for what is
// still owed.
TEST_P(CommandLinkTest, AnAnswerComingAsTheWaitForATryEndsIsTheRequests) {
    const struct {
        const char* what;
        int after;
        uint32_t lateMs;
        int requests; // the node's refresh and the read's tries
        int32_t nextWithin;
    } cases[] = {
        {"just after its own try's wait", 0, 0, 2, 100},
        {"just after the retry's wait, every later answer 300 ms late", 1, 300, 3, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AnswerAfterTheGap line({"\x06", CommandDriveSim::Frame(1, "#SET3E8")}, 2, c.after, c.lateMs);
        SerialComm late;
        late.Init(line.Path(), 38400);
        link()->Init(&late);
        MakeActive();
        std::string reply;
        try {
            EXPECT_EQ(Response(1, "SET0C9", reply), 0);
        } catch (const ZRCommError& e) {
            ADD_FAILURE() << "lost: " << e.GetError();
        }
        EXPECT_EQ(reply, "3E8");
        EXPECT_EQ(line.Requests(), c.requests) << "the read was tried again";
        const uint32_t start = line.Now();
        reply.clear();
        EXPECT_EQ(Response(1, "SET0C9", reply), 0);
        EXPECT_EQ(reply, "3E8");
        EXPECT_LT(Elapsed(start, line.Now()), c.nextWithin) << "waited for an answer that had come";
        link()->Init(&port);
    }
}

// The drive's reply names no command: any well-formed frame of the node is the reply, whatever
// letters it carries. Bytes before a frame's STX that are no status byte are no part of it, such as
// another protocol's late end of transmission.
TEST_P(CommandLinkTest, TheNodesFrameIsItsReply) {
    const std::string dleEot = "\x10\x04";
    const struct {
        const char* name;
        std::string answer;
        const char* reply;
    } cases[] = {
        {"other letters", CommandDriveSim::Frame(1, "#XET123"), "123"},
        {"an end of transmission first", dleEot + CommandDriveSim::Frame(1, "#STS 0"), " 0"},
        {"noise, then a stray ETX first", "\x7F\x03" + CommandDriveSim::Frame(1, "#STS 0"), " 0"},
        {"a torn frame first",
         "\x02"
         "01#SE" +
             CommandDriveSim::Frame(1, "#STS 0"),
         " 0"},
    };
    MakeActive();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnswerWith(CommandAnswer::Raw(c.answer));
        const size_t before = drive.RequestCount();
        std::string reply = "old";
        EXPECT_EQ(Response(1, "STS", reply), 0);
        EXPECT_EQ(reply, c.reply);
        EXPECT_EQ(drive.RequestCount(), before + 1) << "taken at the first try";
    }
}

TEST(CommandLinkHelpers, CountsWholeAnswers) {
    const std::string frame = CommandDriveSim::Frame(1, "#SET3E8");
    const struct {
        std::string bytes;
        size_t answers;
    } cases[] = {
        {"", 0},
        {"\x06", 1},
        {"\x06\x15\x18\x1D\x1E\x1F\x0F", 7},
        {frame, 1},
        {frame.substr(0, 5), 0},
        {"\x10\x04" + frame + "\x06", 2},
        {"\x02"
         "01#SET\x06",
         0}, // a status byte's value inside a frame is text
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandLink::CountAnswers(c.bytes), c.answers) << ::testing::PrintToString(c.bytes);
}

TEST_P(CommandLinkTest, StatusByteWhereATextReplyWasExpected) {
    struct Case {
        uint8_t status;
        int error; // -1: bad response
    };
    std::vector<Case> cases;
    if (zelna())
        cases = {{sym::ACK, 5}, {sym::US, 3}, {sym::GS, 1}, {sym::RS, 2}, {sym::CAN, -1}};
    else
        cases = {{sym::ACK, 4}, {sym::US, 3}, {sym::GS, 1}, {sym::SI, -1}};
    for (const auto& c : cases) {
        AnswerWith(CommandAnswer::Status(c.status));
        std::string reply;
        if (c.error < 0)
            EXPECT_COMM_ERROR(Response(1, "MV", reply), ZRCommError::ProtocolError,
                              "Bad response from the drive");
        else
            EXPECT_EQ(Response(1, "MV", reply), c.error) << int(c.status);
    }
    // A bare ACK carries no node and may be what an earlier exchange left on its way: a reply that
    // follows it within the gap is this request's.
    AnswerWith(CommandAnswer::Raw("\x06" + CommandDriveSim::Frame(1, "#MV 7")));
    std::string reply;
    EXPECT_EQ(Response(1, "MV", reply), 0);
    EXPECT_EQ(reply, "7");
    if (zelna()) {
        drive.SetHandler({});
        MakeActive();
        AnswerWith(CommandAnswer::Text("#MV 7"));
        drive.MisbehaveStatus(sym::NAK);
        reply.clear();
        EXPECT_EQ(Response(1, "MV", reply), 0);
        EXPECT_EQ(reply, "7");
    }
}

TEST_P(CommandLinkTest, LongCommandIsPolledUntilDone) {
    drive.SetLongCommand("SV", 2);
    EXPECT_EQ(UntilTok(1, "SV", "0042"), 0);
    auto requests = drive.Requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].command, "SV0042");
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(requests[i].command, "SV");

    AnswerWith(CommandAnswer::Status(sym::GS));
    EXPECT_EQ(UntilTok(1, "SV", "0042"), 1);

    // After the acknowledgement only BSY or TOK will do.
    drive.SetHandler([](const CommandRequest& r) {
        return std::optional<CommandAnswer>(r.command == "SV" ? CommandAnswer::Text("#DONE")
                                                              : CommandAnswer::Status(sym::ACK));
    });
    EXPECT_COMM_ERROR(UntilTok(1, "SV", "1"), ZRCommError::ProtocolError, "Bad response from the drive");
    drive.SetHandler([](const CommandRequest& r) {
        return std::optional<CommandAnswer>(CommandAnswer::Status(r.command == "SV" ? sym::US : sym::ACK));
    });
    EXPECT_COMM_ERROR(UntilTok(1, "SV", "1"), ZRCommError::ProtocolError, "Bad response from the drive");
}

TEST_P(CommandLinkTest, DriveBusyForMoreThanTwentySeconds) {
    drive.SetLongCommand("SV", 1000000);
    FakeClock clock;
    std::thread jumper([&] {
        WaitFor([&] { return drive.RequestCount() >= 4; });
        clock.Advance(20100);
    });
    EXPECT_COMM_ERROR(UntilTok(1, "SV", "1"), ZRCommError::NoResponse, "Command Timeout");
    jumper.join();
}

// Every other poll answered BSY, the rest not at all or spoilt: each BSY leaves the next poll its
// own tries, yet the polls together keep the store's bound.
TEST_P(CommandLinkTest, AStoreWhoseDriveAnswersBusyToEveryOtherPollEndsWithinItsBound) {
    enum class Rest { Silent, BadChecksum };
    // One clock throughout: what the first store leaves owed is bounded in its time.
    FakeClock fast(200);
    for (const Rest rest : {Rest::Silent, Rest::BadChecksum}) {
        SCOPED_TRACE(rest == Rest::Silent ? "silent" : "bad checksum");
        MakeActive();
        const uint32_t start = fast.Now();
        std::atomic<int> polls{0};
        std::atomic<bool> toldDone{false};
        drive.SetHandler([&](const CommandRequest& r) -> std::optional<CommandAnswer> {
            if (r.command != "SV")
                return CommandAnswer::Status(sym::ACK);
            const int poll = polls++;
            // The drive takes its time over each poll.
            fast.Advance(100);
            // Far past the bound: a store still polling then is told done, so a fault cannot hang.
            if (static_cast<int32_t>(fast.Now() - start) > 40000) {
                toldDone = true;
                return CommandAnswer::Text("#TOK");
            }
            if (poll % 2 == 0)
                return CommandAnswer::Text("#BSY");
            if (rest == Rest::Silent)
                return CommandAnswer::Silent();
            return CommandAnswer::Raw(CommandDriveSim::Frame(1, "#BSY", false));
        });
        if (rest == Rest::BadChecksum && !zelna())
            // A spoilt frame is a bad response to the Fenwa dialect: the store ends at the first.
            EXPECT_COMM_ERROR(UntilTok(1, "SV", "1"), ZRCommError::ProtocolError, "Bad response from the drive");
        else
            EXPECT_COMM_ERROR(UntilTok(1, "SV", "1"), ZRCommError::NoResponse, "Command Timeout");
        const int32_t took = static_cast<int32_t>(fast.Now() - start);
        EXPECT_LE(took, 20000 + 1000);
        EXPECT_FALSE(toldDone);
        drive.SetHandler({});
    }
}

TEST_P(CommandLinkTest, RefreshNode) {
    link()->RefreshNode(0x101);
    EXPECT_TRUE(link()->IsNodeActive(1));
    EXPECT_EQ(drive.Requests().back().command, "LIV");

    FakeClock fast(10);
    drive.Misbehave(Fault::Silent, 3);
    link()->RefreshNode(1);
    EXPECT_FALSE(link()->IsNodeActive(1));
    EXPECT_EQ(drive.RequestCount(), 4u);

    AnswerWith(CommandAnswer::Status(sym::GS));
    EXPECT_COMM_ERROR(link()->RefreshNode(1), ZRCommError::ProtocolError, "Bad response from the drive");
}

// A status byte names no node, and a probe of a node not yet found tries once. A drive's answer
// that comes after its probe gave up, while the probes of the nodes after it run, makes no drive of
// the node whose probe hears it: that probe asks once more at once, and the late answer comes no
// second time. A drive that answers its probe at once is found, whatever went unanswered before.
TEST_P(CommandLinkTest, ALateAnswerToAProbeFindsNoDriveAtTheNodesProbedAfter) {
    using Hostile = wiresim::PtySimulator::Hostile;
    FakeClock fast(20);
    drive.SetTurnaround(fast.LineTime(2));
    drive.SetHostile(Hostile::LateWhileWaited, 1, 1, fast.LineTime(350));
    link()->RefreshNode(1);
    EXPECT_FALSE(link()->IsNodeActive(1)) << "one probe for a node not yet found";
    for (short node = 2; node < 10; ++node) {
        link()->RefreshNode(node);
        EXPECT_FALSE(link()->IsNodeActive(node)) << "node " << node;
    }
    EXPECT_EQ(drive.HostileCount(), 1) << "the late answer came while the nodes after were probed";
    const size_t asked = drive.RequestCount();
    link()->RefreshNode(10);
    EXPECT_TRUE(link()->IsNodeActive(10));
    EXPECT_EQ(drive.RequestCount() - asked, 2u) << "asked again: node 9's probe may still have been answered";
    link()->RefreshNode(1);
    EXPECT_TRUE(link()->IsNodeActive(1));
}

// The node asked once more is a drive that answered: its late answer to that ask is waited for on
// its next try, as a found drive's is, so the drive is found.
TEST_P(CommandLinkTest, ADriveAskedAgainAfterAnotherNodesLateAnswerIsFoundThoughItAnswersLate) {
    using Hostile = wiresim::PtySimulator::Hostile;
    FakeClock fast(20);
    drive.SetTurnaround(fast.LineTime(2));
    // Node 1's answer comes 100 ms into node 10's 200 ms gap, and node 10's 100 ms into its second try's.
    drive.SetHostile(Hostile::LateWhileWaited, 2, 1, fast.LineTime(300));
    link()->RefreshNode(1);
    EXPECT_FALSE(link()->IsNodeActive(1));
    link()->RefreshNode(10);
    EXPECT_EQ(drive.HostileCount(), 2) << "node 1's answer came while node 10 was probed, and node 10's late";
    EXPECT_TRUE(link()->IsNodeActive(10));
}

TEST_P(CommandLinkTest, TerminalSingleByteAnswers) {
    struct Case {
        uint8_t status;
        std::string message, reply;
    };
    std::vector<Case> cases = {
        {sym::ACK, "{ACK}", ""},
        {sym::US, "{US} Invalid Command", ""},
        {sym::GS, "{GS} Drive Enabled", ""},
        {0x41, "(response not understood)", "{0x41}"},
        {0xC1, "(response not understood)", "{0xFFFFFFC1}"},
    };
    if (zelna()) {
        cases.push_back({sym::RS, "{RS} Out of Range", ""});
        cases.push_back({sym::CAN, "{CAN} Cancellation Command", ""});
        cases.push_back({sym::NAK, "{NAK} Checksum Error", ""});
    } else {
        cases.push_back({sym::RS, "(response not understood)", "{0x1E}"});
    }
    for (const auto& c : cases) {
        AnswerWith(CommandAnswer::Status(c.status));
        std::string reply = "old";
        EXPECT_COMM_ERROR(link()->DumbTerminalMsg(1, "X", reply), ZRCommError::ProtocolError, c.message);
        EXPECT_EQ(reply, c.reply) << c.message;
    }
}

TEST_P(CommandLinkTest, TerminalTimeOut) {
    FakeClock fast(20);
    drive.Misbehave(Fault::Silent);
    std::string reply;
    uint32_t start = fast.Now();
    EXPECT_COMM_ERROR(link()->DumbTerminalMsg(1, "X", reply), ZRCommError::NoResponse, "Timeout");
    EXPECT_GE(Elapsed(start, fast.Now()), 2000);
}

// A line that never goes quiet ends the terminal exchange at the reply-size limit.
TEST_P(CommandLinkTest, TerminalGivesUpOnALineThatKeepsTalking) {
    std::string reply;
    // A reply far longer than any frame, sent in one go.
    AnswerWith(CommandAnswer::Text(std::string(6000, 'A')));
    EXPECT_COMM_ERROR(link()->DumbTerminalMsg(1, "X", reply), ZRCommError::ProtocolError,
                      "Bad response from the drive");
    EXPECT_EQ(reply.size(), 4096u);
    port.Purge(true);
}

TEST_P(CommandLinkTest, TerminalReplyAtSlowBaudRatesArrivesWhole) {
    // At 1200 baud characters come more than 1 ms apart; the clock runs at a quarter speed so
    // the gaps are clear of a busy machine's delays.
    port.Init(drive.Path(), 1200);
    FakeClock slow(0.25);
    drive.SetByteDelay(std::chrono::milliseconds(8));
    std::string reply;
    link()->DumbTerminalMsg(1, "HELLO", reply);
    EXPECT_EQ(reply, Framed("01HELLO:"));
}

// What an earlier exchange left unread (a reply that came after its terminal gave up, a stray byte)
// never stands in for a command's own reply, whichever family's terminal left it.
TEST(TerminalOnASharedLine, EachCommandShowsItsOwnReply) {
    using Hostile = wiresim::PtySimulator::Hostile;
    enum class Before { LateAfterTheWait, StrayByteThenALateAnswer };
    constexpr short kFenwa = 1, kZelna = 2;
    const struct {
        const char* name;
        bool firstZelna;
        bool secondZelna;
        Before before;
    } cases[] = {
        {"Fenwa after a Fenwa reply that came late", false, false, Before::LateAfterTheWait},
        {"Zelna after a Zelna reply that came late", true, true, Before::LateAfterTheWait},
        {"Zelna after a Fenwa reply that came late", false, true, Before::LateAfterTheWait},
        {"Fenwa after a Zelna reply that came late", true, false, Before::LateAfterTheWait},
        {"Fenwa after a stray byte", false, false, Before::StrayByteThenALateAnswer},
        {"Zelna after a stray byte", true, true, Before::StrayByteThenALateAnswer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{}, std::set<uint8_t>{kFenwa},
                                                     std::set<uint8_t>{kZelna}};
        SerialComm port;
        port.Init(line.Path(), 38400);
        FenwaComm::Instance()->Init(&port);
        ZelnaComm::Instance()->Init(&port);
        const auto terminal = [&](bool zelna, std::string_view text, std::string& reply) {
            CommandLink* link =
                zelna ? static_cast<CommandLink*>(ZelnaComm::Instance()) : FenwaComm::Instance();
            link->DumbTerminalMsg(zelna ? kZelna : kFenwa, text, reply);
        };
        const auto own = [](bool zelna, const std::string& text) {
            return Framed((zelna ? "02" : "01") + text + ":");
        };
        std::string reply;
        if (c.before == Before::LateAfterTheWait) {
            // The terminal waits 2 s of its clock, 100 ms of line time; the answer takes 150.
            FakeClock fast{20};
            line.SetHostile(Hostile::Late, 1, 1, std::chrono::milliseconds(150));
            const size_t sent = line.BytesSent();
            EXPECT_COMM_ERROR(terminal(c.firstZelna, "FIRST", reply), ZRCommError::NoResponse, "Timeout");
            ASSERT_TRUE(WaitFor([&] { return line.BytesSent() > sent; }));
        } else {
            FakeClock lineTime;
            line.StartStream('~', std::chrono::milliseconds(100));
            ASSERT_TRUE(WaitFor([&] { return line.BytesSent() > 0; }));
            line.StopStream();
            // A few milliseconds late: the stray byte alone would look like a whole reply.
            line.SetHostile(Hostile::Late, 1, 1, std::chrono::milliseconds(5));
            EXPECT_NO_THROW(terminal(c.firstZelna, "FIRST", reply));
            EXPECT_EQ(reply, own(c.firstZelna, "FIRST"));
        }
        FakeClock lineTime;
        reply.clear();
        EXPECT_NO_THROW(terminal(c.secondZelna, "SECOND", reply));
        EXPECT_EQ(reply, own(c.secondZelna, "SECOND"));
        reply.clear();
        EXPECT_NO_THROW(terminal(c.secondZelna, "THIRD", reply));
        EXPECT_EQ(reply, own(c.secondZelna, "THIRD"));
        FenwaComm::DestroyInstance();
        ZelnaComm::DestroyInstance();
    }
}

// A reply that comes after its request gave up or tried again reaches the line while the next
// request, on another thread, is already out: it is never taken as that request's answer, whichever
// drive or family sent it, and the request gets its own.
TEST(CommandLinkOnASharedLine, ALateReplyIsNeverTakenByTheNextRequest) {
    using Hostile = wiresim::PtySimulator::Hostile;
    struct Exchange {
        bool zelna;
        short node;
        const char* command;
    };
    const Exchange fenwa3{false, 3, "SET0C9"}, fenwa5{false, 5, "SET0C9"}, zelna4{true, 4, "SET201"},
        jog3{false, 3, "JOG+"};
    const struct {
        const char* name;
        Exchange first;
        bool retried; // its node is active, so it tries again and takes the first answer
        Exchange second;
    } cases[] = {
        {"a Fenwa read given up, then a Zelna read", fenwa3, false, zelna4},
        {"a Fenwa read tried again, then a Zelna read", fenwa3, true, zelna4},
        {"a Zelna read tried again, then a Fenwa read", zelna4, true, fenwa3},
        {"a Fenwa read tried again, then another Fenwa node's read", fenwa3, true, fenwa5},
        {"a jog acknowledged on its second try, then a read of that drive", jog3, true, fenwa3},
        {"a jog given up, then a Zelna read", jog3, false, zelna4},
    };
    const std::map<short, std::string> values = {{3, "3E8"}, {4, "1500"}, {5, "7D0"}};
    const auto link = [](const Exchange& e) {
        return e.zelna ? static_cast<CommandLink*>(ZelnaComm::Instance()) : FenwaComm::Instance();
    };
    // The exchange's reply (or "ACK"), its command error after a space when there is one.
    const auto run = [](const Exchange& e) {
        std::string reply;
        int error = 0;
        const bool read = std::string_view(e.command).starts_with("SET");
        if (e.zelna) {
            auto code = ZelnaComm::NoError;
            if (read)
                ZelnaComm::Instance()->SendAndGetResponse(e.node, e.command, reply, code);
            else
                ZelnaComm::Instance()->SendAndGetAck(e.node, e.command, code);
            error = code;
        } else {
            auto code = FenwaComm::NoError;
            if (read)
                FenwaComm::Instance()->SendAndGetResponse(e.node, e.command, reply, code);
            else
                FenwaComm::Instance()->SendAndGetAck(e.node, e.command, code);
            error = code;
        }
        if (!read)
            reply = "ACK";
        return error ? reply + " " + std::to_string(error) : reply;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{}, std::set<uint8_t>{3, 5},
                                                     std::set<uint8_t>{4}};
        line.Fenwa().SetParameter(3, 0xC9, values.at(3));
        line.Fenwa().SetParameter(5, 0xC9, values.at(5));
        line.Zelna().SetParameter(4, 201, values.at(4));
        SerialComm port;
        port.Init(line.Path(), 38400);
        FenwaComm::Instance()->Init(&port);
        ZelnaComm::Instance()->Init(&port);
        // A quarter speed: the gap is 800 ms of line time, far more than the late answers take.
        FakeClock slow(0.25);
        link(c.second)->RefreshNode(c.second.node);
        if (c.retried)
            link(c.first)->RefreshNode(c.first.node);

        // The first request's answer, and its second try's too, leave 250 ms late. The clock jumps
        // past the gap (a jog's whole wait: it is written again only after it) while the drive takes
        // the first request, so that request gives up (or tries again) before its answer comes.
        std::atomic<bool> asked{false};
        auto& firstDrive = c.first.zelna ? static_cast<CommandDriveSim&>(line.Zelna()) : line.Fenwa();
        const bool acts = !std::string_view(c.first.command).starts_with("SET");
        firstDrive.SetHandler([&](const CommandRequest&) {
            if (!asked.exchange(true)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                slow.Advance(acts ? 650 : 250);
            }
            return std::optional<CommandAnswer>();
        });
        line.SetHostile(Hostile::Late, c.retried ? 2 : 1, 1, std::chrono::milliseconds(250));
        std::string first;
        std::thread firstThread([&] {
            try {
                first = run(c.first);
            } catch (const ZRCommError& e) {
                first = e.GetMessage();
            }
        });
        // The second request waits for the line and goes out as soon as the first gives it back.
        ASSERT_TRUE(WaitFor([&] { return asked.load(); }));
        std::string second;
        EXPECT_NO_THROW(second = run(c.second));
        firstThread.join();
        const bool read = std::string_view(c.first.command).starts_with("SET");
        EXPECT_EQ(first, !c.retried ? "No response from drive" : read ? values.at(c.first.node) : "ACK");
        EXPECT_EQ(second, values.at(c.second.node));
        // Every frame reaches the simulated Fenwa drives, whichever family it is for.
        const auto sent = [&line](const Exchange& e) {
            const auto requests = line.Fenwa().Requests();
            return std::count_if(requests.begin(), requests.end(), [&e](const CommandRequest& r) {
                return r.node == e.node && r.command == e.command;
            });
        };
        EXPECT_EQ(sent(c.first), c.retried ? 2 : 1);
        EXPECT_EQ(sent(c.second), 1) << "the second request is answered at its first try";
        // Nothing is left over to answer a later request either.
        line.Calm();
        EXPECT_EQ(run(c.second), values.at(c.second.node));
        FenwaComm::DestroyInstance();
        ZelnaComm::DestroyInstance();
    }
}

// A Fenwa drive answers the "LIV" both dialects send, and is then asked in the Zelna dialect what it
// does not know. The Zelna link takes the node as the Fenwa probe left it: its refusal, past the gap,
// is waited for, and the Fenwa read after it takes its own reply, not that refusal.
TEST(CommandLinkOnASharedLine, ANodeTheOtherDialectHeardOwesItsLateAnswer) {
    using Hostile = wiresim::PtySimulator::Hostile;
    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{}, std::set<uint8_t>{3}};
    line.Fenwa().SetParameter(3, 0xC9, "3E8");
    SerialComm port;
    port.Init(line.Path(), 38400);
    FenwaComm::Instance()->Init(&port);
    ZelnaComm::Instance()->Init(&port);
    FakeClock fast(20);
    line.SetTurnaround(fast.LineTime(2));
    FenwaComm::Instance()->RefreshNode(3);
    ASSERT_TRUE(FenwaComm::Instance()->IsNodeActive(3));
    ZelnaComm::Instance()->NoteHeard(3);

    line.SetHostile(Hostile::LateWhileWaited, 1, 1, fast.LineTime(250));
    std::string reply;
    auto zelnaError = ZelnaComm::NoError;
    EXPECT_NO_THROW(ZelnaComm::Instance()->SendAndGetResponse(3, "SET702", reply, zelnaError));
    EXPECT_EQ(zelnaError, ZelnaComm::InvalidCommand);
    auto fenwaError = FenwaComm::NoError;
    FenwaComm::Instance()->SendAndGetResponse(3, "SET0C9", reply, fenwaError);
    EXPECT_EQ(fenwaError, FenwaComm::NoError);
    EXPECT_EQ(reply, "3E8");
    EXPECT_EQ(line.HostileCount(), 1);
    FenwaComm::DestroyInstance();
    ZelnaComm::DestroyInstance();
}

TEST(ZelnaComm, RawDataGoesOutUnframed) {
    wiresim::Started<wiresim::ZelnaDriveSim> drive;
    SerialComm port;
    port.Init(drive.Path(), 38400);
    ZelnaComm* zelna = ZelnaComm::Instance();
    zelna->Init(&port);
    auto error = ZelnaComm::ChecksumError;
    zelna->SendRawData(1, "S1234ABCD\r", error);
    EXPECT_EQ(error, ZelnaComm::NoError);
    EXPECT_TRUE(WaitFor([&] { return drive.RawData() == "S1234ABCD\r"; }));
    EXPECT_COMM_ERROR(zelna->SendRawData(1, std::string(401, 'S'), error), ZRCommError::ProtocolError,
                      "Message to be sent to Node is too long");
    EXPECT_COMM_ERROR(zelna->SendRawData(0, "S", error), ZRCommError::ProtocolError,
                      "0 is not a valid node number");
    ZelnaComm::DestroyInstance();
}

TEST(WirelinkSingletons, MadeOnFirstUseAndForgottenWhenDeleted) {
    NoxelComm* noxel = NoxelComm::Instance();
    EXPECT_EQ(NoxelComm::Instance(), noxel);
    delete noxel;
    EXPECT_NE(NoxelComm::Instance(), nullptr);
    NoxelComm::DestroyInstance();
    FenwaComm* fenwa = FenwaComm::Instance();
    EXPECT_EQ(FenwaComm::Instance(), fenwa);
    FenwaComm::DestroyInstance();
    FenwaComm::DestroyInstance();
    EXPECT_NE(ZelnaComm::Instance(), nullptr);
    ZelnaComm::DestroyInstance();
    EXPECT_NE(HalvoMaster::Instance(), nullptr);
    HalvoMaster::DestroyInstance();
}

} // namespace

} // namespace unit_CommandLinkTest
