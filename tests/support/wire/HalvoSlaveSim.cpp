/*
 * Plays the slave's side of the half-duplex link one byte at a time. OnInput assembles the
 * master's polls, messages, acknowledgements and aborts, and passes each complete one to OnPoll,
 * OnMessage, OnAck or DropQueued. A message is acknowledged first and its replies from Answer are
 * queued per node; a later poll sends the front one, which leaves the queue only when the master
 * acknowledges it. Faults wait in a queue of their own and are used up by the frames they apply
 * to. The mutex guards what tests and the receiver share, while the receiver state is touched
 * without it.
 */
#include "tests/support/wire/HalvoSlaveSim.h"

#include "wirelink/AsciiControl.h"

#include <algorithm>
#include <string>

namespace wiresim {

using namespace ascii;

namespace {
constexpr uint8_t ABORT = 0x0F;

// Gives the byte that brings the sum to 0 modulo 256: for 0x1F5 it is 0x100 - 0xF5 = 0x0B. A sum
// whose low byte is 0 gives 0x100, which the cast turns into 0.
uint8_t Negated(unsigned sum) {
    return static_cast<uint8_t>(0x100 - (sum & 0xFF));
}
} // namespace

HalvoSlaveSim::HalvoSlaveSim(std::set<uint8_t> nodes) : m_nodes(std::move(nodes)) {}

HalvoSlaveSim::~HalvoSlaveSim() {
    // Called here and not left to the base destructor, because by then the members that OnInput
    // works on are already destroyed.
    Stop();
}

void HalvoSlaveSim::SetHandler(Handler handler) {
    std::lock_guard lock(m_mutex);
    m_handler = std::move(handler);
}

void HalvoSlaveSim::Misbehave(Fault fault, int times) {
    std::lock_guard lock(m_mutex);
    // One entry per time, so faults are used up in the order they were asked for. A count of 0 or
    // less adds none.
    for (int i = 0; i < times; ++i)
        m_faults.push_back(fault);
}

void HalvoSlaveSim::Queue(uint8_t node, Bytes message) {
    std::lock_guard lock(m_mutex);
    m_queues[node].push_back(std::move(message));
}

std::vector<Bytes> HalvoSlaveSim::Messages() const {
    std::lock_guard lock(m_mutex);
    return m_messages;
}

int HalvoSlaveSim::PollCount() const {
    std::lock_guard lock(m_mutex);
    return m_polls;
}

int HalvoSlaveSim::AbortCount() const {
    std::lock_guard lock(m_mutex);
    return m_aborts;
}

int HalvoSlaveSim::RepeatCount() const {
    std::lock_guard lock(m_mutex);
    return m_repeats;
}

int HalvoSlaveSim::AckCount() const {
    std::lock_guard lock(m_mutex);
    return m_acks;
}

// The block check covers the data bytes alone: the framing is left out and a doubled DLE counts
// once. Data 01 10 sums to 0x11, so the frame is 10 02 01 10 10 10 03 EF; with goodBcc false the
// last byte is F0.
Bytes HalvoSlaveSim::Frame(const Bytes& data, bool goodBcc) {
    Bytes frame{DLE, STX};
    unsigned sum = 0;
    for (uint8_t b : data) {
        frame.push_back(b);
        if (b == DLE)
            frame.push_back(DLE);
        sum += b;
    }
    frame.push_back(DLE);
    frame.push_back(ETX);
    frame.push_back(static_cast<uint8_t>(Negated(sum) + (goodBcc ? 0 : 1)));
    return frame;
}

Bytes HalvoSlaveSim::ReplyPacket(const Bytes& command, uint8_t status, const Bytes& data, uint8_t extStatus) {
    // The bytes start as zero, and byte 0 stays so.
    Bytes packet(7 + data.size());
    packet[1] = command.empty() ? 0 : command[0];
    packet[2] = 0x4F;
    packet[3] = status;
    // Bytes 4 and 5 are echoed from the command; a command too short to have them gives 0 and is
    // not read past its end.
    packet[4] = command.size() > 4 ? command[4] : 0;
    packet[5] = command.size() > 5 ? command[5] : 0;
    packet[6] = status == 0 ? static_cast<uint8_t>(data.size()) : extStatus;
    std::copy(data.begin(), data.end(), packet.begin() + 7);
    return packet;
}

std::vector<Bytes> HalvoSlaveSim::Answer(uint8_t node, const Bytes& data) {
    Handler handler;
    {
        // Only the copy is made under the mutex. The handler then runs without it, so it may
        // itself call Queue, Misbehave or SetHandler, which take it.
        std::lock_guard lock(m_mutex);
        handler = m_handler;
    }
    if (handler)
        return handler(node, data);
    return {ReplyPacket(data, 0, {})};
}

// The caller holds the mutex. Only the front fault is looked at, and one that does not fit the
// event stays and holds back those behind it: with Refuse then BadBcc queued, a poll is answered
// properly, the next message is refused, and only a poll after that gets the bad check. The fault
// argument is written only when true is returned.
bool HalvoSlaveSim::TakeFault(Event event, Fault& fault) {
    if (m_faults.empty())
        return false;
    Fault front = m_faults.front();
    bool applies = front == Fault::Silent || front == Fault::Garbage ||
                   (event == Event::Message
                        ? front == Fault::Refuse
                        : front == Fault::BadBcc || front == Fault::Overlong || front == Fault::SilentPoll);
    if (!applies)
        return false;
    m_faults.pop_front();
    fault = front;
    return true;
}

namespace {
// A message as a probe names it: its node and bytes in hex.
std::string Hex(uint8_t node, const Bytes& data) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text = std::to_string(node) + ":";
    for (uint8_t b : data) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}
} // namespace

