// The order of what the user asked for: a request carries the moment it was asked, so a stop given
// after it is known to follow it however long the request then waited (kept input, the line).
#pragma once

#include <cstdint>

namespace platform::core {

// A moment later than every one before; any thread.
uint64_t NextMoment();
// The moment the work this thread runs now was asked for: that of the kept input being handed
// over (AskedScope), else a new one.
uint64_t AskedAt();

// While it lives, the work of this thread was asked for at `at` (input kept, handed over now).
class AskedScope {
public:
    explicit AskedScope(uint64_t at);
    ~AskedScope();
    AskedScope(const AskedScope&) = delete;
    AskedScope& operator=(const AskedScope&) = delete;

private:
    uint64_t m_outer;
};

} // namespace platform::core
