#include "wirelink/TimedByteReader.h"

#include "wirelink/SerialComm.h"
#include "wirelink/WireClock.h"

namespace {
// Signed differences keep the arithmetic right across the tick counter's wrap.
bool Exceeds(uint32_t now, uint32_t since, uint32_t limit) {
    return static_cast<int64_t>(static_cast<int32_t>(now - since)) > static_cast<int64_t>(limit);
}
} // namespace

void TimedByteReader::Setup(SerialComm* port, uint32_t total, uint32_t gap) {
    m_port = port;
    m_total = total;
    m_gap = gap;
}

void TimedByteReader::RestartTotal() {
    m_start = WireClock::Get().Now();
}

void TimedByteReader::RestartGap() {
    // Right after a write the gap runs from the frame's end: a long frame at a low baud rate takes
    // much of the wait to go out, and the drive can answer only after it.
    m_lastByte = m_port ? m_port->LeavesWireAt() : WireClock::Get().Now();
}

bool TimedByteReader::ByteWithin(uint32_t ms, unsigned char& byte) {
    WireClock& clock = WireClock::Get();
    const uint32_t start = clock.Now();
    for (;;) {
        if (m_port->ReadWaiting(byte))
            return true;
        if (static_cast<int32_t>(clock.Now() - start) >= static_cast<int32_t>(ms))
            return false;
        clock.Sleep(1);
    }
}

uint16_t TimedByteReader::Read() {
    if (m_pending) {
        m_pending = false;
        return m_pendingValue;
    }
    WireClock& clock = WireClock::Get();
    for (bool first = true;; first = false) {
        const uint32_t now = clock.Now();
        if (Exceeds(now, m_start, m_total))
            return TotalTimeout;
        // The gap is judged as it stood before this look at the line: a byte that came while this
        // thread was held up (the wait hook serving the window, a busy machine) is taken, not lost
        // to a silence that never was.
        const bool gapOver = Exceeds(now, m_lastByte, m_gap);
        if (!first)
            clock.Sleep(0);
        m_lastRead = m_port->ReadByte(m_byte);
        if (m_lastRead)
            return m_byte;
        // An answer whose frame has begun is the drive's until its end, however long it is: asked
        // again inside it, the drive would meet the next try on the line.
        if (gapOver && !m_port->AnswerInProgress())
            return GapTimeout;
    }
}
