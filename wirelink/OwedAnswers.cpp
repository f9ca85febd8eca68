/*
 * Counts the tries written in one exchange against the answers taken, and hands the difference to
 * the port as owed answers. An Exchange object zeroes the counts when built and settles what is
 * left when destroyed, so an exchange that ends in an exception is settled too. The settling calls
 * use the count, the start of the wait and the number of frames written at once, all kept up to
 * date by Wrote and Took.
 */
#include "wirelink/OwedAnswers.h"

#include "wirelink/WireClock.h"

#include <algorithm>

void OwedAnswers::Reset() {
    m_writes = m_taken = 0;
    m_answered = false;
    m_lastWrite = m_lastTaken = WireClock::Get().Now();
    m_atOnceSeen = SerialComm::kAfterAll;
}

void OwedAnswers::Wrote(uint64_t atOnceSeen) {
    ++m_writes;
    m_atOnceSeen = atOnceSeen;
    m_answered = false;
    m_lastWrite = WireClock::Get().Now();
}

void OwedAnswers::Took() {
    ++m_taken;
    m_answered = true;
    m_lastTaken = WireClock::Get().Now();
}

uint32_t OwedAnswers::OwedSince() const {
    // The signed difference survives a wrap of the tick count: an answer at 5 after a write at
    // 0xFFFFFFF0 gives 21, so the answer is the later.
    return static_cast<int32_t>(m_lastTaken - m_lastWrite) > 0 ? m_lastTaken : m_lastWrite;
}

void OwedAnswers::Purge(SerialComm& port) {
    const size_t dropped = port.Purge(false, m_step);
    // With 3 written, 1 taken and 4 dropped, taken rises by 2 only, so it does not pass the
    // writes.
    if (m_writes > m_taken)
        m_taken += static_cast<int>(std::min<size_t>(dropped, static_cast<size_t>(m_writes - m_taken)));
}

void OwedAnswers::Settle(SerialComm* port) {
    // A stop written at once since the last try settles the tries as SettleAll does: their late
    // answers come ahead of the stop's, and are not taken for it.
    const bool crossed = port && port->WrittenAtOnce() != m_atOnceSeen;
    if (port && (m_answered || crossed) && m_writes > m_taken) {
        port->AnswerOwed(m_step, m_writes - m_taken, OwedSince(), m_atOnceSeen);
        // Equal counts keep a later settling from owing the same answers twice.
        m_taken = m_writes;
    }
}

void OwedAnswers::SettleAll(SerialComm* port) {
    if (port && m_writes > m_taken) {
        port->AnswerOwed(m_step, m_writes - m_taken, OwedSince(), m_atOnceSeen);
        m_taken = m_writes;
    }
}

int OwedAnswers::SettleEnd(SerialComm* port, bool found) {
    const int owed = m_writes - m_taken;
    if (port && owed > 0 && (m_taken > 0 || found || port->AnswersLate())) {
        port->AnswerOwed(m_step, owed, OwedSince(), m_atOnceSeen);
        m_taken = m_writes;
    }
    return m_taken == m_writes ? owed : 0;
}

OwedAnswers::Exchange::Exchange(OwedAnswers& owed, SerialComm* port, bool found)
    : m_owed(owed), m_port(port), m_found(found) {
    m_owed.Reset();
}

OwedAnswers::Exchange::~Exchange() {
    m_owed.SettleEnd(m_port, m_found);
}
