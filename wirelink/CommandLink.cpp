#include "wirelink/CommandLink.h"

#include "wirelink/AsciiControl.h"
#include "wirelink/LinkTexts.h"
#include "wirelink/SerialComm.h"
#include "wirelink/WireClock.h"
#include "wirelink/ZRCommError.h"

#include "platform/core/HexDigit.h"
#include "platform/core/Text.h"

#include <algorithm>
#include <cstring>
#include <utility>

using namespace ascii;
using namespace linktext;

namespace {
constexpr uint32_t kTotal = 20000, kGap = 200;
constexpr uint32_t kTerminalWait = 2000;
// Far above any reply frame; a line that talks past it (or past the total time) is not a drive.
constexpr size_t kMaxTerminalReply = 4096;
constexpr int kCommandTries = 3;
constexpr size_t kMinFrame = 10;

const char kCommandBadResponse[] = "Bad response from the drive";

[[noreturn]] void ThrowBadResponse() {
    throw ZRCommError(ZRCommError::ProtocolError, kCommandBadResponse);
}

// Whether a frame carries the node's two digits: a well-formed frame another drive sent is no
// answer to this request, and its values are not this drive's.
bool FromNode(const std::string& frame, short node) {
    using platform::core::HexDigitValue;
    const int stn = node & 0xFF;
    return frame.size() > 2 && HexDigitValue(frame[1]) == stn >> 4 && HexDigitValue(frame[2]) == (stn & 0x0F);
}

// The text between start and the first ':', or nothing when the colon comes first or is missing.
std::string_view Field(const std::string& frame, size_t start);

// A poll's answer: BSY or TOK is the frame's whole word, after '#' up to ':'. A value may hold
// those letters anywhere and is still the value.
bool IsPollState(const std::string& frame) {
    const std::string_view word = Field(frame, 4);
    return word == "BSY" || word == "TOK";
}

// The three letters a reply carries after '#', where a drive that echoes its command puts them.
std::string_view ReplyLetters(const std::string& frame) {
    if (frame.size() < 8 || frame[3] != '#')
        return {};
    return std::string_view(frame).substr(4, 3);
}

// The text between start and the first ':', or nothing when the colon comes first or is missing.
std::string_view Field(const std::string& frame, size_t start) {
    size_t colon = frame.find(':');
    if (colon == std::string::npos || colon <= start)
        return {};
    return std::string_view(frame).substr(start, colon - start);
}
} // namespace

CommandLink::~CommandLink() = default;

void CommandLink::Init(SerialComm* port) {
    m_port = port;
    std::memset(m_active, 0, sizeof m_active);
}

unsigned char CommandLink::CalcChecksum(const unsigned char* frame, int length) {
    unsigned sum = 0;
    for (int i = 1; i < length; ++i)
        sum += frame[i];
    return ToAsciiVal(static_cast<unsigned char>(sum));
}

unsigned char CommandLink::ToAsciiVal(unsigned char value) {
    return "0123456789ABCDEF"[value & 0x0F];
}

bool CommandLink::AnswerStep(uint8_t& inFrame, unsigned char c) {
    if (c == STX) {
        inFrame = 1;
        return false;
    }
    if (inFrame) {
        if (c != ETX)
            return false;
        inFrame = 0;
        return true;
    }
    return c == ACK || c == NAK || c == CAN || c == GS || c == RS || c == US || c == SI;
}

size_t CommandLink::CountAnswers(const std::string& bytes) {
    return SerialComm::CountAnswers(&AnswerStep, bytes);
}

void CommandLink::CheckNode(short node) {
    if (node < 1 || node > 255)
        throw ZRCommError(ZRCommError::ProtocolError,
                          platform::core::Format("%d is not a valid node number", node));
}

unsigned short CommandLink::Frame(unsigned char* frame, short node, std::string_view command,
                                  std::string_view data) {
    if (command.size() + data.size() > kMaxCommand)
        throw ZRCommError(ZRCommError::ProtocolError, kTooLong);
    CheckNode(node);
    unsigned char* out = frame;
    *out++ = STX;
    *out++ = ToAsciiVal(static_cast<unsigned char>(node >> 4));
    *out++ = ToAsciiVal(static_cast<unsigned char>(node));
    *out++ = '#';
    std::memcpy(out, command.data(), command.size());
    out += command.size();
    if (!data.empty())
        std::memcpy(out, data.data(), data.size());
    out += data.size();
    *out++ = ':';
    *out = CalcChecksum(frame, static_cast<int>(out - frame));
    ++out;
    *out++ = ETX;
    return static_cast<unsigned short>(out - frame);
}

