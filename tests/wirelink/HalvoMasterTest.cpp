#include "WireTest.h"
#include "tests/support/wire/FakeClock.h"

#include "tests/support/wire/HalvoSlaveSim.h"
#include "wirelink/HalvoMaster.h"
#include "wirelink/LinkTexts.h"
#include "wirelink/Querin.h"
#include "wirelink/SerialComm.h"
#include "wirelink/WireClock.h"

#include <atomic>
#include <optional>

namespace unit_HalvoMasterTest {

namespace {

using wiresim::Bytes;
using wiresim::HalvoSlaveSim;
using HalvoFault = HalvoSlaveSim::Fault;

std::string Wire(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes)
        s.push_back(static_cast<char>(b));
    return s;
}

class HalvoMasterTest : public ::testing::Test {
protected:
    void SetUp() override {
        port.Init(slave.Path(), 38400);
        master = HalvoMaster::Instance();
        master->Init(&port);
    }
    void TearDown() override { HalvoMaster::DestroyInstance(); }

    void MakeActive(short node = 5) {
        master->RefreshNode(node);
        ASSERT_TRUE(master->IsNodeActive(node));
        slave.ClearReceived();
    }
    Bytes Send(const Bytes& data, unsigned char node = 5) {
        unsigned char reply[HalvoMaster::kMaxMessage];
        unsigned short length = 0;
        master->SendAMessage(node, data.data(), static_cast<unsigned short>(data.size()), reply, length);
        return Bytes(reply, reply + length);
    }
    // The line at 9600 baud, as a real one: each byte takes its time on the wire (and a two-wire
    // line carries what both ends write).
    void AtLowBaudRate(bool twoWire) {
        slave.SetLineSpeed(9600);
        slave.SetTwoWire(twoWire);
        port.Init(slave.Path(), 9600);
    }

