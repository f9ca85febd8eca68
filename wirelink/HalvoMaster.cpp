#include "wirelink/HalvoMaster.h"

#include "wirelink/AsciiControl.h"
#include "wirelink/LinkTexts.h"
#include "wirelink/SerialComm.h"
#include "wirelink/TriesWhile.h"
#include "wirelink/WireClock.h"
#include "wirelink/ZRCommError.h"

#include "platform/core/Text.h"

#include <algorithm>
#include <cstring>

using namespace ascii;
using linktext::kNotInitialized;
using linktext::kTooLong;

namespace {
constexpr unsigned char ABORT = 0x0F;
constexpr int kHalvoTries = 3;
constexpr unsigned short kMaxSent = 250;
constexpr uint32_t kExchangeTotal = 60000, kExchangeGap = 300;
constexpr uint32_t kRefreshTotal = 1000, kProbeGap = 20;

const char kNoControllerResponse[] = "No response from controller";
const char kBadControllerResponse[] = "Bad response from controller";

[[noreturn]] void ThrowInvalidNode(int node) {
    throw ZRCommError(ZRCommError::ProtocolError,
                      platform::core::Format("%d is not a valid node number", node));
}
} // namespace

HalvoSymbolParser::State HalvoSymbolParser::Run(unsigned char symbol) {
    State state = Start;
    for (;;) {
        uint16_t value = m_reader.Read();
        if (value == TimedByteReader::TotalTimeout)
            return TotalTimeout;
        if (value == TimedByteReader::GapTimeout)
            return GapTimeout;
        if (state == Start && value == DLE)
            state = AfterDle;
        else if (state == AfterDle && value == symbol)
            return Received;
        else
            return Other;
    }
}

HalvoReplyParser::State HalvoReplyParser::Run() {
    enum { Begin, Dle, Message, DleInMessage, Data, DleEtx };
    int state = Begin;
    for (;;) {
        uint16_t value = m_reader.Read();
        if (value == TimedByteReader::TotalTimeout)
            return TotalTimeout;
        if (value == TimedByteReader::GapTimeout)
            return GapTimeout;
        if (value > 255)
            return Bad;
        unsigned char c = static_cast<unsigned char>(value);
        switch (state) {
        case Begin:
            if (c != DLE)
                return Bad;
            state = Dle;
            break;
        case Dle:
            if (c == EOT)
                return EndOfTransmission;
            if (c != STX)
                return Bad;
            m_count = 0;
            m_sum = 0;
            state = Message;
            break;
        case DleInMessage:
            if (c == ETX) {
                state = DleEtx;
                break;
            }
            if (c != DLE)
                return Bad;
            [[fallthrough]];
        case Message:
        case Data:
            if (state != DleInMessage && c == DLE) {
                state = DleInMessage;
                break;
            }
            if (m_count >= kMaxMessage)
                return Bad;
            m_data[m_count++] = c;
            m_sum = static_cast<unsigned char>(m_sum + c);
            state = Data;
            break;
        case DleEtx: {
            bool good = static_cast<unsigned char>(m_sum + c) == 0;
            m_reader.Unget(good ? TimedByteReader::FrameGood : TimedByteReader::FrameBad);
            value = m_reader.Read();
            return value == TimedByteReader::FrameGood ? Good : Bad;
        }
        }
    }
}

HalvoMaster::HalvoMaster() = default;

HalvoMaster::~HalvoMaster() = default;

void HalvoMaster::Init(SerialComm* port) {
    m_port = port;
    std::memset(m_active, 0, sizeof m_active);
    std::memset(m_held, 0, sizeof m_held);
    m_collected.clear();
}

void HalvoMaster::CheckPort() const {
    if (!m_port)
        throw ZRCommError(ZRCommError::NotInitialized, kNotInitialized);
}

namespace {
// Puts out[position] into the sum and doubles a DLE.
void Stuff(unsigned char* out, unsigned short& position, unsigned char& sum) {
    const unsigned char c = out[position++];
    sum = static_cast<unsigned char>(sum + c);
    if (c == DLE)
        out[position++] = DLE;
}
} // namespace

void HalvoMaster::StuffAndBuildChecksum(unsigned short& position) {
    Stuff(m_frame, position, m_sum);
}

