#include "tests/support/wire/PtySimulator.h"

#include "tests/support/wire/FakeClock.h"
#include "wirelink/WireClock.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace wiresim {

namespace {
[[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string(what) + " failed");
}

int64_t NowUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Has input waiting. Polling a pseudo-terminal also hands over the bytes the kernel still holds
// between its two sides (which no byte count shows yet), waiting for that if need be.
bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

// The running simulators and the line time counted so far.
struct LineTime {
    std::mutex mutex;
    std::vector<PtySimulator*> running;
    int64_t counted = 0;
    // Real time up to which waits were counted, so two threads waiting at once count it once.
    int64_t countedUntil = 0;
};

LineTime& Line() {
    static LineTime line;
    return line;
}

// The clock of the code under test while a simulator runs and the test installed none: line time at
// the real pace, so that a simulator the machine runs late never looks like a silent drive.
struct DefaultClock {
    std::mutex mutex;
    int simulators = 0;
    // Made once and never destroyed: a test clock installed over it may put it back at any time.
    FakeClock* clock = nullptr;
};

DefaultClock& Default() {
    static DefaultClock clock;
    return clock;
}

// The system's clock, taken before any test could install its own.
WireClock* const g_systemClock = &WireClock::Get();

void SimulatorStarts() {
    DefaultClock& d = Default();
    std::lock_guard lock(d.mutex);
    if (d.simulators++ > 0 || &WireClock::Get() != g_systemClock)
        return;
    if (d.clock)
        WireClock::Install(d.clock);
    else
        d.clock = new FakeClock(1);
}

void SimulatorStops() {
    DefaultClock& d = Default();
    std::lock_guard lock(d.mutex);
    if (--d.simulators == 0 && d.clock && &WireClock::Get() == d.clock)
        WireClock::Install(nullptr);
}
} // namespace

int64_t RealUs() {
    return NowUs();
}

int64_t LineTimeUs() {
    LineTime& line = Line();
    std::lock_guard lock(line.mutex);
    return line.counted;
}

void CountWait(int64_t beginUs, int64_t lengthUs, bool input) {
    // Input ends a wait when it arrives; the time the waiter took to wake up is the machine's.
    if (input)
        return;
    LineTime& line = Line();
    std::lock_guard lock(line.mutex);
    const int64_t now = NowUs();
    // A waiter woken a little late still counts the time, or short waits would hardly move the clock
    // on a busy machine; longer was a stall of the machine, not line time.
    constexpr int64_t kWakeSlackUs = 2000;
    const int64_t end = std::min(now, beginUs + std::max(lengthUs, kWakeSlackUs));
    int64_t from = std::max(beginUs, line.countedUntil);
    for (const PtySimulator* sim : line.running) {
        if (sim->Busy(line.counted))
            return;
        // Read after Busy: a simulator that finished meanwhile shows its new time.
        from = std::max(from, sim->m_idleSinceUs.load());
    }
    if (end > from) {
        line.counted += end - from;
        line.countedUntil = end;
    }
}

void CountProgramWait(int64_t fromUs, int64_t toUs, const std::vector<uint64_t>& reading) {
    LineTime& line = Line();
    std::lock_guard lock(line.mutex);
    int64_t from = std::max(fromUs, line.countedUntil);
    for (const PtySimulator* sim : line.running) {
        if (sim->Busy(line.counted) || sim->Unread(reading))
            return;
        from = std::max(from, sim->m_idleSinceUs.load());
    }
    if (toUs > from) {
        line.counted += toUs - from;
        line.countedUntil = toUs;
    }
}

bool PtySimulator::Unread(const std::vector<uint64_t>& devices) const {
    struct stat line {};
    if (devices.empty() || ::fstat(m_slave, &line) != 0 ||
        std::find(devices.begin(), devices.end(), static_cast<uint64_t>(line.st_rdev)) == devices.end())
        return false;
    return Readable(m_slave);
}

