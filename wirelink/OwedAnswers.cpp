#include "wirelink/OwedAnswers.h"

#include "wirelink/WireClock.h"

#include <algorithm>

void OwedAnswers::Wrote() {
    ++m_writes;
    m_lastWrite = WireClock::Get().Now();
}

void OwedAnswers::Purge(SerialComm& port) {
    const size_t dropped = port.Purge(false, m_step);
    if (m_writes > m_taken)
        m_taken += static_cast<int>(std::min<size_t>(dropped, static_cast<size_t>(m_writes - m_taken)));
}

void OwedAnswers::Settle(SerialComm* port) {
    if (port && m_taken > 0 && m_writes > m_taken) {
        // A try went unanswered in its time and the drive answered after all: it answers late.
        port->HeardLate();
        port->AnswerOwed(m_step, m_writes - m_taken, m_lastWrite);
        m_taken = m_writes;
    }
}

int OwedAnswers::SettleEnd(SerialComm* port, bool found) {
    const int owed = m_writes - m_taken;
    Settle(port);
    if (port && m_taken == 0 && m_writes > 0 && (found || port->AnswersLate())) {
        port->AnswerOwed(m_step, m_writes, m_lastWrite);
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
