// The line held on a thread of its own, as another exchange holds it: once the request under test
// waits for it, the user's act is given there a moment later and the line let go.
#pragma once

#include "wirelink/SerialComm.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>

class HeldLine {
public:
    HeldLine(SerialComm& port, std::function<void()> give) : m_port(port), m_give(std::move(give)) {
        m_thread = std::thread([this] {
            const auto line = m_port.Lock();
            m_held = true;
            while (!m_asked)
                std::this_thread::yield();
            // The request waits for the line by now.
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            m_give();
        });
        while (!m_held)
            std::this_thread::yield();
    }
    // Let go, and take what the line still owes, so the drive has heard everything it will.
    ~HeldLine() {
        Asked();
        m_thread.join();
        const auto line = m_port.Lock();
        m_port.TakeOwedAnswers();
    }
    HeldLine(const HeldLine&) = delete;
    HeldLine& operator=(const HeldLine&) = delete;

    // The request under test is about to wait for the line.
    void Asked() { m_asked = true; }

private:
    SerialComm& m_port;
    std::function<void()> m_give;
    std::atomic<bool> m_held{false}, m_asked{false};
    std::thread m_thread;
};
