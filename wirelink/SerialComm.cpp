#include "wirelink/SerialComm.h"

#include "wirelink/WireClock.h"
#include "wirelink/ZRCommError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace {
constexpr uint32_t kPurgeSilenceMs = 500;
constexpr uint32_t kPurgeLimitMs = 5000;
// A write that makes no progress for this long has lost its port.
constexpr int kWriteStallMs = 5000;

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
    return LineLock(m_line);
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
    m_owed = 0;
    m_unanswered.clear();
    errno = err;
}

int SerialComm::ReadRaw(unsigned char& byte) {
    if (m_fd < 0)
        ThrowErrno(ZRCommError::IoError, EBADF);
    for (;;) {
        ssize_t n = ::read(m_fd, &m_buffer, 1);
        if (n == 1) {
            m_lastCount = 1;
            byte = m_buffer;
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
    WireClock::Get().WaitReadable(m_fd, m_pause);
    WireClock::Waiting();
    return false;
}

std::atomic<unsigned long> SerialComm::s_writes{0};

void SerialComm::Write(const unsigned char* data, unsigned long length) {
    if (m_fd < 0)
        ThrowErrno(ZRCommError::IoError, EBADF);
    s_writes.fetch_add(1, std::memory_order_relaxed);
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

void SerialComm::AnswerOwed(AnswerCount count, int answers) {
    if (answers <= 0 || !count)
        return;
    m_owed += answers;
    m_owedAt = WireClock::Get().Now();
    m_owedCount = count;
}

void SerialComm::ProbeUnanswered(AnswerCount count, int node) {
    const Unanswered probe{count, node, WireClock::Get().Now()};
    for (Unanswered& earlier : m_unanswered)
        if (earlier.count == count) {
            earlier = probe;
            return;
        }
    m_unanswered.push_back(probe);
}

bool SerialComm::ProbeAnswered(AnswerCount count, int node) {
    const int32_t now = static_cast<int32_t>(WireClock::Get().Now());
    const auto late = [&](const Unanswered& probe) {
        const int32_t since = now - static_cast<int32_t>(probe.at);
        return probe.count == count && probe.node != node && since >= 0 &&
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
                  [&](const Unanswered& probe) { return probe.node == node || probe.count == count; });
    return false;
}

void SerialComm::TakeOwedAnswer() {
    const int owed = std::exchange(m_owed, 0);
    if (owed == 0 || m_fd < 0)
        return;
    // Dropped as they come; the wait ends as soon as the last owed answer is in, so a drive that
    // answers at once costs nothing, and only one that stays silent costs the whole bound.
    WireClock& clock = WireClock::Get();
    std::string came;
    unsigned char byte;
    for (;;) {
        if (ReadRaw(byte)) {
            came.push_back(static_cast<char>(byte));
            if (m_owedCount(came) >= static_cast<size_t>(owed))
                return;
            continue;
        }
        const int32_t waited = static_cast<int32_t>(clock.Now() - m_owedAt);
        if (waited < 0 || waited >= static_cast<int32_t>(kOwedAnswerMs))
            return;
        clock.WaitReadable(m_fd, kOwedAnswerMs - static_cast<uint32_t>(waited));
        WireClock::Waiting();
    }
}

void SerialComm::DiscardInput() {
    if (m_fd < 0)
        ThrowErrno(ZRCommError::IoError, EBADF);
    TakeOwedAnswer();
    if (::tcflush(m_fd, TCIFLUSH) != 0)
        throw ZRCommError(ZRCommError::IoError);
}

size_t SerialComm::Purge(bool full, AnswerCount count) {
    TakeOwedAnswer();
    unsigned char byte;
    std::string dropped;
    if (!full) {
        if (!ReadRaw(byte))
            return 0;
        dropped.push_back(static_cast<char>(byte));
    }
    WireClock& clock = WireClock::Get();
    const uint32_t start = clock.Now();
    uint32_t last = start;
    for (;;) {
        int got = ReadRaw(byte);
        uint32_t now = clock.Now();
        if (static_cast<int32_t>(now - start) > static_cast<int32_t>(kPurgeLimitMs))
            throw ZRCommError(ZRCommError::PurgeTimeout, "Purge time limit exceeded.");
        if (got) {
            if (count)
                dropped.push_back(static_cast<char>(byte));
            last = now;
            continue;
        }
        if (static_cast<int32_t>(now - last) > static_cast<int32_t>(kPurgeSilenceMs))
            return count ? count(dropped) : 0;
        clock.WaitReadable(m_fd, m_pause);
        WireClock::Waiting();
    }
}