unsigned short HalvoMaster::Frame(unsigned char* out, unsigned char node, const unsigned char* data,
                                  unsigned short length) {
    if (length > kMaxMessage)
        throw ZRCommError(ZRCommError::ProtocolError, kTooLong);
    unsigned char sum = 0;
    unsigned short pos = 0;
    out[pos++] = DLE;
    out[pos++] = SOH;
    out[pos] = node;
    Stuff(out, pos, sum);
    out[pos++] = DLE;
    out[pos++] = STX;
    for (unsigned short i = 0; i < length; ++i) {
        out[pos] = data[i];
        Stuff(out, pos, sum);
    }
    out[pos++] = DLE;
    out[pos++] = ETX;
    out[pos++] = static_cast<unsigned char>(0 - sum);
    return pos;
}

void HalvoMaster::BuildMessage(unsigned char node, const unsigned char* data, unsigned short length) {
    m_sum = 0;
    m_frameNode = node;
    m_frameLength = Frame(m_frame, node, data, length);
}

void HalvoMaster::CheckMessage(unsigned char node, unsigned short length) const {
    if (node == 255)
        ThrowInvalidNode(node);
    if (length > kMaxSent)
        throw ZRCommError(ZRCommError::ProtocolError, kTooLong);
    CheckPort();
}

void HalvoMaster::WriteAtOnce(unsigned char node, const unsigned char* data, unsigned short length,
                              std::function<void(bool)> answered) {
    CheckMessage(node, length);
    // Its own frame: the exchange in progress holds its own for a retry.
    unsigned char frame[(kMaxMessage + 1) * 2 + 7];
    const unsigned short frameLength = Frame(frame, node, data, length);
    m_port->WriteAtOnce(frame, frameLength, &AnswerStep, std::move(answered),
                        SerialComm::Due{node, kExchangeGap, kLongestAnswer});
}

void HalvoMaster::Poll(unsigned char node) {
    unsigned char frame[5];
    int n = 0;
    frame[n++] = DLE;
    frame[n++] = ENQ;
    frame[n++] = node;
    if (node == DLE)
        frame[n++] = DLE;
    frame[n++] = static_cast<unsigned char>(0 - node);
    m_owed.Settle(m_port);
    m_owed.Purge(*m_port);
    m_port->Write(frame, static_cast<unsigned long>(n), SerialComm::kNotTried, &AnswerStep, Due(node));
    m_owed.Wrote(m_port->WrittenAtOnce());
    m_reader.RestartGap();
}

SerialComm::Due HalvoMaster::Due(unsigned char node) {
    // The try's wait fits its slave: one heard answering late is not polled again into its answer.
    m_wait = m_port->FittedWait(&AnswerStep, node, m_gap);
    m_reader.Setup(m_port, m_reader.Total(), m_wait);
    return {node, m_wait, kLongestAnswer};
}

void HalvoMaster::Setup(uint32_t total, uint32_t gap) {
    m_gap = m_wait = gap;
    m_reader.Setup(m_port, total, gap);
}

bool HalvoMaster::SendHalvoMessage(bool again) {
    m_owed.Settle(m_port);
    m_owed.Purge(*m_port);
    // The waits above and the write's own wait pump the user's input: a start (TriesWhile) is
    // written only where no stop went out since it was looked at, never after a stop it yields to.
    for (;;) {
        if (TriesWhile::Over())
            throw ZRCommError(ZRCommError::NoResponse, kNoControllerResponse);
        const uint64_t seen = TriesWhile::Active() ? m_port->WrittenAtOnce() : SerialComm::kNotTried;
        if (m_port->Write(m_frame, m_frameLength, again ? m_atOnceSeen : seen, &AnswerStep, Due(m_frameNode)))
            break;
        if (again)
            return false;
    }
    m_messageOut = true;
    m_atOnceSeen = m_port->WrittenAtOnce();
    m_owed.Wrote(m_atOnceSeen);
    m_reader.RestartGap();
    return true;
}

bool HalvoMaster::AnswerStep(uint8_t& state, unsigned char c) {
    enum : uint8_t { AfterDle = 1, InMessage = 2, CheckNext = 4 };
    if (state & CheckNext) {
        state = 0;
        return true;
    }
    if (state & AfterDle) {
        state &= static_cast<uint8_t>(~AfterDle);
        if (state & InMessage) {
            if (c == ETX)
                state = CheckNext;
            // DLE DLE is a data byte. A slave's bare answer is no part of a message: the one broken
            // off before it is over.
            if (c != ACK && c != NAK && c != EOT)
                return false;
            state = 0;
            return true;
        }
        if (c == STX) {
            state = InMessage;
            return false;
        }
        return true;
    }
    if (c == DLE)
        state |= AfterDle;
    return false;
}

size_t HalvoMaster::CountAnswers(const std::string& bytes) {
    return SerialComm::CountAnswers(&AnswerStep, bytes);
}

void HalvoMaster::SendResponse(unsigned char symbol) {
    const unsigned char frame[2] = {DLE, symbol};
    m_port->Write(frame, sizeof frame);
}

