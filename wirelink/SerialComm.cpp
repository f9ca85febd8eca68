#include "wirelink/SerialComm.h"

#include "wirelink/WireClock.h"
#include "wirelink/ZRCommError.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {
constexpr uint32_t kPurgeSilenceMs = 500;
constexpr uint32_t kPurgeLimitMs = 5000;
// A write that makes no progress for this long has lost its port.
constexpr int kWriteStallMs = 5000;
// How often a wait for owed answers looks for a stop another thread hands over.
constexpr uint32_t kHandOverLookMs = 5;
// A drive heard answering late gets its lateness and this share of it more, and at least
// kLateMarginMs more: its answers vary a little.
constexpr uint32_t kLateShare = 4;
constexpr uint32_t kLateMarginMs = 50;

bool SpeedOf(int baud, speed_t& speed) {
    static const struct {
        int baud;
        speed_t speed;
    } table[] = {{50, B50},           {75, B75},          {110, B110},         {134, B134},
                 {150, B150},         {200, B200},        {300, B300},         {600, B600},
                 {1200, B1200},       {1800, B1800},      {2400, B2400},       {4800, B4800},
                 {9600, B9600},       {19200, B19200},    {38400, B38400},     {57600, B57600},
                 {115200, B115200},   {230400, B230400},  {460800, B460800},   {500000, B500000},
                 {576000, B576000},   {921600, B921600},  {1000000, B1000000}, {1152000, B1152000},
                 {1500000, B1500000}, {2000000, B2000000}};
    for (const auto& entry : table) {
        if (entry.baud == baud) {
            speed = entry.speed;
            return true;
        }
    }
    return false;
}

// Why the device would not open, in words that tell the user what to do about it.
std::string OpenFailureText(const std::string& name, int err) {
    switch (err) {
    case EACCES:
    case EPERM: {
        struct stat device {};
        if (::stat(name.c_str(), &device) != 0)
            return "Permission to open " + name + " was refused.";
        char buffer[4096];
        // A group that may read and write it: the user joins that group.
        if ((device.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP)) {
            struct group entry {};
            struct group* found = nullptr;
            if (::getgrgid_r(device.st_gid, &entry, buffer, sizeof buffer, &found) == 0 && found)
                return "Permission to open " + name +
                       " was refused: the user must be a member of the group \"" + found->gr_name +
                       "\" that owns the device, and log in again.";
        }
        struct passwd entry {};
        struct passwd* found = nullptr;
        const std::string owner =
            ::getpwuid_r(device.st_uid, &entry, buffer, sizeof buffer, &found) == 0 && found
                ? std::string(found->pw_name)
                : std::to_string(device.st_uid);
        return "Permission to open " + name + " was refused: only its owner \"" + owner +
               "\" may use the device.";
    }
    case EBUSY:
        return name + " is in use by another program, which must let go of it first.";
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return name + " does not exist.";
    default:
        return name + ": " + std::strerror(err);
    }
}

[[noreturn]] void ThrowErrno(ZRCommError::CommError code, int err) {
    errno = err;
    throw ZRCommError(code);
}
} // namespace

SerialComm::SerialComm() = default;

SerialComm::~SerialComm() {
    Close();
}

