// Time source and waits of the link layer. Tests install a faster clock so that the protocols'
// fixed time-outs (up to a minute) can be exercised in milliseconds.
#pragma once

#include <cstdint>

class WireClock {
public:
    virtual ~WireClock() = default;

    // Milliseconds; wraps at 32 bits, so callers compare signed differences.
    virtual uint32_t Now() = 0;
    // Sleep(0) only yields.
    virtual void Sleep(uint32_t ms) = 0;
    // Waits up to ms for input on fd and returns early when some arrives.
    virtual void WaitReadable(int fd, uint32_t ms) = 0;

    // The installed clock, or the system's.
    static WireClock& Get() { return *s_current; }
    // nullptr puts the system's clock back.
    static void Install(WireClock* clock);

    // What a thread does while it waits for the line, at most every kPulseMs of this clock: the user
    // interface lends its event pump here, so its windows stay alive through a blocking exchange.
    // The hook runs on whichever thread waits and must know its own thread.
    using WaitHook = void (*)();
    static constexpr uint32_t kPulseMs = 50;
    // The thread that sets the hook is the one it serves (the user-interface thread).
    static void SetWaitHook(WaitHook hook);
    static WaitHook GetWaitHook();
    // Whether a hook is set and serves this thread: only that thread keeps it running while it
    // waits for the line; any other blocks in turn.
    static bool HookServesThisThread();
    // Called by the link on every wait for the line.
    static void Waiting();
    // Whether this thread is inside the hook, lent out by an exchange that waits.
    static bool InHook();

private:
    static WireClock* s_current;
};