bool PtySimulator::Busy(int64_t lineUs) const {
    // Waiting on the line for its answer to be due, the drive takes up nothing else.
    if (const int64_t due = m_answerDueUs; due >= 0)
        return lineUs >= due;
    // Input first: the thread marks itself working before it takes any.
    if (Readable(m_master) || m_working || m_replayWaiting)
        return true;
    const int64_t due = m_streamDueUs;
    return due >= 0 && lineUs >= due;
}

std::vector<std::string> PtySimulator::Overlaps() const {
    if (m_host)
        return m_host->Overlaps();
    Settle();
    std::lock_guard lock(m_exchangeMutex);
    return m_overlaps;
}

void PtySimulator::RequestArrives(const std::string& request, bool opens) {
    if (m_host) {
        m_host->RequestArrives(request, opens);
        return;
    }
    std::lock_guard lock(m_exchangeMutex);
    if (m_open && request != m_openRequest)
        m_overlaps.push_back(m_openRequest + " | " + request);
    if (opens) {
        m_open = true;
        m_openRequest = request;
    }
}

void PtySimulator::ExchangeOver() {
    if (m_host) {
        m_host->ExchangeOver();
        return;
    }
    std::lock_guard lock(m_exchangeMutex);
    m_open = false;
    m_openRequest.clear();
}

void PtySimulator::AddGuest(PtySimulator& guest) {
    guest.m_host = this;
    m_guests.push_back(&guest);
}

void PtySimulator::Settle() const {
    if (m_host) {
        m_host->Settle();
        return;
    }
    if (!m_running || std::this_thread::get_id() == m_runner.load())
        return;
    // Bounded, so a simulator that stopped answering cannot hang a test.
    const int64_t until = NowUs() + 5'000'000;
    while (Busy(LineTimeUs()) && NowUs() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}

bool PtySimulator::WaitOnLine(int64_t us) {
    const int64_t due = LineTimeUs() + us;
    // As the thread goes idle in Run: the time counts from now, and only once it is idle.
    m_idleSinceUs = NowUs();
    m_answerDueUs = due;
    m_working = false;
    while (!m_stop && LineTimeUs() < due) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        Listen();
    }
    m_working = true;
    m_answerDueUs = -1;
    return !m_stop;
}

void PtySimulator::Landed() const {
    (void)Readable(m_slave);
}

PtySimulator::PtySimulator() {
    if (::openpty(&m_master, &m_slave, nullptr, nullptr, nullptr) != 0)
        Fail("openpty");
    char name[128];
    if (::ptsname_r(m_master, name, sizeof name) != 0)
        Fail("ptsname_r");
    m_path = name;
    // Raw until the code under test sets the line up, so nothing is echoed or translated.
    termios tio{};
    ::tcgetattr(m_slave, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(m_slave, TCSANOW, &tio);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wake < 0)
        Fail("eventfd");
}

PtySimulator::~PtySimulator() {
    Stop();
    ::close(m_wake);
    ::close(m_slave);
    ::close(m_master);
}

bool PtySimulator::ReadLineSettings(LineSettings& line) const {
    // A guest's drives hear its host's line.
    if (m_host)
        return m_host->ReadLineSettings(line);
    termios tio{};
    if (::tcgetattr(m_slave, &tio) != 0)
        return false;
    struct Speed {
        speed_t code;
        int baud;
    };
    static constexpr Speed kSpeeds[] = {{B1200, 1200},   {B2400, 2400},   {B4800, 4800},   {B9600, 9600},
                                        {B19200, 19200}, {B38400, 38400}, {B57600, 57600}, {B115200, 115200}};
    const speed_t speed = ::cfgetospeed(&tio);
    line.baud = 0;
    for (const Speed& s : kSpeeds)
        if (s.code == speed)
            line.baud = s.baud;
    line.dataBits = (tio.c_cflag & CSIZE) == CS7 ? 7 : (tio.c_cflag & CSIZE) == CS8 ? 8 : 0;
    line.parity = !(tio.c_cflag & PARENB) ? 'N' : (tio.c_cflag & PARODD) ? 'O' : 'E';
    return true;
}