SerialComm::LineLock SerialComm::Lock() {
    LineLock line(m_line, std::defer_lock);
    // Nested in this thread's own exchange.
    if (OwnsLine()) {
        line.lock();
        return line;
    }
    std::unique_lock queue(m_queueLock);
    // Free, and no thread waits for it in turn.
    if (m_queueNext == m_queueServing && line.try_lock())
        return line;
    // A worker (the jog thread) blocks in turn: polling, it would lose the line to another thread's
    // back-to-back exchanges for seconds. The mutex alone would not do either: a holder that takes
    // the line again at once takes it before the waiter it woke, so waiters queue here.
    if (!WireClock::HookServesThisThread()) {
        const uint64_t ticket = m_queueNext++;
        m_queueTurn.wait(queue, [&] { return m_queueServing == ticket; });
        queue.unlock();
        line.lock();
        queue.lock();
        ++m_queueServing;
        queue.unlock();
        m_queueTurn.notify_all();
        return line;
    }
    // Another thread's exchange holds the line: the user-interface thread keeps taking the user's
    // input while it waits (the wait hook), so a let-go or a Stop given meanwhile is handed over at
    // once and goes out between that exchange's frames, not after it. It waits its turn in the queue
    // like the others, or a worker's back-to-back exchanges would keep it waiting; a wait nested in
    // the hook takes the same turn, and the outer one queues again behind it.
    for (;;) {
        if (!m_uiTicket)
            m_uiTicket = m_queueNext++;
        if (m_queueServing == *m_uiTicket && line.try_lock()) {
            m_uiTicket.reset();
            ++m_queueServing;
            queue.unlock();
            m_queueTurn.notify_all();
            return line;
        }
        queue.unlock();
        try {
            WireClock::Waiting();
        } catch (...) {
            // A turn come that nobody takes would hold every thread behind it.
            queue.lock();
            if (m_uiTicket && *m_uiTicket == m_queueServing) {
                m_uiTicket.reset();
                ++m_queueServing;
                m_queueTurn.notify_all();
            }
            throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        queue.lock();
    }
}

bool SerialComm::OwnsLine() {
    // glibc keeps the holder's thread id in the mutex.
    return m_line.native_handle()->__data.__owner == ::gettid();
}

SerialComm::LineLock SerialComm::TryLock() {
    return LineLock(m_line, std::try_to_lock);
}

void SerialComm::Init(const std::string& name, int baud) {
    Init(name, baud, 0, 8);
}

void SerialComm::Init(const std::string& name, int baud, unsigned char parity, unsigned char byteSize) {
    // Never under another thread's exchange.
    const LineLock line = Lock();
    Close();
    int fd = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw ZRCommError(ZRCommError::OpenFailed, OpenFailureText(name, errno));
    m_fd = fd;
    try {
        // Not shared: no second program may open the line while we hold it.
        if (::ioctl(m_fd, TIOCEXCL) != 0 && errno != ENOTTY && errno != EINVAL)
            throw ZRCommError(ZRCommError::OpenFailed);
        Configure(baud, parity, byteSize);
    } catch (...) {
        Close();
        throw;
    }
    m_pause = baud >= 9600 ? 1 : baud >= 2400 ? 4 : 8;
    // Start bit, data bits, parity bit, stop bit.
    m_charUs = static_cast<uint32_t>((2 + byteSize + (parity != 0 ? 1 : 0)) * 1'000'000LL / baud);
    m_sent = false;
    m_heard = false;
    m_heardSinceSent = true;
    m_waitingSeen = 0;
    m_answerState = 0;
    m_turn = Turn::None;
    m_ahead.clear();
}

void SerialComm::Configure(int baud, unsigned char parity, unsigned char byteSize) {
    speed_t speed;
    if (!SpeedOf(baud, speed) || parity > 4 || byteSize < 5 || byteSize > 8)
        ThrowErrno(ZRCommError::IoError, EINVAL);

    termios tio{};
    if (::tcgetattr(m_fd, &tio) != 0)
        throw ZRCommError(ZRCommError::IoError);
    ::cfmakeraw(&tio);
    static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    tio.c_cflag |= sizes[byteSize - 5] | CLOCAL | CREAD;
    switch (parity) {
    case 1:
        tio.c_cflag |= PARENB | PARODD;
        break;
    case 2:
        tio.c_cflag |= PARENB;
        break;
    case 3:
        tio.c_cflag |= PARENB | PARODD | CMSPAR;
        break;
    case 4:
        tio.c_cflag |= PARENB | CMSPAR;
        break;
    default:
        break;
    }
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | IGNPAR | PARMRK | INPCK);
    if (parity != 0)
        tio.c_iflag |= INPCK;
    // Reads return at once with what is waiting.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0)
        throw ZRCommError(ZRCommError::IoError);
    if (::tcsetattr(m_fd, TCSANOW, &tio) != 0)
        throw ZRCommError(ZRCommError::IoError);

    // tcsetattr succeeds when any one setting took, so read them back.
    termios got{};
    if (::tcgetattr(m_fd, &got) != 0)
        throw ZRCommError(ZRCommError::IoError);
    const tcflag_t cmask = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | CLOCAL | CREAD;
    const tcflag_t imask = IXON | IXOFF | IXANY | INPCK;
    const tcflag_t lmask = ICANON | ECHO | ISIG | IEXTEN;
    if ((got.c_cflag & cmask) != (tio.c_cflag & cmask) || (got.c_iflag & imask) != (tio.c_iflag & imask) ||
        (got.c_lflag & lmask) != (tio.c_lflag & lmask) || (got.c_oflag & OPOST) != 0 ||
        ::cfgetispeed(&got) != speed || ::cfgetospeed(&got) != speed || got.c_cc[VMIN] != 0 ||
        got.c_cc[VTIME] != 0)
        ThrowErrno(ZRCommError::IoError, EINVAL);

    // DTR and RTS on; devices without modem lines (pseudo-terminals) refuse and need none.
    int lines = TIOCM_DTR | TIOCM_RTS;
    if (::ioctl(m_fd, TIOCMBIS, &lines) != 0 && errno != ENOTTY && errno != EINVAL)
        throw ZRCommError(ZRCommError::IoError);
}

void SerialComm::Close() {
    const LineLock line = Lock();
    if (m_fd < 0)
        return;
    int err = errno;
    ::ioctl(m_fd, TIOCNXCL);
    ::close(m_fd);
    m_fd = -1;
    m_owed.clear();
    m_awaiting.clear();
    m_sequences.clear();
    m_unanswered.clear();
    m_late = false;
    m_sent = false;
    m_heard = false;
    m_waitingSeen = 0;
    m_answerState = 0;
    m_turn = Turn::None;
    m_lateness.clear();
    m_ahead.clear();
    errno = err;
}