void CommandLink::BuildMessage(short node, std::string_view command, std::string_view data) {
    m_frameLength = 0;
    m_node = node;
    m_frameLength = Frame(m_frame, node, command, data);
}

bool CommandLink::WriteMessage(bool restartTotal, bool again, bool afterSilence) {
    if (!m_port)
        throw ZRCommError(ZRCommError::NotInitialized, kNotInitialized);
    const auto over = [] {
        if (TriesWhile::Over())
            throw ZRCommError(ZRCommError::NoResponse, kNoDriveResponse);
    };
    over();
    // A stop went out since the last try: the answers of both may still come in either order.
    if (Crossed())
        m_owed.SettleAll(m_port);
    if (afterSilence && m_owed.Outstanding() > 0) {
        if (AnswerBegun()) {
            m_reader.RestartGap();
            return true;
        }
    } else {
        m_owed.Purge(*m_port);
    }
    // The waits above and the write's own wait for stops handed over pump the user's input: a hold
    // let go of there ends the start before its frame, never after its stop. A start with a hold is
    // written only where no stop went out since its hold was looked at.
    // The try's wait fits its drive: one heard answering late is not asked again into its answer.
    m_wait = m_port->FittedWait(&AnswerStep, m_node, kGap);
    m_reader.Setup(m_port, m_reader.Total(), m_wait);
    for (;;) {
        over();
        const uint64_t seen = TriesWhile::Active() ? m_port->WrittenAtOnce() : SerialComm::kNotTried;
        if (m_port->Write(m_frame, m_frameLength, again ? m_atOnceSeen : seen, &AnswerStep, Due(m_node)))
            break;
        if (again)
            return false;
    }
    m_atOnceSeen = m_port->WrittenAtOnce();
    if (m_owed.Outstanding() == 0)
        m_firstUnansweredEnd = m_port->LastFrameEnd();
    m_owed.Wrote(m_atOnceSeen);
    m_reader.RestartGap();
    if (restartTotal)
        m_reader.RestartTotal();
    return true;
}

SerialComm::Due CommandLink::Due(short node) {
    return {node, kGap, kLongestReply};
}

bool CommandLink::Crossed() const {
    return m_port && m_port->WrittenAtOnce() != m_atOnceSeen;
}

bool CommandLink::AskedAgain() {
    // An answer heard before the stop went out is the request's own.
    if (!Crossed() || m_port->HeardBeforeAtOnce(m_atOnceSeen))
        return false;
    if (++m_askedAgain > SerialComm::kMaxAskedAgain)
        ThrowBadResponse();
    // The answer read is counted as taken; the stop's stays owed, so the purge before the next
    // write waits for whichever of the two has not come yet.
    WriteMessage(true);
    return true;
}

bool CommandLink::AnswerBegun() {
    // What the line owes from before comes ahead of this exchange's answers.
    m_port->TakeOwedAnswers();
    unsigned char c;
    // Nothing within a turn-around: the line is as clean as a purge would leave it, and an answer
    // that comes from now on is the next try's to take.
    if (!m_reader.ByteWithin(SerialComm::kTurnaroundMs, c))
        return false;
    if (c == STX || IsFrameStatus(c)) {
        m_reader.Unget(c);
        return true;
    }
    m_owed.Purge(*m_port);
    return false;
}

uint16_t CommandLink::RunStatus() {
    for (;;) {
        uint16_t value = m_reader.Read();
        uint16_t result = 0;
        switch (value) {
        case TimedByteReader::TotalTimeout:
            return Total;
        case TimedByteReader::GapTimeout:
            return Gap;
        case ACK:
            result = Ack;
            break;
        case GS:
            result = Gs;
            break;
        case RS:
            result = Rs;
            break;
        case US:
            result = Us;
            break;
        case SI:
            if (!Zelna())
                result = SiOrCan;
            break;
        case CAN:
            if (Zelna())
                result = SiOrCan;
            break;
        case NAK:
            if (Zelna())
                result = NakOrChecksum;
            break;
        default:
            break;
        }
        if (result) {
            m_owed.Took();
            return result;
        }
        // Noise is skipped and does not restart the gap timer.
    }
}

