/*
 * Keeps a shared memory segment in which a program's threads post since when they have waited, and
 * from which the program can read the line time. The constructor fills the segment before it
 * starts the thread. Roughly every 250 microseconds that thread passes the posted waits to
 * CountProgramWait, then publishes the new line time.
 */
#include "tests/support/wire/SharedLineTime.h"

#include "tests/support/wire/PtySimulator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <sys/mman.h>
#include <unistd.h>

namespace wiresim {

SharedLineTime::SharedLineTime(std::string library) : m_library(std::move(library)) {
    static std::atomic<int> count{0};
    // The process id keeps parallel test processes apart and the counter keeps objects of one
    // process apart. With O_EXCL a name already taken fails instead of being shared.
    m_name = "/qv-line-time-" + std::to_string(::getpid()) + "-" + std::to_string(count++);
    const int fd = ::shm_open(m_name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("shm_open " + m_name + " failed");
    if (::ftruncate(fd, sizeof(LineTimeSegment)) != 0) {
        ::close(fd);
        ::shm_unlink(m_name.c_str());
        throw std::runtime_error("ftruncate " + m_name + " failed");
    }
    void* memory = ::mmap(nullptr, sizeof(LineTimeSegment), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    if (memory == MAP_FAILED) {
        ::shm_unlink(m_name.c_str());
        throw std::runtime_error("mmap " + m_name + " failed");
    }
    m_segment = new (memory) LineTimeSegment;
    m_segment->owner = static_cast<int32_t>(::getpid());
    m_segment->lineUs = LineTimeUs();
    m_thread = std::thread([this] { Run(); });
}

SharedLineTime::~SharedLineTime() {
    // Run uses the segment on each pass, so the thread has to be joined before the memory goes
    // away.
    m_stop = true;
    m_thread.join();
    m_segment->~LineTimeSegment();
    ::munmap(m_segment, sizeof(LineTimeSegment));
    ::shm_unlink(m_name.c_str());
}

std::vector<std::pair<std::string, std::string>> SharedLineTime::Environment() const {
    // A program built with AddressSanitizer wants its runtime first among its libraries: it is told
    // that the line clock may come before it.
    const char* asan = std::getenv("ASAN_OPTIONS");
    return {{"LD_PRELOAD", m_library},
            {LineTimeSegment::kVariable, m_name},
            {"ASAN_OPTIONS", std::string(asan && *asan ? asan : "") + (asan && *asan ? ":" : "") +
                                 "verify_asan_link_order=0"}};
}

void SharedLineTime::Run() {
    int64_t last = RealUs();
    while (!m_stop) {
        std::this_thread::sleep_for(std::chrono::microseconds(250));
        const int64_t now = RealUs();
        // Since when some thread of the program has waited, and the lines it waits for input on.
        int64_t since = 0;
        std::vector<uint64_t> reading;
        for (LineTimeSegment::Waiter& waiter : m_segment->waiters) {
            const int64_t began = waiter.sinceUs;
            if (began == 0)
                continue;
            since = since == 0 ? began : std::min(since, began);
            if (const uint64_t device = waiter.device)
                reading.push_back(device);
        }
        // Only the stretch since the last pass counts, or a long wait would be counted again each
        // time. With passes at 850, 1100 and 1350, a wait begun at 1000 gives 1000 to 1100, then
        // 1100 to 1350.
        if (since != 0)
            CountProgramWait(std::max(since, last), now, reading);
        last = now;
        m_segment->lineUs = LineTimeUs();
    }
}

} // namespace wiresim
