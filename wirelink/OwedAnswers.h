// What a drive still owes a link within one exchange: the tries written and the answers taken.
// Where a drive answered at all, every try more than the answers it gave may still be answered
// late, after its wait ended: the line is told it is owed those answers, so the next request
// waits them out and never takes one for its own.
#pragma once

#include "wirelink/SerialComm.h"

#include <cstddef>

class OwedAnswers {
public:
    // count finds the link's whole answers in bytes from the line.
    explicit OwedAnswers(SerialComm::AnswerCount count) : m_count(count) {}

    void Reset() { m_writes = m_taken = 0; }
    void Wrote() { ++m_writes; }
    void Took() { ++m_taken; }
    // A read counted an answer that proved to be no answer to this exchange.
    void Untake() { --m_taken; }
    // Purges the line before a write. An answer to an earlier try that came just after the wait
    // for it ended is dropped here, and so owed no longer.
    void Purge(SerialComm& port);
    // Tells the port what the writes so far are still owed, once the drive has answered at all; it
    // is owed no longer here. A drive that never answered is not there, or lost: nothing of it is
    // waited for, so a scan over empty nodes costs no more than its silences.
    void Settle(SerialComm* port);

    // One exchange on port: the counts start at nothing, and what its last writes are still owed
    // at its end is waited out by the next exchange on the line.
    class Exchange {
    public:
        Exchange(OwedAnswers& owed, SerialComm* port);
        ~Exchange();
        Exchange(const Exchange&) = delete;
        Exchange& operator=(const Exchange&) = delete;

    private:
        OwedAnswers& m_owed;
        SerialComm* m_port;
    };

private:
    SerialComm::AnswerCount m_count;
    int m_writes = 0;
    int m_taken = 0;
};