bool CommandLink::IsFrameStatus(unsigned char c) const {
    if (c == ACK || c == US || c == GS)
        return true;
    if (Zelna())
        return c == RS || c == NAK || c == CAN;
    return c == SI;
}

uint16_t CommandLink::RunFrame(short node, std::string_view letters) {
    m_text.clear();
    // A bare ACK carries no node: where a frame is wanted it may be the late answer of an earlier
    // exchange, so a reply that follows it within the gap is this request's. Alone, it is the answer.
    bool ackFirst = false;
    for (;;) {
        uint16_t value = m_reader.Read();
        if (value == TimedByteReader::TotalTimeout || value == TimedByteReader::GapTimeout) {
            if (ackFirst) {
                m_owed.Took();
                m_text.assign(1, static_cast<char>(ACK));
                return Bad;
            }
            return value == TimedByteReader::TotalTimeout ? Total : Gap;
        }
        if (value > 255)
            return value == TimedByteReader::FrameGood ? Ack : Bad;
        unsigned char c = static_cast<unsigned char>(value);
        if (m_text.empty() && c == ACK) {
            ackFirst = true;
            m_reader.RestartGap();
            continue;
        }
        if (m_text.empty() && IsFrameStatus(c)) {
            m_owed.Took();
            m_text.push_back(static_cast<char>(c));
            return Bad;
        }
        // Bytes before a frame's start (another protocol's late end of transmission, noise) are no
        // part of it; like noise between status bytes they do not restart the gap timer.
        if (c == STX)
            m_text.clear();
        else if (m_text.empty())
            continue;
        m_text.push_back(static_cast<char>(c));
        // Past the longest frame a drive sends, the line streams: no answer, and no reason to hold
        // a stop behind it any longer.
        if (m_text.size() > kLongestReply)
            return Bad;
        m_reader.RestartGap();
        if (c != ETX)
            continue;
        m_owed.Took();
        if (m_text.size() < kMinFrame)
            return Bad;
        const auto* bytes = reinterpret_cast<const unsigned char*>(m_text.data());
        int length = static_cast<int>(m_text.size());
        if (CalcChecksum(bytes, length - 2) != bytes[length - 2])
            return Zelna() ? NakOrChecksum : Bad;
        if (FromNode(m_text, node) && !IsOwedElsewhere(node, m_text, letters)) {
            // The bare acknowledgement before the reply was the stop's that went out meanwhile.
            if (ackFirst && Crossed())
                m_port->TookOwed(&AnswerStep);
            return Ack;
        }
        // Another drive's reply, or this drive's to an earlier request still owed, late for its own
        // exchange: this request reads on for its own.
        m_owed.Untake();
        m_text.clear();
    }
}

bool CommandLink::IsOwedElsewhere(short node, const std::string& frame, std::string_view letters) {
    const uint32_t now = WireClock::Get().Now();
    std::erase_if(m_owedReplies,
                  [now](const OwedReply& owed) { return static_cast<int32_t>(owed.until - now) <= 0; });
    if (letters.empty() || IsPollState(frame))
        return false;
    const std::string_view carried = ReplyLetters(frame);
    const std::string_view own = letters.substr(0, std::min<size_t>(3, letters.size()));
    if (carried.empty() || carried == own)
        return false;
    const auto owed = std::find_if(m_owedReplies.begin(), m_owedReplies.end(), [&](const OwedReply& reply) {
        return reply.node == node && reply.letters == carried;
    });
    if (owed == m_owedReplies.end())
        return false;
    // That request's answer came: it is owed no longer.
    m_owedReplies.erase(owed);
    return true;
}

CommandLink::Exchange::Exchange(CommandLink& link, short node, std::string_view command)
    : m_link(link), m_node(node), m_letters(command.substr(0, std::min<size_t>(3, command.size()))),
      m_found(link.IsNodeActive(node)) {
    m_link.m_owed.Reset();
    m_link.m_askedAgain = 0;
}

CommandLink::Exchange::~Exchange() {
    // Each owed answer may come up to the bound after the one before it.
    if (const int owed = m_link.m_owed.SettleEnd(m_link.m_port, m_found); owed > 0 && m_letters.size() == 3)
        m_link.m_owedReplies.push_back(
            {m_node, m_letters,
             m_link.m_owed.OwedSince() + static_cast<uint32_t>(owed) * SerialComm::kOwedAnswerMs});
}

