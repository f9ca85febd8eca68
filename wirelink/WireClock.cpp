#include "wirelink/WireClock.h"

#include "platform/core/Clock.h"

#include <atomic>
#include <poll.h>
#include <thread>

namespace {
class SystemWireClock final : public WireClock {
public:
    uint32_t Now() override { return platform::core::TickCount(); }
    void Sleep(uint32_t ms) override { platform::core::Sleep(ms); }
    void WaitReadable(int fd, uint32_t ms) override {
        pollfd p{fd, POLLIN, 0};
        // Interruptions and errors just end the wait early; the next read reports real faults.
        ::poll(&p, 1, static_cast<int>(ms));
    }
};

SystemWireClock g_system;
} // namespace

WireClock* WireClock::s_current = &g_system;

void WireClock::Install(WireClock* clock) {
    s_current = clock ? clock : &g_system;
}

namespace {
std::atomic<WireClock::WaitHook> g_hook{nullptr};
std::atomic<std::thread::id> g_hookThread{};
// Per thread: a worker's waits must not use up the user-interface thread's pulses.
thread_local uint32_t t_lastPulse = 0;
thread_local int t_inHook = 0;
} // namespace

void WireClock::SetWaitHook(WaitHook hook) {
    g_hookThread = hook ? std::this_thread::get_id() : std::thread::id();
    g_hook = hook;
}

bool WireClock::HookServesThisThread() {
    return g_hook.load() && g_hookThread.load() == std::this_thread::get_id();
}

WireClock::WaitHook WireClock::GetWaitHook() {
    return g_hook;
}

void WireClock::Waiting() {
    WaitHook hook = g_hook;
    if (!hook)
        return;
    const uint32_t now = Get().Now();
    const uint32_t last = t_lastPulse;
    // Signed difference: the clock wraps, and a test clock may start anywhere.
    const int32_t since = static_cast<int32_t>(now - last);
    if (since >= 0 && since < static_cast<int32_t>(kPulseMs))
        return;
    t_lastPulse = now;
    ++t_inHook;
    struct Out {
        ~Out() { --t_inHook; }
    } out;
    hook();
}

bool WireClock::InHook() {
    return t_inHook > 0;
}
