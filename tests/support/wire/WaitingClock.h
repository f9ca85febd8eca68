// A line clock for tests whose sleeps and waits for input are one wait of its own: Wait(fd, ms),
// fd -1 for a sleep. A sleep of 0 only yields.
#pragma once

#include "wirelink/WireClock.h"

#include <thread>

class WaitingClock : public WireClock {
public:
    void Sleep(uint32_t ms) override {
        if (ms == 0)
            std::this_thread::yield();
        else
            Wait(-1, ms);
    }
    void WaitReadable(int fd, uint32_t ms) override { Wait(fd, ms); }

protected:
    // Until ms have passed on this clock or fd has input.
    virtual void Wait(int fd, uint32_t ms) = 0;
};