int SerialComm::ReadRaw(unsigned char& byte) {
    if (m_fd < 0)
        ThrowErrno(ZRCommError::IoError, EBADF);
    if (!m_ahead.empty()) {
        byte = m_ahead.front().byte;
        m_lastByteHeard = m_ahead.front().heard;
        m_ahead.pop_front();
        m_lastCount = 1;
        return 1;
    }
    return ReadLine(byte);
}

void SerialComm::ReadAhead() {
    unsigned char byte;
    while (m_fd >= 0 && (m_answerState != 0 || m_turn == Turn::Owed || m_turn == Turn::Begun) &&
           ReadLine(byte))
        m_ahead.push_back({byte, m_bytesHeard});
}

int SerialComm::ReadLine(unsigned char& byte) {
    for (;;) {
        ssize_t n = ::read(m_fd, &m_buffer, 1);
        if (n == 1) {
            // A byte seen waiting at the last look was heard then.
            if (m_waitingSeen > 0)
                --m_waitingSeen;
            else
                Heard();
            m_lastCount = 1;
            byte = m_buffer;
            m_lastByteHeard = ++m_bytesHeard;
            if (m_answerStep) {
                const bool ended = m_answerStep(m_answerState, byte);
                if (m_turn == Turn::Owed || m_turn == Turn::Begun) {
                    if (ended) {
                        m_turn = Turn::None;
                        m_turnAnswered = true;
                    } else if (m_turn == Turn::Owed && m_answerState != 0) {
                        m_turn = Turn::Begun;
                        m_turnBegunAt = WireClock::Get().Now();
                    }
                }
            }
            return 1;
        }
        if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK) {
            m_lastCount = 0;
            return 0;
        }
        if (errno != EINTR)
            throw ZRCommError(ZRCommError::IoError);
    }
}

bool SerialComm::ReadByte(unsigned char& byte) {
    if (ReadRaw(byte))
        return true;
    // The line is quiet: a stop another thread handed over goes out now, between this exchange's
    // frames, not behind it.
    if (m_handOverWaiting.load(std::memory_order_acquire))
        WriteHandedOver(false);
    WireClock::Get().WaitReadable(m_fd, m_pause);
    WireClock::Waiting();
    return false;
}

std::atomic<unsigned long> SerialComm::s_writes{0};

bool SerialComm::Write(const unsigned char* data, unsigned long length, uint64_t triedAt, AnswerStep step,
                       const Due& due) {
    const LineLock line = Lock();
    // A stop handed over goes before this request, and its answer is not left for this request's.
    if (m_handOverWaiting.load(std::memory_order_acquire))
        TakeOwedAnswers();
    if (triedAt != kNotTried && WrittenAtOnce() != triedAt)
        return false;
    WriteLocked(data, length, step, due);
    return true;
}

uint32_t SerialComm::LeavesWireAt() const {
    const uint32_t now = WireClock::Get().Now();
    const bool going = m_sent && !m_heardSinceSent && static_cast<int32_t>(now - m_sentAt) >= 0 &&
                       static_cast<int32_t>(m_sentUntil - now) > 0;
    return going ? m_sentUntil : now;
}

uint32_t SerialComm::AnswerGapMs() const {
    return std::max<uint32_t>(kMinAnswerGapMs, (3 * m_charUs + 999) / 1000 + 1);
}

void SerialComm::Heard() {
    m_heard = true;
    m_heardAt = WireClock::Get().Now();
    if (!m_heardSinceSent)
        NoteLatency();
    m_heardSinceSent = true;
    // A drive talks only once our frames have left the wire: what was reckoned still going out is
    // out (a line faster than its baud rate, a pseudo-terminal, never piles up frames of ours).
    if (m_sent && static_cast<int32_t>(m_sentUntil - m_heardAt) > 0)
        m_sentUntil = m_heardAt;
}

void SerialComm::Sent(unsigned long length) {
    const uint32_t now = WireClock::Get().Now();
    // Behind what is still going out.
    const uint32_t from = LeavesWireAt();
    m_sentUntil = from + static_cast<uint32_t>((static_cast<uint64_t>(length) * m_charUs + 999) / 1000);
    m_sentAt = now;
    m_sent = true;
    m_heardSinceSent = false;
}

void SerialComm::Listen() {
    int waiting = 0;
    if (m_fd < 0 || ::ioctl(m_fd, FIONREAD, &waiting) != 0)
        return;
    if (waiting > m_waitingSeen)
        Heard();
    m_waitingSeen = waiting;
}

void SerialComm::NoteLatency() {
    if (!m_sent || m_turnNode < 0 || !m_turnStep)
        return;
    const auto after = [this](uint32_t at) {
        return std::max<int32_t>(0, static_cast<int32_t>(m_heardAt - at));
    };
    // An answer that begins just after the last try is that try's; one later may be an earlier
    // try's, which the drive answers first.
    const int32_t sinceLast = after(m_sentUntil);
    const uint32_t late = static_cast<uint32_t>(
        sinceLast <= static_cast<int32_t>(kTurnaroundMs) ? sinceLast : after(m_firstTryUntil));
    NoteLateness(m_turnStep, m_turnNode, late, m_heardAt);
}

