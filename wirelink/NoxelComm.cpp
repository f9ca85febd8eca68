/*
 * Turns a request into a checksummed text line, sends it, and checks the drive's reply line before
 * handing back its data. An exchange holds the line's lock and builds the request once in m_frame,
 * which then serves for each retry and for the echo check; the parser's buffer holds the reply
 * until it is copied out. A stop may be written from another thread in mid-exchange, so every
 * write in an exchange records the port's count of such frames. A changed count means the next
 * line read may be the stop's answer, and SettleCrossed then replaces the retries.
 */
#include "wirelink/NoxelComm.h"

#include "platform/core/HexDigit.h"

#include "wirelink/LinkTexts.h"
#include "wirelink/SerialComm.h"
#include "wirelink/WireClock.h"
#include "wirelink/ZRCommError.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr unsigned char kStart = ':';
constexpr unsigned char kEnd = '\r';
constexpr uint32_t kDefaultGap = 2000;
constexpr uint32_t kMinTotal = 2500;
// The colon, two node digits and the first four text characters: 1 + 2 + 4 = 7.
constexpr int kEchoLength = 7;
// Echo, two checksum digits and the carriage return.
constexpr int kFraming = 10;

const char kNoxelBadResponse[] = "Bad response from drive";
} // namespace

using namespace linktext;

// The verdict on a finished line is put back into the reader, so the next pass reads it as it
// would a time-out and returns it. m_bytes and m_count keep the line until the next Run, even
// after a failure.
uint16_t NoxelReplyParser::Run() {
    m_count = 0;
    for (;;) {
        uint16_t value = m_reader.Read();
        if (value == TimedByteReader::TotalTimeout)
            return TotalTimeout;
        if (value == TimedByteReader::GapTimeout)
            return GapTimeout;
        if (value == TimedByteReader::FrameGood || value == TimedByteReader::FrameBad)
            return value;
        if (value > 255) {
            m_reader.Unget(TimedByteReader::FrameBad);
            continue;
        }
        unsigned char c = static_cast<unsigned char>(value);
        m_bytes[m_count++] = c;
        // Only the gap restarts with a byte; the total time-out keeps running, so a drive that
        // trickles bytes cannot hold the line for ever.
        m_reader.RestartGap();
        if (c == kEnd) {
            // The minimum of nine bytes also keeps the checksum's indexes, counted back from the
            // end, inside the line.
            bool good = m_bytes[0] == kStart && m_count >= 9;
            if (good) {
                // Compared with upper-case digits only: lower-case ones make a bad frame.
                unsigned char sum = NoxelComm::CalcChecksum(m_bytes, m_count - 3);
                good = m_bytes[m_count - 3] == NoxelComm::ToAsciiVal(sum >> 4) &&
                       m_bytes[m_count - 2] == NoxelComm::ToAsciiVal(sum & 0x0F);
            }
            m_reader.Unget(good ? TimedByteReader::FrameGood : TimedByteReader::FrameBad);
        } else if (m_count >= kMaxLine) {
            // The buffer is full without a carriage return, and one more byte would be stored past
            // its end. A line whose 256th byte is the carriage return takes the branch above and
            // is still checked.
            m_reader.Unget(TimedByteReader::FrameBad);
        }
    }
}

NoxelComm::NoxelComm() = default;

NoxelComm::~NoxelComm() = default;

void NoxelComm::Init(SerialComm* port) {
    m_port = port;
    std::memset(m_active, 0, sizeof m_active);
}

// The two's complement of the byte sum, leaving out a leading colon. For ":010010" the six
// characters add up to 0x122, kept as 0x22, and the result is 0xDE, sent as the digits "DE".
unsigned char NoxelComm::CalcChecksum(const unsigned char* data, int length) {
    int i = length > 0 && data[0] == kStart ? 1 : 0;
    unsigned char sum = 0;
    for (; i < length; ++i)
        sum = static_cast<unsigned char>(sum + data[i]);
    return static_cast<unsigned char>(0 - sum);
}

unsigned char NoxelComm::ToAsciiVal(unsigned char value) {
    return "0123456789ABCDEF"[value & 0x0F];
}

int NoxelComm::ToHexVal(char c) {
    return platform::core::HexDigitValue(c);
}