void HalvoSlaveSim::OnMessage(uint8_t node, const Bytes& data) {
    std::unique_lock lock(m_mutex);
    if (!m_nodes.count(node))
        return;
    // Recorded before faults and repeats are sorted out, so Messages also lists refused, ignored
    // and repeated messages.
    m_messages.push_back(data);
    Fault fault;
    if (TakeFault(Event::Message, fault)) {
        lock.unlock();
        // Silent matches neither branch and sends nothing. A message that met a fault is not noted
        // as carried out, so the same bytes sent again are handled as new.
        if (fault == Fault::Refuse)
            Send(Bytes{DLE, NAK}.data(), 2);
        else if (fault == Fault::Garbage)
            Send("zz");
        return;
    }
    // The master sends a message again when the acknowledgement it waited for came late: the same
    // bytes before any poll of the node. It is acknowledged again and not carried out twice (a file
    // chunk would be written twice); the transaction number makes every new message differ.
    const auto last = m_carriedOut.find(node);
    if (last != m_carriedOut.end() && last->second == data) {
        ++m_repeats;
        lock.unlock();
        Send(Bytes{DLE, ACK}.data(), 2);
        return;
    }
    m_carriedOut[node] = data;
    // Released before the answer is worked out, since Answer takes the mutex itself.
    lock.unlock();
    // The exchange is open until the master acknowledges the last reply (or gives it up).
    RequestArrives(Hex(node, data), true);
    // The acknowledgement goes out before Answer runs, so a slow handler delays the replies and
    // not the acknowledgement.
    Send(Bytes{DLE, ACK}.data(), 2);
    std::vector<Bytes> replies = Answer(node, data);
    // With no reply there will be no acknowledgement from the master to close the exchange in
    // OnAck, so it is closed here.
    if (replies.empty())
        ExchangeOver();
    lock.lock();
    for (auto& reply : replies)
        m_queues[node].push_back(std::move(reply));
}

void HalvoSlaveSim::OnPoll(uint8_t node) {
    std::unique_lock lock(m_mutex);
    // Counted before the node is checked, so polls of nodes this slave does not play count too.
    ++m_polls;
    if (!m_nodes.count(node))
        return;
    // Once the node is polled, the same bytes are a new message and no longer a repeat.
    m_carriedOut.erase(node);
    Fault fault;
    bool faulty = TakeFault(Event::Poll, fault);
    if (faulty && (fault == Fault::Silent || fault == Fault::SilentPoll))
        return;
    if (faulty && fault == Fault::Garbage) {
        lock.unlock();
        Send("zz");
        return;
    }
    auto& queue = m_queues[node];
    if (queue.empty()) {
        lock.unlock();
        Send(Bytes{DLE, EOT}.data(), 2);
        return;
    }
    Bytes frame;
    // The oversized frame stands in for the queued message and m_sentTo is not set, so an
    // acknowledgement of it removes nothing from the queue.
    if (faulty && fault == Fault::Overlong) {
        frame = Frame(Bytes(300, 0x55));
    } else {
        // The message is copied and stays at the front until OnAck removes it. If the master does
        // not acknowledge it, the next poll sends the same message again.
        frame = Frame(queue.front(), !(faulty && fault == Fault::BadBcc));
        m_sentTo = node;
    }
    lock.unlock();
    Send(frame.data(), frame.size());
}