void PtySimulator::Start() {
    if (m_thread.joinable())
        return;
    m_stop = false;
    {
        std::lock_guard lock(Line().mutex);
        Line().running.push_back(this);
    }
    m_running = true;
    SimulatorStarts();
    m_thread = std::thread([this] { Run(); });
}

void PtySimulator::Stop() {
    if (!m_thread.joinable())
        return;
    m_stop = true;
    uint64_t one = 1;
    (void)!::write(m_wake, &one, sizeof one);
    m_thread.join();
    m_running = false;
    {
        std::lock_guard lock(Line().mutex);
        std::erase(Line().running, this);
    }
    SimulatorStops();
}

void PtySimulator::StartStream(uint8_t byte, std::chrono::microseconds interval) {
    m_streamByte = byte;
    m_streamIntervalUs = interval.count() > 0 ? interval.count() : 1;
    uint64_t one = 1;
    (void)!::write(m_wake, &one, sizeof one);
}

std::string PtySimulator::Received() const {
    std::lock_guard lock(m_mutex);
    return m_received;
}

void PtySimulator::ClearReceived() {
    std::lock_guard lock(m_mutex);
    m_received.clear();
}

bool PtySimulator::WaitWritable() {
    pollfd p{m_master, POLLOUT, 0};
    ::poll(&p, 1, 10);
    return !m_stop;
}

void PtySimulator::SetHostile(Hostile how, int times, int every, std::chrono::microseconds late) {
    std::lock_guard lock(m_hostileMutex);
    m_hostile = how;
    m_hostileLeft = times;
    m_hostileEvery = every > 0 ? every : 1;
    m_lateUs = late.count();
    m_answers = 0;
}

void PtySimulator::Calm() {
    {
        std::lock_guard lock(m_hostileMutex);
        m_hostileLeft = 0;
    }
    m_byteDelayUs = 0;
    StopStream();
}

namespace {
// A pause of the drive that is line time, counted as it passes so waiting clocks move meanwhile.
void LinePause(int64_t us, const std::atomic<bool>& stop) {
    constexpr int64_t kSliceUs = 500;
    while (us > 0 && !stop) {
        const int64_t slice = std::min(us, kSliceUs);
        std::this_thread::sleep_for(std::chrono::microseconds(slice));
        {
            std::lock_guard lock(Line().mutex);
            Line().counted += slice;
        }
        us -= slice;
    }
}
// Line time that passes with the clock: a slice the machine made late shortens the next, so the
// whole lasts its length, not its length plus the machine's delays.
void LineSpan(int64_t us, const std::atomic<bool>& stop) {
    constexpr int64_t kSliceUs = 500;
    const int64_t start = NowUs();
    int64_t counted = 0;
    while (counted < us && !stop) {
        const int64_t passed = std::min(us, NowUs() - start);
        if (passed > counted) {
            std::lock_guard lock(Line().mutex);
            Line().counted += passed - counted;
            counted = passed;
        }
        if (counted < us)
            std::this_thread::sleep_for(std::chrono::microseconds(std::min(us - counted, kSliceUs)));
    }
}
} // namespace