void SerialComm::AnsweredBy(AnswerStep step, int node, uint32_t triedUntil) {
    const uint32_t now = WireClock::Get().Now();
    if (node >= 0 && static_cast<int32_t>(now - triedUntil) >= 0)
        NoteLateness(step, node, now - triedUntil, now);
}

void SerialComm::NoteLateness(AnswerStep step, int node, uint32_t late, uint32_t now) {
    if (late > kOwedAnswerMs)
        return;
    for (Lateness& drive : m_lateness) {
        if (drive.step != step || drive.node != node)
            continue;
        // The latest answer heard lately counts: a drive quick to read may be slow to act, and is
        // waited for as long as it was heard about so late within the memory.
        if (late >= drive.ms || static_cast<int32_t>(now - drive.at) > static_cast<int32_t>(kLateMemoryMs)) {
            drive.ms = late;
            drive.at = now;
        } else if (late * 2 >= drive.ms) {
            drive.at = now;
        }
        return;
    }
    m_lateness.push_back({step, node, late, now});
}

uint32_t SerialComm::FittedWait(AnswerStep step, int node, uint32_t gapMs) {
    const uint32_t now = WireClock::Get().Now();
    for (const Lateness& drive : m_lateness) {
        if (drive.step != step || drive.node != node ||
            static_cast<int32_t>(now - drive.at) > static_cast<int32_t>(kLateMemoryMs))
            continue;
        const uint32_t fitted = drive.ms + std::max(kLateMarginMs, drive.ms / kLateShare);
        return std::max(gapMs, std::min(fitted, kOwedAnswerMs));
    }
    return gapMs;
}

void SerialComm::UpdateTurn() {
    if (m_turn != Turn::Owed && m_turn != Turn::Begun)
        return;
    const uint32_t now = WireClock::Get().Now();
    const auto since = [now](uint32_t at) { return static_cast<int32_t>(now - at); };
    // A time ahead of the clock was another clock's (a test installs its own): it tells nothing.
    if (!m_sent || since(m_sentAt) < 0) {
        m_turn = Turn::None;
        return;
    }
    if (m_turn == Turn::Owed) {
        if (since(m_turnUntil) <= 0)
            return;
        // Nothing began within the wait: the drive's answer is no longer in time. What was heard
        // meanwhile was noise, which ends the wait too.
        m_turn = m_heardSinceSent ? Turn::Outgrown : Turn::None;
        return;
    }
    // Begun: the drive's until its end, a stall that gives it up, or its longest form.
    if (m_heard && since(m_heardAt) > static_cast<int32_t>(std::max(kAnswerStallMs, AnswerGapMs())))
        m_turn = Turn::None;
    else if (since(m_turnBegunAt) > static_cast<int32_t>(m_turnLongestMs))
        m_turn = Turn::Outgrown;
}

bool SerialComm::HeardBeforeAtOnce(uint64_t since) const {
    for (const AtOnceFrame& frame : m_atOnceFrames)
        if (frame.number > since)
            return m_lastByteHeard <= frame.heard;
    // Forgotten, or none written since: only the count tells, and it says nothing went out.
    return since == WrittenAtOnce();
}

bool SerialComm::AtOnceOnlyTo(AnswerStep step, int node, uint64_t since) const {
    const uint64_t written = WrittenAtOnce();
    uint64_t seen = 0;
    for (const AtOnceFrame& frame : m_atOnceFrames) {
        if (frame.number <= since)
            continue;
        if (frame.step != step || frame.node != node || node < 0)
            return false;
        ++seen;
    }
    return seen == written - since;
}

bool SerialComm::AnswerInProgress() {
    ReadAhead();
    UpdateTurn();
    // Its end may have been read ahead already, and is the reader's yet.
    return m_turn == Turn::Begun || !m_ahead.empty();
}

bool SerialComm::LineIsOurs() {
    ReadAhead();
    Listen();
    UpdateTurn();
    const uint32_t now = WireClock::Get().Now();
    // Differences of the wrapping tick count, taken unsigned: a signed subtraction may overflow.
    const auto since = [now](uint32_t at) { return static_cast<int32_t>(now - at); };
    // A time ahead of the clock was another clock's (a test installs its own): it tells nothing.
    if (m_sent && since(m_sentAt) >= 0) {
        // Our frame is still going out.
        if (since(m_sentUntil) < 0)
            return false;
        // Its drive may still begin its answer in time, or is sending it.
        if (m_turn == Turn::Owed || m_turn == Turn::Begun)
            return false;
        // A stream past an answer's longest form, or noise through its wait, is no answer.
        if (m_turn == Turn::Outgrown)
            return true;
    }
    // An answer in progress: bytes still coming, or its frame begun and not ended.
    const int32_t sinceHeard = since(m_heardAt);
    const uint32_t over = m_answerState != 0 ? std::max(kAnswerStallMs, AnswerGapMs()) : AnswerGapMs();
    return !m_heard || sinceHeard < 0 || sinceHeard > static_cast<int32_t>(over);
}