void HalvoSlaveSim::OnAck() {
    std::lock_guard lock(m_mutex);
    // An acknowledgement counts only while a message is waiting for one. A second one, or one that
    // comes after DropQueued, must not remove a message the master has not seen.
    if (m_sentTo < 0)
        return;
    ++m_acks;
    auto& queue = m_queues[static_cast<uint8_t>(m_sentTo)];
    if (!queue.empty())
        queue.pop_front();
    m_sentTo = -1;
    if (queue.empty())
        ExchangeOver();
}

void HalvoSlaveSim::DropQueued() {
    std::lock_guard lock(m_mutex);
    m_sentTo = -1;
    m_queues.clear();
    // Forgotten as well, so a message sent again after an abort is carried out afresh.
    m_carriedOut.clear();
    ExchangeOver();
}

void HalvoSlaveSim::ResetReceiver() {
    m_rx = Rx::Idle;
    m_data.clear();
}

// The state lives in members, so a frame may be split over several calls at any byte.
void HalvoSlaveSim::OnInput(const uint8_t* bytes, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        uint8_t b = bytes[i];
        switch (m_rx) {
        case Rx::Idle:
            if (b == DLE)
                m_rx = Rx::Dle;
            break;
        case Rx::Dle:
            // Idle is the default: a byte after DLE that starts nothing known here is dropped.
            m_rx = Rx::Idle;
            if (b == ENQ) {
                m_rx = Rx::PollStn;
            } else if (b == SOH) {
                m_rx = Rx::MsgStn;
            } else if (b == ACK) {
                OnAck();
            } else if (b == ABORT) {
                // The master gave up its exchange: what was queued for it is stale and would
                // answer every later poll in place of DLE EOT.
                {
                    // The inner block ends this lock before DropQueued takes the same mutex.
                    std::lock_guard lock(m_mutex);
                    ++m_aborts;
                }
                DropQueued();
            }
            break;
        case Rx::PollStn:
            m_stn = b;
            // A station number equal to DLE is sent doubled, so its second DLE has to be taken
            // before the block check.
            m_rx = b == DLE ? Rx::PollStnDle : Rx::PollBcc;
            break;
        case Rx::PollStnDle:
            m_rx = b == DLE ? Rx::PollBcc : Rx::Idle;
            break;
        case Rx::PollBcc:
            m_rx = Rx::Idle;
            // Station and check must add up to 0 modulo 256: station 1 needs 0xFF. A poll with a
            // wrong check is ignored.
            if (static_cast<uint8_t>(m_stn + b) == 0)
                OnPoll(m_stn);
            break;
        case Rx::MsgStn:
            m_stn = b;
            m_data.clear();
            m_rx = b == DLE ? Rx::MsgStnDle : Rx::MsgDle;
            break;
        case Rx::MsgStnDle:
            m_rx = b == DLE ? Rx::MsgDle : Rx::Idle;
            break;
        case Rx::MsgDle:
            m_rx = b == DLE ? Rx::MsgStx : Rx::Idle;
            break;
        case Rx::MsgStx:
            m_rx = b == STX ? Rx::MsgData : Rx::Idle;
            break;
        case Rx::MsgData:
            if (b == DLE)
                m_rx = Rx::MsgDataDle;
            else
                m_data.push_back(b);
            break;
        case Rx::MsgDataDle:
            if (b == DLE) {
                // A doubled DLE stands for one data byte.
                m_data.push_back(DLE);
                m_rx = Rx::MsgData;
            } else if (b == ETX) {
                m_rx = Rx::MsgBcc;
            } else {
                m_rx = Rx::Idle;
            }
            break;
        case Rx::MsgBcc: {
            m_rx = Rx::Idle;
            // Unlike in Frame, the master's check also covers the station: station 1 with data 02
            // 03 sums to 6 and needs 0xFA. On a mismatch the message is dropped without an answer.
            unsigned sum = m_stn + b;
            for (uint8_t d : m_data)
                sum += d;
            if ((sum & 0xFF) == 0)
                OnMessage(m_stn, m_data);
            break;
        }
        }
    }
}

} // namespace wiresim