void HalvoMaster::CountTimeout(unsigned char node, bool total, int& tries) {
    if (total) {
        SetNodeInactive(node);
        throw ZRCommError(ZRCommError::NoResponse, kBadControllerResponse);
    }
    if (++tries >= kHalvoTries) {
        SetNodeInactive(node);
        throw ZRCommError(ZRCommError::NoResponse, kNoControllerResponse);
    }
}

void HalvoMaster::SettleCrossed(unsigned char node, HalvoSymbolParser::State state, int outstanding) {
    // Heard before the stop went out, the acknowledgement is the message's own: the stop's stays
    // owed to the next exchange on the line.
    if (state == HalvoSymbolParser::Received && m_port->HeardBeforeAtOnce(m_atOnceSeen)) {
        m_owed.SettleAll(m_port);
        return;
    }
    // A late slave's acknowledgement may come after the gap: it is owed up to the bound.
    while (state == HalvoSymbolParser::GapTimeout &&
           static_cast<int32_t>(WireClock::Get().Now() - m_owed.OwedSince()) <
               static_cast<int32_t>(SerialComm::kOwedAnswerMs)) {
        m_reader.RestartGap();
        state = m_symbols.Run(ACK);
        if (state == HalvoSymbolParser::Received || state == HalvoSymbolParser::Other)
            m_owed.Took();
    }
    // The tries still unanswered are owed ahead of the stop; whatever is owed is waited for.
    m_owed.SettleAll(m_port);
    int came = 0;
    const int missing = m_port->TakeOwedAnswers(true, &AnswerStep, &came);
    const bool silent = state == HalvoSymbolParser::TotalTimeout || state == HalvoSymbolParser::GapTimeout;
    // Silent to it and to the stop: a slave that is not there, lost as after its tries. One that
    // answered the stop (written again after a first write the line garbled) is there.
    if (silent && missing >= outstanding && came == 0) {
        SetNodeInactive(node);
        throw ZRCommError(ZRCommError::NoResponse, kNoControllerResponse);
    }
    // The stops take the answers that came first: the message has its own only where more came.
    // A bare acknowledgement names no slave: after a stop to another one, the order says nothing.
    if (state != HalvoSymbolParser::Received || missing >= outstanding ||
        !m_port->AtOnceOnlyTo(&AnswerStep, node, m_atOnceSeen))
        throw ZRCommError(ZRCommError::ProtocolError, linktext::kNotConfirmed);
}

bool HalvoMaster::AnswerBegins() {
    unsigned char c;
    if (!m_reader.ByteWithin(SerialComm::kTurnaroundMs, c))
        return false;
    m_reader.Unget(c);
    m_reader.RestartGap();
    return true;
}

void HalvoMaster::SendAndGetAck(unsigned char node) {
    SendHalvoMessage();
    m_reader.RestartTotal();
    int tries = 0;
    for (;;) {
        const int outstanding = m_owed.Outstanding();
        HalvoSymbolParser::State state = m_symbols.Run(ACK);
        // A message the slave acts on goes again only once a found slave let two of its waits pass:
        // a late slave's acknowledgement is waited for, not met by a second message.
        if (m_acts && tries == 0 && state == HalvoSymbolParser::GapTimeout && IsNodeActive(node) &&
            m_port->WrittenAtOnce() == m_atOnceSeen) {
            // On a line that has not answered late, the wait counts as two tries: a silent slave
            // hears the message once more and is lost within the tries' span.
            const bool late = m_port->AnswersLate();
            m_reader.Setup(m_port, kExchangeTotal, (late ? kHalvoTries : 2) * m_wait);
            state = m_symbols.Run(ACK);
            m_reader.Setup(m_port, kExchangeTotal, m_wait);
            if (state != HalvoSymbolParser::GapTimeout && state != HalvoSymbolParser::TotalTimeout)
                m_port->HeardLate();
            else if (!late && state == HalvoSymbolParser::GapTimeout)
                ++tries;
        }
        if (state == HalvoSymbolParser::Received || state == HalvoSymbolParser::Other)
            m_owed.Took();
        // A message went out at once since this one (a stop): this one is never sent again, so the
        // slave carries it out at most once and nothing follows the stop. The slave acknowledges
        // in the order it heard, so the first acknowledgement is this message's, provided the
        // answers owed after it came too.
        if (m_port->WrittenAtOnce() != m_atOnceSeen) {
            SettleCrossed(node, state, outstanding);
            return;
        }
        if (state == HalvoSymbolParser::GapTimeout && AnswerBegins())
            continue;
        switch (state) {
        case HalvoSymbolParser::Received:
            return;
        case HalvoSymbolParser::TotalTimeout:
        case HalvoSymbolParser::GapTimeout:
            CountTimeout(node, state == HalvoSymbolParser::TotalTimeout, tries);
            break;
        default:
            // A refusal: send again until the total time-out, once whatever else came is over.
            m_port->AwaitQuiet();
            break;
        }
        // A stop that went out on the way to the next send settles this one as a crossing does.
        if (!SendHalvoMessage(true)) {
            SettleCrossed(node, state, outstanding);
            return;
        }
    }
}