void PtySimulator::Send(const uint8_t* data, size_t length) {
    if (m_host) {
        m_host->Send(data, length);
        return;
    }
    std::string spoilt;
    int64_t waitedUs = m_turnaroundUs;
    int64_t lateUs = 0;
    // Stalled: the pause before the last stallAt bytes.
    int64_t stallUs = 0;
    size_t stallAt = 0;
    const bool twoWire = m_twoWire;
    {
        std::lock_guard lock(m_hostileMutex);
        const bool due = m_hostileLeft != 0 && m_answers++ % m_hostileEvery == 0;
        if (due) {
            if (m_hostileLeft > 0)
                --m_hostileLeft;
            ++m_hostileDone;
            switch (m_hostile) {
            case Hostile::Silent:
                return;
            case Hostile::Corrupt:
                spoilt.assign(reinterpret_cast<const char*>(data), length);
                if (!spoilt.empty())
                    spoilt[spoilt.size() / 2] = static_cast<char>(spoilt[spoilt.size() / 2] ^ 0x01);
                data = reinterpret_cast<const uint8_t*>(spoilt.data());
                break;
            case Hostile::HalfFrame:
                length /= 2;
                break;
            case Hostile::Late:
                // A two-wire drive turns around first, and listens while it is late.
                if (twoWire)
                    lateUs = m_lateUs;
                else
                    LinePause(m_lateUs, m_stop);
                break;
            case Hostile::LateWhileWaited:
                waitedUs += m_lateUs;
                break;
            case Hostile::Stalled:
                stallUs = m_lateUs;
                stallAt = length - length / 2;
                break;
            }
        }
    }
    // On a two-wire line the drive turns around first, listening to the line from the request's end.
    if (twoWire) {
        m_answering = true;
        m_requestEndUs = LineTimeUs();
        m_answerStartUs = -1;
        m_heard.clear();
        BusySpan(m_twoWireTurnaroundUs);
    }
    if (lateUs > 0)
        BusySpan(lateUs);
    if (waitedUs > 0 && !WaitOnLine(waitedUs)) {
        m_answering = false;
        return;
    }
    const int64_t perByte = m_lineByteUs;
    if (twoWire)
        m_answerStartUs = LineTimeUs();
    // At a line speed the bytes arrive one by one at its pace; a two-wire line's also when a byte of
    // the code under test's meets them. Elsewhere the answer goes out whole after its time.
    const bool byByte = perByte > 0 && twoWire;
    if (perByte > 0 && !twoWire)
        LineSpan(perByte * static_cast<int64_t>(length - stallAt), m_stop);
    const int64_t delay = m_byteDelayUs;
    bool garbled = false;
    while (length > 0 && !m_stop) {
        if (stallUs > 0 && length == stallAt) {
            BusySpan(stallUs);
            stallUs = 0;
            if (perByte > 0 && !twoWire)
                LineSpan(perByte * static_cast<int64_t>(length), m_stop);
        }
        if (byByte)
            BusySpan(perByte);
        if (delay > 0) {
            // The pause is line time however long the machine makes it last.
            std::this_thread::sleep_for(std::chrono::microseconds(delay));
            std::lock_guard lock(Line().mutex);
            Line().counted += delay;
        }
        size_t chunk = delay > 0 || byByte ? 1 : length;
        if (stallUs > 0)
            chunk = std::min(chunk, length - stallAt);
        uint8_t spoiltByte = 0;
        if (twoWire) {
            Listen();
            garbled = garbled || Collided(LineTimeUs());
            // From the collision on, what the master receives is noise.
            if (garbled) {
                spoiltByte = static_cast<uint8_t>(data[0] ^ 0xFF);
                chunk = 1;
            }
        }
        ssize_t n = ::write(m_master, garbled ? &spoiltByte : data, chunk);
        if (n > 0) {
            Landed();
            data += n;
            length -= static_cast<size_t>(n);
            m_bytesSent += static_cast<size_t>(n);
        } else if (n < 0 && errno != EINTR && !(errno == EAGAIN && WaitWritable())) {
            break;
        }
    }
    if (twoWire)
        AnswerDone(LineTimeUs());
}

void PtySimulator::BusySpan(int64_t us) {
    constexpr int64_t kSliceUs = 200;
    const int64_t start = NowUs();
    int64_t counted = 0;
    while (counted < us && !m_stop) {
        const int64_t passed = std::min(us, NowUs() - start);
        if (passed > counted) {
            std::lock_guard lock(Line().mutex);
            Line().counted += passed - counted;
            counted = passed;
        }
        Listen();
        if (counted < us)
            std::this_thread::sleep_for(std::chrono::microseconds(std::min(us - counted, kSliceUs)));
    }
}

void PtySimulator::Listen() {
    if (!m_answering)
        return;
    uint8_t buffer[512];
    while (Readable(m_master)) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            return;
        std::string bytes(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
        {
            std::lock_guard lock(m_mutex);
            m_received += bytes;
        }
        m_heard.push_back({LineTimeUs(), std::move(bytes)});
    }
}

bool PtySimulator::Collided(int64_t answerEndUs) {
    return std::any_of(m_heard.begin(), m_heard.end(),
                       [&](const Heard& heard) { return Collides(heard, answerEndUs); });
}