    wiresim::Started<HalvoSlaveSim> slave{std::set<uint8_t>{5, 16}};
    SerialComm port;
    HalvoMaster* master = nullptr;
    // Polls wait only 20 ms for an answer: a slow clock gives a busy machine time to answer.
    // Tests of silence run their own faster clocks.
    FakeClock slow{0.1};
};

TEST_F(HalvoMasterTest, FramesWithDleStuffingAndBlockCheck) {
    MakeActive(5);
    const Bytes data{0x10, 0x20};
    master->SendAMessage(5, data.data(), 2);
    EXPECT_EQ(slave.Received(), Wire({0x10, 0x01, 0x05, 0x10, 0x02, 0x10, 0x10, 0x20, 0x10, 0x03, 0xCB}));
    EXPECT_EQ(slave.Messages().back(), data);

    // The node number 16 is DLE too, in the poll as in the message.
    master->RefreshNode(16);
    EXPECT_EQ(slave.Received().substr(11), Wire({0x10, 0x0F, 0x10, 0x05, 0x10, 0x10, 0xF0}));
    EXPECT_TRUE(master->IsNodeActive(16));
}

TEST_F(HalvoMasterTest, RefreshNode) {
    master->RefreshNode(5);
    EXPECT_TRUE(master->IsNodeActive(5));
    EXPECT_EQ(slave.PollCount(), 1);

    // A silent node that was inactive: one poll, one gap.
    FakeClock fast(2);
    master->RefreshNode(7);
    EXPECT_FALSE(master->IsNodeActive(7));
    EXPECT_EQ(slave.PollCount(), 2);

    // An active one that falls silent is polled three times.
    slave.Misbehave(HalvoFault::Silent, 3);
    master->RefreshNode(5);
    EXPECT_FALSE(master->IsNodeActive(5));
    EXPECT_EQ(slave.PollCount(), 5);
}

TEST_F(HalvoMasterTest, RefusesBeforeSendingAnything) {
    const Bytes data(10, 0x33);
    const Bytes tooLong(251, 0x33);
    EXPECT_COMM_ERROR(master->SendAMessage(5, data.data(), 10), ZRCommError::NodeInactive,
                      "Node 5 is not Active");
    EXPECT_COMM_ERROR(master->SendAMessage(255, data.data(), 10), ZRCommError::ProtocolError,
                      "255 is not a valid node number");
    EXPECT_COMM_ERROR(master->RefreshNode(0x1FF), ZRCommError::ProtocolError,
                      "255 is not a valid node number");
    MakeActive();
    EXPECT_COMM_ERROR(master->SendAMessage(5, tooLong.data(), 251), ZRCommError::ProtocolError,
                      "Message to be sent to Node is too long");
    EXPECT_EQ(slave.Received(), "");
    master->Init(nullptr);
    for (auto call : std::initializer_list<std::function<void()>>{
             [&] { master->SendAMessage(5, data.data(), 10); }, [&] { master->RefreshNode(5); },
             [&] { master->PollAll(); }})
        EXPECT_COMM_ERROR(call(), ZRCommError::NotInitialized,
                          "Datalink is not initialized for communication.");
}

TEST_F(HalvoMasterTest, CollectsTheFirstReplyAndAcknowledgesEveryMessage) {
    MakeActive();
    slave.SetHandler([](uint8_t, const Bytes& data) {
        return std::vector<Bytes>{Bytes{0x01, 0x10, data[0]}, Bytes{0x02}};
    });
    EXPECT_EQ(Send({0x42}), (Bytes{0x01, 0x10, 0x42}));
    EXPECT_EQ(slave.AckCount(), 2);
    EXPECT_EQ(slave.AbortCount(), 1) << "only the refresh's";
}

TEST_F(HalvoMasterTest, RefusedMessageIsSentAgain) {
    MakeActive();
    slave.Misbehave(HalvoFault::Refuse, 2);
    Send({0x01, 0x02});
    EXPECT_EQ(slave.Messages().size(), 3u);
}

TEST_F(HalvoMasterTest, BadMessagesAreDroppedAndPolledAgain) {
    MakeActive();
    slave.SetHandler([](uint8_t, const Bytes&) { return std::vector<Bytes>{Bytes{0x07, 0x08}}; });
    slave.Misbehave(HalvoFault::BadBcc);
    EXPECT_EQ(Send({0x01}), (Bytes{0x07, 0x08}));
    // A message longer than the buffer is a bad frame, not an overrun; the rest of it is
    // purged before the next poll.
    FakeClock fast(5);
    slave.Misbehave(HalvoFault::Overlong);
    EXPECT_EQ(Send({0x01}), (Bytes{0x07, 0x08}));
    EXPECT_EQ(slave.AckCount(), 2);
}

// A silent found slave is lost within its three tries' span (0.9 s): a message it acts on goes twice,
// its first wait counting as two tries, so a slave a little late carries it out once.
TEST_F(HalvoMasterTest, SilentSlaveAfterTheMessage) {
    const Bytes data{0x01};
    FakeClock fast(10);
    for (const bool acts : {false, true}) {
        SCOPED_TRACE(acts ? "acted on" : "a plain message");
        MakeActive();
        const size_t before = slave.Messages().size();
        const size_t sends = acts ? 2 : 3;
        slave.Misbehave(HalvoFault::Silent, static_cast<int>(sends));
        unsigned char reply[HalvoMaster::kMaxMessage];
        unsigned short replyLength = 0;
        const uint32_t start = fast.Now();
        EXPECT_COMM_ERROR(master->SendAMessage(5, data.data(), 1, reply, replyLength, {}, acts),
                          ZRCommError::NoResponse, "No response from controller");
        EXPECT_GE(Elapsed(start, fast.Now()), 3 * 300);
        // It measures the link's own waits: a loaded machine adds to them, less than one more wait.
        EXPECT_LT(Elapsed(start, fast.Now()), 4 * 300);
        EXPECT_EQ(slave.Messages().size() - before, sends);
        EXPECT_FALSE(master->IsNodeActive(5));
    }
}

TEST_F(HalvoMasterTest, SilentSlaveWhilePolledForTheReplyGetsAnAbort) {
    MakeActive();
    FakeClock fast(4);
    slave.Misbehave(HalvoFault::SilentPoll, 3);
    EXPECT_COMM_ERROR(Send({0x01}), ZRCommError::NoResponse, "No response from controller");
    EXPECT_EQ(slave.PollCount(), 1 + 3);
    EXPECT_TRUE(WaitFor([&] { return slave.AbortCount() == 2; })) << "refresh and failed exchange";
    EXPECT_FALSE(master->IsNodeActive(5));
}

// The slave took the message and queued its reply, but the polls for it went unanswered (a cable
// pulled and put back): the probe that follows finds the node, and the next exchange gets its own
// reply, not the one left over.
TEST_F(HalvoMasterTest, AReplyLeftByAFailedExchangeDoesNotAnswerLaterPolls) {
    MakeActive();
    slave.SetHandler([](uint8_t, const Bytes& data) { return std::vector<Bytes>{Bytes{0x55, data[0]}}; });
    {
        FakeClock fast(4);
        slave.Misbehave(HalvoFault::SilentPoll, 3);
        EXPECT_COMM_ERROR(Send({0x01}), ZRCommError::NoResponse, "No response from controller");
        // The unanswered polls are owed: their second is waited out on this clock, not the slow one.
        port.TakeOwedAnswers();
    }
    ASSERT_FALSE(master->IsNodeActive(5));
    master->RefreshNode(5);
    ASSERT_TRUE(master->IsNodeActive(5));
    EXPECT_EQ(Send({0x02}), (Bytes{0x55, 0x02}));
    EXPECT_EQ(slave.AckCount(), 1);
}

// A slave busy for a moment answers past the 300 ms gap: the master writes again while that answer
// is still coming, and the slave answers the second write a moment after the first. The exchange
// takes the late answer and waits out the one still owed, so no later read takes an answer that was
// another write's: each message goes out once and each exchange gets its own reply.
TEST_F(HalvoMasterTest, AnAnswerPastTheGapLeavesNothingForTheNextWrites) {
    using Hostile = wiresim::PtySimulator::Hostile;
    MakeActive();
    FakeClock fast(20);
    slave.SetTurnaround(fast.LineTime(2));
    std::atomic<bool> replyLate{false};
    slave.SetHandler([&](uint8_t, const Bytes& data) {
        if (replyLate.exchange(false))
            slave.SetHostile(Hostile::LateWhileWaited, 1, 1, fast.LineTime(350));
        return std::vector<Bytes>{Bytes{0x55, data[0]}};
    });
    for (bool reply : {false, true}) {
        SCOPED_TRACE(reply ? "the reply late" : "the acknowledgement late");
        const size_t before = slave.Messages().size();
        const int spoilt = slave.HostileCount();
        if (reply)
            replyLate = true;
        else
            slave.SetHostile(Hostile::LateWhileWaited, 1, 1, fast.LineTime(350));
        const uint32_t start = WireClock::Get().Now();
        EXPECT_EQ(Send({0x01}), (Bytes{0x55, 0x01}));
        // The owed answer is waited for only until it is in, not for the wait's whole bound.
        EXPECT_LT(static_cast<int32_t>(WireClock::Get().Now() - start), 300 + 350);
        for (uint8_t next : {0x02, 0x03, 0x04})
            EXPECT_EQ(Send({next}), (Bytes{0x55, next}));
        EXPECT_TRUE(master->IsNodeActive(5));
        // A late acknowledgement has the message sent again: the master cannot tell it from a lost one.
        EXPECT_EQ(slave.Messages().size() - before, reply ? 4u : 5u);
        EXPECT_EQ(slave.HostileCount(), spoilt + 1);
    }
}

// Every answer of a found slave comes past the gap: each exchange gets its own reply or fails, and
// never takes one that was another message's, whether it took an answer of its own or none.
TEST_F(HalvoMasterTest, OnALineLateThroughoutEachExchangeGetsItsOwnReplyOrNone) {
    using Hostile = wiresim::PtySimulator::Hostile;
    MakeActive();
    FakeClock fast(20);
    slave.SetTurnaround(fast.LineTime(2));
    slave.SetHandler([](uint8_t, const Bytes& data) { return std::vector<Bytes>{Bytes{0x55, data[0]}}; });
    // Past a message's three tries 300 ms apart, and past the 20 ms polls of a Retry's probe, the
    // slave is lost: at 700 ms any exchange may be. Within them, each poll for the reply and the one
    // after it is answered after its retry, and none is lost.
    const struct {
        int late;
        int lost; // at most, of the three exchanges
    } cases[] = {{350, 0}, {650, 0}, {700, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.late);
        slave.SetHostile(Hostile::LateWhileWaited, -1, 1, fast.LineTime(c.late));
        int lost = 0;
        for (uint8_t next : {0x01, 0x02, 0x03}) {
            if (!master->IsNodeActive(5))
                master->RefreshNode(5, true);
            try {
                EXPECT_EQ(Send({next}), (Bytes{0x55, next}));
            } catch (const ZRCommError& e) {
                // Lost, or not found again by the polls before it.
                EXPECT_TRUE(e.GetError() == ZRCommError::NoResponse ||
                            e.GetError() == ZRCommError::NodeInactive)
                    << e.GetMessage();
                ++lost;
            }
        }
        EXPECT_LE(lost, c.lost);
        slave.Calm();
        master->RefreshNode(5, true);
        ASSERT_TRUE(master->IsNodeActive(5));
        EXPECT_EQ(Send({0x04}), (Bytes{0x55, 0x04}));
    }
}

// At 9600 baud a long message takes most of the wait for its acknowledgement to go out, and the
// slave can answer only after its end: the wait runs from there, so the message goes out once.
TEST_F(HalvoMasterTest, ALongMessageAtALowBaudRateIsSentOnce) {
    MakeActive();
    FakeClock clock(1);
    AtLowBaudRate(false);
    slave.SetHandler([](uint8_t, const Bytes&) { return std::vector<Bytes>{Bytes{0x55}}; });
    // Every byte doubled on the wire: over 400 ms at 9600 baud, past the 300 ms wait.
    const Bytes chunk(200, 0x10);
    const size_t before = slave.Messages().size();
    EXPECT_EQ(Send(chunk), (Bytes{0x55}));
    EXPECT_EQ(slave.Messages().size() - before, 1u);
}

// At 9600 baud a slave's longest reply takes a quarter of a second on the wire. Begun within the
// poll's wait, it is the slave's until its end however late that is: no second poll goes into it on
// a two-wire line, and nothing collides.
TEST_F(HalvoMasterTest, AReplyBegunInTimeIsTheSlavesUntilItsEnd) {
    using Hostile = wiresim::PtySimulator::Hostile;
    MakeActive();
    FakeClock clock(1);
    AtLowBaudRate(true);
    const Bytes reply(244, 0x41);
    slave.SetHandler([&](uint8_t, const Bytes&) { return std::vector<Bytes>{reply}; });
    slave.SetHostile(Hostile::Late, -1, 1, std::chrono::milliseconds(120));
    const int polls = slave.PollCount();
    EXPECT_EQ(Send({0x01}), reply);
    EXPECT_EQ(slave.PollCount() - polls, 2) << "one poll for the reply, one for the end of transmission";
    EXPECT_EQ(slave.Collisions(), 0);
}

// On a two-wire line at 9600 baud a slave late past the gap is asked again and owes an answer to the
// second asking too: the reply's acknowledgement waits for that answer, never meeting it on the line.
TEST_F(HalvoMasterTest, OnATwoWireLineTheAcknowledgementWaitsForTheAnswerStillOwed) {
    using Hostile = wiresim::PtySimulator::Hostile;
    MakeActive();
    FakeClock clock(1);
    AtLowBaudRate(true);
    slave.SetHandler([](uint8_t, const Bytes& data) { return std::vector<Bytes>{Bytes{0x55, data[0]}}; });
    slave.SetHostile(Hostile::Late, -1, 1, std::chrono::milliseconds(350));
    EXPECT_EQ(Send({0x01}), (Bytes{0x55, 0x01}));
    slave.Calm();
    EXPECT_EQ(Send({0x02}), (Bytes{0x55, 0x02}));
    EXPECT_EQ(slave.Collisions(), 0);
    EXPECT_EQ(slave.AckCount(), 2) << "each reply acknowledged once";
}

// On a two-wire line at 9600 baud a reply the master cannot take before it ends (one far too long) is
// let run out before the node is polled again: the poll never meets its rest on the line.
TEST_F(HalvoMasterTest, OnATwoWireLineAGarbledReplyRunsOutBeforeTheNextPoll) {
    MakeActive();
    FakeClock clock(1);
    AtLowBaudRate(true);
    slave.SetHandler([](uint8_t, const Bytes& data) { return std::vector<Bytes>{Bytes{0x55, data[0]}}; });
    slave.Misbehave(wiresim::HalvoSlaveSim::Fault::Overlong);
    EXPECT_EQ(Send({0x01}), (Bytes{0x55, 0x01}));
    EXPECT_EQ(slave.Collisions(), 0);
}

// A poll's answer names no node, and a probe of a node not yet found waits only its 20 ms gap. A
// drive's answer that comes long after its probe gave up, while the probes of the nodes after it run,
// makes no drive of the node whose probe hears it: that probe asks once more at once, and the late
// answer comes no second time. A drive that answers its probe at once is found, whatever went
// unanswered before, and is asked twice only where the probe just before went unanswered.
TEST_F(HalvoMasterTest, ALateAnswerToAProbeFindsNoDriveAtTheNodesProbedAfter) {
    using Hostile = wiresim::PtySimulator::Hostile;
    // Slower than real: a gap of 20 ms is no time for a busy machine to hand the slave its poll.
    FakeClock slower(0.25);
    slave.SetTurnaround(slower.LineTime(2));
    slave.SetHostile(Hostile::LateWhileWaited, 1, 1, slower.LineTime(100));
    master->RefreshNode(5);
    EXPECT_FALSE(master->IsNodeActive(5)) << "one probe for a node not yet found";
    // Fifteen gaps of 20 ms: the late answer comes while one of them is waited out, whichever.
    for (int node = 20; node < 35; ++node) {
        master->RefreshNode(static_cast<short>(node));
        EXPECT_FALSE(master->IsNodeActive(node)) << "node " << node;
    }
    EXPECT_EQ(slave.HostileCount(), 1);
    const int polls = slave.PollCount();
    master->RefreshNode(16);
    EXPECT_TRUE(master->IsNodeActive(16));
    EXPECT_EQ(slave.PollCount() - polls, 2) << "asked again: node 34's probe may still have been answered";
    master->RefreshNode(5);
    EXPECT_TRUE(master->IsNodeActive(5));
}

TEST_F(HalvoMasterTest, RefusalsUntilTheTotalTimeOut) {
    MakeActive();
    slave.Misbehave(HalvoFault::Refuse, 1000);
    FakeClock clock;
    std::thread jumper([&] {
        WaitFor([&] { return slave.Messages().size() >= 3; });
        clock.Advance(60100);
    });
    const Bytes data{0x01};
    EXPECT_COMM_ERROR(master->SendAMessage(5, data.data(), 1), ZRCommError::NoResponse,
                      "Bad response from controller");
    jumper.join();
    EXPECT_FALSE(master->IsNodeActive(5));
}

TEST_F(HalvoMasterTest, PollAllProbesNodesOneTo254) {
    // Every node answers but 7 and 100.
    std::set<uint8_t> nodes;
    for (int n = 0; n <= 255; ++n)
        if (n != 7 && n != 100)
            nodes.insert(static_cast<uint8_t>(n));
    wiresim::Started<HalvoSlaveSim> line(nodes);
    SerialComm other;
    other.Init(line.Path(), 38400);
    master->Init(&other);
    FakeClock slower(0.25);
    master->PollAll();
    // One poll a node, and one more for 8 and 101: their answer, which names no node, might have been
    // the late one of the silent node just before.
    EXPECT_EQ(line.PollCount(), 254 + 2);
    EXPECT_FALSE(master->IsNodeActive(0));
    EXPECT_FALSE(master->IsNodeActive(255));
    EXPECT_FALSE(master->IsNodeActive(7));
    EXPECT_FALSE(master->IsNodeActive(100));
    for (int n : {1, 6, 8, 99, 101, 254})
        EXPECT_TRUE(master->IsNodeActive(static_cast<short>(n))) << n;
}

class QuerinTest : public HalvoMasterTest {
protected:
    // The packet as the drive sends it in reply to command: with the command's transaction number
    // where the packet is long enough to hold one.
    static std::vector<Bytes> Echoing(Bytes packet, const Bytes& command) {
        if (packet.size() > 5)
            std::copy(command.begin() + 4, command.begin() + 6, packet.begin() + 4);
        return {packet};
    }