bool CommandLink::NextTry(short node, int& tries) const {
    ++tries;
    return tries < (IsNodeActive(node) ? kCommandTries : 1);
}

int CommandLink::OutOfTries(short node, Try why) {
    if (why == Try::Silence) {
        SetNodeInactive(node);
        throw ZRCommError(ZRCommError::NoResponse, kNoDriveResponse);
    }
    return Zelna() ? 6 : 5;
}

int CommandLink::Settled(uint16_t status) {
    switch (status) {
    case Ack:
        return 0;
    case Gs:
        return 1;
    case Rs:
        return 2;
    case Us:
        return 3;
    default:
        return -1;
    }
}

int CommandLink::CrossedStatus(short node, uint16_t status, int outstanding) {
    const bool answered = status != Total && status != Gap;
    // The tries still unanswered are owed ahead of the stop; whatever is owed is waited for.
    m_owed.SettleAll(m_port);
    // Heard before the stop went out, the status is the request's own: the stop's answer stays
    // owed to the next request on the line.
    const bool own = answered && m_port->HeardBeforeAtOnce(m_atOnceSeen);
    // A stop to another drive: a bare status names no drive, and two drives' answers do not follow
    // the order of the requests, so what came after the stop says nothing of the request.
    const bool otherDrive = !own && !m_port->AtOnceOnlyTo(&AnswerStep, node, m_atOnceSeen);
    int came = 0;
    const int missing = own ? 0 : m_port->TakeOwedAnswers(true, &AnswerStep, &came);
    // Silent to it and to the stop: a drive that is not there, lost as after its tries. One that
    // answered the stop (written again after a first write the line garbled) is there.
    if (!answered && missing >= outstanding && came == 0)
        return OutOfTries(node, Try::Silence);
    // All came, the drive's among them, past its wait: it is no later than that from now on.
    if (otherDrive && answered && missing == 0)
        m_port->AnsweredBy(&AnswerStep, node, m_firstUnansweredEnd);
    // The stops take the answers that came first: the request has its own only where more came.
    if (!own && (!answered || missing >= outstanding || otherDrive))
        return NotConfirmed();
    if (const int code = Settled(status); code >= 0)
        return code;
    switch (status) {
    case SiOrCan:
        return Zelna() ? 4 : 5;
    case NakOrChecksum:
        // The drive did not take it, and it goes no more after the stop.
        return Zelna() ? 6 : 5;
    default:
        ThrowBadResponse();
    }
}

int CommandLink::StatusTries(short node, bool totalIsSilence, bool repeatable, bool patient) {
    int tries = 0;
    for (;;) {
        Try why;
        const int outstanding = m_owed.Outstanding();
        uint16_t status = RunStatus();
        // A request the drive acts on is written again only once a found drive let two of its waits
        // pass: a late drive's answer is waited for, not met by a second write it acts on too.
        if ((!repeatable || patient) && tries == 0 && status == Gap && IsNodeActive(node) && !Crossed()) {
            // On a line that has not answered late, the wait counts as two tries: a silent drive
            // hears the request once more and is lost within the tries' span.
            const bool late = m_port->AnswersLate();
            m_reader.Setup(m_port, kTotal, (late ? kCommandTries : 2) * m_wait);
            status = RunStatus();
            m_reader.Setup(m_port, kTotal, m_wait);
            if (status != Gap && status != Total)
                m_port->HeardLate();
            else if (!late && status == Gap)
                ++tries;
        }
        if (!repeatable && Crossed()) {
            // A late drive's answer may come after the gap: it is owed up to the bound.
            while (status == Gap && static_cast<int32_t>(WireClock::Get().Now() - m_owed.OwedSince()) <
                                        static_cast<int32_t>(SerialComm::kOwedAnswerMs)) {
                m_reader.RestartGap();
                status = RunStatus();
            }
            return CrossedStatus(node, status, outstanding);
        }
        if (status != Total && status != Gap && AskedAgain())
            continue;
        if (const int code = Settled(status); code >= 0)
            return code;
        switch (status) {
        case SiOrCan:
            if (Zelna())
                return 4;
            why = Try::RetryStatus;
            break;
        case NakOrChecksum:
            why = Try::RetryStatus;
            break;
        case Total:
            if (!totalIsSilence)
                ThrowBadResponse();
            why = Try::Silence;
            break;
        case Gap:
            why = Try::Silence;
            break;
        default:
            ThrowBadResponse();
        }
        if (!NextTry(node, tries))
            return OutOfTries(node, why);
        // A stop that went out on the way to the next try (the purge's wait lets one go) settles
        // the request as one that crossed it.
        if (!WriteMessage(true, !repeatable, why == Try::Silence))
            return CrossedStatus(node, status, outstanding);
    }
}

