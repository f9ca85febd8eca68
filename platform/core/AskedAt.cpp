#include "platform/core/AskedAt.h"

#include <atomic>

namespace platform::core {

namespace {
std::atomic<uint64_t> g_moments{0};
// 0: no kept input is handed over on this thread.
thread_local uint64_t t_asked = 0;
} // namespace

uint64_t NextMoment() {
    return g_moments.fetch_add(1, std::memory_order_acq_rel) + 1;
}

uint64_t AskedAt() {
    return t_asked ? t_asked : NextMoment();
}

AskedScope::AskedScope(uint64_t at) : m_outer(t_asked) {
    t_asked = at;
}

AskedScope::~AskedScope() {
    t_asked = m_outer;
}

} // namespace platform::core
