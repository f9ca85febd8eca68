// What the code under test put on the line from a point on: how often a pattern shows among the
// bytes written, and the link's time as each frame went out at once (SerialComm::WriteAtOnce),
// watched from a thread of its own. A simulator that holds a late answer reads nothing meanwhile,
// so the time a frame left the port is the link's, not the simulator's.
#pragma once

#include "tests/support/wire/PtySimulator.h"
#include "wirelink/SerialComm.h"
#include "wirelink/WireClock.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wiresim {

class LineWatch {
public:
    LineWatch(PtySimulator& line, std::string pattern, const SerialComm* port = nullptr)
        : m_line(line), m_pattern(std::move(pattern)), m_from(line.Received().size()), m_port(port),
          m_atOnceFrom(port ? port->WrittenAtOnce() : 0) {
        if (port)
            m_thread = std::thread([this] { Watch(); });
    }
    ~LineWatch() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    LineWatch(const LineWatch&) = delete;
    LineWatch& operator=(const LineWatch&) = delete;

    size_t Count() const {
        const std::string bytes = m_line.Received().substr(m_from);
        size_t count = 0;
        for (size_t at = bytes.find(m_pattern); at != std::string::npos; at = bytes.find(m_pattern, at + 1))
            ++count;
        return count;
    }
    // The link's time (WireClock) as each frame went out at once, in order.
    std::vector<uint32_t> AtOnce() const {
        const std::lock_guard lock(m_mutex);
        return m_atOnce;
    }

private:
    void Watch() {
        uint64_t seen = m_atOnceFrom;
        while (!m_stop) {
            const uint64_t written = m_port->WrittenAtOnce();
            if (written != seen) {
                const uint32_t now = WireClock::Get().Now();
                const std::lock_guard lock(m_mutex);
                for (; seen < written; ++seen)
                    m_atOnce.push_back(now);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }

    PtySimulator& m_line;
    const std::string m_pattern;
    const size_t m_from;
    const SerialComm* const m_port;
    const uint64_t m_atOnceFrom;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::vector<uint32_t> m_atOnce;
    std::thread m_thread;
};

} // namespace wiresim