void HalvoMaster::GetResponse(unsigned char node, unsigned char* reply, unsigned short& replyLength,
                              const Accept& accept) {
    m_messageReceived = false;
    m_reader.RestartTotal();
    Poll(node);
    int tries = 0;
    for (;;) {
        HalvoReplyParser::State state = m_replies.Run();
        if (state == HalvoReplyParser::GapTimeout && AnswerBegins())
            continue;
        if (state != HalvoReplyParser::TotalTimeout && state != HalvoReplyParser::GapTimeout)
            m_owed.Took();
        switch (state) {
        case HalvoReplyParser::Good:
            // The slave answered: the next poll has tries of its own.
            tries = 0;
            // A late slave asked again owes an answer to that asking too, which it may begin at any
            // moment: the acknowledgement waits for it (and drops it), not to meet it on the line.
            m_owed.Settle(m_port);
            m_owed.Purge(*m_port);
            SendResponse(ACK);
            // Only the first message that is this exchange's counts; others are acknowledged
            // (so the slave lets go of them) and dropped.
            if (!m_messageReceived && (!accept || accept(m_replies.Data(), m_replies.Count()))) {
                ParseResponse(m_replies.Data(), m_replies.Count(), reply, replyLength);
                m_messageReceived = true;
            }
            break;
        case HalvoReplyParser::TotalTimeout:
        case HalvoReplyParser::GapTimeout:
            CountTimeout(node, state == HalvoReplyParser::TotalTimeout, tries);
            break;
        case HalvoReplyParser::EndOfTransmission:
            if (m_messageReceived)
                return;
            tries = 0;
            break;
        default:
            // A garbled reply: the slave may still be sending its rest.
            m_port->AwaitQuiet();
            break;
        }
        Poll(node);
    }
}

void HalvoMaster::ParseResponse(const unsigned char* bytes, int count, unsigned char* reply,
                                unsigned short& replyLength) {
    std::memcpy(reply, bytes, static_cast<size_t>(count));
    replyLength = static_cast<unsigned short>(count);
}

void HalvoMaster::SendAMessage(unsigned char node, const unsigned char* data, unsigned short length) {
    const SerialComm::LineLock line = SerialComm::Lock(m_port);
    const OwedAnswers::Exchange account(m_owed, m_port, IsNodeActive(node));
    Send(node, data, length);
}

void HalvoMaster::Send(unsigned char node, const unsigned char* data, unsigned short length, bool acts) {
    CheckMessage(node, length);
    const SerialComm::LineLock line = m_port->Lock();
    if (!IsNodeActive(node))
        throw ZRCommError(ZRCommError::NodeInactive, platform::core::Format("Node %d is not Active", node));
    Setup(kExchangeTotal, kExchangeGap);
    BuildMessage(node, data, length);
    m_acts = acts;
    SendAndGetAck(node);
}

void HalvoMaster::SendAMessage(unsigned char node, const unsigned char* data, unsigned short length,
                               unsigned char* reply, unsigned short& replyLength, const Accept& accept,
                               bool acts) {
    // The message and the polls for its reply are one exchange.
    const SerialComm::LineLock line = SerialComm::Lock(m_port);
    const OwedAnswers::Exchange account(m_owed, m_port, IsNodeActive(node));
    m_messageOut = m_messageTaken = false;
    try {
        Send(node, data, length, acts);
        m_messageTaken = true;
        GetResponse(node, reply, replyLength, accept);
    } catch (const ZRCommError& error) {
        // Silent after the message went out: the slave may have carried it out and hold its reply,
        // which the abort below drops only if the slave hears it (a pulled cable keeps it).
        if (m_messageOut && error.GetError() == ZRCommError::NoResponse)
            m_held[node] = kHalvoTries;
        // A start that yielded to a stop before its message went out leaves nothing to clean up.
        if (m_port && (m_messageOut || !TriesWhile::Over())) {
            // The error that ended the exchange is the one to report, not a failed clean-up.
            try {
                // Another node's held reply is collected before the abort drops it; this one's is
                // silent now.
                CollectHeld(node);
                SendResponse(ABORT);
            } catch (const ZRCommError&) {
            }
        }
        throw;
    }
}