bool PtySimulator::Collides(const Heard& heard, int64_t answerEndUs) const {
    // A frame holds the line from its first byte to its last.
    const int64_t from = heard.atUs;
    const int64_t to = from + m_lineByteUs * static_cast<int64_t>(heard.bytes.size());
    const bool inTurnaround = from < m_requestEndUs + m_twoWireTurnaroundUs && to >= m_requestEndUs;
    const bool inAnswer = m_answerStartUs >= 0 && from <= answerEndUs && to > m_answerStartUs;
    return inTurnaround || inAnswer;
}

void PtySimulator::AnswerDone(int64_t answerEndUs) {
    bool collided = false;
    for (const Heard& heard : m_heard) {
        if (Collides(heard, answerEndUs))
            collided = true;
        else
            m_replay += heard.bytes;
    }
    m_heard.clear();
    m_answering = false;
    if (collided)
        ++m_collisions;
    m_replayWaiting = !m_replay.empty();
}

void PtySimulator::Run() {
    m_runner = std::this_thread::get_id();
    uint8_t buffer[512];
    // The line time of the stream's next byte; -1 without a stream.
    int64_t nextStream = -1;
    while (!m_stop) {
        int timeout = -1;
        const int64_t interval = m_streamIntervalUs;
        if (interval > 0) {
            if (nextStream < 0)
                nextStream = LineTimeUs();
            // Line time never runs faster than real time: the byte is not due before this.
            int64_t wait = nextStream - LineTimeUs();
            timeout = wait > 0 ? static_cast<int>((wait + 999) / 1000) : 0;
        } else {
            nextStream = -1;
        }
        m_streamDueUs = nextStream;
        if (m_working) {
            m_idleSinceUs = NowUs();
            m_working = false;
        }
        if (m_replayWaiting)
            timeout = 0;
        pollfd fds[2] = {{m_master, POLLIN, 0}, {m_wake, POLLIN, 0}};
        int rc = ::poll(fds, 2, timeout);
        m_working = true;
        if (rc < 0 && errno != EINTR) {
            m_idleSinceUs = NowUs();
            m_working = false;
            return;
        }
        if (fds[1].revents & POLLIN) {
            uint64_t count;
            (void)!::read(m_wake, &count, sizeof count);
        }
        if (m_replayWaiting) {
            // Heard while a late drive was silent: taken up now, in the order it came.
            const std::string replay = std::move(m_replay);
            m_replay.clear();
            m_replayWaiting = false;
            OnInput(reinterpret_cast<const uint8_t*>(replay.data()), replay.size());
            for (PtySimulator* guest : m_guests)
                guest->OnInput(reinterpret_cast<const uint8_t*>(replay.data()), replay.size());
            continue;
        }
        if (fds[0].revents & POLLIN) {
            // A two-wire line takes a byte at a time: a frame written right behind a request is
            // heard in the drive's turnaround, not with the request.
            ssize_t n = ::read(m_master, buffer, m_twoWire ? 1 : sizeof buffer);
            if (n > 0) {
                {
                    std::lock_guard lock(m_mutex);
                    m_received.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
                }
                // The request's bytes were still on the wire until now.
                if (const int64_t perByte = m_lineByteUs; perByte > 0)
                    LineSpan(perByte * n, m_stop);
                OnInput(buffer, static_cast<size_t>(n));
                for (PtySimulator* guest : m_guests)
                    guest->OnInput(buffer, static_cast<size_t>(n));
            }
        }
        if (interval > 0 && m_streamIntervalUs > 0 && LineTimeUs() >= nextStream) {
            uint8_t byte = m_streamByte;
            // A stream is noise: drop what the line cannot take instead of blocking.
            if (::write(m_master, &byte, 1) == 1) {
                Landed();
                ++m_bytesSent;
            }
            // The interval is line time: a reader the machine holds back, or a late simulator,
            // finds no burst of bytes that took no line time (a due byte froze the clocks).
            nextStream = LineTimeUs() + interval;
        }
    }
}

} // namespace wiresim