int CommandLink::AckExchange(short node, std::string_view command, bool repeatable) {
    const SerialComm::LineLock line = SerialComm::Lock(m_port);
    const Exchange owed(*this, node, command);
    m_reader.Setup(m_port, kTotal, kGap);
    BuildMessage(node, command);
    WriteMessage(true);
    // On a line that has answered late, a quick retry would only meet the late answer.
    return StatusTries(node, false, repeatable, repeatable && m_port->AnswersLate());
}

int CommandLink::StopExchange(short node, std::string_view command) {
    if (!m_port)
        throw ZRCommError(ZRCommError::NotInitialized, kNotInitialized);
    SerialComm::LineLock line = m_port->TryLock();
    // Answers that came already are owed no longer: a calm line's stop goes out once.
    if (line.owns_lock())
        m_port->TakeOwedAnswers(false);
    const bool atOnce = !line.owns_lock() || m_port->Owes(&AnswerStep);
    if (atOnce) {
        // Another thread's exchange holds the line, or answers are owed that could stand in for
        // the stop's: the stop goes out now all the same, and its answer is asked for once the
        // line is this exchange's and nothing is owed.
        unsigned char frame[kMaxCommand + 7];
        const unsigned short length = Frame(frame, node, command);
        m_port->WriteAtOnce(frame, length, &AnswerStep, {}, Due(node));
        if (!line.owns_lock())
            line = m_port->Lock();
        m_port->TakeOwedAnswers();
    }
    // A drive taken for lost may hear the stop: it has a found drive's tries.
    CheckNode(node);
    SetNodeActive(node);
    const Exchange owed(*this, node, command);
    m_reader.Setup(m_port, kTotal, kGap);
    BuildMessage(node, command);
    WriteMessage(true);
    // Already at the drive, it is asked again only for its answer: a late drive hears it no third
    // time. On a line that has answered late, a quick retry would only meet the late answer.
    return StatusTries(node, false, true, atOnce || m_port->AnswersLate());
}

int CommandLink::ResponseExchange(short node, std::string_view command, std::string& reply) {
    const SerialComm::LineLock line = SerialComm::Lock(m_port);
    const Exchange owed(*this, node, command);
    m_reader.Setup(m_port, kTotal, kGap);
    BuildMessage(node, command);
    WriteMessage(true);
    int tries = 0;
    bool lateAckAskedAgain = false;
    for (;;) {
        Try why;
        uint16_t result = RunFrame(node, command);
        // On a line that has answered late, a found drive's first try waits two tries' gaps for its
        // answer before the read is written again: a quick retry would only meet the late answer,
        // and every read would go twice. It counts as two tries, so the tries' span stays.
        if (result == Gap && tries == 0 && m_port->AnswersLate() && IsNodeActive(node) && !Crossed()) {
            m_reader.RestartGap();
            result = RunFrame(node, command);
            tries = 1;
        }
        if (result == Bad && m_text.size() == 1 && AskedAgain())
            continue;
        if (result == Ack) {
            const bool poll = IsPollState(m_text);
            // A poll's BSY: the drive has no value yet. A value "BSY" comes behind command letters.
            if (poll && Field(m_text, 4) == "BSY")
                return UnexpectedAck();
            reply.assign(Field(m_text, poll ? 4 : 7));
            return 0;
        }
        if (result == Gap) {
            why = Try::Silence;
        } else if (result == NakOrChecksum) {
            why = Try::RetryStatus;
        } else if (m_text.size() == 1) {
            unsigned char c = static_cast<unsigned char>(m_text[0]);
            // On a line that answers late, a bare acknowledgement may be a stop's come past its
            // bound: a read, harmless twice, is asked once more before the drive is taken to mean it.
            if (c == ACK && m_port->AnswersLate() && !std::exchange(lateAckAskedAgain, true))
                why = Try::RetryStatus;
            else if (c == ACK)
                return UnexpectedAck();
            else if (c == US)
                return 3;
            else if (c == GS)
                return 1;
            else if (Zelna() && c == RS)
                return 2;
            else if (!Zelna() || c != NAK)
                ThrowBadResponse();
            else
                why = Try::RetryStatus;
        } else {
            ThrowBadResponse();
        }
        if (!NextTry(node, tries))
            return OutOfTries(node, why);
        WriteMessage(true, false, why == Try::Silence);
    }
}

