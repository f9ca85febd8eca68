#include "WireTest.h"
#include "tests/support/wire/FakeClock.h"

#include "tests/support/wire/PtySimulator.h"
#include "wirelink/CommandLink.h"
#include "wirelink/HalvoMaster.h"
#include "wirelink/NoxelComm.h"
#include "wirelink/SerialComm.h"
#include "wirelink/TimedByteReader.h"
#include "wirelink/WireClock.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace unit_SerialCommTest {

namespace {

// A line that only listens, or echoes what it hears.
class LineSim : public wiresim::PtySimulator {
public:
    explicit LineSim(bool echo = false) : m_echo(echo) {}
    ~LineSim() override { Stop(); }
    // Says something unasked, as a drive still talking.
    void Speak(std::string_view bytes) { Send(bytes); }
    void Say(std::string_view bytes) {
        std::lock_guard lock(m_mutex);
        m_say = std::string(bytes);
    }

protected:
    void OnInput(const uint8_t* data, size_t length) override {
        if (m_echo)
            Send(data, length);
        std::string say;
        {
            std::lock_guard lock(m_mutex);
            say = m_say;
        }
        if (!say.empty())
            Send(say);
    }

private:
    bool m_echo;
    std::string m_say;
};
using Line = wiresim::Started<LineSim>;

// The unprivileged user of a root test run.
constexpr uid_t kNobody = 65534;

int OpenDescriptors() {
    int count = 0;
    DIR* dir = ::opendir("/proc/self/fd");
    while (::readdir(dir))
        ++count;
    ::closedir(dir);
    return count;
}

TEST(SerialComm, PauseFollowsBaudRate) {
    Line line;
    const struct {
        int baud;
        unsigned long pause;
    } cases[] = {{9600, 1}, {4800, 4}, {1200, 8}, {2400, 4}, {38400, 1}, {1800, 8}};
    SerialComm port;
    for (const auto& c : cases) {
        port.Init(line.Path(), c.baud);
        EXPECT_EQ(port.GetSleepTime(), c.pause) << c.baud;
    }
}

TEST(SerialComm, CarriesBytesBothWaysAndNeverBlocksOnRead) {
    Line line(/*echo=*/true);
    SerialComm port;
    port.Init(line.Path(), 38400);
    unsigned char byte;
    EXPECT_FALSE(port.ReadByte(byte));

    const unsigned char hello[] = {'h', 0x00, 0x0D, 0x11, 0x13, 0xFF};
    port.Write(hello, sizeof hello);
    std::string got;
    ASSERT_TRUE(WaitFor([&] {
        while (port.ReadByte(byte))
            got.push_back(static_cast<char>(byte));
        return got.size() >= sizeof hello;
    }));
    // Raw: no translation of CR, no flow-control characters swallowed.
    EXPECT_EQ(got, std::string(reinterpret_cast<const char*>(hello), sizeof hello));
}

// A thread waiting for the line lends the wait to the hook (the user interface's pump), at most
// once per pulse of the line's clock, so a pump never costs the line more than that.
TEST(SerialComm, WaitingForTheLineRunsTheWaitHookOncePerPulse) {
    static int calls = 0;
    calls = 0;
    Line line;
    SerialComm port;
    port.Init(line.Path(), 38400);
    FakeClock clock(1);
    // Far from any pulse an earlier test's clock may have left on this thread.
    clock.Advance(1234567);
    WireClock::SetWaitHook([] { ++calls; });
    struct Unhook {
        ~Unhook() { WireClock::SetWaitHook(nullptr); }
    } unhook;
    unsigned char byte;
    EXPECT_FALSE(port.ReadByte(byte));
    EXPECT_EQ(calls, 1);
    WireClock::Waiting();
    EXPECT_EQ(calls, 1);
    clock.Advance(WireClock::kPulseMs);
    EXPECT_FALSE(port.ReadByte(byte));
    EXPECT_EQ(calls, 2);
}

// Only the thread the wait hook serves polls for the line: a worker waiting while another thread
// takes the line back to back gets it in turn, not after that thread's run of exchanges.
TEST(SerialComm, AWorkerWaitingForTheLineGetsItBetweenAnotherThreadsBackToBackExchanges) {
    Line line;
    SerialComm port;
    port.Init(line.Path(), 38400);
    static std::atomic<int> calls;
    calls = 0;
    WireClock::SetWaitHook([] { ++calls; });
    struct Unhook {
        ~Unhook() { WireClock::SetWaitHook(nullptr); }
    } unhook;
    std::atomic<bool> holding{false}, done{false};
    std::thread holder([&] {
        const int64_t until = wiresim::RealUs() + 3'000'000;
        while (!done && wiresim::RealUs() < until) {
            const SerialComm::LineLock held = port.Lock();
            holding = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    ASSERT_TRUE(WaitFor([&] { return holding.load(); }));
    int64_t waited = 0;
    std::thread worker([&] {
        const int64_t begin = wiresim::RealUs();
        const SerialComm::LineLock held = port.Lock();
        waited = wiresim::RealUs() - begin;
        done = true;
    });
    worker.join();
    done = true;
    holder.join();
    EXPECT_LT(waited, 200'000) << "the worker waited " << waited / 1000 << " ms";
}

// The user-interface thread pumps while it waits for the line, and takes its turn in the queue like
// a worker: a worker's back-to-back exchanges do not keep it waiting. A wait nested in its pump (a
// Stop clicked meanwhile that needs the line) gets the line too, and the outer wait after it.
TEST(SerialComm, TheUserInterfaceThreadGetsTheLineInTurnBetweenAWorkersBackToBackExchanges) {
    Line line;
    SerialComm port;
    port.Init(line.Path(), 38400);
    FakeClock clock(0);
    for (const bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "a wait nested in the pump" : "a plain wait");
        static SerialComm* s_port;
        static std::atomic<int> nestedTaken;
        static bool s_nested;
        s_port = &port;
        nestedTaken = 0;
        s_nested = nested;
        WireClock::SetWaitHook([] {
            if (s_nested && nestedTaken == 0) {
                nestedTaken = -1;
                const SerialComm::LineLock inner = s_port->Lock();
                nestedTaken = inner.owns_lock() ? 1 : 2;
            }
        });
        struct Unhook {
            ~Unhook() { WireClock::SetWaitHook(nullptr); }
        } unhook;
        std::atomic<bool> holding{false}, done{false};
        std::thread worker([&] {
            const int64_t until = wiresim::RealUs() + 3'000'000;
            while (!done && wiresim::RealUs() < until) {
                const SerialComm::LineLock held = port.Lock();
                holding = true;
                // A pulse of the line's clock per exchange: the pump runs while the thread waits.
                clock.Advance(WireClock::kPulseMs);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        ASSERT_TRUE(WaitFor([&] { return holding.load(); }));
        const int64_t begin = wiresim::RealUs();
        {
            const SerialComm::LineLock held = port.Lock();
            EXPECT_TRUE(held.owns_lock());
        }
        const int64_t waited = wiresim::RealUs() - begin;
        done = true;
        worker.join();
        EXPECT_LT(waited, 200'000) << "the user-interface thread waited " << waited / 1000 << " ms";
        EXPECT_EQ(nestedTaken.load(), nested ? 1 : 0);
        // Nothing is left queued: a worker takes the line at once after.
        std::thread after([&] { const SerialComm::LineLock held = port.Lock(); });
        after.join();
    }
}

TEST(SerialComm, WriteDeliversEveryByteOfALongBuffer) {
    Line line;
    SerialComm port;
    port.Init(line.Path(), 38400);
    // Far more than the line's buffer: write() takes it in parts.
    std::string data(200000, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>('A' + i % 26);
    port.Write(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    ASSERT_TRUE(WaitFor([&] { return line.Received().size() >= data.size(); }));
    EXPECT_EQ(line.Received(), data);
}

TEST(SerialComm, OpenAndSetupFailuresLeaveThePortClosed) {
    Line line;
    const int before = OpenDescriptors();
    const struct {
        std::string path;
        int baud;
        unsigned char parity, bits;
        ZRCommError::CommError code;
        std::string message;
    } cases[] = {
        {"/dev/no-such-serial-port", 38400, 0, 8, ZRCommError::OpenFailed,
         "/dev/no-such-serial-port does not exist."},
        {"/dev/null", 38400, 0, 8, ZRCommError::IoError, std::strerror(ENOTTY)},
        {line.Path(), 12345, 0, 8, ZRCommError::IoError, std::strerror(EINVAL)},
        {line.Path(), 38400, 0, 9, ZRCommError::IoError, std::strerror(EINVAL)},
        {line.Path(), 38400, 5, 8, ZRCommError::IoError, std::strerror(EINVAL)},
    };
    for (const auto& c : cases) {
        SerialComm port;
        ZRCommError error = CommErrorOf([&] { port.Init(c.path, c.baud, c.parity, c.bits); });
        EXPECT_EQ(error.GetError(), c.code) << c.path;
        EXPECT_EQ(error.GetMessage(), c.message) << c.path;
        EXPECT_FALSE(port.IsOpen()) << c.path;
        EXPECT_EQ(OpenDescriptors(), before) << c.path;
        unsigned char byte;
        EXPECT_COMM_ERROR(port.ReadByte(byte), ZRCommError::IoError, std::strerror(EBADF));
    }
}

// The message of a port that will not open, as an ordinary user meets it: run as root, the open
// happens in a child process that has given up root for "nobody".
std::string OpenFailure(const std::string& path) {
    auto open = [&path] {
        try {
            SerialComm port;
            port.Init(path, 38400);
        } catch (const ZRCommError& error) {
            return error.GetMessage();
        }
        return std::string("opened");
    };
    if (::geteuid() != 0)
        return open();
    int pipe[2];
    if (::pipe(pipe) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        const std::string text =
            ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0
                ? open()
                : std::string("still root");
        const ssize_t written = ::write(pipe[1], text.data(), text.size());
        ::_exit(written < 0 ? 1 : 0);
    }
    ::close(pipe[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    ::close(pipe[0]);
    ::waitpid(child, nullptr, 0);
    return text;
}

// Each reason a user can act on: the group to join, the program to close, the device that is gone.
TEST(SerialComm, APortThatWillNotOpenSaysWhyInTheUsersTerms) {
    // A device of a group the user is not in; as an ordinary user, one that refuses its owner too.
    char name[] = "/tmp/qv-serial-XXXXXX";
    const int fd = ::mkstemp(name);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const group* dialout = ::getgrnam("dialout");
    const gid_t gid = ::geteuid() != 0 ? ::getegid() : dialout ? dialout->gr_gid : 0;
    const std::string owner = ::getgrgid(gid) ? ::getgrgid(gid)->gr_name : "";
    ASSERT_FALSE(owner.empty());
    ASSERT_EQ(::chown(name, ::geteuid(), gid), 0);
    ASSERT_EQ(::chmod(name, ::geteuid() != 0 ? 0060 : 0660), 0);
    EXPECT_EQ(OpenFailure(name), "Permission to open " + std::string(name) +
                                     " was refused: the user must be a member of the group \"" + owner +
                                     "\" that owns the device, and log in again.");
    // Where no group may use it, joining one would not help.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chmod(name, 0600), 0);
        EXPECT_EQ(OpenFailure(name), "Permission to open " + std::string(name) +
                                         " was refused: only its owner \"root\" may use the device.");
    }
    ::unlink(name);

    // Held by another program: the line is opened exclusively.
    Line line;
    SerialComm holder;
    holder.Init(line.Path(), 38400);
    ASSERT_EQ(::chmod(line.Path().c_str(), 0666), 0);
    EXPECT_EQ(OpenFailure(line.Path()),
              line.Path() + " is in use by another program, which must let go of it first.");

    EXPECT_EQ(OpenFailure("/dev/ttyQV-gone"), "/dev/ttyQV-gone does not exist.");
}

TEST(SerialComm, ChecksThatTheLineSettingsTook) {
    Line line;
    // A pseudo-terminal may insist on 8 bits without parity; then Init must say so.
    int master, slave;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios tio{};
    ::tcgetattr(slave, &tio);
    tio.c_cflag = (tio.c_cflag & ~CSIZE) | CS7 | PARENB;
    ::tcsetattr(slave, TCSANOW, &tio);
    ::tcgetattr(slave, &tio);
    const bool keeps = (tio.c_cflag & CSIZE) == CS7 && (tio.c_cflag & PARENB);
    ::close(slave);
    ::close(master);

    SerialComm port;
    if (keeps) {
        port.Init(line.Path(), 9600, 2, 7);
        EXPECT_TRUE(port.IsOpen());
    } else {
        EXPECT_COMM_ERROR(port.Init(line.Path(), 9600, 2, 7), ZRCommError::IoError, std::strerror(EINVAL));
        EXPECT_FALSE(port.IsOpen());
    }
    port.Init(line.Path(), 9600, 0, 8);
    EXPECT_TRUE(port.IsOpen());
}

TEST(SerialComm, InitAgainClosesTheOldPortFirst) {
    Line first, second;
    SerialComm port;
    port.Init(first.Path(), 38400);
    const int open = OpenDescriptors();
    port.Init(second.Path(), 38400);
    EXPECT_EQ(OpenDescriptors(), open);
    // The first line is free again for another user.
    SerialComm other;
    other.Init(first.Path(), 38400);
    const unsigned char x = 'x';
    port.Write(&x, 1);
    ASSERT_TRUE(WaitFor([&] { return second.Received() == "x"; }));
    EXPECT_EQ(first.Received(), "");
}

TEST(SerialComm, PurgeWithoutFullReturnsAtOnceOnAQuietLine) {
    Line line;
    SerialComm port;
    port.Init(line.Path(), 38400);
    FakeClock clock;
    uint32_t start = clock.Now();
    port.Purge(false);
    EXPECT_LT(Elapsed(start, clock.Now()), 100);
}

// The port open on the line, with 11 bytes of an answer waiting unread.
void LeaveStaleBytes(Line& line, SerialComm& port) {
    line.Say("stale bytes");
    port.Init(line.Path(), 38400);
    const unsigned char x = 'x';
    port.Write(&x, 1);
    ASSERT_TRUE(WaitFor([&] { return line.BytesSent() >= 11; }));
}

TEST(SerialComm, PurgeDrainsUntilHalfASecondOfSilence) {
    Line line;
    SerialComm port;
    ASSERT_NO_FATAL_FAILURE(LeaveStaleBytes(line, port));

    FakeClock clock(10);
    uint32_t start = clock.Now();
    port.Purge(false);
    int32_t took = Elapsed(start, clock.Now());
    EXPECT_GT(took, 500);
    EXPECT_LT(took, 1500);
    unsigned char byte;
    EXPECT_FALSE(port.ReadByte(byte));
}

TEST(SerialComm, PurgeGivesUpOnALineThatNeverGoesQuiet) {
    Line line;
    SerialComm port;
    port.Init(line.Path(), 38400);
    line.StartStream('~', std::chrono::milliseconds(1));
    // The stream runs on line time, which no wait counts yet: one byte comes before the purge reads.
    ASSERT_TRUE(WaitFor([&] { return line.BytesSent() > 0; }));

    // A loaded machine that holds this thread back moves line time on; keep slack for it.
    FakeClock clock(4);
    uint32_t start = clock.Now();
    EXPECT_COMM_ERROR(port.Purge(true), ZRCommError::PurgeTimeout, "Purge time limit exceeded.");
    int32_t took = Elapsed(start, clock.Now());
    EXPECT_GT(took, 5000);
    EXPECT_LT(took, 6000);
    line.StopStream();
}

// A drive still owes an answer and the line keeps talking without ever giving it: the wait for it
// ends at its bound all the same.
TEST(SerialComm, AnOwedAnswerIsWaitedForNoLongerThanItsBoundOnALineThatKeepsTalking) {
    Line line;
    SerialComm port;
    port.Init(line.Path(), 38400);
    line.StartStream('~', std::chrono::milliseconds(1));
    ASSERT_TRUE(WaitFor([&] { return line.BytesSent() > 0; }));
    FakeClock clock(4);
    const SerialComm::AnswerStep statusByte = [](uint8_t&, unsigned char c) { return c == 0x06; };
    port.AnswerOwed(statusByte, 1, clock.Now());
    uint32_t start = clock.Now();
    port.TakeOwedAnswers();
    int32_t took = Elapsed(start, clock.Now());
    EXPECT_GE(took, static_cast<int32_t>(SerialComm::kOwedAnswerMs) - 5);
    EXPECT_LT(took, static_cast<int32_t>(SerialComm::kOwedAnswerMs) + 300);
    line.StopStream();
}

// A frame written at once on a closed port fails; once the port is open again, the next goes out.
TEST(SerialComm, AFrameWrittenAtOnceFailsOnlyWhileThePortCannotTakeIt) {
    Line line;
    SerialComm port;
    const SerialComm::AnswerStep statusByte = [](uint8_t&, unsigned char c) { return c == 0x06; };
    const unsigned char stop[] = {'s'};
    EXPECT_THROW(port.WriteAtOnce(stop, 1, statusByte), ZRCommError);
    port.Init(line.Path(), 38400);
    const unsigned char next[] = {'t'};
    EXPECT_NO_THROW(port.WriteAtOnce(stop, 1, statusByte));
    EXPECT_NO_THROW(port.WriteAtOnce(next, 1, statusByte));
    EXPECT_EQ(line.Received(), "st") << "each frame reached the line once, the failed one never";
}

// A try of a request goes out only where no stop went since its earlier try: the stop handed over
// by another thread goes first, and the try after it is refused. A first write is never refused.
TEST(SerialComm, ATryIsNotWrittenAfterAStopThatWentSinceTheEarlierTry) {
    Line line;
    line.Say("\x06");
    SerialComm port;
    port.Init(line.Path(), 38400);
    const SerialComm::AnswerStep statusByte = [](uint8_t&, unsigned char c) { return c == 0x06; };
    const unsigned char request[] = {'r'}, stop[] = {'s'};
    const SerialComm::LineLock held = port.Lock();
    ASSERT_TRUE(port.Write(request, 1));
    const uint64_t triedAt = port.WrittenAtOnce();
    ASSERT_TRUE(WaitFor([&] { return line.Received() == "r"; }));
    port.DiscardInput();
    std::thread other([&] { port.WriteAtOnce(stop, 1, statusByte); });
    ASSERT_TRUE(WaitFor([&] { return port.Owes(statusByte); })) << "the stop was handed over";
    EXPECT_FALSE(port.Write(request, 1, triedAt));
    other.join();
    EXPECT_TRUE(WaitFor([&] { return line.Received() == "rs"; })) << line.Received();
    EXPECT_TRUE(port.Write(request, 1, port.WrittenAtOnce())) << "no stop since this try";
    EXPECT_TRUE(port.Write(request, 1));
    EXPECT_TRUE(WaitFor([&] { return line.Received() == "rsrr"; })) << line.Received();
}

// Stops to drives of three families are owed their answers at once: each answer settles the stop
// of its own form only, though its bytes end an answer of another form too (DLE ACK ends in a bare
// ACK, a Merrix message holds STX, ETX and CR).
TEST(SerialComm, AnAnswerSettlesTheStopOfItsOwnFormOnly) {
    const struct {
        const char* what;
        std::string answer;
        int answered; // the form told taken: 0 Fenwa, 1 Tarvik, 2 Merrix
    } cases[] = {
        {"Merrix acknowledgement", std::string("\x10\x06"), 2},
        {"Merrix message", std::string("\x10\x02\x05\x0d\x03\x10\x03\xf3"), 2},
        {"Fenwa acknowledgement", std::string("\x06"), 0},
        {"Tarvik line", std::string(":0100100F\r"), 1},
    };
    const SerialComm::AnswerStep steps[] = {&CommandLink::AnswerStep, &NoxelComm::AnswerStep, &HalvoMaster::AnswerStep};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Line line;
        SerialComm port;
        port.Init(line.Path(), 38400);
        FakeClock clock(20);
        static std::atomic<int> s_told[3];
        const SerialComm::LineLock held = port.Lock();
        for (int form = 0; form < 3; ++form) {
            s_told[form] = -1;
            const unsigned char stop[] = {static_cast<unsigned char>('a' + form)};
            port.WriteAtOnce(stop, 1, steps[form], [form](bool took) { s_told[form] = took ? 1 : 0; });
        }
        ASSERT_TRUE(WaitFor([&] { return line.Received().size() == 3; }));
        line.Speak(c.answer);
        port.TakeOwedAnswers();
        for (int form = 0; form < 3; ++form)
            EXPECT_EQ(s_told[form].load(), form == c.answered ? 1 : 0) << "form " << form;
    }
}

// Stops written at once to drives of three families go one after another, each once its drive has
// answered the one before in its turn: each answer settles its own stop, and none is written again.
TEST(SerialComm, StopsAnsweredInTheirTurnsAreTakenOnceEach) {
    Line line;
    SerialComm port;
    port.Init(line.Path(), 38400);
    FakeClock clock(1);
    const SerialComm::AnswerStep steps[] = {&CommandLink::AnswerStep, &NoxelComm::AnswerStep, &HalvoMaster::AnswerStep};
    const std::string answers[] = {"\x06", ":0100100F\r", std::string("\x10\x06")};
    static std::atomic<int> s_told[3];
    std::atomic<bool> done{false};
    // Each drive answers 100 ms after its stop, well inside the 200 ms wait.
    std::thread drives([&] {
        size_t heard = 0;
        while (!done && heard < 3) {
            if (line.Received().size() > heard) {
                const uint32_t at = clock.Now();
                while (!done && Elapsed(at, clock.Now()) < 100)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                line.Speak(answers[heard++]);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    const SerialComm::LineLock held = port.Lock();
    for (int form = 0; form < 3; ++form) {
        s_told[form] = -1;
        const unsigned char stop[] = {static_cast<unsigned char>('a' + form)};
        port.WriteAtOnce(stop, 1, steps[form], [form](bool took) { s_told[form] = took ? 1 : 0; },
                         SerialComm::Due{form + 1});
    }
    port.TakeOwedAnswers();
    done = true;
    drives.join();
    for (int form = 0; form < 3; ++form)
        EXPECT_EQ(s_told[form].load(), 1) << "form " << form;
    EXPECT_EQ(line.Received(), "abc") << "no stop written again";
}

// A stop whose answer did not come in its turn (noise met it: a drive answering past its wait, or
// silence) is written again as soon as the line is quiet, not after the owed answers' bound, and a
// drive silent to all its writes is given up after them.
TEST(SerialComm, AStopWhoseAnswerDidNotComeInItsTurnIsWrittenAgainOnceTheLineIsQuiet) {
    const struct {
        const char* what;
        std::string first; // what the line brings after the first write
        bool answers;      // whether the drive answers the second write
    } cases[] = {
        {"noise", std::string("\x02\x41\x7f"), true},
        {"a stray byte", std::string("x"), true},
        {"silence", std::string(), true},
        {"silent throughout", std::string(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Line line;
        SerialComm port;
        port.Init(line.Path(), 9600);
        FakeClock clock(2);
        static std::atomic<int> s_told;
        s_told = -1;
        std::atomic<uint32_t> second{0};
        std::atomic<bool> done{false};
        std::thread drive([&] {
            while (!done && line.Received().empty())
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            if (!c.first.empty())
                line.Speak(c.first);
            while (!done && line.Received().size() < 2)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            second = clock.Now();
            if (c.answers && !done)
                line.Speak("\x06");
        });
        const SerialComm::LineLock held = port.Lock();
        const uint32_t start = clock.Now();
        const unsigned char stop[] = {'s'};
        port.WriteAtOnce(stop, 1, &CommandLink::AnswerStep, [](bool took) { s_told = took ? 1 : 0; },
                         SerialComm::Due{1});
        port.TakeOwedAnswers();
        const uint32_t end = clock.Now();
        done = true;
        drive.join();
        EXPECT_EQ(s_told.load(), c.answers ? 1 : 0);
        ASSERT_GE(line.Received().size(), 2u);
        // Its wait (200 ms) or a stalled frame's bound, and the frame's time: well inside the bound.
        EXPECT_LT(Elapsed(start, second), 600) << "written again only after the bound";
        if (!c.answers) {
            EXPECT_EQ(line.Received(), std::string(SerialComm::kAtOnceTries, 's'));
            EXPECT_LT(Elapsed(start, end), 3 * 600);
        } else {
            EXPECT_EQ(line.Received(), "ss");
        }
    }
}

// The exchange reading an answer waits below a frame written at once from its own thread (the wait
// hook, a let-go): the rest of the answer that came is read for it, so the frame goes as the answer's
// frame ends, not after the stall bound, and the exchange still reads the whole answer, in order.
TEST(SerialComm, AFrameWrittenAtOnceInsideAnAnswerGoesAtItsEndAndTheAnswerIsKept) {
    Line line;
    SerialComm port;
    port.Init(line.Path(), 38400);
    FakeClock clock;
    const SerialComm::LineLock held = port.Lock();
    const unsigned char request[] = {'q'};
    ASSERT_TRUE(port.Write(request, 1, SerialComm::kNotTried, &CommandLink::AnswerStep));
    ASSERT_TRUE(WaitFor([&] { return line.Received() == "q"; }));
    const std::string answer = "\x02" "01#SET50:1" "\x03";
    line.Speak(answer.substr(0, 3));
    std::string read;
    unsigned char byte;
    while (read.size() < 3)
        if (port.ReadByte(byte))
            read += static_cast<char>(byte);
    line.Speak(answer.substr(3));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const uint32_t before = clock.Now();
    const unsigned char stop[] = {'s'};
    port.WriteAtOnce(stop, 1, &CommandLink::AnswerStep);
    EXPECT_LT(Elapsed(before, clock.Now()), static_cast<int32_t>(SerialComm::kAnswerStallMs) / 2)
        << "written at the answer's end, not after the stall bound";
    EXPECT_TRUE(WaitFor([&] { return line.Received() == "qs"; })) << line.Received();
    while (read.size() < answer.size())
        if (port.ReadByte(byte))
            read += static_cast<char>(byte);
    EXPECT_EQ(read, answer) << "the answer kept whole for its exchange";
}

// Discarding drops what waits and returns at once, on a line that keeps talking too.
TEST(SerialComm, DiscardInputDropsWhatWaitsWithoutWaitingForQuiet) {
    Line line;
    SerialComm port;
    ASSERT_NO_FATAL_FAILURE(LeaveStaleBytes(line, port));
    line.StartStream('~', std::chrono::milliseconds(1));
    FakeClock clock;
    const uint32_t start = clock.Now();
    port.DiscardInput();
    EXPECT_LT(Elapsed(start, clock.Now()), 5);
    line.StopStream();
    unsigned char byte;
    while (port.ReadByte(byte))
        EXPECT_EQ(byte, '~');
}

// "line calm" of the drive simulator: after any line fault, an answer comes whole and at once, and
// nothing after it.
TEST(LineSim, CalmUndoesEveryLineFault) {
    using Hostile = wiresim::PtySimulator::Hostile;
    const std::function<void(LineSim&)> faults[] = {
        [](LineSim& line) { line.SetHostile(Hostile::Silent); },
        [](LineSim& line) { line.SetHostile(Hostile::HalfFrame); },
        [](LineSim& line) { line.SetHostile(Hostile::Late, -1, 1, std::chrono::seconds(1)); },
        [](LineSim& line) { line.SetByteDelay(std::chrono::milliseconds(300)); },
        [](LineSim& line) { line.StartStream('~', std::chrono::milliseconds(1)); },
    };
    for (size_t i = 0; i < std::size(faults); ++i) {
        SCOPED_TRACE(i);
        Line line;
        line.Say("answer");
        SerialComm port;
        port.Init(line.Path(), 38400);
        faults[i](line);
        line.Calm();
        (void)line.Received(); // settled: a stream byte already due is out
        port.DiscardInput();
        FakeClock clock;
        TimedByteReader reader;
        reader.Setup(&port, 1000, 100);
        const unsigned char x = 'x';
        port.Write(&x, 1);
        reader.RestartTotal();
        reader.RestartGap();
        std::string heard;
        for (uint16_t value; (value = reader.Read()) <= 255; reader.RestartGap())
            heard.push_back(static_cast<char>(value));
        EXPECT_EQ(heard, "answer");
    }
}

TEST(ZRCommError, SystemTextIsTakenAtConstruction) {
    errno = ENOENT;
    ZRCommError error(ZRCommError::OpenFailed);
    errno = EACCES;
    ZRCommError copy = error;
    std::string text = copy.GetMessage();
    EXPECT_EQ(text, std::strerror(ENOENT));
    EXPECT_EQ(copy.GetError(), ZRCommError::OpenFailed);
}

class TimedByteReaderTest : public ::testing::Test {
protected:
    void SetUp() override { port.Init(line.Path(), 38400); }
    Line line;
    SerialComm port;
    TimedByteReader reader;
};

TEST_F(TimedByteReaderTest, GapTimeOutOnASilentLine) {
    FakeClock clock(1);
    reader.Setup(&port, 2500, 100);
    uint32_t start = clock.Now();
    reader.RestartTotal();
    reader.RestartGap();
    EXPECT_EQ(reader.Read(), TimedByteReader::GapTimeout);
    int32_t took = Elapsed(start, clock.Now());
    EXPECT_GE(took, 100);
    EXPECT_LT(took, 1000);
}

TEST_F(TimedByteReaderTest, TotalTimeOutWhileBytesKeepComing) {
    line.StartStream('.', std::chrono::milliseconds(2));
    FakeClock clock;
    reader.Setup(&port, 2500, 100);
    reader.RestartTotal();
    reader.RestartGap();
    std::thread jumper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        clock.Advance(2600);
    });
    int bytes = 0;
    uint16_t value;
    while ((value = reader.Read()) < 256) {
        EXPECT_EQ(value, '.');
        ++bytes;
        reader.RestartGap();
    }
    jumper.join();
    line.StopStream();
    EXPECT_EQ(value, TimedByteReader::TotalTimeout);
    EXPECT_GT(bytes, 0);
}

// The reader was held up in a wait (the window served, a busy machine) past the gap while the drive
// went on talking: the byte that came is taken, and only a line still silent afterwards is a gap.
TEST_F(TimedByteReaderTest, AByteThatCameWhileTheReaderWasHeldUpIsNoGap) {
    FakeClock clock(1);
    reader.Setup(&port, 2500, 100);
    reader.RestartTotal();
    reader.RestartGap();
    static LineSim* s_line;
    static FakeClock* s_clock;
    static bool s_spoken;
    s_line = &line;
    s_clock = &clock;
    s_spoken = false;
    const WireClock::WaitHook previous = WireClock::GetWaitHook();
    WireClock::SetWaitHook([] {
        if (s_spoken)
            return;
        s_spoken = true;
        s_line->Speak("x");
        s_clock->Advance(500);
    });
    EXPECT_EQ(reader.Read(), 'x');
    reader.RestartGap();
    const uint32_t start = clock.Now();
    EXPECT_EQ(reader.Read(), TimedByteReader::GapTimeout);
    EXPECT_GE(Elapsed(start, clock.Now()), 100);
    WireClock::SetWaitHook(previous);
}

// The test clocks count line time: however long the machine holds the reader back once the answer
// is there, it is an answer, not silence.
TEST(LineTime, AReaderHeldBackByTheMachineStillGetsTheAnswer) {
    Line line(/*echo=*/true);
    SerialComm port;
    port.Init(line.Path(), 38400);
    TimedByteReader reader;
    reader.Setup(&port, 2500, 100);
    FakeClock clock(1000);
    for (unsigned char c : {'a', 'b', 'c'}) {
        port.Write(&c, 1);
        reader.RestartTotal();
        reader.RestartGap();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(reader.Read(), c);
    }
}

// What the code under test wrote is the simulator's as soon as the write returns, however late the
// simulator runs.
TEST(LineTime, WhatWasWrittenIsThereWhenTheWriteReturns) {
    Line line;
    SerialComm port;
    port.Init(line.Path(), 38400);
    std::string written;
    for (int i = 0; i < 300; ++i) {
        const unsigned char c = static_cast<unsigned char>('a' + i % 26);
        port.Write(&c, 1);
        written.push_back(static_cast<char>(c));
        ASSERT_EQ(line.Received(), written) << i;
    }
}

TEST_F(TimedByteReaderTest, PushedBackValueComesFirstEvenAfterTheTotalTimeOut) {
    FakeClock clock;
    reader.Setup(&port, 10, 10);
    reader.RestartTotal();
    reader.RestartGap();
    clock.Advance(50);
    reader.Unget(TimedByteReader::FrameGood);
    EXPECT_EQ(reader.Read(), TimedByteReader::FrameGood);
    EXPECT_EQ(reader.Read(), TimedByteReader::TotalTimeout);
}

// A stop written right after a long frame of ours waits for the frame to leave the wire, also where
// the tick count crosses 2^31 ms (24.8 days after boot).
TEST(SerialComm, AStopWaitsForOurFrameWhereverTheTickCountStands) {
    for (const bool crossing : {false, true}) {
        SCOPED_TRACE(crossing ? "across 2^31" : "elsewhere");
        Line line;
        SerialComm port;
        port.Init(line.Path(), 9600);
        FakeClock clock(1);
        if (crossing)
            clock.Advance(0x80000000u - clock.Now() - 20);
        const SerialComm::LineLock held = port.Lock();
        // About 104 ms at 9600 baud.
        const std::vector<unsigned char> frame(100, 'x');
        port.Write(frame.data(), frame.size());
        const uint32_t start = clock.Now();
        const unsigned char stop[] = {'s'};
        port.WriteAtOnce(stop, 1, nullptr);
        EXPECT_GE(static_cast<int32_t>(clock.Now() - start), 100);
    }
}

} // namespace

} // namespace unit_SerialCommTest