void HalvoMaster::Probe(unsigned char node) {
    const bool known = IsNodeActive(node);
    const OwedAnswers::Exchange account(m_owed, m_port, known);
    m_pollNode = node;
    m_pollRetries = 0;
    CollectHeld();
    // What is owed first: a stop written again there leaves its reply queued, which the abort drops.
    m_owed.Purge(*m_port);
    SendResponse(ABORT);
    Poll(node);
    m_reader.RestartTotal();
    for (;;) {
        const HalvoSymbolParser::State state = m_symbols.Run(EOT);
        if (state == HalvoSymbolParser::Received || state == HalvoSymbolParser::Other)
            m_owed.Took();
        switch (state) {
        case HalvoSymbolParser::Received:
            if (!IsNodeActive(node) && m_port->ProbeAnswered(&AnswerStep, node)) {
                // The answer may be the earlier probe's: only the node's own answer to the next
                // polls finds it, and they are a found drive's, so one late answer loses it no more
                // than it loses a drive found before. The one taken is no answer of this exchange's.
                SetNodeActive(node);
                m_owed.Reset();
                Poll(node);
                continue;
            }
            SetNodeActive(node);
            return;
        case HalvoSymbolParser::TotalTimeout:
            SetNodeInactive(node);
            if (!known)
                m_port->ProbeUnanswered(&AnswerStep, node);
            return;
        case HalvoSymbolParser::GapTimeout:
            ++m_pollRetries;
            if (!IsNodeActive(node) || m_pollRetries >= kHalvoTries) {
                SetNodeInactive(node);
                // A found drive's silent polls are owed by the exchange's account.
                if (!known)
                    m_port->ProbeUnanswered(&AnswerStep, node);
                return;
            }
            break;
        default:
            m_port->AwaitQuiet();
            break;
        }
        Poll(node);
    }
}

void HalvoMaster::CollectHeld(int except) {
    for (int node = 0; node < 256; ++node)
        if (m_held[node] && node != except)
            CollectHeldOf(static_cast<unsigned char>(node));
}

void HalvoMaster::CollectHeldOf(unsigned char node) {
    // A found drive's wait, also inside a probe of new nodes: its reply is a whole message, whose
    // rest a short wait would leave on the line for the abort to meet.
    const uint32_t total = m_reader.Total(), gap = m_gap;
    Setup(kExchangeTotal, std::max(gap, kExchangeGap));
    struct Restore {
        HalvoMaster& master;
        uint32_t total, gap;
        ~Restore() { master.Setup(total, gap); }
    } restore{*this, total, gap};
    m_reader.RestartTotal();
    Poll(node);
    for (;;) {
        const HalvoReplyParser::State state = m_replies.Run();
        if (state == HalvoReplyParser::GapTimeout && AnswerBegins())
            continue;
        // Silent still: the reply may be held yet, for the next abort's collection, a few times.
        if (state == HalvoReplyParser::TotalTimeout || state == HalvoReplyParser::GapTimeout) {
            --m_held[node];
            return;
        }
        m_owed.Took();
        // Whatever else came, the abort that follows drops what the slave held.
        m_held[node] = 0;
        if (state == HalvoReplyParser::Good) {
            SendResponse(ACK);
            m_collected[node].assign(m_replies.Data(), m_replies.Data() + m_replies.Count());
        }
        return;
    }
}

bool HalvoMaster::TakeHeldReply(unsigned char node, std::vector<unsigned char>& message) {
    const auto held = m_collected.find(node);
    if (held == m_collected.end())
        return false;
    message = std::move(held->second);
    m_collected.erase(held);
    return true;
}

void HalvoMaster::RefreshNode(short node, bool found) {
    unsigned char stn = static_cast<unsigned char>(node & 0xFF);
    if (stn == 255)
        ThrowInvalidNode(stn);
    CheckPort();
    const SerialComm::LineLock line = m_port->Lock();
    if (found)
        SetNodeActive(stn);
    // A found drive's polls wait as an exchange's do: a line answering late loses it no sooner.
    Setup(kRefreshTotal, found ? kExchangeGap : kProbeGap);
    Probe(stn);
}

void HalvoMaster::PollAll() {
    CheckPort();
    // Each probe is an exchange of its own: another thread may use the line between two.
    for (int node = 1; node <= 254; ++node) {
        const SerialComm::LineLock line = m_port->Lock();
        Setup(kExchangeTotal, kProbeGap);
        Probe(static_cast<unsigned char>(node));
    }
}
