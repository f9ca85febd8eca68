#include "wirelink/OwedAnswers.h"

#include <algorithm>

void OwedAnswers::Purge(SerialComm& port) {
    const size_t dropped = port.Purge(false, m_count);
    if (m_writes > m_taken)
        m_taken += static_cast<int>(std::min<size_t>(dropped, static_cast<size_t>(m_writes - m_taken)));
}

void OwedAnswers::Settle(SerialComm* port) {
    if (port && m_taken > 0 && m_writes > m_taken) {
        port->AnswerOwed(m_count, m_writes - m_taken);
        m_taken = m_writes;
    }
}

OwedAnswers::Exchange::Exchange(OwedAnswers& owed, SerialComm* port) : m_owed(owed), m_port(port) {
    m_owed.Reset();
}

OwedAnswers::Exchange::~Exchange() {
    m_owed.Settle(m_port);
}