int CommandLink::UntilTokExchange(short node, std::string_view command, std::string_view data) {
    const SerialComm::LineLock line = SerialComm::Lock(m_port);
    const Exchange owed(*this, node, command);
    m_reader.Setup(m_port, kTotal, kGap);
    BuildMessage(node, command, data);
    WriteMessage(true);
    if (int error = StatusTries(node, true))
        return error;

    // The drive works on the command: ask with the command alone until it reports done. An
    // acknowledgement the command's retry is still owed comes first, and is no poll's answer.
    m_owed.Settle(m_port);
    BuildMessage(node, command);
    WriteMessage(true);
    // The polls share one bound, whatever each answers: a drive that answers BSY to one and
    // nothing (or a spoilt frame) to the next would otherwise keep the line for good.
    WireClock& clock = WireClock::Get();
    const uint32_t pollsStart = clock.Now();
    const auto timedOut = [&] {
        return static_cast<int32_t>(clock.Now() - pollsStart) > static_cast<int32_t>(kTotal);
    };
    int tries = 0;
    for (;;) {
        Try why;
        uint16_t result = RunFrame(node);
        if (result == Bad && m_text.size() == 1 && AskedAgain())
            continue;
        if (result == Ack) {
            std::string_view state = Field(m_text, 4);
            if (state == "BSY") {
                if (timedOut())
                    throw ZRCommError(ZRCommError::NoResponse, "Command Timeout");
                // The drive answered: the next poll has tries of its own.
                tries = 0;
                WriteMessage(false);
                continue;
            }
            if (state == "TOK")
                return 0;
            ThrowBadResponse();
        }
        if (result == Total || timedOut())
            throw ZRCommError(ZRCommError::NoResponse, "Command Timeout");
        if (result == Gap)
            why = Try::Silence;
        else if (result == NakOrChecksum)
            why = Try::RetryStatus;
        else
            ThrowBadResponse();
        if (!NextTry(node, tries))
            return OutOfTries(node, why);
        WriteMessage(false, false, why == Try::Silence);
    }
}

void CommandLink::RawExchange(short node, std::string_view text) {
    if (text.size() > kMaxCommand)
        throw ZRCommError(ZRCommError::ProtocolError, kTooLong);
    CheckNode(node);
    const SerialComm::LineLock line = SerialComm::Lock(m_port);
    m_reader.Setup(m_port, kTotal, kGap);
    std::memcpy(m_frame, text.data(), text.size());
    m_frameLength = static_cast<unsigned short>(text.size());
    m_node = node;
    WriteMessage(true);
}

void CommandLink::WriteCommand(short node, std::string_view command, std::function<void(bool)> answered) {
    if (!m_port)
        throw ZRCommError(ZRCommError::NotInitialized, kNotInitialized);
    // Its own frame: another thread's exchange may hold the line and its frame for a retry.
    unsigned char frame[kMaxCommand + 7];
    const unsigned short length = Frame(frame, node, command);
    m_port->WriteAtOnce(frame, length, &AnswerStep, std::move(answered), Due(node));
}

void CommandLink::RefreshNode(short node, bool found) {
    if (!m_port)
        throw ZRCommError(ZRCommError::NotInitialized, kNotInitialized);
    const SerialComm::LineLock line = m_port->Lock();
    short stn = static_cast<short>(node & 0xFF);
    if (found)
        SetNodeActive(stn);
    const bool known = IsNodeActive(stn);
    const Exchange owed(*this, stn, {});
    m_reader.Setup(m_port, kTotal, kGap);
    BuildMessage(stn, "LIV");
    WriteMessage(true);
    int tries = 0;
    for (;;) {
        uint16_t result = RunStatus();
        if (result != Gap && result != Total && AskedAgain())
            continue;
        if (result == Ack) {
            if (!IsNodeActive(stn) && m_port->ProbeAnswered(&AnswerStep, stn)) {
                // The answer may be the earlier probe's: only the node's own answer to the next
                // tries finds it, and they are a found drive's, so one late answer loses it no more
                // than it loses a drive found before. The one taken is no answer of this exchange's.
                SetNodeActive(stn);
                m_owed.Reset();
                WriteMessage(true);
                continue;
            }
            SetNodeActive(stn);
            return;
        }
        if (result != Gap)
            ThrowBadResponse();
        if (!NextTry(stn, tries)) {
            if (!known)
                m_port->ProbeUnanswered(&AnswerStep, stn);
            SetNodeInactive(stn);
            return;
        }
        WriteMessage(true);
    }
}

