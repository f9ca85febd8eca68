// The line time a test shares with a program it starts as a process of its own: shared memory that
// the test writes the line time into and the program's line clock writes its waits into.
#pragma once

#include <atomic>
#include <cstdint>

namespace wiresim {

struct LineTimeSegment {
    // The environment variable that names the segment for the program.
    static constexpr const char* kVariable = "QV_TEST_LINE_TIME";
    static constexpr int kWaiters = 8;

    // The test's process. A process it did not start itself (a tool the program runs) keeps the
    // system's clock.
    int32_t owner = 0;
    // Line time in microseconds, as the test counts it.
    std::atomic<int64_t> lineUs{0};
    // A wait of the program on its line clock, taken by one thread for the wait's length: since when
    // (steady clock, microseconds; 0 while free) and the device of the line it waits for input on (0
    // for a sleep).
    struct Waiter {
        std::atomic<int32_t> taken{0};
        std::atomic<int64_t> sinceUs{0};
        std::atomic<uint64_t> device{0};
    };
    Waiter waiters[kWaiters];
};

static_assert(std::atomic<int32_t>::is_always_lock_free && std::atomic<int64_t>::is_always_lock_free &&
                  std::atomic<uint64_t>::is_always_lock_free,
              "the segment is shared between processes");

} // namespace wiresim