void SerialComm::AwaitOurTurn() {
    WireClock& clock = WireClock::Get();
    uint32_t start = clock.Now();
    const auto realStart = std::chrono::steady_clock::now();
    while (!LineIsOurs()) {
        // The turn of an answer owed ends by itself (its wait, its longest form); the bound runs
        // after it. A line that keeps talking, or a clock that stands still, still lets the stop go.
        if (m_turn == Turn::Owed || m_turn == Turn::Begun)
            start = clock.Now();
        if (static_cast<int32_t>(clock.Now() - start) > static_cast<int32_t>(kOwedAnswerMs) ||
            std::chrono::steady_clock::now() - realStart > std::chrono::seconds(4))
            return;
        if (m_waitingSeen > 0)
            clock.Sleep(1);
        else
            clock.WaitReadable(m_fd, 1);
        WireClock::Waiting();
    }
}

void SerialComm::WriteLocked(const unsigned char* data, unsigned long length, AnswerStep step,
                             const Due& due) {
    if (m_fd < 0)
        ThrowErrno(ZRCommError::IoError, EBADF);
    // A try again to a drive that has not answered since the one before: a late answer may be
    // that earlier try's.
    const bool again =
        step && m_turnStep == step && m_turnNode == due.node && due.node >= 0 && m_sent && !m_heardSinceSent;
    // What came before is over: its exchange wrote again, or the line was ours.
    m_answerStep = step;
    m_answerState = 0;
    s_writes.fetch_add(1, std::memory_order_relaxed);
    Sent(length);
    if (!again)
        m_firstTryUntil = m_sentUntil;
    m_turnStep = step;
    m_turnNode = step ? due.node : -1;
    m_turn = step ? Turn::Owed : Turn::None;
    m_turnAnswered = false;
    m_turnAtOnce = 0;
    if (step) {
        m_turnUntil = m_sentUntil + FittedWait(step, due.node, due.waitMs);
        m_turnLongestMs =
            static_cast<uint32_t>((static_cast<uint64_t>(due.longestBytes) * m_charUs + 999) / 1000) +
            AnswerGapMs();
    }
    // write() may take part of the buffer; a lost request byte would garble the frame.
    while (length > 0) {
        ssize_t n = ::write(m_fd, data, length);
        if (n > 0) {
            data += n;
            length -= static_cast<unsigned long>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            throw ZRCommError(ZRCommError::IoError);
        pollfd p{m_fd, POLLOUT, 0};
        int rc = ::poll(&p, 1, kWriteStallMs);
        if (rc == 0)
            ThrowErrno(ZRCommError::IoError, ETIMEDOUT);
        if (rc < 0 && errno != EINTR)
            throw ZRCommError(ZRCommError::IoError);
    }
}

void SerialComm::WriteAtOnce(const unsigned char* data, unsigned long length, AnswerStep step,
                             Answered answered, const Due& due) {
    uint64_t number = 0;
    {
        const std::lock_guard hand(m_handOverLock);
        number = ++m_handOverNumber;
        m_handOver.push_back(
            {std::vector<unsigned char>(data, data + length), step, due, number, std::move(answered)});
        m_handOverWaiting.store(true, std::memory_order_release);
    }
    const auto written = [&] {
        if (m_handOverWritten < number)
            return false;
        if (std::erase(m_handOverFailed, number) > 0)
            ThrowErrno(ZRCommError::IoError, m_fd < 0 ? EBADF : EIO);
        return true;
    };
    for (;;) {
        if (m_line.try_lock()) {
            const LineLock line(m_line, std::adopt_lock);
            WriteHandedOver(true);
        }
        std::unique_lock hand(m_handOverLock);
        if (written())
            return;
        // The exchange that holds the line writes it at its next look at the handed-over frames.
        m_handedOver.wait_for(hand, std::chrono::milliseconds(1));
        if (written())
            return;
    }
}

void SerialComm::WriteHandedOver(bool wait) {
    if (!m_handOverWaiting.load(std::memory_order_acquire))
        return;
    // A frame of ours begins only while no drive is sending or about to: on a two-wire line both
    // frames would be garbled.
    if (!LineIsOurs()) {
        if (!wait)
            return;
        AwaitOurTurn();
    }
    std::vector<HandedOver> frames;
    {
        const std::lock_guard hand(m_handOverLock);
        if (m_handOver.empty())
            return;
        frames.swap(m_handOver);
        m_handOverWaiting.store(false, std::memory_order_release);
    }
    // After the first frame the port refuses, the rest fail with it.
    std::vector<uint64_t> failed;
    for (HandedOver& frame : frames) {
        if (failed.empty()) {
            try {
                // Each after the drive's answer to the one before, or its silence.
                if (&frame != &frames.front())
                    AwaitOurTurn();
                WriteOneAtOnce(std::move(frame.frame), frame.step, 1, std::move(frame.answered), frame.due);
                continue;
            } catch (const ZRCommError&) {
            }
        }
        failed.push_back(frame.number);
    }
    {
        const std::lock_guard hand(m_handOverLock);
        m_handOverWritten = std::max(m_handOverWritten, frames.back().number);
        m_handOverFailed.insert(m_handOverFailed.end(), failed.begin(), failed.end());
    }
    m_handedOver.notify_all();
}

size_t SerialComm::CountAnswers(AnswerStep step, const std::string& bytes) {
    uint8_t state = 0;
    size_t answers = 0;
    for (char c : bytes)
        answers += step(state, static_cast<unsigned char>(c)) ? 1 : 0;
    return answers;
}

void SerialComm::WriteOneAtOnce(std::vector<unsigned char> frame, AnswerStep step, int tries,
                                Answered answered, const Due& due) {
    WriteLocked(frame.data(), frame.size(), step, due);
    const uint64_t written = m_writtenAtOnce.fetch_add(1, std::memory_order_acq_rel) + 1;
    m_turnAtOnce = step ? written : 0;
    m_atOnceFrames.push_back({written, step, due.node, m_bytesHeard});
    if (m_atOnceFrames.size() > kAtOnceFramesKept)
        m_atOnceFrames.pop_front();
    Owe(step, 1, WireClock::Get().Now(), false);
    if (step)
        m_awaiting.push_back(
            {std::move(frame), step, due, SequenceOf(step).owed - 1, written, tries, std::move(answered)});
}

SerialComm::Sequence& SerialComm::SequenceOf(AnswerStep step) {
    for (Sequence& sequence : m_sequences)
        if (sequence.step == step)
            return sequence;
    return m_sequences.emplace_back(Sequence{step});
}

void SerialComm::Resolve(AnswerStep step, int count, bool came) {
    std::vector<AwaitingAnswer> settled;
    for (int i = 0; i < count; ++i) {
        const uint64_t answer = SequenceOf(step).settled++;
        const auto frame = std::find_if(m_awaiting.begin(), m_awaiting.end(), [&](const AwaitingAnswer& a) {
            return a.step == step && a.answer == answer;
        });
        if (frame == m_awaiting.end())
            continue;
        settled.push_back(std::move(*frame));
        m_awaiting.erase(frame);
    }
    // Told after the bookkeeping is whole: what they are told may write at once again.
    std::vector<std::pair<Answered, bool>> told;
    for (AwaitingAnswer& frame : settled) {
        if (!came && frame.tries < kAtOnceTries) {
            try {
                if (!LineIsOurs())
                    AwaitOurTurn();
                WriteOneAtOnce(std::move(frame.frame), step, frame.tries + 1, frame.answered, frame.due);
                continue;
            } catch (const ZRCommError&) {
            }
        }
        told.emplace_back(std::move(frame.answered), came);
    }
    for (auto& [answered, took] : told)
        if (answered)
            answered(took);
}

void SerialComm::AnswerOwed(AnswerStep step, int answers, uint32_t since, uint64_t atOnceSeen) {
    if (answers <= 0 || !step)
        return;
    // Answers of tries that went out before frames written at once come ahead of theirs.
    for (AwaitingAnswer& frame : m_awaiting)
        if (frame.step == step && frame.written > atOnceSeen)
            frame.answer += static_cast<uint64_t>(answers);
    Owe(step, answers, since, true);
}

void SerialComm::Owe(AnswerStep step, int answers, uint32_t since, bool tries) {
    if (answers <= 0 || !step)
        return;
    SequenceOf(step).owed += static_cast<uint64_t>(answers);
    const uint32_t until = since + kOwedAnswerMs;
    for (Owed& owed : m_owed)
        if (owed.step == step) {
            owed.answers += answers;
            owed.tries = owed.tries || tries;
            if (static_cast<int32_t>(until - owed.until) > 0)
                owed.until = until;
            return;
        }
    m_owed.push_back({step, answers, until, tries});
}

bool SerialComm::Owes(AnswerStep step) {
    if (m_handOverWaiting.load(std::memory_order_acquire))
        return true;
    const uint32_t now = WireClock::Get().Now();
    return std::any_of(m_owed.begin(), m_owed.end(), [&](const Owed& owed) {
        return owed.step == step && owed.answers > 0 && static_cast<int32_t>(owed.until - now) > 0;
    });
}

bool SerialComm::WouldWait(AnswerStep step) {
    const LineLock line = TryLock();
    return !line.owns_lock() || WireClock::InHook() || Owes(step) || AnswersLate();
}

void SerialComm::TookOwed(AnswerStep step) {
    for (Owed& owed : m_owed)
        if (owed.step == step && owed.answers > 0) {
            --owed.answers;
            Resolve(step, 1, true);
            return;
        }
}

void SerialComm::HeardLate() {
    m_late = true;
    m_lateAt = WireClock::Get().Now();
}

bool SerialComm::AnswersLate() {
    if (m_late &&
        static_cast<int32_t>(WireClock::Get().Now() - m_lateAt) > static_cast<int32_t>(kLateMemoryMs))
        m_late = false;
    return m_late;
}

void SerialComm::ProbeUnanswered(AnswerStep step, int node) {
    const Unanswered probe{step, node, WireClock::Get().Now()};
    for (Unanswered& earlier : m_unanswered)
        if (earlier.step == step) {
            earlier = probe;
            return;
        }
    m_unanswered.push_back(probe);
}

bool SerialComm::ProbeAnswered(AnswerStep step, int node) {
    const uint32_t now = WireClock::Get().Now();
    const auto late = [&](const Unanswered& probe) {
        const auto since = static_cast<int32_t>(now - probe.at);
        return probe.step == step && probe.node != node && since >= 0 &&
               since < static_cast<int32_t>(kOwedAnswerMs);
    };
    const auto earlier = std::find_if(m_unanswered.begin(), m_unanswered.end(), late);
    if (earlier != m_unanswered.end()) {
        // Asked once: the node's answer to the next try settles it.
        m_unanswered.erase(earlier);
        return true;
    }
    // One drive a node: the node's silence to a probe of another form was no late answer's.
    std::erase_if(m_unanswered,
                  [&](const Unanswered& probe) { return probe.node == node || probe.step == step; });
    return false;
}

int SerialComm::TakeOwedAnswers(bool wait, AnswerStep missing, int* came) {
    WriteHandedOver(false);
    if (m_fd < 0) {
        m_owed.clear();
        m_awaiting.clear();
        for (Sequence& sequence : m_sequences)
            sequence.settled = sequence.owed;
        return 0;
    }
    int notCome = 0;
    // Dropped as they come, each protocol's answers counted by its own step as the bytes come; the
    // wait ends as soon as the last owed answer is in, so a drive that answers at once costs nothing,
    // and only one that stays silent costs the whole bound. A line that keeps talking is held no
    // longer than the bound either: what comes after it is the purge's.
    // Where several forms are owed, a byte ends an answer only of the form whose answer began first:
    // a Merrix acknowledgement (DLE ACK) is no bare Fenwa ACK, nor a Merrix message a Fenwa frame.
    struct Counting {
        Owed owed;
        uint8_t state = 0;
        uint64_t begun = 0; // the byte its answer in progress began with
    };
    std::vector<Counting> counting;
    WireClock& clock = WireClock::Get();
    unsigned char byte;
    uint64_t bytes = 0;
    uint32_t lastByteAt = clock.Now();
    for (;;) {
        // A stop handed over meanwhile is owed its answer too, before this thread's request goes.
        for (const Owed& owed : m_owed) {
            const auto same = std::find_if(counting.begin(), counting.end(),
                                           [&](const Counting& c) { return c.owed.step == owed.step; });
            if (same == counting.end()) {
                counting.push_back({owed});
                continue;
            }
            same->owed.answers += owed.answers;
            same->owed.tries = same->owed.tries || owed.tries;
            if (static_cast<int32_t>(owed.until - same->owed.until) > 0)
                same->owed.until = owed.until;
        }
        m_owed.clear();
        // Bytes come already are counted before anything is judged overdue: an answer read only
        // now (a box was up) came in time.
        const bool owed = std::any_of(counting.begin(), counting.end(), [](const Counting& c) { return c.owed.answers > 0; });
        if (owed && ReadRaw(byte)) {
            ++bytes;
            // A silence as long as an answer may pause ends every answer in progress: what comes
            // after it begins anew.
            if (static_cast<int32_t>(clock.Now() - lastByteAt) > static_cast<int32_t>(std::max(kAnswerStallMs, AnswerGapMs())))
                for (Counting& c : counting)
                    c.state = 0;
            lastByteAt = clock.Now();
            uint64_t first = std::numeric_limits<uint64_t>::max();
            for (const Counting& c : counting)
                if (c.state != 0)
                    first = std::min(first, c.begun);
            bool answered = false;
            for (Counting& c : counting) {
                if (c.state == 0)
                    c.begun = bytes;
                if (!c.owed.step(c.state, byte) || c.owed.answers <= 0 || c.begun > first)
                    continue;
                --c.owed.answers;
                answered = true;
                if (came && c.owed.step == missing)
                    ++*came;
                Resolve(c.owed.step, 1, true);
                // A try's answer after its wait ended: the line answers late.
                if (c.owed.tries)
                    HeardLate();
            }
            // The line carries one answer at a time, and a drive takes one request at a time: the
            // next answer owed, whichever drive owes it, may come up to the bound after this one.
            // Drives that answer late one after another are not given up, nor their stops written
            // again, while the answers ahead of theirs still come.
            if (answered) {
                const uint32_t next = clock.Now() + kOwedAnswerMs;
                for (Counting& c : counting)
                    if (c.owed.answers > 0 && static_cast<int32_t>(next - c.owed.until) > 0)
                        c.owed.until = next;
            }
            continue;
        }
        // A stop whose turn passed without its answer is overdue now: the line is quiet, and what
        // is owed of its form was owed before it, so none of it can come in time any more.
        // A frame begun and stalled is over with the turn.
        if (const AnswerStep missed = AtOnceTurnMissed())
            for (Counting& c : counting)
                if (c.owed.step == missed) {
                    c.owed.until = clock.Now();
                    c.state = 0;
                }
        const uint32_t now = clock.Now();
        std::vector<Owed> overdue;
        std::erase_if(counting, [&](const Counting& c) {
            if (c.owed.answers > 0 && static_cast<int32_t>(c.owed.until - now) <= 0)
                overdue.push_back(c.owed);
            return c.owed.answers <= 0 || static_cast<int32_t>(c.owed.until - now) <= 0;
        });
        // What did not come by its bound is given up; a frame written at once among it goes again,
        // its answer owed anew, before the request this wait is for.
        for (const Owed& owed : overdue) {
            if (owed.step == missing)
                notCome += owed.answers;
            Resolve(owed.step, owed.answers, false);
        }
        if (!overdue.empty() && !m_owed.empty())
            continue;
        if (counting.empty()) {
            // A stop handed over goes before this thread's request all the same, once the line is
            // the program's; its answer is then owed like the rest.
            if (m_handOverWaiting.load(std::memory_order_acquire)) {
                WriteHandedOver(true);
                if (wait)
                    continue;
            }
            return notCome;
        }
        if (!wait) {
            // What has not come yet stays owed.
            for (const Counting& c : counting)
                m_owed.push_back(c.owed);
            return notCome;
        }
        uint32_t longest = kOwedAnswerMs;
        for (const Counting& c : counting)
            longest = std::min(longest, c.owed.until - now);
        // A stop another thread hands over goes out while this one waits.
        clock.WaitReadable(m_fd, std::min<uint32_t>(longest, kHandOverLookMs));
        WireClock::Waiting();
        WriteHandedOver(false);
    }
}

SerialComm::AnswerStep SerialComm::AtOnceTurnMissed() {
    // LineIsOurs reads ahead what came: an answer that ended meanwhile is seen first.
    if (m_turnAtOnce == 0 || !LineIsOurs() || m_turnAnswered || !m_ahead.empty())
        return nullptr;
    // Bytes of another form outgrew the turn (another drive's late answer): the stop's own answer
    // may still come within its wait.
    if (m_turn == Turn::Outgrown && static_cast<int32_t>(WireClock::Get().Now() - m_turnUntil) <= 0)
        return nullptr;
    const auto frame = std::find_if(m_awaiting.begin(), m_awaiting.end(),
                                    [this](const AwaitingAnswer& a) { return a.written == m_turnAtOnce; });
    return frame == m_awaiting.end() ? nullptr : frame->step;
}

void SerialComm::SettleAtOnce() {
    if (OwnsLine() || WireClock::InHook())
        return;
    {
        const std::lock_guard queue(m_queueLock);
        if (m_queueNext != m_queueServing)
            return;
    }
    const LineLock line = TryLock();
    if (!line.owns_lock() || m_fd < 0 || m_awaiting.empty())
        return;
    TakeOwedAnswers();
}

void SerialComm::DiscardInput() {
    if (m_fd < 0)
        ThrowErrno(ZRCommError::IoError, EBADF);
    TakeOwedAnswers();
    if (::tcflush(m_fd, TCIFLUSH) != 0)
        throw ZRCommError(ZRCommError::IoError);
    m_ahead.clear();
    m_waitingSeen = 0;
}

size_t SerialComm::Purge(bool full, AnswerStep step) {
    TakeOwedAnswers();
    unsigned char byte;
    uint8_t state = 0;
    size_t answers = 0;
    const auto drop = [&](unsigned char c) {
        if (step && step(state, c))
            ++answers;
    };
    if (!full) {
        if (!ReadRaw(byte))
            return 0;
        drop(byte);
    }
    WireClock& clock = WireClock::Get();
    const uint32_t start = clock.Now();
    uint32_t last = start;
    for (;;) {
        // A stop this thread wrote while it waited (the wait hook) is owed its answer: counted, not dropped.
        if (!m_owed.empty()) {
            TakeOwedAnswers();
            last = clock.Now();
            continue;
        }
        int got = ReadRaw(byte);
        uint32_t now = clock.Now();
        if (static_cast<int32_t>(now - start) > static_cast<int32_t>(kPurgeLimitMs))
            throw ZRCommError(ZRCommError::PurgeTimeout, "Purge time limit exceeded.");
        if (got) {
            drop(byte);
            last = now;
            continue;
        }
        if (static_cast<int32_t>(now - last) > static_cast<int32_t>(kPurgeSilenceMs)) {
            // An answer nobody was owed any more came: the line answers late.
            if (answers > 0 && !full)
                HeardLate();
            return answers;
        }
        if (m_handOverWaiting.load(std::memory_order_acquire)) {
            // A stop goes out now; its answer is owed and counted as it comes, not dropped here.
            TakeOwedAnswers();
            last = clock.Now();
            continue;
        }
        clock.WaitReadable(m_fd, m_pause);
        WireClock::Waiting();
    }
}