void CommandLink::DumbTerminalMsg(short node, std::string_view text, std::string& reply) {
    if (!m_port)
        throw ZRCommError(ZRCommError::NotInitialized, kNotInitialized);
    const SerialComm::LineLock line = m_port->Lock();
    std::string frame;
    frame.reserve(text.size() + 8);
    frame.push_back(static_cast<char>(STX));
    frame += platform::core::Format("%02X", node);
    frame += text;
    frame.push_back(':');
    frame.push_back(static_cast<char>(
        CalcChecksum(reinterpret_cast<const unsigned char*>(frame.data()), static_cast<int>(frame.size()))));
    frame.push_back(static_cast<char>(ETX));
    // What waits unread is an earlier exchange's (a reply that came after its terminal gave up, a
    // stray byte) and would stand in for this command's reply. Dropped at once, not purged: a line
    // that keeps talking never gives a purge its quiet. What comes before the reply's frame after
    // the write is cut below.
    m_port->DiscardInput();
    m_port->Write(reinterpret_cast<const unsigned char*>(frame.data()), frame.size(), SerialComm::kNotTried,
                  &AnswerStep, Due(node));

    WireClock& clock = WireClock::Get();
    const uint32_t start = clock.Now();
    unsigned char c;
    while (!m_port->ReadByte(c)) {
        if (static_cast<int32_t>(clock.Now() - start) > static_cast<int32_t>(kTerminalWait))
            throw ZRCommError(ZRCommError::NoResponse, "Timeout");
        clock.Sleep(0);
    }
    reply.assign(1, static_cast<char>(c));
    // The reply ends when the line stays quiet for 1 ms plus the port's pause: a bare 1 ms
    // would cut replies at 9600 baud and below, where a character takes longer than that.
    // What is waiting is taken at once, so a chattering line reaches the size limit quickly.
    for (;;) {
        clock.Sleep(1);
        if (!(m_port->ReadByte(c) || m_port->ReadByte(c)))
            break;
        reply.push_back(static_cast<char>(c));
        while (reply.size() < kMaxTerminalReply && m_port->ReadByte(c))
            reply.push_back(static_cast<char>(c));
        if (reply.size() >= kMaxTerminalReply ||
            static_cast<int32_t>(clock.Now() - start) > static_cast<int32_t>(kTotal))
            ThrowBadResponse();
    }
    if (reply.size() >= 2) {
        // A late answer to an earlier try (its ACK) may stand in front of the frame: the drive
        // answers a request with one or the other, never both.
        const size_t framed = reply.find(static_cast<char>(STX));
        if (framed != std::string::npos && framed > 0)
            reply.erase(0, framed);
        return;
    }

    const char* text1 = nullptr;
    switch (static_cast<unsigned char>(reply[0])) {
    case ACK:
        text1 = "{ACK}";
        break;
    case US:
        text1 = "{US} Invalid Command";
        break;
    case GS:
        text1 = "{GS} Drive Enabled";
        break;
    case RS:
        text1 = Zelna() ? "{RS} Out of Range" : nullptr;
        break;
    case CAN:
        text1 = Zelna() ? "{CAN} Cancellation Command" : nullptr;
        break;
    case NAK:
        text1 = Zelna() ? "{NAK} Checksum Error" : nullptr;
        break;
    default:
        break;
    }
    if (text1) {
        reply.clear();
        throw ZRCommError(ZRCommError::ProtocolError, text1);
    }
    reply = platform::core::Format("{0x%X}", static_cast<int>(static_cast<signed char>(reply[0])));
    throw ZRCommError(ZRCommError::ProtocolError, "(response not understood)");
}