    Querin querin{HalvoMaster::Instance()};
    unsigned char reply[256];
    unsigned short replyLength = 0;
    unsigned short status = 0;
};

TEST_F(QuerinTest, WrapsTheCommandAndUnpacksTheReply) {
    MakeActive();
    EXPECT_EQ(querin.GetHalvoMaster(), master);
    slave.SetHandler([](uint8_t, const Bytes& command) {
        return std::vector<Bytes>{HalvoSlaveSim::ReplyPacket(command, 0, {0xAA, 0xBB, 0xCC})};
    });
    const Bytes data{0x01, 0x02};
    querin.Encapsulate(5, data.data(), 2, reply, replyLength, status);
    EXPECT_EQ(slave.Messages().back(), (Bytes{5, 0, 0x0F, 0, 0, 0, 0x95, 2, 0x01, 0x02}));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Bytes(reply, reply + replyLength), (Bytes{0xAA, 0xBB, 0xCC}));

    querin.Encapsulate(5, data.data(), 2);
    EXPECT_EQ(slave.Messages().back()[4], 1) << "transaction number";
}

TEST_F(QuerinTest, StatusOfTheReply) {
    MakeActive();
    const struct {
        Bytes packet;
        unsigned short status;
        Bytes data;
    } cases[] = {
        {{0, 5, 0x4F, 0xF0, 0, 0, 0x12}, 0x12F0, {}},
        {{0, 5, 0x4F, 0x05}, 0x05, {}},
        // A count beyond the data received gives only what came.
        {{0, 5, 0x4F, 0x00, 0, 0, 9, 0x61, 0x62}, 0, {0x61, 0x62}},
    };
    for (const auto& c : cases) {
        slave.SetHandler(
            [packet = c.packet](uint8_t, const Bytes& command) { return Echoing(packet, command); });
        const unsigned char data = 0;
        querin.Encapsulate(5, &data, 1, reply, replyLength, status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(Bytes(reply, reply + replyLength), c.data);
    }
}

TEST_F(QuerinTest, ReplyTooShortForItsStatusIsABadResponse) {
    MakeActive();
    for (Bytes packet : {Bytes{0, 5, 0x4F}, Bytes{0, 5, 0x4F, 0x00, 0, 0}, Bytes{0, 5, 0x4F, 0xF3}}) {
        slave.SetHandler([packet](uint8_t, const Bytes& command) { return Echoing(packet, command); });
        const unsigned char data = 0;
        EXPECT_COMM_ERROR(querin.Encapsulate(5, &data, 1, reply, replyLength, status),
                          ZRCommError::ProtocolError, "Bad response from controller");
    }
}

// A drive may answer late: the reply of an exchange that timed out waits in it for the next poll,
// ahead of the next request's own. Such a reply, naming the node and the earlier request's number,
// is acknowledged and passed over. The drives' replies promise only status, count and data, so a
// reply with any other bytes where an echo would go is the request's, and is taken at once.
TEST_F(QuerinTest, OnlyAReplyCarryingAnEarlierRequestsNumberIsPassedOver) {
    MakeActive();
    const auto own = [](uint8_t, const Bytes& command) {
        return std::vector<Bytes>{HalvoSlaveSim::ReplyPacket(command, 0, {command[8]})};
    };
    slave.SetHandler(own);
    unsigned char data = 0x10;
    querin.Encapsulate(5, &data, 1, reply, replyLength, status);
    ASSERT_EQ(slave.Messages().back()[4], 0) << "number 0 was answered";

    // A reply with data 0x77 and these bytes where a drive that echoes puts its node and number.
    const auto marked = [](int node, int number) {
        Bytes packet = HalvoSlaveSim::ReplyPacket({}, 0, {0x77});
        packet[1] = static_cast<uint8_t>(node);
        packet[4] = static_cast<uint8_t>(number & 0xFF);
        packet[5] = static_cast<uint8_t>(number >> 8);
        return packet;
    };
    const auto numberOf = [](const Bytes& command) { return command[4] | command[5] << 8; };
    using First = std::function<Bytes(const Bytes& earlier, const Bytes& command)>;
    const struct {
        const char* what;
        First first; // the drive's first message, ahead of the request's own reply
        bool taken;
    } cases[] = {
        {"zeros where the node and number go", [&](const Bytes&, const Bytes&) { return marked(0, 0); },
         true},
        {"the node and the number of a request answered before",
         [&](const Bytes&, const Bytes&) { return marked(5, 0); }, true},
        {"the node and a number never sent", [&](const Bytes&, const Bytes&) { return marked(5, 0x1234); },
         true},
        {"filler bytes", [&](const Bytes&, const Bytes&) { return marked(0xFF, 0xFFFF); }, true},
        {"another node with this request's number",
         [&](const Bytes&, const Bytes& command) { return marked(16, numberOf(command)); }, true},
        {"another node with the earlier request's number",
         [&](const Bytes& earlier, const Bytes&) { return marked(16, numberOf(earlier)); }, true},
        {"the earlier request's late reply",
         [&](const Bytes& earlier, const Bytes&) { return marked(5, numberOf(earlier)); }, false},
    };
    for (const auto& c : cases) {
        // A request whose polls go unanswered until the master gives up; the probe finds the
        // node again, and the drive has dropped what it held on the master's abort.
        const int aborts = slave.AbortCount();
        {
            FakeClock fast(4);
            slave.Misbehave(HalvoFault::SilentPoll, 3);
            const unsigned char timedOut = 0x11;
            EXPECT_COMM_ERROR(querin.Encapsulate(5, &timedOut, 1, reply, replyLength, status),
                              ZRCommError::NoResponse, "No response from controller");
            port.TakeOwedAnswers();
        }
        ASSERT_TRUE(WaitFor([&] { return slave.AbortCount() == aborts + 1; }));
        const Bytes earlier = slave.Messages().back();
        master->RefreshNode(5);
        ASSERT_TRUE(master->IsNodeActive(5));

        slave.SetHandler([&](uint8_t node, const Bytes& command) {
            std::vector<Bytes> replies = own(node, command);
            replies.insert(replies.begin(), c.first(earlier, command));
            return replies;
        });
        const int acks = slave.AckCount();
        ++data;
        querin.Encapsulate(5, &data, 1, reply, replyLength, status);
        slave.SetHandler(own);
        EXPECT_EQ(status, 0) << c.what;
        EXPECT_EQ(Bytes(reply, reply + replyLength), c.taken ? Bytes{0x77} : Bytes{data}) << c.what;
        EXPECT_EQ(slave.AckCount(), acks + 2) << c.what << ": the drive lets go of both";
    }
}

// A start crossed by a stop written at once is sent once: the slave acknowledges in order, so the
// start's acknowledgement is the first, known for its own once the stop's came too. Where only one
// came, the stop is sent again for its own acknowledgement, never the start after it, and the start
// is not confirmed; so too where neither came and the stop written again is acknowledged: the slave
// is there, not lost. The stop's reply is passed over. At a real line speed.
TEST_F(QuerinTest, AStartCrossedByAStopIsSentOnceAndNeverAfterIt) {
    FakeClock lineTime;
    MakeActive();
    slave.SetLineSpeed(9600);
    // Long enough for a pulse of the user's input, where the stop is given, while the start waits.
    slave.SetTurnaround(std::chrono::milliseconds(WireClock::kPulseMs + 10));
    slave.SetHandler([](uint8_t, const Bytes& command) {
        return std::vector<Bytes>{HalvoSlaveSim::ReplyPacket(command, 0, {command[8]})};
    });
    static Querin* s_querin;
    static std::atomic<bool> s_given;
    s_querin = &querin;
    for (const int lost : {0, 1, 2}) {
        SCOPED_TRACE(lost == 0   ? "both acknowledged"
                     : lost == 1 ? "the start's acknowledgement lost"
                                 : "the start's and the stop's first acknowledgement lost");
        const bool startHeard = lost == 0;
        const size_t before = slave.Messages().size();
        if (lost > 0)
            slave.Misbehave(HalvoFault::Silent, lost);
        s_given = false;
        const WireClock::WaitHook previous = WireClock::GetWaitHook();
        WireClock::SetWaitHook([] {
            static const unsigned char stop = 0x32;
            if (!s_given.exchange(true))
                s_querin->WriteAtOnce(5, &stop, 1);
        });
        const unsigned char start = 0x31;
        if (startHeard) {
            querin.Encapsulate(5, &start, 1, reply, replyLength, status);
            EXPECT_EQ(Bytes(reply, reply + replyLength), Bytes{start});
        } else {
            EXPECT_COMM_ERROR(querin.Encapsulate(5, &start, 1, reply, replyLength, status),
                              ZRCommError::ProtocolError, linktext::kNotConfirmed);
        }
        WireClock::SetWaitHook(previous);
        ASSERT_TRUE(s_given.load());
        EXPECT_TRUE(querin.GetHalvoMaster()->IsNodeActive(5)) << "a slave that answered the stop was taken for lost";
        // The next request takes its own reply.
        const unsigned char next = 0x33;
        querin.Encapsulate(5, &next, 1, reply, replyLength, status);
        EXPECT_EQ(Bytes(reply, reply + replyLength), Bytes{next});
        std::vector<uint8_t> heard;
        const std::vector<Bytes> messages = slave.Messages();
        for (size_t i = before; i < messages.size(); ++i)
            heard.push_back(messages[i].at(8));
        const std::vector<uint8_t> expected =
            startHeard ? std::vector<uint8_t>{start, 0x32, next} : std::vector<uint8_t>{start, 0x32, 0x32, next};
        EXPECT_EQ(heard, expected)
            << "a start went twice, or after the stop, or the stop went unanswered";
    }
}

// A request sent without waiting leaves its reply in the drive; the next request passes over it.
TEST_F(QuerinTest, TheReplyToARequestThatWaitedForNoneIsPassedOver) {
    MakeActive();
    slave.SetHandler([](uint8_t, const Bytes& command) {
        return std::vector<Bytes>{HalvoSlaveSim::ReplyPacket(command, 0, {command[8]})};
    });
    const unsigned char command = 0x31, next = 0x32;
    querin.Encapsulate(5, &command, 1);
    querin.Encapsulate(5, &next, 1, reply, replyLength, status);
    EXPECT_EQ(Bytes(reply, reply + replyLength), Bytes{next});
    EXPECT_EQ(slave.AckCount(), 2);
}

TEST_F(QuerinTest, TransactionNumberMovesOnAfterAFailure) {
    const Bytes data(243, 0x01);
    EXPECT_COMM_ERROR(querin.Encapsulate(5, data.data(), 243, reply, replyLength, status),
                      ZRCommError::ProtocolError, "Message to be sent to Node is too long");
    EXPECT_COMM_ERROR(querin.Encapsulate(5, data.data(), 1), ZRCommError::NodeInactive,
                      "Node 5 is not Active");
    MakeActive();
    querin.Encapsulate(5, data.data(), 1, reply, replyLength, status);
    EXPECT_EQ(slave.Messages().back()[4], 2);
}

// A stop to a node no drive answers, written while a poll of node 5 waits in a late slave's
// silence, is not taken as acknowledged on the poll's late reply: the poll's answer comes first.
TEST_F(QuerinTest, AStopIsNotAcknowledgedByAnotherNodesLatePollReply) {
    FakeClock lineTime(4);
    MakeActive();
    // The message's acknowledgement comes at once; the first poll's reply 400 ms late (gap 300 ms).
    static HalvoSlaveSim* s_slave;
    static std::chrono::microseconds s_late;
    s_slave = &slave;
    s_late = lineTime.LineTime(400);
    slave.SetHandler([](uint8_t, const Bytes& command) {
        if (command[8] == 0x31)
            s_slave->SetHostile(wiresim::PtySimulator::Hostile::Late, 1, 1, s_late);
        return std::vector<Bytes>{HalvoSlaveSim::ReplyPacket(command, 0, {command[8]})};
    });
    static Querin* s_querin;
    static std::atomic<bool> s_given;
    static std::atomic<int> s_told;
    static uint32_t s_start;
    s_querin = &querin;
    s_given = false;
    s_told = -1;
    s_start = WireClock::Get().Now();
    const WireClock::WaitHook previous = WireClock::GetWaitHook();
    WireClock::SetWaitHook([] {
        // Well inside the first poll's wait.
        if (static_cast<int32_t>(WireClock::Get().Now() - s_start) < 100 || s_given.exchange(true))
            return;
        static const unsigned char stop = 0x32;
        s_querin->WriteAtOnce(6, &stop, 1, [](bool took) { s_told = took ? 1 : 0; });
    });
    const unsigned char read = 0x31;
    try {
        querin.Encapsulate(5, &read, 1, reply, replyLength, status);
    } catch (const ZRCommError&) {
    }
    WireClock::SetWaitHook(previous);
    ASSERT_TRUE(s_given.load());
    // The next exchange waits out what is owed.
    const unsigned char next = 0x33;
    try {
        querin.Encapsulate(5, &next, 1, reply, replyLength, status);
    } catch (const ZRCommError&) {
    }
    EXPECT_NE(s_told.load(), 1) << "no drive at node 6 acknowledged anything";
}

// What counts as a whole answer of a slave: a symbol (DLE ACK, NAK, EOT) or a message up to its block
// check, DLE DLE being data. A message broken off by a symbol ends there, so the symbol is counted.
TEST(HalvoAnswers, AreCountedBySymbolOrWholeMessage) {
    const std::string message = "\x10\x02\x05\x10\x10\x03\x10\x03\xE8";
    const struct {
        std::string bytes;
        size_t answers;
    } cases[] = {
        {"", 0},
        {"\x10\x06", 1},
        {"\x10\x06\x10\x15\x10\x04", 3},
        {message, 1},
        {message.substr(0, 5), 0},
        {message.substr(0, 5) + "\x10\x06", 1},
        {message.substr(0, 5) + message, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HalvoMaster::CountAnswers(c.bytes), c.answers) << ::testing::PrintToString(c.bytes);
}

} // namespace

} // namespace unit_HalvoMasterTest