// The length test comes first because callers pass buffers of kMaxText + 7 bytes: 1 + 2 + 2048 + 2
// + 1, and a closing zero that the returned length leaves out. Letters are raised to upper case
// before the checksum is taken, so it covers the bytes as sent.
unsigned short NoxelComm::Frame(unsigned char* frame, unsigned char node, const unsigned char* text,
                                unsigned short length) {
    if (length > kMaxText)
        throw ZRCommError(ZRCommError::ProtocolError, kTooLong);
    unsigned char* out = frame;
    *out++ = kStart;
    *out++ = ToAsciiVal(node >> 4);
    *out++ = ToAsciiVal(node & 0x0F);
    for (unsigned short i = 0; i < length; ++i) {
        unsigned char c = text[i];
        *out++ = (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
    }
    unsigned char sum = CalcChecksum(frame, static_cast<int>(out - frame));
    *out++ = ToAsciiVal(sum >> 4);
    *out++ = ToAsciiVal(sum & 0x0F);
    *out++ = kEnd;
    *out = 0;
    return static_cast<unsigned short>(out - frame);
}

void NoxelComm::BuildMessage(unsigned char node, const unsigned char* text, unsigned short length) {
    // Cleared first, so that a text Frame refuses leaves no length of an earlier request behind.
    m_frameLength = 0;
    m_frameNode = node;
    m_frameLength = Frame(m_frame, node, text, length);
}

// Every carriage return counts as the end of an answer, even one with no colon before it; the
// state only tells whether a line has begun.
bool NoxelComm::AnswerStep(uint8_t& inFrame, unsigned char byte) {
    if (byte == kStart)
        inFrame = 1;
    if (byte != kEnd)
        return false;
    inFrame = 0;
    return true;
}

void NoxelComm::WriteAtOnce(unsigned char node, const unsigned char* text, unsigned short length,
                            std::function<void(bool)> answered) {
    // Takes no LineLock here, since the exchange in progress holds it from its first write to its
    // end.
    if (!m_port)
        throw ZRCommError(ZRCommError::NotInitialized, kNotInitialized);
    if (length == 0 || length > kMaxText)
        throw ZRCommError(ZRCommError::ProtocolError, kTooLong);
    // Its own frame: the exchange in progress holds its own for a retry.
    unsigned char frame[kMaxText + 7];
    const unsigned short frameLength = Frame(frame, node, text, length);
    m_port->WriteAtOnce(frame, frameLength, &AnswerStep, std::move(answered),
                        SerialComm::Due{node, kDefaultGap, NoxelReplyParser::kMaxLine});
}

bool NoxelComm::WriteMessage(bool again) {
    // The drive's turn on the line is its answer time: the wait the caller gives a whole answer (a
    // terminal's, a slow command's) holds no stop to another drive.
    m_port->Purge(false);
    if (!m_port->Write(m_frame, m_frameLength, again ? m_atOnceSeen : SerialComm::kNotTried, &AnswerStep,
                       SerialComm::Due{m_frameNode, std::min<uint32_t>(m_reader.Gap(), LineDue::kGapMs),
                                       NoxelReplyParser::kMaxLine}))
        return false;
    // Reached only after a successful write, so a refused retry leaves the marks of the earlier
    // one in place.
    m_atOnceSeen = m_port->WrittenAtOnce();
    m_sentUntil = m_port->LeavesWireAt();
    m_reader.RestartGap();
    m_reader.RestartTotal();
    return true;
}

// A request "0010" that is refused comes back as "8010": taking 8 from the character '8' gives '0'
// again, and the line still matches. The checksum is not compared, as it covers the reply's own
// data too.
bool NoxelComm::EchoesRequest(const unsigned char* bytes, int count) const {
    if (count < kFraming || ToHexVal(static_cast<char>(bytes[3])) < 0)
        return false;
    const unsigned char first = bytes[3] >= '8' ? static_cast<unsigned char>(bytes[3] - 8) : bytes[3];
    return std::memcmp(bytes, m_frame, 3) == 0 && first == m_frame[3] &&
           std::memcmp(bytes + 4, m_frame + 4, kEchoLength - 4) == 0;
}

bool NoxelComm::Crossed() const {
    return m_port->WrittenAtOnce() != m_atOnceSeen;
}

uint16_t NoxelComm::SettleCrossed(unsigned char node, uint16_t result) {
    // The drive answers in order, each answer echoing its request: a stop's, which may come first,
    // is passed over as taken, and a late drive's answer to this request is waited for up to the
    // bound owed it.
    int passed = 0;
    // The bound runs from the later of the request and the stop written after it.
    const uint32_t lastFrame = m_port->LastFrameEnd();
    // The signed difference keeps the order right when the 32-bit clock wraps: 5 counts as later
    // than 0xFFFFFFFB, by 10.
    const uint32_t since = static_cast<int32_t>(lastFrame - m_sentUntil) > 0 ? lastFrame : m_sentUntil;
    for (;;) {
        if (result == NoxelReplyParser::Good) {
            // Once kMaxAskedAgain lines have been passed over, the next good one is returned
            // unmatched; SendAndGetRsp's own echo check then decides on it.
            if (EchoesRequest(m_parser.Bytes(), m_parser.Count()) || passed == SerialComm::kMaxAskedAgain)
                return result;
            m_port->TookOwed(&AnswerStep);
            ++passed;
        } else if (result != NoxelReplyParser::GapTimeout ||
                   static_cast<int32_t>(WireClock::Get().Now() - since) >=
                       static_cast<int32_t>(SerialComm::kOwedAnswerMs)) {
            // A spoilt line or a total time-out ends the wait at once, a gap time-out only when
            // kOwedAnswerMs has gone by since the later frame.
            break;
        }
        m_reader.RestartGap();
        m_reader.RestartTotal();
        result = m_parser.Run();
    }
    // The drive answered (a spoilt answer, or the stop's): only the request is unsure.
    if (result != NoxelReplyParser::GapTimeout || passed > 0)
        throw ZRCommError(ZRCommError::ProtocolError, kNotConfirmed);
    // Silent to it and to the stop: lost as after its tries.
    SetNodeInactive(node);
    throw ZRCommError(ZRCommError::NoResponse, kNoDriveResponse);
}

// The total stays above the gap, so a silent drive ends in a gap time-out, which callers report as
// no response. 0 gives 2000 and 2500, and 3000 gives 3000 and 3200.
void NoxelComm::SetTimeouts(unsigned long timeout) {
    uint32_t gap = timeout ? static_cast<uint32_t>(timeout) : kDefaultGap;
    uint32_t total = gap < kMinTotal ? kMinTotal : gap + 200;
    m_reader.Setup(m_port, total, gap);
}

void NoxelComm::ExchgMessage(unsigned char node, const unsigned char* text, unsigned short length,
                             unsigned char* reply, unsigned short& replyLength, int& driveError,
                             unsigned long timeout) {
    if (length == 0 || length > kMaxText)
        throw ZRCommError(ZRCommError::ProtocolError, kTooLong);
    if (!m_port)
        throw ZRCommError(ZRCommError::NotInitialized, kNotInitialized);
    // RefreshNode calls in with the line already locked, so the lock must let the same thread take
    // it again.
    const SerialComm::LineLock line = m_port->Lock();
    BuildMessage(node, text, length);
    SendAndGetRsp(node, reply, replyLength, driveError, timeout);
}

void NoxelComm::SendAndGetRsp(unsigned char node, unsigned char* reply, unsigned short& replyLength,
                              int& driveError, unsigned long timeout) {
    SetTimeouts(timeout);
    WriteMessage();
    uint16_t result = m_parser.Run();
    int tries = 0;
    // Asked before the result is judged, because even a good line may be the stop's answer.
    if (Crossed())
        result = SettleCrossed(node, result);
    while (result != NoxelReplyParser::Good) {
        ++tries;
        if (IsNodeActive(node))
            m_port->Purge(true);
        // tries counts failed writes: an active node is written to three times in all, an inactive
        // one once.
        if (tries < (IsNodeActive(node) ? m_triesActive : m_triesInactive)) {
            // A stop that went out while the purge waited ends the tries as one that crossed does.
            if (!WriteMessage(true))
                throw ZRCommError(ZRCommError::ProtocolError, kNotConfirmed);
            result = m_parser.Run();
            if (Crossed())
                result = SettleCrossed(node, result);
            continue;
        }
        // From here on the node gets a single try per exchange, until one succeeds and marks it
        // active again.
        SetNodeInactive(node);
        if (result == NoxelReplyParser::GapTimeout)
            throw ZRCommError(ZRCommError::NoResponse, kNoDriveResponse);
        throw ZRCommError(ZRCommError::ProtocolError, kNoxelBadResponse);
    }

    ParseResponse(m_parser.Bytes(), m_parser.Count(), reply, replyLength);
    int count = replyLength;
    bool echoed = count >= kFraming;
    if (echoed) {
        unsigned char first = reply[3];
        if (ToHexVal(static_cast<char>(first)) < 0) {
            echoed = false;
        } else {
            // The drive refuses a request by adding 8 to the first text character.
            driveError = first >= '8' ? 1 : 0;
            if (first >= '8')
                reply[3] = static_cast<unsigned char>(first - 8);
            // Compared after the 8 is taken off, so a refusal passes as an echo and returns
            // normally with driveError set. driveError may already have changed when a failed
            // comparison raises the error.
            echoed = std::memcmp(reply, m_frame, kEchoLength) == 0;
        }
    }
    if (!echoed) {
        m_port->Purge(true);
        throw ZRCommError(ZRCommError::ProtocolError, kNoxelBadResponse);
    }
    count -= kFraming;
    // The data move down over the echo in the same buffer and may overlap it, hence memmove. A
    // 14-byte line leaves 4 data bytes, and the zero overwrites what followed them.
    std::memmove(reply, reply + kEchoLength, static_cast<size_t>(count));
    reply[count] = 0;
    replyLength = static_cast<unsigned short>(count);
    if (!IsNodeActive(node))
        SetNodeActive(node);
}

void NoxelComm::ParseResponse(const unsigned char* bytes, int count, unsigned char* reply,
                              unsigned short& replyLength) {
    std::memcpy(reply, bytes, static_cast<size_t>(count));
    replyLength = static_cast<unsigned short>(count);
}

void NoxelComm::RefreshNode(unsigned char node, bool found) {
    if (!m_port)
        throw ZRCommError(ZRCommError::NotInitialized, kNotInitialized);
    // The node's flag changes under the line's lock, as every exchange's does.
    const SerialComm::LineLock line = m_port->Lock();
    // Set before the probe, since the flag decides how many tries it gets.
    if (found)
        SetNodeActive(node);
    static const unsigned char probe[] = {'0', '0', '1', '0'};
    unsigned char reply[NoxelReplyParser::kMaxLine];
    unsigned short replyLength = 0;
    int driveError = 0;
    try {
        ExchgMessage(node, probe, sizeof probe, reply, replyLength, driveError,
                     (m_port->GetSleepTime() + 8) * 10);
        // The exchange has just marked the node active, as a refusal is a valid answer; this takes
        // it back.
        if (driveError)
            SetNodeInactive(node);
    } catch (const ZRCommError&) {
        // Needed although failed tries clear the flag themselves: a reply with the wrong echo
        // raises its error without touching it.
        SetNodeInactive(node);
    }
}

void NoxelComm::DumbTerminalMsg(unsigned char node, const unsigned char* text, unsigned short length,
                                unsigned char* reply, unsigned short& replyLength, unsigned long timeout) {
    if (length == 0 || length > kMaxText)
        throw ZRCommError(ZRCommError::ProtocolError, kTooLong);
    if (!m_port) {
        // With no port the failure text is itself the reply and nothing is raised; the length
        // leaves out its closing zero.
        replyLength = static_cast<unsigned short>(sizeof kNotInitialized - 1);
        std::memcpy(reply, kNotInitialized, sizeof kNotInitialized);
        return;
    }
    const SerialComm::LineLock line = m_port->Lock();
    BuildMessage(node, text, length);
    SetTimeouts(timeout);
    WriteMessage();
    uint16_t result = m_parser.Run();
    const unsigned char* bytes = m_parser.Bytes();
    int count = m_parser.Count();
    if (result == NoxelReplyParser::Good) {
        // Only the colon and the carriage return are dropped: ":010010DE" and its carriage return
        // come back as "010010DE", node and checksum included.
        int inner = count >= 2 ? count - 2 : 0;
        std::memcpy(reply, bytes + 1, static_cast<size_t>(inner));
        reply[inner] = 0;
        replyLength = static_cast<unsigned short>(inner);
        return;
    }
    // The caller gets whatever arrived before the error is raised. A full 256 bytes and the zero
    // are why reply needs 257.
    std::memcpy(reply, bytes, static_cast<size_t>(count));
    reply[count] = 0;
    replyLength = static_cast<unsigned short>(count);
    m_port->Purge(true);
    if (result == NoxelReplyParser::GapTimeout)
        throw ZRCommError(ZRCommError::NoResponse, kNoDriveResponse);
    throw ZRCommError(ZRCommError::ProtocolError, kNoxelBadResponse);
}
