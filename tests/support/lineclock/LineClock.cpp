// Loaded into a program that a test starts on a simulated line (LD_PRELOAD): the program's line clock
// counts the line time the test keeps in shared memory (SharedLineTime) instead of wall time.
#include "tests/support/wire/LineTimeSegment.h"
#include "tests/support/wire/WaitingClock.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using wiresim::LineTimeSegment;

int64_t RealUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

class SharedLineClock final : public WaitingClock {
public:
    explicit SharedLineClock(LineTimeSegment& segment) : m_segment(segment) {}

    uint32_t Now() override { return static_cast<uint32_t>(m_segment.lineUs / 1000); }

private:
    // A free waiter, taken for this wait; the program's threads rarely wait more than two at once.
    LineTimeSegment::Waiter& Take() {
        for (;;) {
            for (LineTimeSegment::Waiter& waiter : m_segment.waiters) {
                int32_t free = 0;
                if (waiter.taken.compare_exchange_strong(free, 1))
                    return waiter;
            }
            std::this_thread::yield();
        }
    }

    // In short slices, as the test moves the line time on.
    void Wait(int fd, uint32_t ms) override {
        LineTimeSegment::Waiter& waiter = Take();
        struct stat line {};
        waiter.device = fd >= 0 && ::fstat(fd, &line) == 0 ? static_cast<uint64_t>(line.st_rdev) : 0;
        waiter.sinceUs = RealUs();
        const int64_t begin = m_segment.lineUs;
        while (m_segment.lineUs - begin < int64_t(ms) * 1000) {
            // Nobody moves the line time once the test is gone.
            if (::getppid() != m_segment.owner)
                std::_Exit(1);
            timespec slice{0, 250'000};
            pollfd p{fd, POLLIN, 0};
            if (::ppoll(&p, 1, &slice, nullptr) > 0)
                break;
        }
        waiter.sinceUs = 0;
        waiter.device = 0;
        waiter.taken = 0;
    }

    LineTimeSegment& m_segment;
};

// Installs the clock as the library loads, before the program's main runs.
[[gnu::constructor]] void InstallSharedLineClock() {
    const char* name = std::getenv(LineTimeSegment::kVariable);
    if (!name || !*name)
        return;
    const int fd = ::shm_open(name, O_RDWR | O_CLOEXEC, 0);
    if (fd < 0)
        return;
    void* memory = ::mmap(nullptr, sizeof(LineTimeSegment), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    if (memory == MAP_FAILED)
        return;
    auto* segment = static_cast<LineTimeSegment*>(memory);
    if (::getppid() != segment->owner) {
        ::munmap(memory, sizeof(LineTimeSegment));
        return;
    }
    // Lives as long as the process: the program may wait on its line until its very end.
    WireClock::Install(new SharedLineClock(*segment));
}

} // namespace
